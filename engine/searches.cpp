/*
 * Runs the pair walks with a visitor that ignores each visit, leaving just the outcome to return.
 */
#include "searches.h"

#include "search_walk.h"

namespace ohmpair {

SearchOutcome SearchTwoUnknown(float target, const ValueBank& bank) {
    return WalkTwoUnknown(target, bank, IgnoreVisits{});
}

SearchOutcome SearchOneKnown(float target, float knownR, const ValueBank& bank) {
    return WalkOneKnown(target, knownR, bank, IgnoreVisits{});
}

} // namespace ohmpair
