// The bench: pass probabilities, the photon step's decisions and counts, the counter texts.
#include "fake_platform.h"
#include "lumetra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

using namespace lab;

namespace {

// The laboratory's own conversion: whole degrees with the factor 6.28 / 360.
double cos2deg(double degrees) {
    double c = std::cos(degrees * 6.28 / 360);
    return c * c;
}

struct Setting {
    bool on;
    double degrees;
};

Bench benchOf(Setting po, Setting an, Setting t) {
    Bench b;
    Setting s[4] = {{}, po, an, t};
    for (int k = PO; k <= T; ++k) {
        b[k].isOn = s[k].on;
        b[k].angleDeg = s[k].degrees;
        b[k].angle = degreesToAngle(s[k].degrees);
        b[k].anglePrev = b[k].angle;
        b[k].isOnPrev = b[k].isOn;
    }
    return b;
}

const Setting OUT{false, 0};

// A laboratory on the fake with its bench drawn, the photon picture off and the state set.
struct Bench5 {
    FakePlatform fake;
    Lumetra lab{fake};
    Bench5() {
        lab.setUpLaboratory(1);
        lab.photonPicture = -1;
    }
    void set(const Bench& b) {
        for (int k = PO; k <= T; ++k) {
            lab.pol[k].isOn = b[k].isOn;
            lab.pol[k].angleDeg = b[k].angleDeg;
            lab.pol[k].angle = b[k].angle;
            lab.pol[k].anglePrev = b[k].anglePrev;
            lab.pol[k].isOnPrev = b[k].isOnPrev;
        }
    }
    // Runs photon steps until `photons` photons have been emitted.
    void runPhotons(int photons) {
        while (lab.N < photons) lab.photonStep();
    }
};

} // namespace

TEST(PassProbability, FollowsTheRuleAtEachPolarizer) {
    struct Case {
        const char* name;
        Setting po, an, t;
        double pPO, pAN, pT;
    };
    const Case cases[] = {
        {"all out", OUT, OUT, OUT, 1, 1, 1},
        {"PO only", {true, 37}, OUT, OUT, 0.5, 1, 1},
        {"PO = AN", {true, 50}, {true, 50}, OUT, 0.5, 1, 1},
        {"PO 0, AN 30", {true, 0}, {true, 30}, OUT, 0.5, cos2deg(30), 1},
        {"crossed PO and T, AN out", {true, 0}, OUT, {true, 90}, 0.5, 1, cos2deg(90)},
        {"PO 30, T 120, AN out", {true, 30}, OUT, {true, 120}, 0.5, 1, cos2deg(90)},
        {"AN at 45 between crossed",
         {true, 0},
         {true, 45},
         {true, 90},
         0.5,
         cos2deg(45),
         cos2deg(45)},
        {"PO out, AN in", OUT, {true, 70}, OUT, 1, 0.5, 1},
        {"PO out, AN 20, T 80", OUT, {true, 20}, {true, 80}, 1, 0.5, cos2deg(60)},
        {"only T", OUT, OUT, {true, 123}, 1, 1, 0.5},
        {"PO 10, AN out, T 10", {true, 10}, OUT, {true, 10}, 0.5, 1, 1},
    };
    for (const Case& c : cases) {
        Bench b = benchOf(c.po, c.an, c.t);
        EXPECT_NEAR(passProbability(PO, b), c.pPO, 1e-12) << c.name;
        EXPECT_NEAR(passProbability(AN, b), c.pAN, 1e-12) << c.name;
        EXPECT_NEAR(passProbability(T, b), c.pT, 1e-12) << c.name;
    }
}

TEST(PassProbability, TheFactor628LeavesCrossedPolarizersSlightlyOpen) {
    Bench crossed = benchOf({true, 0}, {true, 90}, OUT);
    EXPECT_NEAR(passProbability(AN, crossed), 6.3e-7, 0.05e-7);
    EXPECT_GT(passProbability(AN, crossed), 0.0);
    Bench half = benchOf({true, 0}, {true, 45}, OUT);
    EXPECT_NEAR(passProbability(AN, half), 0.5004, 0.00005);
}

