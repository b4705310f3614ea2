// The photon experiments: "&2 Hypothese für Photonen", "&3 Experiment mit Photonen" with
// its "Halt !" box, and "&4 Experiment wiederholen".
#include "splitlab_fixture.h"

#include <cmath>
#include <functional>
#include <string>

using namespace lab;
using namespace lab::testing;

namespace {

const char* const KNACK = "knack.wav";
const char* const KNACK2 = "knack2.wav";

std::string haltText() {
    return "| | | Niemand kann zum Strahlteiler laufende Photonen gleichzeitig mit"
           "|   Photonen beobachten, die aus dem Strahlteiler austreten !"
           "| |       Dass sich Photonen so bewegen, ist eine reine "
           "| |                    nicht zutreffende "
           "| |                       Spekulation!"
           "| | Beschränken wir uns auf das, was wirklich beobachtbar ist !"
           "| | ";
}

class SplitlabPhotons : public SplitlabTest {
protected:
    // A fast counting run of n photons that is the current run.
    void fastRun(int n) {
        lab.labMode = 3;
        lab.tempo = 1.0;
        lab.photonsPerRun = n;
        lab.passLimit = 1;
        lab.runExperiment();
    }
    const FakePlatform::Box* haltBoxShown() const {
        for (const auto& b : fake.boxes)
            if (b.text == haltText()) return &b;
        return nullptr;
    }
};

} // namespace

struct SplitCase {
    const char* name;
    double u;
    int exitSide;
    const char* click;
};
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
class SplitlabSplitter : public SplitlabTestWithParam<SplitCase> {
protected:
    void fastRun(int n) {
        lab.labMode = 3;
        lab.tempo = 1.0;
        lab.photonsPerRun = n;
        lab.passLimit = 1;
        lab.runExperiment();
    }
};

TEST_P(SplitlabSplitter, TransmitsFromOneHalfOn) {
    const SplitCase& c = GetParam();
    fake.forcedRandom = {c.u};
    fastRun(1);
    EXPECT_EQ(lab.exitSide, c.exitSide);
    EXPECT_EQ(lab.countR, 1 - c.exitSide);
    EXPECT_EQ(lab.countT, c.exitSide);
    ASSERT_EQ(fake.sounds.size(), 1u);
    EXPECT_EQ(fake.sounds[0].name, c.click);
}

INSTANTIATE_TEST_SUITE_P(Draws, SplitlabSplitter,
                         ::testing::Values(SplitCase{"Zero", 0.0, 0, KNACK},
                                           SplitCase{"Quarter", 0.25, 0, KNACK},
                                           SplitCase{"JustBelowHalf", 0.4999999, 0, KNACK},
                                           SplitCase{"Half", 0.5, 1, KNACK2},
                                           SplitCase{"ThreeQuarters", 0.75, 1, KNACK2},
                                           SplitCase{"JustBelowOne", 0.9999999, 1, KNACK2}),
                         rowName<SplitCase>);

TEST_F(SplitlabPhotons, OverManyPhotonsEachSensorCountsAboutHalf) {
    const int n = 4000;
    fastRun(n);
    double sigma = std::sqrt(n * 0.25);
    EXPECT_EQ(lab.countR + lab.countT, n);
    EXPECT_NEAR(lab.countR, n / 2.0, 3 * sigma);
    EXPECT_NEAR(lab.countT, n / 2.0, 3 * sigma);
    EXPECT_EQ(soundCount(KNACK), lab.countR);
    EXPECT_EQ(soundCount(KNACK2), lab.countT);
    // The last counts are on the screen.
    EXPECT_NE(std::find(fake.texts.begin(), fake.texts.end(), numberText(lab.countR) + " "),
              fake.texts.end());
}

TEST_F(SplitlabPhotons, ExperimentThreeClicksOncePerPhotonAtItsSensor) {
    std::vector<std::string> expected;
    for (int i = 0; i < 140; ++i) {
        bool up = i % 3 == 0 || i % 7 == 0;
        fake.forcedRandom.push_back(up ? 0.3 : 0.6);
        expected.push_back(up ? KNACK : KNACK2);
    }
    choose(PHOTONS);
    EXPECT_EQ(soundNames(), expected);
    for (const auto& s : fake.sounds) EXPECT_TRUE(s.waited);
    // The second phase counted its 100 photons afresh.
    int up = 0;
    for (int i = 40; i < 140; ++i) up += expected[i] == KNACK;
    EXPECT_EQ(lab.countR, up);
    EXPECT_EQ(lab.countT, 100 - up);
    EXPECT_EQ(lab.labMode, 3);
    EXPECT_EQ(pictureLoads("bild3c.gif"), 2);
}

TEST_F(SplitlabPhotons, HaltBoxStandsBetweenTheTwoPhases) {
    choose(PHOTONS);
    const FakePlatform::Box* box = haltBoxShown();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->style, BoxStyle::TEXT_PAGE);
    EXPECT_EQ(box->defaultButton, 2);
    EXPECT_EQ(box->captions, "OK");
    EXPECT_EQ(fake.boxes.size(), 1u);
    ASSERT_EQ(fake.sounds.size(), 140u);
    EXPECT_GT(box->timeMs, fake.sounds[39].timeMs);
    EXPECT_LE(box->timeMs, fake.sounds[40].timeMs);
    // The blinking before the box: four times off and on, 275 + 549 ms each.
    EXPECT_EQ(textCount("  Halt !"), 4);
    EXPECT_EQ(textCount("            "), 4);
    EXPECT_GE(box->timeMs - fake.sounds[39].timeMs, 4 * (275 + 549));
}

struct InterruptionCase {
    const char* name;
    int item;
};
void PrintTo(const InterruptionCase& c, std::ostream* out) { *out << c.name; }
class SplitlabPhotonsInterrupted : public SplitlabTestWithParam<InterruptionCase> {};

TEST_P(SplitlabPhotonsInterrupted, NoHaltBoxAfterAnInterruption) {
    fake.scriptMenu(1000, GetParam().item);
    choose(PHOTONS);
    EXPECT_EQ(pictureLoads("bild3c.gif"), 1);
    for (const auto& b : fake.boxes) EXPECT_NE(b.text, haltText());
    EXPECT_LE(fake.sounds.size(), 6u);
    EXPECT_LT(fake.now(), 1300);
    EXPECT_FALSE(lab.busy());
    EXPECT_EQ(textCount(" Hypothese "), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, SplitlabPhotonsInterrupted,
                         ::testing::Values(InterruptionCase{"EnergyDisplay", ENERGY_DISPLAY},
                                           InterruptionCase{"Hypothesis", HYPOTHESIS},
                                           InterruptionCase{"Waves", WAVES},
                                           InterruptionCase{"Repeat", REPEAT},
                                           InterruptionCase{"Author", AUTHOR}),
                         rowName<InterruptionCase>);

struct EnergyCase {
    const char* name;
    bool on;
    int item;
    const char* sensor;
    const char* other;
    const char* emitted;
};
void PrintTo(const EnergyCase& c, std::ostream* out) { *out << c.name; }
class SplitlabEnergyLabels : public SplitlabTestWithParam<EnergyCase> {};

TEST_P(SplitlabEnergyLabels, OnAndOff) {
    const EnergyCase& c = GetParam();
    if (c.on) choose(ENERGY_DISPLAY);
    EXPECT_EQ(lab.energyDisplay, c.on ? 1.0 : -1.0);
    choose(c.item);
    EXPECT_GT(textCount(c.emitted), 0);
    if (c.on) {
        EXPECT_GT(textCount(c.sensor), 0);
        EXPECT_GT(textCount("x "), 0);
        EXPECT_EQ(textCount(c.other), 0);
    } else {
        EXPECT_EQ(textCount("2 eV "), 0);
        EXPECT_EQ(textCount("1 eV "), 0);
        EXPECT_EQ(textCount("x "), 0);
        EXPECT_EQ(textCount(" 1 x 2eV"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SplitlabEnergyLabels,
    ::testing::Values(EnergyCase{"PhotonsWithout", false, PHOTONS, nullptr, nullptr, " 1  "},
                      EnergyCase{"PhotonsWith", true, PHOTONS, "2 eV ", "1 eV ", " 1 x 2eV"},
                      EnergyCase{"HypothesisWithout", false, HYPOTHESIS, nullptr, nullptr, " 1  "},
                      EnergyCase{"HypothesisWith", true, HYPOTHESIS, "1 eV ", "2 eV ", " 1 x 2eV"}),
    rowName<EnergyCase>);

TEST_F(SplitlabPhotons, HypothesisSplitsEveryOneOfItsTenPhotons) {
    choose(ENERGY_DISPLAY);
    choose(HYPOTHESIS);
    EXPECT_EQ(lab.labMode, 4);
    EXPECT_EQ(lab.countR, 10);
    EXPECT_EQ(lab.countT, 10);
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) {
        expected.push_back(KNACK);
        expected.push_back(KNACK2);
    }
    EXPECT_EQ(soundNames(), expected);
    EXPECT_EQ(textCount("1 eV "), 20);
    EXPECT_EQ(textCount(" 10 "), 2); // both sensors
    EXPECT_EQ(textCount(" Hypothese "), 1);
    EXPECT_EQ(textCount("  Hypothese "), 4); // blinking after the photons
    EXPECT_EQ(textCount(" ? ? "), 1 + 1 + 4);
    EXPECT_EQ(textCount("   "), 1); // the first photon's question taken away
    EXPECT_FALSE(lab.busy());
}

TEST_F(SplitlabPhotons, ARepeatOfTheHypothesisStaysAtTenPhotons) {
    choose(HYPOTHESIS);
    fake.sounds.clear();
    choose(REPEAT);
    EXPECT_EQ(lab.photonsPerRun, 100);
    EXPECT_EQ(lab.countR, 10);
    EXPECT_EQ(lab.countT, 10);
    EXPECT_EQ(fake.sounds.size(), 20u);
}

TEST_F(SplitlabPhotons, RepeatAsTheFirstCommandIsTheFastCountingRun) {
    choose(REPEAT);
    EXPECT_EQ(lab.labMode, 0);
    EXPECT_EQ(lab.shell.menuEventCount, 0);
    EXPECT_EQ(lab.countR + lab.countT, 100);
    EXPECT_EQ(fake.sounds.size(), 100u);
    EXPECT_EQ(soundCount(KNACK), lab.countR);
    EXPECT_EQ(pictureLoads("bild3c.gif"), 1);
    // No approach is shown, and the clicks alone pace the run: a few seconds.
    EXPECT_FALSE(drew(" 1  "));
    EXPECT_GT(fake.now(), 2000);
    EXPECT_LT(fake.now(), 4500);
}

TEST_F(SplitlabPhotons, RepeatAfterAnotherCommandShowsOnlyItsPicture) {
    choose(HYPOTHESIS);
    choose(AUTHOR);
    fake.sounds.clear();
    fake.texts.clear();
    choose(REPEAT);
    EXPECT_TRUE(fake.sounds.empty());
    EXPECT_TRUE(fake.texts.empty());
    EXPECT_EQ(pictureLoads("bild3c.gif"), 2);
}

TEST_F(SplitlabPhotons, RepeatOfExperimentThreeRunsTheFastPhaseAgain) {
    choose(PHOTONS);
    fake.sounds.clear();
    choose(REPEAT);
    EXPECT_EQ(lab.labMode, 3);
    EXPECT_EQ(fake.sounds.size(), 100u);
    EXPECT_EQ(lab.countR + lab.countT, 100);
}

TEST_F(SplitlabPhotons, BothButtonsCutTheFlightShortButThePhotonIsCounted) {
    fake.forcedRandom = {0.7};
    fake.scriptMouse(15, 1000000, MOUSE_BOTH);
    choose(PHOTONS);
    ASSERT_GE(fake.sounds.size(), 1u);
    EXPECT_EQ(fake.sounds.size(), 1u);
    EXPECT_EQ(fake.sounds[0].name, KNACK2);
    // Two approach steps and one exit step of 10 ms each.
    EXPECT_EQ(fake.sounds[0].timeMs, 30);
}

TEST_F(SplitlabPhotons, AnimatedPhotonsLeaveTheApparatusAsItWas) {
    lab.labMode = 2;
    lab.tempo = 1.0;
    lab.photonsPerRun = 1;
    lab.passLimit = 1;
    lab.bigRadius = static_cast<float>(lab.shell.gridX(3));
    fake.forcedRandom = {0.2};
    lab.runExperiment();
    // The apparatus picture alone, drawn the same way on a second platform.
    FakePlatform plain;
    Splitlab other(plain);
    other.shell.loadInto(other.experimentPicture, "bild3c.gif");
    plain.setColour(BLACK);
    other.drawPictureRect(other.experimentPicture, true);
    ScreenImage picture = plain.saveImage(0, 0, 1023, 718);
    ScreenImage after = fake.saveImage(0, 0, 1023, 718);
    ASSERT_EQ(after.pixels.size(), picture.pixels.size());
    // Only the two text displays changed: the emitted count and the upper sensor.
    auto inside = [&](int x, int y, int x0, int y0, int x1, int y1) {
        return x >= lab.shell.gridX(x0) && x <= lab.shell.gridX(x1) && y >= lab.shell.gridY(y0) &&
               y <= lab.shell.gridY(y1);
    };
    int changed = 0;
    for (int y = 0; y < 719; ++y)
        for (int x = 0; x < 1024; ++x) {
            if (after.pixels[y * 1024 + x] == picture.pixels[y * 1024 + x]) continue;
            if (inside(x, y, 35, 125, 70, 140) || inside(x, y, 104, 15, 140, 30)) continue;
            ++changed;
        }
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(lab.countR, 1);
}

struct CloseCase {
    const char* name;
    int item;
    int version; // answer of the experiment-5 chooser
    std::int64_t closeAfter;
};
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }
class SplitlabRunControl : public SplitlabTestWithParam<CloseCase> {};

TEST_P(SplitlabRunControl, ACloseRequestMidRunEndsTheProgramPromptly) {
    const CloseCase& c = GetParam();
    for (int t : {100, 200, 300}) fake.scriptKey(t);
    fake.boxAnswerer = [&](const FakePlatform::Box& b) {
        return b.text == "Welcher Versuch ?" ? c.version : 1;
    };
    fake.scriptMenu(5000, c.item);
    if (c.item == GRANGIER && c.version == 2) fake.scriptSlider(5000, "cmd2", 100);
    fake.scriptClose(5000 + c.closeAfter);
    size_t soundsAtClose = 0;
    fake.scriptAction(5000 + c.closeAfter, [&] { soundsAtClose = fake.sounds.size(); });
    lab.run();
    EXPECT_FALSE(fake.windowOpen);
    EXPECT_LT(fake.now(), 5000 + c.closeAfter + 100);
    // At most the clicks of the photon under way (two for a split photon).
    EXPECT_LE(fake.sounds.size(), soundsAtClose + 2);
    for (const auto& b : fake.boxes) {
        if (b.timeMs >= 5000 + c.closeAfter) {
            EXPECT_NE(b.text, haltText());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Closes, SplitlabRunControl,
                         ::testing::Values(CloseCase{"PhotonsFirstPhase", PHOTONS, 0, 2000},
                                           CloseCase{"PhotonsBeforeTheHaltBox", PHOTONS, 0, 9500},
                                           CloseCase{"PhotonsAtTheHaltBox", PHOTONS, 0, 10500},
                                           CloseCase{"PhotonsSecondPhase", PHOTONS, 0, 13000},
                                           CloseCase{"Waves", WAVES, 0, 1500},
                                           CloseCase{"HypothesisAtOnce", HYPOTHESIS, 0, 30},
                                           CloseCase{"Hypothesis", HYPOTHESIS, 0, 3000},
                                           CloseCase{"Repeat", REPEAT, 0, 700},
                                           CloseCase{"CoincidenceTest", GRANGIER, 1, 3333},
                                           CloseCase{"GrangierRunAtOnce", GRANGIER, 2, 50},
                                           CloseCase{"GrangierRun", GRANGIER, 2, 2500}),
                         rowName<CloseCase>);

namespace {

// The fake, telling what lies under a text's place before and after it is drawn.
class TextWatchingFake : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    std::function<void(double x, double y, const std::string& text, bool drawn)> onText;
    void text(double x, double y, const std::string& utf8) override {
        if (onText) onText(x, y, utf8, false);
        FakePlatform::text(x, y, utf8);
        if (onText) onText(x, y, utf8, true);
    }
};

} // namespace

// In the bold proportional font three blanks are narrower than " ? ? ": they must still
// take the whole question away from the "Weg zum Strahlteiler" box.
struct QuestionCase {
    const char* name;
    int width, height;
    bool afterWaves; // whose labels switch the bold type on for good
};
void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }
class SplitlabHypothesisQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(SplitlabHypothesisQuestion, ThreeBlanksLeaveNothingOfTheFirstPhotonsQuestion) {
    const QuestionCase& size = GetParam();
    TextWatchingFake fake(size.width, size.height);
    Splitlab lab(fake);
    lab.makePhotonSprites();
    int item = WAVES;
    if (size.afterWaves) {
        fake.scriptKey(5);
        lab.shell.Win_0_MenuEvent(item);
    }
    const PointF at{static_cast<double>(lab.shell.gridX(130)),
                    static_cast<double>(lab.shell.gridY(125))};
    Rect question;
    int whiteBefore = -1, whiteQuestion = -1, whiteAfter = -1;
    auto whiteIn = [&](const Rect& r) {
        int n = 0;
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x) n += fake.pixel(x, y) == WHITE;
        return n;
    };
    fake.onText = [&](double x, double y, const std::string& text, bool drawn) {
        if (x != at.x || y != at.y) return;
        if (text == " ? ? ") {
            question = Rect{static_cast<int>(x), static_cast<int>(y), fake.canvas().textWidth(text),
                            fake.canvas().cellHeight()};
            (drawn ? whiteQuestion : whiteBefore) = whiteIn(question);
        } else if (text == "   " && drawn) {
            whiteAfter = whiteIn(question);
        }
    };
    item = HYPOTHESIS;
    lab.shell.Win_0_MenuEvent(item);
    ASSERT_FALSE(question.empty());
    // The question's white glyphs are seen; the picture may have white of its own there
    // (at 1300 x 800 the box's cell reaches down to a white line of the picture).
    EXPECT_GT(whiteQuestion, whiteBefore);
    EXPECT_EQ(whiteAfter, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, SplitlabHypothesisQuestion,
                         ::testing::Values(QuestionCase{"Designed", 1024, 719, false},
                                           QuestionCase{"DesignedInBold", 1024, 719, true},
                                           QuestionCase{"SmallInBold", 640, 400, true},
                                           QuestionCase{"Large", 1300, 800, false}),
                         rowName<QuestionCase>);
