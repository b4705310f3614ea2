// Title screens of both programs and the pause prompt, on the fake platform.
#include "author.h"
#include "fake_platform.h"
#include "shell.h"
#include "title.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace lab;

namespace {

struct Placed {
    int x, y; // top-left corner in pixels
    const char* text;
};

// Width of a text in the fake's current font, after setting the title font at `size`.
int textWidth(FakePlatform& fake, double size, const char* text) {
    fake.setFontName(TITLE_FONT);
    fake.setFontSize(size);
    return fake.canvas().textWidth(text);
}
int textHeight(FakePlatform& fake, double size) {
    fake.setFontName(TITLE_FONT);
    fake.setFontSize(size);
    return fake.canvas().cellHeight();
}

// Pixels of nearly `colour` in the box of a text drawn at `place` in font size `size`.
int pixelsOf(FakePlatform& fake, Colour colour, const Placed& place, double size) {
    int w = textWidth(fake, size, place.text);
    int h = textHeight(fake, size);
    auto near = [](Colour a, Colour b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 40) return false;
        return true;
    };
    int count = 0;
    for (int y = place.y; y < place.y + h; ++y)
        for (int x = place.x; x < place.x + w; ++x)
            if (near(fake.pixel(x, y), colour)) ++count;
    return count;
}

bool drawn(const FakePlatform& fake, const std::string& text) {
    return std::find(fake.texts.begin(), fake.texts.end(), text) != fake.texts.end();
}

} // namespace

