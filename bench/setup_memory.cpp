// Resident memory of the polarizer laboratory over many laboratory set-ups, on the real
// window: "&Reset" at one window size, or set-ups after resizes to ever new sizes (as a user
// dragging the window's corner makes them), each in a process of its own. A set-up draws
// everything anew and re-creates the six sliders; nothing it makes may stay behind once the
// next one ran.
//
// After resizes some growth is bounded but not avoidable here: Qt's cache of the style's
// pictures (sliders of every new size, at most 10 MB) and what the allocator keeps of the
// larger back buffers. It levels off (about 1.12 after 1000 new sizes, 1.13 after 3000).
//
//   bench_setup_memory SETUPS resets|resizes
#include "lumetra.h"
#include "qt_platform.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Resident set size in kilobytes, from the kernel's view of this process.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// One set-up as the menu's "&Reset" runs it, with the passes of the loop that follow it
// (the panel draws the polarizers, their angle texts and status labels), then the events.
void setUpAndRun(lab::Lumetra& lab, lab::QtPlatform& platform) {
    int item = lab::lumetra_menu::RESET;
    lab.shell.Win_0_MenuEvent(item);
    for (int pass = 0; pass < 2; ++pass) {
        lab.readSwitches();
        lab.checkChanges();
        lab.handlePolarizers();
    }
    platform.processEvents();
}

// Resident memory after `setups` more set-ups against after the first.
double growth(lab::Lumetra& lab, lab::QtPlatform& platform, int setups, bool resize) {
    auto step = [&](int i) {
        if (resize) {
            // A size that no set-up has seen before.
            platform.window()->resize(600 + i % 500, 420 + i / 500 * 20);
            platform.processEvents();
        }
        setUpAndRun(lab, platform);
    };
    step(0);
    long first = residentKb();
    for (int i = 1; i <= setups; ++i) step(i);
    long last = residentKb();
    return static_cast<double>(last) / static_cast<double>(first);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int setups = argc > 1 ? std::stoi(argv[1]) : 1000;
    bool resize = argc > 2 && std::string(argv[2]) == "resizes";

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
    lab.photonPicture = 1;
    lab.experimentMode = 2;       // PO and AN in: both draw their angle texts
    lab.pol[lab::PO].inShown = 1; // drawn in already: no speculation box to answer

    double ratio = growth(lab, platform, setups, resize);
    if (resize)
        std::printf("lumetra_resident_memory_after_%d_resized_setups_per_first: %.4f (<= 1.2)\n",
                    setups, ratio);
    else
        std::printf("lumetra_resident_memory_after_%d_resets_per_first: %.4f (<= 1.02)\n", setups,
                    ratio);
    platform.closeWindow();
    return 0;
}
