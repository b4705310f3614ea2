// The polarizer laboratory's title screen and pause prompt, from its description.
#include "author.h"
#include "lumetra_fixture.h"
#include "title.h"
#include "title_pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace lab;

using lab::testing::pixelsOf;
using lab::testing::Placed;
using lab::testing::textWidth;

namespace {

class LumetraTitle : public lab::testing::LumetraTestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override { useWindow(GetParam().first, GetParam().second); }
};

TEST_P(LumetraTitle, DrawsItsTextsAtTheGridPositionsAndWaits) {
    const auto [W, H] = GetParam();
    fake.setBackground(LIGHT_BLUE);
    lab.shell.initLayout();
    fake.scriptKey(4321);
    lab.shell.titleScreen();
    EXPECT_EQ(fake.now(), 4321);
    const double promptFont = fake.fontSize();

    auto gx = [&](int v) { return lab.shell.gridX(v); };
    auto gy = [&](int v) { return lab.shell.gridY(v); };
    // The pictures, each in its slot and found in the program's folder.
    ASSERT_EQ(fake.pictureLoads.size(), 2u);
    EXPECT_EQ(fake.pictureLoads[0].name, "forscher1.bmp");
    EXPECT_EQ(fake.pictureLoads[1].name, "forscher2.jpg");
    EXPECT_NE(lab.shell.portrait1, 0);
    EXPECT_NE(lab.shell.portrait2, 0);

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
        EXPECT_GT(pixelsOf(fake, BLUE, t, gy(30)), 20) << t.text;
        // Inside the left portrait.
        EXPECT_LE(t.x + textWidth(fake, gy(30), t.text), W / 2 - gx(14)) << t.text;
    }
    const Placed credit{gx(350), gy(600), CREDIT_LINE};
    EXPECT_GT(pixelsOf(fake, BLUE, credit, gy(12)), 3);
    EXPECT_LE(credit.x + textWidth(fake, gy(12), CREDIT_LINE), W / 2 - gx(14));

    const Placed author[] = {{gx(695), gy(240), AUTHOR_HEADING},
                             {gx(704), gy(290), AUTHOR_NAME},
                             {gx(625), gy(340), AUTHOR_SCHOOL},
                             {gx(700), gy(390), AUTHOR_STREET},
                             {gx(697), gy(440), AUTHOR_TOWN}};
    for (const Placed& a : author) {
        EXPECT_GT(pixelsOf(fake, DARK_NAVY, a, gy(20)), 10) << a.text;
        EXPECT_LE(a.x + textWidth(fake, gy(20), a.text), W - gx(14)) << a.text;
    }
    // Portrait frames in black, each term of their corners truncated on its own; the gap
    // between them in the window's background.
    const int PH = H - gy(28);
    EXPECT_EQ(fake.pixel(gx(14), gy(14) + PH / 2), BLACK);
    EXPECT_EQ(fake.pixel(W / 2 - gx(14), gy(14) + PH / 2), BLACK);
    EXPECT_EQ(fake.pixel(W / 2 + gx(14), gy(14) + PH / 2), BLACK);
    EXPECT_EQ(fake.pixel(W - gx(14), gy(14) + PH / 2), BLACK);
    EXPECT_EQ(fake.pixel(W / 4, PH + gy(14)), BLACK);
    EXPECT_EQ(fake.pixel(W / 2, gy(14) + PH / 2), LIGHT_BLUE);
    // The prompt: its size from the grid, its row from the height.
    EXPECT_EQ(promptFont, gy(16));
    fake.setFontSize(promptFont);
    // Its cells grow with the window, so the row stays: the prompt keeps its place below the
    // author's lines at every size.
    const int row =
        promptRow(lab.shell.promptRowFactor, TITLE_PROMPT_ROW, lab.shell.promptFontGrowth());
    EXPECT_EQ(row, 8);
    EXPECT_LT(row * fake.canvas().cellHeight(), gy(240)); // above the author's heading
    EXPECT_EQ(fake.pixel((PROMPT_COLUMN - 1) * fake.canvas().cellWidth(),
                         (row - 1) * fake.canvas().cellHeight()),
              PROMPT_BLUE);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LumetraTitle,
                         ::testing::Values(std::pair{1024, 719}, std::pair{800, 560},
                                           std::pair{1600, 1124}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
