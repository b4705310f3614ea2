// The Grangier run (5b): "Start ?", coincidence test and measurement run.
#include "splitlab_fixture.h"

#include <ostream>

using namespace lab;
using namespace lab::testing;

namespace {

const char* const KNACK = "knack.wav";
const char* const KNACK2 = "knack2.wav";
const char* const START_LABEL = "Start ?                 ";
const char* const TEST_LABEL = "Koinzidenz-Test";
const char* const MEASUREMENT_LABEL = "Messlauf            ";

class SplitlabGrangier : public SplitlabTest {
protected:
    // "&5 Grangier-Experiment", the help page confirmed, then "5b Grangier-Versuch".
    void runGrangier() {
        fake.answerBoxes({1, 2});
        choose(GRANGIER);
    }
};

} // namespace

TEST_F(SplitlabGrangier, SetsUpItsSliderAndSprites) {
    fake.scriptKey(10);
    runGrangier();
    EXPECT_EQ(lab.grangierChoice, 2);
    EXPECT_EQ(lab.saveRadius, static_cast<float>(lab.shell.gridX(3)));
    EXPECT_EQ(lab.bigRadius, static_cast<float>(lab.shell.gridX(4)));
    const auto& cmd2 = fake.sliders["cmd2"];
    EXPECT_EQ(cmd2.caption, "&Position");
    EXPECT_FALSE(cmd2.vertical);
    EXPECT_EQ(cmd2.tickInterval, 100);
    EXPECT_EQ(cmd2.x, lab.shell.gridX(20));
    EXPECT_EQ(cmd2.y, lab.shell.gridY(8));
    EXPECT_EQ(cmd2.width, lab.shell.gridX(40));
    EXPECT_EQ(cmd2.height, lab.shell.gridY(10));
    EXPECT_FALSE(cmd2.visible);
    EXPECT_TRUE(lab.cmd2Created);
    // grangier1.gif once by the menu entry and once by the run.
    EXPECT_EQ(pictureLoads("grangier1.gif"), 2);
    EXPECT_EQ(pictureLoads("grangier2.gif"), 1);
}

struct ArrangementCase {
    const char* name;
    int value;
    double arrangement;
};
void PrintTo(const ArrangementCase& c, std::ostream* out) { *out << c.name; }
class SplitlabGrangierSlider : public SplitlabTestWithParam<ArrangementCase> {};

