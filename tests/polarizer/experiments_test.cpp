// The guided experiments: what each entry sets and shows, the two versions of experiment 4
// and the in-run prompts of experiments 5 and 7.
#include "lumetra_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace lab;
using namespace lab::lumetra_menu;
using lab::testing::Lab;

namespace {

const std::string FATE = "Wurde das 'Schicksal' des Photons an AN durch PO bestimmt ?";
const std::string PREDICTION =
    "Versuchen Sie das weitere 'Schicksal' des Photons an T vorherzusagen!";

} // namespace

TEST(LumetraExperiments, EntrySetsModeSpeedAndShowsItsPage) {
    struct Case {
        int item;
        int mode;
        double tempo; // 0: unchanged
        const char* firstLine;
    };
    const Case cases[] = {
        {EXP1, 1, 1.0, " Hier können Sie frei mit bis zu drei Polarisatoren experimentieren."},
        {EXP2, 2, 5.0, " Experimentieren Sie jetzt mit einem Polarisator-Analysator-Paar!"},
        {EXP3, 3, 0, " Das Passieren eines Photons durch einen Polarisator stellt einen Idealtyp "},
        {EXP4, 4, 1.0,
         " Nach dem Durchtritt eines Photons durch einen Polarisators AN kann man an"},
        {EXP5, 5, 5.0,
         " Wenn das Photon durch einen Polarisator durchtritt, ist es parallel zum Polarisator"},
        {EXP6, 6, 0, " Eraser eines Photons durch einen Polarisator stellt einen Idealtyp "},
        {EXP7, 7, 5.0, " Nach dem Durchtritt eines Photons durch einen Polarisator AN kann man an"},
    };
    for (const Case& c : cases) {
        Lab l;
        l.lab.tempo = 0.05;
        l.choose(c.item);
        EXPECT_EQ(l.lab.experimentMode, c.mode) << c.item;
        EXPECT_EQ(l.lab.experimentPrev, 0) << c.item;
        EXPECT_EQ(l.lab.tempo, c.tempo == 0 ? 0.05 : c.tempo) << c.item;
        ASSERT_FALSE(l.fake.boxes.empty()) << c.item;
        EXPECT_EQ(l.fake.boxes[0].lines().at(1), c.firstLine) << c.item;
        EXPECT_EQ(l.fake.sliders.at("cmd1w").createdCount, 1) << c.item;
    }
}

TEST(LumetraExperiments, EntryOrderOfPageAndSetUp) {
    // Experiment 6 shows its page before the laboratory is set up; the others after.
    struct Case {
        int item;
        bool pageFirst;
    };
    for (Case c : {Case{EXP6, true}, Case{EXP2, false}, Case{EXP7, false}}) {
        Lab l;
        bool slidersAtPage = false;
        l.fake.boxAnswerer = [&](const FakePlatform::Box& b) {
            slidersAtPage = l.fake.sliders.count("cmd1w") > 0;
            return b.defaultButton;
        };
        l.choose(c.item);
        EXPECT_EQ(slidersAtPage, !c.pageFirst) << c.item;
    }
}

TEST(LumetraExperiments, EntryReadsTheSwitchesAndClearsTheCountersOnAChange) {
    Lab l;
    l.choose(EXP1);
    l.lab.readSwitches();
    l.lab.N = 30;
    l.lab.Z = 30;
    l.fake.sliders.at("cmd2s").value = 1;
    l.choose(EXP1); // same experiment: no set-up, but the switch is read
    EXPECT_EQ(l.fake.sliders.at("cmd1w").createdCount, 1);
    EXPECT_TRUE(l.lab.pol[AN].isOn);
    EXPECT_EQ(l.lab.N, 0);
    l.lab.N = 30;
    l.choose(EXP1);
    EXPECT_EQ(l.lab.N, 30); // nothing changed
    // Experiment 6 does not read the switches; the next pass does.
    l.fake.sliders.at("cmd3s").value = 1;
    l.choose(EXP6);
    EXPECT_FALSE(l.lab.pol[T].isOn);
}

