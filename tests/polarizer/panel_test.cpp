// The control panel: slider creation, what each experiment offers, switch reading, change
// check, the per-pass polarizer work, the angle update and the hold phase.
#include "lumetra_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace lab;
using namespace lab::lumetra_menu;
using lab::testing::LumetraTest;
using lab::testing::LumetraTestWithParam;
using lab::testing::rowName;

namespace {

class LumetraPanel : public LumetraTest {
protected:
    LumetraPanel() { lab.photonPicture = -1; }
};

// --- the sliders as the set-up makes them -------------------------------------------------

struct SliderRow {
    const char* name;
    const char* caption;
    int column, y, width, maximum, tickInterval;
    bool enabled;
};
void PrintTo(const SliderRow& r, std::ostream* out) { *out << r.name; }

const SliderRow SLIDERS[] = {
    {"cmd1w", "&Winkel1", 0, 104, 240, 360, 30, false},
    {"cmd1s", "&Schalter1", 0, 20, 60, 1, 1, true},
    {"cmd2w", "&Winkel2", 358, 104, 240, 360, 30, false},
    {"cmd2s", "&Schalter2", 358, 20, 60, 1, 1, true},
    {"cmd3w", "&Winkel3", 708, 104, 240, 360, 30, false},
    {"cmd3s", "&Schalter3", 708, 20, 60, 1, 1, true},
};

using SliderCase = std::tuple<std::pair<int, int>, SliderRow>;
class LumetraSlider : public LumetraTestWithParam<SliderCase> {};

// Each design term scaled on its own: the column, then the slider's offset in it.
TEST_P(LumetraSlider, IsMadeWithItsCaptionPlaceRangeAndState) {
    const auto& [size, row] = GetParam();
    useWindow(size.first, size.second);
    setUp(0);
    const FakePlatform::Slider& s = fake.sliders.at(row.name);
    EXPECT_EQ(s.caption, row.caption);
    EXPECT_EQ(s.x, gx(row.column) + gx(62));
    EXPECT_EQ(s.y, gy(row.y));
    EXPECT_EQ(s.width, gx(row.width));
    EXPECT_EQ(s.height, gy(40));
    EXPECT_EQ(s.minimum, 0);
    EXPECT_EQ(s.maximum, row.maximum);
    EXPECT_EQ(s.tickInterval, row.tickInterval);
    EXPECT_EQ(s.enabled, row.enabled);
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.value, 0);
    EXPECT_EQ(s.createdCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Sliders, LumetraSlider,
                         ::testing::Combine(::testing::Values(std::pair{1024, 719},
                                                              std::pair{800, 600}),
                                            ::testing::ValuesIn(SLIDERS)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "At" +
                                    std::to_string(std::get<0>(info.param).first);
                         });

TEST_F(LumetraPanel, SlidersAreMadeInOrderAtTheRectanglesOfTheSetUp) {
    setUp(0);
    std::vector<std::string> creations;
    for (const std::string& entry : fake.sliderLog)
        if (entry.rfind("create ", 0) == 0) creations.push_back(entry.substr(7));
    std::vector<std::string> names;
    for (const SliderRow& r : SLIDERS) names.push_back(r.name);
    EXPECT_EQ(creations, names);
    EXPECT_TRUE(lab.slidersExist);
    for (int k = PO; k <= T; ++k) {
        const FakePlatform::Slider& angle = fake.sliders.at(STAGES[k].angleSlider);
        EXPECT_EQ(angle.x, lab.angleSliderRect[k].x) << k;
        EXPECT_EQ(angle.width, lab.angleSliderRect[k].width) << k;
        EXPECT_EQ(fake.sliders.at(STAGES[k].switchSlider).y, lab.switchSliderRect[k].y) << k;
    }
}

// --- what each experiment offers ------------------------------------------------------------

// After an experiment is chosen and the panel has run one pass: which polarizers are in,
// which of them the user can switch, which can be turned, and the angles written beside
// them. NO_ANGLE: no angle text; ANY_START: a start angle from 0 to 90 degrees.
constexpr int NO_ANGLE = -1;
constexpr int ANY_START = -2;
struct OfferCase {
    const char* name;
    int item;
    int answer; // of the page of experiment 4
    std::array<bool, 3> in, switchable, turnable;
    std::array<int, 3> angle;
};
void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.name; }
class LumetraExperimentPanel : public LumetraTestWithParam<OfferCase> {};

