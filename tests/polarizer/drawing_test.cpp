// The apparatus drawing: projection, rings, polarizers and the laboratory set-up on the fake.
#include "fake_platform.h"
#include "lumetra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace lab;

namespace {

struct Size {
    int width, height;
};
const Size SIZES[] = {{1024, 719}, {800, 560}};

struct Drawn {
    FakePlatform fake;
    Lumetra lab;
    explicit Drawn(Size s = {1024, 719}) : fake(s.width, s.height), lab(fake) {
        lab.setUpLaboratory(1);
    }
    int gx(int v) const { return lab.shell.gridX(v); }
    int gy(int v) const { return lab.shell.gridY(v); }
    Colour at(double x, double y) const {
        return fake.pixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    // A point inside polarizer k's ring, clear of its axes, beams and labels.
    Colour insideRing(int k) const {
        return at(lab.polX[k] - 0.2 * lab.ringRadius, lab.polY[k] + 0.5 * lab.ringRadius);
    }
    // A point on the ring's outline, near its top.
    Colour onRing(int k) const { return at(lab.ringX[k][10], lab.ringY[k][10]); }
    bool drew(const std::string& text) const {
        return std::find(fake.texts.begin(), fake.texts.end(), text) != fake.texts.end();
    }
};

} // namespace

TEST(Drawing, BenchValuesScaleEachTermOnItsOwn) {
    for (Size s : SIZES) {
        Drawn d(s);
        EXPECT_EQ(d.lab.benchX, d.gx(132));
        EXPECT_EQ(d.lab.benchY, d.gy(335));
        EXPECT_EQ(d.lab.polX[AN], d.gx(132) + d.gx(350));
        EXPECT_EQ(d.lab.polY[AN], d.gy(335) + d.gy(99));
        EXPECT_EQ(d.lab.polX[T], d.gx(132) + d.gx(700));
        EXPECT_EQ(d.lab.polY[T], d.gy(335) + d.gy(198));
        EXPECT_EQ(d.lab.panelColumn[AN], d.gx(358));
        EXPECT_EQ(d.lab.panelColumn[T], d.gx(708));
        EXPECT_EQ(d.lab.ringRadius, d.gy(100));
        EXPECT_EQ(d.lab.angleSliderRect[AN].x, d.gx(358) + d.gx(62));
        EXPECT_EQ(d.lab.angleSliderRect[AN].y, d.gy(104));
        EXPECT_EQ(d.lab.angleSliderRect[AN].width, d.gx(240));
        EXPECT_EQ(d.lab.switchSliderRect[T].x, d.gx(708) + d.gx(62));
        EXPECT_EQ(d.lab.switchSliderRect[T].height, d.gy(40));
        EXPECT_EQ(d.lab.soundSwitch, -1.0);
        EXPECT_EQ(d.fake.fontSize(), d.gy(18)); // the notices and the ratio use it
        EXPECT_EQ(d.fake.colour(), LIGHT_BLUE);
        EXPECT_EQ(d.lab.shell.storedClientWidth, s.width);
    }
    // Each term scaled on its own: at 800 pixels T's x is gridX(132) + gridX(700) =
    // 103 + 546 = 649, one pixel left of gridX(832) = 650.
    Drawn small({800, 560});
    EXPECT_EQ(small.lab.polX[T], 649);
}

TEST(Drawing, TheBenchAtItsScaledPlaces) {
    for (Size s : SIZES) {
        Drawn d(s);
        std::string at = std::to_string(s.width) + "x" + std::to_string(s.height);
        EXPECT_EQ(d.fake.pixel(d.gx(40), d.gy(308)), ORANGE) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(40) + d.gy(30) - 4, d.gy(308)), ORANGE) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(978), d.gy(577)), RED) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(978), d.gy(577) + d.gy(30) - 4), RED) << at;
        // Black outlines of both discs.
        EXPECT_EQ(d.fake.pixel(d.gx(40), d.gy(308) + d.gy(30)), BLACK) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(978), d.gy(577) + d.gy(30)), BLACK) << at;

        // The N box from (70, 600) to (270, 660), the Z box from (748, 190) to (948, 250).
        EXPECT_EQ(d.fake.pixel(d.gx(70) + 4, d.gy(615)), BLUE) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(70) - 4, d.gy(615)), LIGHT_BLUE) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(270) - 4, d.gy(655)), BLUE) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(270) + 4, d.gy(655)), LIGHT_BLUE) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(170), d.gy(600) - 4), LIGHT_BLUE) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(170), d.gy(660)), BLACK) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(748) + 4, d.gy(245)), BLUE) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(748) - 4, d.gy(245)), LIGHT_BLUE) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(948) - 4, d.gy(195)), BLUE) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(948) + 4, d.gy(195)), LIGHT_BLUE) << at;

        // Wires: the source wire runs down at x = 40, the counter wire up at x = 978.
        EXPECT_EQ(d.fake.pixel(d.gx(40), d.gy(500)), BLACK) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(55), d.gy(630)), BLACK) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(978), d.gy(400)), BLACK) << at;
        EXPECT_EQ(d.fake.pixel(d.gx(963), d.gy(220)), BLACK) << at;
        // The beam between the polarizers and the arrowhead at the counter.
        double bx = d.gx(300),
               by = d.gy(319) + (d.gy(580) - d.gy(319)) * (bx - d.gx(70)) / (d.gx(995) - d.gx(70));
        EXPECT_EQ(d.at(bx, by), BLACK) << at;
        EXPECT_EQ(d.at((d.gx(948) + d.gx(926)) / 2.0, (d.gy(566) + d.gy(543)) / 2.0), BLACK) << at;

        // A switched-out polarizer: light blue inside, black outline.
        for (int k = PO; k <= T; ++k) {
            EXPECT_EQ(d.insideRing(k), LIGHT_BLUE) << at << " k " << k;
            EXPECT_EQ(d.onRing(k), BLACK) << at << " k " << k;
        }
        // Elsewhere the light-blue screen.
        EXPECT_EQ(d.fake.pixel(d.gx(500), d.gy(690)), LIGHT_BLUE) << at;
        EXPECT_EQ(d.fake.pixel(s.width - 1, s.height - 1), LIGHT_BLUE) << at;
    }
}

