// The texts a batch keeps of its set's values are those a line would write without them, for
// the set's values and for any other.
#include "json_text.h"
#include "network_text.h"
#include "value_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace ohmpair::requests {
namespace {

// Holds the texts of one ValueTexts, built from a set of four values, against what JsonNumber,
// JsonString and NetworkText write on their own. Single numbers come first, returned and appended,
// then whole networks, then the JSON fields of a network, which are compared with literals. Each
// part mixes values of the set with values beyond it.
constexpr MicroOhms Ohm = MicroOhmsPerOhm;

TEST(ValueTexts, write_what_the_json_writes_for_values_in_the_set_and_beyond) {
    // Values are in micro-ohms, so 470'000 is 0.47 ohm: "0.47" as a number, "0R47" in a network.
    const ValueSet set{{470'000, 10 * Ohm, 4700 * Ohm, 1'000'000 * Ohm}, {1, 1, 1, 1}};
    const ValueTexts texts(set);
    // The last three are not in the set; 123'456'789'012 is 123456.789012 ohms.
    for (const MicroOhms value : {MicroOhms{470'000}, 10 * Ohm, 4700 * Ohm, 1'000'000 * Ohm, 3 * Ohm,
                                  MicroOhms{1}, MicroOhms{123'456'789'012}}) {
        std::string spare;
        EXPECT_EQ(texts.Number(value, spare), JsonNumber(OhmsOf(value))) << value;
        // The bracket put in first shows that appending keeps the text already there; substr(1) is
        // what was added.
        std::string json = "[";
        texts.AppendNumber(json, value);
        EXPECT_EQ(json.substr(1), JsonNumber(OhmsOf(value))) << value;
        EXPECT_EQ(json.front(), '[');
    }
    // 33 ohms is not in the set, so the parallel pair joins a value of the set with one beyond it.
    for (const Network& network :
         {Network{Topology::Single, {470'000}}, Network{Topology::Parallel, {10 * Ohm, 33 * Ohm}},
          Network{Topology::SeriesParallel, {4700 * Ohm, 10 * Ohm, 1'000'000 * Ohm}}}) {
        std::string json;
        texts.AppendNetwork(json, network);
        EXPECT_EQ(json, JsonString(NetworkText(network)));
    }
    // The same resistor is written two ways in a row: 1'000'000 ohms is 1e+06 among the resistors
    // but 1M in the network text. E2 80 96 is the UTF-8 parallel sign.
    const struct {
        Network network;
        const char* fields;
    } rows[] = {
        {{Topology::Parallel, {10 * Ohm, 33 * Ohm}},
         "\"topology\":\"parallel\",\"resistors\":[10,33],\"network\":\"10 \xE2\x80\x96 33\""},
        {{Topology::Series, {10 * Ohm, 4700 * Ohm}},
         "\"topology\":\"series\",\"resistors\":[10,4700],\"network\":\"10 + 4k7\""},
        {{Topology::Parallel, {4700 * Ohm, 1'000'000 * Ohm}},
         "\"topology\":\"parallel\",\"resistors\":[4700,1e+06],\"network\":\"4k7 \xE2\x80\x96 1M\""},
        // One resistor of the set, from its text made once; one beyond it, written there.
        {{Topology::Single, {4700 * Ohm}},
         "\"topology\":\"single\",\"resistors\":[4700],\"network\":\"4k7\""},
        {{Topology::Single, {470'000}}, "\"topology\":\"single\",\"resistors\":[0.47],\"network\":\"0R47\""},
        {{Topology::Single, {22 * Ohm}}, "\"topology\":\"single\",\"resistors\":[22],\"network\":\"22\""},
    };
    for (const auto& row : rows) {
        std::string fields = "{";
        texts.AppendNetworkFields(fields, row.network);
        EXPECT_EQ(fields.substr(1), row.fields);
        EXPECT_EQ(fields.front(), '{');
    }
}

} // namespace
} // namespace ohmpair::requests