TEST_P(LumetraExperimentPanel, OffersItsPolarizersAtTheirStartAngles) {
    const OfferCase& c = GetParam();
    lab.photonPicture = -1;
    if (c.answer) fake.answerBoxes({c.answer});
    choose(c.item);
    pass();
    for (int k = PO; k <= T; ++k) {
        const int i = k - PO;
        const Stage& stage = STAGES[k];
        SCOPED_TRACE(stage.label);
        EXPECT_EQ(lab.pol[k].isOn, c.in[i]);
        EXPECT_EQ(lab.pol[k].statusText, c.in[i] ? stage.statusOn : stage.statusOff);
        EXPECT_EQ(fake.sliders.at(stage.switchSlider).visible, c.switchable[i]);
        EXPECT_EQ(fake.sliders.at(stage.switchSlider).enabled, c.switchable[i]);
        const FakePlatform::Slider& angle = fake.sliders.at(stage.angleSlider);
        EXPECT_EQ(angle.visible && angle.enabled, c.turnable[i]);
        if (c.angle[i] == ANY_START) {
            EXPECT_GE(lab.pol[k].angleDeg, 0);
            EXPECT_LE(lab.pol[k].angleDeg, 90);
            EXPECT_TRUE(drew(std::to_string(std::lround(lab.pol[k].angleDeg)) + "°   "));
        } else if (c.angle[i] != NO_ANGLE) {
            EXPECT_EQ(lab.pol[k].angleDeg, c.angle[i]);
            EXPECT_TRUE(drew(std::to_string(c.angle[i]) + "°   "));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Experiments, LumetraExperimentPanel,
                         ::testing::Values(OfferCase{"FreeExperimenting",
                                                     EXP1,
                                                     0,
                                                     {false, false, false},
                                                     {true, true, true},
                                                     {false, false, false},
                                                     {NO_ANGLE, NO_ANGLE, NO_ANGLE}},
                                           OfferCase{"PolarizerAndAnalyzer",
                                                     EXP2,
                                                     0,
                                                     {true, true, false},
                                                     {true, true, false},
                                                     {true, true, false},
                                                     {0, 30, NO_ANGLE}},
                                           OfferCase{"Reproducibility",
                                                     EXP3,
                                                     0,
                                                     {false, true, true},
                                                     {true, true, true},
                                                     {false, true, true},
                                                     {NO_ANGLE, 30, 30}},
                                           OfferCase{"HiddenDirectionOfAGroup",
                                                     EXP4,
                                                     2,
                                                     {true, true, false},
                                                     {true, true, false},
                                                     {false, true, false},
                                                     {NO_ANGLE, 30, NO_ANGLE}},
                                           OfferCase{"HiddenDirectionOfASinglePhoton",
                                                     EXP4,
                                                     1,
                                                     {true, true, false},
                                                     {true, true, false},
                                                     {true, true, false},
                                                     {ANY_START, 30, NO_ANGLE}},
                                           OfferCase{"ObjectiveIndeterminacy",
                                                     EXP5,
                                                     0,
                                                     {true, true, false},
                                                     {true, true, false},
                                                     {true, true, false},
                                                     {0, 30, NO_ANGLE}},
                                           OfferCase{"QuantumEraser",
                                                     EXP6,
                                                     0,
                                                     {true, false, true},
                                                     {true, true, true},
                                                     {true, false, true},
                                                     {0, NO_ANGLE, 90}},
                                           OfferCase{"Complementarity",
                                                     EXP7,
                                                     0,
                                                     {false, true, true},
                                                     {false, true, true},
                                                     {false, true, true},
                                                     {NO_ANGLE, 0, 30}}),
                         rowName<OfferCase>);

TEST_F(LumetraPanel, RandomStartAngleOfExperimentFourCoversZeroToNinety) {
    std::set<int> seen;
    for (double u : {0.0, 0.004, 0.006, 0.5, 0.99, 0.9999}) {
        fake.forcedRandom = {u};
        int angle = lab.randomStartAngle();
        EXPECT_EQ(angle, std::lround(u * 90)) << u;
        seen.insert(angle);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 45, 89, 90}));
    int before = fake.randomDraws;
    for (int i = 0; i < 200; ++i) {
        fake.advance(7);
        int angle = lab.randomStartAngle();
        ASSERT_GE(angle, 0);
        ASSERT_LE(angle, 90);
        seen.insert(angle);
    }
    EXPECT_EQ(fake.randomDraws, before + 200);
    EXPECT_GT(seen.size(), 50u); // spread over the range, not one value
}

