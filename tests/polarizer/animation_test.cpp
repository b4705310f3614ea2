// The photon animation: sprites, the flash, the flights and their stop tests, the beam stubs.
#include "fake_platform.h"
#include "lumetra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace lab;

namespace {

// The fake, recording every image put and able to look at the screen right after it.
class RecordingFake : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    struct Put {
        int x, y, width, height;
        std::int64_t timeMs;
    };
    std::vector<Put> puts;
    std::function<void()> afterPut;
    int lines = 0;
    void putImage(int x, int y, const ScreenImage& image) override {
        FakePlatform::putImage(x, y, image);
        puts.push_back({x, y, image.width, image.height, now()});
        if (afterPut) afterPut();
    }
    void line(double x1, double y1, double x2, double y2) override {
        ++lines;
        FakePlatform::line(x1, y1, x2, y2);
    }
    void polyline(const std::vector<PointF>& points) override {
        ++lines;
        FakePlatform::polyline(points);
    }
    std::vector<Colour> screen() {
        return saveImage(0, 0, clientWidth() - 1, clientHeight() - 1).pixels;
    }
};

struct Animated {
    RecordingFake fake;
    Lumetra lab;
    explicit Animated(int width = 1024, int height = 719) : fake(width, height), lab(fake) {
        lab.setUpLaboratory(1);
        lab.prepareSprites();
        fake.puts.clear();
        fake.lines = 0;
        lab.tempo = 1.0;
    }
    int gx(int v) const { return lab.shell.gridX(v); }
    int gy(int v) const { return lab.shell.gridY(v); }
};

struct FlightCase {
    int k;
    int positions;
    int divisor;
};
const FlightCase FLIGHTS[] = {{1, 11, 10}, {2, 10, 10}, {3, 5, 5}};

// Start and end of flight k in pixels.
void flightEnds(const Animated& a, int k, double& sx, double& sy, double& ex, double& ey) {
    const Lumetra& l = a.lab;
    if (k == 1) {
        sx = l.benchX + a.gx(41), sy = l.benchY + a.gy(11);
        ex = l.polX[AN] - a.gx(65), ey = l.polY[AN] - a.gy(18);
    } else if (k == 2) {
        sx = l.benchX + a.gx(391), sy = l.benchY + a.gy(112);
        ex = l.polX[T] - a.gx(43), ey = l.polY[T] - a.gy(12);
    } else {
        sx = l.benchX + a.gx(741), sy = l.benchY + a.gy(210);
        ex = a.gx(948), ey = a.gy(566);
    }
}

