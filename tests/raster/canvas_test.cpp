// The raster canvas: wide lines, erasing by drawing again, clipping at the edges.
#include "canvas.h"

#include <gtest/gtest.h>

using namespace lab;

namespace {
constexpr Colour BACK = 0xFFCC99;
constexpr Colour INK = 0x0000FF;

int countInk(const Canvas& canvas) {
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) n += canvas.pixel(x, y) == INK;
    return n;
}
} // namespace

TEST(Canvas, AWideLineIsABandOfItsWidthWithSquareEnds) {
    Canvas canvas(60, 40, BACK);
    canvas.setColour(INK);
    canvas.setLineWidth(3);
    canvas.line(10, 20, 30, 20);
    // Three rows, reaching 1.5 pixels beyond both ends: the pixels whose centres lie in
    // [8.5, 31.5) × [18.5, 21.5).
    for (int y = 17; y <= 23; ++y) EXPECT_EQ(canvas.pixel(20, y) == INK, y >= 18 && y <= 20) << y;
    EXPECT_EQ(canvas.pixel(8, 19), INK);
    EXPECT_EQ(canvas.pixel(30, 19), INK);
    EXPECT_NE(canvas.pixel(7, 19), INK);
    EXPECT_NE(canvas.pixel(31, 19), INK);
    EXPECT_EQ(countInk(canvas), 3 * 23);
}

TEST(Canvas, DrawingAgainInTheBackgroundErasesExactly) {
    struct Case {
        int width;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {3, 5.3, 7.1, 50.7, 31.9}, {5, 40, 5, 12.5, 33.25}, {3, 20, 20, 20, 20}, {1, 3, 3, 55, 36}};
    for (const Case& c : cases) {
        Canvas canvas(60, 40, BACK);
        canvas.setColour(INK);
        canvas.setLineWidth(c.width);
        canvas.line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_GT(countInk(canvas), 0) << c.width;
        canvas.setColour(BACK);
        canvas.line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(countInk(canvas), 0) << c.width << " " << c.x1;
    }
}

TEST(Canvas, WideShapesAreClippedAtTheWindowEdge) {
    Canvas canvas(20, 20, BACK);
    canvas.setColour(INK);
    canvas.setLineWidth(5);
    canvas.line(-30, -5, 50, 25);
    canvas.polyline({{-10, 10}, {10, 30}, {30, 10}, {10, -10}, {-10, 10}});
    canvas.circle(0, 0, 15);
    // Only what lies inside is drawn: the line's band crosses the whole window.
    EXPECT_EQ(canvas.pixel(10, 10), INK);
    EXPECT_EQ(canvas.pixel(0, 0), INK);
    EXPECT_NE(canvas.pixel(5, 18), INK);
}

TEST(Canvas, AWideCircleIsARingAroundItsRadius) {
    Canvas canvas(80, 80, BACK);
    canvas.setColour(INK);
    canvas.setLineWidth(3);
    canvas.circle(40, 40, 20);
    EXPECT_EQ(canvas.pixel(40, 20), INK); // on the circle
    EXPECT_EQ(canvas.pixel(60, 40), INK);
    EXPECT_NE(canvas.pixel(40, 40), INK); // not filled
    EXPECT_NE(canvas.pixel(40, 16), INK); // not beyond half the width
}
