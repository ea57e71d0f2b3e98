// The search against the brute-force oracle: the same networks in the same order, ties
// included, for targets from a fixed seed (round numbers, long decimals, exact network
// values, midpoints between two network values) and for the cases people reported.
#include "brute_force.h"
#include "network_search.h"
#include "network_shape.h"
#include "network_text.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

struct DifferentialRow {
    const char* name;
    Series series;
    MicroOhms min;
    MicroOhms max;
    int maxParts;
    TopologyFilter topologies;
    int targets;
    bool stock;       // random counts of 0 to 3 pieces instead of an unlimited series
    MicroOhms step{}; // when set, every value from min to max in these steps instead of a series
    friend void PrintTo(const DifferentialRow& row, std::ostream* os) { *os << row.name; }
};

constexpr MicroOhms Ohm = MicroOhmsPerOhm;

const DifferentialRow Configurations[] = {
    {"e12_three_parts_full_range", Series::E12, Ohm, 10'000'000 * Ohm, 3, TopologyFilter::Any, 120, false},
    {"e24_three_parts", Series::E24, 10 * Ohm, 100'000 * Ohm, 3, TopologyFilter::Any, 80, false},
    {"e24_three_parts_series_only", Series::E24, 10 * Ohm, 100'000 * Ohm, 3, TopologyFilter::Series, 40,
     false},
    {"e24_three_parts_parallel_only", Series::E24, 10 * Ohm, 100'000 * Ohm, 3, TopologyFilter::Parallel, 40,
     false},
    {"e192_two_parts_full_range", Series::E192, Ohm, 10'000'000 * Ohm, 2, TopologyFilter::Any, 120, false},
    {"e12_stock_with_counts", Series::E12, 10'000, 1'000'000 * Ohm, 3, TopologyFilter::Any, 80, true},
    // Ten values within a hundredth of their size: many to a place the search looks up at once.
    {"e3_four_parts_full_range", Series::E3, Ohm, 10'000'000 * Ohm, 4, TopologyFilter::Any, 120, false},
    {"e6_four_parts_full_range", Series::E6, Ohm, 10'000'000 * Ohm, 4, TopologyFilter::Any, 24, false},
    {"e12_four_parts_full_range", Series::E12, Ohm, 10'000'000 * Ohm, 4, TopologyFilter::Any, 4, false},
    {"e24_four_parts", Series::E24, 100 * Ohm, 10'000 * Ohm, 4, TopologyFilter::Any, 16, false},
    {"e24_four_parts_series_only", Series::E24, 10 * Ohm, 100'000 * Ohm, 4, TopologyFilter::Series, 16,
     false},
    {"e24_four_parts_parallel_only", Series::E24, 10 * Ohm, 100'000 * Ohm, 4, TopologyFilter::Parallel, 16,
     false},
    {"e6_stock_with_counts_four_parts", Series::E6, 10'000, 1'000'000 * Ohm, 4, TopologyFilter::Any, 24,
     true},
    {"dense_stock_three_parts", Series::E12, 100 * Ohm, 104 * Ohm, 3, TopologyFilter::Any, 12, false,
     Ohm / 10},
};

ExactDecimal Decimal(const std::string& text) { return ReadExactValue(text, Quantity::Resistance).Value; }

// A value of micro-ohms, possibly with a half, as the decimal text of its ohms.
std::string OhmsText(MicroOhms microOhms, bool half) {
    std::string text = std::to_string(microOhms) + (half ? ".5" : "") + "e-6";
    return text;
}

std::vector<std::string> Targets(const DifferentialRow& row, const ValueSet& set, std::mt19937_64& random) {
    std::vector<std::string> targets = {"90", "988k", "953k", "9.99M", "4321", "845k", "0.1", "1e12"};
    const double low = std::log10(static_cast<double>(row.min) / 1e6 / 4);
    const double high = std::log10(static_cast<double>(row.max) / 1e6 * 4);
    std::uniform_real_distribution<double> exponent(low, high);
    std::uniform_int_distribution<int> digits(1, 12);
    std::uniform_int_distribution<std::size_t> pick(0, set.Values.size() - 1);
    for (int t = 0; t < row.targets; ++t) {
        char text[64];
        switch (t % 4) {
        case 0:
        case 1: // a decimal of 1 to 12 significant digits anywhere around the range
            std::snprintf(text, sizeof text, "%.*e", digits(random) - 1, std::pow(10.0, exponent(random)));
            targets.push_back(text);
            break;
        case 2: { // the sum of up to three values: an exact hit, often with ties
            MicroOhms sum = 0;
            for (int part = 0, parts = 1 + static_cast<int>(pick(random) % 3); part < parts; ++part)
                sum += set.Values[pick(random)];
            targets.push_back(OhmsText(sum, false));
            break;
        }
        default: { // midway between two values: equal distances on both sides
            const MicroOhms a = set.Values[pick(random)];
            const MicroOhms b = set.Values[pick(random)];
            targets.push_back(OhmsText((a + b) / 2, (a + b) % 2 != 0));
            break;
        }
        }
    }
    return targets;
}

class Differential : public testing::TestWithParam<DifferentialRow> {};

TEST_P(Differential, ranks_like_the_brute_force) {
    const DifferentialRow& row = GetParam();
    std::mt19937_64 random(20261213);
    ValueSet set = SeriesValues(row.series, {row.min, row.max});
    if (row.step > 0) {
        std::vector<StockEntry> stock;
        for (MicroOhms value = row.min; value <= row.max; value += row.step)
            stock.push_back({value, Unlimited});
        set = StockValues(stock, {row.min, row.max});
    }
    if (row.stock) {
        std::uniform_int_distribution<int> count(0, 3);
        std::vector<StockEntry> stock;
        for (const MicroOhms value : set.Values)
            stock.push_back({value, count(random)});
        set = StockValues(stock, {row.min, row.max});
    }
    NetworkRequest request;
    request.MaxParts = row.maxParts;
    request.Topologies = row.topologies;
    request.Top = 8;
    request.Tolerance = SeriesTolerance(row.series);
    int compared = 0;
    for (const std::string& target : Targets(row, set, random)) {
        request.Target = Decimal(target);
        const std::vector<NetworkResult> found = SearchBestNetworks(request, set);
        const std::vector<Network> expected = testing_support::BruteForceBest(request, set);
        ASSERT_EQ(found.size(), expected.size()) << target;
        for (std::size_t r = 0; r < found.size(); ++r) {
            ASSERT_EQ(NetworkText(found[r].Net), NetworkText(expected[r]))
                << "target " << target << " rank " << r + 1;
            ASSERT_EQ(found[r].Net.Kind, expected[r].Kind) << "target " << target << " rank " << r + 1;
            ASSERT_TRUE(InCanonicalOrder(found[r].Net)) << "target " << target << " rank " << r + 1;
        }
        ++compared;
    }
    EXPECT_EQ(compared, row.targets + 8);
}

INSTANTIATE_TEST_SUITE_P(Networks, Differential, testing::ValuesIn(Configurations), RowName{});

} // namespace
} // namespace ohmpair
