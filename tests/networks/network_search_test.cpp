// The best-network search on the cases people reported and on the rules of the list: exact
// hits, stock counts, exclusions, topology filters, the range ends and the figures.
#include "network_search.h"
#include "network_text.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

// Set values are whole micro-ohms, so resistances below are written as ohms times this factor:
// 4300 * Ohm is 4'300'000'000, already past 32 bits. The figures of a result are doubles in ohms
// and are compared without it.
constexpr MicroOhms Ohm = MicroOhmsPerOhm;

// Targets stay decimal digits with a power of ten and never pass through a double, so the 28-digit
// targets of the near-tie rows reach the search whole.
ExactDecimal Decimal(const char* text) { return ReadExactValue(text, Quantity::Resistance).Value; }

// The series given here sets the tolerance alone; the values searched come from the ValueSet
// handed over separately, which is why tests with hand-made stock still name a series. Topologies
// keeps the default of NetworkRequest, and a test that needs a filter sets it afterwards.
NetworkRequest Request(const char* target, Series series, int parts, std::size_t top = 5) {
    NetworkRequest request;
    request.Target = Decimal(target);
    request.MaxParts = parts;
    request.Top = top;
    request.Tolerance = SeriesTolerance(series);
    return request;
}

// Keeps the rank order, so comparing two lists of texts checks the ranking as well as the
// networks.
std::vector<std::string> Texts(const std::vector<NetworkResult>& results) {
    std::vector<std::string> texts;
    for (const NetworkResult& result : results)
        texts.push_back(NetworkText(result.Net));
    return texts;
}

// One search whose first result is known. The texts in best follow NetworkText: 4k3 is 4300 ohms,
// the smaller resistor of a pair comes first, and a lone value stands without a sign.
struct BestRow {
    const char* name;
    const char* target;
    Series series;
    int parts;
    TopologyFilter topologies;
    const char* best;
    // Signed, and negative when the network lies below the target: 4k3 for 4k5 gives 100 * (4300 -
    // 4500) / 4500 = -4.44. The test compares with plain equality, so a new row needs enough
    // digits to name the exact double.
    double errorPercent;
    friend void PrintTo(const BestRow& row, std::ostream* os) { *os << row.name; }
};

// The reported targets where the historic walk is far off, and what the global search gives.
const BestRow Best[] = {
    {"ninety_at_e12_in_series", "90", Series::E12, 2, TopologyFilter::Any, "22 + 68", 0},
    {"ninety_at_e12_parallel_only", "90", Series::E12, 2, TopologyFilter::Parallel, "180 \xE2\x80\x96 180",
     0},
    {"near_a_megohm_at_e96", "988k", Series::E96, 2, TopologyFilter::Any, "143k + 845k", 0},
    {"near_a_megohm_parallel_only", "988k", Series::E96, 2, TopologyFilter::Parallel,
     "1M13 \xE2\x80\x96 7M87", 0.012370670265407108},
    {"a_value_of_the_series_alone", "953k", Series::E96, 2, TopologyFilter::Any, "953k", 0},
    {"just_below_the_top_value", "9.99M", Series::E24, 2, TopologyFilter::Any, "10M", 0.1001001001001001},
    {"a_small_series_correction", "4321", Series::E24, 2, TopologyFilter::Any, "20 + 4k3",
     -0.023142791020597082},
    {"an_e96_value_as_a_whole_decimal", "845k", Series::E96, 1, TopologyFilter::Any, "845k", 0},
    {"one_resistor_nearest_value", "4k5", Series::E24, 1, TopologyFilter::Any, "4k3", -4.444444444444445},
    {"three_parts_mixed_network", "1234.567", Series::E24, 3, TopologyFilter::Any,
     "1k5 \xE2\x80\x96 7k5 \xE2\x80\x96 100k", 7.30000532900389e-05},
};

class BestNetwork : public testing::TestWithParam<BestRow> {};

// Searches the whole series over its default range with the row's filter, and checks just the
// first place; the order of the rest is left to the list tests.
TEST_P(BestNetwork, ranks_first) {
    const BestRow& row = GetParam();
    NetworkRequest request = Request(row.target, row.series, row.parts);
    request.Topologies = row.topologies;
    const std::vector<NetworkResult> results = SearchBestNetworks(request, SeriesValues(row.series, {}));
    // A fatal check, because results[0] is read next and must exist.
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(NetworkText(results[0].Net), row.best);
    EXPECT_EQ(results[0].Figures.ErrorPercent, row.errorPercent);
}