TEST(PhotonStep, CountedFractionFollowsTheRule) {
    struct Case {
        const char* name;
        Setting po, an, t;
        double expected; // Z / N, the source's 1/2 included where a polarizer is in
    };
    const Case cases[] = {
        {"all out", OUT, OUT, OUT, 1.0},
        {"PO only", {true, 37}, OUT, OUT, 0.5},
        {"PO = AN", {true, 50}, {true, 50}, OUT, 0.5},
        {"PO 0, AN 30", {true, 0}, {true, 30}, OUT, 0.5 * cos2deg(30)},
        {"crossed PO and T, AN out", {true, 0}, OUT, {true, 90}, 0.5 * cos2deg(90)},
        {"AN at 45 between crossed", {true, 0}, {true, 45}, {true, 90}, 0.1252},
        {"PO 30, T 120, AN out", {true, 30}, OUT, {true, 120}, 0.5 * cos2deg(90)},
        {"PO out, AN in", OUT, {true, 70}, OUT, 0.5},
        {"PO out, AN 70, T 70", OUT, {true, 70}, {true, 70}, 0.5},
        {"PO out, AN 20, T 80", OUT, {true, 20}, {true, 80}, 0.5 * cos2deg(60)},
        {"only T", OUT, OUT, {true, 123}, 0.5},
    };
    const int photons = 20000;
    for (const Case& c : cases) {
        Bench5 b;
        b.set(benchOf(c.po, c.an, c.t));
        b.runPhotons(photons);
        double fraction = static_cast<double>(b.lab.Z) / b.lab.N;
        double sigma = std::sqrt(c.expected * (1 - c.expected) / photons);
        EXPECT_NEAR(fraction, c.expected, 3 * sigma + 1.0 / photons) << c.name;
        if (c.expected == 1.0) {
            EXPECT_EQ(b.lab.ratioZN, 1.0) << c.name;
        }
    }
}

TEST(PhotonStep, AboutHalfThePassesEmit) {
    Bench5 b;
    const int passes = 20000;
    for (int i = 0; i < passes; ++i) b.lab.photonStep();
    double sigma = std::sqrt(0.25 / passes);
    EXPECT_NEAR(static_cast<double>(b.lab.N) / passes, 0.5, 3 * sigma);
}

TEST(PhotonStep, ReseedsWithinOneClockTickGiveIndependentDraws) {
    // PO and AN are seeded at the same virtual time in every step. Draws that repeated
    // after such a seed would let every photon past PO pass AN (fraction 0.5).
    Bench5 b;
    b.set(benchOf({true, 0}, {true, 45}, OUT));
    const int photons = 20000;
    b.runPhotons(photons);
    double expected = 0.5 * cos2deg(45);
    double sigma = std::sqrt(expected * (1 - expected) / photons);
    EXPECT_NEAR(static_cast<double>(b.lab.Z) / b.lab.N, expected, 3 * sigma);

    // The platform on its own: seed, draw, seed, draw, all in one tick.
    FakePlatform fake;
    int both = 0, first = 0;
    const int pairs = 20000;
    for (int i = 0; i < pairs; ++i) {
        fake.seedFromClock();
        bool a = fake.random() <= 0.5;
        fake.seedFromClock();
        bool c = fake.random() <= 0.5;
        first += a;
        both += a && c;
    }
    EXPECT_EQ(fake.now(), 0);
    EXPECT_NEAR(static_cast<double>(both) / first, 0.5, 3 * std::sqrt(0.25 / first));
}

