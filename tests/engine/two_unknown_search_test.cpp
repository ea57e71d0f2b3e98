/*
 * Drives the two-unknown search from three sides. SearchTwoUnknown is checked with the label texts
 * made from its outcome, FindStopPosition is checked for the place in the bank where the search
 * begins, and WalkTwoUnknown reports each pair it visits, so that order and number of visits can
 * be checked too. The three belong together: the stop position fixes which pairs are visited, and
 * the last visited pair that improved on those before it is the one the search returns.
 */
#include "engine.h"
#include "engine_test_support.h"
#include "search_walk.h"

#include <gtest/gtest.h>

#include <vector>

namespace ohmpair {
namespace {

struct TwoUnknownRow {
    const char* name;
    const char* option;
    float target;
    SearchKind kind;
    // Compared exactly, so it is written as the double product, such as 819.9999999999999 where
    // the label says 820.
    double r1;
    // Compared for PairFound only; the rows with an exact hit put 0 here as a filler.
    double r2;
    const char* parallelValue; // written to the digits known, "" where there is no pair
    // What the window shows: resulting R, R1, R2, Min. Error, Max. Error.
    const char* texts[5];
};

class SearchTwoUnknownTest : public ::testing::TestWithParam<TwoUnknownRow> {};

TEST_P(SearchTwoUnknownTest, finds_the_pair_and_its_texts) {
    const TwoUnknownRow& row = GetParam();
    const SearchOutcome outcome = SearchTwoUnknown(row.target, SelectBank(row.option));
    // A wrong kind ends the test here, because the checks below choose what to compare by the kind
    // the row expects.
    ASSERT_EQ(outcome.Kind, row.kind);
    EXPECT_EQ(outcome.R1, row.r1);
    if (row.kind == SearchKind::PairFound) {
        EXPECT_EQ(outcome.R2, row.r2);
        EXPECT_FIGURE(outcome.Figures.ParallelValue, row.parallelValue);
        // The window shows the parallel value after rounding to single precision, which is why
        // 1231.5789474 appears as 1231.579.
        EXPECT_EQ(outcome.ShownValue, Narrow(outcome.Figures.ParallelValue));
    }
    const ResultView view = MakeResultView(Mode::TwoUnknown, outcome);
    // An optional without a value is unequal to any text, so these five checks also prove that
    // every label is written, for a hit as well as for a pair.
    EXPECT_EQ(view.ResultingRText, row.texts[0]);
    EXPECT_EQ(view.R1Text, row.texts[1]);
    EXPECT_EQ(view.R2Text, row.texts[2]);
    EXPECT_EQ(view.MinErrorText, row.texts[3]);
    EXPECT_EQ(view.MaxErrorText, row.texts[4]);
}

constexpr auto Exact = SearchKind::ExactHit;
constexpr auto Pair = SearchKind::PairFound;

INSTANTIATE_TEST_SUITE_P(
    Targets, SearchTwoUnknownTest,
    ::testing::Values(
        TwoUnknownRow{
            "ExactHitShowsDoubleForm", "5%", 4700.0f, Exact, 4700, 0, "", {"4700", "4700", "None", "0", "0"}},
        TwoUnknownRow{
            "ExactHitAtClosingTen", "5%", 1000.0f, Exact, 1000, 0, "", {"1000", "1000", "None", "0", "0"}},
        TwoUnknownRow{"ExactHitAtLastCandidate",
                      "1%",
                      1e7f,
                      Exact,
                      1e7,
                      0,
                      "",
                      {"10000000", "10000000", "None", "0", "0"}},
        TwoUnknownRow{"FractionalExactHit", "5%", 7.5f, Exact, 7.5, 0, "", {"7.5", "7.5", "None", "0", "0"}},
        // 2.2 x 100 is 220.00000000000003: no exact hit.
        TwoUnknownRow{"StandardValueNotExactAsProduct",
                      "10%",
                      220.0f,
                      Pair,
                      220.00000000000003,
                      1e7,
                      "219.99516011",
                      {"219.9952", "220", "10000000", "-0.002199952", "-10.00162"}},
        // The single 1.2 is 1.20000005, the candidate 1.19999999999999996.
        TwoUnknownRow{"SingleTargetAboveCandidate",
                      "5%",
                      1.2f,
                      Pair,
                      1.8,
                      3.6,
                      "1.2",
                      {"1.2", "1.8", "3.6", "-3.973643E-06", "-1.885255"}},
        TwoUnknownRow{"BelowOneStopsAtFirst",
                      "5%",
                      0.7f,
                      Pair,
                      1.3,
                      1.5,
                      "0.69642857",
                      {"0.6964286", "1.3", "1.5", "-0.5102024", "-1.112103"}},
        TwoUnknownRow{"WorstCaseWalk",
                      "1%",
                      0.7f,
                      Pair,
                      1.05,
                      2.1,
                      "0.7",
                      {"0.7", "1.05", "2.1", "1.70299E-06", "-0.3421903"}},
        TwoUnknownRow{"OnlyOneWithOneComesCloser",
                      "5%",
                      0.3f,
                      Pair,
                      1,
                      1,
                      "0.5",
                      {"0.5", "1", "1", "66.66666", "66.24998"}},
        TwoUnknownRow{"AboveTenMegohms",
                      "5%",
                      2e7f,
                      Pair,
                      1e7,
                      1e7,
                      "5000000",
                      {"5000000", "10000000", "10000000", "-75", "-75.0625"}},
        TwoUnknownRow{"StopAtLastClosingTen",
                      "5%",
                      9.5e6f,
                      Pair,
                      1e7,
                      1e7,
                      "5000000",
                      {"5000000", "10000000", "10000000", "-47.36842", "-47.5"}},
        TwoUnknownRow{"Target1234At10",
                      "10%",
                      1234.0f,
                      Pair,
                      1800,
                      3900,
                      "1231.5789474",
                      {"1231.579", "1800", "3900", "-0.1961955", "-4.705098"}},
        TwoUnknownRow{"Target1234At5",
                      "5%",
                      1234.0f,
                      Pair,
                      1300,
                      24000,
                      "1233.2015810",
                      {"1233.202", "1300", "24000", "-0.0647017", "-4.594582"}},
        TwoUnknownRow{"Target1234At1",
                      "1%",
                      1234.0f,
                      Pair,
                      1240,
                      254999.99999999997,
                      "1233.9993756",
                      {"1233.999", "1240", "255000", "-5.060086E-05", "-0.9905601"}},
        // R1 never leaves the stop decade: 180 with 180 (exactly 90) is not visited.
        TwoUnknownRow{"R1StaysInStopDecade",
                      "10%",
                      90.0f,
                      Pair,
                      100,
                      819.9999999999999,
                      "89.130435",
                      {"89.13043", "100", "820", "-0.9661836", "-9.072579"}},
        // The mirror 82 with 100 comes first but lies two units in the last place farther.
        TwoUnknownRow{"MirrorPairWinsByLastBit",
                      "10%",
                      45.045f,
                      Pair,
                      100,
                      82,
                      "45.054945054945044",
                      {"45.05495", "100", "82", "0.02208211", "-1.947888"}},
        TwoUnknownRow{"ExactPairShowsZeroError",
                      "5%",
                      500.0f,
                      Pair,
                      750,
                      1500,
                      "500",
                      {"500", "750", "1500", "0", "-1.885248"}}),
    RowName{});

struct NoPairRow {
    const char* name;
    float target;
};

class SearchTwoUnknownNoPairTest : public ::testing::TestWithParam<NoPairRow> {};

// NoPair leaves every label as it was.
TEST_P(SearchTwoUnknownNoPairTest, finds_nothing_and_writes_nothing) {
    // The outcome must not depend on the bank: each of the three starts at 1, so 1 with 1 is the
    // smallest pair in all of them.
    for (const char* option : {"10%", "5%", "1%"}) {
        const SearchOutcome outcome = SearchTwoUnknown(GetParam().target, SelectBank(option));
        EXPECT_EQ(outcome.Kind, SearchKind::NoPair) << option;
        const ResultView view = MakeResultView(Mode::TwoUnknown, outcome);
        EXPECT_FALSE(view.ResultingRText || view.R1Text || view.R2Text || view.MinErrorText ||
                     view.MaxErrorText);
    }
}

// The smallest parallel value is 1 with 1, which is 0.5. For a target of 0.25 that lies 0.25 away,
// no closer than 0 does, and a tie finds nothing. For 0.2 it lies 0.3 away, which is worse than 0.
// The row for 0.3 in the table above is the other side of this limit: 0.5 is 0.2 away, closer than
// 0, and is accepted.
INSTANTIATE_TEST_SUITE_P(Targets, SearchTwoUnknownNoPairTest,
                         ::testing::Values(NoPairRow{"Zero", 0.0f}, NoPairRow{"TooSmallToReach", 0.2f},
                                           NoPairRow{"QuarterIsOnlyAsClose", 0.25f},
                                           NoPairRow{"Negative", -50.0f},
                                           NoPairRow{"Infinite", std::numeric_limits<float>::infinity()},
                                           NoPairRow{"NotANumber", std::numeric_limits<float>::quiet_NaN()}),
                         RowName{});

struct StopRow {
    const char* name;
    const char* option;
    float target;
    // Power of ten that the bank entry is multiplied by, from 0 to 6.
    int decade;
    // Index into the bank counted from 0, so the closing ten is 12, 24 or 96 depending on the
    // option.
    int position;
};

class StopPositionTest : public ::testing::TestWithParam<StopRow> {};

TEST_P(StopPositionTest, is_the_first_candidate_not_below_the_target) {
    const StopRow& row = GetParam();
    const StopPosition stop = FindStopPosition(row.target, SelectBank(row.option));
    EXPECT_EQ(stop.decade, row.decade);
    EXPECT_EQ(stop.position, row.position);
}

// 4700 is entry 16, 4.7, times 10^3. 1000 can be written as 10 times 10^2 or as 1 times 10^3, and
// the lower decade comes first, hence decade 2 and position 24. On the 10% bank 82 is below 90, so
// the stop is the next entry, 10 times 10. No candidate reaches 2e7, and the stop is then the very
// last position instead of a failure. A negative target stops at the first candidate, because 1 is
// already not below it.
INSTANTIATE_TEST_SUITE_P(Targets, StopPositionTest,
                         ::testing::Values(StopRow{"StandardValue", "5%", 4700.0f, 3, 16},
                                           StopRow{"PowerOfTenAtClosingTen", "5%", 1000.0f, 2, 24},
                                           StopRow{"BetweenValuesAtNextUp", "10%", 90.0f, 1, 12},
                                           StopRow{"BelowOne", "5%", 0.7f, 0, 0},
                                           StopRow{"Negative", "5%", -50.0f, 0, 0},
                                           StopRow{"AboveEveryCandidate", "5%", 2e7f, 6, 24},
                                           StopRow{"JustBelowTenMegohms", "1%", 9.9e6f, 6, 96}),
                         RowName{});

// Collects the pairs in the order of the walk, which the tests below rely on when they index into
// the result.
std::vector<VisitedPair> VisitsFor(float target, const char* option) {
    std::vector<VisitedPair> visits;
    WalkTwoUnknown(target, SelectBank(option), [&](const VisitedPair& pair) { visits.push_back(pair); });
    return visits;
}

TEST(TwoUnknownWalk, visits_the_number_of_pairs_its_stop_position_gives) {
    struct Row {
        float target;
        const char* option;
        std::size_t pairs;
    };
    // The numbers follow from the stop position. For 0.7 at 5% it is the first candidate, so 25
    // first values each meet 7 decades of 25 partners: 25 * 175 = 4375. At 1% the same gives 97 *
    // 679 = 65863. For 90 at 10% the stop is the last entry of decade 1, which leaves one first
    // value with 1 partner in its own decade and 5 * 13 above: 66. The last two rows stop at the
    // largest candidate, which can only meet itself.
    for (const Row& row : {Row{0.7f, "5%", 4375}, Row{0.7f, "1%", 65863}, Row{90.0f, "10%", 66},
                           Row{2e7f, "5%", 1}, Row{9.9e6f, "1%", 1}}) {
        EXPECT_EQ(VisitsFor(row.target, row.option).size(), row.pairs) << row.target << " at " << row.option;
    }
}

// Only the first R1 begins its partners at itself; each later one goes back to entry 0 of the stop
// decade. Mirror pairs are therefore visited in both orders, and MirrorPairWinsByLastBit above
// depends on that.
TEST(TwoUnknownWalk, starts_with_the_stop_candidate_and_itself_then_restarts_partners_at_the_decade) {
    const ValueBank bank = SelectBank("10%");
    const std::vector<VisitedPair> visits = VisitsFor(1234.0f, "10%"); // stop at 1500: decade 3, position 2
    ASSERT_FALSE(visits.empty());
    const VisitedPair& first = visits.front();
    EXPECT_EQ(first.r1Decade, 3);
    EXPECT_EQ(first.r1Position, 2);
    EXPECT_EQ(first.k, 3);
    EXPECT_EQ(first.m, 2);

    // The first R1 takes partners to the end of decade 6, the next R1 starts again at entry 0.
    const std::size_t firstR1Pairs = (13 - 2) + (6 - 3) * 13;
    // With 11 partners left in decade 3 and 39 in the decades above, the first R1 fills indexes 0
    // to 49. The checks read index 50 as well, so there must be more than 50 visits.
    ASSERT_GT(visits.size(), firstR1Pairs);
    EXPECT_EQ(visits[firstR1Pairs - 1].k, 6);
    EXPECT_EQ(visits[firstR1Pairs - 1].m, LastPosition(bank));
    EXPECT_EQ(visits[firstR1Pairs].r1Position, 3);
    EXPECT_EQ(visits[firstR1Pairs].k, 3);
    EXPECT_EQ(visits[firstR1Pairs].m, 0);

    for (const VisitedPair& pair : visits) {
        EXPECT_EQ(pair.r1Decade, 3); // R1 never leaves the stop decade
        EXPECT_GE(pair.k, 3);
    }
}

// Ties the walk to the search: the pair that was marked as improved last has to be the one
// SearchTwoUnknown returns. A pair that is only as close as the best so far must not replace it.
TEST(TwoUnknownWalk, keeps_the_last_strictly_closer_pair) {
    const std::vector<VisitedPair> visits = VisitsFor(1234.0f, "5%");
    // Searching from the back finds the last improvement, since the visits are stored in walking
    // order.
    const auto lastImproving =
        std::find_if(visits.rbegin(), visits.rend(), [](const auto& v) { return v.improved; });
    // Without an improving pair the iterator would be the end of the range and must not be
    // dereferenced below.
    ASSERT_NE(lastImproving, visits.rend());
    const ValueBank bank = SelectBank("5%");
    const SearchOutcome outcome = SearchTwoUnknown(1234.0f, bank);
    // The walk reports positions and the search reports values, so the positions are turned into
    // candidates first. Exact comparison works because both sides come from the same double
    // arithmetic.
    EXPECT_EQ(CandidateValue(bank, lastImproving->r1Position, lastImproving->r1Decade), outcome.R1);
    EXPECT_EQ(CandidateValue(bank, lastImproving->m, lastImproving->k), outcome.R2);
}

} // namespace
} // namespace ohmpair
