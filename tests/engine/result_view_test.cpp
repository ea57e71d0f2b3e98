/*
 * Checks how figures turn into the texts of the result labels. SingleText and DoubleText are
 * tested alone, then under a locale with a decimal comma, and last through MakeResultView, which
 * takes a mode and a search outcome and yields optional texts. An optional without a value means
 * that the label is not written, which is different from one that holds "0" or "None".
 */
#include "engine.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>

namespace ohmpair {
namespace {

struct SingleRow {
    const char* name;
    float value;
    const char* text;
};

class SingleTextTest : public ::testing::TestWithParam<SingleRow> {};

TEST_P(SingleTextTest, shows_at_most_seven_significant_digits) {
    EXPECT_EQ(SingleText(GetParam().value), GetParam().text);
}

// Seven digits are the limit, so 1231.5789 is rounded to 1231.579. 1e7 has eight digits before the
// point and changes to 1E+07, while 5000000 with its seven is still written in full.
INSTANTIATE_TEST_SUITE_P(Figures, SingleTextTest,
                         ::testing::Values(SingleRow{"RoundsToSeven", Narrow(1231.578947368421), "1231.579"},
                                           SingleRow{"DropsTrailingZeros", 92.30770f, "92.3077"},
                                           SingleRow{"WholeWithoutPoint", 5000000.0f, "5000000"},
                                           SingleRow{"LeadingZeroBelowOne", 0.5f, "0.5"},
                                           SingleRow{"Negative", -4.705098f, "-4.705098"},
                                           SingleRow{"SmallInExponentForm", -5.060086e-05f, "-5.060086E-05"},
                                           SingleRow{"EightDigitWholeInExponentForm", 1e7f, "1E+07"},
                                           SingleRow{"NegativeZeroIsZero", -0.0f, "0"}),
                         RowName{});

struct DoubleRow {
    const char* name;
    double value;
    const char* text;
};

class DoubleTextTest : public ::testing::TestWithParam<DoubleRow> {};

// A bank entry times a power of ten can miss the decimal value by a last bit, as 819.9999999999999
// does for 820. The text has to round that away, yet it writes 1e7 in full where SingleText gives
// 1E+07.
TEST_P(DoubleTextTest, hides_the_representation_error_of_candidates) {
    EXPECT_EQ(DoubleText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Figures, DoubleTextTest,
                         ::testing::Values(DoubleRow{"JustBelowWhole", 819.9999999999999, "820"},
                                           DoubleRow{"JustAboveWhole", 220.00000000000003, "220"},
                                           DoubleRow{"ProductOfFraction", 254999.99999999997, "255000"},
                                           DoubleRow{"TenMegohms", 1e7, "10000000"},
                                           DoubleRow{"Fraction", 1.05, "1.05"}),
                         RowName{});

TEST(ResultText, ignores_a_decimal_comma_locale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may refer to storage that a later call overwrites, so the name is
    // copied before the loop changes the locale.
    const std::string saved = previous ? previous : "C";
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"})
        if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
            switched = true;
            break;
        }
    // Both texts are made while the comma locale is in force but compared only after the old one
    // is restored, so no failure or skip can leave the changed locale to later tests.
    const std::string single = SingleText(1231.579f);
    const std::string dbl = DoubleText(0.5);
    std::setlocale(LC_ALL, saved.c_str());
    // The test command provides one and says so; elsewhere a machine may have none.
    if (!switched && std::getenv("OHMPAIR_DECIMAL_COMMA_LOCALE") != nullptr)
        FAIL() << "the decimal-comma locale " << std::getenv("OHMPAIR_DECIMAL_COMMA_LOCALE") << " is missing";
    if (!switched)
        GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_EQ(single, "1231.579");
    EXPECT_EQ(dbl, "0.5");
}

// Fills the same figures for each kind, so an unwritten label for NoPair or a "None" for a hit
// must follow from the kind and not from a missing number.
SearchOutcome Outcome(SearchKind kind) {
    SearchOutcome outcome;
    outcome.Kind = kind;
    outcome.R1 = 1000.5;
    outcome.R2 = 819.9999999999999;
    outcome.ShownValue = 450.12345f;
    outcome.Figures.MinError = -0.5f;
    outcome.Figures.MaxError = 1.25f;
    return outcome;
}

TEST(ResultView, maps_each_outcome_to_the_labels_the_window_writes) {
    const ResultView twoPair = MakeResultView(Mode::TwoUnknown, Outcome(SearchKind::PairFound));
    EXPECT_EQ(twoPair.ResultingRText, "450.1234");
    EXPECT_EQ(twoPair.R1Text, "1000.5");
    EXPECT_EQ(twoPair.R2Text, "820");
    EXPECT_EQ(twoPair.MinErrorText, "-0.5");
    EXPECT_EQ(twoPair.MaxErrorText, "1.25");

    // The two-unknown exact hit shows the resulting R in the double form.
    SearchOutcome hit = Outcome(SearchKind::ExactHit);
    hit.R1 = 220.00000000000003;
    const ResultView twoHit = MakeResultView(Mode::TwoUnknown, hit);
    EXPECT_EQ(twoHit.ResultingRText, "220");
    EXPECT_EQ(twoHit.R1Text, "220");
    EXPECT_EQ(twoHit.R2Text, "None");
    EXPECT_EQ(twoHit.MinErrorText, "0");
    EXPECT_EQ(twoHit.MaxErrorText, "0");

    // One-known never writes R1: the user's own box shows it.
    const ResultView onePair = MakeResultView(Mode::OneKnown, Outcome(SearchKind::PairFound));
    EXPECT_EQ(onePair.ResultingRText, "450.1234");
    EXPECT_FALSE(onePair.R1Text.has_value());
    EXPECT_EQ(onePair.R2Text, "820");

    // The resulting R of a hit follows this value and not ShownValue, which still holds 450.12345.
    hit.R1 = 1000.5;
    const ResultView oneHit = MakeResultView(Mode::OneKnown, hit);
    EXPECT_EQ(oneHit.ResultingRText, "1000.5");
    EXPECT_FALSE(oneHit.R1Text.has_value());
    EXPECT_EQ(oneHit.R2Text, "None");
    EXPECT_EQ(oneHit.MinErrorText, "0");
    EXPECT_EQ(oneHit.MaxErrorText, "0");

    for (Mode mode : {Mode::TwoUnknown, Mode::OneKnown}) {
        const ResultView none = MakeResultView(mode, Outcome(SearchKind::NoPair));
        // Each optional is tested for holding a value, so a single written label is enough to
        // fail.
        EXPECT_FALSE(none.ResultingRText || none.R1Text || none.R2Text || none.MinErrorText ||
                     none.MaxErrorText);
    }
}

} // namespace
} // namespace ohmpair