INSTANTIATE_TEST_SUITE_P(Networks, BestNetwork, testing::ValuesIn(Best), RowName{});

// With E24's 5 % the extremes of 4320 ohms are 4320 * 0.95 = 4104 and 4320 * 1.05 = 4536. The
// spread weighs each resistor by its share of the sum: 5 * sqrt(20^2 + 4300^2) / 4320 = 4.9769,
// just under 5 because the 20 ohm part hardly averages anything out.
TEST(BestNetworkFigures, match_the_published_example) {
    const auto results = SearchBestNetworks(Request("4321", Series::E24, 2), SeriesValues(Series::E24, {}));
    ASSERT_FALSE(results.empty());
    const NetworkResult& best = results[0];
    EXPECT_EQ(best.Net.Kind, Topology::Series);
    EXPECT_EQ(best.Net.Resistors[0], 20 * Ohm);
    EXPECT_EQ(best.Net.Resistors[1], 4300 * Ohm);
    EXPECT_EQ(best.Figures.Value, 4320);
    EXPECT_EQ(best.Figures.WorstLow, 4104);
    EXPECT_EQ(best.Figures.WorstHigh, 4536);
    EXPECT_NEAR(best.Figures.SpreadPercent, 4.97690568446338, 1e-12);
    EXPECT_EQ(ExactValueText(best.Net), "4320");
}

TEST(BestNetworkFigures, equal_parallel_pair_spreads_less_than_one_resistor) {
    NetworkRequest request = Request("90", Series::E12, 2);
    // Without this filter 22 + 68 would also hit 90 exactly and rank ahead of the parallel pair
    // whose spread is wanted.
    request.Topologies = TopologyFilter::Parallel;
    const auto results = SearchBestNetworks(request, SeriesValues(Series::E12, {}));
    ASSERT_FALSE(results.empty());
    // t / sqrt(2) with t = 10 %.
    EXPECT_NEAR(results[0].Figures.SpreadPercent, 10 / std::sqrt(2.0), 1e-12);
    EXPECT_EQ(results[0].Figures.Value, 90);
    EXPECT_EQ(results[0].Figures.ErrorPercent, 0);
}

// Each figure is the double nearest its exact value, worked out here in big numbers: the
// search takes machine words where a short target and tolerance let it.
TEST(BestNetworkFigures, are_the_doubles_nearest_the_exact_values) {
    const ValueSet set = SeriesValues(Series::E96, {});
    const BigUnsigned million(static_cast<std::uint64_t>(MicroOhmsPerOhm));
    const BigUnsigned hundred(100);
    for (const char* target : {"87.7", "4321", "1234.567", "0.0123", "988000", "3300000", "7.77777"}) {
        for (const int parts : {1, 2, 3}) {
            NetworkRequest request = Request(target, Series::E96, parts, 12);
            // Replaces the series tolerance with one whose fraction is written out on the next
            // line. Tolerance is a plain fraction, not a percentage: 0.0123 means 1.23 %.
            request.Tolerance = Decimal("0.0123");
            const Fraction tolerance{BigUnsigned(123), BigUnsigned(10000)};
            // The target p / q in ohms.
            const ExactDecimal& t = request.Target;
            // A decimal is Digits * 10^Exponent. The power goes to the numerator or the
            // denominator by its sign, since the integers cannot hold a fraction: 87.7 becomes 877
            // / 10.
            Fraction targetOhms{BigUnsigned::FromDecimal(t.Digits), BigUnsigned(1)};
            if (t.Exponent >= 0)
                targetOhms.Numerator =
                    targetOhms.Numerator * BigUnsigned::PowerOfTen(static_cast<unsigned>(t.Exponent));
            else
                targetOhms.Denominator = BigUnsigned::PowerOfTen(static_cast<unsigned>(-t.Exponent));
            const std::vector<NetworkResult> results = SearchBestNetworks(request, set);
            ASSERT_FALSE(results.empty()) << target;
            for (const NetworkResult& result : results) {
                const std::string where = std::string(target) + " " + NetworkText(result.Net);
                const Fraction value = ExactNetworkValue(result.Net); // micro-ohms
                // The exact value N / D is in micro-ohms, so the million goes into the denominator
                // to give ohms without dividing.
                const BigUnsigned inOhms = value.Denominator * million;
                EXPECT_EQ(result.Figures.Value, NearestDouble({value.Numerator, inOhms})) << where;
                // 100 (V - T) / T = 100 (N q - p D) / (D p)
                const BigUnsigned left = value.Numerator * targetOhms.Denominator;
                const BigUnsigned right = targetOhms.Numerator * inOhms;
                // BigUnsigned has no negative values, so the smaller product is taken from the
                // larger and the sign is put back at the comparison. For 4320 ohms against 4321,
                // left is 4320 million and right 4321 million; their difference times 100, over
                // 4321 million, is 0.02314, reported as -0.02314.
                const bool below = left < right;
                const double error = NearestDouble(
                    {(below ? right - left : left - right) * hundred, inOhms * targetOhms.Numerator});
                EXPECT_EQ(result.Figures.ErrorPercent, below ? -error : error) << where;
                // When all resistors shift by the same fraction, a series or parallel network
                // shifts by that fraction too. The extremes are therefore the value times 9877 /
                // 10000 and 10123 / 10000.
                const BigUnsigned scaled = inOhms * tolerance.Denominator;
                EXPECT_EQ(
                    result.Figures.WorstLow,
                    NearestDouble({value.Numerator * (tolerance.Denominator - tolerance.Numerator), scaled}))
                    << where;
                EXPECT_EQ(
                    result.Figures.WorstHigh,
                    NearestDouble({value.Numerator * (tolerance.Denominator + tolerance.Numerator), scaled}))
                    << where;
            }
        }
    }
}

