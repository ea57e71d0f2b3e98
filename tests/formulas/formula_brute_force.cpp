/*
 * Works out by exhaustion what a formula search should find, in exact fractions throughout.
 * TabulateFormula walks the combinations of set values and keeps those that the counts allow and
 * that evaluate without dividing by zero. BruteForceBest then ranks the rows of that table by
 * distance from a target, and BandOf re-evaluates one assignment at its tolerance corners. All
 * evaluation goes through one recursive walk of the tree, fed by a map that holds the lets and the
 * variables together.
 */
#include "formula_brute_force.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <optional>

namespace ohmpair::testing_support {
namespace {

// Visits the left side before the right and skips names already listed, so the order is that of
// first appearance. That order fixes the columns of each assignment and so how ties rank.
void CollectVariables(const FormulaNode& node, std::span<const FormulaLet> lets,
                      std::vector<std::string>& names) {
    if (node.Kind == NodeKind::Name) {
        const bool given = std::any_of(lets.begin(), lets.end(),
                                       [&](const FormulaLet& let) { return let.Name == node.Name; });
        if (!given && std::find(names.begin(), names.end(), node.Name) == names.end())
            names.push_back(node.Name);
        return;
    }
    if (node.Left)
        CollectVariables(*node.Left, lets, names);
    if (node.Right)
        CollectVariables(*node.Right, lets, names);
}

// Every name in the tree must be in the map, since at() throws otherwise. No value means a
// division by zero somewhere below.
std::optional<SignedFraction> Evaluate(const FormulaNode& node,
                                       const std::map<std::string, SignedFraction>& names) {
    switch (node.Kind) {
    case NodeKind::Number:
        return FractionOf(node.Number);
    case NodeKind::Name:
        return names.at(node.Name);
    case NodeKind::Negate: {
        const auto a = Evaluate(*node.Left, names);
        return a ? std::optional(Negated(*a)) : std::nullopt;
    }
    default:
        break;
    }
    const auto a = Evaluate(*node.Left, names);
    const auto b = Evaluate(*node.Right, names);
    // A missing operand spreads upwards, so even 0 * (1/0) has no value.
    if (!a || !b)
        return std::nullopt;
    switch (node.Kind) {
    case NodeKind::Add:
        return Reduced(Sum(*a, *b));
    case NodeKind::Subtract:
        return Reduced(Difference(*a, *b));
    case NodeKind::Multiply:
        return Reduced(Product(*a, *b));
    case NodeKind::Divide: {
        const auto q = Quotient(*a, *b);
        return q ? std::optional(Reduced(*q)) : std::nullopt;
    }
    default: {
        // a ‖ b as the definition says: a b / (a + b).
        const auto q = Quotient(Product(*a, *b), Sum(*a, *b));
        return q ? std::optional(Reduced(*q)) : std::nullopt;
    }
    }
}

SignedFraction Magnitude(SignedFraction value) {
    value.Negative = false;
    return value;
}

} // namespace

FormulaTable TabulateFormula(const FormulaNode& root, std::span<const FormulaLet> lets, const ValueSet& set) {
    FormulaTable table;
    CollectVariables(root, lets, table.Variables);
    std::map<std::string, SignedFraction> names;
    for (const FormulaLet& let : lets)
        names[let.Name] = FractionOf(let.Value);
    const std::size_t k = table.Variables.size();
    const std::size_t n = set.Values.size();
    std::vector<std::size_t> index(k, 0);
    std::size_t total = 1;
    for (std::size_t v = 0; v < k; ++v)
        total *= n;
    // With no variables total is 1, so a constant formula gets one empty assignment; the test on n
    // keeps an empty set from yielding any.
    for (std::size_t a = 0; a < total && n > 0; ++a) {
        std::size_t rest = a;
        // Reads a as digits in base n, the last variable changing fastest: with n = 3 and k = 2, a
        // = 5 gives index {1, 2}.
        for (std::size_t v = k; v-- > 0;) {
            index[v] = rest % n;
            rest /= n;
        }
        bool allowed = true;
        for (std::size_t v = 0; v < k; ++v) {
            const int count = set.Counts[index[v]];
            // Variables sharing a value draw on the same pieces: index {4, 4} uses two, so a count
            // of 1 rejects it.
            const auto uses = std::count(index.begin(), index.end(), index[v]);
            if (count != Unlimited && uses > count)
                allowed = false;
        }
        if (!allowed)
            continue;
        std::vector<MicroOhms> assignment;
        for (std::size_t v = 0; v < k; ++v) {
            assignment.push_back(set.Values[index[v]]);
            names[table.Variables[v]] = Reduced(ExactOhmsOf(set.Values[index[v]]));
        }
        // Both lists grow together, so one row number serves for both.
        if (const auto value = Evaluate(root, names)) {
            table.Assignments.push_back(assignment);
            table.Values.push_back(*value);
        }
    }
    return table;
}

std::vector<std::size_t> BruteForceBest(const FormulaTable& table, const SignedFraction& target,
                                        std::size_t top) {
    std::vector<SignedFraction> distance;
    distance.reserve(table.Values.size());
    for (const SignedFraction& value : table.Values)
        distance.push_back(Magnitude(Difference(value, target)));
    std::vector<std::size_t> order(table.Values.size());
    std::iota(order.begin(), order.end(), 0);
    const std::size_t count = std::min(top, order.size());
    // A partial sort does not keep equal elements in order, so ties are settled by comparing the
    // values, first variable first.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(),
                      [&](std::size_t a, std::size_t b) {
                          const int byDistance = Compare(distance[a], distance[b]);
                          if (byDistance != 0)
                              return byDistance < 0;
                          return table.Assignments[a] < table.Assignments[b];
                      });
    order.resize(count);
    return order;
}

OracleBand BandOf(const FormulaNode& root, std::span<const FormulaLet> lets,
                  const std::vector<std::string>& variables, const std::vector<MicroOhms>& assignment,
                  const SignedFraction& tolerance) {
    std::map<std::string, SignedFraction> names;
    for (const FormulaLet& let : lets)
        names[let.Name] = FractionOf(let.Value);
    const SignedFraction one{false, BigUnsigned(1), BigUnsigned(1)};
    // Starts inside out so that the first corner sets both ends.
    OracleBand band{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (unsigned corner = 0; corner < (1U << variables.size()); ++corner) {
        for (std::size_t v = 0; v < variables.size(); ++v) {
            // Bit v of corner picks the side for variable v: corner 2 of two variables puts the
            // first low and the second high.
            const bool up = (corner >> v & 1U) != 0;
            const SignedFraction factor = up ? Sum(one, tolerance) : Difference(one, tolerance);
            names[variables[v]] = Reduced(Product(ExactOhmsOf(assignment[v]), factor));
        }
        const auto value = Evaluate(root, names);
        // One corner without a value makes the whole band unbounded, whatever the others gave.
        if (!value)
            return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        band.Low = std::min(band.Low, NearestDouble(*value));
        band.High = std::max(band.High, NearestDouble(*value));
    }
    return band;
}

} // namespace ohmpair::testing_support
