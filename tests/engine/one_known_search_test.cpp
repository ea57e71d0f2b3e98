/*
 * Checks the search for a standard partner to a known resistor, from the raw inputs to the texts
 * in the window. The table tests choose a bank by its tolerance option, run SearchOneKnown and
 * pass the outcome through MakeResultView, comparing numbers and texts. The walk tests record what
 * WalkOneKnown visits, because the winner alone does not show which candidates were tried or in
 * what order. That order matters: decades k rise on the outside and positions m within them, and a
 * later pair replaces the best only when it is strictly closer. The tests share no state.
 */
#include "engine.h"
#include "engine_test_support.h"
#include "search_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ohmpair {
namespace {

// Inputs are float because the engine's single-precision rounding shows in the last digits; r2 is
// double and compared for exact equality.
struct OneKnownRow {
    const char* name;
    const char* option;
    float target;
    float knownR;
    SearchKind kind;
    double r2;
    // What the window shows: resulting R, R2, Min. Error, Max. Error (R1 stays the user's text).
    const char* texts[4];
    // High-low puts the known resistor at its upper tolerance limit and the partner at its lower
    // one. For 1200 with 6200 at 5% that is 1260 with 5890, or 1037.958; low-high is 1140 with
    // 6510, or 970.1176. The maximum error comes from whichever lies farther from the target, here
    // 1037.958 against 1000, so 3.795801%.
    const char* highLow; // "" where not checked
    const char* lowHigh;
};

class SearchOneKnownTest : public ::testing::TestWithParam<OneKnownRow> {};

TEST_P(SearchOneKnownTest, finds_the_partner_and_its_texts) {
    const OneKnownRow& row = GetParam();
    const SearchOutcome outcome = SearchOneKnown(row.target, row.knownR, SelectBank(row.option));
    // A wrong kind ends the test here, since the values and texts below would only repeat the same
    // failure.
    ASSERT_EQ(outcome.Kind, row.kind);
    // Widening a float to double is exact, so equality holds only if the known value passes
    // through the search unrounded.
    EXPECT_EQ(outcome.R1, static_cast<double>(row.knownR));
    // An exact hit has no partner; its row carries 0 as a filler and expects the text None
    // instead.
    if (row.kind == SearchKind::PairFound) {
        EXPECT_EQ(outcome.R2, row.r2);
    }
    if (*row.highLow) {
        // The row's own digits set the precision: 860.9220 is compared at seven significant
        // digits, and its last zero is dropped because the general form does not print it.
        EXPECT_FIGURE(outcome.Figures.HighLowValue, row.highLow);
        EXPECT_FIGURE(outcome.Figures.LowHighValue, row.lowHigh);
    }
    const ResultView view = MakeResultView(Mode::OneKnown, outcome);
    EXPECT_EQ(view.ResultingRText, row.texts[0]);
    EXPECT_FALSE(view.R1Text.has_value()); // R1 is the user's own box
    EXPECT_EQ(view.R2Text, row.texts[1]);
    EXPECT_EQ(view.MinErrorText, row.texts[2]);
    EXPECT_EQ(view.MaxErrorText, row.texts[3]);
}

constexpr auto Pair = SearchKind::PairFound;

// In the first row the ideal partner is 1200 x 1000 / 200 = 6000, which the 5% bank lacks. 5600
// gives 988.2353, off by 11.8, and 6200 gives 1005.405, off by 5.4, so 6200 wins. A parallel value
// stays below the known resistor, so 820 can never reach 1000 and the largest candidate comes
// closest. The maximum error can be smaller than the minimum error, as with 4700 and 10000, where
// both extremes lie nearer the target than the pair itself.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SearchOneKnownTest,
    ::testing::Values(
        OneKnownRow{"IdealPartnerNotStandard",
                    "5%",
                    1000,
                    1200,
                    Pair,
                    6200,
                    {"1005.405", "6200", "0.5405405", "3.795801"},
                    "1037.958",
                    "970.1176"},
        OneKnownRow{"SameInputsAt1",
                    "1%",
                    1000,
                    1200,
                    Pair,
                    6040,
                    {"1001.105", "6040", "0.1104972", "0.7741699"},
                    "",
                    ""},
        OneKnownRow{"SameInputsAt10",
                    "10%",
                    1000,
                    1200,
                    Pair,
                    5600,
                    {"988.2353", "5600", "-1.176471", "-8.110498"},
                    "",
                    ""},
        OneKnownRow{"ExactPartner",
                    "5%",
                    1000,
                    1500,
                    Pair,
                    3000,
                    {"1000", "3000", "0", "-1.885248"},
                    "1014.407",
                    "981.1475"},
        OneKnownRow{"KnownBelowTargetTakesLargest",
                    "5%",
                    1000,
                    820,
                    Pair,
                    1e7,
                    {"819.9327", "10000000", "-18.00672", "-22.10578"},
                    "860.9220",
                    "778.9422"},
        OneKnownRow{"BothExtremesNearerThanPair",
                    "5%",
                    4700,
                    10000,
                    Pair,
                    9100,
                    {"4764.398", "9100", "1.370168", "1.355531"},
                    "4741.316",
                    "4763.710"},
        OneKnownRow{"NearerOfBelowAndAbove",
                    "10%",
                    500,
                    680,
                    Pair,
                    1800,
                    {"493.5484", "1800", "-1.290323", "-6.5"},
                    "511.7230",
                    "467.5"},
        OneKnownRow{"Target1234At1",
                    "1%",
                    1234,
                    1500,
                    Pair,
                    6980,
                    {"1234.67", "6980", "0.05427969", "0.6949896"},
                    "",
                    ""},
        OneKnownRow{
            "ExactPartnerAt1", "1%", 1000, 1100, Pair, 11000, {"1000", "11000", "0", "-0.8214599"}, "", ""},
        OneKnownRow{"NarrowsKnownExtremes",
                    "10%",
                    5555,
                    5600,
                    Pair,
                    680000,
                    {"5554.259", "680000", "-0.01333856", "-9.878162"},
                    "",
                    "5006.268"},
        OneKnownRow{"WholeEntryPartner",
                    "5%",
                    7103.36f,
                    25709,
                    Pair,
                    10000,
                    {"7199.585", "10000", "1.35465", "3.375081"},
                    "7027.021",
                    "7343.104"},
        OneKnownRow{"FirstCandidateOnly",
                    "5%",
                    0.3f,
                    1,
                    Pair,
                    1,
                    {"0.5", "1", "66.66666", "66.24998"},
                    "0.4987500",
                    "0.4987500"},
        OneKnownRow{"IdealPartnerBetweenDecades",
                    "5%",
                    1000,
                    1000.5f,
                    Pair,
                    2e6,
                    {"999.9998", "2000000", "-2.49875E-05", "-4.995502"},
                    "",
                    ""},
        OneKnownRow{"ComparesParallelValuesNotPartners",
                    "5%",
                    1e6f,
                    2e7f,
                    Pair,
                    1.1e6,
                    {"1042654", "1100000", "4.265403", "8.881163"},
                    "",
                    ""},
        OneKnownRow{
            "KnownEqualsTarget", "5%", 470, 470, SearchKind::ExactHit, 0, {"470", "None", "0", "0"}, "", ""}),
    RowName{});