TEST(PhotonStep, DecidesByUAtMostP) {
    // Forced draws: emission, PO, AN, T.
    struct Case {
        const char* name;
        Setting po, an, t;
        std::deque<double> draws;
        int N, Z, drawsUsed;
    };
    const Case cases[] = {
        {"u = 0.5 emits and passes PO", {true, 0}, OUT, OUT, {0.5, 0.5, 0.99, 0.99}, 1, 1, 4},
        {"u just above 0.5 at PO absorbs", {true, 0}, OUT, OUT, {0.1, 0.5000001}, 1, 0, 2},
        {"u just above 0.5 emits nothing", OUT, OUT, OUT, {0.5000001}, 0, 0, 1},
        {"switched-out polarizers pass any u", OUT, OUT, OUT, {0.2, 0.999, 0.999, 0.999}, 1, 1, 4},
        {"AN at 45 passes u = 0.5", {true, 0}, {true, 45}, OUT, {0.0, 0.0, 0.5, 0.9}, 1, 1, 4},
        {"AN at 45 absorbs u = 0.51", {true, 0}, {true, 45}, OUT, {0.0, 0.0, 0.51}, 1, 0, 3},
        {"T absorbs", OUT, OUT, {true, 0}, {0.0, 0.0, 0.0, 0.6}, 1, 0, 4},
    };
    for (const Case& c : cases) {
        Bench5 b;
        b.set(benchOf(c.po, c.an, c.t));
        b.fake.forcedRandom = c.draws;
        int before = b.fake.randomDraws;
        b.lab.photonStep();
        EXPECT_EQ(b.lab.N, c.N) << c.name;
        EXPECT_EQ(b.lab.Z, c.Z) << c.name;
        EXPECT_EQ(b.fake.randomDraws - before, c.drawsUsed) << c.name;
        EXPECT_EQ(b.lab.emittedNow, c.N) << c.name;
    }
}

TEST(PhotonStep, APassWithoutEmissionChangesNothing) {
    Bench5 b;
    b.lab.N = 7;
    b.lab.Z = 3;
    b.lab.ratioZN = 0.429;
    b.lab.showRatio();
    size_t texts = b.fake.texts.size();
    ScreenImage before = b.fake.saveImage(0, 0, 1023, 718);
    b.fake.forcedRandom = {0.75};
    b.lab.photonStep();
    EXPECT_EQ(b.lab.N, 7);
    EXPECT_EQ(b.lab.Z, 3);
    EXPECT_EQ(b.lab.ratioZN, 0.429);
    EXPECT_EQ(b.lab.emittedNow, 0);
    EXPECT_EQ(b.fake.texts.size(), texts);
    EXPECT_EQ(b.fake.saveImage(0, 0, 1023, 718).pixels, before.pixels);
    EXPECT_EQ(b.fake.now(), 0);
}

TEST(PhotonStep, SwitchedOutPOTurnsItsAngleToZero) {
    Bench5 b;
    b.set(benchOf(OUT, OUT, OUT));
    b.lab.pol[PO].angle = 2.5; // the random direction of the photon picture
    b.fake.forcedRandom = {0.7};
    b.lab.photonStep();
    EXPECT_EQ(b.lab.pol[PO].angle, 2.5); // no photon, no change
    b.fake.forcedRandom = {0.1};
    b.lab.photonStep();
    EXPECT_EQ(b.lab.pol[PO].angle, 0.0);
}

TEST(PhotonStep, CountsWithTextsAndClick) {
    Bench5 b;
    b.fake.forcedRandom = {0.1, 0.1, 0.1, 0.1};
    double size = b.fake.fontSize();
    b.lab.photonStep();
    EXPECT_EQ(b.lab.N, 1);
    EXPECT_EQ(b.lab.Z, 1);
    EXPECT_EQ(b.lab.ratioZN, 1.0);
    ASSERT_GE(b.fake.texts.size(), 3u);
    auto n = b.fake.texts.size();
    EXPECT_EQ(b.fake.texts[n - 3], "1  ");
    EXPECT_EQ(b.fake.texts[n - 2], "1   ");
    EXPECT_EQ(b.fake.texts[n - 1], "1         ");
    EXPECT_EQ(b.fake.fontSize(), size); // the counters' size is restored
    ASSERT_EQ(b.fake.sounds.size(), 1u);
    EXPECT_EQ(b.fake.sounds[0].name, "knack.wav");
    EXPECT_FALSE(b.fake.sounds[0].waited);
    EXPECT_EQ(b.fake.now(), 55); // the flash is the only pause
    // The counts stand white on the blue boxes.
    EXPECT_EQ(b.fake.pixel(131, 606), BLUE);
    EXPECT_EQ(b.fake.pixel(801, 198), BLUE);

    b.lab.soundSwitch = 1.0;
    b.fake.forcedRandom = {0.1, 0.1, 0.1, 0.1};
    b.lab.photonStep();
    EXPECT_EQ(b.lab.Z, 2);
    EXPECT_EQ(b.fake.sounds.size(), 1u); // silent
}

