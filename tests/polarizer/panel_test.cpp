// The control panel: slider creation, control sets, switch reading, change check, the
// per-pass polarizer work, the angle update and the hold phase.
#include "fake_platform.h"
#include "lumetra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace lab;

namespace {

const char* const NAMES[] = {"cmd1w", "cmd1s", "cmd2w", "cmd2s", "cmd3w", "cmd3s"};

struct Panel {
    explicit Panel(int width = 1024, int height = 719) : fake(width, height), lab(fake) {
        lab.photonPicture = -1;
    }
    // The laboratory for `mode` as an experiment entry leaves it.
    void setUp(int mode) {
        lab.experimentMode = mode;
        lab.setUpLaboratory(mode);
    }
    // One pass of the control panel as the laboratory loop runs it.
    void pass() {
        lab.readSwitches();
        lab.checkChanges();
        lab.handlePolarizers();
    }
    void set(const std::string& name, int value) { fake.sliders.at(name).value = value; }
    long textCount(const std::string& text) const {
        return std::count(fake.texts.begin(), fake.texts.end(), text);
    }
    FakePlatform fake;
    Lumetra lab;
};

} // namespace

TEST(LumetraSliders, AreCreatedInOrderWithNamesCaptionsPlacesAndRanges) {
    struct Case {
        int width, height;
    };
    for (Case size : {Case{1024, 719}, Case{800, 600}}) {
        Panel p(size.width, size.height);
        p.setUp(0);
        auto gx = [&](int v) { return v * size.width / 1024; };
        auto gy = [&](int v) { return v * size.height / 719; };
        std::vector<std::string> creations;
        for (const std::string& entry : p.fake.sliderLog)
            if (entry.rfind("create ", 0) == 0) creations.push_back(entry.substr(7));
        EXPECT_EQ(creations, std::vector<std::string>(std::begin(NAMES), std::end(NAMES)));

        struct Expected {
            const char* name;
            const char* caption;
            int column, y, width, maximum;
            bool enabled;
        };
        const Expected expected[] = {
            {"cmd1w", "&Winkel1", 0, 104, 240, 360, false},
            {"cmd1s", "&Schalter1", 0, 20, 60, 1, true},
            {"cmd2w", "&Winkel2", 358, 104, 240, 360, false},
            {"cmd2s", "&Schalter2", 358, 20, 60, 1, true},
            {"cmd3w", "&Winkel3", 708, 104, 240, 360, false},
            {"cmd3s", "&Schalter3", 708, 20, 60, 1, true},
        };
        for (const Expected& e : expected) {
            const FakePlatform::Slider& s = p.fake.sliders.at(e.name);
            EXPECT_EQ(s.caption, e.caption) << e.name;
            EXPECT_EQ(s.x, gx(e.column) + gx(62)) << e.name << " " << size.width;
            EXPECT_EQ(s.y, gy(e.y)) << e.name;
            EXPECT_EQ(s.width, gx(e.width)) << e.name;
            EXPECT_EQ(s.height, gy(40)) << e.name;
            EXPECT_EQ(s.minimum, 0) << e.name;
            EXPECT_EQ(s.maximum, e.maximum) << e.name;
            EXPECT_EQ(s.enabled, e.enabled) << e.name;
            EXPECT_TRUE(s.visible) << e.name;
            EXPECT_EQ(s.value, 0) << e.name;
            EXPECT_EQ(s.tickInterval, e.maximum == 360 ? 30 : 1) << e.name;
        }
        EXPECT_TRUE(p.lab.slidersExist);
        EXPECT_EQ(p.lab.angleSliderRect[AN].x, gx(358) + gx(62));
        EXPECT_EQ(p.lab.angleSliderRect[PO].height, gy(40));
    }
}

