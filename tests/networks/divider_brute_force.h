// The oracle for the divider search: every pair of leg networks, enumerated plainly, ranked
// by exact fractions. Slow by design and independent of the search's table, sweep and
// bounds; the divider benchmark times it against the search.
#pragma once

#include "divider_search.h"

#include <vector>

namespace ohmpair::testing_support {

// Every leg network of the set: each value alone and, with two parts a leg, every pair in
// series and in parallel (R1 <= R2), whatever the counts.
std::vector<Network> AllLegs(const ValueSet& set, int partsPerLeg);

struct Divider {
    Network Top;
    Network Bottom;
};

// The request's Top dividers over those legs by exact |ratio - r|, ties as the search
// breaks them, with the counts shared by both legs and the total range decided exactly.
std::vector<Divider> BruteForceDividers(const DividerRequest& request, const ValueSet& set,
                                        const std::vector<Network>& legs);

} // namespace ohmpair::testing_support