// --- the per-pass work ----------------------------------------------------------------------

TEST_F(LumetraPanel, ReadSwitchesKeepsThePreviousStateAndTakesOnlyOneAsIn) {
    setUp(1);
    setSlider("cmd1s", 1);
    lab.readSwitches();
    EXPECT_TRUE(lab.pol[PO].isOn);
    EXPECT_FALSE(lab.pol[PO].isOnPrev);
    EXPECT_FALSE(lab.pol[AN].isOn);
    setSlider("cmd1s", 0);
    setSlider("cmd3s", 1);
    lab.readSwitches();
    EXPECT_FALSE(lab.pol[PO].isOn);
    EXPECT_TRUE(lab.pol[PO].isOnPrev);
    EXPECT_TRUE(lab.pol[T].isOn);
}

// Turning T clears the counters at once (in its angle update); turning PO or AN at the change
// check of the pass after, which also sees T's turn once more; switching clears them at the
// change check, and a polarizer switched in at another angle than the one it carried counts
// as turned in the pass after.
struct ChangeCase {
    const char* name;
    int mode;
    const char* slider;
    int value;
    bool clearedInPass;   // cleared by the pass that reads the new value
    bool clearedNextPass; // cleared at the start of the pass after
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
class LumetraPanelChange : public LumetraTestWithParam<ChangeCase> {};

TEST_P(LumetraPanelChange, ClearsTheCountersWhenTheSetUpChanges) {
    const ChangeCase& c = GetParam();
    lab.photonPicture = -1;
    setUp(c.mode);
    pass();
    pass();
    lab.N = 40;
    lab.Z = 20;
    setSlider(c.slider, c.value);
    pass();
    EXPECT_EQ(lab.N == 0, c.clearedInPass);
    if (lab.N == 0) {
        EXPECT_EQ(lab.Z, 0);
    }
    lab.N = 40;
    pass();
    EXPECT_EQ(lab.N == 0, c.clearedNextPass);
    lab.N = 40;
    pass();
    EXPECT_EQ(lab.N, 40) << "the counters run on";
}

INSTANTIATE_TEST_SUITE_P(Changes, LumetraPanelChange,
                         ::testing::Values(ChangeCase{"TurnT", 3, "cmd3w", 60, true, true},
                                           ChangeCase{"TurnAN", 3, "cmd2w", 60, false, true},
                                           ChangeCase{"TurnPO", 2, "cmd1w", 20, false, true},
                                           ChangeCase{"SwitchPoIn", 3, "cmd1s", 1, true, true},
                                           ChangeCase{"SwitchAnOut", 3, "cmd2s", 0, true, false},
                                           ChangeCase{"SwitchTIn", 2, "cmd3s", 1, true, true},
                                           ChangeCase{"TurnNothing", 3, "cmd3w", 30, false, false}),
                         rowName<ChangeCase>);

TEST_F(LumetraPanel, AnglesFollowSlidersAndSwitchedOutStagesCarryTheirPredecessor) {
    setUp(1);
    setSlider("cmd1s", 1);
    pass();
    setSlider("cmd1w", 40);
    pass();
    EXPECT_EQ(lab.pol[PO].angleDeg, 40);
    EXPECT_DOUBLE_EQ(lab.pol[PO].angle, 40 * 6.28 / 360);
    EXPECT_EQ(lab.pol[AN].angleDeg, 40); // AN and T are out
    EXPECT_EQ(lab.pol[AN].angle, lab.pol[PO].angle);
    EXPECT_EQ(lab.pol[T].angle, lab.pol[PO].angle);
    setSlider("cmd2s", 1);
    setSlider("cmd2w", 100);
    pass();
    EXPECT_DOUBLE_EQ(lab.pol[AN].angle, 100 * 6.28 / 360);
    EXPECT_EQ(lab.pol[T].angle, lab.pol[AN].angle);
    EXPECT_EQ(lab.pol[T].angleDeg, 100);
}

TEST_F(LumetraPanel, PoOutGetsAFreshRandomAngleEveryPassWithoutClearingCounters) {
    setUp(3);
    pass();
    pass(); // AN's and T's start angles were taken in the first pass
    std::set<double> angles;
    for (int i = 0; i < 20; ++i) {
        lab.N = 9;
        fake.advance(3);
        pass();
        EXPECT_EQ(lab.N, 9);
        EXPECT_GE(lab.pol[PO].angle, 0);
        EXPECT_LT(lab.pol[PO].angle, 6.28);
        angles.insert(lab.pol[PO].angle);
    }
    EXPECT_EQ(angles.size(), 20u);
}

TEST_F(LumetraPanel, StatusLabelsAngleSlidersAndInOutDrawing) {
    setUp(3); // PO out, AN and T in at 30 degrees
    pass();
    EXPECT_EQ(lab.pol[PO].statusText, "Polarisator PO: Aus ");
    EXPECT_EQ(lab.pol[AN].statusText, "Analysator AN: Ein ");
    EXPECT_EQ(lab.pol[T].statusText, "Tester T: Ein ");
    EXPECT_FALSE(fake.sliders.at("cmd1w").visible);
    EXPECT_TRUE(fake.sliders.at("cmd2w").visible);
    EXPECT_TRUE(fake.sliders.at("cmd2w").enabled);
    EXPECT_EQ(lab.pol[PO].outShown, -1); // the set-up drew it out
    EXPECT_EQ(lab.pol[AN].inShown, 1);
    EXPECT_EQ(textCount("30°   "), 2); // AN's and T's angle texts
    EXPECT_EQ(textCount("Tester T: Ein "), 1);

    // The switched-in ring is yellow; switching AN out paints it light blue.
    auto ringPixel = [&](int k) {
        return fake.pixel(static_cast<int>(lab.polX[k]) - gx(4),
                          static_cast<int>(lab.polY[k]) - gy(60));
    };
    EXPECT_EQ(ringPixel(AN), YELLOW);
    setSlider("cmd2s", 0);
    pass();
    EXPECT_EQ(ringPixel(AN), LIGHT_BLUE);
    EXPECT_FALSE(fake.sliders.at("cmd2w").visible);
    EXPECT_EQ(lab.pol[AN].statusText, "Analysator AN: Aus ");
    EXPECT_EQ(lab.pol[AN].outShown, 1);
    EXPECT_EQ(lab.pol[AN].inShown, 0);

    // PO in: its slider comes, its ring turns yellow, its angle text is drawn.
    setSlider("cmd1s", 1);
    setSlider("cmd1w", 17);
    pass();
    EXPECT_EQ(ringPixel(PO), YELLOW);
    EXPECT_TRUE(fake.sliders.at("cmd1w").visible);
    EXPECT_TRUE(fake.sliders.at("cmd1w").enabled);
    EXPECT_EQ(textCount("17°   "), 1);
    EXPECT_EQ(lab.pol[PO].outShown, 0);
}

struct HiddenCase {
    const char* name;
    int mode;
    bool shown;
};
void PrintTo(const HiddenCase& c, std::ostream* out) { *out << c.name; }
class LumetraHiddenDirection : public LumetraTestWithParam<HiddenCase> {};

TEST_P(LumetraHiddenDirection, PoAngleSliderAndTextStayHiddenInModeFourOnly) {
    const HiddenCase& c = GetParam();
    lab.photonPicture = -1;
    setUp(c.mode);
    setSlider("cmd1w", 77);
    pass();
    pass();
    EXPECT_EQ(fake.sliders.at("cmd1w").visible, c.shown);
    EXPECT_EQ(textCount("77°   ") > 0, c.shown);
    EXPECT_EQ(lab.pol[PO].angleDeg, 77); // the run uses it either way
}

INSTANTIATE_TEST_SUITE_P(Versions, LumetraHiddenDirection,
                         ::testing::Values(HiddenCase{"GroupHidesIt", 4, false},
                                           HiddenCase{"SinglePhotonShowsIt", 8, true}),
                         rowName<HiddenCase>);

TEST_F(LumetraPanel, AngleTextIsTheWholeAngleWithDegreeSignAndThreeBlanks) {
    setUp(2);
    setSlider("cmd2w", 5);
    pass();
    EXPECT_EQ(textCount("5°   "), 1);
    setSlider("cmd2w", 360);
    pass();
    EXPECT_EQ(textCount("360°   "), 1);
    // Its place lies between the switch and the angle slider of AN's column.
    int left = gx(62) + gx(132) + gx(350) - gx(113);
    int black = 0;
    for (int y = gy(68); y < gy(68) + gy(18); ++y)
        for (int x = left; x < left + gx(40); ++x) black += fake.pixel(x, y) == BLACK;
    EXPECT_GT(black, 10);
    EXPECT_EQ(fake.pixel(left - 3, gy(68) + 5), LIGHT_BLUE);
}

struct AngleTextCase {
    std::string name;
    const char* slider; // PO's or AN's angle slider
    int earlier;
    int later;
    const char* font; // "" keeps the default; the title screen leaves "times"
    int width, height;
};
void PrintTo(const AngleTextCase& c, std::ostream* out) { *out << c.name; }
class LumetraAngleText : public LumetraTestWithParam<AngleTextCase> {
protected:
    // Experiment 2 after the passes that read `angles` one by one.
    static void afterAngles(const AngleTextCase& c, FakePlatform& fake, Lumetra& lab,
                            std::vector<int> angles) {
        if (*c.font) fake.setFontName(c.font);
        lab.photonPicture = -1;
        lab.experimentMode = 2;
        lab.setUpLaboratory(2);
        for (int angle : angles) {
            fake.sliders.at(c.slider).value = angle;
            lab.readSwitches();
            lab.checkChanges();
            lab.handlePolarizers();
        }
    }
};

// In the proportional font "°" and three blanks are narrower than the digits of a longer
// earlier angle: the new text must still leave nothing of it.
TEST_P(LumetraAngleText, AShorterAngleLeavesNothingOfTheLongerOne) {
    const AngleTextCase& c = GetParam();
    useWindow(c.width, c.height);
    afterAngles(c, fake, lab, {c.earlier, c.later});
    FakePlatform onlyFake(c.width, c.height);
    Lumetra only(onlyFake);
    afterAngles(c, onlyFake, only, {c.later});
    const bool an = std::string(c.slider) == "cmd2w";
    const int left = gx(62) + gx(132) + (an ? gx(350) : 0) - gx(113);
    const int top = gy(20) + gy(48);
    int differing = 0;
    for (int y = top; y < top + 2 * gy(18); ++y)
        for (int x = left; x < left + 5 * gy(18); ++x)
            differing += fake.pixel(x, y) != onlyFake.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, LumetraAngleText,
    ::testing::Values(AngleTextCase{"PoFrom180To5", "cmd1w", 180, 5, "", 1024, 719},
                      AngleTextCase{"AnFrom360To7", "cmd2w", 360, 7, "", 1024, 719},
                      AngleTextCase{"AnFrom180To5InTimes", "cmd2w", 180, 5, "times", 1024, 719},
                      AngleTextCase{"PoFrom360To1InTimesSmall", "cmd1w", 360, 1, "times", 800, 562},
                      AngleTextCase{"AnFrom100To0Large", "cmd2w", 100, 0, "", 1400, 983}),
    rowName<AngleTextCase>);

TEST_F(LumetraPanel, RedDirectionBarFollowsTheAngle) {
    setUp(2);
    pass();
    auto barPixel = [&](double degrees) {
        double a = degrees * 6.28 / 360, proj = 30 / 180.0 * 3.14159;
        double r = lab.ringRadius + gy(27);
        double dx = 0.5 * std::cos(proj) * std::cos(a),
               dy = -(std::sin(a) + 0.5 * std::sin(proj) * std::cos(a));
        return at(lab.polX[AN] + r * dx, lab.polY[AN] + r * dy);
    };
    EXPECT_EQ(barPixel(30), RED);
    setSlider("cmd2w", 120);
    pass();
    EXPECT_EQ(barPixel(120), RED);
    EXPECT_NE(barPixel(30), RED); // the old bar is erased
}

// --- the hold phase -------------------------------------------------------------------------

struct HoldCase {
    const char* name;
    int afterRight; // the state that follows the right button
    bool reset;
};
void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }
class LumetraHoldPhase : public LumetraTestWithParam<HoldCase> {};

