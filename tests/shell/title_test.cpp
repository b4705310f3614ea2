// The title screen drawn from a laboratory's description, and the pause prompt.
#include "author.h"
#include "shell_fixture.h"
#include "title.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

using namespace lab;
using lab::testing::ShellOnFake;

namespace {

// Pixels of nearly `colour` in the box of `text` drawn at (x, y) in the title font at `size`.
int pixelsOf(FakePlatform& fake, Colour colour, double x, double y, double size,
             const std::string& text) {
    fake.setFontName(TITLE_FONT);
    fake.setFontSize(size);
    const int w = fake.canvas().textWidth(text), h = fake.canvas().cellHeight();
    auto near = [](Colour a, Colour b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 40) return false;
        return true;
    };
    int count = 0;
    for (int py = static_cast<int>(y); py < y + h; ++py)
        for (int px = static_cast<int>(x); px < x + w; ++px)
            count += near(fake.pixel(px, py), colour);
    return count;
}

struct RowCase {
    const char* name;
    int height, gridHeight, row;
    double fontGrowth;
    int expected;
};
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }
class PromptRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(PromptRow, IsTheFactorTimesRowOverThreeInCellsOfTheGrownFontRoundedToNearest) {
    const RowCase& c = GetParam();
    EXPECT_EQ(promptRow(static_cast<double>(c.height) / c.gridHeight, c.row, c.fontGrowth),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PromptRow,
                         ::testing::Values(RowCase{"FineGrid", 719, 719, 25, 1, 8},      // 8.33
                                           RowCase{"CoarseGrid", 719, 200, 25, 1, 30},   // 29.96
                                           RowCase{"FineGridSmall", 560, 719, 25, 1, 6}, // 6.49
                                           RowCase{"CoarseGridSmall", 560, 200, 25, 1, 23},
                                           RowCase{"Exact", 480, 200, 25, 1, 20},
                                           RowCase{"FineGridLarge", 1000, 719, 25, 1, 12},
                                           RowCase{"FontGrownWithTheWindow", 1438, 719, 25, 2, 8},
                                           RowCase{"FontOfADoubledScreen", 1438, 200, 25, 2, 30},
                                           RowCase{"NoGrowthCountsAsNone", 719, 719, 25, 0, 8},
                                           RowCase{"RowZero", 719, 719, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PromptCase {
    const char* name;
    Grid grid;
    FontSizeRule size;
    int width, height;
    double fontSize;
    int row;
    double pixelRatio = 1;
};
void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.name; }
class PausePrompt : public ::testing::TestWithParam<PromptCase> {};

// The prompt's row follows the grid's height, its font the description's rule.
TEST_P(PausePrompt, PaintsItsCellAtColumn73OfItsRowAndWaitsForAKey) {
    const PromptCase& c = GetParam();
    ShellOnFake s(c.width, c.height, c.grid);
    s.fake.devicePixelRatio = c.pixelRatio;
    s.description.promptSize = c.size;
    s.shell.initLayout();
    s.fake.scriptKey(1234);
    s.shell.pausePrompt(TITLE_PROMPT_ROW);
    EXPECT_EQ(s.fake.now(), 1234);
    EXPECT_EQ(s.fake.fontSize(), c.fontSize);
    ASSERT_EQ(s.fake.texts.size(), 1u);
    EXPECT_EQ(s.fake.texts[0], "Weiter ?  <RETURN>");
    const int r = promptRow(s.shell.promptRowFactor, TITLE_PROMPT_ROW, s.shell.promptFontGrowth());
    EXPECT_EQ(r, c.row);
    // The text's cell background lies at column 73, row r of the current font.
    const int x = (PROMPT_COLUMN - 1) * s.fake.canvas().cellWidth();
    const int y = (r - 1) * s.fake.canvas().cellHeight();
    EXPECT_EQ(s.fake.pixel(x, y), PROMPT_BLUE);
    EXPECT_EQ(s.fake.pixel(x - 2, y), 0xFFFFFFu); // nothing left of it
    EXPECT_EQ(s.fake.pixel(x, y - 2), 0xFFFFFFu);
    EXPECT_EQ(s.fake.nextKey(), ""); // the key was consumed
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PausePrompt,
    ::testing::Values(
        PromptCase{"FineGridScaled", {1024, 719}, FontSizeRule::gridHeight(16), 1024, 719, 16, 8},
        PromptCase{
            "FineGridScaledSmall", {1024, 719}, FontSizeRule::gridHeight(16), 800, 560, 12, 8},
        PromptCase{
            "FineGridScaledLarge", {1024, 719}, FontSizeRule::gridHeight(16), 1600, 1124, 25, 8},
        PromptCase{"CoarseGridFixed", {320, 200}, FontSizeRule::fixed(16), 1024, 719, 16, 30},
        PromptCase{"CoarseGridFixedSmall", {320, 200}, FontSizeRule::fixed(16), 800, 560, 16, 23},
        PromptCase{"CoarseGridFixedOnADoubledScreen",
                   {320, 200},
                   FontSizeRule::fixed(16),
                   2048,
                   1438,
                   32,
                   30,
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PausePromptWait, EndsOnAMouseButtonAndAtOnceWhenOneIsHeld) {
    ShellOnFake held;
    held.shell.initLayout();
    held.fake.scriptMouse(0, 100000, MOUSE_LEFT);
    held.shell.pausePrompt(TITLE_PROMPT_ROW);
    EXPECT_EQ(held.fake.now(), 0);

    ShellOnFake later;
    later.shell.initLayout();
    later.fake.scriptMouse(800, 900, MOUSE_RIGHT);
    later.shell.pausePrompt(TITLE_PROMPT_ROW);
    EXPECT_EQ(later.fake.now(), 800);
}

class TitleScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

// Every element of the description where its extents put it, in the order of the title
// screen: portraits, subject, credit line, the author's block, the prompt.
TEST_P(TitleScreen, DrawsTheDescriptionAndWaits) {
    const auto [W, H] = GetParam();
    ShellOnFake s(W, H);
    s.fake.setBackground(LIGHT_GREEN);
    s.shell.initLayout();
    s.fake.scriptKey(4321);
    s.shell.titleScreen();
    EXPECT_EQ(s.fake.now(), 4321);
    const double promptFont = s.fake.fontSize();
    const Shell& shell = s.shell;
    auto gx = [&](int v) { return shell.gridX(v); };
    auto gy = [&](int v) { return shell.gridY(v); };

    // The portraits, loaded into the shell's slots before either is drawn.
    ASSERT_EQ(s.fake.pictureLoads.size(), 2u);
    EXPECT_EQ(s.fake.pictureLoads[0].name, "forscher1.bmp");
    EXPECT_EQ(s.fake.pictureLoads[1].name, "forscher2.jpg");
    EXPECT_NE(shell.portrait1, 0);
    EXPECT_NE(shell.portrait2, 0);
    // Their black frames, and the window's background between them.
    EXPECT_EQ(s.fake.pixel(gx(10), H / 3), BLACK);
    EXPECT_EQ(s.fake.pixel(W / 2 - gx(10), H / 3), BLACK);
    EXPECT_EQ(s.fake.pixel(W / 2, H / 3), LIGHT_GREEN);
    EXPECT_EQ(s.fake.pixel(W - gx(10), H / 4), BLACK);
    EXPECT_EQ(s.fake.pixel(3 * W / 4, H / 2 + gy(10)), BLACK);

    const std::vector<std::string> order = {"Erste Zeile",  "Zweite Zeile", CREDIT_LINE,
                                            AUTHOR_HEADING, AUTHOR_NAME,    AUTHOR_SCHOOL,
                                            AUTHOR_STREET,  AUTHOR_TOWN,    "Weiter ?  <RETURN>"};
    EXPECT_EQ(s.fake.texts, order);
    EXPECT_GT(pixelsOf(s.fake, BLUE, gx(40), gy(40), gy(30), "Erste Zeile"), 20);
    EXPECT_GT(pixelsOf(s.fake, BLUE, gx(40), gy(100), gy(30), "Zweite Zeile"), 20);
    EXPECT_GT(pixelsOf(s.fake, BLUE, gx(40), gy(200), W * 12.0 / 800, CREDIT_LINE), 3);

    // The author's block: a yellow panel in a red frame, the lines in magenta on it.
    EXPECT_EQ(s.fake.pixel(W - gx(20) - 3, H - gy(20) - 3), YELLOW);
    EXPECT_EQ(s.fake.pixel(W - gx(20), H - gy(20) - 3), RED);
    EXPECT_EQ(s.fake.pixel(W / 2 + gx(20), H - gy(20) - 3), RED);
    const double y0 = 0.75 * H;
    const char* const lines[] = {AUTHOR_HEADING, AUTHOR_NAME, AUTHOR_SCHOOL, AUTHOR_STREET,
                                 AUTHOR_TOWN};
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(pixelsOf(s.fake, MAGENTA, W / 2.0 + gx(30), y0 + gy(10 + 20 * i), 14, lines[i]),
                  5)
            << lines[i];
    EXPECT_EQ(promptFont, 16); // the prompt's
}

INSTANTIATE_TEST_SUITE_P(Sizes, TitleScreen,
                         ::testing::Values(std::pair{1024, 719}, std::pair{800, 560}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST(TitleScreenEnd, AHeldButtonEndsItAtOnceAndTheTextIsNotLeftTransparent) {
    ShellOnFake s;
    s.shell.initLayout();
    s.fake.scriptMouse(0, 50, MOUSE_LEFT);
    s.shell.titleScreen();
    EXPECT_EQ(s.fake.now(), 0);
    EXPECT_EQ(s.fake.texts.back(), "Weiter ?  <RETURN>");
    // Opaque again: a text drawn now paints its background.
    s.fake.setTextBackground(RED);
    s.fake.text(0, 0, "X");
    EXPECT_EQ(s.fake.pixel(0, 0), RED);
}

// The credit line on every title screen: the author's name, a comma and the year.
TEST(TitleScreenCredit, CarriesTheAuthorsNameAndAYear) {
    const std::string credit = CREDIT_LINE;
    const std::size_t comma = credit.rfind(", ");
    ASSERT_NE(comma, std::string::npos) << credit;
    EXPECT_NE(std::string(AUTHOR_NAME).find(credit.substr(0, comma)), std::string::npos) << credit;
    const std::string year = credit.substr(comma + 2);
    ASSERT_EQ(year.size(), 4u) << credit;
    for (char c : year) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << credit;
}

} // namespace
