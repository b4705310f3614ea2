// Every text page of the polarizer laboratory, as it is passed to the box.
#include "alerts.h"
#include "lumetra_fixture.h"
#include "page_style.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace lab;
using lab::testing::LumetraTest;
using lab::testing::LumetraTestWithParam;
using lab::testing::PAGE_FORMS_TO_AVOID;
using lab::testing::PageForm;
using lab::testing::rowName;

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

void PrintTo(const Page& page, std::ostream* out) { *out << page.name; }

// A page shown on a fresh laboratory: the box it made and what showing it returned.
FakePlatform::Box showOn(const Page& page, int& result) {
    FakePlatform fake;
    Lumetra lab(fake);
    result = (lab.*page.show)();
    EXPECT_EQ(fake.boxes.size(), 1u) << page.name;
    return fake.boxes.empty() ? FakePlatform::Box{} : fake.boxes.front();
}

class LumetraPage : public LumetraTestWithParam<Page> {
protected:
    // The page's box; `result` is what showing it returned.
    FakePlatform::Box show(int& result) {
        result = (lab.*GetParam().show)();
        EXPECT_EQ(fake.boxes.size(), 1u);
        return fake.boxes.empty() ? FakePlatform::Box{} : fake.boxes.front();
    }
};

} // namespace

TEST_P(LumetraPage, HasItsFirstLineLineCountButtonsAndLayout) {
    const Page& page = GetParam();
    int result = 0;
    FakePlatform::Box box = show(result);
    EXPECT_EQ(box.style, BoxStyle::TEXT_PAGE);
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
    EXPECT_EQ(result, std::min<int>(2, static_cast<int>(page.buttons.size())));
}

// A line that ends in a hyphen continues with the rest of the word: lower case.
TEST_P(LumetraPage, HandHyphenationLeavesNoBrokenWordWithoutHyphen) {
    int result = 0;
    std::vector<std::string> lines = show(result).lines();
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.back() != '-') continue;
        std::string next = lines[i + 1].substr(lines[i + 1].find_first_not_of(' '));
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(next[0])) ||
                    static_cast<unsigned char>(next[0]) >= 0x80)
            << line << " / " << next;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, LumetraPage, ::testing::ValuesIn(PAGES), rowName<Page>);

class LumetraTexts : public LumetraTest {};

TEST_F(LumetraTexts, NoTwoPagesHaveTheSameText) {
    std::set<std::string> texts;
    for (const Page& page : PAGES) {
        int result = 0;
        EXPECT_TRUE(texts.insert(showOn(page, result).text).second) << page.name;
    }
}

TEST_F(LumetraTexts, GroupPageEndsWithTheTaskBeforeTheClosingLine) {
    lab.showPolarizationGroup();
    std::vector<std::string> lines = fake.boxes.at(0).lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], " Finden Sie die Orientierung von PO heraus!");
    EXPECT_EQ(lines.back(), " ");
}

class LumetraExperimentFourPage : public LumetraTestWithParam<int> {};

