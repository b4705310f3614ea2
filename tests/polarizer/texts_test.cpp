// Every text page of the polarizer laboratory, as it is passed to the box.
#include "alerts.h"
#include "fake_platform.h"
#include "lumetra.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace lab;

namespace {

struct Page {
    const char* name;
    int (Lumetra::*show)();
    const char* firstLine; // as displayed, with its leading blank
    std::size_t lines;     // displayed lines, with the empty first and the closing line
    std::vector<std::string> buttons;
};

const std::vector<std::string> OK = {"OK"};

const Page PAGES[] = {
    {"Info", &Lumetra::showInfo, " Es geht um das Verhalten von Photonen an Polarisatoren.", 22,
     OK},
    {"FreeExperimenting", &Lumetra::showFreeExperimenting,
     " Hier können Sie frei mit bis zu drei Polarisatoren experimentieren.", 15, OK},
    {"PolarizerAnalyzer", &Lumetra::showPolarizerAnalyzer,
     " Experimentieren Sie jetzt mit einem Polarisator-Analysator-Paar!", 22, OK},
    {"Reproducibility", &Lumetra::showReproducibility,
     " Das Passieren eines Photons durch einen Polarisator stellt einen Idealtyp ", 14, OK},
    {"PolarizationBefore",
     &Lumetra::showPolarizationBefore,
     " Nach dem Durchtritt eines Photons durch einen Polarisators AN kann man an",
     14,
     {"einzelnes Photon (Versuch a)", " Gruppe von Photonen (Versuch b und c)"}},
    {"PolarizationGroup", &Lumetra::showPolarizationGroup,
     " Nach dem Durchtritt eines Photons durch einen Polarisators AN kann man an", 18, OK},
    {"Indeterminacy", &Lumetra::showIndeterminacy,
     " Wenn das Photon durch einen Polarisator durchtritt, ist es parallel zum Polarisator", 15,
     OK},
    {"QuantumEraser", &Lumetra::showQuantumEraser,
     " Eraser eines Photons durch einen Polarisator stellt einen Idealtyp ", 19, OK},
    {"Complementarity", &Lumetra::showComplementarity,
     " Nach dem Durchtritt eines Photons durch einen Polarisator AN kann man an", 18, OK},
    {"OperationHelp", &Lumetra::showOperationHelp,
     " - Sie können jede Funktion mit beiden Maustasten gemeinsam unterbrechen!", 18, OK},
    {"TheoryIndeterminacy", &Lumetra::showTheoryIndeterminacy, " Be-stimmtheit / Un-be-stimmtheit",
     22, OK},
    {"TheoryComplementarity", &Lumetra::showTheoryComplementarity,
     " Eine Messgröße ist ohne eine Messung i.A. un-be-stimmt. Durch eine ", 19, OK},
    {"TheoryReproducibility", &Lumetra::showTheoryReproducibility,
     " Vernünftige Messungen müssen reproduzierbar sein. Sonst kann man", 19, OK},
};

FakePlatform::Box showOn(const Page& page, int& result) {
    FakePlatform fake;
    Lumetra lab(fake);
    result = (lab.*page.show)();
    EXPECT_EQ(fake.boxes.size(), 1u) << page.name;
    return fake.boxes.empty() ? FakePlatform::Box{} : fake.boxes.front();
}

} // namespace

TEST(LumetraTexts, EveryPageHasItsFirstLineLineCountButtonsAndLayout) {
    std::set<std::string> texts;
    for (const Page& page : PAGES) {
        int result = 0;
        FakePlatform::Box box = showOn(page, result);
        SCOPED_TRACE(page.name);
        EXPECT_EQ(box.style, 19);
        EXPECT_EQ(box.defaultButton, 2);
        EXPECT_EQ(box.buttons(), page.buttons);
        std::vector<std::string> lines = box.lines();
        ASSERT_EQ(lines.size(), page.lines);
        EXPECT_EQ(lines.front(), "");
        EXPECT_EQ(lines.at(1), page.firstLine);
        EXPECT_EQ(lines.back(), " ");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            EXPECT_LE(displayWidth(lines[i]), 86u) << lines[i];
            EXPECT_EQ(lines[i].substr(0, 1), " ") << lines[i];
        }
        // A real page, not a placeholder: text on most of its lines.
        std::size_t filled = 0;
        for (const std::string& line : lines) filled += line.size() > 1;
        EXPECT_GE(filled * 3, (lines.size() - 2) * 2);
        EXPECT_TRUE(texts.insert(box.text).second) << "two pages with the same text";
        EXPECT_EQ(result, std::min<int>(2, static_cast<int>(page.buttons.size())));
    }
}

TEST(LumetraTexts, HandHyphenationLeavesNoBrokenWordWithoutHyphen) {
    // A line that ends in a hyphen continues with the rest of the word: lower case.
    for (const Page& page : PAGES) {
        int result = 0;
        std::vector<std::string> lines = showOn(page, result).lines();
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.empty() || line.back() != '-') continue;
            std::string next = lines[i + 1].substr(lines[i + 1].find_first_not_of(' '));
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(next[0])) ||
                        static_cast<unsigned char>(next[0]) >= 0x80)
                << page.name << ": " << line << " / " << next;
        }
    }
}

TEST(LumetraTexts, GroupPageEndsWithTheTaskBeforeTheClosingLine) {
    FakePlatform fake;
    Lumetra lab(fake);
    lab.showPolarizationGroup();
    std::vector<std::string> lines = fake.boxes.at(0).lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], " Finden Sie die Orientierung von PO heraus!");
    EXPECT_EQ(lines.back(), " ");
}

TEST(LumetraTexts, ExperimentFourPageReturnsWhatTheBoxReports) {
    for (int answer : {1, 2, 3}) {
        FakePlatform fake;
        Lumetra lab(fake);
        fake.answerBoxes({answer});
        EXPECT_EQ(lab.showPolarizationBefore(), answer);
    }
}

TEST(LumetraTexts, StartUpShowsTitleNoticeStartPictureAndTheWholeInfoPage) {
    FakePlatform fake;
    Lumetra lab(fake);
    for (int t : {100, 200, 300}) fake.scriptKey(t);
    fake.scriptMenu(2000, 1); // Quit
    lab.run();
    ASSERT_GE(fake.texts.size(), 11u);
    EXPECT_EQ(fake.texts[0], "Photonen");
    EXPECT_EQ(fake.texts[10], "Weiter ?  <RETURN>");
    ASSERT_GE(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[0].style, 1);
    EXPECT_EQ(fake.boxes[1].lines().size(), 22u);
    std::vector<std::string> loads;
    for (const auto& p : fake.pictureLoads) loads.push_back(p.name);
    EXPECT_EQ(loads, (std::vector<std::string>{"forscher1.bmp", "forscher2.jpg", "lumetra1.gif"}));
    EXPECT_EQ(fake.pixel(512, 360), LIGHT_BLUE);
}
