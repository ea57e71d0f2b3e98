// The shapes of networks as data: one table says how each topology is built from its
// resistors, and everything that needs a shape reads it from there: the value in exact
// fractions, the text, the figures' sensitivities, the JSON, the schematic and the tests.
#pragma once

#include "network_search.h"

#include <string_view>
#include <vector>

namespace ohmpair {

// A node of a network's tree: a resistor, or members joined in series or in parallel.
struct ShapePart {
    enum class Join { Resistor, Series, Parallel };
    Join What = Join::Resistor;
    int Place = 0;                // a resistor's index in Network::Resistors
    std::vector<ShapePart> Parts; // a join's members in written order
};

// Resistors that are members of the same join are interchangeable, and so are compound
// members of the same build: the canonical form lists the former in ascending order and the
// latter in ascending order of their resistors compared in order.
struct NetworkShape {
    Topology Kind;
    std::string_view Name; // the topology's name in JSON and on the page: "series-parallel"
    int Parts;             // resistors, 1 to 4
    ShapePart Tree;
};

const NetworkShape& ShapeOf(Topology kind);
// Every topology, in tie order, which lists them by their number of resistors.
const std::vector<NetworkShape>& AllShapes();

// Whether the resistors stand in the shape's canonical order (every network is listed in that
// form only).
bool InCanonicalOrder(const Network& network);

} // namespace ohmpair
