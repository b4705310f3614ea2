// The guided experiments: what each entry sets and shows, the two versions of experiment 4
// and the in-run prompts of experiments 5 and 7.
#include "lumetra_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace lab;
using namespace lab::lumetra_menu;
using lab::testing::LumetraTest;
using lab::testing::LumetraTestWithParam;
using lab::testing::rowName;

namespace {

const std::string FATE = "Wurde das 'Schicksal' des Photons an AN durch PO bestimmt ?";
const std::string PREDICTION =
    "Versuchen Sie das weitere 'Schicksal' des Photons an T vorherzusagen!";

class LumetraExperiments : public LumetraTest {
protected:
    LumetraExperiments() { startLikeTheProgram(); }
};

struct EntryCase {
    const char* name;
    int item;
    int mode;
    double tempo; // 0: unchanged
    const char* firstLine;
};
void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }
class LumetraExperimentEntry : public LumetraTestWithParam<EntryCase> {};

TEST_P(LumetraExperimentEntry, SetsModeSpeedAndShowsItsPage) {
    const EntryCase& c = GetParam();
    startLikeTheProgram();
    lab.tempo = 0.05;
    choose(c.item);
    EXPECT_EQ(lab.experimentMode, c.mode);
    EXPECT_EQ(lab.experimentPrev, 0);
    EXPECT_EQ(lab.tempo, c.tempo == 0 ? 0.05 : c.tempo);
    ASSERT_FALSE(fake.boxes.empty());
    EXPECT_EQ(fake.boxes[0].lines().at(1), c.firstLine);
    EXPECT_EQ(fake.sliders.at("cmd1w").createdCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LumetraExperimentEntry,
    ::testing::Values(
        EntryCase{"FreeExperimenting", EXP1, 1, 1.0,
                  " Hier können Sie frei mit bis zu drei Polarisatoren experimentieren."},
        EntryCase{"PolarizerAndAnalyzer", EXP2, 2, 5.0,
                  " Experimentieren Sie jetzt mit einem Polarisator-Analysator-Paar!"},
        EntryCase{"Reproducibility", EXP3, 3, 0,
                  " Das Passieren eines Photons durch einen Polarisator stellt einen Idealtyp "},
        EntryCase{"PolarizationBefore", EXP4, 4, 1.0,
                  " Nach dem Durchtritt eines Photons durch einen Polarisators AN kann man an"},
        EntryCase{"ObjectiveIndeterminacy", EXP5, 5, 5.0,
                  " Wenn das Photon durch einen Polarisator durchtritt, ist es parallel zum "
                  "Polarisator"},
        EntryCase{"QuantumEraser", EXP6, 6, 0,
                  " Eraser eines Photons durch einen Polarisator stellt einen Idealtyp "},
        EntryCase{"Complementarity", EXP7, 7, 5.0,
                  " Nach dem Durchtritt eines Photons durch einen Polarisator AN kann man an"}),
    rowName<EntryCase>);

// Experiment 6 shows its page before the laboratory is set up; the others after.
struct OrderCase {
    const char* name;
    int item;
    bool pageFirst;
};
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
class LumetraEntryOrder : public LumetraTestWithParam<OrderCase> {};

TEST_P(LumetraEntryOrder, OfPageAndSetUp) {
    const OrderCase& c = GetParam();
    startLikeTheProgram();
    bool slidersAtPage = false;
    fake.boxAnswerer = [&](const FakePlatform::Box& b) {
        slidersAtPage = fake.sliders.count("cmd1w") > 0;
        return b.defaultButton;
    };
    choose(c.item);
    EXPECT_EQ(slidersAtPage, !c.pageFirst);
}

INSTANTIATE_TEST_SUITE_P(Entries, LumetraEntryOrder,
                         ::testing::Values(OrderCase{"QuantumEraserPageFirst", EXP6, true},
                                           OrderCase{"PolarizerAndAnalyzerSetUpFirst", EXP2, false},
                                           OrderCase{"ComplementaritySetUpFirst", EXP7, false}),
                         rowName<OrderCase>);

TEST_F(LumetraExperiments, EntryReadsTheSwitchesAndClearsTheCountersOnAChange) {
    choose(EXP1);
    lab.readSwitches();
    lab.N = 30;
    lab.Z = 30;
    fake.sliders.at("cmd2s").value = 1;
    choose(EXP1); // same experiment: no set-up, but the switch is read
    EXPECT_EQ(fake.sliders.at("cmd1w").createdCount, 1);
    EXPECT_TRUE(lab.pol[AN].isOn);
    EXPECT_EQ(lab.N, 0);
    lab.N = 30;
    choose(EXP1);
    EXPECT_EQ(lab.N, 30); // nothing changed
    // Experiment 6 does not read the switches; the next pass does.
    fake.sliders.at("cmd3s").value = 1;
    choose(EXP6);
    EXPECT_FALSE(lab.pol[T].isOn);
}

struct VersionCase {
    const char* name;
    int answer;
    int mode;
    int pages;
    bool angleSliderShown;
};
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }
class LumetraExperimentFour : public LumetraTestWithParam<VersionCase> {};

