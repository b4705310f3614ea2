// A laboratory for the shell's own tests: a description of the test's choosing, and the
// laboratory's steps recorded as the shell calls them.
#pragma once

#include "laboratory.h"
#include "palette.h"

#include <functional>
#include <string>
#include <vector>

namespace lab::testing {

// A window of its own, a menu after DESK, and a title screen that uses every kind of element:
// two portraits, a subject, the credit line and a panel under the author's lines.
inline LabDescription testDescription(Grid grid = {1024, 719}) {
    const Extent half = ofClient(0.5);
    return LabDescription{
        .windowTitle = "TEST",
        .windowTitleWidth = 10,
        .grid = grid,
        .clientWidth = 640,
        .clientHeight = 480,
        .background = LIGHT_GREEN,
        .menuData = {"PROBE |", "&Eins", "-------------", "&Zwei", "*", "", "ende"},
        .title = {.subjectSize = FontSizeRule::gridHeight(30),
                  .portraits = {{"forscher1.bmp",
                                 onGrid(10),
                                 onGrid(10),
                                 half - onGrid(20),
                                 ofClient(1) - onGrid(20),
                                 {onGrid(10), onGrid(10), half - onGrid(10),
                                  ofClient(1) - onGrid(10)}},
                                {"forscher2.jpg",
                                 half + onGrid(10),
                                 onGrid(10),
                                 half - onGrid(20),
                                 ofClient(0.5),
                                 {half + onGrid(10), onGrid(10), ofClient(1) - onGrid(10),
                                  half + onGrid(10)}}},
                  .subject = {{{onGrid(40), onGrid(40)}, "Erste Zeile"},
                              {{onGrid(40), onGrid(100)}, "Zweite Zeile"}},
                  .creditSize = FontSizeRule::clientWidth(12),
                  .credit = {onGrid(40), onGrid(200)},
                  .author = {.fill = YELLOW,
                             .frameColour = RED,
                             .box = {half + onGrid(20), ofClient(0.75), ofClient(1) - onGrid(20),
                                     ofClient(1) - onGrid(20)},
                             .size = FontSizeRule::fixed(14),
                             .textColour = MAGENTA,
                             .lines = {{{half + onGrid(30), ofClient(0.75) + onGrid(10)},
                                        {half + onGrid(30), ofClient(0.75) + onGrid(30)},
                                        {half + onGrid(30), ofClient(0.75) + onGrid(50)},
                                        {half + onGrid(30), ofClient(0.75) + onGrid(70)},
                                        {half + onGrid(30), ofClient(0.75) + onGrid(90)}}}}},
        .promptSize = FontSizeRule::fixed(16),
    };
}

class TestLaboratory : public Laboratory {
public:
    // "values", "pictures", "pass", "prepare 7", "note 7", "admit 7", "item 7", "release".
    std::vector<std::string> calls;
    bool admits = true;
    std::function<void()> onPass;
    std::function<void(int)> onItem;

    void setStartValues() override { calls.push_back("values"); }
    void showStartPictures() override { calls.push_back("pictures"); }
    void mainLoopPass() override {
        calls.push_back("pass");
        if (onPass) onPass();
    }
    void prepareForCommand(int item) override {
        calls.push_back("prepare " + std::to_string(item));
    }
    void noteCommand(int item) override { calls.push_back("note " + std::to_string(item)); }
    bool admitCommand(int item) override {
        calls.push_back("admit " + std::to_string(item));
        return admits;
    }
    void menuItem(int item) override {
        calls.push_back("item " + std::to_string(item));
        if (onItem) onItem(item);
    }
    void releasePictures() override { calls.push_back("release"); }
};

} // namespace lab::testing