TEST(PhotonStep, AbsorptionNoticesOnlyWithThePhotonPicture) {
    struct Case {
        Setting po, an, t;
        std::deque<double> draws;
        const char* notice;
    };
    const Case cases[] = {
        {{true, 0}, OUT, OUT, {0.1, 0.9}, "PO: Absorbiert!"},
        {{true, 0}, {true, 90}, OUT, {0.1, 0.1, 0.9}, "AN: Absorbiert!"},
        {OUT, OUT, {true, 0}, {0.1, 0.1, 0.1, 0.9}, "T: Absorbiert!"},
    };
    for (const Case& c : cases) {
        for (int picture : {1, -1}) {
            Bench5 b;
            b.lab.photonPicture = picture;
            b.lab.tempo = 0.05;
            b.set(benchOf(c.po, c.an, c.t));
            b.fake.forcedRandom = c.draws;
            std::int64_t start = b.fake.now();
            b.lab.photonStep();
            std::string notice = c.notice;
            auto it = std::find(b.fake.texts.begin(), b.fake.texts.end(), notice);
            if (picture == 1) {
                ASSERT_NE(it, b.fake.texts.end()) << notice;
                ASSERT_NE(it + 1, b.fake.texts.end()) << notice;
                EXPECT_EQ(*(it + 1), std::string(29, ' ')) << notice;
                EXPECT_GE(b.fake.now() - start, 55 + 275) << notice;
                // The blanks leave the notice's place light blue.
                EXPECT_EQ(b.fake.pixel(851, 676), LIGHT_BLUE) << notice;
            } else {
                EXPECT_EQ(it, b.fake.texts.end()) << notice;
                EXPECT_EQ(b.fake.now() - start, 55) << notice;
            }
        }
    }
}

TEST(PhotonStep, NoticeStandsBlueOnLightBlueForItsPause) {
    Bench5 b;
    b.lab.photonPicture = 1;
    b.set(benchOf({true, 0}, OUT, OUT));
    b.fake.forcedRandom = {0.1, 0.9};
    // Text cells are opaque: mid-notice, the notice's row shows blue glyphs on light blue.
    int blue = -1;
    b.fake.scriptAction(55 + 100, [&] {
        blue = 0;
        for (int x = 850; x < 1000; ++x)
            for (int y = 675; y < 700; ++y) blue += b.fake.pixel(x, y) == BLUE;
    });
    b.lab.photonStep();
    EXPECT_GT(blue, 20);
    EXPECT_EQ(b.fake.now(), 55 + 275);
}

TEST(PhotonStep, KeyOrQuitSkipsTheRatio) {
    struct Case {
        const char* name;
        bool key, quit, close;
    };
    const Case cases[] = {
        {"key", true, false, false},
        {"quit", false, true, false},
        {"close", false, false, true},
        {"none", false, false, false},
    };
    for (const Case& c : cases) {
        Bench5 b;
        // Each arrives during the emission's flash, after the photon has set out.
        if (c.key) b.fake.scriptKey(1, "a");
        if (c.quit) b.fake.scriptAction(1, [&b] { b.lab.shell.quitMark = "*"; });
        if (c.close) b.fake.scriptClose(1);
        b.fake.forcedRandom = {0.1, 0.1, 0.1, 0.1};
        b.lab.photonStep();
        bool skip = c.key || c.quit || c.close;
        EXPECT_EQ(b.lab.skipRatio, skip) << c.name;
        EXPECT_EQ(b.lab.N, 1) << c.name;
        EXPECT_EQ(b.lab.Z, 1) << c.name;
        EXPECT_TRUE(b.lab.photonPastAN) << c.name;
        EXPECT_EQ(b.lab.ratioZN, skip ? 0.0 : 1.0) << c.name;
        EXPECT_EQ(b.fake.nextKey(), "") << c.name; // the key was taken
    }
}

