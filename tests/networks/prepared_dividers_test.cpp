// A batch answers every ratio from dividers prepared once; each answer must be the very list
// the search of that ratio alone gives: the same dividers in the same order, ties included,
// and the same figures to the bit. Ratios from a fixed seed (decimals, small fractions with
// many exact ties, exact ratios of dividers the set makes, ratios a hair off them, near 0 and
// 1), over series and stock with counts, one and two resistors a leg, with and without a total
// limit, with a supply, and with a current bound that narrows the range per ratio.
#include "divider_search.h"
#include "network_text.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

constexpr MicroOhms Ohm = MicroOhmsPerOhm;

ExactDecimal Decimal(const std::string& text) { return ReadExactValue(text, Quantity::Voltage).Value; }

Fraction Ratio(const std::string& part, const std::string& whole) {
    const RatioReading reading = DividerRatio(Decimal(part), Decimal(whole));
    EXPECT_EQ(reading.Problem, RatioProblem::None) << part << " / " << whole;
    return reading.Value;
}

struct PreparedRow {
    const char* name;
    Series series;
    MicroOhms min;
    MicroOhms max;
    int partsPerLeg;
    const char* totalMin;   // ohms
    const char* totalMax;   // ohms; nullptr for no upper limit
    const char* vin;        // volts; nullptr for a bare ratio
    const char* maxCurrent; // amps, with vin; nullptr for none
    bool stock;             // random counts of 0 to 2 pieces instead of an unlimited series
    int ratios;
    friend void PrintTo(const PreparedRow& row, std::ostream* os) { *os << row.name; }
};

const PreparedRow Rows[] = {
    {"e96_one_a_leg_default_totals", Series::E96, Ohm, 10'000'000 * Ohm, 1, "1k", "1M", nullptr, nullptr,
     false, 600},
    {"e24_one_a_leg_no_total_limit", Series::E24, Ohm, 10'000'000 * Ohm, 1, "0", nullptr, nullptr, nullptr,
     false, 400},
    {"e24_one_a_leg_narrow_totals", Series::E24, Ohm, 10'000'000 * Ohm, 1, "4.7k", "5.1k", nullptr, nullptr,
     false, 300},
    // Decades cut short at both ends of the set and of the totals: the table keeps the first of
    // each run of tenfold dividers.
    {"e24_one_a_leg_partial_decades", Series::E24, 47 * Ohm / 10, 220'000 * Ohm, 1, "2k", "500k", nullptr,
     nullptr, false, 300},
    {"e12_one_a_leg_stock_counts", Series::E12, 10 * Ohm, 1'000'000 * Ohm, 1, "0", nullptr, nullptr, nullptr,
     true, 300},
    {"e24_one_a_leg_supply_and_current", Series::E24, Ohm, 10'000'000 * Ohm, 1, "0", nullptr, "12", "0.001",
     false, 300},
    {"e24_two_a_leg_default_totals", Series::E24, 100 * Ohm, 10'000 * Ohm, 2, "1k", "1M", nullptr, nullptr,
     false, 40},
    {"e12_two_a_leg_stock_counts", Series::E12, 10 * Ohm, 100'000 * Ohm, 2, "0", nullptr, nullptr, nullptr,
     true, 30},
    {"e12_two_a_leg_supply_and_current", Series::E12, 10 * Ohm, 100'000 * Ohm, 2, "1k", "1M", "5", "0.0005",
     false, 30},
};

struct RatioCase {
    std::string Text;
    Fraction Value;
};

std::vector<RatioCase> Ratios(int count, const ValueSet& set, std::mt19937_64& random) {
    std::vector<RatioCase> ratios;
    // Exact ties by the hundred (1/2), a hair off them, and the ends.
    for (const char* fixed : {"0.5", "0.5000000000001", "0.4999999999999", "0.001", "0.999", "1e-20",
                              "0.999999999999999", "0.275", "0.25"})
        ratios.push_back({fixed, Ratio(fixed, "1")});
    std::uniform_real_distribution<double> unit(0.0005, 0.949); // 1 digit: up to 0.9
    std::uniform_int_distribution<int> digits(1, 9);
    std::uniform_int_distribution<int> small(1, 15);
    std::uniform_int_distribution<std::size_t> pick(0, set.Values.size() - 1);
    for (int n = 0; n < count; ++n) {
        switch (n % 4) {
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
            ratios.push_back({std::to_string(part) + "/" + std::to_string(whole),
                              Ratio(std::to_string(part), std::to_string(whole))});
            break;
        }
        default: { // the exact ratio of two values, or the nearest 12-digit decimal to it
            const Network top{Topology::Single, {set.Values[pick(random)], 0, 0, 0}};
            const Network bottom{Topology::Single, {set.Values[pick(random)], 0, 0, 0}};
            const Fraction exact = ExactDividerRatio(top, bottom);
            char text[32];
            std::snprintf(text, sizeof text, "%.12g", NearestDouble(exact));
            const RatioReading near = DividerRatio(Decimal(text), Decimal("1"));
            if (n % 4 == 2 || near.Problem != RatioProblem::None) // a ratio of nearly 1 rounds to 1
                ratios.push_back({NetworkText(bottom) + " over " + NetworkText(top), exact});
            else
                ratios.push_back({text, near.Value});
            break;
        }
        }
    }
    return ratios;
}

