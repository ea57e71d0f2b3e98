#include "engine.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

namespace ohmpair {
namespace {

// A pair as the searches address it: R1 (a candidate, or KnownR) and the partner's place, with
// the figures written out to the digits that tell the modes apart.
struct PairRow {
    const char* name;
    Mode mode;
    const char* option;
    double r1;
    int m;
    int k;
    float target;
    const char* parallelValue;
    const char* minError;
    const char* highLow;
    const char* lowHigh;
    const char* maxError;
};

class EvaluatePairTest : public ::testing::TestWithParam<PairRow> {};

TEST_P(EvaluatePairTest, gives_every_figure_to_its_last_digit) {
    const PairRow& row = GetParam();
    const auto figures =
        EvaluatePair(row.mode, row.r1, SelectBank(row.option), row.m, row.k, row.target, 0.0);
    ASSERT_TRUE(figures.has_value());
    EXPECT_FIGURE(figures->ParallelValue, row.parallelValue);
    EXPECT_FIGURE(figures->MinError, row.minError);
    EXPECT_FIGURE(figures->HighLowValue, row.highLow);
    EXPECT_FIGURE(figures->LowHighValue, row.lowHigh);
    EXPECT_FIGURE(figures->MaxError, row.maxError);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, EvaluatePairTest,
    ::testing::Values(
        // The mixed extremes, not both resistors at one limit (+9.78 or -10.18).
        PairRow{"MaxErrorFromFartherMixedExtreme", Mode::TwoUnknown, "10%", 1800, 7, 3, 1234.0f,
                "1231.578947", "-0.1961955", "1265.9016", "1175.9391", "-4.705098"},
        // R1 = R2: both extremes coincide; the narrowed factors keep it off -0.25.
        PairRow{"EqualPairNarrowedFactors", Mode::TwoUnknown, "5%", 1, 0, 0, 0.5f, "0.5", "0", "0.49874997",
                "0.49874997", "-0.2500057"},
        PairRow{"TwoUnknownNarrowsLate", Mode::TwoUnknown, "10%", 5600, 10, 5, 5555.0f, "5554.259043",
                "-0.01333856", "6098.615", "5006.2676", "-9.878171"},
        // KnownR x (1 - t) is narrowed before use, which moves the last digit.
        PairRow{"OneKnownNarrowsEarly", Mode::OneKnown, "10%", 5600, 10, 5, 5555.0f, "5554.259043",
                "-0.01333856", "6098.615", "5006.2681", "-9.878162"},
        // The partner 10,000 is a whole-number entry: KnownR x 10 and H x 10, L x 10 are single.
        PairRow{"OneKnownWholeEntryNarrowsProducts", Mode::OneKnown, "5%", 25709, 24, 3, 7103.36f,
                "7199.5855", "1.35465", "7027.021", "7343.104", "3.375081"},
        // Narrowed distances equal on both sides of the target: the low-high extreme decides.
        PairRow{"TieGoesToLowHigh", Mode::TwoUnknown, "10%", 1, 2, 0, 0.594237685f, "0.6", "0.9696987",
                "0.60612243", "0.58235294", "-1.999999"},
        // KnownR x (1 + t) is narrowed too; unnarrowed, the high extreme would be 707.91522.
        PairRow{"OneKnownNarrowsHighFactorProduct", Mode::OneKnown, "10%", 1001.7f, 4, 3, 701.19f,
                "688.3030947", "-1.837862", "707.91516", "656.83667", "-6.325437"},
        // ... and so is KnownR x (1 - t); unnarrowed, the low extreme would be 1024.8440.
        PairRow{"OneKnownNarrowsLowFactorProduct", Mode::OneKnown, "10%", 1234.56702f, 1, 4, 1111.11023f,
                "1119.402258", "0.7462831", "1206.3356", "1024.8441", "8.570288"}),
    RowName{});

TEST(EvaluatePair, an_equally_close_pair_does_not_replace_the_best) {
    const ValueBank bank = SelectBank("5%");
    // 1 with 1 is 0.5; from the start value 0 both lie 0.25 from the target.
    EXPECT_FALSE(EvaluatePair(Mode::TwoUnknown, 1, bank, 0, 0, 0.25f, 0.0).has_value());
    EXPECT_FALSE(EvaluatePair(Mode::TwoUnknown, 1, bank, 0, 0, 0.5f, 0.5).has_value());
    EXPECT_TRUE(EvaluatePair(Mode::TwoUnknown, 1, bank, 0, 0, 0.26f, 0.0).has_value());
}

TEST(EvaluatePair, a_zero_target_never_passes) {
    const ValueBank bank = SelectBank("5%");
    for (int m = 0; m <= LastPosition(bank); ++m)
        EXPECT_FALSE(EvaluatePair(Mode::TwoUnknown, 1000, bank, m, 2, 0.0f, 0.0).has_value());
}

struct RejectRow {
    const char* name;
    double knownR;
    int m;
    int k;
    float target;
};

class OneKnownRejectTest : public ::testing::TestWithParam<RejectRow> {};

// A negative or huge KnownR can divide by zero or leave the single range: such a pair fails.
TEST_P(OneKnownRejectTest, fails_the_improvement_test) {
    const RejectRow& row = GetParam();
    EXPECT_FALSE(EvaluatePair(Mode::OneKnown, row.knownR, SelectBank("5%"), row.m, row.k, row.target, 0.0));
}

INSTANTIATE_TEST_SUITE_P(Rejects, OneKnownRejectTest,
                         ::testing::Values(RejectRow{"MinusACandidateDividesByZero", -1000, 24, 2, 500.0f},
                                           RejectRow{"MinusAFractionalCandidate", -47, 16, 1, 500.0f},
                                           RejectRow{"ExtremeBeyondSingleRange", 3.3e38f, 0, 0, 0.75f},
                                           RejectRow{"ProductBeyondSingleRange", 3.3e38f, 24, 6, 1e7f}),
                         RowName{});

} // namespace
} // namespace ohmpair
