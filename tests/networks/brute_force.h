// The oracle for the best-network search: every network of the set, enumerated plainly and
// ranked by exact fractions. Slow by design and independent of the search's walks, bounds
// and double pass; the tests compare against it and the benchmark times it.
#pragma once

#include "network_search.h"

#include <vector>

namespace ohmpair::testing_support {

// The request's Top networks by exact |value - target|, ties broken as the search breaks
// them (fewer resistors, topology order, resistors in order).
std::vector<Network> BruteForceBest(const NetworkRequest& request, const ValueSet& set);

} // namespace ohmpair::testing_support