TEST(LumetraSliders, ControlSetsOfEveryMode) {
    // visible, enabled, value for switch and angle of PO, AN, T; -1 = the random angle.
    struct Setting {
        bool visible, enabled;
        int value;
    };
    struct Case {
        int mode;
        Setting s[6]; // cmd1s, cmd1w, cmd2s, cmd2w, cmd3s, cmd3w
    };
    const Setting on{true, true, 1}, off{true, true, 0}, none{false, false, 0};
    const Case cases[] = {
        {1, {off, none, off, none, off, none}},
        {2, {on, {true, true, 0}, on, {true, true, 30}, none, none}},
        {3, {off, none, on, {true, true, 30}, on, {true, true, 30}}},
        {4, {on, {false, false, -1}, on, {true, true, 30}, none, none}},
        {5, {on, {true, true, 0}, on, {true, true, 30}, none, none}},
        {6, {on, {true, true, 0}, off, {false, true, 0}, on, {true, true, 90}}},
        {7, {none, none, on, {true, true, 0}, on, {true, true, 30}}},
        {8, {on, {false, false, -1}, on, {true, true, 30}, none, none}},
    };
    const char* order[] = {"cmd1s", "cmd1w", "cmd2s", "cmd2w", "cmd3s", "cmd3w"};
    for (const Case& c : cases) {
        Panel p;
        p.setUp(c.mode);
        for (int i = 0; i < 6; ++i) {
            const FakePlatform::Slider& s = p.fake.sliders.at(order[i]);
            EXPECT_EQ(s.visible, c.s[i].visible) << c.mode << " " << order[i];
            EXPECT_EQ(s.enabled, c.s[i].enabled) << c.mode << " " << order[i];
            if (c.s[i].value >= 0) {
                EXPECT_EQ(s.value, c.s[i].value) << c.mode << " " << order[i];
            } else {
                EXPECT_GE(s.value, 0) << c.mode;
                EXPECT_LE(s.value, 90) << c.mode;
            }
        }
    }
}

TEST(LumetraSliders, RandomStartAngleOfExperimentFourCoversZeroToNinety) {
    Panel p;
    std::set<int> seen;
    for (double u : {0.0, 0.004, 0.006, 0.5, 0.99, 0.9999}) {
        p.fake.forcedRandom = {u};
        int angle = p.lab.randomStartAngle();
        EXPECT_EQ(angle, std::lround(u * 90)) << u;
        seen.insert(angle);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 45, 89, 90}));
    int before = p.fake.randomDraws;
    for (int i = 0; i < 200; ++i) {
        p.fake.advance(7);
        int angle = p.lab.randomStartAngle();
        ASSERT_GE(angle, 0);
        ASSERT_LE(angle, 90);
        seen.insert(angle);
    }
    EXPECT_EQ(p.fake.randomDraws, before + 200);
    EXPECT_GT(seen.size(), 50u); // spread over the range, not one value
}

TEST(LumetraPanel, ReadSwitchesKeepsThePreviousStateAndTakesOnlyOneAsIn) {
    Panel p;
    p.setUp(1);
    p.set("cmd1s", 1);
    p.lab.readSwitches();
    EXPECT_TRUE(p.lab.pol[PO].isOn);
    EXPECT_FALSE(p.lab.pol[PO].isOnPrev);
    EXPECT_FALSE(p.lab.pol[AN].isOn);
    p.set("cmd1s", 0);
    p.set("cmd3s", 1);
    p.lab.readSwitches();
    EXPECT_FALSE(p.lab.pol[PO].isOn);
    EXPECT_TRUE(p.lab.pol[PO].isOnPrev);
    EXPECT_TRUE(p.lab.pol[T].isOn);
}

