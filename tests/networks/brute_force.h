// The test oracle for the best-network search: every network of the set, enumerated plainly,
// ranked by exact fractions. Slow by design and independent of the search's walks, bounds
// and double pass.
#pragma once

#include "network_search.h"

#include <vector>

namespace ohmpair::testing_support {

// Every network the request allows, in no particular order.
std::vector<Network> AllNetworks(const NetworkRequest& request, const ValueSet& set);

// The request's Top networks by exact |value - target|, ties as the search breaks them.
std::vector<Network> BruteForceBest(const NetworkRequest& request, const ValueSet& set,
                                    const std::vector<Network>& all);

} // namespace ohmpair::testing_support