// Found by the soak: a pass that began after "&Quit" still sent a photon, whose notice
// and question held the window open for several pauses.
TEST(PhotonStep, SendsNoPhotonOnceTheProgramIsToEnd) {
    struct Case {
        const char* name;
        bool quit, close;
    };
    for (const Case& c : {Case{"quit", true, false}, Case{"close", false, true}}) {
        Bench5 b;
        b.lab.photonPicture = 1;
        b.lab.experimentMode = 5; // the question after AN would stand for 3297 ms
        if (c.quit) b.lab.shell.quitMark = "*";
        if (c.close) b.fake.scriptClose(0);
        b.fake.advance(0);
        b.fake.forcedRandom = {0.1, 0.1, 0.9, 0.9};
        const std::int64_t before = b.fake.now();
        b.lab.photonStep();
        EXPECT_EQ(b.lab.N, 0) << c.name;
        EXPECT_EQ(b.lab.emittedNow, 0) << c.name;
        EXPECT_TRUE(b.lab.skipRatio) << c.name;
        EXPECT_EQ(b.fake.now(), before) << c.name;
    }
}

TEST(PhotonStep, PhotonPastANIsSetOnlyBeyondAN) {
    struct Case {
        Setting po, an;
        std::deque<double> draws;
        bool past;
    };
    const Case cases[] = {
        {OUT, OUT, {0.9}, false},                        // nothing emitted
        {{true, 0}, OUT, {0.1, 0.9}, false},             // absorbed at PO
        {{true, 0}, {true, 60}, {0.1, 0.1, 0.9}, false}, // absorbed at AN
        {{true, 0}, {true, 60}, {0.1, 0.1, 0.1, 0.1}, true},
    };
    for (const Case& c : cases) {
        Bench5 b;
        b.set(benchOf(c.po, c.an, OUT));
        b.fake.forcedRandom = c.draws;
        b.lab.photonStep();
        EXPECT_EQ(b.lab.photonPastAN, c.past);
    }
}

