// The divider search against the brute-force oracle: the same dividers in the same order,
// ties included, for ratios from a fixed seed (short and long decimals, small fractions with
// many exact ties and ratios a hair off them, exact ratios of dividers the set can make, ratios
// near 0 and 1), with and without a total range, over unlimited series and stock with counts.
#include "divider_brute_force.h"
#include "divider_search.h"
#include "network_text.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

constexpr MicroOhms Ohm = MicroOhmsPerOhm;

struct DifferentialRow {
    const char* name;
    Series series;
    MicroOhms min;
    MicroOhms max;
    int partsPerLeg;
    const char* totalMin; // ohms
    const char* totalMax; // ohms; nullptr for no upper limit
    int ratios;
    bool stock; // random counts of 0 to 3 pieces instead of an unlimited series
    friend void PrintTo(const DifferentialRow& row, std::ostream* os) { *os << row.name; }
};

const DifferentialRow Configurations[] = {
    {"e24_one_a_leg_default_totals", Series::E24, Ohm, 10'000'000 * Ohm, 1, "1k", "1M", 300, false},
    {"e24_one_a_leg_no_total_limit", Series::E24, Ohm, 10'000'000 * Ohm, 1, "0", nullptr, 200, false},
    {"e96_one_a_leg_default_totals", Series::E96, Ohm, 10'000'000 * Ohm, 1, "1k", "1M", 200, false},
    {"e24_two_a_leg_default_totals", Series::E24, 100 * Ohm, 10'000 * Ohm, 2, "1k", "1M", 100, false},
    {"e24_two_a_leg_narrow_totals", Series::E24, 100 * Ohm, 10'000 * Ohm, 2, "4.7k", "5.1k", 60, false},
    {"e12_two_a_leg_stock_counts", Series::E12, 10 * Ohm, 100'000 * Ohm, 2, "0", nullptr, 60, true},
};

ExactDecimal Decimal(const std::string& text) { return ReadExactValue(text, Quantity::Resistance).Value; }

Fraction Ratio(const std::string& part, const std::string& whole) {
    const RatioReading reading = DividerRatio(Decimal(part), Decimal(whole));
    EXPECT_EQ(reading.Problem, RatioProblem::None) << part << " / " << whole;
    return reading.Value;
}

struct RatioCase {
    std::string Text;
    Fraction Value;
};

// The ratios every row compares besides its random ones.
constexpr int FixedRatios = 8;

std::vector<RatioCase> Ratios(int count, const std::vector<Network>& legs, std::mt19937_64& random) {
    std::vector<RatioCase> ratios;
    // A hair off 1/2 and 1/4, every divider that meets those exactly lies at one distance.
    for (const char* fixed : {"0.275", "0.5", "0.001", "0.999", "0.5000000000001", "0.2499999999999"})
        ratios.push_back({fixed, Ratio(fixed, "1")});
    ratios.push_back({"8/33", Ratio("8", "33")});
    ratios.push_back({"1/3", Ratio("1", "3")});
    std::uniform_real_distribution<double> unit(0.0005, 0.949);
    std::uniform_int_distribution<int> digits(1, 9);
    std::uniform_int_distribution<int> small(1, 12);
    std::uniform_int_distribution<std::size_t> pick(0, legs.size() - 1);
    for (int n = 0; n < count; ++n) {
        switch (n % 3) {
        case 0: { // a decimal of 1 to 9 significant digits
            char text[32];
            std::snprintf(text, sizeof text, "%.*g", digits(random), unit(random));
            ratios.push_back({text, Ratio(text, "1")});
            break;
        }
        case 1: { // a small fraction: many dividers hit it exactly
            const int a = small(random);
            const int b = small(random);
            const int part = std::min(a, b);
            const int whole = std::max(a, b) + (a == b ? 1 : 0);
            std::string text = std::to_string(part);
            text += '/';
            text += std::to_string(whole);
            ratios.push_back({text, Ratio(std::to_string(part), std::to_string(whole))});
            break;
        }
        default: { // the exact ratio of a divider of two legs
            const Network& top = legs[pick(random)];
            const Network& bottom = legs[pick(random)];
            const Fraction exact = ExactDividerRatio(top, bottom);
            std::string text = NetworkText(bottom);
            text += " over ";
            text += NetworkText(top);
            ratios.push_back({text, exact});
            break;
        }
        }
    }
    return ratios;
}

std::string Text(const Network& top, const Network& bottom) {
    return NetworkText(top) + " over " + NetworkText(bottom);
}

class DividerDifferential : public testing::TestWithParam<DifferentialRow> {};

TEST_P(DividerDifferential, ranks_like_the_brute_force) {
    const DifferentialRow& row = GetParam();
    std::mt19937_64 random(20261213);
    ValueSet set = SeriesValues(row.series, {row.min, row.max});
    if (row.stock) {
        std::uniform_int_distribution<int> count(0, 3);
        std::vector<StockEntry> stock;
        for (const MicroOhms value : set.Values)
            stock.push_back({value, count(random)});
        set = StockValues(stock, {row.min, row.max});
    }
    DividerRequest request;
    request.PartsPerLeg = row.partsPerLeg;
    request.TotalMin = Decimal(row.totalMin);
    if (row.totalMax != nullptr)
        request.TotalMax = Decimal(row.totalMax);
    request.Top = 6;
    request.Tolerance = SeriesTolerance(row.series);
    const std::vector<Network> legs = testing_support::AllLegs(set, row.partsPerLeg);

    int compared = 0;
    for (const RatioCase& ratio : Ratios(row.ratios, legs, random)) {
        request.Ratio = ratio.Value;
        const std::vector<DividerResult> found = SearchBestDividers(request, set);
        const std::vector<testing_support::Divider> expected =
            testing_support::BruteForceDividers(request, set, legs);
        ASSERT_EQ(found.size(), expected.size()) << ratio.Text;
        for (std::size_t r = 0; r < found.size(); ++r) {
            ASSERT_EQ(Text(found[r].Top, found[r].Bottom), Text(expected[r].Top, expected[r].Bottom))
                << "ratio " << ratio.Text << " rank " << r + 1;
            ASSERT_EQ(found[r].Top.Kind, expected[r].Top.Kind) << "ratio " << ratio.Text << " rank " << r + 1;
            ASSERT_EQ(found[r].Bottom.Kind, expected[r].Bottom.Kind)
                << "ratio " << ratio.Text << " rank " << r + 1;
        }
        ++compared;
    }
    EXPECT_EQ(compared, row.ratios + FixedRatios);
}

INSTANTIATE_TEST_SUITE_P(Dividers, DividerDifferential, testing::ValuesIn(Configurations), RowName{});

} // namespace
} // namespace ohmpair