TEST_P(LumetraExperimentFour, VersionFollowsTheAnswer) {
    const VersionCase& c = GetParam();
    startLikeTheProgram();
    fake.answerBoxes({c.answer});
    fake.scriptMenu(100, EXP4);
    fake.scriptAction(200, [&] { fake.sliders.at("cmd1w").value = 77; });
    runUntil(10'000);
    EXPECT_EQ(lab.experimentMode, c.mode);
    ASSERT_EQ(fake.boxes.size(), static_cast<std::size_t>(c.pages));
    EXPECT_EQ(fake.boxes[0].buttons(),
              (std::vector<std::string>{"einzelnes Photon (Versuch a)",
                                        " Gruppe von Photonen (Versuch b und c)"}));
    if (c.pages == 2) {
        EXPECT_EQ(fake.boxes[1].lines().at(1), fake.boxes[0].lines().at(1));
    }
    EXPECT_EQ(fake.sliders.at("cmd1w").visible, c.angleSliderShown);
    EXPECT_EQ(textCount("77°   ") > 0, c.angleSliderShown);
    EXPECT_EQ(lab.pol[PO].angleDeg, 77);
    EXPECT_TRUE(lab.pol[PO].isOn);
    EXPECT_EQ(lab.tempo, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Answers, LumetraExperimentFour,
                         ::testing::Values(VersionCase{"SinglePhoton", 1, 8, 1, true},
                                           VersionCase{"Group", 2, 4, 2, false},
                                           VersionCase{"AnyOtherAnswer", 3, 8, 1, true}),
                         rowName<VersionCase>);

TEST_F(LumetraExperiments, ExperimentFourVersionChoiceSetsAFreshAngle) {
    fake.answerBoxes({2});
    choose(EXP4);
    std::set<int> angles;
    for (int i = 0; i < 30; ++i) {
        fake.advance(13);
        if (i % 2)
            fake.answerBoxes({1});
        else
            fake.answerBoxes({2, 1});
        choose(EXP4);
        int angle = fake.sliders.at("cmd1w").value;
        ASSERT_GE(angle, 0);
        ASSERT_LE(angle, 90);
        angles.insert(angle);
    }
    EXPECT_GT(angles.size(), 10u);
    // From the group version the same entry keeps the sliders; from the single-photon
    // version the mode changes to 4 at the entry, so the set-up runs.
    // Group and single photon alternate: 14 entries come from mode 8.
    EXPECT_EQ(fake.sliders.at("cmd1w").createdCount, 1 + 14);
}

TEST_F(LumetraExperiments, ExperimentFourHoldPhaseShowsTheHiddenAngle) {
    fake.answerBoxes({2});
    fake.scriptMenu(100, EXP4);
    fake.scriptAction(200, [&] { fake.sliders.at("cmd1w").value = 63; });
    long before = -1;
    fake.scriptAction(5'000, [&] { before = textCount("63°   "); });
    fake.scriptMouse(5'000, 6'000, MOUSE_RIGHT);
    runUntil(8'000);
    EXPECT_EQ(before, 0);
    EXPECT_GT(textCount("63°   "), 0);
    EXPECT_EQ(lab.experimentMode, 4);
}

// The loop's first hold phase comes before the first pass has read the new random angle:
// PO's angle text must not show the angle PO had before (0° after the start).
TEST_F(LumetraExperiments, ExperimentFourNeverWritesAnAngleOtherThanPos) {
    fake.answerBoxes({2});
    fake.scriptMenu(100, EXP4);
    std::vector<std::string> atPo;
    fake.onText = [&](double x, double y, const std::string& text) {
        if (lab.experimentMode == 4 &&
            x == lab.shell.gridX(62) + lab.benchX - lab.shell.gridX(113) &&
            y == lab.shell.gridY(20) + lab.shell.gridY(48))
            atPo.push_back(text);
    };
    fake.scriptMouse(5'000, 6'000, MOUSE_RIGHT);
    runUntil(8'000);
    ASSERT_FALSE(atPo.empty());
    const std::string expected = std::to_string(fake.sliders.at("cmd1w").value) + "°   ";
    for (const auto& text : atPo) EXPECT_EQ(text, expected);
}

TEST_F(LumetraExperiments, ExperimentFourKeyLeadsThroughTheHoldPhaseToo) {
    fake.answerBoxes({2});
    fake.scriptMenu(100, EXP4);
    fake.scriptAction(200, [&] { fake.sliders.at("cmd1w").value = 63; });
    fake.scriptKey(5'000);
    runUntil(8'000);
    EXPECT_EQ(textCount("63°   "), 1);
}

class LumetraExperimentFive : public LumetraTestWithParam<bool> {};

TEST_P(LumetraExperimentFive, AsksAfterEveryPhotonPastPo) {
    const bool picture = GetParam();
    startLikeTheProgram(picture);
    fake.scriptMenu(100, EXP5);
    fake.scriptMenu(200, JET);
    runUntil(200'000);
    long questions = textCount(FATE);
    EXPECT_GT(questions, 10);
    EXPECT_EQ(textCount("??"), questions);
    EXPECT_EQ(textCount(std::string(115, ' ')), questions);
    if (picture) {
        EXPECT_EQ(textCountSinceReset(FATE), lab.N - textCountSinceReset("PO: Absorbiert!"));
        // The question about a photon absorbed at AN stands while the notice is shown.
        auto notice = find("AN: Absorbiert!");
        ASSERT_NE(notice, fake.texts.end());
        EXPECT_EQ(*(notice + 1), FATE);
    }
    // Each question stands 3297 ms: far fewer photons than the flash alone allows.
    EXPECT_LT(lab.N, 200'000 / 3'297 * 2 + 20);
}

INSTANTIATE_TEST_SUITE_P(Pictures, LumetraExperimentFive, ::testing::Bool(), [](const auto& info) {
    return info.param ? "WithPicture" : "WithoutPicture";
});

TEST_F(LumetraExperiments, ExperimentSevenPromptsAfterEveryPhotonPastAn) {
    startLikeTheProgram(true);
    fake.scriptMenu(100, EXP7);
    fake.scriptMenu(200, JET);
    runUntil(200'000);
    long prompts = textCount(PREDICTION);
    EXPECT_GT(prompts, 10);
    EXPECT_EQ(textCountSinceReset(PREDICTION), lab.N - textCountSinceReset("AN: Absorbiert!"));
    EXPECT_EQ(textCount("PO: Absorbiert!"), 0); // PO is not offered
    EXPECT_EQ(textCount(std::string(113, ' ')), prompts);
    EXPECT_FALSE(fake.sliders.at("cmd1s").visible);
    EXPECT_EQ(fake.boxes.size(), 1u); // the page only; PO is never switched in
}

struct PromptCase {
    const char* name;
    bool fate;
    std::string text;
    int textX, markX, markY, blanks;
};
void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.name; }
class LumetraPrompt : public LumetraTestWithParam<PromptCase> {};

TEST_P(LumetraPrompt, DrawsAtItsPlacesWaitsAndBlanksOut) {
    const PromptCase& c = GetParam();
    startLikeTheProgram();
    lab.setUpLaboratory(0);
    const std::size_t start = fake.texts.size();
    auto bluePixels = [&](int x0, int y0, int width) {
        int blue = 0;
        for (int y = gy(y0); y < gy(y0) + gy(16); ++y)
            for (int x = gx(x0); x < gx(x0) + gx(width); ++x) blue += fake.pixel(x, y) == BLUE;
        return blue;
    };
    bool blueWhileShown = false;
    fake.scriptAction(1'000, [&] {
        blueWhileShown = bluePixels(c.textX, 675, 300) > 50 && bluePixels(c.markX, c.markY, 20) > 5;
    });
    if (c.fate)
        lab.fateQuestion();
    else
        lab.predictionPrompt();
    EXPECT_EQ(fake.now(), 3297);
    EXPECT_TRUE(blueWhileShown);
    std::vector<std::string> drawn(fake.texts.begin() + static_cast<std::ptrdiff_t>(start),
                                   fake.texts.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{c.text, "??", std::string(c.blanks, ' '),
                                               std::string(4, ' ')}));
    EXPECT_EQ(bluePixels(c.textX, 675, 300), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, LumetraPrompt,
    ::testing::Values(PromptCase{"FateQuestion", true, FATE, 200, 190, 320, 115},
                      PromptCase{"Prediction", false, PREDICTION, 150, 910, 520, 113}),
    rowName<PromptCase>);

} // namespace