TEST(BestNetworkList, lists_ties_by_parts_topology_then_values) {
    // The first two both make exactly 90, with two resistors each, so topology order puts series
    // ahead of parallel. The others follow by distance: 90.2 is 0.2 off, 89.19 is 0.81 off and
    // 89.13 is 0.87 off.
    const auto results = SearchBestNetworks(Request("90", Series::E12, 2), SeriesValues(Series::E12, {}));
    EXPECT_EQ(Texts(results), (std::vector<std::string>{"22 + 68", "180 \xE2\x80\x96 180", "8R2 + 82",
                                                        "150 \xE2\x80\x96 220", "100 \xE2\x80\x96 820"}));
}

struct NearTieRow {
    const char* name;
    const char* target;
    // The complete list in rank order, not just the winner.
    std::vector<std::string> expected;
    friend void PrintTo(const NearTieRow& row, std::ostream* os) { *os << row.name; }
};

// 1k and 1k ‖ 3k3 = 33000/43 lie either side of 38000/43 = 883.72093023255813953488372093...;
// a target that many digits long is a hair nearer one of them, closer than any double can tell.
const NearTieRow NearTies[] = {
    {"a_hair_below_the_midpoint_the_pair_is_nearer",
     "883.7209302325581395348837209",
     {"1k \xE2\x80\x96 3k3", "1k"}},
    {"a_hair_above_the_midpoint_the_single_value_is_nearer",
     "883.7209302325581395348837210",
     {"1k", "1k \xE2\x80\x96 3k3"}},
};

class NearTie : public testing::TestWithParam<NearTieRow> {};

