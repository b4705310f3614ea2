// Message boxes of the shell: page building, the notice box and the author box.
#include "alerts.h"
#include "author.h"
#include "rows.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace lab;
using lab::testing::ShellOnFake;

namespace {

struct PageCase {
    const char* name;
    std::vector<std::string_view> lines;
    std::string text;
};
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }
class PageText : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageText, PutsTheBarBeforeEveryLineAndClosesWithAnEmptyLine) {
    const PageCase& c = GetParam();
    EXPECT_EQ(pageText(c.lines), c.text);
    EXPECT_EQ(splitAtBar(c.text).size(), pageLineCount(c.lines));
    EXPECT_EQ(splitAtBar(c.text).front(), "");
    EXPECT_EQ(splitAtBar(c.text).back(), " ");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageText,
    ::testing::Values(PageCase{"Empty", {}, "| "}, PageCase{"OneLine", {"Eins"}, "| Eins| "},
                      PageCase{"WithAnEmptyLine", {"Eins", "", "Drei "}, "| Eins| | Drei | "}),
    lab::testing::rowName<PageCase>);

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> parts;
};
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
class SplitAtBar : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAtBar, KeepsEmptyParts) { EXPECT_EQ(splitAtBar(GetParam().text), GetParam().parts); }

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitAtBar,
    ::testing::Values(SplitCase{"Empty", "", {""}}, SplitCase{"OnePart", "OK", {"OK"}},
                      SplitCase{"EmptyPartBetween", "a||b", {"a", "", "b"}},
                      SplitCase{"EmptyPartsAtTheEnds", "|x|", {"", "x", ""}},
                      SplitCase{"Captions",
                                "einzelnes Photon (Versuch a)| Gruppe von Photonen (Versuch b und "
                                "c)",
                                {"einzelnes Photon (Versuch a)",
                                 " Gruppe von Photonen (Versuch b und c)"}}),
    lab::testing::rowName<SplitCase>);

struct WidthCase {
    const char* name;
    std::string_view text;
    std::size_t width;
};
void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.name; }
class DisplayWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DisplayWidth, CountsCharactersNotBytes) {
    EXPECT_EQ(displayWidth(GetParam().text), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Texts, DisplayWidth,
                         ::testing::Values(WidthCase{"Empty", "", 0}, WidthCase{"Ascii", "abc", 3},
                                           WidthCase{"Umlaut", "Größe", 5},
                                           WidthCase{"Signs", "cos²α 45°", 9},
                                           WidthCase{"Root", "1/√2", 4}),
                         lab::testing::rowName<WidthCase>);

} // namespace

TEST(Alerts, PageFitsRejectsLongLinesAndBars) {
    const std::string longest(PAGE_LINE_LIMIT - 1, 'x'); // shown after one blank: 86
    const std::string tooLong(PAGE_LINE_LIMIT, 'x');
    std::string_view fits[] = {longest, "Ä"};
    std::string_view tooWide[] = {"kurz", tooLong};
    std::string_view withBar[] = {"a|b"};
    EXPECT_TRUE(pageFits(fits));
    EXPECT_FALSE(pageFits(tooWide));
    EXPECT_FALSE(pageFits(withBar));
}

class AlertAnswer : public ::testing::TestWithParam<int> {};

TEST_P(AlertAnswer, ShowAlertPassesEverythingAndReturnsTheBoxAnswer) {
    ShellOnFake s;
    s.fake.answerBoxes({GetParam()});
    EXPECT_EQ(s.shell.showAlert(BoxStyle::CHOICE, "| a| b", 1, "x|y"), GetParam());
    ASSERT_EQ(s.fake.boxes.size(), 1u);
    EXPECT_EQ(s.fake.boxes[0].style, BoxStyle::CHOICE);
    EXPECT_EQ(s.fake.boxes[0].text, "| a| b");
    EXPECT_EQ(s.fake.boxes[0].defaultButton, 1);
    EXPECT_EQ(s.fake.boxes[0].captions, "x|y");
}

INSTANTIATE_TEST_SUITE_P(Buttons, AlertAnswer, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Button" + std::to_string(info.param); });

TEST(Alerts, NoticeBoxShowsAlertTextWithOneOkButton) {
    ShellOnFake s;
    s.shell.alertText = STARTUP_NOTICE;
    s.shell.noticeBox();
    EXPECT_EQ(s.shell.alertButtons, " OK ");
    ASSERT_EQ(s.fake.boxes.size(), 1u);
    EXPECT_EQ(s.fake.boxes[0].style, BoxStyle::NOTICE);
    EXPECT_EQ(s.fake.boxes[0].text, " Beenden nur mit QUIT!||| Mit beiden Maustasten "
                                    "gleichzeitig| unterbrechen Sie jede Funktion !||");
    EXPECT_EQ(s.fake.boxes[0].defaultButton, 1);
    EXPECT_EQ(s.fake.boxes[0].buttons(), std::vector<std::string>{" OK "});
}

TEST(Alerts, AuthorBoxNamesTheProjectInItsNineLines) {
    ShellOnFake s;
    s.shell.showAuthor();
    ASSERT_EQ(s.fake.boxes.size(), 1u);
    const auto& box = s.fake.boxes[0];
    EXPECT_EQ(box.style, BoxStyle::AUTHOR);
    EXPECT_EQ(box.defaultButton, 1);
    EXPECT_EQ(box.captions, "OK");
    const std::vector<std::string> expected = {
        "Programmautor:     ", "",  AUTHOR_NAME, "", AUTHOR_SCHOOL, AUTHOR_TOWN,
        AUTHOR_STREET,         " ", " "};
    EXPECT_EQ(box.lines(), expected);
    // Under the heading every line that holds text begins with a capital letter.
    for (const std::string& line : box.lines()) {
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(line[0]))) << line;
    }
}

// Found by the soak: a menu selection queued before a close request opened its page after
// the request, and the window stayed until the page was answered.
struct EndCase {
    const char* name;
    bool quit;  // "&Quit" chosen
    bool close; // the window asked to close
};

class AlertsOnceTheProgramIsToEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(AlertsOnceTheProgramIsToEnd, OpenNoBoxAndCountNoButton) {
    ShellOnFake s;
    FakePlatform& fake = s.fake;
    Shell& shell = s.shell;
    if (GetParam().quit) shell.quitMark = "*";
    if (GetParam().close) fake.scriptClose(0);
    fake.advance(0);
    fake.answerBoxes({2});
    EXPECT_EQ(shell.showAlert(BoxStyle::TEXT_PAGE, "| Seite| ", 2, "Ja|Nein"), 0);
    shell.noticeBox();
    shell.showAuthor();
    EXPECT_TRUE(fake.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, AlertsOnceTheProgramIsToEnd,
                         ::testing::Values(EndCase{"Quit", true, false},
                                           EndCase{"CloseRequest", false, true},
                                           EndCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });
