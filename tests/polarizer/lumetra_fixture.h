// A polarizer laboratory as the start-up leaves it, on a fresh fake platform, with the
// helpers the scripted tests of the loop and the experiments share.
#pragma once

#include "fake_platform.h"
#include "lumetra.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace lab::testing {

inline const char* const SPECULATION_CAPTIONS = "abschalten | nicht abschalten";

struct Lab {
    explicit Lab(bool picture = false) : lab(fake) {
        fake.setBackground(LIGHT_BLUE);
        fake.clearWindow();
        if (!picture) lab.photonPicture = -1;
    }
    // Runs the laboratory loop as the main loop does until "&Quit" is chosen at `quitAt`.
    void runUntil(std::int64_t quitAt) {
        fake.scriptMenu(quitAt, lumetra_menu::QUIT);
        while (!lab.shell.quitRequested()) {
            fake.processEvents();
            lab.labLoop();
        }
    }
    int choose(int item) {
        lab.shell.Win_0_MenuEvent(item);
        return item;
    }
    // Records N and Z at `atMs`.
    void sample(std::int64_t atMs, std::int32_t& n, std::int32_t& z) {
        fake.scriptAction(atMs, [this, &n, &z] {
            n = lab.N;
            z = lab.Z;
        });
    }
    long speculationBoxes() const {
        return std::count_if(fake.boxes.begin(), fake.boxes.end(), [](const FakePlatform::Box& b) {
            return b.captions == SPECULATION_CAPTIONS;
        });
    }
    long textCount(const std::string& text) const {
        return std::count(fake.texts.begin(), fake.texts.end(), text);
    }
    // Drawings of `text` since the counters were last cleared.
    long textCountSinceReset(const std::string& text) const {
        auto reset = std::find(fake.texts.rbegin(), fake.texts.rend(), "0" + std::string(7, ' '));
        return std::count(fake.texts.rbegin(), reset, text);
    }
    // The first drawing of `text`.
    std::vector<std::string>::const_iterator find(const std::string& text) const {
        return std::find(fake.texts.begin(), fake.texts.end(), text);
    }
    FakePlatform fake;
    Lumetra lab;
};

} // namespace lab::testing