TEST(LumetraExperiments, ExperimentFourVersions) {
    struct Case {
        int answer;
        int mode;
        int pages;
        bool angleSliderShown;
    };
    for (Case c : {Case{1, 8, 1, true}, Case{2, 4, 2, false}, Case{3, 8, 1, true}}) {
        Lab l;
        l.fake.answerBoxes({c.answer});
        l.fake.scriptMenu(100, EXP4);
        l.fake.scriptAction(200, [&] { l.fake.sliders.at("cmd1w").value = 77; });
        l.runUntil(10'000);
        EXPECT_EQ(l.lab.experimentMode, c.mode) << c.answer;
        ASSERT_EQ(l.fake.boxes.size(), static_cast<std::size_t>(c.pages)) << c.answer;
        EXPECT_EQ(l.fake.boxes[0].buttons(),
                  (std::vector<std::string>{"einzelnes Photon (Versuch a)",
                                            " Gruppe von Photonen (Versuch b und c)"}));
        if (c.pages == 2) {
            EXPECT_EQ(l.fake.boxes[1].lines().at(1), l.fake.boxes[0].lines().at(1));
        }
        EXPECT_EQ(l.fake.sliders.at("cmd1w").visible, c.angleSliderShown) << c.answer;
        EXPECT_EQ(l.textCount("77°   ") > 0, c.angleSliderShown) << c.answer;
        EXPECT_EQ(l.lab.pol[PO].angleDeg, 77) << c.answer;
        EXPECT_TRUE(l.lab.pol[PO].isOn);
        EXPECT_EQ(l.lab.tempo, 1.0);
    }
}

TEST(LumetraExperiments, ExperimentFourVersionChoiceSetsAFreshAngle) {
    Lab l;
    l.fake.answerBoxes({2});
    l.choose(EXP4);
    std::set<int> angles;
    for (int i = 0; i < 30; ++i) {
        l.fake.advance(13);
        if (i % 2)
            l.fake.answerBoxes({1});
        else
            l.fake.answerBoxes({2, 1});
        l.choose(EXP4);
        int angle = l.fake.sliders.at("cmd1w").value;
        ASSERT_GE(angle, 0);
        ASSERT_LE(angle, 90);
        angles.insert(angle);
    }
    EXPECT_GT(angles.size(), 10u);
    // From the group version the same entry keeps the sliders; from the single-photon
    // version the mode changes to 4 at the entry, so the set-up runs.
    // Group and single photon alternate: 14 entries come from mode 8.
    EXPECT_EQ(l.fake.sliders.at("cmd1w").createdCount, 1 + 14);
}

TEST(LumetraExperiments, ExperimentFourHoldPhaseShowsTheHiddenAngle) {
    Lab l;
    l.fake.answerBoxes({2});
    l.fake.scriptMenu(100, EXP4);
    l.fake.scriptAction(200, [&] { l.fake.sliders.at("cmd1w").value = 63; });
    long before = -1;
    l.fake.scriptAction(5'000, [&] { before = l.textCount("63°   "); });
    l.fake.scriptMouse(5'000, 6'000, MOUSE_RIGHT);
    l.runUntil(8'000);
    EXPECT_EQ(before, 0);
    EXPECT_GT(l.textCount("63°   "), 0);
    EXPECT_EQ(l.lab.experimentMode, 4);
    // A single key leads through the hold phase too.
    Lab k;
    k.fake.answerBoxes({2});
    k.fake.scriptMenu(100, EXP4);
    k.fake.scriptAction(200, [&] { k.fake.sliders.at("cmd1w").value = 63; });
    k.fake.scriptKey(5'000);
    k.runUntil(8'000);
    EXPECT_EQ(k.textCount("63°   "), 1);
}

TEST(LumetraExperiments, ExperimentFiveAsksAfterEveryPhotonPastPo) {
    for (bool picture : {true, false}) {
        Lab l(picture);
        l.fake.scriptMenu(100, EXP5);
        l.fake.scriptMenu(200, JET);
        l.runUntil(200'000);
        long questions = l.textCount(FATE);
        EXPECT_GT(questions, 10) << picture;
        EXPECT_EQ(l.textCount("??"), questions) << picture;
        EXPECT_EQ(l.textCount(std::string(115, ' ')), questions) << picture;
        if (picture) {
            EXPECT_EQ(l.textCountSinceReset(FATE),
                      l.lab.N - l.textCountSinceReset("PO: Absorbiert!"));
            // The question about a photon absorbed at AN stands while the notice is shown.
            auto notice = l.find("AN: Absorbiert!");
            ASSERT_NE(notice, l.fake.texts.end());
            EXPECT_EQ(*(notice + 1), FATE);
        }
        // Each question stands 3297 ms: far fewer photons than the flash alone allows.
        EXPECT_LT(l.lab.N, 200'000 / 3'297 * 2 + 20) << picture;
    }
}

TEST(LumetraExperiments, ExperimentSevenPromptsAfterEveryPhotonPastAn) {
    Lab l(true);
    l.fake.scriptMenu(100, EXP7);
    l.fake.scriptMenu(200, JET);
    l.runUntil(200'000);
    long prompts = l.textCount(PREDICTION);
    EXPECT_GT(prompts, 10);
    EXPECT_EQ(l.textCountSinceReset(PREDICTION),
              l.lab.N - l.textCountSinceReset("AN: Absorbiert!"));
    EXPECT_EQ(l.textCount("PO: Absorbiert!"), 0); // PO is not offered
    EXPECT_EQ(l.textCount(std::string(113, ' ')), prompts);
    EXPECT_FALSE(l.fake.sliders.at("cmd1s").visible);
    EXPECT_EQ(l.fake.boxes.size(), 1u); // the page only; PO is never switched in
}

TEST(LumetraExperiments, PromptsDrawAtTheirPlacesWaitAndBlankOut) {
    struct Case {
        const char* what;
        bool fate;
        std::string text;
        int textX, markX, markY, blanks;
    };
    const Case cases[] = {
        {"fate question", true, FATE, 200, 190, 320, 115},
        {"prediction", false, PREDICTION, 150, 910, 520, 113},
    };
    for (const Case& c : cases) {
        Lab l;
        l.lab.setUpLaboratory(0);
        const Shell& s = l.lab.shell;
        std::size_t start = l.fake.texts.size();
        bool blueWhileShown = false;
        l.fake.scriptAction(1'000, [&] {
            int blue = 0;
            for (int y = s.gridY(675); y < s.gridY(675) + s.gridY(16); ++y)
                for (int x = s.gridX(c.textX); x < s.gridX(c.textX) + s.gridX(300); ++x)
                    blue += l.fake.pixel(x, y) == BLUE;
            int markBlue = 0;
            for (int y = s.gridY(c.markY); y < s.gridY(c.markY) + s.gridY(16); ++y)
                for (int x = s.gridX(c.markX); x < s.gridX(c.markX) + s.gridX(20); ++x)
                    markBlue += l.fake.pixel(x, y) == BLUE;
            blueWhileShown = blue > 50 && markBlue > 5;
        });
        if (c.fate)
            l.lab.fateQuestion();
        else
            l.lab.predictionPrompt();
        EXPECT_EQ(l.fake.now(), 3297) << c.what;
        EXPECT_TRUE(blueWhileShown) << c.what;
        std::vector<std::string> drawn(l.fake.texts.begin() + start, l.fake.texts.end());
        EXPECT_EQ(drawn, (std::vector<std::string>{c.text, "??", std::string(c.blanks, ' '),
                                                   std::string(4, ' ')}))
            << c.what;
        int blue = 0;
        for (int y = s.gridY(675); y < s.gridY(675) + s.gridY(16); ++y)
            for (int x = s.gridX(c.textX); x < s.gridX(c.textX) + s.gridX(300); ++x)
                blue += l.fake.pixel(x, y) == BLUE;
        EXPECT_EQ(blue, 0) << c.what;
    }
}
