// The beam-splitter laboratory's title screen and pause prompt, from its description.
#include "author.h"
#include "fake_platform.h"
#include "splitlab.h"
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

class SplitlabTitle : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    SplitlabTitle() : fake(GetParam().first, GetParam().second), lab(fake) {}
    FakePlatform fake;
    Splitlab lab;
};

// The font sizes follow the client width (W × 30 / 800 and so on), not the grid.
TEST_P(SplitlabTitle, DrawsItsPanelAndTextsAtTheGridPositionsAndWaits) {
    const auto [W, H] = GetParam();
    fake.setBackground(PROMPT_BLUE);
    lab.shell.initLayout();
    fake.scriptKey(2500);
    lab.shell.titleScreen();
    EXPECT_EQ(fake.now(), 2500);
    const double promptFont = fake.fontSize();

    auto gx = [&](int v) { return lab.shell.gridX(v); };
    auto gy = [&](int v) { return lab.shell.gridY(v); };
    ASSERT_EQ(fake.pictureLoads.size(), 1u);
    EXPECT_EQ(fake.pictureLoads[0].name, "forscher1.bmp");
    EXPECT_NE(lab.shell.portrait1, 0);

    const std::vector<std::string> order = {
        "Photonen",  "am Strahlteiler -", "Grangier-Versuch", CREDIT_LINE, AUTHOR_HEADING,
        AUTHOR_NAME, AUTHOR_SCHOOL,       AUTHOR_STREET,      AUTHOR_TOWN, "Weiter ?  <RETURN>"};
    EXPECT_EQ(fake.texts, order);

    const double big = W * 30.0 / 800, small = W * 12.0 / 800, middle = W * 20.0 / 800;
    const Placed titles[] = {{gx(50), gy(40), "Photonen"},
                             {gx(34), gy(90), "am Strahlteiler -"},
                             {gx(26), gy(140), "Grangier-Versuch"}};
    for (const Placed& t : titles) {
        EXPECT_GT(pixelsOf(fake, BLUE, t, big), 20) << t.text;
        EXPECT_LE(t.x + textWidth(fake, big, t.text), gx(158)) << t.text;
    }
    const Placed credit{gx(75), gy(170), CREDIT_LINE};
    EXPECT_GT(pixelsOf(fake, BLUE, credit, small), 3);
    EXPECT_LE(credit.x + textWidth(fake, small, CREDIT_LINE), gx(158));

    // The right-hand panel: light blue inside a blue frame, the author's lines in blue.
    const int PH = gy(184);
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
        EXPECT_GT(pixelsOf(fake, BLUE, a, middle), 10) << a.text;
        EXPECT_LE(a.x + textWidth(fake, middle, a.text), gx(318)) << a.text;
    }
    EXPECT_EQ(fake.pixel(gx(4), gy(100)), BLACK); // the portrait's frame
    EXPECT_EQ(fake.pixel(gx(158), gy(100)), BLACK);

    // The prompt: a fixed font, its row from the height, clear of the town line.
    EXPECT_EQ(promptFont, 16);
    fake.setFontSize(promptFont);
    const int row =
        promptRow(lab.shell.promptRowFactor, TITLE_PROMPT_ROW, lab.shell.promptFontGrowth());
    EXPECT_EQ(row, H == 719 ? 30 : 23);
    const int promptX = (PROMPT_COLUMN - 1) * fake.canvas().cellWidth();
    const int promptY = (row - 1) * fake.canvas().cellHeight();
    EXPECT_EQ(fake.pixel(promptX, promptY), PROMPT_BLUE);
    const Placed& town = author[4];
    fake.setFontSize(middle);
    const int glyphBottom = town.y + fake.canvas().textInk(town.text).bottom() - 1;
    const bool clear =
        town.x + textWidth(fake, middle, town.text) < promptX || glyphBottom < promptY;
    EXPECT_TRUE(clear) << "town line under the prompt";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SplitlabTitle,
                         ::testing::Values(std::pair{1024, 719}, std::pair{800, 560}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
