// Layout grid arithmetic, the description's extents and font sizes, and the layout state of
// the shell.
#include "layout.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace lab;
using lab::testing::ShellOnFake;

namespace {

struct ScaleCase {
    const char* name;
    int v, size, grid, expected;
};
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }
class GridScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(GridScale, TruncatesTheExactProduct) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(gridScale(c.v, c.size, c.grid), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, GridScale,
                         ::testing::Values(ScaleCase{"Identity", 50, 1024, 1024, 50},
                                           ScaleCase{"LastColumn", 1023, 1024, 1024, 1023},
                                           ScaleCase{"FullHeight", 719, 719, 719, 719},
                                           ScaleCase{"Narrower", 50, 800, 1024, 39},
                                           ScaleCase{"OneBelowOne", 1, 1023, 1024, 0},
                                           ScaleCase{"OneOnASmallWindow", 1, 640, 1024, 0},
                                           ScaleCase{"NegativeTowardZero", -50, 800, 1024, -39},
                                           ScaleCase{"MinusOneToZero", -1, 800, 1024, 0},
                                           ScaleCase{"NoOverflow", 32767, 4000, 1024, 127996},
                                           ScaleCase{"CoarseGridWide", 100, 1920, 320, 600},
                                           ScaleCase{"CoarseGridHeight", 12, 719, 200, 43},
                                           ScaleCase{"Smallest", -32768, 1024, 1024, -32768}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, ShellReadsTheClientSizeAtEveryCall) {
    ShellOnFake s(1024, 719);
    for (int v : {0, 1, 50, 719, 1024}) {
        EXPECT_EQ(s.shell.gridX(v), v);
        EXPECT_EQ(s.shell.gridY(v), v);
    }
    s.fake.canvas().resize(800, 600);
    EXPECT_EQ(s.shell.gridX(50), 39);
    EXPECT_EQ(s.shell.gridY(719), 600);
    EXPECT_EQ(s.shell.gridY(12), 10);
}

TEST(Layout, InitLayoutStoresSizeAndPromptRowFactorOfItsGrid) {
    ShellOnFake fine(1024, 719, {1024, 719});
    ShellOnFake coarse(1024, 719, {320, 200});
    fine.shell.initLayout();
    coarse.shell.initLayout();
    EXPECT_EQ(fine.shell.storedClientWidth, 1024);
    EXPECT_EQ(fine.shell.storedClientHeight, 719);
    EXPECT_DOUBLE_EQ(fine.shell.promptRowFactor, 1.0);
    EXPECT_DOUBLE_EQ(coarse.shell.promptRowFactor, 719.0 / 200);
    EXPECT_EQ(coarse.shell.gridX(320), 1024);
    EXPECT_EQ(coarse.shell.gridX(4), 12);

    // A later resize leaves the stored values until the layout is initialised again.
    fine.fake.canvas().resize(640, 480);
    EXPECT_EQ(fine.shell.storedClientWidth, 1024);
    fine.shell.initLayout();
    EXPECT_EQ(fine.shell.storedClientWidth, 640);
    EXPECT_DOUBLE_EQ(fine.shell.promptRowFactor, 480.0 / 719);
}

// Each design value of an extent is scaled and truncated on its own: at 800 pixels on the
// 1024 grid, W / 2 − gridX(28) is 400 − 21 = 379, where gridX(512 − 28) would give 378.
struct ExtentCase {
    const char* name;
    Extent extent;
    int width, height;
    double x, y; // the extent along the client's width and along its height
};
void PrintTo(const ExtentCase& c, std::ostream* out) { *out << c.name; }
class Extents : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(Extents, AddTheClientShareAndEachTruncatedDesignValue) {
    const ExtentCase& c = GetParam();
    ShellOnFake s(c.width, c.height, {1024, 719});
    EXPECT_DOUBLE_EQ(s.shell.pixelsX(c.extent), c.x);
    EXPECT_DOUBLE_EQ(s.shell.pixelsY(c.extent), c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Sums, Extents,
    ::testing::Values(ExtentCase{"DesignValue", onGrid(14), 800, 560, 10, 10},
                      ExtentCase{"HalfWidthLessDesign", ofClient(0.5) - onGrid(28), 800, 560, 379,
                                 280 - 21},
                      ExtentCase{"TermsTruncatedOneByOne", ofClient(1) - onGrid(28) + onGrid(14),
                                 800, 560, 800 - 21 + 10, 560 - 21 + 10},
                      ExtentCase{"HalfOfAnOddWidth", ofClient(0.5) + onGrid(14), 801, 561,
                                 400.5 + 10, 280.5 + 10},
                      ExtentCase{"ClientOnly", ofClient(1), 1024, 719, 1024, 719},
                      ExtentCase{"NegativeDesignValue", onGrid(-50), 800, 560, -39, -38}),
    [](const auto& info) { return std::string(info.param.name); });

struct FontCase {
    const char* name;
    FontSizeRule rule;
    int width, height;
    double pixels;
};
void PrintTo(const FontCase& c, std::ostream* out) { *out << c.name; }
class FontSizes : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontSizes, FollowTheirRule) {
    const FontCase& c = GetParam();
    ShellOnFake s(c.width, c.height, {320, 200});
    EXPECT_DOUBLE_EQ(s.shell.fontSize(c.rule), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FontSizes,
    ::testing::Values(FontCase{"GridHeight", FontSizeRule::gridHeight(30), 1024, 719, 107},
                      FontCase{"GridHeightSmall", FontSizeRule::gridHeight(16), 800, 560, 44},
                      FontCase{"ShareOfTheWidth", FontSizeRule::clientWidth(30), 1024, 719, 38.4},
                      FontCase{"ShareOfASmallWidth", FontSizeRule::clientWidth(12), 800, 560, 12},
                      FontCase{"ShareKeepsItsFraction", FontSizeRule::clientWidth(20), 1000, 700,
                               25},
                      FontCase{"Fixed", FontSizeRule::fixed(16), 800, 560, 16}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
