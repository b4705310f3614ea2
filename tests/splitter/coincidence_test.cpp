// The experiment-5 chooser and the coincidence-counter test (5a).
#include "splitlab_fixture.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

using namespace lab;
using namespace lab::testing;

namespace {

const char* const KNACK = "knack.wav";
const char* const KNACK2 = "knack2.wav";

class SplitlabCoincidence : public SplitlabTest {
protected:
    // "&5 Grangier-Experiment", the help page confirmed, then "5a Test Koinzidenz-Zähler".
    void runTest() {
        fake.answerBoxes({1, 1});
        choose(GRANGIER);
    }
};

} // namespace

TEST_F(SplitlabCoincidence, ChooserOffersBothVersionsAndRunsTheTest) {
    fake.scriptKey(10);
    runTest();
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[1].style, BoxStyle::CHOICE);
    EXPECT_EQ(fake.boxes[1].defaultButton, 1);
    EXPECT_EQ(fake.boxes[1].text, "Welcher Versuch ?");
    EXPECT_EQ(fake.boxes[1].captions, "5a Test Koinzidenz-Zähler|5b Grangier-Versuch");
    EXPECT_EQ(lab.grangierChoice, 1);
    EXPECT_EQ(pictureLoads("koinz.gif"), 1);
    EXPECT_EQ(pictureLoads("koinz2.gif"), 1);
    const auto& cmd1 = fake.sliders["cmd1"];
    EXPECT_EQ(cmd1.caption, "&Position");
    EXPECT_FALSE(cmd1.vertical);
    EXPECT_EQ(cmd1.tickInterval, 100);
    EXPECT_EQ(cmd1.x, lab.shell.gridX(260));
    EXPECT_EQ(cmd1.y, lab.shell.gridY(8));
    EXPECT_EQ(cmd1.width, lab.shell.gridX(40));
    EXPECT_EQ(cmd1.height, lab.shell.gridY(10));
    EXPECT_FALSE(cmd1.visible); // hidden at the end
    EXPECT_TRUE(lab.cmd1Created);
}

TEST_F(SplitlabCoincidence, AnAnswerOtherThanTheTwoVersionsRunsNothing) {
    fake.answerBoxes({1, 3});
    choose(GRANGIER);
    EXPECT_EQ(lab.grangierChoice, 3);
    EXPECT_TRUE(fake.sounds.empty());
    EXPECT_FALSE(fake.sliders.count("cmd1"));
    EXPECT_FALSE(fake.sliders.count("cmd2"));
}

struct HalfCase {
    const char* name;
    int value;
    int position;
};
void PrintTo(const HalfCase& c, std::ostream* out) { *out << c.name; }
class SplitlabCoincidenceSlider : public SplitlabTestWithParam<HalfCase> {};