TEST(LumetraPanel, SwitchingOrTurningClearsTheCounters) {
    // Turning T clears the counters at once (in its angle update); turning PO or AN at the
    // change check of the pass after, which also sees T's turn once more; switching clears
    // them at the change check, and a polarizer switched in at another angle than the one
    // it carried counts as turned in the pass after.
    struct Case {
        const char* what;
        int mode;
        const char* slider;
        int value;
        bool clearedInPass;   // cleared by the pass that reads the new value
        bool clearedNextPass; // cleared at the start of the pass after
    };
    const Case cases[] = {
        {"turn T", 3, "cmd3w", 60, true, true},         {"turn AN", 3, "cmd2w", 60, false, true},
        {"turn PO", 2, "cmd1w", 20, false, true},       {"switch PO in", 3, "cmd1s", 1, true, true},
        {"switch AN out", 3, "cmd2s", 0, true, false},  {"switch T in", 2, "cmd3s", 1, true, true},
        {"turn nothing", 3, "cmd3w", 30, false, false},
    };
    for (const Case& c : cases) {
        Panel p;
        p.setUp(c.mode);
        p.pass();
        p.pass();
        p.lab.N = 40;
        p.lab.Z = 20;
        p.set(c.slider, c.value);
        p.pass();
        EXPECT_EQ(p.lab.N == 0, c.clearedInPass) << c.what;
        if (p.lab.N == 0) {
            EXPECT_EQ(p.lab.Z, 0) << c.what;
        }
        p.lab.N = 40;
        p.pass();
        EXPECT_EQ(p.lab.N == 0, c.clearedNextPass) << c.what;
        p.lab.N = 40;
        p.pass();
        EXPECT_EQ(p.lab.N, 40) << c.what << ": the counters run on";
    }
}

TEST(LumetraPanel, AnglesFollowSlidersAndSwitchedOutStagesCarryTheirPredecessor) {
    Panel p;
    p.setUp(1);
    p.set("cmd1s", 1);
    p.pass();
    p.set("cmd1w", 40);
    p.pass();
    EXPECT_EQ(p.lab.pol[PO].angleDeg, 40);
    EXPECT_DOUBLE_EQ(p.lab.pol[PO].angle, 40 * 6.28 / 360);
    EXPECT_EQ(p.lab.pol[AN].angleDeg, 40); // AN and T are out
    EXPECT_EQ(p.lab.pol[AN].angle, p.lab.pol[PO].angle);
    EXPECT_EQ(p.lab.pol[T].angle, p.lab.pol[PO].angle);
    p.set("cmd2s", 1);
    p.set("cmd2w", 100);
    p.pass();
    EXPECT_DOUBLE_EQ(p.lab.pol[AN].angle, 100 * 6.28 / 360);
    EXPECT_EQ(p.lab.pol[T].angle, p.lab.pol[AN].angle);
    EXPECT_EQ(p.lab.pol[T].angleDeg, 100);
}

TEST(LumetraPanel, PoOutGetsAFreshRandomAngleEveryPassWithoutClearingCounters) {
    Panel p;
    p.setUp(3);
    p.pass();
    p.pass(); // AN's and T's start angles were taken in the first pass
    std::set<double> angles;
    for (int i = 0; i < 20; ++i) {
        p.lab.N = 9;
        p.fake.advance(3);
        p.pass();
        EXPECT_EQ(p.lab.N, 9);
        EXPECT_GE(p.lab.pol[PO].angle, 0);
        EXPECT_LT(p.lab.pol[PO].angle, 6.28);
        angles.insert(p.lab.pol[PO].angle);
    }
    EXPECT_EQ(angles.size(), 20u);
}

TEST(LumetraPanel, StatusLabelsAngleSlidersAndInOutDrawing) {
    Panel p;
    p.setUp(3); // PO out, AN and T in at 30 degrees
    p.pass();
    EXPECT_EQ(p.lab.pol[PO].statusText, "Polarisator PO: Aus ");
    EXPECT_EQ(p.lab.pol[AN].statusText, "Analysator AN: Ein ");
    EXPECT_EQ(p.lab.pol[T].statusText, "Tester T: Ein ");
    EXPECT_FALSE(p.fake.sliders.at("cmd1w").visible);
    EXPECT_TRUE(p.fake.sliders.at("cmd2w").visible);
    EXPECT_TRUE(p.fake.sliders.at("cmd2w").enabled);
    EXPECT_EQ(p.lab.pol[PO].outShown, -1); // the set-up drew it out
    EXPECT_EQ(p.lab.pol[AN].inShown, 1);
    EXPECT_EQ(p.textCount("30°   "), 2); // AN's and T's angle texts
    EXPECT_EQ(p.textCount("Tester T: Ein "), 1);

    // The switched-in ring is yellow; switching AN out paints it light blue.
    auto ringPixel = [&](int k) {
        return p.fake.pixel(static_cast<int>(p.lab.polX[k]) - p.lab.shell.gridX(4),
                            static_cast<int>(p.lab.polY[k]) - p.lab.shell.gridY(60));
    };
    EXPECT_EQ(ringPixel(AN), YELLOW);
    p.set("cmd2s", 0);
    p.pass();
    EXPECT_EQ(ringPixel(AN), LIGHT_BLUE);
    EXPECT_FALSE(p.fake.sliders.at("cmd2w").visible);
    EXPECT_EQ(p.lab.pol[AN].statusText, "Analysator AN: Aus ");
    EXPECT_EQ(p.lab.pol[AN].outShown, 1);
    EXPECT_EQ(p.lab.pol[AN].inShown, 0);

    // PO in: its slider comes, its ring turns yellow, its angle text is drawn.
    p.set("cmd1s", 1);
    p.set("cmd1w", 17);
    p.pass();
    EXPECT_EQ(ringPixel(PO), YELLOW);
    EXPECT_TRUE(p.fake.sliders.at("cmd1w").visible);
    EXPECT_TRUE(p.fake.sliders.at("cmd1w").enabled);
    EXPECT_EQ(p.textCount("17°   "), 1);
    EXPECT_EQ(p.lab.pol[PO].outShown, 0);
}

