// The laboratory loop, the experiment entry, the function items and the speculation box,
// driven through the menu, the sliders, the mouse and the keys as a user drives them.
#include "lumetra_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace lab;
using namespace lab::lumetra_menu;
using lab::testing::Lab;

namespace {

using lab::testing::SPECULATION_CAPTIONS;

double passRate(double degrees) {
    double c = std::cos(degrees * 6.28 / 360);
    return c * c;
}

// Z/N lies within three standard deviations of p.
void expectRatio(const Lab& l, double p, const char* what) {
    ASSERT_GT(l.lab.N, 300) << what;
    double sigma = std::sqrt(p * (1 - p) / l.lab.N);
    EXPECT_NEAR(static_cast<double>(l.lab.Z) / l.lab.N, p, 3 * sigma + 1e-9) << what;
}

} // namespace

TEST(LumetraLoop, WaitsAsleepUntilAnExperimentIsChosen) {
    Lab l;
    l.fake.scriptMenu(60'000, EXP1);
    int drawsAtStart = -1, drawsBeforeChoice = -1;
    l.fake.scriptAction(1, [&] { drawsAtStart = l.fake.randomDraws; });
    l.fake.scriptAction(59'999, [&] { drawsBeforeChoice = l.fake.randomDraws; });
    std::size_t textsBefore = 0;
    l.fake.scriptAction(59'999, [&] { textsBefore = l.fake.texts.size(); });
    l.runUntil(62'000);
    // Nothing is drawn and nothing is drawn at random while the loop waits (a loop that
    // polled without sleeping would have stopped the fake).
    EXPECT_EQ(drawsBeforeChoice, drawsAtStart);
    EXPECT_EQ(textsBefore, 0u);
    ASSERT_FALSE(l.fake.sliderLog.empty());
    EXPECT_EQ(l.fake.sliderLog.front(), "create cmd1w");
    EXPECT_EQ(l.lab.experimentMode, 1);
    EXPECT_GT(l.lab.N, 5); // runs after the choice
    EXPECT_EQ(l.lab.Z, l.lab.N);
}

TEST(LumetraLoop, EachExperimentStartsWithItsApparatusAndRatio) {
    struct Case {
        int item;
        double ratio;
        const char* what;
    };
    const Case cases[] = {
        {EXP1, 1.0, "experiment 1: all out"},
        {EXP2, 0.5 * passRate(30), "experiment 2: PO 0, AN 30"},
        {EXP3, 0.5, "experiment 3: AN and T at 30"},
        {EXP6, 0.0, "experiment 6: PO 0, T 90"},
    };
    for (const Case& c : cases) {
        Lab l;
        l.fake.scriptMenu(100, c.item);
        l.runUntil(150'000);
        expectRatio(l, c.ratio, c.what);
        if (c.ratio == 1.0) {
            EXPECT_EQ(l.lab.Z, l.lab.N) << c.what;
        }
        if (c.ratio == 0.0) {
            EXPECT_EQ(l.lab.Z, 0) << c.what;
        }
    }
}

TEST(LumetraLoop, ExperimentThreeEveryPhotonPastAnPassesT) {
    Lab l(true);
    l.fake.scriptMenu(100, EXP3);
    l.fake.scriptMenu(200, JET);
    l.runUntil(120'000);
    // The counters were cleared once more in the second pass, which saw the start angles.
    long absorbedAtAN = l.textCountSinceReset("AN: Absorbiert!");
    EXPECT_GT(absorbedAtAN, 20);
    EXPECT_EQ(l.textCount("T: Absorbiert!"), 0);
    EXPECT_EQ(l.textCount("PO: Absorbiert!"), 0);
    EXPECT_EQ(l.lab.Z, l.lab.N - absorbedAtAN);
    EXPECT_EQ(l.speculationBoxes(), 0); // PO stays out
}

TEST(LumetraLoop, ExperimentSixCountsOnlyOnceAnIsSwitchedIn) {
    Lab l;
    l.fake.scriptMenu(100, EXP6);
    std::int32_t n = 0, z = 0;
    l.sample(60'000, n, z);
    l.fake.scriptSlider(60'000, "cmd2s", 1);
    l.fake.scriptSlider(60'000, "cmd2w", 45);
    l.runUntil(200'000);
    EXPECT_GT(n, 300);
    EXPECT_EQ(z, 0);
    // Switching AN in at 45 degrees clears the counters and lets one photon in eight pass.
    EXPECT_LT(l.lab.N, 2 * (200'000 - 60'000) / 55 / 2 + 100);
    expectRatio(l, 0.5 * passRate(45) * passRate(45), "AN in at 45 degrees");
}

TEST(LumetraLoop, TurningAPolarizerDuringTheRunStartsANewCount) {
    Lab l;
    l.fake.scriptMenu(100, EXP2);
    std::int32_t n = 0, z = 0, n2 = 0, z2 = 0;
    l.sample(30'000, n, z);
    l.fake.scriptSlider(30'000, "cmd2w", 90);
    l.sample(30'200, n2, z2);
    l.runUntil(120'000);
    EXPECT_GT(n, 200);
    EXPECT_LT(n2, 5);
    EXPECT_LT(l.lab.N, (120'000 - 30'000) / 55 + 5);
    EXPECT_EQ(l.lab.Z, 0); // crossed: practically nothing passes
    EXPECT_DOUBLE_EQ(l.lab.pol[AN].angle, 90 * 6.28 / 360);
}

TEST(LumetraLoop, SpeculationBoxOncePerSwitchInOfPoWithThePictureOn) {
    Lab l(true);
    l.fake.scriptMenu(100, EXP1);
    l.fake.scriptMenu(150, JET);
    l.fake.scriptSlider(5'000, "cmd1s", 1);
    l.fake.scriptSlider(20'000, "cmd1s", 0);
    l.fake.scriptSlider(30'000, "cmd1s", 1);
    l.runUntil(45'000);
    ASSERT_EQ(l.speculationBoxes(), 2);
    std::vector<std::int64_t> times;
    for (const FakePlatform::Box& b : l.fake.boxes)
        if (b.captions == SPECULATION_CAPTIONS) times.push_back(b.timeMs);
    // Four blinks of 275 + 549 ms come before each box.
    EXPECT_GE(times[0], 5'000 + 4 * 824);
    EXPECT_LT(times[0], 5'000 + 4 * 824 + 1'000);
    EXPECT_GE(times[1], 30'000 + 4 * 824);
    EXPECT_EQ(l.textCount("  Halt !"), 8);
    EXPECT_EQ(l.lab.photonPicture, 1); // answered "nicht abschalten"

    Lab off;
    off.fake.scriptMenu(100, EXP1);
    off.fake.scriptSlider(5'000, "cmd1s", 1);
    off.runUntil(20'000);
    EXPECT_EQ(off.speculationBoxes(), 0);
    EXPECT_GT(off.lab.N, 0);
}

TEST(LumetraLoop, SpeculationBoxComesAgainAfterAnExperimentIsChosen) {
    Lab l(true);
    l.fake.scriptMenu(100, EXP2);
    l.fake.scriptMenu(150, JET);
    l.fake.scriptMenu(30'000, EXP2);
    l.fake.scriptMenu(30'050, JET);
    l.runUntil(50'000);
    EXPECT_EQ(l.speculationBoxes(), 2);
}

TEST(LumetraSpeculationBox, TextCaptionsAndAnswers) {
    const std::string text = "| | |       Niemand kann laufende Photonen beobachten!"
                             "| |       Dass sich Photonen so bewegen, ist eine reine "
                             "| |                              nicht zutreffende "
                             "| |                                  Spekulation!"
                             "| | Beschränken wir uns auf das, was wirklich beobachtbar ist, "
                             "|             nämlich das Ansprechen des Zählers! "
                             "| |                       Photonenbild abschalten ?"
                             "| ";
    struct Case {
        int answer;
        int pictureAfter;
    };
    for (Case c : {Case{1, -1}, Case{2, 1}}) {
        Lab l(true);
        l.fake.setFontSize(21);
        l.fake.answerBoxes({c.answer});
        l.lab.speculationBox();
        ASSERT_EQ(l.fake.boxes.size(), 1u);
        const FakePlatform::Box& box = l.fake.boxes[0];
        EXPECT_EQ(box.style, BoxStyle::TEXT_PAGE);
        EXPECT_EQ(box.defaultButton, 2);
        EXPECT_EQ(box.captions, SPECULATION_CAPTIONS);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.timeMs, 4 * (275 + 549));
        EXPECT_EQ(l.lab.photonPicture, c.pictureAfter);
        EXPECT_EQ(l.fake.fontSize(), 21); // restored
        EXPECT_EQ(l.textCount("  Halt !"), 4);
        EXPECT_EQ(l.textCount(" ? ? "), 4);
        EXPECT_EQ(l.textCount(std::string(12, ' ')), 4);
        EXPECT_EQ(l.textCount(std::string(7, ' ')), 4);
    }
}

TEST(LumetraSpeculationBox, BothButtonsOrTheInterruptFlagEndTheBlinkingEarly) {
    struct Case {
        const char* what;
        bool bothButtons;
        double interrupt;
        int rounds;
    };
    for (Case c : {Case{"both buttons in round 2", true, 0, 2},
                   Case{"interrupt flag", false, -1, 1}, Case{"nothing", false, 0, 4}}) {
        Lab l(true);
        if (c.bothButtons) l.fake.scriptMouse(1'000, 1'700, MOUSE_BOTH);
        l.lab.interruptFlag = c.interrupt;
        l.lab.speculationBox();
        EXPECT_EQ(l.textCount("  Halt !"), c.rounds) << c.what;
        ASSERT_EQ(l.fake.boxes.size(), 1u) << c.what; // the question still follows
        EXPECT_EQ(l.fake.boxes[0].timeMs, c.rounds * 824) << c.what;
    }
}

TEST(LumetraLoop, RightButtonFreezesTheRunAndTheLeftButtonAddedResets) {
    Lab l;
    l.fake.scriptMenu(100, EXP1);
    std::int32_t n1 = 0, z1 = 0, n2 = 0, z2 = 0, n3 = 0, z3 = 0, n4 = 0, z4 = 0;
    l.fake.scriptMouse(20'000, 40'000, MOUSE_RIGHT);
    l.sample(20'500, n1, z1);
    l.sample(39'900, n2, z2);
    l.fake.scriptMouse(40'000, 40'200, MOUSE_BOTH);
    l.sample(40'100, n3, z3);
    l.fake.scriptMouse(60'000, 70'000, MOUSE_RIGHT);
    l.sample(60'500, n4, z4);
    l.runUntil(80'000);
    EXPECT_GT(n1, 100);
    EXPECT_EQ(n1, n2); // frozen
    EXPECT_EQ(z1, z2);
    EXPECT_LT(n3, 4); // reset when the left button came
    EXPECT_GT(n4, 100);
    EXPECT_GT(l.lab.N, n4); // releasing the right button alone keeps the count
    EXPECT_LT(l.lab.N - n4, (80'000 - 70'000) / 55 + 5);
}

TEST(LumetraLoop, ResizeDuringARunRestartsTheSetUp) {
    Lab l;
    l.fake.scriptMenu(100, EXP2);
    l.fake.scriptSlider(10'000, "cmd2w", 70);
    l.fake.scriptResize(30'000, 800, 600);
    std::int32_t n = 0, z = 0;
    l.sample(29'900, n, z);
    l.runUntil(60'000);
    EXPECT_GT(n, 100);
    EXPECT_EQ(l.fake.sliders.at("cmd1w").createdCount, 2);
    EXPECT_EQ(l.fake.sliders.at("cmd2w").value, 30); // back to the experiment's start
    EXPECT_EQ(l.fake.sliders.at("cmd2w").x, 358 * 800 / 1024 + 62 * 800 / 1024);
    EXPECT_EQ(l.lab.shell.storedClientWidth, 800);
    EXPECT_EQ(l.lab.shell.storedClientHeight, 600);
    EXPECT_LT(l.lab.N, (60'000 - 30'000) / 55 + 5);
    EXPECT_DOUBLE_EQ(l.lab.pol[AN].angle, 30 * 6.28 / 360);
}

TEST(LumetraLoop, ResetBeforeAnyExperimentDrawsTheLaboratoryButRunsNothing) {
    Lab l;
    l.fake.scriptMenu(1'000, RESET);
    l.runUntil(30'000);
    EXPECT_EQ(l.lab.experimentMode, 0);
    for (const char* name : {"cmd1w", "cmd1s", "cmd2w", "cmd2s", "cmd3w", "cmd3s"}) {
        ASSERT_EQ(l.fake.sliders.count(name), 1u) << name;
        EXPECT_TRUE(l.fake.sliders.at(name).visible) << name;
        EXPECT_EQ(l.fake.sliders.at(name).value, 0) << name;
    }
    EXPECT_EQ(l.lab.N, 0);
    EXPECT_EQ(l.fake.pixel(l.lab.shell.gridX(40), l.lab.shell.gridY(308)), ORANGE);
    EXPECT_EQ(l.textCount("1  "), 0); // no photon was emitted
    EXPECT_TRUE(l.fake.sounds.empty());
}

TEST(LumetraLoop, ResetDuringARunRestoresTheControlSetCountersAndSound) {
    Lab l;
    l.fake.scriptMenu(100, EXP3);
    l.fake.scriptSlider(5'000, "cmd1s", 1);
    l.fake.scriptMenu(10'000, SOUND);
    l.fake.scriptMenu(20'000, RESET);
    std::int32_t n = 0, z = 0;
    l.sample(19'900, n, z);
    l.runUntil(25'000);
    EXPECT_GT(n, 50);
    EXPECT_EQ(l.lab.soundSwitch, -1.0);
    EXPECT_EQ(l.fake.sliders.at("cmd1s").value, 0);
    EXPECT_FALSE(l.lab.pol[PO].isOn);
    EXPECT_LT(l.lab.N, 5'000 / 55 + 5);
    // Silent between the sound item and the reset, clicking again after it.
    bool silentBefore = true, clicksAfter = false;
    for (const FakePlatform::Sound& s : l.fake.sounds) {
        if (s.timeMs > 10'100 && s.timeMs < 19'900) silentBefore = false;
        if (s.timeMs > 20'100) clicksAfter = true;
    }
    EXPECT_TRUE(silentBefore);
    EXPECT_TRUE(clicksAfter);
}

TEST(LumetraLoop, ASelectionInTheMiddleOfAPassGoesOnWithTheNewExperiment) {
    Lab l(true);
    l.fake.scriptMenu(100, EXP1);
    l.fake.scriptMenu(150, JET);
    // PO switched in: the pass blinks the speculation box; experiment 3 is chosen meanwhile
    // and runs at the event point of PO's angle update, in the same pass.
    l.fake.scriptSlider(5'000, "cmd1s", 1);
    l.fake.scriptMenu(6'000, EXP3);
    l.fake.answerBoxes({1, 1}); // the page, then "abschalten"
    l.runUntil(150'000);
    ASSERT_GE(l.fake.boxes.size(), 3u);
    const FakePlatform::Box& speculation = l.fake.boxes[1];
    const FakePlatform::Box& page = l.fake.boxes[2];
    EXPECT_EQ(speculation.captions, SPECULATION_CAPTIONS);
    EXPECT_NE(page.text.find("Idealtyp"), std::string::npos);
    EXPECT_EQ(page.timeMs, speculation.timeMs); // nothing in between waited: same pass
    EXPECT_EQ(l.lab.experimentMode, 3);
    EXPECT_EQ(l.lab.experimentPrev, 1);
    EXPECT_EQ(l.lab.photonPicture, -1);
    EXPECT_EQ(l.fake.sliders.at("cmd1w").createdCount, 2);
    EXPECT_FALSE(l.lab.pol[PO].isOn);
    EXPECT_TRUE(l.lab.pol[T].isOn);
    expectRatio(l, 0.5, "experiment 3 after experiment 1");
}

TEST(LumetraLoop, SameExperimentAgainKeepsTheSetUpButReadsTheSwitches) {
    Lab l;
    l.fake.scriptMenu(100, EXP1);
    l.fake.scriptSlider(5'000, "cmd3s", 1);
    l.fake.scriptMenu(10'000, EXP1);
    l.runUntil(20'000);
    EXPECT_EQ(l.fake.sliders.at("cmd1w").createdCount, 1);
    EXPECT_EQ(l.fake.sliders.at("cmd3s").value, 1);
    EXPECT_EQ(std::count_if(l.fake.boxes.begin(), l.fake.boxes.end(),
                            [](const FakePlatform::Box& b) {
                                return b.text.find("Hier können Sie frei") != std::string::npos;
                            }),
              2);
}

TEST(LumetraLoop, ASingleKeyDoesNotLeaveTheLoop) {
    Lab l;
    l.fake.scriptMenu(100, EXP1);
    l.fake.scriptKey(10'000);
    std::int32_t n = 0, z = 0;
    l.sample(10'500, n, z);
    int loopEntries = 0;
    l.fake.scriptMenu(30'000, QUIT);
    while (!l.lab.shell.quitRequested()) {
        ++loopEntries;
        l.lab.labLoop();
    }
    EXPECT_EQ(loopEntries, 1);
    EXPECT_GT(l.lab.N, n); // counting went on with the same count
    EXPECT_GT(n, 100);

    // Keys that are still waiting at the exit test return to the main loop, which calls
    // the laboratory loop again.
    Lab k;
    k.fake.scriptMenu(100, EXP1);
    for (int i = 0; i < 3; ++i) k.fake.scriptKey(10'000);
    k.fake.scriptMenu(30'000, QUIT);
    int entries = 0;
    while (!k.lab.shell.quitRequested()) {
        ++entries;
        k.lab.labLoop();
    }
    EXPECT_GE(entries, 2);
    EXPECT_GT(k.lab.N, 300);
}

TEST(LumetraLoop, FunctionItemsChangeOnlyTheirValue) {
    Lab l(true);
    l.fake.scriptMenu(100, EXP1);
    l.fake.scriptMenu(1'000, JET);
    l.fake.scriptMenu(2'000, PICTURE);
    std::int32_t n = 0, z = 0;
    l.sample(2'100, n, z);
    l.runUntil(4'000);
    EXPECT_EQ(l.lab.tempo, 0.05);
    EXPECT_EQ(l.lab.photonPicture, -1);
    EXPECT_GT(l.lab.N, n + 10);  // the count goes on
    EXPECT_EQ(l.lab.Z, l.lab.N); // still all through
    EXPECT_EQ(l.fake.sliders.at("cmd1w").createdCount, 1);
}

TEST(LumetraProgram, QuitAndCloseRequestMidRunEndTheProgram) {
    struct Case {
        const char* what;
        bool close;
        int item;
        bool picture;
        int withinMs;
    };
    // A quit is seen at the next test (a flight step, the end of the pass, after a notice
    // or a prompt that stands); a close request cuts every pause short.
    const Case cases[] = {
        {"quit in experiment 2", false, EXP2, true, 600},
        {"close in experiment 2", true, EXP2, true, 60},
        {"close in experiment 5", true, EXP5, false, 60},
        {"quit in experiment 7", false, EXP7, true, 3'900},
        {"close in experiment 7", true, EXP7, true, 60},
        {"close in experiment 1", true, EXP1, false, 60},
    };
    for (const Case& c : cases) {
        FakePlatform fake;
        Lumetra lab(fake);
        for (int t : {100, 200, 300}) fake.scriptKey(t);
        fake.scriptMenu(1'000, c.item);
        if (!c.picture) fake.scriptMenu(1'100, PICTURE);
        const std::int64_t endAt = 40'000;
        if (c.close)
            fake.scriptClose(endAt);
        else
            fake.scriptMenu(endAt, QUIT);
        lab.run();
        EXPECT_FALSE(fake.windowOpen) << c.what;
        EXPECT_GT(lab.N, 0) << c.what;
        EXPECT_GE(fake.now(), endAt) << c.what;
        EXPECT_LT(fake.now(), endAt + c.withinMs) << c.what;
    }
}

TEST(LumetraProgram, ACloseRequestDuringTheSpeculationBlinkAsksNothing) {
    Lab l(true);
    l.fake.scriptMenu(100, EXP2);
    l.fake.scriptClose(1'000);
    l.fake.processEvents();
    l.lab.labLoop();
    EXPECT_EQ(l.speculationBoxes(), 0);
    EXPECT_LT(l.fake.now(), 1'100);
}

namespace {

struct MidFlightCase {
    std::string name;
    std::vector<int> items; // chosen in turn, one every `everyMs`
    int everyMs;
};

void PrintTo(const MidFlightCase& c, std::ostream* out) { *out << c.name; }

class LumetraCountsAfterAResetMidFlight : public ::testing::TestWithParam<MidFlightCase> {};

// The fake, calling back after every text, so that the counts can be checked whenever
// one is shown.
class TextCheckingFake : public FakePlatform {
public:
    std::function<void()> afterText;
    void text(double x, double y, const std::string& utf8) override {
        FakePlatform::text(x, y, utf8);
        if (afterText) afterText();
    }
};

// With the photon picture on nearly all the time goes to flights, so commands chosen at
// odd moments land in the middle of one. A photon emitted before the counters were reset
// is never counted after it: whenever a count is shown, Z does not exceed N, and in
// experiment 1, where every photon is counted, the ratio is never above 1.
TEST_P(LumetraCountsAfterAResetMidFlight, APhotonOfTheEarlierCountIsNeverCounted) {
    const MidFlightCase& c = GetParam();
    TextCheckingFake fake;
    Lumetra lab(fake);
    fake.setBackground(LIGHT_BLUE);
    fake.clearWindow();
    int item = EXP1;
    lab.shell.Win_0_MenuEvent(item);
    int violations = 0, checks = 0;
    fake.afterText = [&] {
        ++checks;
        if (lab.Z > lab.N || (lab.experimentMode == 1 && lab.ratioZN > 1)) ++violations;
    };
    std::int64_t at = 333;
    for (int round = 0; round < 20; ++round)
        for (int next : c.items) {
            fake.scriptMenu(at, next);
            at += c.everyMs;
        }
    fake.scriptMenu(at, EXP1);
    fake.scriptMenu(at + 8000, QUIT);
    while (!lab.shell.quitRequested()) {
        fake.processEvents();
        lab.labLoop();
    }
    EXPECT_GT(checks, 300);
    EXPECT_EQ(violations, 0);
    EXPECT_GT(lab.N, 3);
    EXPECT_TRUE(lab.Z == lab.N || lab.Z == lab.N - 1) << "N " << lab.N << " Z " << lab.Z;
}

const MidFlightCase MID_FLIGHT_CASES[] = {
    {"ResetItem", {RESET}, 613},
    {"AnotherExperimentAndBack", {EXP3, EXP1}, 587},
    {"ExperimentSevenAndBack", {EXP7, EXP1}, 701},
};

INSTANTIATE_TEST_SUITE_P(Commands, LumetraCountsAfterAResetMidFlight,
                         ::testing::ValuesIn(MID_FLIGHT_CASES),
                         [](const auto& info) { return info.param.name; });

} // namespace
