// Value fields as designers write them, and which references are resistors'.
#include "part_value.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace ohmpair {
namespace {

// Expected values are written as whole multiples of these units, 4.7K as 4700 * Ohm and 3,3 as
// 3300 * Milli, so no row needs a fraction.
constexpr MicroOhms Milli = MicroOhmsPerOhm / 1000;
constexpr MicroOhms Ohm = MicroOhmsPerOhm;
constexpr MicroOhms Kilo = 1000 * Ohm;
constexpr MicroOhms Mega = 1000 * Kilo;

// One Value field and the reading it must give. googletest needs the names generated for a table
// to be unique, so a new row needs a name of its own.
struct ValueRow {
    const char* name;
    const char* text;
    std::optional<MicroOhms> value; // nothing: not a resistance, skipped
    // googletest finds this through argument-dependent lookup when it prints a parameter; without
    // it a failure would show the raw bytes of the struct.
    friend void PrintTo(const ValueRow& row, std::ostream* os) { *os << row.name; }
};

// Rows that must be read come first, then those to skip. Both limits are inclusive: 0R01 and 1G
// are read, 0R001 and 2G are not. Case separates 100m (milli) from 1M (mega). A comma is a decimal
// point in 2,2K but starts the tolerance in 4K7,1%, where the letter already is the point.
// 1.0000001 would need 1000000.1 micro-ohms, so it is skipped, not rounded. A hex escape takes in
// every hex digit after it, so split the literal if one must follow.
const ValueRow ValueRows[] = {
    {"letter_K", "10K", 10 * Kilo},
    {"letter_k", "10k", 10 * Kilo},
    {"point_and_letter", "4.7K", 4700 * Ohm},
    {"letter_as_point", "4K7", 4700 * Ohm},
    {"decimal_comma_with_letter", "2,2K", 2200 * Ohm},
    {"decimal_comma_alone", "3,3", 3300 * Milli},
    {"decimal_comma_and_unit", "4,7 k\xCE\xA9", 4700 * Ohm},
    {"mega", "1M", Mega},
    {"r_as_point", "0R47", 470 * Milli},
    {"r_after_whole_number", "470R", 470 * Ohm},
    {"plain_number", "220", 220 * Ohm},
    {"omega_after_a_space", "220 \xCE\xA9", 220 * Ohm},
    {"ohm_sign_glued", "220\xE2\x84\xA6", 220 * Ohm},
    {"kilo_omega_glued", "4.7k\xCE\xA9", 4700 * Ohm},
    {"tolerance_after_a_space", "100k 1%", 100 * Kilo},
    {"words_after_a_space", "10k 0.25W 0603", 10 * Kilo},
    {"rating_after_a_slash", "10k/0.25W", 10 * Kilo},
    {"tolerance_after_a_comma", "4K7,1%", 4700 * Ohm},
    {"trailing_zero_digit", "1k0", Kilo},
    {"kohm_after_a_space", "10 kOhm", 10 * Kilo},
    {"ohms_in_capitals", "47 OHMS", 47 * Ohm},
    {"prefix_alone_after_a_space", "4.7 k", 4700 * Ohm},
    {"r_alone_after_a_space", "470 R", 470 * Ohm},
    {"no_break_space_before_unit", "4.7\xC2\xA0k\xCE\xA9", 4700 * Ohm},
    {"spice_meg", "1Meg", Mega},
    {"spice_meg_lower_case", "2.2meg", 2200 * Kilo},
    {"milli_glued", "100m", 100 * Milli},
    {"milliohm_unit", "50 m\xCE\xA9", 50 * Milli},
    {"leading_blanks", "  1k5", 1500 * Ohm},
    {"exponent", "4.7e3", 4700 * Ohm},
    {"leading_point", ".5", 500 * Milli},
    {"giga_at_the_top", "1G", 1000 * Mega},
    {"lowest_value", "0R01", 10 * Milli},
    {"letter_r_alone", "R", std::nullopt},
    {"zero_jumper", "0", std::nullopt},
    {"zero_r_jumper", "0R", std::nullopt},
    {"dnp", "DNP", std::nullopt},
    {"pot", "POT", std::nullopt},
    {"empty", "", std::nullopt},
    {"blank", "   ", std::nullopt},
    {"resistor_array", "8x10K", std::nullopt},
    {"unknown_letters_glued", "2K2F", std::nullopt},
    {"percentage_only", "5%", std::nullopt},
    {"negative", "-10k", std::nullopt},
    {"two_multipliers", "4k7 k\xCE\xA9", std::nullopt},
    {"micro_is_no_resistor_value", "10u", std::nullopt},
    {"other_quantity", "3.3V", std::nullopt},
    {"below_ten_milliohms", "0R001", std::nullopt},
    {"above_a_gigaohm", "2G", std::nullopt},
    {"finer_than_a_micro_ohm", "1.0000001", std::nullopt},
    {"huge_exponent", "1e999999999999", std::nullopt},
    {"tiny_exponent", "1e-999999999999", std::nullopt},
};

class PartValue : public testing::TestWithParam<ValueRow> {};

TEST_P(PartValue, reads_as_the_value_or_is_skipped) {
    const ValueRow& row = GetParam();
    // The optionals are compared whole, so a value read from a field to be skipped fails just as a
    // wrong value does. The text is added because the row's name does not show the input.
    EXPECT_EQ(ReadPartValue(row.text), row.value) << "text: " << row.text;
}

INSTANTIATE_TEST_SUITE_P(Designs, PartValue, testing::ValuesIn(ValueRows), RowName{});

struct ReferenceRow {
    const char* name;
    const char* reference;
    bool resistor;
    friend void PrintTo(const ReferenceRow& row, std::ostream* os) { *os << row.name; }
};

// A capital R and a digit right after it are needed but not enough: R1-R4 starts that way and is
// refused, as are a trailing blank and a newline. Letters and an underscore may follow the digits.
const ReferenceRow ReferenceRows[] = {
    {"one_digit", "R1", true},
    {"two_digits", "R12", true},
    {"unit_letter", "R3A", true},
    {"hierarchical_suffix", "R1_2", true},
    {"potentiometer", "RV1", false},
    {"network", "RN2", false},
    {"not_annotated", "R?", false},
    {"letter_alone", "R", false},
    {"capacitor", "C1", false},
    {"lower_case", "r1", false},
    {"range", "R1-R4", false},
    {"blank_inside", "R1 ", false},
    {"control_character", "R1\n", false},
};

class ResistorReference : public testing::TestWithParam<ReferenceRow> {};

TEST_P(ResistorReference, is_r_and_a_digit) {
    const ReferenceRow& row = GetParam();
    EXPECT_EQ(IsResistorReference(row.reference), row.resistor);
}

INSTANTIATE_TEST_SUITE_P(Designs, ResistorReference, testing::ValuesIn(ReferenceRows), RowName{});

} // namespace
} // namespace ohmpair
