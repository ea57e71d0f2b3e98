// What a search hands to its caller: the kind of answer and, for a pair, its figures.
#pragma once

#include "pair_evaluation.h"

namespace ohmpair {

enum class SearchKind {
    ExactHit,  // a single value answers the target; there is no partner
    PairFound, // the last pair that passed the improvement test
    NoPair,    // no pair came closer to the target than 0 ohms
};

struct SearchOutcome {
    SearchKind Kind = SearchKind::NoPair;
    double R1 = 0;        // two-unknown: the exact hit or the pair's R1; one-known: KnownR
    double R2 = 0;        // PairFound only
    PairFigures Figures;  // PairFound only
    float ShownValue = 0; // PairFound only: ParallelValue narrowed, the resulting R on view
};

} // namespace ohmpair