TEST(PausePrompt, RowIsTheFactorTimesRowOverThreeRoundedToNearest) {
    struct Case {
        int height, gridHeight, row, expected;
    };
    const Case cases[] = {
        {719, 719, 25, 8},   // lumetra: 8.33
        {719, 200, 25, 30},  // splitlab: 29.96
        {560, 719, 25, 6},   // 6.49
        {560, 200, 25, 23},  // 23.33
        {480, 200, 25, 20},  // exactly 20
        {1000, 719, 25, 12}, // 11.59
        {719, 719, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(promptRow(static_cast<double>(c.height) / c.gridHeight, c.row), c.expected)
            << c.height << " / " << c.gridHeight;
}

TEST(PausePrompt, ShellUsesTheRowOfItsLayout) {
    struct Case {
        Program program;
        int width, height, row;
    };
    const Case cases[] = {{Program::Lumetra, 1024, 719, 8},
                          {Program::Splitlab, 1024, 719, 30},
                          {Program::Lumetra, 800, 560, 6},
                          {Program::Splitlab, 800, 560, 23}};
    for (const Case& c : cases) {
        FakePlatform fake(c.width, c.height);
        Shell shell(fake, c.program);
        shell.initLayout();
        EXPECT_EQ(promptRow(shell.promptRowFactor, TITLE_PROMPT_ROW), c.row) << c.height;
    }
}

TEST(PausePrompt, PaintsItsCellAtColumn73AndWaitsForAKey) {
    struct Case {
        Program program;
        int width, height;
        double fontSize;
    };
    const Case cases[] = {{Program::Lumetra, 1024, 719, 16},
                          {Program::Splitlab, 1024, 719, 16},
                          {Program::Lumetra, 800, 560, 12},
                          {Program::Splitlab, 800, 560, 16}};
    for (const Case& c : cases) {
        FakePlatform fake(c.width, c.height);
        Shell shell(fake, c.program);
        shell.initLayout();
        fake.scriptKey(1234);
        shell.pausePrompt(TITLE_PROMPT_ROW);
        EXPECT_EQ(fake.now(), 1234);
        EXPECT_EQ(fake.fontSize(), c.fontSize);
        ASSERT_EQ(fake.texts.size(), 1u);
        EXPECT_EQ(fake.texts[0], "Weiter ?  <RETURN>");
        // The text's cell background lies at column 73, row r of the current font.
        int r = promptRow(shell.promptRowFactor, TITLE_PROMPT_ROW);
        int x = (PROMPT_COLUMN - 1) * fake.canvas().cellWidth();
        int y = (r - 1) * fake.canvas().cellHeight();
        EXPECT_EQ(fake.pixel(x, y), PROMPT_BLUE) << c.height;
        EXPECT_EQ(fake.pixel(x - 2, y), 0xFFFFFFu) << c.height; // nothing left of it
        EXPECT_EQ(fake.pixel(x, y - 2), 0xFFFFFFu) << c.height;
        EXPECT_EQ(fake.nextKey(), ""); // the key was consumed
    }
}

TEST(PausePrompt, EndsOnAMouseButtonAndAtOnceWhenOneIsHeld) {
    FakePlatform fake;
    Shell shell(fake, Program::Lumetra);
    shell.initLayout();
    fake.scriptMouse(0, 100000, MOUSE_LEFT);
    shell.pausePrompt(TITLE_PROMPT_ROW);
    EXPECT_EQ(fake.now(), 0);

    FakePlatform later;
    Shell shell2(later, Program::Splitlab);
    shell2.initLayout();
    later.scriptMouse(800, 900, MOUSE_RIGHT);
    shell2.pausePrompt(TITLE_PROMPT_ROW);
    EXPECT_EQ(later.now(), 800);
}

TEST(TitleScreen, LumetraDrawsItsTextsAtTheGridPositionsAndWaits) {
    for (auto [W, H] : {std::pair{1024, 719}, std::pair{800, 560}}) {
        FakePlatform fake(W, H);
        Shell shell(fake, Program::Lumetra);
        fake.setBackground(LIGHT_BLUE);
        shell.initLayout();
        fake.scriptKey(4321);
        shell.titleScreen();
        EXPECT_EQ(fake.now(), 4321) << W;

        auto gx = [&](int v) { return shell.gridX(v); };
        auto gy = [&](int v) { return shell.gridY(v); };
        // The pictures, each in its slot and found in the program's folder.
        ASSERT_GE(fake.pictureLoads.size(), 2u);
        EXPECT_EQ(fake.pictureLoads[0].name, "forscher1.bmp");
        EXPECT_EQ(fake.pictureLoads[1].name, "forscher2.jpg");
        EXPECT_NE(shell.portrait1, 0);
        EXPECT_NE(shell.portrait2, 0);

        const std::vector<std::string> order = {
            "Photonen",    "an Polarisatoren:", "Un-be-stimmtheit",  "und Komplementarität",
            CREDIT_LINE,   AUTHOR_HEADING,      AUTHOR_NAME,         AUTHOR_SCHOOL,
            AUTHOR_STREET, AUTHOR_TOWN,         "Weiter ?  <RETURN>"};
        EXPECT_EQ(fake.texts, order);

        const Placed titles[] = {{gx(180), gy(190), "Photonen"},
                                 {gx(142), gy(300), "an Polarisatoren:"},
                                 {gx(130), gy(450), "Un-be-stimmtheit"},
                                 {gx(95), gy(520), "und Komplementarität"}};
        for (const Placed& t : titles) {
            EXPECT_GT(pixelsOf(fake, BLUE, t, gy(30)), 20) << t.text << " at " << W;
            // Inside the left portrait.
            EXPECT_LE(t.x + textWidth(fake, gy(30), t.text), W / 2 - gx(14)) << t.text;
        }
        const Placed credit{gx(350), gy(600), CREDIT_LINE};
        EXPECT_GT(pixelsOf(fake, BLUE, credit, gy(12)), 3) << W;
        EXPECT_LE(credit.x + textWidth(fake, gy(12), CREDIT_LINE), W / 2 - gx(14));

        const Placed author[] = {{gx(695), gy(240), AUTHOR_HEADING},
                                 {gx(704), gy(290), AUTHOR_NAME},
                                 {gx(625), gy(340), AUTHOR_SCHOOL},
                                 {gx(700), gy(390), AUTHOR_STREET},
                                 {gx(697), gy(440), AUTHOR_TOWN}};
        for (const Placed& a : author) {
            EXPECT_GT(pixelsOf(fake, DARK_NAVY, a, gy(20)), 10) << a.text << " at " << W;
            EXPECT_LE(a.x + textWidth(fake, gy(20), a.text), W - gx(14)) << a.text;
        }
        // Portrait frames in black; the prompt's background in the prompt colour.
        int PH = H - gy(28);
        EXPECT_EQ(fake.pixel(gx(14), gy(14) + PH / 2), BLACK);
        EXPECT_EQ(fake.pixel(W - gx(14), gy(14) + PH / 2), BLACK);
        EXPECT_EQ(fake.pixel(W / 2, gy(14) + PH / 2), LIGHT_BLUE); // the gap between them
    }
}

TEST(TitleScreen, SplitlabDrawsItsPanelAndTextsAtTheGridPositionsAndWaits) {
    for (auto [W, H] : {std::pair{1024, 719}, std::pair{800, 560}}) {
        FakePlatform fake(W, H);
        Shell shell(fake, Program::Splitlab);
        fake.setBackground(PROMPT_BLUE);
        shell.initLayout();
        fake.scriptKey(2500);
        shell.titleScreen();
        EXPECT_EQ(fake.now(), 2500) << W;

        auto gx = [&](int v) { return shell.gridX(v); };
        auto gy = [&](int v) { return shell.gridY(v); };
        ASSERT_EQ(fake.pictureLoads.size(), 1u);
        EXPECT_EQ(fake.pictureLoads[0].name, "forscher1.bmp");
        EXPECT_NE(shell.portrait1, 0);

        const std::vector<std::string> order = {
            "Photonen",     "am Strahlteiler -", "Grangier-Versuch", CREDIT_LINE,
            AUTHOR_HEADING, AUTHOR_NAME,         AUTHOR_SCHOOL,      AUTHOR_STREET,
            AUTHOR_TOWN,    "Weiter ?  <RETURN>"};
        EXPECT_EQ(fake.texts, order);

        const double big = W * 30.0 / 800, small = W * 12.0 / 800, middle = W * 20.0 / 800;
        const Placed titles[] = {{gx(50), gy(40), "Photonen"},
                                 {gx(34), gy(90), "am Strahlteiler -"},
                                 {gx(26), gy(140), "Grangier-Versuch"}};
        for (const Placed& t : titles) {
            EXPECT_GT(pixelsOf(fake, BLUE, t, big), 20) << t.text << " at " << W;
            EXPECT_LE(t.x + textWidth(fake, big, t.text), gx(158)) << t.text;
        }
        const Placed credit{gx(75), gy(170), CREDIT_LINE};
        EXPECT_GT(pixelsOf(fake, BLUE, credit, small), 3);
        EXPECT_LE(credit.x + textWidth(fake, small, CREDIT_LINE), gx(158));

        // The right-hand panel: light blue inside a blue frame, the author's lines in blue.
        int PH = gy(184);
        EXPECT_EQ(fake.pixel(gx(170), gy(180)), LIGHT_BLUE);
        EXPECT_EQ(fake.pixel(gx(164), gy(100)), BLUE);
        EXPECT_EQ(fake.pixel(gx(318), gy(100)), BLUE);
        EXPECT_EQ(fake.pixel(gx(240), PH + gy(4)), BLUE);
        const Placed author[] = {{gx(210), gy(40), AUTHOR_HEADING},
                                 {gx(214), gy(70), AUTHOR_NAME},
                                 {gx(175), gy(90), AUTHOR_SCHOOL},
                                 {gx(210), gy(110), AUTHOR_STREET},
                                 {gx(207), gy(130), AUTHOR_TOWN}};
        for (const Placed& a : author) {
            EXPECT_GT(pixelsOf(fake, BLUE, a, middle), 10) << a.text << " at " << W;
            EXPECT_LE(a.x + textWidth(fake, middle, a.text), gx(318)) << a.text;
        }
        EXPECT_EQ(fake.pixel(gx(4), gy(100)), BLACK); // the portrait's frame

        // The prompt (fixed font, row from the height) stays clear of the town line.
        fake.setFontSize(16);
        int promptX = (PROMPT_COLUMN - 1) * fake.canvas().cellWidth();
        int promptY =
            (promptRow(shell.promptRowFactor, TITLE_PROMPT_ROW) - 1) * fake.canvas().cellHeight();
        const Placed& town = author[4];
        fake.setFontSize(middle);
        int glyphBottom = town.y + fake.canvas().textInk(town.text).bottom() - 1;
        bool clear = town.x + textWidth(fake, middle, town.text) < promptX || glyphBottom < promptY;
        EXPECT_TRUE(clear) << "town line under the prompt at " << W;
    }
}

// The credit line on both title screens: the author's name, a comma and the year.
TEST(TitleScreen, CreditLineCarriesTheAuthorsNameAndAYear) {
    const std::string credit = CREDIT_LINE;
    const std::size_t comma = credit.rfind(", ");
    ASSERT_NE(comma, std::string::npos) << credit;
    EXPECT_NE(std::string(AUTHOR_NAME).find(credit.substr(0, comma)), std::string::npos) << credit;
    const std::string year = credit.substr(comma + 2);
    ASSERT_EQ(year.size(), 4u) << credit;
    for (char c : year) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << credit;
}

TEST(TitleScreen, AHeldButtonEndsItAtOnceAndTheTextIsNotLeftTransparent) {
    for (Program program : {Program::Lumetra, Program::Splitlab}) {
        FakePlatform fake;
        Shell shell(fake, program);
        shell.initLayout();
        fake.scriptMouse(0, 50, MOUSE_LEFT);
        shell.titleScreen();
        EXPECT_EQ(fake.now(), 0);
        EXPECT_TRUE(drawn(fake, "Weiter ?  <RETURN>"));
        // Opaque again: a text drawn now paints its background.
        fake.setTextBackground(RED);
        fake.text(0, 0, "X");
        EXPECT_EQ(fake.pixel(0, 0), RED);
    }
}
