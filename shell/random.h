// The program's one source of chance: uniform doubles in [0, 1) from a 64-bit state.
//
// Seeding from the clock mixes the clock reading into the state instead of replacing it,
// so two seeds that fall into the same clock tick never make two draws equal or correlated.
#pragma once

#include <cstdint>

namespace lab {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0x853c49e6748fea9bULL) : state_(mix64(seed)) {}

    void mixIn(std::uint64_t clockValue) {
        // Nonlinear in both inputs: equal readings never cancel each other out.
        state_ = mix64(state_ ^ mix64(clockValue + 0x9e3779b97f4a7c15ULL));
    }

    double next() {
        state_ += 0x9e3779b97f4a7c15ULL;
        return static_cast<double>(mix64(state_) >> 11) * 0x1.0p-53;
    }

private:
    static std::uint64_t mix64(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

} // namespace lab
