// The evaluation of the Grangier measurement run: Poisson limits, α and its texts.
#include "alpha.h"
#include "rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace lab;
using lab::testing::rowName;

namespace {

// P(X ≤ n | μ) of a Poisson count, summed term by term.
double poissonAtMost(long n, double mu) {
    double term = std::exp(-mu), sum = 0;
    for (long k = 0; k <= n; ++k) {
        sum += term;
        term *= mu / static_cast<double>(k + 1);
    }
    return sum;
}

// --- the exact interval, against published values of the Garwood table -------------------
struct LimitsRow {
    const char* name;
    long n;
    double low, high; // rounded to four decimals
};
void PrintTo(const LimitsRow& row, std::ostream* out) { *out << row.name; }
class PoissonLimitsTable : public ::testing::TestWithParam<LimitsRow> {};

TEST_P(PoissonLimitsTable, AreTheGarwoodInterval) {
    const LimitsRow& row = GetParam();
    const PoissonLimits limits = poissonLimits95(row.n);
    EXPECT_NEAR(limits.low, row.low, 6e-5);
    EXPECT_NEAR(limits.high, row.high, 6e-5);
}

INSTANTIATE_TEST_SUITE_P(Counts, PoissonLimitsTable,
                         ::testing::Values(LimitsRow{"None", 0, 0, 3.0},
                                           LimitsRow{"One", 1, 0.0253, 5.5716},
                                           LimitsRow{"Two", 2, 0.2422, 7.2247},
                                           LimitsRow{"Five", 5, 1.6235, 11.6683},
                                           LimitsRow{"Ten", 10, 4.7954, 18.3904},
                                           LimitsRow{"Hundred", 100, 81.3640, 121.6268}),
                         rowName<LimitsRow>);

// Each limit leaves 2.5 % of the Poisson distribution on its side of n.
struct TailRow {
    const char* name;
    long n;
};
void PrintTo(const TailRow& row, std::ostream* out) { *out << row.name; }
class PoissonLimitsTails : public ::testing::TestWithParam<TailRow> {};

TEST_P(PoissonLimitsTails, LeaveTwoAndAHalfPercentOnEachSide) {
    const long n = GetParam().n;
    const PoissonLimits limits = poissonLimits95(n);
    EXPECT_NEAR(1.0 - poissonAtMost(n - 1, limits.low), 0.025, 1e-9);
    EXPECT_NEAR(poissonAtMost(n, limits.high), 0.025, 1e-9);
    EXPECT_LT(limits.low, static_cast<double>(n));
    EXPECT_GT(limits.high, static_cast<double>(n));
}

INSTANTIATE_TEST_SUITE_P(Counts, PoissonLimitsTails,
                         ::testing::Values(TailRow{"One", 1}, TailRow{"Three", 3},
                                           TailRow{"Seven", 7}, TailRow{"Twenty", 20},
                                           TailRow{"Sixty", 60}),
                         rowName<TailRow>);

TEST(PoissonLimits, LargeCountsFollowTheWilsonHilfertyApproximation) {
    const double z = 1.959963984540054; // the 97.5 % point of the normal distribution
    for (long n : {10'000L, 1'000'000L}) {
        const double c = static_cast<double>(n);
        const double low = c * std::pow(1 - 1 / (9 * c) - z / (3 * std::sqrt(c)), 3);
        const double high =
            (c + 1) * std::pow(1 - 1 / (9 * (c + 1)) + z / (3 * std::sqrt(c + 1)), 3);
        const PoissonLimits limits = poissonLimits95(n);
        EXPECT_NEAR(limits.low, low, 1e-5 * c) << n;
        EXPECT_NEAR(limits.high, high, 1e-5 * c) << n;
    }
}

TEST(UpperGammaQ, IsThePoissonSum) {
    for (long n : {0L, 1L, 4L, 30L})
        for (double mu : {0.1, 1.0, 4.5, 31.0, 80.0})
            EXPECT_NEAR(upperGammaQ(static_cast<double>(n + 1), mu), poissonAtMost(n, mu), 1e-12)
                << "n = " << n << ", mu = " << mu;
    EXPECT_EQ(upperGammaQ(2.5, 0), 1.0);
}

// --- α from the counts ----------------------------------------------------------------------
struct AlphaRow {
    const char* name;
    long gate, t, r, coinc;
    bool defined;
    bool bound;
    double alpha, low, high;
};
void PrintTo(const AlphaRow& row, std::ostream* out) { *out << row.name; }
class AlphaEstimateTable : public ::testing::TestWithParam<AlphaRow> {};

TEST_P(AlphaEstimateTable, FromTheCounts) {
    const AlphaRow& row = GetParam();
    const AlphaEstimate e = alphaEstimate(row.gate, row.t, row.r, row.coinc);
    ASSERT_EQ(e.defined, row.defined);
    if (!row.defined) return;
    EXPECT_EQ(e.upperBound, row.bound);
    EXPECT_NEAR(e.alpha, row.alpha, 1e-12);
    EXPECT_NEAR(e.low, row.low, 1e-5 * (1 + row.low));
    EXPECT_NEAR(e.high, row.high, 1e-5 * (1 + row.high));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, AlphaEstimateTable,
    ::testing::Values(
        // The measurement run: no coincidence, a bound with mean 3 after no count.
        AlphaRow{"NoCoincidence", 99, 50, 49, 0, true, true, 0, 0, 3.0 * 99 / (50.0 * 49)},
        AlphaRow{"NoCoincidenceFewCounts", 2, 1, 1, 0, true, true, 0, 0, 6.0},
        AlphaRow{"NothingTransmitted", 10, 0, 10, 0, false, false, 0, 0, 0},
        AlphaRow{"NothingReflected", 10, 10, 0, 0, false, false, 0, 0, 0},
        AlphaRow{"NoCountsAtAll", 0, 0, 0, 0, false, false, 0, 0, 0},
        AlphaRow{"NegativeCount", 10, 5, 5, -1, false, false, 0, 0, 0},
        // Five coincidences, scale 1000 / (100 · 100) = 0.1: the Garwood interval of 5.
        AlphaRow{"FiveCoincidences", 1000, 100, 100, 5, true, false, 0.5, 0.16235, 1.16683},
        // The coincidence test of the counter: every transmitted photon coincides with the
        // trigger, so α = N_gate / N_R (here 2) with the interval of 50 counts.
        AlphaRow{"EveryTransmittedCoincides", 100, 50, 50, 50, true, false, 2.0, 0.04 * 37.11096,
                 0.04 * 65.91877},
        // Large counts: 10⁴ coincidences at scale 10⁻³.
        AlphaRow{"LargeCounts", 10'000'000, 100'000, 100'000, 10'000, true, false, 10.0, 9.804952,
                 10.197952}),
    rowName<AlphaRow>);

// --- the texts of the display -------------------------------------------------------------
struct TextRow {
    const char* name;
    long gate, t, r, coinc;
    const char* value;
    const char* range;
};
void PrintTo(const TextRow& row, std::ostream* out) { *out << row.name; }
class AlphaTexts : public ::testing::TestWithParam<TextRow> {};

TEST_P(AlphaTexts, HaveADecimalComma) {
    const TextRow& row = GetParam();
    const AlphaEstimate e = alphaEstimate(row.gate, row.t, row.r, row.coinc);
    EXPECT_EQ(alphaValueText(e), row.value);
    EXPECT_EQ(alphaRangeText(e), row.range);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, AlphaTexts,
    ::testing::Values(TextRow{"Bound", 99, 50, 49, 0, "α < 0,12 (95 %)", ""},
                      TextRow{"BoundAboveTen", 9, 1, 2, 0, "α < 13,50 (95 %)", ""},
                      TextRow{"Interval", 1000, 100, 100, 5, "α = 0,50", "(95 %: 0,16 … 1,17)"},
                      TextRow{"NoAlpha", 5, 0, 5, 0, "", ""}),
    rowName<TextRow>);

TEST(DecimalComma, TwoDecimalsRounded) {
    EXPECT_EQ(decimalComma(0.123), "0,12");
    EXPECT_EQ(decimalComma(0.125001), "0,13");
    EXPECT_EQ(decimalComma(12.5), "12,50");
    EXPECT_EQ(decimalComma(-0.001), "0,00");
}

} // namespace
