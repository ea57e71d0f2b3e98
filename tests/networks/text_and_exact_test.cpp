// Texts of resistors and networks, exact fractions, and the exact arithmetic behind them:
// the nearest double of a fraction, lowest terms, shortest round-trip numbers.
#include "exact_number.h"
#include "network_shape.h"
#include "network_text.h"
#include "shortest_text.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

// Pins how resistor values and whole networks turn into text and exact fractions, and tests the
// big-number arithmetic beneath. Values go in as whole micro-ohms, so Ohm scales the literals
// below and 4'700'000 stands for 4.7 ohms. Hand-worked tables drive the shape, ordering and
// lowest-terms cases through parameterised tests, while seeded random loops compare results with
// an independent route such as strtod or exact midpoints. CompareToScaled and RandomBits serve the
// midpoint test alone. The tests share no mutable state, so their order does not matter.
constexpr MicroOhms Ohm = MicroOhmsPerOhm;

// The unit letter takes the place of the decimal point and trailing zeros go: 1'000'500'000
// micro-ohms are 1000.5 ohms, or 1.0005 k, hence 1k0005. The prefix changes at 1000, so 999 ohms
// stay plain while 1000 become 1k. Below one ohm the leading zero stays, as in 0R47.
TEST(ResistorText, writes_the_letter_in_place_of_the_point) {
    EXPECT_EQ(ResistorText(20 * Ohm), "20");
    EXPECT_EQ(ResistorText(4300 * Ohm), "4k3");
    EXPECT_EQ(ResistorText(24'000 * Ohm), "24k");
    EXPECT_EQ(ResistorText(1000 * Ohm), "1k");
    EXPECT_EQ(ResistorText(10'000'000 * Ohm), "10M");
    EXPECT_EQ(ResistorText(1'130'000 * Ohm), "1M13");
    EXPECT_EQ(ResistorText(HighestValue), "1G");
    EXPECT_EQ(ResistorText(4'700'000), "4R7");
    EXPECT_EQ(ResistorText(470'000), "0R47");
    EXPECT_EQ(ResistorText(10'000), "0R01");
    EXPECT_EQ(ResistorText(1'000'500'000), "1k0005");
    EXPECT_EQ(ResistorText(999 * Ohm), "999");
}

// The bytes E2 80 96 are the UTF-8 form of the double bar between parallel parts. Resistors print
// in the order given, and an inner group of the other kind takes parentheses. A trailing 0 in a
// list fills a place the topology does not use and must not show up in the text.
TEST(NetworkText, writes_each_topology_as_an_engineer_does) {
    EXPECT_EQ(NetworkText({Topology::Single, {4700 * Ohm, 0, 0}}), "4k7");
    EXPECT_EQ(NetworkText({Topology::Series, {20 * Ohm, 4300 * Ohm, 0}}), "20 + 4k3");
    EXPECT_EQ(NetworkText({Topology::Parallel, {1300 * Ohm, 24'000 * Ohm, 0}}), "1k3 \xE2\x80\x96 24k");
    EXPECT_EQ(NetworkText({Topology::Series3, {1000 * Ohm, 2000 * Ohm, 3000 * Ohm}}), "1k + 2k + 3k");
    EXPECT_EQ(NetworkText({Topology::Parallel3, {1000 * Ohm, 2000 * Ohm, 3000 * Ohm}}),
              "1k \xE2\x80\x96 2k \xE2\x80\x96 3k");
    EXPECT_EQ(NetworkText({Topology::SeriesParallel, {1000 * Ohm, 2200 * Ohm, 4700 * Ohm}}),
              "1k + (2k2 \xE2\x80\x96 4k7)");
    EXPECT_EQ(NetworkText({Topology::ParallelSeries, {1000 * Ohm, 2200 * Ohm, 4700 * Ohm}}),
              "1k \xE2\x80\x96 (2k2 + 4k7)");
    EXPECT_EQ(TopologyName(Topology::SeriesParallel), "series-parallel");
    EXPECT_EQ(TopologyName(Topology::ParallelSeries), "parallel-series");
    EXPECT_EQ(TopologyName(Topology::Series3), "series3");
}

// The resistors are in micro-ohms but the exact value is in ohms, so a new row has to keep the two
// units a factor of a million apart.
struct ShapeTextRow {
    const char* name;
    Topology kind;
    std::array<MicroOhms, 4> resistors;
    const char* topology;
    const char* text;
    const char* exact; // ohms, lowest terms
    // googletest finds this through argument-dependent lookup and prints the name when a row
    // fails; without it the message would show the struct as raw bytes.
    friend void PrintTo(const ShapeTextRow& row, std::ostream* os) { *os << row.name; }
};

// Lets the rows read like their texts: 2 * K is the 2k of the expected string.
constexpr MicroOhms K = 1000 * Ohm;

// Every four-resistor shape with 1k, 2k, 3k and 4k in order (4k7, 10, 22, 47 where the issue's
// example writes it), its name, text and exact value worked out by hand.
const ShapeTextRow ShapeTexts[] = {
    {"series4", Topology::Series4, {K, 2 * K, 3 * K, 4 * K}, "series4", "1k + 2k + 3k + 4k", "10000"},
    {"parallel4",
     Topology::Parallel4,
     {K, 2 * K, 3 * K, 4 * K},
     "parallel4",
     "1k \xE2\x80\x96 2k \xE2\x80\x96 3k \xE2\x80\x96 4k",
     "480"},
    {"series2_parallel",
     Topology::Series2Parallel,
     {K, 2 * K, 3 * K, 4 * K},
     "series2-parallel",
     "1k + 2k + (3k \xE2\x80\x96 4k)",
     "33000/7"},
    {"parallel2_series",
     Topology::Parallel2Series,
     {K, 2 * K, 3 * K, 4 * K},
     "parallel2-series",
     "1k \xE2\x80\x96 2k \xE2\x80\x96 (3k + 4k)",
     "14000/23"},
    {"parallel_pairs",
     Topology::ParallelPairs,
     {K, 2 * K, 3 * K, 4 * K},
     "parallel-pairs",
     "(1k \xE2\x80\x96 2k) + (3k \xE2\x80\x96 4k)",
     "50000/21"},
    {"series_pairs",
     Topology::SeriesPairs,
     {K, 2 * K, 3 * K, 4 * K},
     "series-pairs",
     "(1k + 2k) \xE2\x80\x96 (3k + 4k)",
     "2100"},
    {"series_parallel3",
     Topology::SeriesParallel3,
     {K, 2 * K, 3 * K, 4 * K},
     "series-parallel3",
     "1k + (2k \xE2\x80\x96 3k \xE2\x80\x96 4k)",
     "25000/13"},
    {"parallel_series3",
     Topology::ParallelSeries3,
     {K, 2 * K, 3 * K, 4 * K},
     "parallel-series3",
     "1k \xE2\x80\x96 (2k + 3k + 4k)",
     "900"},
    {"series_parallel_series",
     Topology::SeriesParallelSeries,
     {K, 2 * K, 3 * K, 4 * K},
     "series-parallel-series",
     "1k + (2k \xE2\x80\x96 (3k + 4k))",
     "23000/9"},
    {"parallel_series_parallel",
     Topology::ParallelSeriesParallel,
     {4700 * Ohm, 10 * Ohm, 22 * Ohm, 47 * Ohm},
     "parallel-series-parallel",
     "4k7 \xE2\x80\x96 (10 + (22 \xE2\x80\x96 47))",
     "1012850/40753"},
};

class ShapeTextRows : public testing::TestWithParam<ShapeTextRow> {};

// The expected fractions can be checked by hand. For series2_parallel, 3k and 4k in parallel give
// 12000/7 ohms and 1k + 2k adds 21000/7, hence 33000/7. The fraction keeps the result exact where
// a decimal would have to round.
TEST_P(ShapeTextRows, name_text_and_exact_value_follow_the_shape) {
    const ShapeTextRow& row = GetParam();
    const Network network{row.kind, row.resistors};
    EXPECT_EQ(TopologyName(row.kind), row.topology);
    EXPECT_EQ(NetworkText(network), row.text);
    EXPECT_EQ(ExactValueText(network), row.exact);
    EXPECT_EQ(PartCount(row.kind), 4);
    // The same text from the kept texts of a set that holds some of the resistors, not all.
    const ResistorTexts kept({22 * Ohm, K, 3 * K, 4700 * Ohm});
    // The opening parenthesis is there to show that AppendNetwork adds to the string and leaves
    // its contents alone. In the rows of 1k to 4k, kept holds 1k and 3k but not 2k and 4k, so one
    // text mixes both cases.
    std::string text = "(";
    kept.AppendNetwork(text, network);
    EXPECT_EQ(text, std::string("(") + row.text);
}

// IndexOf answers with the position in the list given to the constructor, or nullopt for a value
// that is not there. The lists passed in this file are in ascending order.
TEST(ResistorTexts, write_networks_of_up_to_three_as_NetworkText_does) {
    const ResistorTexts kept({10 * Ohm, 4700 * Ohm, 22 * K});
    EXPECT_EQ(kept.IndexOf(10 * Ohm), 0U);
    EXPECT_EQ(kept.IndexOf(4700 * Ohm), 1U);
    EXPECT_EQ(kept.IndexOf(22 * K), 2U);
    // One candidate below the first value, one just past a kept value and one beyond the last, so
    // that a lookup returning the nearest entry would fail.
    for (const MicroOhms missing : {MicroOhms{1}, 4701 * Ohm, 23 * K})
        EXPECT_EQ(kept.IndexOf(missing), std::nullopt) << missing;
    // Many values whose hashes collide: each found where it stands, none between them.
    std::vector<MicroOhms> many;
    // Squares run 1, 4, 9 up to 9'000'000 ohms. Neighbours lie at least 3 ohms apart, so many[i] +
    // 1, a single micro-ohm higher, can never be another entry.
    for (MicroOhms v = 1; many.size() < 3000; ++v)
        many.push_back(v * v * Ohm);
    const ResistorTexts manyKept(many);
    for (std::size_t i = 0; i < many.size(); ++i) {
        EXPECT_EQ(manyKept.IndexOf(many[i]), i);
        EXPECT_EQ(manyKept.IndexOf(many[i] + 1), std::nullopt);
    }
    // Kept and absent values are mixed on purpose: 3300, 470 and 1 ohm are not in the set, and 10
    // ohms appears twice in one network. Places left out of the braces are zero.
    const Network networks[] = {
        {Topology::Single, {4700 * Ohm}},
        {Topology::Single, {3300 * Ohm}},
        {Topology::Series, {10 * Ohm, 22 * K}},
        {Topology::Parallel, {470 * Ohm, 4700 * Ohm}},
        {Topology::Series3, {10 * Ohm, 10 * Ohm, 4700 * Ohm}},
        {Topology::ParallelSeries, {22 * K, 10 * Ohm, 1 * Ohm}},
    };
    for (const Network& network : networks) {
        std::string text;
        kept.AppendNetwork(text, network);
        EXPECT_EQ(text, NetworkText(network));
    }
}

// A TEST_P runs only once it is instantiated. The last argument names each case, and googletest
// requires those names to be unique and made of letters, digits and underscores, which is why the
// row names look like identifiers.
INSTANTIATE_TEST_SUITE_P(Networks, ShapeTextRows, testing::ValuesIn(ShapeTexts), RowName{});

struct CanonicalRow {
    const char* name;
    Topology kind;
    std::array<MicroOhms, 4> resistors;
    // True when interchangeable places ascend, equal neighbours included: K, K, 2K, 3K passes for
    // Series4.
    bool canonical;
    friend void PrintTo(const CanonicalRow& row, std::ostream* os) { *os << row.name; }
};

// Which places of a shape are interchangeable, as the shape table says.
const CanonicalRow Canonicals[] = {
    {"series4_ascending", Topology::Series4, {K, K, 2 * K, 3 * K}, true},
    {"series4_out_of_order", Topology::Series4, {K, 3 * K, 2 * K, 3 * K}, false},
    {"series2_parallel_pairs_each_ascending", Topology::Series2Parallel, {2 * K, 3 * K, K, 4 * K}, true},
    {"series2_parallel_sub_pair_descending", Topology::Series2Parallel, {K, 2 * K, 4 * K, 3 * K}, false},
    {"parallel_pairs_in_order", Topology::ParallelPairs, {K, 4 * K, 2 * K, 3 * K}, true},
    {"parallel_pairs_second_pair_first", Topology::ParallelPairs, {2 * K, 3 * K, K, 4 * K}, false},
    {"series_pairs_equal_first_then_second", Topology::SeriesPairs, {K, 3 * K, K, 2 * K}, false},
    {"series_parallel3_r1_free", Topology::SeriesParallel3, {9 * K, K, 2 * K, 3 * K}, true},
    {"series_parallel3_inner_out_of_order", Topology::SeriesParallel3, {K, 3 * K, 2 * K, 4 * K}, false},
    {"series_parallel_series_r1_r2_free", Topology::SeriesParallelSeries, {9 * K, K, 2 * K, 3 * K}, true},
    {"parallel_series_parallel_last_pair_descending",
     Topology::ParallelSeriesParallel,
     {K, K, 3 * K, 2 * K},
     false},
    {"series_parallel_three_resistors", Topology::SeriesParallel, {9 * K, K, 2 * K, 0}, true},
};

class CanonicalRows : public testing::TestWithParam<CanonicalRow> {};

// Order counts only between places that can be swapped without changing the circuit. 2k + 3k + (1k
// with 4k) is canonical although 1k comes late, because the series pair and the parallel pair are
// different groups. Two like pairs are ordered by their first resistor and then by the second:
// with K, 3K before K, 2K the first ones tie and 3K > 2K makes the row false.
TEST_P(CanonicalRows, follow_the_interchangeable_places) {
    const CanonicalRow& row = GetParam();
    EXPECT_EQ(InCanonicalOrder(Network{row.kind, row.resistors}), row.canonical);
}

INSTANTIATE_TEST_SUITE_P(Networks, CanonicalRows, testing::ValuesIn(Canonicals), RowName{});

struct ExactTextRow {
    const char* name;
    // Text as a user would type it; it is read to an exact fraction and never passes through a
    // double, which could not hold 0.1.
    const char* value;
    const char* expected;
    friend void PrintTo(const ExactTextRow& row, std::ostream* os) { *os << row.name; }
};

const ExactTextRow ExactTexts[] = {
    {"whole", "4321", "4321"},
    {"thousandths", "1234.567", "1234567/1000"},
    {"one_tenth", "0.1", "1/10"},
    {"halves_reduce", "2.5", "5/2"},
    {"fifths_reduce", "0.4", "2/5"},
    {"kilo", "4k7", "4700"},
    {"large", "1e30", "1000000000000000000000000000000"},
};

class ExactTextRows : public testing::TestWithParam<ExactTextRow> {};

TEST_P(ExactTextRows, is_in_lowest_terms) {
    const ExactTextRow& row = GetParam();
    EXPECT_EQ(ExactText(ReadExactValue(row.value, Quantity::Resistance).Value), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Networks, ExactTextRows, testing::ValuesIn(ExactTexts), RowName{});

// Micro-ohms reduce to ohms: 470'000 / 1'000'000 is 47/100. For 1.13M and 7.87M in parallel the
// sum is 9M, and 1.13 x 7.87 / 9 M gives 8893100/9, already in lowest terms.
TEST(ExactValueText, gives_the_network_value_in_ohms) {
    EXPECT_EQ(ExactValueText({Topology::Series, {20 * Ohm, 4300 * Ohm, 0}}), "4320");
    EXPECT_EQ(ExactValueText({Topology::Parallel, {1'130'000 * Ohm, 7'870'000 * Ohm, 0}}), "8893100/9");
    EXPECT_EQ(ExactValueText({Topology::Parallel, {180 * Ohm, 180 * Ohm, 0}}), "90");
    EXPECT_EQ(ExactValueText({Topology::Single, {470'000, 0, 0}}), "47/100");
    // Up to the largest values, whose products pass 64 bits: as the exact value in big numbers.
    std::mt19937_64 random(29);
    for (int i = 0; i < 2000; ++i) {
        // Drawing the bit length first spreads the values over all magnitudes; a plain uniform
        // draw would almost always be large.
        const auto bits = std::uniform_int_distribution<unsigned>(1, 62)(random);
        // The shift stays between 2 and 63, so it is always defined for a 64-bit word, and the + 1
        // keeps every value above zero, so the parallel sum in the denominator is never zero.
        const auto value = [&] { return static_cast<MicroOhms>(random() >> (64 - bits)) + 1; };
        for (const Topology kind : {Topology::Single, Topology::Series, Topology::Parallel}) {
            const Network network{kind, {value(), value(), 0}};
            // This fraction is in micro-ohms. Multiplying its denominator by a million turns it
            // into ohms without a division, and FractionText then reduces it, so both texts should
            // agree to the digit.
            Fraction ohms = ExactNetworkValue(network);
            ohms.Denominator = ohms.Denominator * BigUnsigned(static_cast<std::uint64_t>(MicroOhmsPerOhm));
            EXPECT_EQ(ExactValueText(network), FractionText(ohms));
        }
    }
}

TEST(NearestDouble, rounds_fractions_correctly) {
    // Against strtod, which rounds the same decimals correctly.
    std::mt19937_64 random(7);
    // At most 18 digits, which fits 64 bits, so to_string prints exactly the number that goes into
    // the fraction.
    std::uniform_int_distribution<std::uint64_t> digits(1, 999'999'999'999'999'999ULL);
    // 10^40 needs 133 bits, so the denominators fall on both sides of the 64-bit and the 128-bit
    // limits.
    std::uniform_int_distribution<unsigned> places(0, 40);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t numerator = digits(random);
        const unsigned power = places(random);
        // The numerator and power are handed to strtod as one decimal, for example 123e-5, which
        // is the same value as 123 / 10^5. The doubles are then compared for equality, with no
        // tolerance.
        const double expected =
            std::strtod((std::to_string(numerator) + "e-" + std::to_string(power)).c_str(), nullptr);
        EXPECT_EQ(NearestDouble({BigUnsigned(numerator), BigUnsigned::PowerOfTen(power)}), expected)
            << numerator << "e-" << power;
    }
    // Numerators up to 2^128 and beyond over small powers of ten: the 128-bit comparison must order
    // sides whose lengths only just differ.
    std::uniform_int_distribution<unsigned> smallPlaces(0, 21);
    std::uniform_int_distribution<unsigned> shift(0, 66);
    for (int i = 0; i < 2000; ++i) {
        // Both shifts group from the left: a 128-bit number loses up to 66 low bits and then gains
        // two zero bits, so the length varies from about 64 to 130 bits.
        const BigUnsigned numerator = ((BigUnsigned(random()) << 64) + BigUnsigned(random())) >> shift(random)
                                                                                                     << 2;
        const unsigned power = smallPlaces(random);
        const std::string decimal = numerator.ToDecimal();
        const double expected = std::strtod((decimal + "e-" + std::to_string(power)).c_str(), nullptr);
        EXPECT_EQ(NearestDouble({numerator, BigUnsigned::PowerOfTen(power)}), expected)
            << decimal << "e-" << power;
    }
    // Exactly halfway between two doubles: ties go to the even one.
    const BigUnsigned twoTo53 = BigUnsigned(1) << 53;
    // Doubles are 2 apart from 2^53 on. 2^53 + 1 lies midway between 2^53 and 2^53 + 2 and goes
    // down to the even significand; 2^53 + 3 lies between + 2 and + 4 and goes up. Rounding halves
    // always up or always down would fail one of the two.
    EXPECT_EQ(NearestDouble({twoTo53 + BigUnsigned(1), BigUnsigned(1)}), 9007199254740992.0);
    EXPECT_EQ(NearestDouble({twoTo53 + BigUnsigned(3), BigUnsigned(1)}), 9007199254740996.0);
    EXPECT_EQ(NearestDouble({BigUnsigned(1), BigUnsigned(3)}), 1.0 / 3.0);
    EXPECT_EQ(NearestDouble({BigUnsigned(0), BigUnsigned(3)}), 0.0);
}

// -1, 0 or 1 as numerator / denominator compares to whole x 2^power.
int CompareToScaled(const BigUnsigned& numerator, const BigUnsigned& denominator, std::uint64_t whole,
                    int power) {
    // A negative power moves to the other side as a denominator, so nothing is rounded: whole 3
    // with power -2 is compared as 3/4. At most one of the two shifts is nonzero.
    const BigUnsigned scaled = BigUnsigned(whole) << static_cast<unsigned>(std::max(power, 0));
    const BigUnsigned one = BigUnsigned(1) << static_cast<unsigned>(std::max(-power, 0));
    return CompareFractions(numerator, denominator, scaled, one);
}

// A random number of 1 to `most` bits, its top bit set.
BigUnsigned RandomBits(std::mt19937_64& random, unsigned most) {
    const unsigned bits = std::uniform_int_distribution<unsigned>(1, most)(random);
    BigUnsigned number;
    // Appends whole 64-bit words until there are enough bits; for 70 bits it runs twice and may
    // give up to 128.
    for (unsigned have = 0; have < bits; have += 64)
        number = (number << 64) + BigUnsigned(random());
    // Cutting from the low end leaves exactly the wanted length, for example 128 bits shifted
    // right by 58 give 70.
    if (number.BitLength() > bits)
        number >>= static_cast<unsigned>(number.BitLength() - bits);
    // Reached when the random words began with zeros. The number is below 2^(bits - 1) or has at
    // most bits - 1 bits, so adding that power sets the top bit without a carry. The result is
    // therefore never zero.
    if (number.BitLength() < bits)
        number += BigUnsigned(1) << (bits - 1);
    return number;
}

TEST(NearestDouble, lies_within_half_a_unit_of_any_fraction) {
    // Checked against the exact midpoints to both neighbours: the value lies between them, and
    // on one of them only when the result is even. The rows reach the one-division path (a
    // denominator of 64 bits at most), the long division (up to 120) and the search by
    // midpoints beyond.
    struct Row {
        // Upper limits, since RandomBits picks a length from 1 up to them.
        unsigned NumeratorBits;
        unsigned DenominatorBits;
    };
    const Row rows[] = {{128, 64}, {128, 120}, {200, 128}, {60, 120}};
    std::mt19937_64 random(53);
    for (const Row& row : rows) {
        int failures = 0;
        // Stops a row after ten failures, so a broken rounding does not flood the log with
        // thousands of lines.
        for (int i = 0; i < 10'000 && failures < 10; ++i) {
            const BigUnsigned numerator = RandomBits(random, row.NumeratorBits);
            BigUnsigned denominator = RandomBits(random, row.DenominatorBits);
            // Dividing a number by its own leading bits gives a ratio at or just above a power of
            // two, where the spacing of doubles changes. In these rounds the denominator's length
            // follows the numerator and not the row.
            if (i % 2 == 0) // whole ratios and exact halves too
                denominator = numerator >> std::uniform_int_distribution<unsigned>(0, 60)(random);
            // A short numerator shifted right by up to 60 can vanish, and a fraction over zero has
            // no value to round.
            if (denominator.IsZero())
                continue;
            const double nearest = NearestDouble({numerator, denominator});
            int exponent = 0;
            // frexp gives a fraction from 0.5 to below 1, so scaling by 2^53 makes whole an
            // integer from 2^52 to below 2^53 with no loss. For 1.0 the exponent is 1 and whole is
            // 2^52.
            const auto whole = static_cast<std::uint64_t>(std::ldexp(std::frexp(nearest, &exponent), 53));
            // nearest = whole x 2^(exponent - 53); the lower neighbour is half as far at a power of two.
            const bool powerOfTwo = whole == std::uint64_t{1} << 52;
            // The midpoint below is normally (2 x whole - 1) x 2^(exponent - 54). At a power of
            // two the gap below halves, so it becomes (4 x whole - 1) x 2^(exponent - 55); for 1.0
            // that is 1 - 2^-54.
            const int below = powerOfTwo
                                  ? CompareToScaled(numerator, denominator, 4 * whole - 1, exponent - 55)
                                  : CompareToScaled(numerator, denominator, 2 * whole - 1, exponent - 54);
            // The gap above never halves, so one formula does: for 1.0 it gives 1 + 2^-53.
            const int above = CompareToScaled(numerator, denominator, 2 * whole + 1, exponent - 54);
            const bool even = whole % 2 == 0;
            // A fraction beyond either midpoint is nearer to a neighbour. One exactly on a
            // midpoint is a tie, which only an even significand may win.
            if (below < 0 || above > 0 || (!even && (below == 0 || above == 0))) {
                ADD_FAILURE() << numerator.ToDecimal() << " / " << denominator.ToDecimal() << " gave "
                              << nearest;
                ++failures;
            }
        }
    }
}

// The figures follow from big = 10^40 + 12345: its square is 10^80 + 24690 x 10^40 + 152399025.
// Dividing that square plus 7 by big must return big and remainder 7, and the common divisor is 40
// x big because 4320 and 1000 share 40. Shifting by 100, no multiple of 64, moves bits across word
// borders.
TEST(BigUnsigned, multiplies_divides_and_prints_exactly) {
    const BigUnsigned big = BigUnsigned::PowerOfTen(40) + BigUnsigned(12345);
    EXPECT_EQ(big.ToDecimal(), "10000000000000000000000000000000000012345");
    EXPECT_EQ((big * big).ToDecimal(),
              "100000000000000000000000000000000000246900000000000000000000000000000000152399025");
    BigUnsigned quotient;
    BigUnsigned remainder;
    DivideWithRemainder(big * big + BigUnsigned(7), big, quotient, remainder);
    EXPECT_EQ(quotient, big);
    EXPECT_EQ(remainder, BigUnsigned(7));
    EXPECT_EQ(Gcd(BigUnsigned(4320) * big, BigUnsigned(1000) * big), BigUnsigned(40) * big);
    EXPECT_EQ(BigUnsigned::FromDecimal("00123"), BigUnsigned(123));
    EXPECT_EQ((big << 100) >> 100, big);
    EXPECT_EQ(FractionText({BigUnsigned(1234567), BigUnsigned(1000)}), "1234567/1000");
    EXPECT_EQ(FractionText({BigUnsigned(8640), BigUnsigned(2)}), "4320");
    // 1/3 and 2/6 compare equal, so callers need not reduce fractions first.
    EXPECT_EQ(CompareFractions(BigUnsigned(1), BigUnsigned(3), BigUnsigned(2), BigUnsigned(6)), 0);
    EXPECT_EQ(CompareFractions(BigUnsigned(1), BigUnsigned(3), BigUnsigned(1), BigUnsigned(2)), -1);
    // Every power: in 128 bits, past them by steps of 10^19, and the rest.
    for (unsigned exponent = 0; exponent <= 120; ++exponent)
        EXPECT_EQ(BigUnsigned::PowerOfTen(exponent).ToDecimal(), std::string(1, '1').append(exponent, '0'))
            << exponent;
}

// The text has just enough digits to read back: 0.05 does not become 0.05000000000000000277, while
// another value needs 17 digits. 1e15 takes the exponent form because it is shorter than sixteen
// digits.
TEST(ShortestText, reads_back_to_the_same_double) {
    EXPECT_EQ(ShortestText(4320), "4320");
    EXPECT_EQ(ShortestText(0.05), "0.05");
    EXPECT_EQ(ShortestText(-0.023142791020597082), "-0.023142791020597082");
    EXPECT_EQ(ShortestText(1e15), "1e+15");
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    for (int i = 0; i < 1000; ++i) {
        const double value = any(random);
        // Exact equality is the point here; a tolerance would hide a lost last digit.
        EXPECT_EQ(std::strtod(ShortestText(value).c_str(), nullptr), value);
    }
}

} // namespace
} // namespace ohmpair
