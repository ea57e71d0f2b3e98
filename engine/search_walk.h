// The two walks over candidate pairs, written once with a visitor so that tests can see
// which pairs are visited, in which order, and which improve. The searches use a visitor
// that does nothing, which the compiler removes.
#pragma once

#include "search_outcome.h"

#include <cmath>

namespace ohmpair {

// A visited pair: R1 at (decade, position), or KnownR when r1Decade is -1; the partner at
// (k, m); and whether it passed the improvement test.
struct VisitedPair {
    int r1Decade = -1;
    int r1Position = -1;
    int k = 0;
    int m = 0;
    bool improved = false;
};

struct IgnoreVisits {
    void operator()(const VisitedPair&) const {}
};

struct StopPosition {
    int decade = 0;
    int position = 0;
};

// The first candidate, decade first and position second, that is not below the target; the
// last candidate when every one is below it. A power of ten stops at the closing 10.
inline StopPosition FindStopPosition(float target, const ValueBank& bank) {
    const double t = target;
    const int last = LastPosition(bank);
    for (int i = 0; i <= LastDecade; ++i)
        for (int j = 0; j <= last; ++j)
            if (CandidateValue(bank, j, i) >= t)
                return {i, j};
    return {LastDecade, last};
}

template <class Visit> SearchOutcome WalkTwoUnknown(float target, const ValueBank& bank, Visit&& visit) {
    SearchOutcome outcome;
    if (!std::isfinite(target))
        return outcome;
    const StopPosition stop = FindStopPosition(target, bank);
    const double stopValue = CandidateValue(bank, stop.position, stop.decade);
    if (stopValue == static_cast<double>(target)) {
        outcome.Kind = SearchKind::ExactHit;
        outcome.R1 = stopValue;
        return outcome;
    }

    const int last = LastPosition(bank);
    double bestValue = 0;
    // R1 stays in the stop decade. The first R1 starts its partners at itself; every later
    // R1 starts them again at the first entry of its decade.
    for (int j = stop.position; j <= last; ++j) {
        const double r1 = CandidateValue(bank, j, stop.decade);
        int firstPartner = j == stop.position ? stop.position : 0;
        for (int k = stop.decade; k <= LastDecade; ++k, firstPartner = 0) {
            for (int m = firstPartner; m <= last; ++m) {
                const auto figures = EvaluatePair(Mode::TwoUnknown, r1, bank, m, k, target, bestValue);
                visit(VisitedPair{stop.decade, j, k, m, figures.has_value()});
                if (figures) {
                    bestValue = figures->ParallelValue;
                    outcome.Kind = SearchKind::PairFound;
                    outcome.R1 = r1;
                    outcome.R2 = CandidateValue(bank, m, k);
                    outcome.Figures = *figures;
                }
            }
        }
    }
    outcome.ShownValue = Narrow(bestValue);
    return outcome;
}

template <class Visit>
SearchOutcome WalkOneKnown(float target, float knownR, const ValueBank& bank, Visit&& visit) {
    SearchOutcome outcome;
    outcome.R1 = knownR;
    if (!std::isfinite(target) || !std::isfinite(knownR))
        return outcome;
    if (knownR == target && target != 0) {
        outcome.Kind = SearchKind::ExactHit;
        return outcome;
    }

    const int last = LastPosition(bank);
    double bestValue = 0;
    // Every candidate is a partner, the closing 10 of each decade included; no early stop.
    for (int k = 0; k <= LastDecade; ++k) {
        for (int j = 0; j <= last; ++j) {
            const auto figures = EvaluatePair(Mode::OneKnown, knownR, bank, j, k, target, bestValue);
            visit(VisitedPair{-1, -1, k, j, figures.has_value()});
            if (figures) {
                bestValue = figures->ParallelValue;
                outcome.Kind = SearchKind::PairFound;
                outcome.R2 = CandidateValue(bank, j, k);
                outcome.Figures = *figures;
            }
        }
    }
    outcome.ShownValue = Narrow(bestValue);
    return outcome;
}

} // namespace ohmpair