// Keeps a copy of each visited pair in walk order, including those that did not improve on the
// best.
std::vector<VisitedPair> VisitsFor(float target, float knownR, const char* option) {
    std::vector<VisitedPair> visits;
    WalkOneKnown(target, knownR, SelectBank(option),
                 [&](const VisitedPair& pair) { visits.push_back(pair); });
    return visits;
}

struct NoPairRow {
    const char* name;
    float target;
    float knownR;
};

class OneKnownNoPairTest : public ::testing::TestWithParam<NoPairRow> {};

// Nothing passes, yet the walk visits every candidate of the bank: 7 x 25 in the 5% bank.
TEST_P(OneKnownNoPairTest, walks_every_candidate_and_finds_nothing) {
    const NoPairRow& row = GetParam();
    const std::vector<VisitedPair> visits = VisitsFor(row.target, row.knownR, "5%");
    EXPECT_EQ(visits.size(), 175u);
    EXPECT_EQ(SearchOneKnown(row.target, row.knownR, SelectBank("5%")).Kind, SearchKind::NoPair);
}

// The best value starts at 0, and a pair must come strictly closer than that. A zero target is
// already met by 0, a zero known resistor gives only 0, and positive values lie farther from -100
// than 0 does. For 0.1 with 100, even the smallest candidate, 1, gives 0.99, which is 0.89 away
// against 0.1.
INSTANTIATE_TEST_SUITE_P(Inputs, OneKnownNoPairTest,
                         ::testing::Values(NoPairRow{"ZeroTarget", 0, 470}, NoPairRow{"ZeroKnown", 470, 0},
                                           NoPairRow{"BothZeroIsNoExactHit", 0, 0},
                                           NoPairRow{"TargetTooSmallToReach", 0.1f, 100},
                                           NoPairRow{"NegativeTarget", -100, 50}),
                         RowName{});