// Every figure to the bit: NaN never occurs, and -0 and 0 must not be confused either.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameBits(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || SameBits(*a, *b));
}

std::string Describe(const DividerResult& result) {
    return NetworkText(result.Top) + " over " + NetworkText(result.Bottom);
}

class PreparedDividersTest : public testing::TestWithParam<PreparedRow> {};

TEST_P(PreparedDividersTest, answers_each_ratio_as_the_search_alone) {
    const PreparedRow& row = GetParam();
    std::mt19937_64 random(20261214);
    ValueSet set = SeriesValues(row.series, {row.min, row.max});
    if (row.stock) {
        std::uniform_int_distribution<int> count(0, 2);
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
    request.Top = 7;
    request.Tolerance = SeriesTolerance(row.series);
    const PreparedDividers prepared(request, set);
    if (row.vin != nullptr)
        request.Vin = Decimal(row.vin);
    if (row.maxCurrent != nullptr)
        request.MaxCurrent = Decimal(row.maxCurrent);

    std::size_t listed = 0;
    for (const RatioCase& ratio : Ratios(row.ratios, set, random)) {
        request.Ratio = ratio.Value;
        const std::vector<DividerResult> alone = SearchBestDividers(request, set);
        const std::vector<DividerResult> batch = SearchBestDividers(request, prepared);
        ASSERT_EQ(batch.size(), alone.size()) << ratio.Text;
        for (std::size_t r = 0; r < alone.size(); ++r) {
            const DividerFigures& a = alone[r].Figures;
            const DividerFigures& b = batch[r].Figures;
            ASSERT_EQ(Describe(batch[r]), Describe(alone[r])) << "ratio " << ratio.Text << " rank " << r + 1;
            ASSERT_EQ(batch[r].Top.Kind, alone[r].Top.Kind) << ratio.Text << " rank " << r + 1;
            ASSERT_EQ(batch[r].Bottom.Kind, alone[r].Bottom.Kind) << ratio.Text << " rank " << r + 1;
            EXPECT_TRUE(SameBits(b.Ratio, a.Ratio) && SameBits(b.ErrorPercent, a.ErrorPercent) &&
                        SameBits(b.WorstLow, a.WorstLow) && SameBits(b.WorstHigh, a.WorstHigh) &&
                        SameBits(b.Total, a.Total) && SameBits(b.Vout, a.Vout) &&
                        SameBits(b.VoutLow, a.VoutLow) && SameBits(b.VoutHigh, a.VoutHigh) &&
                        SameBits(b.Current, a.Current) && SameBits(b.TopPower, a.TopPower) &&
                        SameBits(b.BottomPower, a.BottomPower))
                << "ratio " << ratio.Text << " rank " << r + 1;
        }
        listed += alone.size();
    }
    // The rows are chosen so that most ratios find dividers: a comparison of empty lists
    // would prove nothing.
    EXPECT_GT(listed, static_cast<std::size_t>(row.ratios) * 3);
}

INSTANTIATE_TEST_SUITE_P(Batches, PreparedDividersTest, testing::ValuesIn(Rows), RowName{});

// A request of another leg shape or total range than the prepared one is answered as the
// search alone answers it, not from dividers prepared for a different range.
struct OtherShapeRow {
    const char* name;
    int partsPerLeg;
    const char* totalMin;
    const char* totalMax; // nullptr for no upper limit
    friend void PrintTo(const OtherShapeRow& row, std::ostream* os) { *os << row.name; }
};

const OtherShapeRow OtherShapes[] = {
    {"two_resistors_a_leg", 2, "1k", "1M"},
    {"higher_total_min", 1, "100k", "1M"},
    {"lower_total_max", 1, "1k", "2k"},
    {"no_total_max", 1, "1k", nullptr},
};

class PreparedOtherShape : public testing::TestWithParam<OtherShapeRow> {};

TEST_P(PreparedOtherShape, is_searched_alone) {
    const OtherShapeRow& row = GetParam();
    const ValueSet set = SeriesValues(Series::E24, {100 * Ohm, 100'000 * Ohm});
    DividerRequest request;
    request.TotalMin = Decimal("1k");
    request.TotalMax = Decimal("1M");
    request.Tolerance = SeriesTolerance(Series::E24);
    const PreparedDividers prepared(request, set);
    request.PartsPerLeg = row.partsPerLeg;
    request.TotalMin = Decimal(row.totalMin);
    request.TotalMax.reset();
    if (row.totalMax != nullptr)
        request.TotalMax = Decimal(row.totalMax);
    for (const char* ratio : {"0.1", "0.33", "0.5", "0.9"}) {
        request.Ratio = Ratio(ratio, "1");
        const std::vector<DividerResult> alone = SearchBestDividers(request, set);
        const std::vector<DividerResult> batch = SearchBestDividers(request, prepared);
        ASSERT_FALSE(alone.empty()) << ratio;
        ASSERT_EQ(batch.size(), alone.size()) << ratio;
        for (std::size_t r = 0; r < alone.size(); ++r)
            EXPECT_EQ(Describe(batch[r]), Describe(alone[r])) << "ratio " << ratio << " rank " << r + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, PreparedOtherShape, testing::ValuesIn(OtherShapes), RowName{});

} // namespace
} // namespace ohmpair
