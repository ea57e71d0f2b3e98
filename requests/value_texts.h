// The texts of a value set's resistors that every JSON line of a batch writes, worked out
// once for the batch: each value as a JSON number (4700) and in networks (4k7 + 330).
#pragma once

#include "network_search.h"
#include "network_text.h"
#include "value_set.h"

#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::requests {

class ValueTexts {
public:
    explicit ValueTexts(const ValueSet& set);

    // The value in ohms as a JSON number; written into spare when it is not one of the set's.
    std::string_view Number(MicroOhms value, std::string& spare) const;
    void AppendNumber(std::string& json, MicroOhms value) const;
    // The network's text (NetworkText) as a JSON string.
    void AppendNetwork(std::string& json, const Network& network) const;
    // The fields of a network in a best or divider line:
    // "topology":"series","resistors":[1.1,86.6],"network":"1R1 + 86R6".
    void AppendNetworkFields(std::string& json, const Network& network) const;

private:
    ResistorTexts resistors_;
    std::vector<std::string> numbers_; // of each value, in the set's order
    // AppendNetworkFields of each value alone: most legs of a divider are one resistor.
    std::vector<std::string> singleFields_;
    // The fields of two resistors up to the first value: in series, in parallel.
    std::string seriesHead_;
    std::string parallelHead_;
};

} // namespace ohmpair::requests
