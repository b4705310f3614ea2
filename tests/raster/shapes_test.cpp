// The raster's shapes, pixel by pixel: each picture follows from the rules in canvas.h, and
// drawing a shape again in the background colour leaves nothing of it.
#include "raster_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lab;
using namespace lab::testing;

namespace {

struct ShapeCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    std::vector<std::string> expected; // 16 x 14
};

const ShapeCase SHAPES[] = {
    {"ThinLineFlatTakesBothEnds",
     [](Canvas& c) { c.line(2, 3, 12, 3); },
     {"................", "................", "................", "..###########...",
      "................", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "................"}},
    {"ThinLineDiagonal",
     [](Canvas& c) { c.line(2, 2, 7, 7); },
     {"................", "................", "..#.............", "...#............",
      "....#...........", ".....#..........", "......#.........", ".......#........",
      "................", "................", "................", "................",
      "................", "................"}},
    // One pixel per row, the nearest to the line between the end pixels; halves go left.
    {"ThinLineSteep",
     [](Canvas& c) { c.line(3, 1, 5, 7); },
     {"................", "...#............", "...#............", "....#...........",
      "....#...........", "....#...........", ".....#..........", ".....#..........",
      "................", "................", "................", "................",
      "................", "................"}},
    {"ThinLineFractionalEndsTakeTheirPixels",
     [](Canvas& c) { c.line(2.9, 4.2, 6.1, 4.8); },
     {"................", "................", "................", "................",
      "..#####.........", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "................"}},
    // Centres in [1.5, 11.5) x [3.5, 6.5): half the width beyond both ends.
    {"WideLineIsABandWithSquareEnds",
     [](Canvas& c) {
         c.setLineWidth(3);
         c.line(3, 5, 10, 5);
     },
     {"................", "................", "................", ".##########.....",
      ".##########.....", ".##########.....", "................", "................",
      "................", "................", "................", "................",
      "................", "................"}},
    {"ThinPolylineJoinsItsPoints",
     [](Canvas& c) {
         c.polyline({{2, 2}, {8, 2}, {8, 6}});
     },
     {"................", "................", "..#######.......", "........#.......",
      "........#.......", "........#.......", "........#.......", "................",
      "................", "................", "................", "................",
      "................", "................"}},
    {"ThinRectangleTakesBothCorners",
     [](Canvas& c) { c.rectangle(10, 8, 2, 3); },
     {"................", "................", "................", "..#########.....",
      "..#.......#.....", "..#.......#.....", "..#.......#.....", "..#.......#.....",
      "..#########.....", "................", "................", "................",
      "................", "................"}},
    // Bands of three pixels centred on the whole-pixel coordinates of each edge.
    {"WideRectangleIsABandAroundItsEdges",
     [](Canvas& c) {
         c.setLineWidth(3);
         c.rectangle(3, 3, 10, 7);
     },
     {"................", "................", "..##########....", "..##########....",
      "..##########....", "..###....###....", "..##########....", "..##########....",
      "..##########....", "................", "................", "................",
      "................", "................"}},
    {"WideEvenRectangle",
     [](Canvas& c) {
         c.setLineWidth(2);
         c.rectangle(2, 3, 10, 8);
     },
     {"................", "................", ".##########.....", ".##########.....",
      ".##......##.....", ".##......##.....", ".##......##.....", ".##########.....",
      ".##########.....", "................", "................", "................",
      "................", "................"}},
    // Corners rounded to whole pixels, both inside.
    {"FilledRectangleRoundsItsCorners",
     [](Canvas& c) { c.filledRectangle(6.6, 3.49, 2.4, 1.5); },
     {"................", "................", "..######........", "..######........",
      "................", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "................"}},
    {"ThinCircleNearestPixels",
     [](Canvas& c) { c.circle(10, 7, 5); },
     {"................", "................", "........#####...", ".......#.....#..",
      "......#.......#.", ".....#.........#", ".....#.........#", ".....#.........#",
      ".....#.........#", ".....#.........#", "......#.......#.", ".......#.....#..",
      "........#####...", "................"}},
    // Centres within 1.5 pixels of the radius, the inner ones strictly outside.
    {"WideCircleIsARing",
     [](Canvas& c) {
         c.setLineWidth(3);
         c.circle(7, 7, 3);
     },
     {"................", "................", "................", ".....#####......",
      "....#######.....", "...#########....", "...###...###....", "...###...###....",
      "...###...###....", "...#########....", "....#######.....", ".....#####......",
      "................", "................"}},
    {"DiscFillsItsCircle",
     [](Canvas& c) { c.disc(5, 5, 2); },
     {"................", "................", "................", "....###.........",
      "...#####........", "...#####........", "...#####........", "....###.........",
      "................", "................", "................", "................",
      "................", "................"}},
    // Pixel centres inside; an edge through a centre leaves it out on the right.
    {"PolygonTakesTheCentresInside",
     [](Canvas& c) {
         c.filledPolygon({{2, 2}, {14, 2}, {8, 12}});
     },
     {"................", "................", "..############..", "...##########...",
      "...#########....", "....########....", ".....######.....", ".....######.....",
      "......####......", "......###.......", ".......##.......", "................",
      "................", "................"}},
    {"PolygonFillsEvenOdd",
     [](Canvas& c) {
         c.filledPolygon(
             {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}, {1, 3}});
     },
     {"................", ".########.......", ".########.......", ".##....##.......",
      ".##....##.......", ".##....##.......", ".##....##.......", ".########.......",
      ".########.......", "................", "................", "................",
      "................", "................"}},
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, CoverExactlyTheirPixels) {
    Canvas canvas = inkCanvas(16, 14);
    GetParam().draw(canvas);
    EXPECT_EQ(inkRows(canvas), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Raster, Shapes, ::testing::ValuesIn(SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shapes, AThinLineIsTheSameDrawnEitherWay) {
    const double lines[][4] = {
        {2, 3, 12, 8}, {3.4, 2.6, 14.7, 9.2}, {2, 2, 10, 12}, {13, 1, 1, 13}};
    for (const auto& l : lines) {
        Canvas forth = inkCanvas(16, 14), back = inkCanvas(16, 14);
        forth.line(l[0], l[1], l[2], l[3]);
        back.line(l[2], l[3], l[0], l[1]);
        EXPECT_EQ(inkRows(forth), inkRows(back)) << l[0] << "," << l[1];
        EXPECT_EQ(forth.pixel(static_cast<int>(l[0]), static_cast<int>(l[1])), INK);
        EXPECT_EQ(forth.pixel(static_cast<int>(l[2]), static_cast<int>(l[3])), INK);
    }
}

TEST(Shapes, ACircleAroundADiscCoversExactlyItsRim) {
    for (double r : {1.0, 2.0, 2.5, 3.5, 4.2, 5.0, 6.5, 8.25, 13.7, 30.0}) {
        for (double offset : {0.0, 0.25, 0.3, 0.5, 0.75}) {
            Canvas disc = inkCanvas(80, 80), ring = inkCanvas(80, 80);
            disc.disc(40 + offset, 40 - offset, r);
            ring.circle(40 + offset, 40 - offset, r);
            EXPECT_GT(countOf(disc, INK), 0);
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 80; ++x) {
                    bool onDisc = disc.pixel(x, y) == INK, onRing = ring.pixel(x, y) == INK;
                    if (onRing && !onDisc)
                        ADD_FAILURE() << "circle outside the disc, radius " << r << " + " << offset
                                      << " at " << x << "," << y;
                    if (!onDisc || onRing) continue;
                    // Every pixel of the disc off the circle is inside, all four neighbours too.
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        if (disc.pixel(x + dx, y + dy) != INK)
                            ADD_FAILURE() << "rim off the circle, radius " << r << " + " << offset
                                          << " at " << x << "," << y;
                }
        }
    }
}

// --- erasing by drawing again -------------------------------------------------------------

struct EraseCase {
    const char* shape;
    int width;
    std::function<void(Canvas&)> draw;
};

std::vector<EraseCase> eraseCases() {
    const std::pair<const char*, std::function<void(Canvas&)>> shapes[] = {
        {"Line", [](Canvas& c) { c.line(5.3, 7.1, 50.7, 31.9); }},
        {"SteepLine", [](Canvas& c) { c.line(40, 5, 37.5, 33.25); }},
        {"Point", [](Canvas& c) { c.line(20, 20, 20, 20); }},
        {"LineTo",
         [](Canvas& c) {
             c.moveTo(3.5, 30.2);
             c.lineTo(33.3, 4.4);
             c.lineTo(55.5, 20.1);
         }},
        {"Polyline",
         [](Canvas& c) {
             c.polyline({{4, 4}, {30.5, 8.25}, {12.1, 33.3}, {50, 35}});
         }},
        {"Rectangle", [](Canvas& c) { c.rectangle(8.4, 6.6, 47.5, 30.5); }},
        {"FilledRectangle", [](Canvas& c) { c.filledRectangle(8.4, 6.6, 47.5, 30.5); }},
        {"Circle", [](Canvas& c) { c.circle(30.3, 20.7, 12.4); }},
        {"SmallCircle", [](Canvas& c) { c.circle(10, 10, 2); }},
        {"Disc", [](Canvas& c) { c.disc(30.3, 20.7, 12.4); }},
        {"Polygon",
         [](Canvas& c) {
             c.filledPolygon({{3, 35}, {20.5, 2.2}, {55.9, 30}, {30, 20}});
         }},
    };
    std::vector<EraseCase> cases;
    for (int width : {1, 3, 5})
        for (const auto& [name, draw] : shapes) cases.push_back({name, width, draw});
    return cases;
}

class ErasingByDrawingAgain : public ::testing::TestWithParam<EraseCase> {};

TEST_P(ErasingByDrawingAgain, LeavesNothing) {
    Canvas canvas = inkCanvas(60, 40);
    canvas.setLineWidth(GetParam().width);
    GetParam().draw(canvas);
    EXPECT_GT(countOf(canvas, INK), 0);
    canvas.setColour(BACK);
    GetParam().draw(canvas);
    EXPECT_EQ(countOf(canvas, INK), 0);
}

INSTANTIATE_TEST_SUITE_P(Raster, ErasingByDrawingAgain, ::testing::ValuesIn(eraseCases()),
                         [](const auto& info) {
                             return std::string(info.param.shape) + "Width" +
                                    std::to_string(info.param.width);
                         });

TEST(Shapes, AWideCircleIsARingAroundItsRadius) {
    Canvas canvas = inkCanvas(80, 80);
    canvas.setLineWidth(3);
    canvas.circle(40, 40, 20);
    EXPECT_EQ(canvas.pixel(40, 20), INK); // on the circle
    EXPECT_EQ(canvas.pixel(60, 40), INK);
    EXPECT_NE(canvas.pixel(40, 40), INK); // not filled
    EXPECT_NE(canvas.pixel(40, 16), INK); // not beyond half the width
}

TEST(Shapes, NoRadiusOrTooFewPointsDrawNothing) {
    Canvas canvas = inkCanvas(20, 20);
    canvas.circle(10, 10, 0);
    canvas.circle(10, 10, -3);
    canvas.disc(10, 10, 0);
    canvas.disc(10, 10, -3);
    canvas.filledPolygon({{1, 1}, {15, 15}});
    canvas.polyline({});
    EXPECT_EQ(countOf(canvas, INK), 0);
}

} // namespace
