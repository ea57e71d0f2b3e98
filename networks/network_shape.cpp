/*
 * Turns a table of short formulas into trees of series and parallel joins, and uses those trees to
 * tell whether a network's resistors stand in canonical order. The trees are built once, on the
 * first call of AllShapes, and stay unchanged after that. ShapeOf picks a tree by the topology's
 * enum value, so the table and the enum must keep the same order. The order check walks the tree
 * and compares members of the same join that are built alike.
 */
#include "network_shape.h"

#include <algorithm>
#include <string_view>

namespace ohmpair {
namespace {

using Join = ShapePart::Join;

// A shape written as its network is: places 0 to 3 joined by + (series) or | (parallel), a
// compound member in parentheses. One join a level, as in every network's text.
ShapePart ReadShape(std::string_view& text) {
    std::vector<ShapePart> members;
    Join join = Join::Resistor;
    // Stops in front of a ')' without consuming it, so that the caller that opened the parenthesis
    // can remove it. Blanks match no branch and are skipped.
    while (!text.empty() && text.front() != ')') {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '+' || c == '|') {
            // One join is kept for the whole level, so a formula that mixes + and | needs
            // parentheses.
            join = c == '+' ? Join::Series : Join::Parallel;
        } else if (c == '(') {
            members.push_back(ReadShape(text));
            text.remove_prefix(1); // its ')'
        } else if (c >= '0' && c <= '3') {
            members.push_back({Join::Resistor, c - '0', {}});
        }
    }
    // A lone member needs no join around it: "0" becomes a plain resistor node.
    if (members.size() == 1)
        return std::move(members.front());
    return {join, 0, std::move(members)};
}

struct WrittenShape {
    Topology Kind;
    std::string_view Name;
    int Parts;
    std::string_view Written;
};

// Rows stand in the order of Topology, because ShapeOf uses the enum value as the index. A new
// topology needs its row at the same position.
constexpr WrittenShape WrittenShapes[] = {
    {Topology::Single, "single", 1, "0"},
    {Topology::Series, "series", 2, "0 + 1"},
    {Topology::Parallel, "parallel", 2, "0 | 1"},
    {Topology::Series3, "series3", 3, "0 + 1 + 2"},
    {Topology::Parallel3, "parallel3", 3, "0 | 1 | 2"},
    {Topology::SeriesParallel, "series-parallel", 3, "0 + (1 | 2)"},
    {Topology::ParallelSeries, "parallel-series", 3, "0 | (1 + 2)"},
    {Topology::Series4, "series4", 4, "0 + 1 + 2 + 3"},
    {Topology::Parallel4, "parallel4", 4, "0 | 1 | 2 | 3"},
    {Topology::Series2Parallel, "series2-parallel", 4, "0 + 1 + (2 | 3)"},
    {Topology::Parallel2Series, "parallel2-series", 4, "0 | 1 | (2 + 3)"},
    {Topology::ParallelPairs, "parallel-pairs", 4, "(0 | 1) + (2 | 3)"},
    {Topology::SeriesPairs, "series-pairs", 4, "(0 + 1) | (2 + 3)"},
    {Topology::SeriesParallel3, "series-parallel3", 4, "0 + (1 | 2 | 3)"},
    {Topology::ParallelSeries3, "parallel-series3", 4, "0 | (1 + 2 + 3)"},
    {Topology::SeriesParallelSeries, "series-parallel-series", 4, "0 + (1 | (2 + 3))"},
    {Topology::ParallelSeriesParallel, "parallel-series-parallel", 4, "0 | (1 + (2 | 3))"},
};

std::vector<NetworkShape> MakeShapes() {
    std::vector<NetworkShape> shapes;
    for (const WrittenShape& written : WrittenShapes) {
        // A copy, since ReadShape consumes the view it is given.
        std::string_view text = written.Written;
        shapes.push_back({written.Kind, written.Name, written.Parts, ReadShape(text)});
    }
    return shapes;
}

// Two compound members are interchangeable when they are built alike.
bool SameBuild(const ShapePart& a, const ShapePart& b) {
    // Places are left out of the comparison: (0 | 1) and (2 | 3) count as alike.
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
            // Compared lexicographically, and equal lists pass. For (0 | 1) + (2 | 3), resistors
            // 30, 40, 10, 20 have both pairs ascending, yet fail here because {10, 20} comes
            // before {30, 40}.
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

const NetworkShape& ShapeOf(Topology kind) {
    // Asked for at every network a search keeps: the table's start is kept here, without a
    // call to find it.
    static const NetworkShape* const shapes = AllShapes().data();
    return shapes[static_cast<std::size_t>(kind)];
}

bool InCanonicalOrder(const Network& network) { return Canonical(ShapeOf(network.Kind).Tree, network); }

} // namespace ohmpair
