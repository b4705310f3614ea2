// The apparatus drawing: projection, rings, polarizers and the laboratory set-up on the fake.
#include "lumetra_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

using namespace lab;
using lab::testing::LumetraTest;
using lab::testing::LumetraTestWithParam;
using lab::testing::rowName;

namespace {

struct Size {
    int width, height;
};
void PrintTo(const Size& s, std::ostream* out) { *out << s.width << "x" << s.height; }
std::string sizeName(const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}
const Size SIZES[] = {{1024, 719}, {800, 560}};

// The laboratory of experiment 1 drawn on a window of the row's size.
class Drawing : public LumetraTestWithParam<Size> {
protected:
    void SetUp() override {
        useWindow(GetParam().width, GetParam().height);
        lab.setUpLaboratory(1);
    }
};

class DrawingPrimitives : public LumetraTest {
protected:
    // A light-blue ground for primitives drawn on their own.
    void ground() {
        fake.setColour(LIGHT_BLUE);
        fake.filledRectangle(0, 0, 1023, 718);
    }
};

TEST_P(Drawing, BenchValuesScaleEachTermOnItsOwn) {
    const Size s = GetParam();
    EXPECT_EQ(lab.benchX, gx(132));
    EXPECT_EQ(lab.benchY, gy(335));
    EXPECT_EQ(lab.polX[AN], gx(132) + gx(350));
    EXPECT_EQ(lab.polY[AN], gy(335) + gy(99));
    EXPECT_EQ(lab.polX[T], gx(132) + gx(700));
    EXPECT_EQ(lab.polY[T], gy(335) + gy(198));
    EXPECT_EQ(lab.panelColumn[AN], gx(358));
    EXPECT_EQ(lab.panelColumn[T], gx(708));
    EXPECT_EQ(lab.ringRadius, gy(100));
    EXPECT_EQ(lab.angleSliderRect[AN].x, gx(358) + gx(62));
    EXPECT_EQ(lab.angleSliderRect[AN].y, gy(104));
    EXPECT_EQ(lab.angleSliderRect[AN].width, gx(240));
    EXPECT_EQ(lab.switchSliderRect[T].x, gx(708) + gx(62));
    EXPECT_EQ(lab.switchSliderRect[T].height, gy(40));
    EXPECT_EQ(lab.soundSwitch, -1.0);
    EXPECT_EQ(fake.fontSize(), gy(18)); // the notices and the ratio use it
    EXPECT_EQ(fake.colour(), LIGHT_BLUE);
    EXPECT_EQ(lab.shell.storedClientWidth, s.width);
}

TEST_P(Drawing, TheBenchAtItsScaledPlaces) {
    const Size s = GetParam();
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    EXPECT_EQ(fake.pixel(gx(40), gy(308)), ORANGE) << size;
    EXPECT_EQ(fake.pixel(gx(40) + gy(30) - 4, gy(308)), ORANGE) << size;
    EXPECT_EQ(fake.pixel(gx(978), gy(577)), RED) << size;
    EXPECT_EQ(fake.pixel(gx(978), gy(577) + gy(30) - 4), RED) << size;
    // Black outlines of both discs.
    EXPECT_EQ(fake.pixel(gx(40), gy(308) + gy(30)), BLACK) << size;
    EXPECT_EQ(fake.pixel(gx(978), gy(577) + gy(30)), BLACK) << size;

    // The N box from (70, 600) to (270, 660), the Z box from (748, 190) to (948, 250).
    EXPECT_EQ(fake.pixel(gx(70) + 4, gy(615)), BLUE) << size;
    EXPECT_EQ(fake.pixel(gx(70) - 4, gy(615)), LIGHT_BLUE) << size;
    EXPECT_EQ(fake.pixel(gx(270) - 4, gy(655)), BLUE) << size;
    EXPECT_EQ(fake.pixel(gx(270) + 4, gy(655)), LIGHT_BLUE) << size;
    EXPECT_EQ(fake.pixel(gx(170), gy(600) - 4), LIGHT_BLUE) << size;
    EXPECT_EQ(fake.pixel(gx(170), gy(660)), BLACK) << size;
    EXPECT_EQ(fake.pixel(gx(748) + 4, gy(245)), BLUE) << size;
    EXPECT_EQ(fake.pixel(gx(748) - 4, gy(245)), LIGHT_BLUE) << size;
    EXPECT_EQ(fake.pixel(gx(948) - 4, gy(195)), BLUE) << size;
    EXPECT_EQ(fake.pixel(gx(948) + 4, gy(195)), LIGHT_BLUE) << size;

    // Wires: the source wire runs down at x = 40, the counter wire up at x = 978.
    EXPECT_EQ(fake.pixel(gx(40), gy(500)), BLACK) << size;
    EXPECT_EQ(fake.pixel(gx(55), gy(630)), BLACK) << size;
    EXPECT_EQ(fake.pixel(gx(978), gy(400)), BLACK) << size;
    EXPECT_EQ(fake.pixel(gx(963), gy(220)), BLACK) << size;
    // The beam between the polarizers and the arrowhead at the counter.
    double bx = gx(300), by = gy(319) + (gy(580) - gy(319)) * (bx - gx(70)) / (gx(995) - gx(70));
    EXPECT_EQ(at(bx, by), BLACK) << size;
    EXPECT_EQ(at((gx(948) + gx(926)) / 2.0, (gy(566) + gy(543)) / 2.0), BLACK) << size;

    // A switched-out polarizer: light blue inside, black outline.
    for (int k = PO; k <= T; ++k) {
        EXPECT_EQ(insideRing(k), LIGHT_BLUE) << size << " k " << k;
        EXPECT_EQ(onRing(k), BLACK) << size << " k " << k;
    }
    // Elsewhere the light-blue screen.
    EXPECT_EQ(fake.pixel(gx(500), gy(690)), LIGHT_BLUE) << size;
    EXPECT_EQ(fake.pixel(s.width - 1, s.height - 1), LIGHT_BLUE) << size;
}

TEST_P(Drawing, SetUpDrawsItsTexts) {
    for (const char* text :
         {"Zahl emittierter Photonen", "  (unpolarisierte Quelle)", "Zahl passierender Photonen",
          "N", "Z", "Verhältnis Z/N: ", "Polarisator PO: Aus ", "Analysator AN: Aus ",
          "Tester T: Aus ", "PO", "AN", " T", "x", "y"})
        EXPECT_TRUE(drew(text)) << text;
    EXPECT_EQ(lab.pol[PO].statusText, "Polarisator PO: Aus ");
    EXPECT_EQ(lab.pol[T].statusText, "Tester T: Aus ");
    // The "N" label and the status label of AN at their places, black on light blue.
    bool black = false;
    for (int x = gx(280); x < gx(280) + 20; ++x)
        for (int y = gy(610); y < gy(610) + 30; ++y) black |= fake.pixel(x, y) == BLACK;
    EXPECT_TRUE(black);
}

TEST_P(Drawing, SwitchedInPolarizerIsYellowAndSwitchedOutIsLightBlue) {
    for (int k = PO; k <= T; ++k) {
        lab.drawPolarizer(k, YELLOW);
        EXPECT_EQ(insideRing(k), YELLOW) << k;
        EXPECT_EQ(onRing(k), BLACK) << k;
        // The inner beam from the centre towards the exit stays visible.
        EXPECT_EQ(at(lab.polX[k] + gx(20), lab.polY[k] + gy(6)), BLACK) << k;
        // The label sits on yellow.
        EXPECT_EQ(at(lab.polX[k] - gx(10) + 1, lab.polY[k] - gy(80) + 1), YELLOW) << k;
        lab.drawPolarizer(k, LIGHT_BLUE);
        EXPECT_EQ(insideRing(k), LIGHT_BLUE) << k;
        EXPECT_EQ(onRing(k), BLACK) << k;
        EXPECT_EQ(at(lab.polX[k] - gx(10) + 1, lab.polY[k] - gy(80) + 1), LIGHT_BLUE) << k;
    }
    EXPECT_EQ(fake.colour(), BLACK);
}

TEST_P(Drawing, SwitchingOutRemovesTheDirectionBarAndTheAngleText) {
    struct Bar {
        int k;
        double x, y; // where the control panel centres the bar
    };
    const Bar bars[] = {{PO, lab.benchX, lab.benchY},
                        {AN, lab.benchX + gx(350), lab.benchY + gy(100)},
                        {T, lab.benchX + gx(700), lab.benchY + gy(200)}};
    for (const Bar& b : bars) {
        for (double degrees : {60.0, 90.0}) {
            double angle = degreesToAngle(degrees);
            double inner = lab.ringRadius + gy(9);
            lab.drawPolarizer(b.k, YELLOW);
            lab.drawDirectionLine(b.x, b.y, inner, lab.ringRadius + gy(30), 30, angle, 5, 1, RED);
            PointF mid = lab.lastOuterEnd;
            lab.drawDirectionLine(b.x, b.y, inner, lab.ringRadius + gy(45), 30, angle, 5, 1, RED);
            PointF outer = lab.lastOuterEnd;
            EXPECT_EQ(at(mid.x, mid.y), RED) << b.k;
            // Something standing where the panel writes the angle text.
            double column = lab.panelColumn[b.k];
            double left = column + gx(62);
            fake.setColour(WHITE);
            fake.filledRectangle(left, gy(20) + 45, left + gx(60), gy(60) + 45);

            lab.pol[b.k].anglePrev = angle;
            lab.drawPolarizer(b.k, LIGHT_BLUE);
            if (degrees == 90) {
                // The bar lay on the vertical axis: the axis is drawn again, the rest of
                // the bar's width is gone.
                EXPECT_EQ(at(mid.x, mid.y), BLACK) << b.k;
                EXPECT_EQ(at(mid.x + 2, mid.y), LIGHT_BLUE) << b.k;
            } else {
                EXPECT_EQ(at(mid.x, mid.y), LIGHT_BLUE) << b.k;
                EXPECT_EQ(at(outer.x, outer.y), LIGHT_BLUE) << b.k;
            }
            // The area from gridY(20) + 50 to gridY(60) + 40, with unscaled offsets.
            for (double y : {gy(20) + 50.0, gy(20) + gy(40) + 40.0})
                for (double x : {left, left + gx(60)})
                    EXPECT_EQ(at(x, y), LIGHT_BLUE) << b.k << " " << x << "," << y;
            EXPECT_EQ(at(left + gx(30), gy(20) + 49.0), WHITE) << b.k;
            EXPECT_EQ(at(left + gx(30), gy(60) + 41.0), WHITE) << b.k;
        }
    }
}

// The screen vector of a unit direction at `angle` in a polarizer's plane.
struct DirectionCase {
    const char* name;
    double angle;
};
void PrintTo(const DirectionCase& c, std::ostream* out) { *out << c.name; }
class DirectionLine : public LumetraTestWithParam<DirectionCase> {};

TEST_P(DirectionLine, FollowsTheObliqueProjection) {
    const double p = 30.0 / 180 * 3.14159;
    struct {
        double angle, dx, dy;
    } c{GetParam().angle, 0.5 * std::cos(p) * std::cos(GetParam().angle),
        -(std::sin(GetParam().angle) + 0.5 * std::sin(p) * std::cos(GetParam().angle))};
    {
        fake.setColour(LIGHT_BLUE);
        fake.filledRectangle(0, 0, 1023, 718);
        lab.drawDirectionLine(500, 400, 50, 150, 30, c.angle, 5, 1, RED);
        EXPECT_NEAR(lab.lastOuterEnd.x, 500 + 150 * c.dx, 1e-3) << c.angle;
        EXPECT_NEAR(lab.lastOuterEnd.y, 400 + 150 * c.dy, 1e-3) << c.angle;
        int mx = static_cast<int>(std::lround(500 + 100 * c.dx));
        int my = static_cast<int>(std::lround(400 + 100 * c.dy));
        EXPECT_EQ(fake.pixel(mx, my), RED) << c.angle;
        // Nothing inside the inner distance.
        EXPECT_EQ(fake.pixel(500 + static_cast<int>(std::lround(25 * c.dx)),
                             400 + static_cast<int>(std::lround(25 * c.dy))),
                  LIGHT_BLUE)
            << c.angle;
        EXPECT_EQ(fake.colour(), BLACK);
        lab.drawDirectionLine(500, 400, 50, 150, 30, c.angle, 5, 0, RED);
        EXPECT_NE(fake.pixel(mx, my), RED) << c.angle;
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, DirectionLine,
                         ::testing::Values(DirectionCase{"Depth", 0}, DirectionCase{"Up", 1.570795},
                                           DirectionCase{"Back", 3.14159},
                                           DirectionCase{"At45Degrees", degreesToAngle(45)}),
                         rowName<DirectionCase>);

TEST_F(DrawingPrimitives, AxesCrossTheRingAndShowTheirLetters) {
    ground();
    lab.drawAxes(500, 400);
    // Vertical axis from 180 below to 180 above; depth axis only from 100 to 180 out.
    for (int dy : {-170, -50, 0, 50, 170}) EXPECT_EQ(fake.pixel(500, 400 + dy), BLACK) << dy;
    EXPECT_EQ(fake.pixel(500, 400 - 190), LIGHT_BLUE);
    double p = 30.0 / 180 * 3.14159;
    PointF d{0.5 * std::cos(p), -0.5 * std::sin(p)};
    for (int r : {-150, 150})
        EXPECT_EQ(fake.pixel(static_cast<int>(std::lround(500 + r * d.x)),
                             static_cast<int>(std::lround(400 + r * d.y))),
                  BLACK)
            << r;
    EXPECT_EQ(fake.pixel(static_cast<int>(std::lround(500 + 60 * d.x)),
                         static_cast<int>(std::lround(400 + 60 * d.y)) - 3),
              LIGHT_BLUE);
    ASSERT_EQ(fake.texts.size(), 2u);
    EXPECT_EQ(fake.texts[0], "y");
    EXPECT_EQ(fake.texts[1], "x");
}

TEST_P(Drawing, RingsHaveFortyPointsAndAClosingCopy) {
    double p = 30.0 / 180 * 3.14159;
    double r = lab.ringRadius;
    for (int k = PO; k <= T; ++k) {
        EXPECT_EQ(lab.ringX[k][40], lab.ringX[k][0]);
        EXPECT_EQ(lab.ringY[k][40], lab.ringY[k][0]);
        EXPECT_FLOAT_EQ(lab.ringX[k][0], lab.polX[k] + 0.5 * r * std::cos(p));
        EXPECT_FLOAT_EQ(lab.ringY[k][0], lab.polY[k] - 0.5 * r * std::sin(p));
        double phi = 6.28 * 20 / 41;
        EXPECT_FLOAT_EQ(lab.ringX[k][20], lab.polX[k] + 0.5 * r * std::cos(p) * std::cos(phi));
        EXPECT_FLOAT_EQ(lab.ringY[k][20],
                        lab.polY[k] - r * (std::sin(phi) + 0.5 * std::sin(p) * std::cos(phi)));
        // The last computed point stops short of a full turn.
        double last = 6.28 * 39 / 41;
        EXPECT_FLOAT_EQ(lab.ringY[k][39],
                        lab.polY[k] - r * (std::sin(last) + 0.5 * std::sin(p) * std::cos(last)));
    }
}

TEST_P(Drawing, FrameRedrawRestoresOutlineAndInnerBeam) {
    lab.drawPolarizer(AN, YELLOW);
    fake.setColour(RED);
    fake.setLineWidth(9);
    for (int j = 0; j < 40; ++j)
        fake.line(lab.ringX[AN][j], lab.ringY[AN][j], lab.ringX[AN][j + 1], lab.ringY[AN][j + 1]);
    fake.line(lab.polX[AN], lab.polY[AN], lab.polX[AN] + 41, lab.polY[AN] + 12);
    lab.redrawPolarizerFrame(AN);
    EXPECT_EQ(onRing(AN), BLACK);
    EXPECT_EQ(at(lab.polX[AN] + 20, lab.polY[AN] + 6), BLACK);
    EXPECT_EQ(fake.colour(), BLACK);
}

TEST_F(DrawingPrimitives, ANewSetUpAfterAResizeScalesEverything) {
    lab.setUpLaboratory(1);
    fake.scriptResize(0, 800, 560);
    fake.advance(0);
    lab.setUpLaboratory(1);
    EXPECT_EQ(lab.shell.storedClientWidth, 800);
    EXPECT_EQ(lab.benchX, lab.shell.gridX(132));
    EXPECT_EQ(fake.pixel(lab.shell.gridX(978), lab.shell.gridY(577)), RED);
    // The Z box of the larger picture is gone; the new one is at its scaled place.
    EXPECT_EQ(fake.pixel(755, 240), LIGHT_BLUE);
    EXPECT_EQ(fake.pixel(lab.shell.gridX(748) + 4, lab.shell.gridY(245)), BLUE);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Drawing, ::testing::ValuesIn(SIZES), sizeName);

// Each term scaled on its own: at 800 pixels T's x is gridX(132) + gridX(700) = 103 + 546 =
// 649, one pixel left of gridX(832) = 650.
TEST_F(DrawingPrimitives, TermsOfABenchPlaceAreScaledOneByOne) {
    useWindow(800, 560);
    lab.setUpLaboratory(1);
    EXPECT_EQ(lab.polX[T], 649);
}

} // namespace
