#include "network_shape.h"

#include <algorithm>

namespace ohmpair {
namespace {

using Join = ShapePart::Join;

ShapePart R(int place) { return {Join::Resistor, place, {}}; }
ShapePart S(std::vector<ShapePart> parts) { return {Join::Series, 0, std::move(parts)}; }
ShapePart P(std::vector<ShapePart> parts) { return {Join::Parallel, 0, std::move(parts)}; }

std::vector<NetworkShape> MakeShapes() {
    return {
        {Topology::Single, "single", 1, R(0)},
        {Topology::Series, "series", 2, S({R(0), R(1)})},
        {Topology::Parallel, "parallel", 2, P({R(0), R(1)})},
        {Topology::Series3, "series3", 3, S({R(0), R(1), R(2)})},
        {Topology::Parallel3, "parallel3", 3, P({R(0), R(1), R(2)})},
        {Topology::SeriesParallel, "series-parallel", 3, S({R(0), P({R(1), R(2)})})},
        {Topology::ParallelSeries, "parallel-series", 3, P({R(0), S({R(1), R(2)})})},
        {Topology::Series4, "series4", 4, S({R(0), R(1), R(2), R(3)})},
        {Topology::Parallel4, "parallel4", 4, P({R(0), R(1), R(2), R(3)})},
        {Topology::Series2Parallel, "series2-parallel", 4, S({R(0), R(1), P({R(2), R(3)})})},
        {Topology::Parallel2Series, "parallel2-series", 4, P({R(0), R(1), S({R(2), R(3)})})},
        {Topology::ParallelPairs, "parallel-pairs", 4, S({P({R(0), R(1)}), P({R(2), R(3)})})},
        {Topology::SeriesPairs, "series-pairs", 4, P({S({R(0), R(1)}), S({R(2), R(3)})})},
        {Topology::SeriesParallel3, "series-parallel3", 4, S({R(0), P({R(1), R(2), R(3)})})},
        {Topology::ParallelSeries3, "parallel-series3", 4, P({R(0), S({R(1), R(2), R(3)})})},
        {Topology::SeriesParallelSeries, "series-parallel-series", 4, S({R(0), P({R(1), S({R(2), R(3)})})})},
        {Topology::ParallelSeriesParallel, "parallel-series-parallel", 4,
         P({R(0), S({R(1), P({R(2), R(3)})})})},
    };
}

// Two compound members are interchangeable when they are built alike.
bool SameBuild(const ShapePart& a, const ShapePart& b) {
    if (a.What != b.What || a.Parts.size() != b.Parts.size())
        return false;
    for (std::size_t m = 0; m < a.Parts.size(); ++m)
        if (!SameBuild(a.Parts[m], b.Parts[m]))
            return false;
    return true;
}

void CollectResistors(const ShapePart& part, const Network& network, std::vector<MicroOhms>& values) {
    if (part.What == Join::Resistor)
        values.push_back(network.Resistors[static_cast<std::size_t>(part.Place)]);
    for (const ShapePart& member : part.Parts)
        CollectResistors(member, network, values);
}

bool Canonical(const ShapePart& part, const Network& network) {
    const std::vector<ShapePart>& members = part.Parts;
    for (std::size_t m = 0; m < members.size(); ++m) {
        if (!Canonical(members[m], network))
            return false;
        for (std::size_t earlier = 0; earlier < m; ++earlier) {
            if (!SameBuild(members[earlier], members[m]))
                continue;
            std::vector<MicroOhms> first;
            std::vector<MicroOhms> second;
            CollectResistors(members[earlier], network, first);
            CollectResistors(members[m], network, second);
            if (second < first)
                return false;
        }
    }
    return true;
}

} // namespace

const std::vector<NetworkShape>& AllShapes() {
    static const std::vector<NetworkShape> shapes = MakeShapes();
    return shapes;
}

const NetworkShape& ShapeOf(Topology kind) { return AllShapes()[static_cast<std::size_t>(kind)]; }

bool InCanonicalOrder(const Network& network) { return Canonical(ShapeOf(network.Kind).Tree, network); }

} // namespace ohmpair
