#pragma once

#include <vector>

namespace uxquilo::analysis {

// One period of a multisine: equal amplitudes at bins 1 to lastBin of a record of `length` samples,
// Schroeder phases for a low crest factor, scaled so that its largest magnitude is `peak`.
// The period repeats seamlessly, so a whole period recorded in steady state has no leakage.
// Empty when length < 2 or lastBin is not between 1 and length / 2 - 1.
std::vector<double> multisine(int length, int lastBin, double peak);

} // namespace uxquilo::analysis
