// The raster canvas: wide lines, erasing by drawing again, clipping at the edges.
#include "canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace lab;

namespace {
constexpr Colour BACK = 0xFFCC99;
constexpr Colour INK = 0x0000FF;

int countOf(const Canvas& canvas, Colour colour) {
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) n += canvas.pixel(x, y) == colour;
    return n;
}
int countInk(const Canvas& canvas) { return countOf(canvas, INK); }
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

// --- texts that replace texts -----------------------------------------------------------

namespace {

struct ReplaceCase {
    std::string name;
    std::string family; // "" keeps the canvas's default font
    bool bold;
    double earlierSize;
    std::string earlier;
    double laterSize;
    std::string later;
    Colour ink;
    Colour paper;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

void drawText(Canvas& canvas, const ReplaceCase& c, double size, const std::string& text) {
    if (!c.family.empty()) canvas.setFontName(c.family);
    canvas.setFontBold(c.bold);
    canvas.setFontSize(size);
    canvas.setColour(c.ink);
    canvas.setTextBackground(c.paper);
    canvas.text(21.4, 17.6, text);
}

class TextReplacingText : public ::testing::TestWithParam<ReplaceCase> {};

// The window's background is the texts' own, so a screen on which the earlier text was
// drawn and replaced must equal one on which only the later text was ever drawn.
TEST_P(TextReplacingText, LeavesNothingOfTheEarlierOne) {
    const ReplaceCase& c = GetParam();
    Canvas replaced(240, 80, c.paper);
    drawText(replaced, c, c.earlierSize, c.earlier);
    ASSERT_GT(countOf(replaced, c.ink), 0);
    drawText(replaced, c, c.laterSize, c.later);
    Canvas only(240, 80, c.paper);
    drawText(only, c, c.laterSize, c.later);
    EXPECT_EQ(replaced.image(), only.image());
}

constexpr Colour LIGHT_BLUE_PAPER = 0xFFCC99;
constexpr Colour BLUE_PAPER = 0xFF0000;
constexpr Colour ORANGE_RED_PAPER = 0x3366FF;
constexpr Colour WHITE_INK = 0xFFFFFF;
constexpr Colour BLACK_INK = 0x000000;

const ReplaceCase REPLACE_CASES[] = {
    {"AngleFrom180To5", "", false, 18, "180°   ", 18, "5°   ", BLACK_INK, LIGHT_BLUE_PAPER},
    {"AngleFrom360To7", "", false, 18, "360°   ", 18, "7°   ", BLACK_INK, LIGHT_BLUE_PAPER},
    {"AngleFrom180To5InTimes", "times", false, 18, "180°   ", 18, "5°   ", BLACK_INK,
     LIGHT_BLUE_PAPER},
    {"CountFrom10000ToTheResetText", "", false, 30, "10000  ", 30, "0       ", WHITE_INK,
     BLUE_PAPER},
    {"CountFrom99999ToTheResetTextInTimes", "times", false, 30, "99999  ", 30, "0       ",
     WHITE_INK, BLUE_PAPER},
    {"QuestionMarksClearedByThreeBlanks", "times", true, 38.4, " ? ? ", 38.4, "   ", WHITE_INK,
     ORANGE_RED_PAPER},
    {"ALargerFontBefore", "", false, 30, "360°", 18, "0°   ", BLACK_INK, LIGHT_BLUE_PAPER},
    {"ALongerTextAfter", "", false, 18, "5°   ", 18, "180°   ", BLACK_INK, LIGHT_BLUE_PAPER},
};

INSTANTIATE_TEST_SUITE_P(Fonts, TextReplacingText, ::testing::ValuesIn(REPLACE_CASES),
                         [](const auto& info) { return info.param.name; });

} // namespace

TEST(Canvas, OnlyAnOpaqueTextAtTheSamePixelReplacesAnEarlierOne) {
    struct Case {
        const char* name;
        double x;
        bool transparent;
    };
    for (Case c : {Case{"another place", 12, false}, Case{"transparent", 10, true}}) {
        Canvas canvas(240, 80, BACK);
        canvas.setFontSize(30);
        canvas.setColour(INK);
        canvas.setTextBackground(BACK);
        canvas.text(10, 10, "10000");
        const Canvas before = canvas;
        canvas.setTransparentText(c.transparent);
        canvas.text(c.x, 10, " ");
        // The blank paints its own cell only, and a transparent one nothing at all.
        int blankEnd = c.transparent ? 0
                                     : static_cast<int>(c.x) +
                                           QFontMetrics(canvas.font()).horizontalAdvance(" ") + 1;
        int differing = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = blankEnd; x < canvas.width(); ++x)
                differing += canvas.pixel(x, y) != before.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.name;
    }
}

TEST(Canvas, WhatCoversAWholeTextEndsItsReplacing) {
    struct Case {
        const char* name;
        bool picture; // else a filled rectangle
    };
    for (Case c : {Case{"picture", true}, Case{"filled rectangle", false}}) {
        constexpr Colour COVER = 0x00FF00;
        Canvas canvas(240, 80, BACK);
        canvas.setFontSize(30);
        canvas.setColour(INK);
        canvas.setTextBackground(BACK);
        canvas.text(10, 10, "10000  ");
        if (c.picture) {
            QImage green(4, 4, QImage::Format_RGB32);
            green.fill(QColor(0, 255, 0));
            canvas.drawImage(green, 0, 0, 240, 80, QString());
        } else {
            canvas.setColour(COVER);
            canvas.filledRectangle(0, 0, 239, 79);
            canvas.setColour(INK);
        }
        canvas.text(10, 10, " ");
        // Beyond the blank the cover is left as it is.
        EXPECT_EQ(canvas.pixel(60, 25), COVER) << c.name;
        EXPECT_EQ(canvas.pixel(200, 60), COVER) << c.name;
    }
}

TEST(Canvas, FontsOfEveryWindowSizeAreNotKeptForever) {
    Canvas canvas(100, 100, BACK);
    for (int size = 8; size < 208; ++size) {
        canvas.setFontSize(size);
        canvas.text(0, 0, "1");
    }
    EXPECT_LE(canvas.fontsKept(), 16u);
    EXPECT_GE(canvas.fontsKept(), 1u);
}