TEST(Drawing, SetUpDrawsItsTexts) {
    Drawn d;
    for (const char* text :
         {"Zahl emittierter Photonen", "  (unpolarisierte Quelle)", "Zahl passierender Photonen",
          "N", "Z", "Verhältnis Z/N: ", "Polarisator PO: Aus ", "Analysator AN: Aus ",
          "Tester T: Aus ", "PO", "AN", " T", "x", "y"})
        EXPECT_TRUE(d.drew(text)) << text;
    EXPECT_EQ(d.lab.pol[PO].statusText, "Polarisator PO: Aus ");
    EXPECT_EQ(d.lab.pol[T].statusText, "Tester T: Aus ");
    // The "N" label and the status label of AN at their places, black on light blue.
    bool black = false;
    for (int x = d.gx(280); x < d.gx(280) + 20; ++x)
        for (int y = d.gy(610); y < d.gy(610) + 30; ++y) black |= d.fake.pixel(x, y) == BLACK;
    EXPECT_TRUE(black);
}

TEST(Drawing, SwitchedInPolarizerIsYellowAndSwitchedOutIsLightBlue) {
    for (Size s : SIZES) {
        Drawn d(s);
        for (int k = PO; k <= T; ++k) {
            d.lab.drawPolarizer(k, YELLOW);
            EXPECT_EQ(d.insideRing(k), YELLOW) << k;
            EXPECT_EQ(d.onRing(k), BLACK) << k;
            // The inner beam from the centre towards the exit stays visible.
            EXPECT_EQ(d.at(d.lab.polX[k] + d.gx(20), d.lab.polY[k] + d.gy(6)), BLACK) << k;
            // The label sits on yellow.
            EXPECT_EQ(d.at(d.lab.polX[k] - d.gx(10) + 1, d.lab.polY[k] - d.gy(80) + 1), YELLOW)
                << k;
            d.lab.drawPolarizer(k, LIGHT_BLUE);
            EXPECT_EQ(d.insideRing(k), LIGHT_BLUE) << k;
            EXPECT_EQ(d.onRing(k), BLACK) << k;
            EXPECT_EQ(d.at(d.lab.polX[k] - d.gx(10) + 1, d.lab.polY[k] - d.gy(80) + 1), LIGHT_BLUE)
                << k;
        }
        EXPECT_EQ(d.fake.colour(), BLACK);
    }
}

TEST(Drawing, SwitchingOutRemovesTheDirectionBarAndTheAngleText) {
    for (Size s : SIZES) {
        Drawn d(s);
        struct Bar {
            int k;
            double x, y; // where the control panel centres the bar
        };
        const Bar bars[] = {{PO, d.lab.benchX, d.lab.benchY},
                            {AN, d.lab.benchX + d.gx(350), d.lab.benchY + d.gy(100)},
                            {T, d.lab.benchX + d.gx(700), d.lab.benchY + d.gy(200)}};
        for (const Bar& b : bars) {
            for (double degrees : {60.0, 90.0}) {
                double angle = degreesToAngle(degrees);
                double inner = d.lab.ringRadius + d.gy(9);
                d.lab.drawPolarizer(b.k, YELLOW);
                d.lab.drawDirectionLine(b.x, b.y, inner, d.lab.ringRadius + d.gy(30), 30, angle, 5,
                                        1, RED);
                PointF mid = d.lab.lastOuterEnd;
                d.lab.drawDirectionLine(b.x, b.y, inner, d.lab.ringRadius + d.gy(45), 30, angle, 5,
                                        1, RED);
                PointF outer = d.lab.lastOuterEnd;
                EXPECT_EQ(d.at(mid.x, mid.y), RED) << b.k;
                // Something standing where the panel writes the angle text.
                double column = d.lab.panelColumn[b.k];
                double left = column + d.gx(62);
                d.fake.setColour(WHITE);
                d.fake.filledRectangle(left, d.gy(20) + 45, left + d.gx(60), d.gy(60) + 45);

                d.lab.pol[b.k].anglePrev = angle;
                d.lab.drawPolarizer(b.k, LIGHT_BLUE);
                if (degrees == 90) {
                    // The bar lay on the vertical axis: the axis is drawn again, the rest of
                    // the bar's width is gone.
                    EXPECT_EQ(d.at(mid.x, mid.y), BLACK) << b.k;
                    EXPECT_EQ(d.at(mid.x + 2, mid.y), LIGHT_BLUE) << b.k;
                } else {
                    EXPECT_EQ(d.at(mid.x, mid.y), LIGHT_BLUE) << b.k;
                    EXPECT_EQ(d.at(outer.x, outer.y), LIGHT_BLUE) << b.k;
                }
                // The area from gridY(20) + 50 to gridY(60) + 40, with unscaled offsets.
                for (double y : {d.gy(20) + 50.0, d.gy(20) + d.gy(40) + 40.0})
                    for (double x : {left, left + d.gx(60)})
                        EXPECT_EQ(d.at(x, y), LIGHT_BLUE) << b.k << " " << x << "," << y;
                EXPECT_EQ(d.at(left + d.gx(30), d.gy(20) + 49.0), WHITE) << b.k;
                EXPECT_EQ(d.at(left + d.gx(30), d.gy(60) + 41.0), WHITE) << b.k;
            }
        }
    }
}