int px(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

TEST(PhotonSprite, DiscOutlineAndStrokeOnTheBackgroundAndNoTrace) {
    struct Case {
        int k;
        Colour disc;
    };
    for (Case c : {Case{PO, YELLOW}, Case{AN, BLUE}, Case{T, RED}}) {
        Animated a;
        std::vector<Colour> before = a.fake.screen();
        double half = a.gx(20), r = a.gx(10);
        a.lab.makePhotonSprite(c.k, half, r, 30, 1.570795); // polarized straight up
        EXPECT_EQ(a.fake.screen(), before) << c.k;
        EXPECT_EQ(a.lab.spriteHalf, half);
        const ScreenImage& s = a.lab.sprite[c.k];
        ASSERT_EQ(s.width, 2 * 20 + 1);
        ASSERT_EQ(s.height, 2 * 20 + 1);
        auto at = [&](int x, int y) { return s.pixels[static_cast<size_t>(y * s.width + x)]; };
        EXPECT_EQ(at(20, 20), c.disc) << c.k;
        EXPECT_EQ(at(20 - 10, 20), BLACK) << c.k;      // the outline at the rim
        EXPECT_EQ(at(20, 20 - 15), RED) << c.k;        // the stroke, up from the rim
        EXPECT_EQ(at(20, 20 + 15), LIGHT_BLUE) << c.k; // only outward along the direction
        EXPECT_EQ(at(0, 0), LIGHT_BLUE) << c.k;
        EXPECT_EQ(at(40, 40), LIGHT_BLUE) << c.k;
    }
}

TEST(PhotonSprite, NoDirectionLeavesATrace) {
    // A stroke along some directions reaches past the square of twice the sprite's half
    // width (the projection stretches it, and it has a width of its own).
    for (int size : {1024, 1600}) {
        Animated a(size, size * 719 / 1024);
        std::vector<Colour> before = a.fake.screen();
        for (int degrees = 0; degrees < 360; degrees += 5) {
            a.lab.makePhotonSprite(PO, a.gx(20), a.gx(10), 30, degreesToAngle(degrees));
            ASSERT_EQ(a.fake.screen(), before) << size << " " << degrees;
        }
    }
}

TEST(PhotonSprite, ScratchSquareIsClippedAtTheWindowEdge) {
    // At 1024 pixels the saved square starts left of the window (30 − 40 and a margin).
    Animated a;
    std::vector<Colour> before = a.fake.screen();
    a.lab.makePhotonSprite(AN, a.gx(20), a.gx(10), 30, 0.0);
    EXPECT_EQ(a.fake.screen(), before);
    ASSERT_FALSE(a.fake.puts.empty());
    EXPECT_LT(a.fake.puts.back().x, -10);
    // A smaller window keeps the square inside.
    Animated small(640, 450);
    before = small.fake.screen();
    small.lab.makePhotonSprite(T, small.gx(20), small.gx(10), 30, 2.0);
    EXPECT_EQ(small.fake.screen(), before);
    EXPECT_EQ(small.lab.sprite[T].width, 2 * small.gx(20) + 1);
}

TEST(Flash, BoltIsYellowFor55MsThenTheSourceIsOrangeAgain) {
    Animated a;
    a.fake.setLineWidth(3);
    std::vector<Colour> before = a.fake.screen();
    // Middle of the stroke from (35, 307) to (47, 307).
    int x = a.gx(41), y = a.gy(307);
    EXPECT_EQ(a.fake.pixel(x, y), ORANGE);
    Colour during = 0;
    a.fake.scriptAction(30, [&] { during = a.fake.pixel(x, y); });
    a.lab.flashSource();
    EXPECT_EQ(during, YELLOW);
    EXPECT_EQ(a.fake.now(), 55);
    EXPECT_EQ(a.fake.screen(), before);
}

TEST(Flight, EveryStepAndTheWholeFlightRestoreTheScreen) {
    for (int size : {0, 1}) {
        for (const FlightCase& f : FLIGHTS) {
            Animated a(size ? 800 : 1024, size ? 560 : 719);
            std::vector<Colour> before = a.fake.screen();
            int restored = 0, shown = 0;
            a.fake.afterPut = [&] {
                // Puts alternate: the sprite, then the saved background.
                if (a.fake.puts.size() % 2 == 0)
                    restored += a.fake.screen() == before;
                else
                    shown += a.fake.screen() != before;
            };
            a.lab.flyPhoton(f.k);
            EXPECT_EQ(a.fake.puts.size(), 2u * f.positions) << f.k;
            EXPECT_EQ(restored, f.positions) << f.k;
            EXPECT_EQ(shown, f.positions) << f.k;
            EXPECT_EQ(a.fake.screen(), before) << f.k;
            EXPECT_EQ(a.fake.now(), 40 * f.positions) << f.k; // tempo 1.0: 40 ms a position
        }
    }
}

TEST(Flight, PositionsRunFromTheStartAndOnlyFlightOneReachesItsEnd) {
    for (const FlightCase& f : FLIGHTS) {
        Animated a;
        a.lab.flyPhoton(f.k);
        double sx, sy, ex, ey;
        flightEnds(a, f.k, sx, sy, ex, ey);
        int h = a.gx(20);
        ASSERT_EQ(a.fake.puts.size(), 2u * f.positions);
        for (int i = 0; i < f.positions; ++i) {
            const auto& put = a.fake.puts[static_cast<size_t>(2 * i)];
            double x = sx + i * (ex - sx) / f.divisor, y = sy + i * (ey - sy) / f.divisor;
            EXPECT_EQ(put.x, px(x) - h) << f.k << " " << i;
            EXPECT_EQ(put.y, px(y) - h) << f.k << " " << i;
            EXPECT_EQ(put.width, 2 * h + 1);
        }
        const auto& last = a.fake.puts[a.fake.puts.size() - 2];
        bool reachesEnd = last.x == px(ex) - h && last.y == px(ey) - h;
        EXPECT_EQ(reachesEnd, f.k == 1) << f.k;
    }
}

TEST(Flight, PauseFollowsTheTempo) {
    struct Case {
        double tempo;
        int ms;
    };
    for (Case c : {Case{5.0, 200}, Case{1.0, 40}, Case{0.05, 2}}) {
        Animated a;
        a.lab.tempo = c.tempo;
        EXPECT_EQ(a.lab.flightPauseMs(), c.ms);
        a.lab.flyPhoton(3);
        EXPECT_EQ(a.fake.now(), 5 * c.ms) << c.tempo;
        EXPECT_EQ(a.fake.puts[1].timeMs - a.fake.puts[0].timeMs, c.ms) << c.tempo;
    }
    // A change of tempo during a flight takes effect from the next position.
    Animated a;
    a.lab.tempo = 5.0;
    a.fake.scriptAction(100, [&] { a.lab.tempo = 1.0; });
    a.lab.flyPhoton(3);
    EXPECT_EQ(a.fake.now(), 200 + 4 * 40);
}

TEST(Flight, StopTestsEndTheFlightWithTheScreenRestored) {
    struct Case {
        const char* name;
        std::function<void(Animated&)> arrange;
        int k;
        int positions;
    };
    const Case cases[] = {
        {"both buttons from 50 ms", [](Animated& a) { a.fake.scriptMouse(50, 100000, MOUSE_BOTH); },
         1, 2},
        {"both buttons held before", [](Animated& a) { a.fake.scriptMouse(0, 100000, MOUSE_BOTH); },
         2, 0},
        {"left button alone goes on",
         [](Animated& a) { a.fake.scriptMouse(0, 100000, MOUSE_LEFT); }, 3, 5},
        {"interrupt flag", [](Animated& a) { a.lab.interruptFlag = -1.0; }, 1, 1},
        {"quit during the flight",
         [](Animated& a) { a.fake.scriptAction(90, [&a] { a.lab.shell.quitMark = "*"; }); }, 2, 3},
        {"close before", [](Animated& a) { a.fake.scriptClose(0); }, 3, 0},
        {"PO switched in this pass", [](Animated& a) { a.lab.pol[PO].isOn = true; }, 2, 0},
        {"switched-in AN turned",
         [](Animated& a) {
             a.lab.pol[AN].isOn = a.lab.pol[AN].isOnPrev = true;
             a.lab.pol[AN].angle = 0.5;
         },
         2, 0},
        {"switched-out T's angle moved", [](Animated& a) { a.lab.pol[T].angle = 0.5; }, 2, 10},
        {"switch change leaves flight 1", [](Animated& a) { a.lab.pol[PO].isOn = true; }, 1, 11},
    };
    for (const Case& c : cases) {
        Animated a;
        std::vector<Colour> before = a.fake.screen();
        c.arrange(a);
        a.lab.flyPhoton(c.k);
        EXPECT_EQ(a.fake.puts.size(), 2u * c.positions) << c.name;
        EXPECT_EQ(a.fake.screen(), before) << c.name;
    }
}

TEST(Flight, MenuCommandsRunInsideTheFlight) {
    Animated a;
    int item = -1;
    std::vector<std::size_t> putsAtCommand;
    a.fake.setMenuHandler([&](int i) {
        item = i;
        putsAtCommand.push_back(a.fake.puts.size());
    });
    a.fake.scriptMenu(100, 18);
    a.lab.flyPhoton(2);
    EXPECT_EQ(item, 18);
    // Delivered between positions, never while the sprite is on screen.
    ASSERT_EQ(putsAtCommand.size(), 1u);
    EXPECT_EQ(putsAtCommand[0] % 2, 0u);
    EXPECT_EQ(a.fake.puts.size(), 20u);
}

TEST(PhotonRun, CountedPhotonFliesThreeTimesFor26Pauses) {
    Animated a;
    a.lab.photonPicture = 1;
    a.lab.tempo = 5.0;
    std::vector<Colour> before = a.fake.screen();
    a.fake.forcedRandom = {0.1, 0.1, 0.1, 0.1};
    a.lab.photonStep();
    EXPECT_EQ(a.lab.Z, 1);
    EXPECT_EQ(a.fake.puts.size(), 2u * 26);
    EXPECT_EQ(a.fake.now(), 55 + 26 * 200);
    // Only the counter texts changed: the bench is as before.
    std::vector<Colour> after = a.fake.screen();
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    ASSERT_GT(changed, 0);
    int w = a.fake.clientWidth();
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
        bool inTexts = (y >= a.gy(605) && y < a.gy(660) && x >= a.gx(130) && x < a.gx(270)) ||
                       (y >= a.gy(197) && y < a.gy(250) && x >= a.gx(800) && x < a.gx(948)) ||
                       (y >= a.gy(272) && y < a.gy(300) && x >= a.gx(878));
        ASSERT_TRUE(inTexts) << x << "," << y;
    }
}

