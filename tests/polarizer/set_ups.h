// Bench set-ups for the evaluation's tests, written as the three polarizers' angles.
#pragma once

#include "evaluation.h"
#include "lumetra.h"

namespace lab::testing {

// An angle that means "out of the beam".
constexpr int OUT_OF_BEAM = -1;

// A set-up from its three polarizers' angles in degrees, OUT_OF_BEAM for a polarizer out of the
// beam.
inline BeamSetUp setUpOf(int po, int an, int t) {
    BeamSetUp s;
    const int angles[4] = {0, po, an, t};
    for (int k = PO; k <= T; ++k) {
        s.in[k] = angles[k] >= 0;
        s.angles[k] = s.in[k] ? angles[k] : 0;
    }
    return s;
}

} // namespace lab::testing
