// The polarizer laboratory's photon run on the real window, in real time:
// - the photon rate without the photon picture against the limit that the 55 ms flash of
//   each emitted photon sets (emission in half the passes: 1000 / 55 ≈ 18.2 photons/s);
// - a counted photon's three flights against 26 flight pauses, at tempo 1.0 and 5.0.
#include "lumetra.h"
#include "qt_platform.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int photons = argc > 1 ? std::stoi(argv[1]) : 150;

    lab::QtPlatform platform(LAB_ASSET_DIR);
    platform.setClientSize(lab::Lumetra::description().clientWidth,
                           lab::Lumetra::description().clientHeight);
    lab::Lumetra lab(platform);
    platform.setWindowTitle("LUMETRA");
    platform.openWindow();
    platform.setBackground(lab::LIGHT_BLUE);
    platform.wait(200);
    lab.setUpLaboratory(1);
    lab.prepareSprites();

    // PO in at 0°, AN in at 30°, T out: photons are absorbed, pass and are counted.
    lab.pol[lab::PO].isOn = lab.pol[lab::PO].isOnPrev = true;
    lab.pol[lab::AN].isOn = lab.pol[lab::AN].isOnPrev = true;
    lab.pol[lab::AN].angle = lab.pol[lab::AN].anglePrev = lab::degreesToAngle(30);
    lab.soundSwitch = 1.0; // no audio device is needed for the figures

    // Photons emitted per second when each pass draws the beam stubs and runs the photon
    // step, and optionally redraws the three polarizer frames as the control panel does for
    // switched-in polarizers.
    const double limit = 1000.0 / 55;
    auto photonRate = [&](bool frames) {
        lab.resetCounters();
        auto start = Clock::now();
        long passes = 0;
        while (lab.N < photons) {
            platform.setLineWidth(3);
            lab.redrawBeamStubs();
            if (frames)
                for (int k = lab::PO; k <= lab::T; ++k) lab.redrawPolarizerFrame(k);
            lab.photonStep();
            ++passes;
        }
        double rate = lab.N / secondsSince(start);
        return std::pair{rate, passes};
    };
    lab.photonPicture = -1;
    auto [rate, passes] = photonRate(false);
    std::printf("photon_rate_without_picture_per_design_limit: %.4f (>= 0.98)\n", rate / limit);
    std::printf("photon_rate_without_picture: %.2f photons/s in %ld passes (limit %.2f)\n", rate,
                passes, limit);
    auto [rateFrames, passesFrames] = photonRate(true);
    std::printf("photon_rate_without_picture_with_frame_redraws_per_design_limit: %.4f (>= 0.98)\n",
                rateFrames / limit);
    (void)passesFrames;

    lab.photonPicture = 1;
    for (double tempo : {1.0, 5.0}) {
        lab.tempo = tempo;
        int repetitions = tempo == 1.0 ? 3 : 1;
        double worst = 0;
        for (int r = 0; r < repetitions; ++r) {
            auto flight = Clock::now();
            lab.flyPhoton(1);
            lab.flyPhoton(2);
            lab.flyPhoton(3);
            double ratio = secondsSince(flight) * 1000 / (26.0 * lab.flightPauseMs());
            if (ratio > worst) worst = ratio;
        }
        std::printf("counted_photon_flights_per_26_pauses_tempo_%.1f: %.4f (<= 1.03)\n", tempo,
                    worst);
    }
    platform.closeWindow();
    return 0;
}