TEST(LumetraPanel, PoAngleSliderAndTextStayHiddenInModeFourOnly) {
    struct Case {
        int mode;
        bool shown;
    };
    for (Case c : {Case{4, false}, Case{8, true}}) {
        Panel p;
        p.setUp(c.mode);
        p.set("cmd1w", 77);
        p.pass();
        p.pass();
        EXPECT_EQ(p.fake.sliders.at("cmd1w").visible, c.shown) << c.mode;
        EXPECT_EQ(p.textCount("77°   ") > 0, c.shown) << c.mode;
        EXPECT_EQ(p.lab.pol[PO].angleDeg, 77) << c.mode; // the run uses it either way
    }
}

TEST(LumetraPanel, AngleTextIsTheWholeAngleWithDegreeSignAndThreeBlanks) {
    Panel p;
    p.setUp(2);
    p.set("cmd2w", 5);
    p.pass();
    EXPECT_EQ(p.textCount("5°   "), 1);
    p.set("cmd2w", 360);
    p.pass();
    EXPECT_EQ(p.textCount("360°   "), 1);
    // Its place lies between the switch and the angle slider of AN's column.
    const Shell& s = p.lab.shell;
    int left = s.gridX(62) + s.gridX(132) + s.gridX(350) - s.gridX(113);
    int black = 0;
    for (int y = s.gridY(68); y < s.gridY(68) + s.gridY(18); ++y)
        for (int x = left; x < left + s.gridX(40); ++x) black += p.fake.pixel(x, y) == BLACK;
    EXPECT_GT(black, 10);
    EXPECT_EQ(p.fake.pixel(left - 3, s.gridY(68) + 5), LIGHT_BLUE);
}

