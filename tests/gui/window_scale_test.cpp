// The window's default size on a screen and the conversion between logical and device pixels.
#include "window_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lab {
namespace {

constexpr QSize DESIGNED(1024, 719);

struct FitCase {
    const char* name;
    QSize available; // logical
    QSize expected;
};

class FitClientSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitClientSize, KeepsTheDesignedSizeWhereItFitsAndItsShapeWhereNot) {
    EXPECT_EQ(fitClientSize(DESIGNED, GetParam().available), GetParam().expected);
}

// Logical screens: 1920 x 1200 at 1.5 and at 2, 1920 x 1080 at 1.5 less a 48-pixel panel,
// 1024 x 768 at 1, 2048 x 1600 at 2.
INSTANTIATE_TEST_SUITE_P(
    Screens, FitClientSize,
    ::testing::Values(FitCase{"RoomyScreen", {1280, 800}, {1024, 719}},
                      FitCase{"ExactlyTheDesignAndTheChrome", {1024, 783}, {1024, 719}},
                      // 536 / 719 of the design
                      FitCase{"TooLow", {960, 600}, {763, 536}},
                      FitCase{"LaptopWithPanel", {1280, 672}, {865, 608}},
                      FitCase{"ProjectorTooLowByAFewRows", {1024, 768}, {1002, 704}},
                      FitCase{"XvfbAtTwo", {1024, 800}, {1024, 719}},
                      // 800 / 1024 of the design
                      FitCase{"TooNarrow", {800, 1200}, {800, 561}},
                      FitCase{"NoRoomAtAll", {0, 0}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A logical rectangle as the window system takes it to device pixels: its corner and its
// size each rounded, or its edges each rounded.
QRect cornerAndSize(const QRect& r, double ratio) {
    return {toDevice(r.x(), ratio), toDevice(r.y(), ratio), toDevice(r.width(), ratio),
            toDevice(r.height(), ratio)};
}
QRect edges(const QRect& r, double ratio) {
    int left = toDevice(r.x(), ratio), top = toDevice(r.y(), ratio);
    return {left, top, toDevice(r.x() + r.width(), ratio) - left,
            toDevice(r.y() + r.height(), ratio) - top};
}

class AtRatio : public ::testing::TestWithParam<double> {};

TEST_P(AtRatio, TheRepaintedLogicalAreaCoversEveryChangedDevicePixel) {
    const double ratio = GetParam();
    for (int x = 0; x < 12; ++x)
        for (int w = 1; w < 9; ++w) {
            QRect device(x, 2 * x, w, w + 1);
            QRect cover = logicalCover(device, ratio);
            EXPECT_TRUE(cornerAndSize(cover, ratio).contains(device)) << x << " " << w;
            EXPECT_TRUE(edges(cover, ratio).contains(device)) << x << " " << w;
            // and not much more: a pixel or two of the logical grid around it
            EXPECT_LE(cover.width(), std::ceil(w / ratio) + 3);
        }
}

TEST_P(AtRatio, PaintingCoversTheLogicalAreaInDevicePixels) {
    const double ratio = GetParam();
    for (int x = 0; x < 12; ++x)
        for (int w = 1; w < 9; ++w) {
            QRect logical(x, x + 1, w, w);
            QRect device = deviceCover(logical, ratio);
            EXPECT_TRUE(device.contains(cornerAndSize(logical, ratio))) << x << " " << w;
            EXPECT_TRUE(device.contains(edges(logical, ratio))) << x << " " << w;
            EXPECT_LE(device.width(), std::ceil(w * ratio) + 3);
        }
}

TEST_P(AtRatio, ControlsPlacedSideBySideStaySideBySide) {
    const double ratio = GetParam();
    for (int x = 0; x < 40; ++x) {
        QRect left = toLogical(QRect(x, 5, 17, 9), ratio);
        QRect right = toLogical(QRect(x + 17, 5, 23, 9), ratio);
        EXPECT_EQ(left.right() + 1, right.left()) << x;
        EXPECT_NEAR(left.width(), 17 / ratio, 1.0) << x;
    }
}

TEST_P(AtRatio, ControlsAtWholeLogicalPixelsKeepTheirPlaceExactly) {
    const double ratio = GetParam();
    for (int v = 0; v < 30; ++v) {
        QRect logical(v, 2 * v, v + 1, 3 * v + 1);
        EXPECT_EQ(toLogical(edges(logical, ratio), ratio), logical) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, AtRatio, ::testing::Values(1.0, 1.25, 1.5, 1.75, 2.0, 3.0),
                         [](const auto& info) {
                             return "Ratio" +
                                    std::to_string(static_cast<int>(std::lround(info.param * 100)));
                         });

} // namespace
} // namespace lab
