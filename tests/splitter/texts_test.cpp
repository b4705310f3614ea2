// Every text page of the beam-splitter laboratory, as it is passed to the box.
#include "alerts.h"
#include "fake_platform.h"
#include "splitlab.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lab;

namespace {

struct Page {
    const char* name;
    int (Splitlab::*show)();
    const char* firstLine;
    std::size_t lines;
};

const Page PAGES[] = {
    {"Info", &Splitlab::showInfo, " Es soll das Verhalten von Licht (Photonen) an einem idealen",
     22},
    {"GrangierHelp", &Splitlab::showGrangierHelp,
     " Mit dem Versuch von Grangier u.a. wird untersucht,", 20},
    {"OperationHelp", &Splitlab::showOperationHelp,
     " - Sie können jede Funktion mit beiden Maustasten gemeinsam unterbrechen!", 14},
};

} // namespace

TEST(SplitlabTexts, EveryPageHasItsFirstLineLineCountButtonsAndLayout) {
    for (const Page& page : PAGES) {
        SCOPED_TRACE(page.name);
        FakePlatform fake;
        Splitlab lab(fake);
        EXPECT_EQ((lab.*page.show)(), 1);
        ASSERT_EQ(fake.boxes.size(), 1u);
        const auto& box = fake.boxes[0];
        EXPECT_EQ(box.style, 19);
        EXPECT_EQ(box.defaultButton, 2);
        EXPECT_EQ(box.captions, "OK");
        std::vector<std::string> lines = box.lines();
        ASSERT_EQ(lines.size(), page.lines);
        EXPECT_EQ(lines.front(), "");
        EXPECT_EQ(lines.at(1), page.firstLine);
        EXPECT_EQ(lines.back(), " ");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            EXPECT_LE(displayWidth(lines[i]), 86u) << lines[i];
            EXPECT_EQ(lines[i].substr(0, 1), " ") << lines[i];
        }
        std::size_t filled = std::count_if(lines.begin(), lines.end(),
                                           [](const std::string& l) { return l.size() > 1; });
        EXPECT_GE(filled * 3, (lines.size() - 2) * 2);
    }
}

TEST(SplitlabTexts, StartUpShowsTitleNoticeInfoAndTheVariantPicture) {
    FakePlatform fake;
    Splitlab lab(fake);
    for (int t : {100, 200, 300}) fake.scriptKey(t);
    fake.scriptMenu(2000, 1); // Quit
    lab.run();
    ASSERT_GE(fake.texts.size(), 10u);
    EXPECT_EQ(fake.texts[0], "Photonen");
    EXPECT_EQ(fake.texts[9], "Weiter ?  <RETURN>");
    ASSERT_GE(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[0].style, 1);
    EXPECT_EQ(fake.boxes[1].lines().size(), 22u);
    std::vector<std::string> loads;
    for (const auto& p : fake.pictureLoads) loads.push_back(p.name);
    EXPECT_EQ(loads, (std::vector<std::string>{"forscher1.bmp", "bild3b.gif", "bild3b2.gif"}));
    EXPECT_EQ(fake.texts.back(), "Variante");
}

TEST(SplitlabTexts, HelpDispatchShowsGrangierAfterInfoForTheory) {
    FakePlatform fake;
    Splitlab lab(fake);
    int item = 14; // "&Theorie"
    lab.Win_0_MenuEvent(item);
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[0].lines().at(1), PAGES[0].firstLine);
    EXPECT_EQ(fake.boxes[1].lines().at(1), PAGES[1].firstLine);
}