TEST_P(SplitlabCoincidenceSlider, HalvesGiveTheNearAndTheFarSensor) {
    const HalfCase& c = GetParam();
    fake.answerBoxes({1, 1});
    fake.scriptSlider(0, "cmd1", c.value);
    fake.scriptKey(10);
    choose(GRANGIER);
    EXPECT_EQ(lab.sensorPosition, c.position);
    EXPECT_EQ(lab.pairNo, 1);
    std::vector<std::string> expected{KNACK2};
    if (c.position == 1) expected.push_back(KNACK);
    EXPECT_EQ(soundNames(), expected);
    EXPECT_EQ(lab.coincidences, c.position == 1 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Values, SplitlabCoincidenceSlider,
                         ::testing::Values(HalfCase{"NearAtZero", 0, 0},
                                           HalfCase{"NearBelowHalf", 49, 0},
                                           HalfCase{"FarFromHalf", 50, 1},
                                           HalfCase{"FarAtTheEnd", 100, 1}),
                         rowName<HalfCase>);

TEST_F(SplitlabCoincidence, EndsAfterTwentyPairsWithEveryPairCoinciding) {
    runTest();
    EXPECT_EQ(lab.pairNo, 20);
    EXPECT_EQ(lab.countR, 20);
    EXPECT_EQ(lab.countT, 20);
    EXPECT_EQ(lab.coincidences, 20);
    EXPECT_EQ(soundCount(KNACK2), 20);
    EXPECT_EQ(soundCount(KNACK), 0);
    // Left, right and coincidence displays all reached 20.
    EXPECT_EQ(textCount(" 20 "), 3);
    EXPECT_EQ(textCount("  9 "), 3);
    // Each pair: ten steps of 100 ms and one click.
    EXPECT_GE(fake.now(), 20 * 1000);
    EXPECT_LT(fake.now(), 20 * 1100);
}

TEST_F(SplitlabCoincidence, WithTheSensorFarNoCoincidenceWhileBothCountsRise) {
    fake.scriptSlider(0, "cmd1", 80);
    runTest();
    EXPECT_EQ(lab.countR, 20);
    EXPECT_EQ(lab.countT, 20);
    EXPECT_EQ(lab.coincidences, 0);
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        expected.push_back(KNACK2);
        expected.push_back(KNACK);
    }
    EXPECT_EQ(soundNames(), expected);
    EXPECT_EQ(textCount("  0 "), 20); // the coincidence display after every pair
    EXPECT_EQ(textCount(" 20 "), 2);  // the two sensors
    EXPECT_EQ(textCount("  1 "), 2);
}

// The change at 2.5 s is read at the start of the fourth pair.
struct MoveCase {
    const char* name;
    int value;
    int pairs;
    int knacks;
};
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }
class SplitlabCoincidenceMove : public SplitlabTestWithParam<MoveCase> {};

TEST_P(SplitlabCoincidenceMove, AcrossTheHalvesStartsTheCountsAgain) {
    const MoveCase& c = GetParam();
    fake.answerBoxes({1, 1});
    fake.scriptSlider(2500, "cmd1", c.value);
    choose(GRANGIER);
    EXPECT_EQ(lab.pairNo, c.pairs);
    EXPECT_EQ(lab.countR, 20);
    EXPECT_EQ(soundCount(KNACK), c.knacks);
}

INSTANTIATE_TEST_SUITE_P(Values, SplitlabCoincidenceMove,
                         ::testing::Values(MoveCase{"StaysNear", 30, 20, 0},
                                           MoveCase{"StaysNearBelowHalf", 49, 20, 0},
                                           MoveCase{"GoesFarAtHalf", 50, 23, 20},
                                           MoveCase{"GoesFar", 70, 23, 20}),
                         rowName<MoveCase>);

TEST_F(SplitlabCoincidence, AKeyEndsTheTestAfterTheCurrentPair) {
    fake.scriptKey(1500);
    runTest();
    EXPECT_EQ(lab.pairNo, 2);
    EXPECT_EQ(lab.countR, 2);
    EXPECT_EQ(fake.sounds.size(), 2u);
}

TEST_F(SplitlabCoincidence, TheWarningBlinksDuringTheFirstEightPairs) {
    runTest();
    EXPECT_EQ(textCount(" Warnung ! "), 4);
    EXPECT_EQ(textCount("                   "), 4);
}

TEST_F(SplitlabCoincidence, BothButtonsEndTheTest) {
    fake.scriptMouse(1500, 100000, MOUSE_BOTH);
    runTest();
    EXPECT_EQ(lab.pairNo, 2);
    EXPECT_LT(fake.now(), 2100);
}

TEST_F(SplitlabCoincidence, AnExperimentChosenDuringTheTestRunsAtOnceAndEndsIt) {
    fake.scriptMenu(1500, HYPOTHESIS);
    runTest();
    // The pair under way finishes; the hypothesis runs nested at the next pair's start.
    EXPECT_EQ(pictureLoads("bild3c.gif"), 1);
    EXPECT_EQ(lab.labMode, 4);
    ASSERT_EQ(fake.sounds.size(), 2u + 20u);
    EXPECT_EQ(fake.sounds[2].name, KNACK);
    EXPECT_EQ(fake.sounds[3].name, KNACK2);
    EXPECT_FALSE(fake.sliders["cmd1"].visible);
}

