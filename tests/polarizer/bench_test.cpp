// The bench: pass probabilities, the photon step's decisions and counts, the counter texts.
#include "lumetra_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>

using namespace lab;
using lab::testing::benchOf;
using lab::testing::LumetraTest;
using lab::testing::LumetraTestWithParam;
using lab::testing::OUT;
using lab::testing::passRate;
using lab::testing::rowName;
using lab::testing::Setting;

namespace {

// --- the rule -------------------------------------------------------------------------------

struct PassCase {
    const char* name;
    Setting po, an, t;
    double pPO, pAN, pT;
};
void PrintTo(const PassCase& c, std::ostream* out) { *out << c.name; }
class PassProbability : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassProbability, FollowsTheRuleAtEachPolarizer) {
    const PassCase& c = GetParam();
    Bench b = benchOf(c.po, c.an, c.t);
    EXPECT_NEAR(passProbability(PO, b), c.pPO, 1e-12);
    EXPECT_NEAR(passProbability(AN, b), c.pAN, 1e-12);
    EXPECT_NEAR(passProbability(T, b), c.pT, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Benches, PassProbability,
    ::testing::Values(
        PassCase{"AllOut", OUT, OUT, OUT, 1, 1, 1},
        PassCase{"PoOnly", {true, 37}, OUT, OUT, 0.5, 1, 1},
        PassCase{"PoEqualsAn", {true, 50}, {true, 50}, OUT, 0.5, 1, 1},
        PassCase{"Po0An30", {true, 0}, {true, 30}, OUT, 0.5, passRate(30), 1},
        PassCase{"CrossedPoAndTWithAnOut", {true, 0}, OUT, {true, 90}, 0.5, 1, passRate(90)},
        PassCase{"Po30T120WithAnOut", {true, 30}, OUT, {true, 120}, 0.5, 1, passRate(90)},
        PassCase{"An45BetweenCrossed",
                 {true, 0},
                 {true, 45},
                 {true, 90},
                 0.5,
                 passRate(45),
                 passRate(45)},
        PassCase{"PoOutAnIn", OUT, {true, 70}, OUT, 1, 0.5, 1},
        PassCase{"PoOutAn20T80", OUT, {true, 20}, {true, 80}, 1, 0.5, passRate(60)},
        PassCase{"OnlyT", OUT, OUT, {true, 123}, 1, 1, 0.5},
        PassCase{"Po10AnOutT10", {true, 10}, OUT, {true, 10}, 0.5, 1, 1}),
    rowName<PassCase>);

TEST(PassProbabilityFactor, TheFactor628LeavesCrossedPolarizersSlightlyOpen) {
    Bench crossed = benchOf({true, 0}, {true, 90}, OUT);
    EXPECT_NEAR(passProbability(AN, crossed), 6.3e-7, 0.05e-7);
    EXPECT_GT(passProbability(AN, crossed), 0.0);
    Bench half = benchOf({true, 0}, {true, 45}, OUT);
    EXPECT_NEAR(passProbability(AN, half), 0.5004, 0.00005);
}

// --- the photon step ------------------------------------------------------------------------

class PhotonStep : public LumetraTest {
protected:
    PhotonStep() { setUpBench(); }
};

struct FractionCase {
    const char* name;
    Setting po, an, t;
    double expected; // Z / N, the source's 1/2 included where a polarizer is in
};
void PrintTo(const FractionCase& c, std::ostream* out) { *out << c.name; }
class PhotonStepFraction : public LumetraTestWithParam<FractionCase> {};

TEST_P(PhotonStepFraction, CountedFractionFollowsTheRule) {
    const FractionCase& c = GetParam();
    setUpBench();
    setBench(benchOf(c.po, c.an, c.t));
    const int photons = 20000;
    runPhotons(photons);
    double fraction = static_cast<double>(lab.Z) / lab.N;
    double sigma = std::sqrt(c.expected * (1 - c.expected) / photons);
    EXPECT_NEAR(fraction, c.expected, 3 * sigma + 1.0 / photons);
    if (c.expected == 1.0) {
        EXPECT_EQ(lab.ratioZN, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Benches, PhotonStepFraction,
    ::testing::Values(
        FractionCase{"AllOut", OUT, OUT, OUT, 1.0},
        FractionCase{"PoOnly", {true, 37}, OUT, OUT, 0.5},
        FractionCase{"PoEqualsAn", {true, 50}, {true, 50}, OUT, 0.5},
        FractionCase{"Po0An30", {true, 0}, {true, 30}, OUT, 0.5 * passRate(30)},
        FractionCase{"CrossedPoAndTWithAnOut", {true, 0}, OUT, {true, 90}, 0.5 * passRate(90)},
        FractionCase{"An45BetweenCrossed", {true, 0}, {true, 45}, {true, 90}, 0.1252},
        FractionCase{"Po30T120WithAnOut", {true, 30}, OUT, {true, 120}, 0.5 * passRate(90)},
        FractionCase{"PoOutAnIn", OUT, {true, 70}, OUT, 0.5},
        FractionCase{"PoOutAn70T70", OUT, {true, 70}, {true, 70}, 0.5},
        FractionCase{"PoOutAn20T80", OUT, {true, 20}, {true, 80}, 0.5 * passRate(60)},
        FractionCase{"OnlyT", OUT, OUT, {true, 123}, 0.5}),
    rowName<FractionCase>);

TEST_F(PhotonStep, AboutHalfThePassesEmit) {
    const int passes = 20000;
    for (int i = 0; i < passes; ++i) lab.photonStep();
    double sigma = std::sqrt(0.25 / passes);
    EXPECT_NEAR(static_cast<double>(lab.N) / passes, 0.5, 3 * sigma);
}

TEST_F(PhotonStep, ReseedsWithinOneClockTickGiveIndependentDraws) {
    // PO and AN are seeded at the same virtual time in every step. Draws that repeated
    // after such a seed would let every photon past PO pass AN (fraction 0.5).
    setBench(benchOf({true, 0}, {true, 45}, OUT));
    const int photons = 20000;
    runPhotons(photons);
    double expected = 0.5 * passRate(45);
    double sigma = std::sqrt(expected * (1 - expected) / photons);
    EXPECT_NEAR(static_cast<double>(lab.Z) / lab.N, expected, 3 * sigma);
}

TEST(PhotonStepSeeds, ThePlatformsSeedsInOneTickStayIndependent) {
    // Seed, draw, seed, draw, all in one tick.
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

// Forced draws: emission, PO, AN, T.
struct DrawCase {
    const char* name;
    Setting po, an, t;
    std::deque<double> draws;
    int N, Z, drawsUsed;
};
void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }
class PhotonStepDecision : public LumetraTestWithParam<DrawCase> {};

TEST_P(PhotonStepDecision, DecidesByUAtMostP) {
    const DrawCase& c = GetParam();
    setUpBench();
    setBench(benchOf(c.po, c.an, c.t));
    fake.forcedRandom = c.draws;
    int before = fake.randomDraws;
    lab.photonStep();
    EXPECT_EQ(lab.N, c.N);
    EXPECT_EQ(lab.Z, c.Z);
    EXPECT_EQ(fake.randomDraws - before, c.drawsUsed);
    EXPECT_EQ(lab.emittedNow, c.N);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, PhotonStepDecision,
    ::testing::Values(
        DrawCase{"HalfEmitsAndPassesPo", {true, 0}, OUT, OUT, {0.5, 0.5, 0.99, 0.99}, 1, 1, 4},
        DrawCase{"JustAboveHalfAtPoAbsorbs", {true, 0}, OUT, OUT, {0.1, 0.5000001}, 1, 0, 2},
        DrawCase{"JustAboveHalfEmitsNothing", OUT, OUT, OUT, {0.5000001}, 0, 0, 1},
        DrawCase{
            "SwitchedOutPolarizersPassAnyU", OUT, OUT, OUT, {0.2, 0.999, 0.999, 0.999}, 1, 1, 4},
        DrawCase{"An45PassesHalf", {true, 0}, {true, 45}, OUT, {0.0, 0.0, 0.5, 0.9}, 1, 1, 4},
        DrawCase{"An45AbsorbsAboveHalf", {true, 0}, {true, 45}, OUT, {0.0, 0.0, 0.51}, 1, 0, 3},
        DrawCase{"TAbsorbs", OUT, OUT, {true, 0}, {0.0, 0.0, 0.0, 0.6}, 1, 0, 4}),
    rowName<DrawCase>);

TEST_F(PhotonStep, APassWithoutEmissionChangesNothing) {
    lab.N = 7;
    lab.Z = 3;
    lab.ratioZN = 0.429;
    lab.showRatio();
    size_t texts = fake.texts.size();
    ScreenImage before = fake.saveImage(0, 0, 1023, 718);
    fake.forcedRandom = {0.75};
    lab.photonStep();
    EXPECT_EQ(lab.N, 7);
    EXPECT_EQ(lab.Z, 3);
    EXPECT_EQ(lab.ratioZN, 0.429);
    EXPECT_EQ(lab.emittedNow, 0);
    EXPECT_EQ(fake.texts.size(), texts);
    EXPECT_EQ(fake.saveImage(0, 0, 1023, 718).pixels, before.pixels);
    EXPECT_EQ(fake.now(), 0);
}

TEST_F(PhotonStep, SwitchedOutPOTurnsItsAngleToZero) {
    setBench(benchOf(OUT, OUT, OUT));
    lab.pol[PO].angle = 2.5; // the random direction of the photon picture
    fake.forcedRandom = {0.7};
    lab.photonStep();
    EXPECT_EQ(lab.pol[PO].angle, 2.5); // no photon, no change
    fake.forcedRandom = {0.1};
    lab.photonStep();
    EXPECT_EQ(lab.pol[PO].angle, 0.0);
}

TEST_F(PhotonStep, CountsWithTextsAndClick) {
    fake.forcedRandom = {0.1, 0.1, 0.1, 0.1};
    double size = fake.fontSize();
    lab.photonStep();
    EXPECT_EQ(lab.N, 1);
    EXPECT_EQ(lab.Z, 1);
    EXPECT_EQ(lab.ratioZN, 1.0);
    ASSERT_GE(fake.texts.size(), 3u);
    auto n = fake.texts.size();
    EXPECT_EQ(fake.texts[n - 3], "1  ");
    EXPECT_EQ(fake.texts[n - 2], "1   ");
    EXPECT_EQ(fake.texts[n - 1], "1         ");
    EXPECT_EQ(fake.fontSize(), size); // the counters' size is restored
    ASSERT_EQ(fake.sounds.size(), 1u);
    EXPECT_EQ(fake.sounds[0].name, "knack.wav");
    EXPECT_FALSE(fake.sounds[0].waited);
    EXPECT_EQ(fake.now(), 55); // the flash is the only pause
    // The counts stand white on the blue boxes.
    EXPECT_EQ(fake.pixel(131, 606), BLUE);
    EXPECT_EQ(fake.pixel(801, 198), BLUE);

    lab.soundSwitch = 1.0;
    fake.forcedRandom = {0.1, 0.1, 0.1, 0.1};
    lab.photonStep();
    EXPECT_EQ(lab.Z, 2);
    EXPECT_EQ(fake.sounds.size(), 1u); // silent
}

struct NoticeCase {
    const char* name;
    Setting po, an, t;
    std::deque<double> draws;
    const char* notice;
    bool picture;
};
void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }
class PhotonStepNotice : public LumetraTestWithParam<NoticeCase> {};

TEST_P(PhotonStepNotice, ComesOnlyWithThePhotonPicture) {
    const NoticeCase& c = GetParam();
    setUpBench();
    lab.photonPicture = c.picture ? 1 : -1;
    lab.tempo = 0.05;
    setBench(benchOf(c.po, c.an, c.t));
    fake.forcedRandom = c.draws;
    std::int64_t start = fake.now();
    lab.photonStep();
    auto it = find(c.notice);
    if (c.picture) {
        ASSERT_NE(it, fake.texts.end());
        ASSERT_NE(it + 1, fake.texts.end());
        EXPECT_EQ(*(it + 1), std::string(29, ' '));
        EXPECT_GE(fake.now() - start, 55 + 275);
        // The blanks leave the notice's place light blue.
        EXPECT_EQ(fake.pixel(851, 676), LIGHT_BLUE);
    } else {
        EXPECT_EQ(it, fake.texts.end());
        EXPECT_EQ(fake.now() - start, 55);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Absorptions, PhotonStepNotice,
    ::testing::Values(
        NoticeCase{"AtPo", {true, 0}, OUT, OUT, {0.1, 0.9}, "PO: Absorbiert!", true},
        NoticeCase{"AtAn", {true, 0}, {true, 90}, OUT, {0.1, 0.1, 0.9}, "AN: Absorbiert!", true},
        NoticeCase{"AtT", OUT, OUT, {true, 0}, {0.1, 0.1, 0.1, 0.9}, "T: Absorbiert!", true},
        NoticeCase{"AtPoWithoutPicture", {true, 0}, OUT, OUT, {0.1, 0.9}, "PO: Absorbiert!", false},
        NoticeCase{"AtAnWithoutPicture",
                   {true, 0},
                   {true, 90},
                   OUT,
                   {0.1, 0.1, 0.9},
                   "AN: Absorbiert!",
                   false},
        NoticeCase{"AtTWithoutPicture",
                   OUT,
                   OUT,
                   {true, 0},
                   {0.1, 0.1, 0.1, 0.9},
                   "T: Absorbiert!",
                   false}),
    rowName<NoticeCase>);

TEST_F(PhotonStep, NoticeStandsBlueOnLightBlueForItsPause) {
    lab.photonPicture = 1;
    setBench(benchOf({true, 0}, OUT, OUT));
    fake.forcedRandom = {0.1, 0.9};
    // Text cells are opaque: mid-notice, the notice's row shows blue glyphs on light blue.
    int blue = -1;
    fake.scriptAction(55 + 100, [&] {
        blue = 0;
        for (int x = 850; x < 1000; ++x)
            for (int y = 675; y < 700; ++y) blue += fake.pixel(x, y) == BLUE;
    });
    lab.photonStep();
    EXPECT_GT(blue, 20);
    EXPECT_EQ(fake.now(), 55 + 275);
}

struct KeyCase {
    const char* name;
    bool key, quit, close;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
class PhotonStepEnd : public LumetraTestWithParam<KeyCase> {};

TEST_P(PhotonStepEnd, KeyOrQuitSkipsTheRatio) {
    const KeyCase& c = GetParam();
    setUpBench();
    // Each arrives during the emission's flash, after the photon has set out.
    if (c.key) fake.scriptKey(1, "a");
    if (c.quit) fake.scriptAction(1, [this] { lab.shell.quitMark = "*"; });
    if (c.close) fake.scriptClose(1);
    fake.forcedRandom = {0.1, 0.1, 0.1, 0.1};
    lab.photonStep();
    const bool skip = c.key || c.quit || c.close;
    EXPECT_EQ(lab.skipRatio, skip);
    EXPECT_EQ(lab.N, 1);
    EXPECT_EQ(lab.Z, 1);
    EXPECT_TRUE(lab.photonPastAN);
    EXPECT_EQ(lab.ratioZN, skip ? 0.0 : 1.0);
    EXPECT_EQ(fake.nextKey(), ""); // the key was taken
}

INSTANTIATE_TEST_SUITE_P(Ends, PhotonStepEnd,
                         ::testing::Values(KeyCase{"Key", true, false, false},
                                           KeyCase{"Quit", false, true, false},
                                           KeyCase{"Close", false, false, true},
                                           KeyCase{"None", false, false, false}),
                         rowName<KeyCase>);

// Found by the soak: a pass that began after "&Quit" still sent a photon, whose notice and
// question held the window open for several pauses.
struct ToEndCase {
    const char* name;
    bool quit, close;
};
void PrintTo(const ToEndCase& c, std::ostream* out) { *out << c.name; }
class PhotonStepToEnd : public LumetraTestWithParam<ToEndCase> {};

TEST_P(PhotonStepToEnd, SendsNoPhotonOnceTheProgramIsToEnd) {
    const ToEndCase& c = GetParam();
    setUpBench();
    lab.photonPicture = 1;
    lab.experimentMode = 5; // the question after AN would stand for 3297 ms
    if (c.quit) lab.shell.quitMark = "*";
    if (c.close) fake.scriptClose(0);
    fake.advance(0);
    fake.forcedRandom = {0.1, 0.1, 0.9, 0.9};
    const std::int64_t before = fake.now();
    lab.photonStep();
    EXPECT_EQ(lab.N, 0);
    EXPECT_EQ(lab.emittedNow, 0);
    EXPECT_TRUE(lab.skipRatio);
    EXPECT_EQ(fake.now(), before);
}

INSTANTIATE_TEST_SUITE_P(Ends, PhotonStepToEnd,
                         ::testing::Values(ToEndCase{"Quit", true, false},
                                           ToEndCase{"Close", false, true}),
                         rowName<ToEndCase>);

struct PastCase {
    const char* name;
    Setting po, an;
    std::deque<double> draws;
    bool past;
};
void PrintTo(const PastCase& c, std::ostream* out) { *out << c.name; }
class PhotonStepPastAn : public LumetraTestWithParam<PastCase> {};

TEST_P(PhotonStepPastAn, IsSetOnlyBeyondAN) {
    const PastCase& c = GetParam();
    setUpBench();
    setBench(benchOf(c.po, c.an, OUT));
    fake.forcedRandom = c.draws;
    lab.photonStep();
    EXPECT_EQ(lab.photonPastAN, c.past);
}

INSTANTIATE_TEST_SUITE_P(
    Fates, PhotonStepPastAn,
    ::testing::Values(PastCase{"NothingEmitted", OUT, OUT, {0.9}, false},
                      PastCase{"AbsorbedAtPo", {true, 0}, OUT, {0.1, 0.9}, false},
                      PastCase{"AbsorbedAtAn", {true, 0}, {true, 60}, {0.1, 0.1, 0.9}, false},
                      PastCase{"PastAn", {true, 0}, {true, 60}, {0.1, 0.1, 0.1, 0.1}, true}),
    rowName<PastCase>);

// --- the ratio ------------------------------------------------------------------------------

struct RoundCase {
    const char* name;
    int Z, N;
    double expected;
};
void PrintTo(const RoundCase& c, std::ostream* out) { *out << c.name; }
class RatioRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RatioRounding, RoundsToThreeDecimals) {
    const RoundCase& c = GetParam();
    EXPECT_DOUBLE_EQ(roundRatio(c.Z, c.N), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ratios, RatioRounding,
                         ::testing::Values(RoundCase{"None", 0, 5, 0.0},
                                           RoundCase{"All", 5, 5, 1.0},
                                           RoundCase{"FiveEighths", 5, 8, 625 * 0.001},
                                           RoundCase{"OneSixteenth", 1, 16, 63 * 0.001},
                                           RoundCase{"ThreeSixteenths", 3, 16, 188 * 0.001},
                                           RoundCase{"OneThirtySecond", 1, 32, 31 * 0.001},
                                           RoundCase{"OneThird", 1, 3, 333 * 0.001},
                                           RoundCase{"TwoThirds", 2, 3, 667 * 0.001},
                                           RoundCase{"TinyToZero", 1, 4096, 0.0},
                                           RoundCase{"NearlyAllToOne", 4095, 4096, 1.0},
                                           RoundCase{"OneThousandth", 1, 1024, 1 * 0.001},
                                           RoundCase{"ThreeEighths", 3, 8, 375 * 0.001}),
                         rowName<RoundCase>);

TEST(RatioRoundingEnd, NearlyOneIsExactlyOneForTheTextWithNineBlanks) {
    EXPECT_EQ(roundRatio(4095, 4096), 1.0);
}

struct RatioTextCase {
    const char* name;
    double ratio;
    const char* text;
};
void PrintTo(const RatioTextCase& c, std::ostream* out) { *out << c.name; }
class RatioText : public ::testing::TestWithParam<RatioTextCase> {};

TEST_P(RatioText, HasSixBlanksOrNineForZeroAndOne) {
    EXPECT_EQ(ratioText(GetParam().ratio), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, RatioText,
                         ::testing::Values(RatioTextCase{"Zero", 0.0, "0         "},
                                           RatioTextCase{"One", 1.0, "1         "},
                                           RatioTextCase{"ThreeDecimals", 375 * 0.001,
                                                         "0.375      "},
                                           RatioTextCase{"Half", 500 * 0.001, "0.5      "},
                                           RatioTextCase{"Smallest", 1 * 0.001, "0.001      "},
                                           RatioTextCase{"OneTenth", 100 * 0.001, "0.1      "},
                                           RatioTextCase{"Largest", 999 * 0.001, "0.999      "},
                                           RatioTextCase{"OneEighth", 125 * 0.001, "0.125      "}),
                         rowName<RatioTextCase>);

// --- the counters ---------------------------------------------------------------------------

TEST_F(PhotonStep, ResetShowsZerosAndLeavesTheRatio) {
    lab.N = 12;
    lab.Z = 5;
    lab.ratioZN = 0.417;
    lab.showN();
    lab.showZ();
    lab.showRatio();
    ScreenImage ratio = fake.saveImage(878, 272, 1023, 300);
    double size = fake.fontSize();
    lab.resetCounters();
    EXPECT_EQ(lab.N, 0);
    EXPECT_EQ(lab.Z, 0);
    EXPECT_EQ(lab.ratioZN, 0.417);
    auto n = fake.texts.size();
    EXPECT_EQ(fake.texts[n - 2], "0       ");
    EXPECT_EQ(fake.texts[n - 1], "0      ");
    EXPECT_EQ(fake.saveImage(878, 272, 1023, 300).pixels, ratio.pixels);
    EXPECT_EQ(fake.fontSize(), size);
}

class Counters : public LumetraTest {};

TEST_F(Counters, TextsSitAtTheirScaledPlaces) {
    // At 800 × 560 the N text starts at gridX(130) = 101, gridY(605) = 471.
    useWindow(800, 560);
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

struct ResetTextCase {
    std::string name;
    std::int32_t N; // the counts shown before the reset
    std::int32_t Z;
    const char* font; // "" keeps the default; the title screen leaves "times"
    int width, height;
};
void PrintTo(const ResetTextCase& c, std::ostream* out) { *out << c.name; }
class CountersAfterReset : public LumetraTestWithParam<ResetTextCase> {
protected:
    static void resetAfter(const ResetTextCase& c, FakePlatform& fake, Lumetra& lab, bool counted) {
        if (*c.font) fake.setFontName(c.font);
        lab.setUpLaboratory(1);
        if (counted) {
            lab.N = c.N;
            lab.Z = c.Z;
            lab.showN();
            lab.showZ();
        }
        lab.resetCounters();
    }
};

// "0" and seven (six) blanks are narrower in the proportional font than a count of five or
// more digits: the reset must still leave nothing of it in the N and Z boxes.
TEST_P(CountersAfterReset, LeaveNothingOfALargeCount) {
    const ResetTextCase& c = GetParam();
    useWindow(c.width, c.height);
    resetAfter(c, fake, lab, true);
    FakePlatform onlyFake(c.width, c.height);
    Lumetra only(onlyFake);
    resetAfter(c, onlyFake, only, false);
    struct Box {
        int x1, y1, x2, y2;
    };
    for (Box box : {Box{70, 600, 270, 660}, Box{748, 190, 948, 250}}) {
        int differing = 0;
        for (int y = gy(box.y1); y <= gy(box.y2); ++y)
            for (int x = gx(box.x1); x <= gx(box.x2); ++x)
                differing += fake.pixel(x, y) != onlyFake.pixel(x, y);
        EXPECT_EQ(differing, 0) << box.x1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, CountersAfterReset,
    ::testing::Values(ResetTextCase{"FiveDigits", 10000, 10000, "", 1024, 719},
                      ResetTextCase{"FiveDigitsInTimes", 99999, 48888, "times", 1024, 719},
                      ResetTextCase{"SixDigitsSmall", 123456, 77777, "", 800, 562},
                      ResetTextCase{"SevenDigitsLarge", 1234567, 888888, "times", 1400, 983}),
    rowName<ResetTextCase>);

} // namespace