TEST(PhotonRun, WithoutThePhotonPictureOnlyTheFlashIsDrawn) {
    Animated a;
    a.lab.photonPicture = -1;
    a.fake.forcedRandom = {0.1, 0.1, 0.1, 0.1};
    a.lab.photonStep();
    EXPECT_EQ(a.lab.Z, 1);
    EXPECT_TRUE(a.fake.puts.empty());
    EXPECT_EQ(a.fake.lines, 4); // the bolt twice: one polyline and one line each
    EXPECT_EQ(a.fake.now(), 55);
}

TEST(PhotonRun, ASetUpChangeShowsFlightOneButNotFlightTwo) {
    Animated a;
    a.lab.photonPicture = 1;
    a.lab.pol[AN].isOn = true; // switched in at this pass; at 0° like PO's carried angle
    a.fake.forcedRandom = {0.1, 0.1, 0.1, 0.1};
    a.lab.photonStep();
    EXPECT_EQ(a.fake.puts.size(), 2u * (11 + 0 + 5));
}

TEST(BeamStubs, RepaintTheBeamAtThePolarizers) {
    for (int size : {0, 1}) {
        Animated a(size ? 800 : 1024, size ? 560 : 719);
        // Cover the stubs as a polarizer redraw might.
        for (int k = PO; k <= T; ++k) a.lab.drawPolarizer(k, YELLOW);
        a.fake.setColour(LIGHT_BLUE);
        struct Stub {
            double x1, y1, x2, y2;
        };
        const Lumetra& l = a.lab;
        std::vector<Stub> stubs;
        for (int i = PO; i <= T; ++i)
            stubs.push_back({l.polX[i] - a.gx(65), l.polY[i] - a.gy(18), l.polX[i] - a.gx(43),
                             l.polY[i] - a.gy(12)});
        stubs.push_back(
            {l.benchX + a.gx(41), l.benchY + a.gy(11), l.benchX + a.gx(71), l.benchY + a.gy(21)});
        stubs.push_back({l.benchX + a.gx(391), l.benchY + a.gy(112), l.benchX + a.gx(422),
                         l.benchY + a.gy(121)});
        stubs.push_back({l.benchX + a.gx(741), l.benchY + a.gy(210), l.benchX + a.gx(771),
                         l.benchY + a.gy(219)});
        a.fake.setLineWidth(7);
        for (const Stub& s : stubs) a.fake.line(s.x1, s.y1, s.x2, s.y2);
        a.fake.setLineWidth(3);
        a.fake.lines = 0;
        a.lab.redrawBeamStubs();
        for (const Stub& s : stubs)
            EXPECT_EQ(a.fake.pixel(px((s.x1 + s.x2) / 2), px((s.y1 + s.y2) / 2)), BLACK)
                << s.x1 << "," << s.y1;
        EXPECT_EQ(a.fake.lines, 6);
    }
}