TEST(Ratio, RoundsToThreeDecimals) {
    struct Case {
        int Z, N;
        double expected;
    };
    const Case cases[] = {
        {0, 5, 0.0},          {5, 5, 1.0},         {5, 8, 625 * 0.001},  {1, 16, 63 * 0.001},
        {3, 16, 188 * 0.001}, {1, 32, 31 * 0.001}, {1, 3, 333 * 0.001},  {2, 3, 667 * 0.001},
        {1, 4096, 0.0},       {4095, 4096, 1.0},   {1, 1024, 1 * 0.001}, {3, 8, 375 * 0.001},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(roundRatio(c.Z, c.N), c.expected) << c.Z << "/" << c.N;
    EXPECT_EQ(roundRatio(4095, 4096), 1.0); // exactly 1: the text with nine blanks
}

TEST(Ratio, TextHasSixBlanksOrNineForZeroAndOne) {
    struct Case {
        double ratio;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0         "},          {1.0, "1         "},          {375 * 0.001, "0.375      "},
        {500 * 0.001, "0.5      "},   {1 * 0.001, "0.001      "},   {100 * 0.001, "0.1      "},
        {999 * 0.001, "0.999      "}, {125 * 0.001, "0.125      "},
    };
    for (const Case& c : cases) EXPECT_EQ(ratioText(c.ratio), c.text) << c.ratio;
}

TEST(Counters, ResetShowsZerosAndLeavesTheRatio) {
    Bench5 b;
    b.lab.N = 12;
    b.lab.Z = 5;
    b.lab.ratioZN = 0.417;
    b.lab.showN();
    b.lab.showZ();
    b.lab.showRatio();
    ScreenImage ratio = b.fake.saveImage(878, 272, 1023, 300);
    double size = b.fake.fontSize();
    b.lab.resetCounters();
    EXPECT_EQ(b.lab.N, 0);
    EXPECT_EQ(b.lab.Z, 0);
    EXPECT_EQ(b.lab.ratioZN, 0.417);
    auto n = b.fake.texts.size();
    EXPECT_EQ(b.fake.texts[n - 2], "0       ");
    EXPECT_EQ(b.fake.texts[n - 1], "0      ");
    EXPECT_EQ(b.fake.saveImage(878, 272, 1023, 300).pixels, ratio.pixels);
    EXPECT_EQ(b.fake.fontSize(), size);
}

TEST(Counters, TextsSitAtTheirScaledPlaces) {
    // At 800 × 560 the N text starts at gridX(130) = 101, gridY(605) = 471.
    FakePlatform fake(800, 560);
    Lumetra lab(fake);
    fake.setTextBackground(LIGHT_BLUE);
    lab.N = 3;
    lab.showN();
    EXPECT_EQ(fake.pixel(102, 472), BLUE);
    EXPECT_NE(fake.pixel(99, 472), BLUE);
    EXPECT_NE(fake.pixel(102, 469), BLUE);
    lab.Z = 3;
    lab.showZ(); // gridX(800) = 625, gridY(197) = 153
    EXPECT_EQ(fake.pixel(626, 154), BLUE);
    EXPECT_NE(fake.pixel(623, 154), BLUE);
    fake.setFontSize(10);
    lab.showN();
    EXPECT_EQ(fake.fontSize(), 10);
}

namespace {

struct ResetTextCase {
    std::string name;
    std::int32_t N; // the counts shown before the reset
    std::int32_t Z;
    const char* font; // "" keeps the default; the title screen leaves "times"
    int width, height;
};

void PrintTo(const ResetTextCase& c, std::ostream* out) { *out << c.name; }

class CountersAfterReset : public ::testing::TestWithParam<ResetTextCase> {};

// "0" and seven (six) blanks are narrower in the proportional font than a count of five or
// more digits: the reset must still leave nothing of it in the N and Z boxes.
TEST_P(CountersAfterReset, LeaveNothingOfALargeCount) {
    const ResetTextCase& c = GetParam();
    auto afterReset = [&](bool counted) {
        auto fake = std::make_unique<FakePlatform>(c.width, c.height);
        if (*c.font) fake->setFontName(c.font);
        auto lab = std::make_unique<Lumetra>(*fake);
        lab->setUpLaboratory(1);
        if (counted) {
            lab->N = c.N;
            lab->Z = c.Z;
            lab->showN();
            lab->showZ();
        }
        lab->resetCounters();
        return std::make_pair(std::move(fake), std::move(lab));
    };
    auto [replaced, lab] = afterReset(true);
    auto [only, unused] = afterReset(false);
    const Shell& s = lab->shell;
    struct Box {
        int x1, y1, x2, y2;
    };
    for (Box box : {Box{70, 600, 270, 660}, Box{748, 190, 948, 250}}) {
        int differing = 0;
        for (int y = s.gridY(box.y1); y <= s.gridY(box.y2); ++y)
            for (int x = s.gridX(box.x1); x <= s.gridX(box.x2); ++x)
                differing += replaced->pixel(x, y) != only->pixel(x, y);
        EXPECT_EQ(differing, 0) << box.x1;
    }
}

const ResetTextCase RESET_TEXT_CASES[] = {
    {"FiveDigits", 10000, 10000, "", 1024, 719},
    {"FiveDigitsInTimes", 99999, 48888, "times", 1024, 719},
    {"SixDigitsSmall", 123456, 77777, "", 800, 562},
    {"SevenDigitsLarge", 1234567, 888888, "times", 1400, 983},
};

INSTANTIATE_TEST_SUITE_P(Counts, CountersAfterReset, ::testing::ValuesIn(RESET_TEXT_CASES),
                         [](const auto& info) { return info.param.name; });

} // namespace
