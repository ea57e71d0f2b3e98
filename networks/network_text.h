// Networks and their values as people and programs read them: "1k3 ‖ 24k",
// "1k + (2k2 ‖ 4k7)", exact values as fractions in lowest terms, topology names.
#pragma once

#include "exact_value.h"
#include "network_search.h"
#include "value_set.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {

// A resistor as an engineer writes it, the multiplier letter in place of the decimal
// point: 20, 4k3, 24k, 10M, 1G, 4R7, 0R47, 1k0005.
std::string ResistorText(MicroOhms value);

// The network with ‖ (U+2016) for parallel: "4k7", "20 + 4k3", "1k3 ‖ 24k",
// "1k + 2k + 3k", "1k ‖ 2k ‖ 3k", "1k + (2k2 ‖ 4k7)", "1k ‖ (2k2 + 4k7)",
// "(1k ‖ 2k) + (3k ‖ 4k)", "4k7 ‖ (10 + (22 ‖ 47))": a compound member in parentheses.
std::string NetworkText(const Network& network);

// How NetworkText joins two members: " + " in series, " ‖ " in parallel.
std::string_view JoinText(bool series);

// The texts of a value set's resistors, written once for the many networks of a batch.
class ResistorTexts {
public:
    explicit ResistorTexts(const std::vector<MicroOhms>& values);

    // Where the value stands among the set's values; nothing when it is not one of them.
    std::optional<std::size_t> IndexOf(MicroOhms value) const;
    // ResistorText of the set's value at that place.
    const std::string& Text(std::size_t at) const { return texts_[at]; }
    // NetworkText(network), appended to text.
    void AppendNetwork(std::string& text, const Network& network) const;

private:
    std::size_t SlotOf(MicroOhms value) const;

    std::vector<MicroOhms> values_;
    std::vector<std::string> texts_; // ResistorText of each value
    // Open addressing by the value: each slot holds an index into values_ plus one, or 0.
    std::vector<std::uint32_t> slots_;
    unsigned shift_ = 64;
};

// "single", "series", "parallel", "series3", "parallel3", "series-parallel",
// "parallel-series", "series4", ... "parallel-series-parallel" (network_shape.cpp).
std::string_view TopologyName(Topology topology);

// A value in ohms as an exact fraction in lowest terms: "4320", "1234567/1000".
std::string ExactText(const ExactDecimal& ohms);

// The network's exact value in ohms, in lowest terms.
std::string ExactValueText(const Network& network);

} // namespace ohmpair