struct CommandCase {
    const char* name;
    int item;
};
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }
class SplitlabCoincidenceCommand : public SplitlabTestWithParam<CommandCase> {};

TEST_P(SplitlabCoincidenceCommand, OtherCommandsEndTheTestToo) {
    fake.answerBoxes({1, 1});
    fake.scriptMenu(1500, GetParam().item);
    choose(GRANGIER);
    EXPECT_EQ(lab.pairNo, 3);
    EXPECT_EQ(fake.sounds.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Commands, SplitlabCoincidenceCommand,
                         ::testing::Values(CommandCase{"Author", AUTHOR},
                                           CommandCase{"EnergyDisplay", ENERGY_DISPLAY},
                                           CommandCase{"Operation", OPERATION}),
                         rowName<CommandCase>);

namespace {

// The fake, telling when a menu command delivered by one of its event processings has run
// to its end there.
class NestingFake : public FakePlatform {
public:
    std::function<void()> afterCommand;
    void processEvents() override {
        int before = menuEventsDelivered;
        FakePlatform::processEvents();
        if (menuEventsDelivered != before && afterCommand) afterCommand();
    }
};

struct NestedCase {
    std::string name;
    int version; // 1: 5a, 2: 5b
    int item;    // chosen during the run
};

void PrintTo(const NestedCase& c, std::ostream* out) { *out << c.name; }

class ExperimentFiveWithANestedRun : public ::testing::TestWithParam<NestedCase> {};

// An experiment chosen during 5a or 5b runs at once, nested inside it; when it has ended,
// 5a or 5b ends too, without drawing, sounding or counting anything more.
TEST_P(ExperimentFiveWithANestedRun, EndsWhenTheNestedRunEnds) {
    const NestedCase& c = GetParam();
    NestingFake fake;
    Splitlab lab(fake);
    lab.makePhotonSprites();
    fake.answerBoxes({1, c.version});
    if (c.version == 2) fake.scriptSlider(10, "cmd2", 100); // the measurement run
    fake.scriptMenu(2500, c.item);
    std::size_t texts = 0, sounds = 0;
    std::int32_t countR = -1, countT = -1;
    bool nestedEnded = false;
    fake.afterCommand = [&] {
        nestedEnded = true;
        texts = fake.texts.size();
        sounds = fake.sounds.size();
        countR = lab.countR;
        countT = lab.countT;
    };
    int item = GRANGIER;
    lab.shell.Win_0_MenuEvent(item);
    ASSERT_TRUE(nestedEnded);
    EXPECT_GT(sounds, 2u); // pairs before, and the nested run's clicks
    EXPECT_EQ(fake.texts.size(), texts);
    EXPECT_EQ(fake.sounds.size(), sounds);
    EXPECT_EQ(lab.countR, countR);
    EXPECT_EQ(lab.countT, countT);
    EXPECT_FALSE(fake.sliders[c.version == 1 ? "cmd1" : "cmd2"].visible);
}

const NestedCase NESTED_CASES[] = {
    {"TestThenHypothesis", 1, HYPOTHESIS}, {"TestThenRepeat", 1, REPEAT},
    {"TestThenPhotons", 1, PHOTONS},       {"GrangierThenHypothesis", 2, HYPOTHESIS},
    {"GrangierThenRepeat", 2, REPEAT},     {"GrangierThenPhotons", 2, PHOTONS},
};

INSTANTIATE_TEST_SUITE_P(Runs, ExperimentFiveWithANestedRun, ::testing::ValuesIn(NESTED_CASES),
                         [](const auto& info) { return info.param.name; });

} // namespace