TEST(OneKnownWalk, visits_seven_decades_of_every_bank_with_the_closing_ten) {
    // Each decade has the bank's values plus the closing 10: 7 x (12 + 1) = 91, 7 x (24 + 1) = 175
    // and 7 x (96 + 1) = 679.
    EXPECT_EQ(VisitsFor(1000, 1200, "10%").size(), 91u);
    EXPECT_EQ(VisitsFor(1000, 1200, "5%").size(), 175u);
    EXPECT_EQ(VisitsFor(1000, 1200, "1%").size(), 679u);
    EXPECT_TRUE(VisitsFor(470, 470, "5%").empty()); // the exact hit evaluates nothing
}

TEST(OneKnownWalk, repeated_powers_of_ten_do_not_replace_the_best) {
    // R1 below the target: every larger candidate comes closer, except the 1 of each decade,
    // which repeats the closing 10 before it.
    const std::vector<VisitedPair> visits = VisitsFor(1000, 820, "5%");
    std::vector<int> failedDecades;
    for (const VisitedPair& pair : visits)
        if (!pair.improved) {
            EXPECT_EQ(pair.m, 0);
            failedDecades.push_back(pair.k);
        }
    // Decade 0 is missing because no closing 10 comes before its 1. The ascending list also fixes
    // the order of the decades.
    EXPECT_EQ(failedDecades, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(OneKnownWalk, a_repeated_power_of_ten_wins_when_its_single_product_comes_out_closer) {
    // KnownR x 10 is narrowed to single, KnownR x 1 is not: the 1000 of decade 3 lands
    // strictly closer than the 1000 that closes decade 2, and the later one replaces it.
    const std::vector<VisitedPair> visits = VisitsFor(500.85f, 1001.7f, "10%");
    // The last improving visit is the pair the search ends up with, so it is looked for from the
    // back.
    const auto last = std::find_if(visits.rbegin(), visits.rend(), [](const auto& v) { return v.improved; });
    ASSERT_NE(last, visits.rend());
    EXPECT_EQ(last->k, 3);
    EXPECT_EQ(last->m, 0);
}

TEST(OneKnownWalk, unusable_inputs_never_reach_a_text_as_inf_or_nan) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    struct Row {
        float target;
        float knownR;
    };
    // Negative known values can cancel a candidate in the sum, the largest float overflows once a
    // tolerance is added, and 1e-40 lies below the normal single range. The rows with equal inputs
    // try the exact-hit comparison at both ends of the range.
    for (const Row& row : {Row{1000, -1000}, Row{1000, -47}, Row{500, -4.7f}, Row{1000, huge},
                           Row{huge, huge}, Row{1e-40f, 1e-40f}, Row{inf, 1000}, Row{1000, inf},
                           Row{nan, 1000}, Row{1000, nan}, Row{-huge, 1000}, Row{1000, -huge}}) {
        for (const char* option : {"10%", "5%", "1%"}) {
            const SearchOutcome outcome = SearchOneKnown(row.target, row.knownR, SelectBank(option));
            const ResultView view = MakeResultView(Mode::OneKnown, outcome);
            for (const auto& text :
                 {view.ResultingRText, view.R2Text, view.MinErrorText, view.MaxErrorText}) {
                // A text the view leaves unset has nothing to check.
                if (!text)
                    continue;
                EXPECT_EQ(text->find("inf"), std::string::npos) << *text;
                EXPECT_EQ(text->find("nan"), std::string::npos)
                    << *text << " for " << row.target << " with " << row.knownR << " at " << option;
            }
            if (outcome.Kind == SearchKind::PairFound) {
                EXPECT_TRUE(std::isfinite(outcome.ShownValue));
                // The start value 0 is 100% away from any nonzero target, and a winner must be
                // closer than that, so a larger error would mean a bad pair got through.
                EXPECT_LE(std::fabs(outcome.Figures.MinError), 100.0f);
            }
        }
    }
}

TEST(OneKnownWalk, negative_known_resistor_skips_the_pair_that_divides_by_zero) {
    // -1000 meets the candidate 1000 twice (closing 10 of decade 2, entry 1 of decade 3).
    const SearchOutcome outcome = SearchOneKnown(1000, -1000, SelectBank("5%"));
    // A pair must still be found, because partners below 1000 give positive values: one near 500
    // gives -1000 x 500 / -500 = 1000.
    ASSERT_EQ(outcome.Kind, SearchKind::PairFound);
    EXPECT_TRUE(std::isfinite(outcome.Figures.ParallelValue));
    EXPECT_NE(outcome.R2, 1000.0);
}

} // namespace
} // namespace ohmpair