namespace {

struct AngleTextCase {
    std::string name;
    const char* slider; // PO's or AN's angle slider
    int earlier;
    int later;
    const char* font; // "" keeps the default; the title screen leaves "times"
    int width, height;
};

void PrintTo(const AngleTextCase& c, std::ostream* out) { *out << c.name; }

class LumetraAngleText : public ::testing::TestWithParam<AngleTextCase> {
protected:
    // The laboratory of experiment 2 after the passes that read `angles` one by one.
    static std::unique_ptr<Panel> afterAngles(const AngleTextCase& c, std::vector<int> angles) {
        auto p = std::make_unique<Panel>(c.width, c.height);
        if (*c.font) p->fake.setFontName(c.font);
        p->setUp(2);
        for (int angle : angles) {
            p->set(c.slider, angle);
            p->pass();
        }
        return p;
    }
};

// In the proportional font "°" and three blanks are narrower than the digits of a longer
// earlier angle: the new text must still leave nothing of it.
TEST_P(LumetraAngleText, AShorterAngleLeavesNothingOfTheLongerOne) {
    const AngleTextCase& c = GetParam();
    auto replaced = afterAngles(c, {c.earlier, c.later});
    auto only = afterAngles(c, {c.later});
    const Shell& s = replaced->lab.shell;
    const bool an = std::string(c.slider) == "cmd2w";
    const int left = s.gridX(62) + s.gridX(132) + (an ? s.gridX(350) : 0) - s.gridX(113);
    const int top = s.gridY(20) + s.gridY(48);
    int differing = 0;
    for (int y = top; y < top + 2 * s.gridY(18); ++y)
        for (int x = left; x < left + 5 * s.gridY(18); ++x)
            differing += replaced->fake.pixel(x, y) != only->fake.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

const AngleTextCase ANGLE_TEXT_CASES[] = {
    {"PoFrom180To5", "cmd1w", 180, 5, "", 1024, 719},
    {"AnFrom360To7", "cmd2w", 360, 7, "", 1024, 719},
    {"AnFrom180To5InTimes", "cmd2w", 180, 5, "times", 1024, 719},
    {"PoFrom360To1InTimesSmall", "cmd1w", 360, 1, "times", 800, 562},
    {"AnFrom100To0Large", "cmd2w", 100, 0, "", 1400, 983},
};

INSTANTIATE_TEST_SUITE_P(Angles, LumetraAngleText, ::testing::ValuesIn(ANGLE_TEXT_CASES),
                         [](const auto& info) { return info.param.name; });

} // namespace

TEST(LumetraPanel, RedDirectionBarFollowsTheAngle) {
    Panel p;
    p.setUp(2);
    p.pass();
    auto barPixel = [&](double degrees) {
        double a = degrees * 6.28 / 360, proj = 30 / 180.0 * 3.14159;
        double r = p.lab.ringRadius + p.lab.shell.gridY(27);
        double dx = 0.5 * std::cos(proj) * std::cos(a),
               dy = -(std::sin(a) + 0.5 * std::sin(proj) * std::cos(a));
        return p.fake.pixel(static_cast<int>(std::lround(p.lab.polX[AN] + r * dx)),
                            static_cast<int>(std::lround(p.lab.polY[AN] + r * dy)));
    };
    EXPECT_EQ(barPixel(30), RED);
    p.set("cmd2w", 120);
    p.pass();
    EXPECT_EQ(barPixel(120), RED);
    EXPECT_NE(barPixel(30), RED); // the old bar is erased
}

TEST(LumetraHoldPhase, RightButtonHoldsAndLeftAddedResets) {
    struct Case {
        const char* what;
        int afterRight; // the state that follows the right button
        bool reset;
    };
    for (Case c : {Case{"released", MOUSE_NONE, false}, Case{"left added", MOUSE_BOTH, true},
                   Case{"left kept, right released", MOUSE_LEFT, false}}) {
        Panel p;
        p.setUp(2);
        p.lab.N = 12;
        p.lab.Z = 5;
        p.fake.scriptMouse(0, 4000, MOUSE_RIGHT);
        p.fake.scriptMouse(4000, 4100, c.afterRight);
        p.lab.holdPhase();
        EXPECT_GE(p.fake.now(), 4000) << c.what;
        EXPECT_LT(p.fake.now(), 4050) << c.what;
        EXPECT_EQ(p.lab.N == 0 && p.lab.Z == 0, c.reset) << c.what;
    }
}

TEST(LumetraHoldPhase, EndsOnACloseRequestAndDrawsPoAngleInModeFour) {
    Panel p;
    p.setUp(4);
    p.set("cmd1w", 63);
    p.pass();
    EXPECT_EQ(p.textCount("63°   "), 0);
    p.fake.scriptMouse(p.fake.now(), 1'000'000, MOUSE_RIGHT);
    p.fake.scriptClose(p.fake.now() + 2000);
    std::int64_t start = p.fake.now();
    p.lab.holdPhase();
    EXPECT_LT(p.fake.now(), start + 2100);
    EXPECT_GT(p.textCount("63°   "), 0);
    // No hold: one drawing of the angle, nothing else.
    Panel q;
    q.setUp(2);
    q.set("cmd1w", 63);
    q.lab.holdPhase();
    EXPECT_EQ(q.textCount("63°   "), 0);
    EXPECT_EQ(q.fake.now(), 0);
}