TEST(Drawing, DirectionLineFollowsTheObliqueProjection) {
    struct Case {
        double angle;
        double dx, dy; // screen vector of the unit direction
    };
    const double p = 30.0 / 180 * 3.14159;
    const Case cases[] = {
        {0, 0.5 * std::cos(p), -0.5 * std::sin(p)},
        {1.570795, 0.5 * std::cos(p) * std::cos(1.570795),
         -(std::sin(1.570795) + 0.5 * std::sin(p) * std::cos(1.570795))},
        {3.14159, -0.5 * std::cos(p), 0.5 * std::sin(p)},
        {degreesToAngle(45), 0.5 * std::cos(p) * std::cos(degreesToAngle(45)),
         -(std::sin(degreesToAngle(45)) + 0.5 * std::sin(p) * std::cos(degreesToAngle(45)))},
    };
    for (const Case& c : cases) {
        FakePlatform fake;
        Lumetra lab(fake);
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

TEST(Drawing, AxesCrossTheRingAndShowTheirLetters) {
    FakePlatform fake;
    Lumetra lab(fake);
    fake.setColour(LIGHT_BLUE);
    fake.filledRectangle(0, 0, 1023, 718);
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

TEST(Drawing, RingsHaveFortyPointsAndAClosingCopy) {
    Drawn d;
    double p = 30.0 / 180 * 3.14159;
    double r = d.lab.ringRadius;
    for (int k = PO; k <= T; ++k) {
        EXPECT_EQ(d.lab.ringX[k][40], d.lab.ringX[k][0]);
        EXPECT_EQ(d.lab.ringY[k][40], d.lab.ringY[k][0]);
        EXPECT_FLOAT_EQ(d.lab.ringX[k][0], d.lab.polX[k] + 0.5 * r * std::cos(p));
        EXPECT_FLOAT_EQ(d.lab.ringY[k][0], d.lab.polY[k] - 0.5 * r * std::sin(p));
        double phi = 6.28 * 20 / 41;
        EXPECT_FLOAT_EQ(d.lab.ringX[k][20], d.lab.polX[k] + 0.5 * r * std::cos(p) * std::cos(phi));
        EXPECT_FLOAT_EQ(d.lab.ringY[k][20],
                        d.lab.polY[k] - r * (std::sin(phi) + 0.5 * std::sin(p) * std::cos(phi)));
        // The last computed point stops short of a full turn.
        double last = 6.28 * 39 / 41;
        EXPECT_FLOAT_EQ(d.lab.ringY[k][39],
                        d.lab.polY[k] - r * (std::sin(last) + 0.5 * std::sin(p) * std::cos(last)));
    }
}

TEST(Drawing, FrameRedrawRestoresOutlineAndInnerBeam) {
    Drawn d;
    d.lab.drawPolarizer(AN, YELLOW);
    d.fake.setColour(RED);
    d.fake.setLineWidth(9);
    for (int j = 0; j < 40; ++j)
        d.fake.line(d.lab.ringX[AN][j], d.lab.ringY[AN][j], d.lab.ringX[AN][j + 1],
                    d.lab.ringY[AN][j + 1]);
    d.fake.line(d.lab.polX[AN], d.lab.polY[AN], d.lab.polX[AN] + 41, d.lab.polY[AN] + 12);
    d.lab.redrawPolarizerFrame(AN);
    EXPECT_EQ(d.onRing(AN), BLACK);
    EXPECT_EQ(d.at(d.lab.polX[AN] + 20, d.lab.polY[AN] + 6), BLACK);
    EXPECT_EQ(d.fake.colour(), BLACK);
}

TEST(Drawing, ANewSetUpAfterAResizeScalesEverything) {
    FakePlatform fake(1024, 719);
    Lumetra lab(fake);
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