namespace {

// The fake, checking every flight position: a flight saves the square under the sprite,
// puts the sprite at its corner, pauses and puts the square back; the screen there must
// then be as it was before the sprite came.
class FlightCheckingFake : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    int positions = 0;
    int traces = 0;
    int spriteWidth = 0; // of the latest sprite flown
    ScreenImage saveImage(int x1, int y1, int x2, int y2) override {
        saved_ = {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
        return FakePlatform::saveImage(x1, y1, x2, y2);
    }
    void putImage(int x, int y, const ScreenImage& image) override {
        if (sprite_.width > 0 && sprite_.x == x && sprite_.y == y && now() > spriteTime_) {
            FakePlatform::putImage(x, y, image);
            ScreenImage after = saveImage(x, y, x + sprite_.width - 1, y + sprite_.height - 1);
            for (size_t i = 0; i < after.pixels.size(); ++i)
                if (after.valid[i] && before_.valid[i] && after.pixels[i] != before_.pixels[i]) {
                    ++traces;
                    break;
                }
            ++positions;
            spriteWidth = sprite_.width;
            sprite_ = {};
            return;
        }
        sprite_ = {};
        // A sprite put where its square was just saved: remember what the square held, as
        // far as the sprite reaches.
        if (saved_.x == x && saved_.y == y) {
            sprite_ = {x, y, image.width, image.height};
            spriteTime_ = now();
            before_ = FakePlatform::saveImage(x, y, x + image.width - 1, y + image.height - 1);
        }
        FakePlatform::putImage(x, y, image);
    }

private:
    struct Square {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Square saved_;
    Square sprite_;
    std::int64_t spriteTime_ = 0;
    ScreenImage before_;
};

struct FlightCase5 {
    std::string name;
    int experimentItem;
    int width, height; // the window shrinks or grows to this during the run
};

void PrintTo(const FlightCase5& c, std::ostream* out) { *out << c.name; }

class FlightsAfterAResize : public ::testing::TestWithParam<FlightCase5> {};

// The laboratory loop with the photon picture on, at the fastest speed; the window changes
// its size after six seconds, once photons have flown. T is out in experiments 2 and 5 and switched
// in in 3.
TEST_P(FlightsAfterAResize, EveryPositionRestoresTheScreenExactly) {
    const FlightCase5& c = GetParam();
    FlightCheckingFake fake;
    Lumetra lab(fake);
    fake.setBackground(LIGHT_BLUE);
    fake.clearWindow();
    fake.setFontName("times");
    lab.prepareSprites();
    int item = c.experimentItem;
    lab.shell.Win_0_MenuEvent(item);
    item = lumetra_menu::JET;
    lab.shell.Win_0_MenuEvent(item);
    fake.scriptResize(6000, c.width, c.height);
    int positionsBefore = 0;
    fake.scriptAction(6000, [&] { positionsBefore = fake.positions; });
    fake.scriptMenu(16000, lumetra_menu::QUIT);
    while (!lab.shell.quitRequested()) {
        fake.processEvents();
        lab.labLoop();
    }
    EXPECT_GT(positionsBefore, 0);
    EXPECT_GT(fake.positions - positionsBefore, 100);
    EXPECT_EQ(fake.traces, 0);
    EXPECT_EQ(fake.spriteWidth, 2 * lab.shell.gridX(20) + 1);
    for (int k = PO; k <= T; ++k) EXPECT_EQ(lab.sprite[k].width, 2 * lab.shell.gridX(20) + 1) << k;
}

const FlightCase5 FLIGHT_RESIZE_CASES[] = {
    {"TOutShrunken", lumetra_menu::EXP2, 700, 492},
    {"TOutGrown", lumetra_menu::EXP2, 1300, 913},
    {"TInShrunken", lumetra_menu::EXP3, 640, 450},
    {"PoOutTOutShrunken", lumetra_menu::EXP1, 800, 562},
};

INSTANTIATE_TEST_SUITE_P(Sizes, FlightsAfterAResize, ::testing::ValuesIn(FLIGHT_RESIZE_CASES),
                         [](const auto& info) { return info.param.name; });

} // namespace

TEST(PhotonSprite, AStageWhoseDirectionChangedWhileThePictureWasOffShowsItsNewDirection) {
    // T out carries AN's direction; AN is turned while the photon picture is off, then the
    // picture is switched on again.
    Animated a;
    a.lab.experimentMode = 2;
    a.lab.setUpLaboratory(2);
    a.lab.pol[PO].inShown = 1; // drawn in already: no speculation box
    a.lab.photonPicture = -1;
    a.fake.sliders.at("cmd2w").value = 60;
    a.lab.readSwitches();
    a.lab.checkChanges();
    a.lab.handlePolarizers();
    a.lab.photonPicture = 1;
    a.lab.readSwitches();
    a.lab.checkChanges();
    a.lab.handlePolarizers();
    EXPECT_EQ(a.lab.pol[T].angle, degreesToAngle(60));
    Animated fresh;
    for (int k : {AN, T}) {
        fresh.lab.makePhotonSprite(k, fresh.gx(20), fresh.gx(10), 30, degreesToAngle(60));
        EXPECT_EQ(a.lab.sprite[k].pixels, fresh.lab.sprite[k].pixels) << k;
    }
}