// The tie order prefers fewer resistors and would put 1k first in both rows. The row below the
// midpoint expects the pair first, so it fails if the two distances are ever taken as equal.
TEST_P(NearTie, is_decided_by_the_exact_distance_not_the_tie_order) {
    const NearTieRow& row = GetParam();
    const std::vector<StockEntry> stock = {{1000 * Ohm, Unlimited}, {3300 * Ohm, Unlimited}};
    NetworkRequest request = Request(row.target, Series::E24, 2, 2);
    request.Topologies = TopologyFilter::Parallel;
    EXPECT_EQ(Texts(SearchBestNetworks(request, StockValues(stock, {}))), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Networks, NearTie, testing::ValuesIn(NearTies), RowName{});

// A lone resistor is neither series nor parallel, yet no filter may drop it. With room for one
// result and an exact hit on 953k, losing the single value would show at once.
TEST(BestNetworkList, single_value_counts_under_every_topology) {
    for (const TopologyFilter filter :
         {TopologyFilter::Any, TopologyFilter::Series, TopologyFilter::Parallel}) {
        NetworkRequest request = Request("953k", Series::E96, 3, 1);
        request.Topologies = filter;
        const auto results = SearchBestNetworks(request, SeriesValues(Series::E96, {}));
        ASSERT_EQ(results.size(), 1U);
        EXPECT_EQ(NetworkText(results[0].Net), "953k");
    }
}

// The long list of 40 reaches well past the best hits, so a network of the wrong kind has room to
// appear. Single is accepted under both filters.
TEST(BestNetworkList, filters_keep_their_own_topologies) {
    NetworkRequest request = Request("1234.567", Series::E24, 3, 40);
    request.Topologies = TopologyFilter::Series;
    for (const NetworkResult& result : SearchBestNetworks(request, SeriesValues(Series::E24, {})))
        EXPECT_TRUE(result.Net.Kind == Topology::Single || result.Net.Kind == Topology::Series ||
                    result.Net.Kind == Topology::Series3);
    request.Topologies = TopologyFilter::Parallel;
    for (const NetworkResult& result : SearchBestNetworks(request, SeriesValues(Series::E24, {})))
        EXPECT_TRUE(result.Net.Kind == Topology::Single || result.Net.Kind == Topology::Parallel ||
                    result.Net.Kind == Topology::Parallel3);
}

// Mixed shapes such as ParallelSeries3 must not pass either filter, although they too use four
// resistors.
TEST(BestNetworkList, four_part_filters_keep_only_series4_or_parallel4) {
    const ValueSet set = SeriesValues(Series::E24, {});
    struct FilterRow {
        TopologyFilter filter;
        std::vector<Topology> kept;
    };
    const FilterRow rows[] = {
        {TopologyFilter::Series, {Topology::Single, Topology::Series, Topology::Series3, Topology::Series4}},
        {TopologyFilter::Parallel,
         {Topology::Single, Topology::Parallel, Topology::Parallel3, Topology::Parallel4}},
    };
    for (const FilterRow& row : rows) {
        NetworkRequest request = Request("1234.567", Series::E24, 4, 60);
        request.Topologies = row.filter;
        const auto results = SearchBestNetworks(request, set);
        ASSERT_EQ(results.size(), 60U);
        bool fourSeen = false;
        for (const NetworkResult& result : results) {
            EXPECT_NE(std::find(row.kept.begin(), row.kept.end(), result.Net.Kind), row.kept.end())
                << NetworkText(result.Net);
            // Smaller networks alone would satisfy the kind check, so the test also insists that
            // at least one network of four resistors made the list.
            fourSeen = fourSeen || PartCount(result.Net.Kind) == 4;
        }
        EXPECT_TRUE(fourSeen);
    }
}

// From a kit of the E3 values 100 Ω to 100 kΩ, 750 Ω takes four resistors to hit.
TEST(BestNetworkFourParts, hit_what_three_miss) {
    // The best three-part network comes to 761.75 ohms, 1.567 % high. With four parts, 1k beside
    // 3k gives exactly 750, and the 3k can be 1k + 1k + 1k or 1k + (2k2 ‖ 22k), as 2k2 ‖ 22k is
    // exactly 2k. Both hit with four resistors, so topology order decides between them.
    const ValueSet kit = SeriesValues(Series::E3, {100 * Ohm, 100'000 * Ohm});
    const auto three = SearchBestNetworks(Request("750", Series::E3, 3, 1), kit);
    ASSERT_EQ(three.size(), 1U);
    EXPECT_EQ(NetworkText(three[0].Net), "1k \xE2\x80\x96 4k7 \xE2\x80\x96 10k");
    EXPECT_NEAR(three[0].Figures.ErrorPercent, 1.567, 0.001);
    const auto four = SearchBestNetworks(Request("750", Series::E3, 4, 2), kit);
    EXPECT_EQ(Texts(four), (std::vector<std::string>{"1k \xE2\x80\x96 (1k + 1k + 1k)",
                                                     "1k \xE2\x80\x96 (1k + (2k2 \xE2\x80\x96 22k))"}));
    ASSERT_EQ(four.size(), 2U);
    EXPECT_EQ(four[0].Net.Kind, Topology::ParallelSeries3);
    EXPECT_EQ(four[0].Figures.ErrorPercent, 0);
    EXPECT_EQ(four[0].Figures.Value, 750);
    EXPECT_EQ(ExactValueText(four[0].Net), "750");
    // s1 = V / R1 = 3/4, each of the three in series R V / S^2 = 1/12: together 1.
    EXPECT_NEAR(four[0].Figures.SpreadPercent, 40 * std::sqrt(0.5625 + 3.0 / 144), 1e-9);
}

// The runner-up of the previous test moves up, as it takes two pieces of 1k and one each of 2k2
// and 22k. The loop then holds the whole list to the stock, wherever in a network a value is
// repeated.
TEST(BestNetworkFourParts, counts_hold_across_all_four_places) {
    // Three pieces of 1k: 1k ‖ (1k + 1k + 1k) needs four.
    const std::vector<StockEntry> stock = {{1000 * Ohm, 3}, {2200 * Ohm, 1}, {22'000 * Ohm, 2}};
    const auto results = SearchBestNetworks(Request("750", Series::E3, 4, 20), StockValues(stock, {}));
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(NetworkText(results[0].Net), "1k \xE2\x80\x96 (1k + (2k2 \xE2\x80\x96 22k))");
    for (const NetworkResult& result : results) {
        const auto& r = result.Net.Resistors;
        // Counting stops at the number of parts of the network's kind, so places the kind does not
        // use are left out.
        const auto parts = static_cast<std::ptrdiff_t>(PartCount(result.Net.Kind));
        EXPECT_LE(std::count(r.begin(), r.begin() + parts, 1000 * Ohm), 3) << NetworkText(result.Net);
        EXPECT_LE(std::count(r.begin(), r.begin() + parts, 2200 * Ohm), 1) << NetworkText(result.Net);
        EXPECT_LE(std::count(r.begin(), r.begin() + parts, 22'000 * Ohm), 2) << NetworkText(result.Net);
    }
}

// The limit on set size applies to four-part searches alone: the same oversized stock gives an
// empty list for four parts and a result for three.
TEST(BestNetworkFourParts, sets_too_large_for_the_pair_tables_are_refused) {
    const ValueSet wide = SeriesValues(Series::E192, {LowestValue, HighestValue});
    // Guards the next check: it is meaningful only while the full E192 range fits within the
    // limit.
    ASSERT_LE(wide.Values.size(), MostValuesForFourParts);
    EXPECT_FALSE(SearchBestNetworks(Request("4321.1", Series::E192, 4, 1), wide).empty());
    std::vector<StockEntry> stock;
    // Steps up from 1k an ohm at a time and stops at one value more than the limit, the smallest
    // set that must be refused.
    for (MicroOhms value = 1000 * Ohm; stock.size() <= MostValuesForFourParts; value += Ohm)
        stock.push_back({value, Unlimited});
    EXPECT_TRUE(SearchBestNetworks(Request("4321.1", Series::E192, 4, 1), StockValues(stock, {})).empty());
    EXPECT_FALSE(SearchBestNetworks(Request("4321.1", Series::E192, 3, 1), StockValues(stock, {})).empty());
}

// 10k ‖ 10k would hit 5k exactly but needs two pieces. With one of each value, just three networks
// remain, 6875, 10k and 22k in order of distance, so the list is shorter than the five asked for.
// A second 10k brings the exact pair to the top.
TEST(BestNetworkStock, one_piece_on_hand_gives_no_pair_of_it) {
    const std::vector<StockEntry> one = {{10'000 * Ohm, 1}, {22'000 * Ohm, 1}};
    NetworkRequest request = Request("5k", Series::E24, 2);
    request.Topologies = TopologyFilter::Parallel;
    const auto results = SearchBestNetworks(request, StockValues(one, {}));
    EXPECT_EQ(Texts(results), (std::vector<std::string>{"10k \xE2\x80\x96 22k", "10k", "22k"}));

    const std::vector<StockEntry> two = {{10'000 * Ohm, 2}, {22'000 * Ohm, 1}};
    const auto withTwo = SearchBestNetworks(request, StockValues(two, {}));
    ASSERT_FALSE(withTwo.empty());
    EXPECT_EQ(NetworkText(withTwo[0].Net), "10k \xE2\x80\x96 10k");
}

// Two pieces allow only 2k, 1k and 500 ohms, which are 1000, 2000 and 2500 away from 3k. The exact
// 1k + 1k + 1k must stay out even though three parts are allowed.
TEST(BestNetworkStock, three_of_a_value_need_three_pieces) {
    const std::vector<StockEntry> stock = {{1000 * Ohm, 2}};
    const auto results = SearchBestNetworks(Request("3k", Series::E24, 3, 10), StockValues(stock, {}));
    EXPECT_EQ(Texts(results), (std::vector<std::string>{"1k + 1k", "1k", "1k \xE2\x80\x96 1k"}));
}

// Excluding bars the value as a part, not as a target: 147k + 806k still makes exactly 953k.
TEST(BestNetworkExclusions, drop_a_value_even_the_target) {
    const std::vector<MicroOhms> excluded = {953'000 * Ohm};
    const ValueSet set = Excluding(SeriesValues(Series::E96, {}), excluded);
    const auto results = SearchBestNetworks(Request("953k", Series::E96, 2), set);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(NetworkText(results[0].Net), "147k + 806k");
    for (const NetworkResult& result : results)
        for (const MicroOhms r : result.Net.Resistors)
            EXPECT_NE(r, 953'000 * Ohm);
}

// The default range includes its ends, so 1 ohm and 10M can each be found as a single resistor.
TEST(BestNetworkRange, both_ends_are_values_of_the_set) {
    const ValueSet set = SeriesValues(Series::E24, {});
    auto results = SearchBestNetworks(Request("1", Series::E24, 1, 1), set);
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(NetworkText(results[0].Net), "1");
    results = SearchBestNetworks(Request("10M", Series::E24, 1, 1), set);
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(NetworkText(results[0].Net), "10M");
}

// In doubles, 1e300 less any of these values is still 1e300, and fewer resistors would then win.
// Exact distances put the largest network first for the huge target and the smallest first for the
// tiny one. In the second list 1 ‖ 1R5 and 1R2 ‖ 1R2 are both 0.6 ohms, and the pair with the
// lower first resistor takes the place.
TEST(BestNetworkRange, targets_beyond_the_values_rank_by_value) {
    const ValueSet set = SeriesValues(Series::E12, {});
    EXPECT_EQ(Texts(SearchBestNetworks(Request("1e300", Series::E12, 2, 3), set)),
              (std::vector<std::string>{"10M + 10M", "8M2 + 10M", "6M8 + 10M"}));
    EXPECT_EQ(Texts(SearchBestNetworks(Request("1e-300", Series::E12, 2, 3), set)),
              (std::vector<std::string>{"1 \xE2\x80\x96 1", "1 \xE2\x80\x96 1R2", "1 \xE2\x80\x96 1R5"}));
}

TEST(BestNetworkRange, milliohm_values_at_the_low_end) {
    const ValueSet set = SeriesValues(Series::E24, {LowestValue, Ohm});
    const auto results = SearchBestNetworks(Request("0.01", Series::E24, 1, 1), set);
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(NetworkText(results[0].Net), "0R01");
}

struct NothingRow {
    const char* name;
    const char* target;
    int parts;
    std::size_t top;
    bool emptySet;
    friend void PrintTo(const NothingRow& row, std::ostream* os) { *os << row.name; }
};

// Each row breaks one condition and keeps the others valid: a set with values, a target above zero
// that a double can hold, one to four parts, and room for at least one result. 1e400 is too large
// for a double, while the 1e300 of the range test is still answered.
const NothingRow Nothing[] = {
    {"empty_set", "100", 2, 5, true},         {"zero_target", "0", 2, 5, false},
    {"negative_target", "-100", 2, 5, false}, {"beyond_double_target", "1e400", 2, 5, false},
    {"no_parts", "100", 0, 5, false},         {"five_parts", "100", 5, 5, false},
    {"top_zero", "100", 2, 0, false},
};

class NothingFound : public testing::TestWithParam<NothingRow> {};

TEST_P(NothingFound, answers_an_empty_list) {
    const NothingRow& row = GetParam();
    const ValueSet set = row.emptySet ? ValueSet{} : SeriesValues(Series::E24, {});
    EXPECT_TRUE(SearchBestNetworks(Request(row.target, Series::E24, row.parts, row.top), set).empty());
}

INSTANTIATE_TEST_SUITE_P(Networks, NothingFound, testing::ValuesIn(Nothing), RowName{});

// The texts are sorted because std::unique finds only neighbouring duplicates; it returns the end
// when there are none.
TEST(BestNetworkList, top_lists_that_many_distinct_networks) {
    const auto results =
        SearchBestNetworks(Request("4321", Series::E192, 3, 1000), SeriesValues(Series::E192, {}));
    ASSERT_EQ(results.size(), 1000U);
    std::vector<std::string> texts = Texts(results);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
}

} // namespace
} // namespace ohmpair