TEST_P(LumetraExperimentFourPage, ReturnsWhatTheBoxReports) {
    fake.answerBoxes({GetParam()});
    EXPECT_EQ(lab.showPolarizationBefore(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Answers, LumetraExperimentFourPage, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Button" + std::to_string(info.param); });

TEST_F(LumetraTexts, StartUpShowsTitleNoticeStartPictureAndTheWholeInfoPage) {
    for (int t : {100, 200, 300}) fake.scriptKey(t);
    fake.scriptMenu(2000, lumetra_menu::QUIT);
    lab.run();
    ASSERT_GE(fake.texts.size(), 11u);
    EXPECT_EQ(fake.texts[0], "Photonen");
    EXPECT_EQ(fake.texts[10], "Weiter ?  <RETURN>");
    ASSERT_GE(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[0].style, BoxStyle::NOTICE);
    EXPECT_EQ(fake.boxes[1].lines().size(), 22u);
    std::vector<std::string> loads;
    for (const auto& p : fake.pictureLoads) loads.push_back(p.name);
    EXPECT_EQ(loads, (std::vector<std::string>{"forscher1.bmp", "forscher2.jpg", "lumetra1.gif"}));
    EXPECT_EQ(fake.pixel(512, 360), LIGHT_BLUE);
}

namespace {

const Page& pageNamed(std::string_view name) {
    for (const Page& page : PAGES)
        if (page.name == name) return page;
    ADD_FAILURE() << "no page " << name;
    return PAGES[0];
}

std::string shownText(const Page& page) {
    int result = 0;
    return showOn(page, result).text;
}

// A menu entry as the menu bar shows it: without the "&" of its access key.
std::string menuEntry(int item) {
    FakePlatform fake;
    Lumetra lab(fake);
    lab.shell.buildMenu();
    std::string text = fake.installedMenu.at(static_cast<std::size_t>(item));
    std::erase(text, '&');
    return text;
}

class LumetraPageForms : public ::testing::TestWithParam<PageForm> {};

} // namespace

TEST_P(LumetraPageForms, NoPageWritesTheFormAfterItsFixedFirstLine) {
    const PageForm& form = GetParam();
    for (const Page& page : PAGES) {
        int result = 0;
        std::vector<std::string> lines = showOn(page, result).lines();
        for (std::size_t i = 2; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].find(form.found), std::string::npos)
                << page.name << ": " << lines[i] << " (write " << form.instead << ")";
    }
}
INSTANTIATE_TEST_SUITE_P(GermanTypography, LumetraPageForms,
                         ::testing::ValuesIn(PAGE_FORMS_TO_AVOID),
                         [](const auto& info) { return std::string(info.param.name); });

// Every turn clears the counters and the slow start needs minutes for a useful count, so
// the pages that ask for a ratio at fixed angles name the menu entries that speed it up,
// exactly as the FUNKTION menu shows them.
namespace {
struct FastCounting {
    const char* page;
};
void PrintTo(const FastCounting& row, std::ostream* out) { *out << row.page; }
class LumetraFastCounting : public ::testing::TestWithParam<FastCounting> {};
} // namespace

TEST_P(LumetraFastCounting, PageNamesTheSpeedAndPictureEntriesOfTheMenu) {
    const std::string text = shownText(pageNamed(GetParam().page));
    EXPECT_NE(text.find("„" + menuEntry(lumetra_menu::JET) + "“"), std::string::npos) << text;
    const std::string picture = menuEntry(lumetra_menu::PICTURE);
    EXPECT_NE(text.find(picture.substr(0, picture.find(' '))), std::string::npos) << text;
    EXPECT_NE(text.find("setzt N und Z auf 0"), std::string::npos) << text;
}
INSTANTIATE_TEST_SUITE_P(Pages, LumetraFastCounting,
                         ::testing::Values(FastCounting{"PolarizerAnalyzer"},
                                           FastCounting{"QuantumEraser"}),
                         [](const auto& info) { return std::string(info.param.page); });

// The group version of experiment 4 tells the pupils to note their result before they look:
// the right button or a key shows PO's angle, and it stays until PO is switched out.
TEST_F(LumetraTexts, GroupPageTellsTruthfullyHowLongPosAngleStaysShown) {
    const std::string text = shownText(pageNamed("PolarizationGroup"));
    EXPECT_NE(text.find("Notieren Sie"), std::string::npos) << text;
    EXPECT_NE(text.find("bis Sie PO ausschalten"), std::string::npos) << text;

    startLikeTheProgram();
    fake.answerBoxes({2});
    fake.scriptMenu(100, lumetra_menu::EXP4);
    fake.scriptSlider(200, "cmd1w", 63);
    fake.scriptKey(5'000);
    const Shell& s = lab.shell;
    const int left = s.gridX(62) + s.gridX(132) - s.gridX(113), top = s.gridY(68);
    auto angleTextPixels = [&] {
        int black = 0;
        for (int y = top; y < top + s.gridY(18); ++y)
            for (int x = left; x < left + s.gridX(40); ++x) black += fake.pixel(x, y) == BLACK;
        return black;
    };
    int shownLater = -1, afterOut = -1;
    fake.scriptAction(9'000, [&] { shownLater = angleTextPixels(); });
    fake.scriptSlider(9'500, "cmd1s", 0);
    fake.scriptAction(12'000, [&] { afterOut = angleTextPixels(); });
    runUntil(13'000);
    EXPECT_GT(textCount("63°   "), 0);
    EXPECT_GT(shownLater, 10); // four seconds after the key, without a button held
    EXPECT_EQ(afterOut, 0);
}