TEST_P(LumetraHoldPhase, RightButtonHoldsAndLeftAddedResets) {
    const HoldCase& c = GetParam();
    lab.photonPicture = -1;
    setUp(2);
    lab.N = 12;
    lab.Z = 5;
    fake.scriptMouse(0, 4000, MOUSE_RIGHT);
    fake.scriptMouse(4000, 4100, c.afterRight);
    lab.holdPhase();
    EXPECT_GE(fake.now(), 4000);
    EXPECT_LT(fake.now(), 4050);
    EXPECT_EQ(lab.N == 0 && lab.Z == 0, c.reset);
}

INSTANTIATE_TEST_SUITE_P(Releases, LumetraHoldPhase,
                         ::testing::Values(HoldCase{"Released", MOUSE_NONE, false},
                                           HoldCase{"LeftAdded", MOUSE_BOTH, true},
                                           HoldCase{"LeftKeptRightReleased", MOUSE_LEFT, false}),
                         rowName<HoldCase>);

TEST_F(LumetraPanel, HoldPhaseEndsOnACloseRequestAndDrawsPoAngleInModeFour) {
    setUp(4);
    setSlider("cmd1w", 63);
    pass();
    EXPECT_EQ(textCount("63°   "), 0);
    fake.scriptMouse(fake.now(), 1'000'000, MOUSE_RIGHT);
    fake.scriptClose(fake.now() + 2000);
    std::int64_t start = fake.now();
    lab.holdPhase();
    EXPECT_LT(fake.now(), start + 2100);
    EXPECT_GT(textCount("63°   "), 0);
}

TEST_F(LumetraPanel, WithoutAHoldThePhaseDrawsNothingAndTakesNoTime) {
    setUp(2);
    setSlider("cmd1w", 63);
    lab.holdPhase();
    EXPECT_EQ(textCount("63°   "), 0);
    EXPECT_EQ(fake.now(), 0);
}

} // namespace
