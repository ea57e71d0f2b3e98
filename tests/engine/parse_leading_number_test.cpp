/*
 * Feeds texts through ParseLeadingNumber and compares the doubles that come back, then sends a few
 * through Narrow and IsOutOfRange as well. The first part fixes the grammar: blanks are skipped
 * before and inside the number, reading stops at the first character that cannot continue it, and
 * a text with no number at its start gives 0. The second part fixes where single precision runs
 * out.
 */
#include "parse_leading_number.h"
#include "precision.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace ohmpair {
namespace {

struct ParseRow {
    const char* name;
    const char* text;
    double value;
};

class ParseLeadingNumberTest : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseLeadingNumberTest, reads_the_number_the_text_starts_with) {
    const double value = ParseLeadingNumber(GetParam().text);
    EXPECT_EQ(value, GetParam().value) << '"' << GetParam().text << '"';
}

constexpr double Inf = std::numeric_limits<double>::infinity();

// The rows fix how far reading goes. In "4k7" the k ends the number, which gives 4, and "1e+"
// falls back to 1 because no digit follows the sign. A value too large for a double becomes
// infinity with its sign kept, and one too small becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseLeadingNumberTest,
    ::testing::Values(
        ParseRow{"Whole", "1234", 1234}, ParseRow{"LetterEndsNumber", "1k", 1},
        ParseRow{"RkmIsNotRead", "4k7", 4}, ParseRow{"CommaEndsNumber", "4,7", 4},
        ParseRow{"LeadingBlank", " 150", 150}, ParseRow{"Exponent", "1.5E3", 1500},
        ParseRow{"LowerCaseExponent", "1e-2", 0.01}, ParseRow{"BlanksInsideSkipped", "1 2", 12},
        ParseRow{"TabsAndLineFeeds", "\t1\n2 .5", 12.5}, ParseRow{"BlankBeforeExponent", "1 e 3", 1000},
        ParseRow{"NegativeZero", "-0", 0}, ParseRow{"ZeroWithDecimals", "0.000", 0},
        ParseRow{"Negative", "-50", -50}, ParseRow{"ExplicitPlus", "+5", 5},
        ParseRow{"PointFirst", ".5", 0.5}, ParseRow{"PointLast", "5.", 5},
        ParseRow{"SecondPointEnds", "1.2.3", 1.2}, ParseRow{"ExponentNeedsDigit", "1e", 1},
        ParseRow{"SignedExponentNeedsDigit", "1e+", 1}, ParseRow{"TrailingJunk", "1e5x", 1e5},
        ParseRow{"Letters", "abc", 0}, ParseRow{"LetterFirst", "k5", 0}, ParseRow{"Empty", "", 0},
        ParseRow{"OnlyBlanks", "   ", 0}, ParseRow{"LoneSign", "-", 0}, ParseRow{"LonePoint", ".", 0},
        ParseRow{"SignAndPoint", "+.", 0}, ParseRow{"NoRadixPrefix", "0x1F", 0},
        ParseRow{"InfinityIsNoNumber", "inf", 0}, ParseRow{"NanIsNoNumber", "nan", 0},
        ParseRow{"OtherExponentLetter", "1d3", 1}, ParseRow{"BeyondSingleStillDouble", "1e39", 1e39},
        ParseRow{"BeyondDouble", "1e400", Inf}, ParseRow{"NegativeBeyondDouble", "-9e999", -Inf},
        ParseRow{"FractionBeyondDouble", "0.01e311", Inf}, ParseRow{"BelowDouble", "1e-400", 0},
        ParseRow{"LongFractionBelowDouble", "0.0001e-322", 0}),
    RowName{});

TEST(IsOutOfRange, refuses_zero_and_what_single_precision_cannot_hold) {
    struct Row {
        const char* text;
        bool outOfRange;
    };
    // Narrowing decides the edge rows: 1e39 fits a double but passes the largest float, about
    // 3.4028e38. 1e-45 rounds to the smallest float above zero, about 1.4e-45, and is accepted,
    // while 1e-46 rounds to 0 and is refused.
    for (const Row& row : {Row{"", true}, Row{"abc", true}, Row{"-0", true}, Row{"1e-46", true},
                           Row{"1e39", true}, Row{"-1e39", true}, Row{"3.4e38", false}, Row{"1e-45", false},
                           Row{"-50", false}, Row{"1234", false}}) {
        EXPECT_EQ(IsOutOfRange(Narrow(ParseLeadingNumber(row.text))), row.outOfRange)
            << '"' << row.text << '"';
    }
}

} // namespace
} // namespace ohmpair