TEST_P(SplitlabGrangierSlider, ValuesGiveTheThreeArrangements) {
    const ArrangementCase& c = GetParam();
    fake.answerBoxes({1, 2});
    fake.scriptSlider(0, "cmd2", c.value);
    fake.scriptKey(10);
    choose(GRANGIER);
    EXPECT_EQ(lab.arrangement, c.arrangement);
    EXPECT_EQ(fake.sounds.size(), c.arrangement > 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Values, SplitlabGrangierSlider,
                         ::testing::Values(ArrangementCase{"StartAtZero", 0, 0},
                                           ArrangementCase{"StartBelowAQuarter", 24, 0},
                                           ArrangementCase{"TestFromAQuarter", 25, 1},
                                           ArrangementCase{"TestAtHalf", 50, 1},
                                           ArrangementCase{"TestBelowThreeQuarters", 74, 1},
                                           ArrangementCase{"RunFromThreeQuarters", 75, 2},
                                           ArrangementCase{"RunAtTheEnd", 100, 2}),
                         rowName<ArrangementCase>);

TEST_F(SplitlabGrangier, AtStartNothingIsEmittedAndTheWarningBlinksTwelveTimes) {
    fake.scriptKey(3000);
    runGrangier();
    EXPECT_EQ(lab.arrangement, 0);
    EXPECT_TRUE(fake.sounds.empty());
    EXPECT_TRUE(drew(START_LABEL));
    EXPECT_FALSE(drew(TEST_LABEL));
    EXPECT_FALSE(drew(MEASUREMENT_LABEL));
    EXPECT_EQ(textCount("  Warnung ! "), 6);
    EXPECT_EQ(textCount("                     "), 6);
    EXPECT_EQ(lab.countR + lab.countT, 0);
    // The key is seen promptly although the run only polls.
    EXPECT_GE(fake.now(), 3000);
    EXPECT_LT(fake.now(), 3030);
}

TEST_F(SplitlabGrangier, CoincidenceTestCoincidesWithEveryTransmittedPhoton) {
    fake.scriptSlider(10, "cmd2", 50);
    runGrangier();
    EXPECT_TRUE(drew(TEST_LABEL));
    EXPECT_EQ(lab.arrangement, 1);
    EXPECT_EQ(lab.gateCount, 99);
    EXPECT_EQ(lab.countR + lab.countT, 99);
    EXPECT_EQ(lab.coincidences, lab.countT);
    EXPECT_GT(lab.countR, 20);
    EXPECT_GT(lab.countT, 20);
    EXPECT_EQ(soundCount(KNACK), lab.countR);
    EXPECT_EQ(soundCount(KNACK2), lab.countT);
    // The last text is the coincidence display, equal to the right sensor's.
    std::string padded = (lab.countT <= 9 ? " " : "") + numberText(lab.countT) + " ";
    EXPECT_EQ(fake.texts.back(), padded);
    EXPECT_EQ(fake.texts[fake.texts.size() - 3], padded);
}

TEST_F(SplitlabGrangier, MeasurementRunNeverCoincidesAndClicksOncePerPair) {
    std::vector<std::string> expected;
    // The first passes at "Start ?" draw too, one number each.
    for (int i = 0; i < 2; ++i) fake.forcedRandom.push_back(0.1);
    for (int i = 0; i < 99; ++i) {
        bool up = i % 2 == 0 || i % 5 == 0;
        fake.forcedRandom.push_back(up ? 0.2 : 0.8);
        expected.push_back(up ? KNACK : KNACK2);
    }
    fake.scriptSlider(30, "cmd2", 90);
    runGrangier();
    EXPECT_TRUE(drew(MEASUREMENT_LABEL));
    EXPECT_EQ(lab.arrangement, 2);
    EXPECT_EQ(lab.pairNo, 2 + 99);
    EXPECT_EQ(soundNames(), expected);
    EXPECT_EQ(lab.coincidences, 0);
    EXPECT_EQ(lab.countR + lab.countT, 99);
    // The coincidence display after every pair, and the right sensor after the first one,
    // which went up.
    EXPECT_EQ(textCount("  0 "), 99 + 1);
    EXPECT_EQ(textCount("    "), 99); // cleared at the start of every pair
}

TEST_F(SplitlabGrangier, ChangingTheArrangementStartsTheCountsAgain) {
    fake.scriptSlider(10, "cmd2", 50);
    fake.scriptSlider(10000, "cmd2", 100);
    runGrangier();
    EXPECT_EQ(lab.arrangement, 2);
    EXPECT_EQ(lab.countR + lab.countT, 99);
    EXPECT_GT(fake.sounds.size(), 99u + 15u);
    EXPECT_EQ(lab.coincidences, 0);
    EXPECT_TRUE(drew(TEST_LABEL));
    EXPECT_TRUE(drew(MEASUREMENT_LABEL));
}

struct EndCase {
    const char* name;
    int mouse;
    bool key;
    int item;
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
class SplitlabGrangierEnd : public SplitlabTestWithParam<EndCase> {};

TEST_P(SplitlabGrangierEnd, OnBothButtonsAKeyOrACommand) {
    const EndCase& c = GetParam();
    fake.answerBoxes({1, 2});
    fake.scriptSlider(10, "cmd2", 100);
    if (c.mouse) fake.scriptMouse(2000, 100000, c.mouse);
    if (c.key) fake.scriptKey(2000);
    if (c.item) fake.scriptMenu(2000, c.item);
    choose(GRANGIER);
    EXPECT_LT(fake.now(), 2600);
    EXPECT_FALSE(fake.sliders["cmd2"].visible);
    EXPECT_LE(fake.sounds.size(), 5u);
    EXPECT_GE(fake.sounds.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Ends, SplitlabGrangierEnd,
                         ::testing::Values(EndCase{"BothButtons", MOUSE_BOTH, false, 0},
                                           EndCase{"Key", 0, true, 0},
                                           EndCase{"Author", 0, false, AUTHOR},
                                           EndCase{"EnergyDisplay", 0, false, ENERGY_DISPLAY}),
                         rowName<EndCase>);

TEST_F(SplitlabGrangier, AFullRunDoesNotEndTheNextOneAtOnce) {
    fake.scriptSlider(10, "cmd2", 100);
    runGrangier();
    ASSERT_EQ(fake.sounds.size(), 99u);
    std::int64_t second = fake.now() + 100;
    fake.scriptSlider(second + 10, "cmd2", 100);
    fake.advance(100);
    runGrangier();
    EXPECT_EQ(fake.sounds.size(), 2u * 99u);
    EXPECT_EQ(lab.gateCount, 99);
}
