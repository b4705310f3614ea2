// The evaluation of the Grangier measurement run: the anticorrelation parameter
//
//     α = N_gate · N_coinc / (N_T · N_R),
//
// the number of coincidences behind the beam splitter against the number that chance
// coincidences of independent detections at T and R would give in the armed time
// (N_gate triggers, of which a share N_T / N_gate and N_R / N_gate gives a detection at T
// and at R). Any classical wave gives α ≥ 1; α < 1 shows that the light comes in photons
// that are not split. Pure functions, no platform.
#pragma once

#include <string>

namespace lab {

// Two-sided 95 % limits of the mean μ of a Poisson count n: the exact (Garwood) interval,
// μ_low with P(X ≥ n | μ_low) = 2.5 % and μ_high with P(X ≤ n | μ_high) = 2.5 %; for n = 0,
// μ_low = 0 and μ_high = 3.0, the one-sided 95 % bound (−ln 0.05 = 2.996, rounded up).
struct PoissonLimits {
    double low = 0;
    double high = 0;
};
PoissonLimits poissonLimits95(long n);

// Upper regularized incomplete gamma function Q(a, x) = Γ(a, x) / Γ(a), a > 0, x ≥ 0:
// P(X ≤ n | μ) = Q(n + 1, μ) for a Poisson count X.
double upperGammaQ(double a, double x);

struct AlphaEstimate {
    bool defined = false;    // N_T > 0 and N_R > 0 (and no count negative)
    double alpha = 0;        // the measured value
    bool upperBound = false; // N_coinc = 0: only `high` is meaningful, α < high at 95 %
    double low = 0;          // 95 % interval of α (low = 0 for a bound)
    double high = 0;
};

// α and its 95 % uncertainty from the counts: the Poisson limits of N_coinc scaled by
// N_gate / (N_T · N_R); the other counts are taken as exact.
AlphaEstimate alphaEstimate(long nGate, long nT, long nR, long nCoinc);

// A value with two decimals and a decimal comma: 0.123 -> "0,12", 12.5 -> "12,50".
std::string decimalComma(double value);

// "α = 0,42", or "α < 0,12 (95 %)" for a bound; "" when α is not defined.
std::string alphaValueText(const AlphaEstimate& estimate);
// "(95 %: 0,30 … 0,55)" beside an α with an interval; "" for a bound or no α.
std::string alphaRangeText(const AlphaEstimate& estimate);

} // namespace lab
