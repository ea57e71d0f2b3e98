/*
 * Builds the JSON fragments that networks repeat once per value set, then assembles each network's
 * fields by appending them to the caller's string. IndexOf turns a value into its place in the
 * set, and that place picks its entry in every list here, so all of them must keep the set's
 * order. One resistor, or two in series or parallel, are pasted from these fragments; other
 * networks, and values outside the set, are written piece by piece.
 */
#include "value_texts.h"

#include "json_text.h"
#include "table_text.h"

namespace ohmpair::requests {

using namespace std::string_view_literals;

ValueTexts::ValueTexts(const ValueSet& set) : resistors_(set.Values) {
    numbers_.reserve(set.Values.size());
    for (const MicroOhms value : set.Values)
        numbers_.push_back(JsonNumber(OhmsOf(value)));
    // Each entry embeds numbers_[at], so numbers_ has to be complete before this loop.
    singleFields_.reserve(set.Values.size());
    for (std::size_t at = 0; at < set.Values.size(); ++at)
        singleFields_.push_back(
            Cat({"\"topology\":", JsonString(TopologyName(Topology::Single)), ",\"resistors\":[",
                 numbers_[at], "],\"network\":\"", resistors_.Text(at), "\""}));
    for (const Topology kind : {Topology::Series, Topology::Parallel})
        (kind == Topology::Series ? seriesHead_ : parallelHead_) =
            Cat({"\"topology\":", JsonString(TopologyName(kind)), ",\"resistors\":["});
}

// The view points into numbers_ or into spare, so it lasts only as long as both stay unchanged.
std::string_view ValueTexts::Number(MicroOhms value, std::string& spare) const {
    // The test is for presence, so index 0 counts as found.
    if (const std::optional<std::size_t> at = resistors_.IndexOf(value))
        return numbers_[*at];
    spare = JsonNumber(OhmsOf(value));
    return spare;
}

void ValueTexts::AppendNumber(std::string& json, MicroOhms value) const {
    std::string spare;
    json += Number(value, spare);
}

void ValueTexts::AppendNetwork(std::string& json, const Network& network) const {
    // Digits, letters, joins and parentheses: nothing a JSON string escapes.
    json += '"';
    resistors_.AppendNetwork(json, network);
    json += '"';
}

void ValueTexts::AppendNetworkFields(std::string& json, const Network& network) const {
    if (network.Kind == Topology::Single) {
        if (const std::optional<std::size_t> at = resistors_.IndexOf(network.Resistors[0])) {
            json += singleFields_[*at];
            return;
        }
    } else if (network.Kind == Topology::Series || network.Kind == Topology::Parallel) {
        const std::optional<std::size_t> first = resistors_.IndexOf(network.Resistors[0]);
        const std::optional<std::size_t> second = resistors_.IndexOf(network.Resistors[1]);
        // Nothing has been appended yet, so when either value is outside the set the general path
        // below still starts a whole set of fields.
        if (first && second) {
            const bool series = network.Kind == Topology::Series;
            json += series ? seriesHead_ : parallelHead_;
            json += numbers_[*first];
            json += ',';
            json += numbers_[*second];
            // This opens the network's quote by hand; the general path leaves both quotes to
            // AppendNetwork.
            json += "],\"network\":\""sv;
            json += resistors_.Text(*first);
            json += JoinText(series);
            json += resistors_.Text(*second);
            json += '"';
            return;
        }
    }
    json += "\"topology\":"sv;
    AppendJsonString(json, TopologyName(network.Kind));
    json += ",\"resistors\":["sv;
    for (int p = 0; p < PartCount(network.Kind); ++p) {
        if (p > 0)
            json += ',';
        AppendNumber(json, network.Resistors[static_cast<std::size_t>(p)]);
    }
    json += "],\"network\":"sv;
    AppendNetwork(json, network);
}

} // namespace ohmpair::requests
