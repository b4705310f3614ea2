// The polarizer laboratory's own loop on the real window, in real time:
// - whole passes with the control panel (switches read, polarizers updated and redrawn, T
//   drawn in every pass, beam stubs, photon step): the photon rate without the photon
//   picture against the limit that the 55 ms flash of each emitted photon sets (emission in
//   half the passes: 1000 / 55 ≈ 18.2 photons/s);
// - CPU time over wall time while the loop waits for the first experiment.
#include "lumetra.h"
#include "qt_platform.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the laboratory loop of `mode` for `seconds` after one second of settling and
// returns the emitted photons per second of that time.
double photonRate(lab::Lumetra& lab, int mode, double seconds) {
    lab.shell.quitMark.clear();
    lab.experimentMode = mode;
    lab.setUpLaboratory(mode);
    lab.photonPicture = -1;
    lab.soundSwitch = 1.0; // no audio device is needed for the figure

    std::int32_t firstN = 0;
    Clock::time_point first;
    double rate = 0;
    QTimer::singleShot(1000, [&] {
        firstN = lab.N;
        first = Clock::now();
    });
    QTimer::singleShot(static_cast<int>(1000 + seconds * 1000), [&] {
        double elapsed = std::chrono::duration<double>(Clock::now() - first).count();
        rate = (lab.N - firstN) / elapsed;
        lab.shell.quitMark = "*";
    });
    while (lab.shell.quitMark.empty()) lab.labLoop();
    return rate;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    double seconds = argc > 1 ? std::stod(argv[1]) : 8;

    lab::QtPlatform platform(LAB_ASSET_DIR);
    platform.setClientSize(lab::Lumetra::description().clientWidth,
                           lab::Lumetra::description().clientHeight);
    lab::Lumetra lab(platform);
    platform.setWindowTitle("LUMETRA");
    platform.openWindow();
    platform.setBackground(lab::LIGHT_BLUE);
    platform.wait(200);
    lab.shell.initLayout();
    lab.prepareSprites();

    // Waiting for the first experiment: the loop sleeps on the event queue.
    {
        auto start = Clock::now();
        double cpuStart = cpuSeconds();
        QTimer::singleShot(static_cast<int>(seconds / 2 * 1000), [&] { lab.shell.quitMark = "*"; });
        lab.labLoop();
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("lab_loop_waiting_cpu_per_wall: %.4f (<= 0.01)\n",
                    (cpuSeconds() - cpuStart) / wall);
    }

    const double limit = 1000.0 / 55;
    struct Case {
        int mode;
        const char* what;
    };
    // Experiment 3: PO out (a new random angle in every pass), AN and T in; experiment 6:
    // PO and T in, AN out.
    for (Case c : {Case{3, "experiment_3"}, Case{6, "experiment_6"}}) {
        double rate = photonRate(lab, c.mode, seconds);
        std::printf("lab_passes_photon_rate_without_picture_per_design_limit_%s: %.4f (>= 0.98)\n",
                    c.what, rate / limit);
    }
    platform.closeWindow();
    return 0;
}
