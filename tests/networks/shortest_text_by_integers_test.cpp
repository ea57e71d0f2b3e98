// The shortest text is found in integer arithmetic, natively and where the standard library
// has no floating-point std::to_chars (the WebAssembly build), and must be std::to_chars's
// very text: checked here against it over many kinds of doubles, with the table of powers of
// ten worked out again entry by entry. ShortestText, with paths of its own for whole numbers and millionths,
// is held to std::to_chars too.
#include "exact_number.h"
#include "shortest_digits.h"
#include "shortest_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {
namespace {

std::string ToCharsText(double value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Stops at the first few differences, so a fault prints a readable list.
void ExpectSameTexts(const std::vector<double>& values) {
    int differences = 0;
    for (const double value : values) {
        const std::string expected = ToCharsText(value);
        const std::string integers = ShortestTextByIntegers(value);
        const std::string shortest = ShortestText(value);
        if (integers != expected || shortest != expected) {
            ADD_FAILURE() << "bits " << std::bit_cast<std::uint64_t>(value) << ": to_chars " << expected
                          << ", integers " << integers << ", ShortestText " << shortest;
            if (++differences == 10) {
                return;
            }
        }
    }
}

// floor(10^j 2^(127 - floor(log2 10^j))) + 1, in big numbers.
TEST(ShortestDigits, every_scaled_power_of_ten_is_the_rounded_up_power) {
    for (int j = LeastScaledPower; j <= GreatestScaledPower; ++j) {
        BigUnsigned scaled;
        if (j >= 0) {
            const BigUnsigned power = BigUnsigned::PowerOfTen(static_cast<unsigned>(j));
            const auto bits = static_cast<unsigned>(power.BitLength() - 1);
            scaled = bits <= 127 ? power << (127 - bits) : power >> (bits - 127);
        } else {
            const BigUnsigned power = BigUnsigned::PowerOfTen(static_cast<unsigned>(-j));
            BigUnsigned remainder;
            DivideWithRemainder(BigUnsigned(1) << static_cast<unsigned>(127 + power.BitLength()), power,
                                scaled, remainder);
        }
        scaled = scaled + BigUnsigned(1);
        const ScaledPower entry = ScaledPowerOfTen(j);
        EXPECT_EQ(ToWide(scaled), static_cast<WideUnsigned>(entry.High) << 64 | entry.Low) << "10^" << j;
    }
}

// Every number of digits, and each side of every step to one more: the pairs, the 32-bit
// part and the eight digits split off in 64 bits.
TEST(ShortestDigits, writes_the_digits_of_whole_numbers_as_to_chars_does) {
    std::vector<std::uint64_t> values = {
        0, 7, 42, 12345678, 1234567890123456789U, std::numeric_limits<std::uint64_t>::max()};
    for (std::uint64_t power = 1; power <= 10'000'000'000'000'000'000U; power *= 10) {
        values.insert(values.end(), {power - 1, power, power + 1, 9 * power});
        if (power == 10'000'000'000'000'000'000U)
            break;
    }
    for (const std::uint64_t value : values) {
        char expected[20];
        char written[20];
        const std::string_view want(expected, std::to_chars(expected, expected + 20, value).ptr);
        EXPECT_EQ(std::string_view(written, WriteDigits(value, written)), want) << value;
    }
}

// The value and the doubles just below and above it.
void AddWithNeighbours(std::vector<double>& values, double value) {
    values.push_back(value);
    values.push_back(std::nextafter(value, 0.0));
    values.push_back(std::nextafter(value, 2 * value));
}

TEST(ShortestTextByIntegers, writes_what_to_chars_writes_for_chosen_values) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double most = std::numeric_limits<double>::max();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<double> chosen = {0.0,
                                        -0.0,
                                        1.0,
                                        -1.0,
                                        4320.0,
                                        0.05,
                                        -0.023142791020597082,
                                        1e15,
                                        1e16,
                                        1e5,
                                        1e4,
                                        100000.5,
                                        0.001,
                                        0.0001,
                                        1e-5,
                                        123456789012345680.0,
                                        9007199254740993.0,
                                        1e22,
                                        1e23,
                                        5e-324,
                                        tiny,
                                        most,
                                        -most,
                                        infinity,
                                        -infinity,
                                        0.1,
                                        0.2,
                                        0.3,
                                        1.0 / 3,
                                        2.0 / 3,
                                        4.97690568446338,
                                        2.2250738585072014e-308,
                                        9.5367431640625e-07,
                                        1e21,
                                        1e-7};
    ExpectSameTexts(chosen);
    EXPECT_EQ(ShortestTextByIntegers(std::numeric_limits<double>::quiet_NaN()),
              ToCharsText(std::numeric_limits<double>::quiet_NaN()));
}

TEST(ShortestTextByIntegers, writes_what_to_chars_writes_for_random_bit_patterns) {
    std::mt19937_64 random(2024);
    std::vector<double> values;
    while (values.size() < 100'000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    // Subnormals, and whole numbers beyond 2^53 that to_chars writes in full (fixed up to 10^22).
    for (int i = 0; i < 10'000; ++i) {
        values.push_back(std::bit_cast<double>(random() >> 12));
        values.push_back(static_cast<double>(random()) * std::ldexp(1.0, static_cast<int>(random() % 12)));
    }
    ExpectSameTexts(values);
}

// Where the gap below a value is half the gap above, the nearest decimal can miss.
TEST(ShortestTextByIntegers, writes_what_to_chars_writes_around_powers_of_two) {
    std::vector<double> values;
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        AddWithNeighbours(values, std::ldexp(1.0, exponent));
    }
    ExpectSameTexts(values);
}

// The figures a search reports: whole and decimal ohms, percentages, products and quotients
// of few digits, powers of ten.
TEST(ShortestTextByIntegers, writes_what_to_chars_writes_for_figures_of_few_digits) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> whole(1, 10'000'000'000);
    std::uniform_int_distribution<int> scale(-12, 12);
    std::vector<double> values;
    for (int i = 0; i < 50'000; ++i) {
        const auto digits = static_cast<double>(whole(random));
        values.push_back(digits * std::pow(10.0, scale(random)));
        values.push_back(digits / 997.0);
        values.push_back(100.0 * (digits - 4700.0) / 4700.0);
    }
    // Beside powers of ten the decimal exponent estimated from a logarithm is off by one.
    for (int exponent = -323; exponent <= 308; ++exponent) {
        AddWithNeighbours(values, std::pow(10.0, exponent));
    }
    ExpectSameTexts(values);
}

// ShortestText writes whole numbers below 2^53 by a path of its own; it must lay them out as
// to_chars does, fixed or scientific by length (1e+06 but 100000, 4.7e+07 but 4700000).
TEST(ShortestText, writes_whole_numbers_as_to_chars_does) {
    std::vector<double> values = {1,
                                  2,
                                  9,
                                  10,
                                  99,
                                  100,
                                  1000,
                                  10000,
                                  100000,
                                  1000000,
                                  4700000,
                                  47000000,
                                  1234000000,
                                  9007199254740991.0,
                                  9007199254740992.0,
                                  1e15,
                                  1e16,
                                  0.5};
    std::mt19937_64 random(53);
    std::uniform_int_distribution<std::int64_t> mantissa(1, 9999);
    std::uniform_int_distribution<int> zeros(0, 12);
    std::uniform_int_distribution<std::int64_t> any(1, (std::int64_t{1} << 53) - 1);
    for (int i = 0; i < 20'000; ++i) {
        values.push_back(static_cast<double>(mantissa(random)) * std::pow(10.0, zeros(random)));
        values.push_back(static_cast<double>(any(random)));
    }
    for (const double magnitude : std::vector<double>(values)) {
        values.push_back(-magnitude);
        AddWithNeighbours(values, magnitude);
    }
    ExpectSameTexts(values);
}

// ShortestText writes whole numbers of millionths below 10^9 (4.99, 0.01, 12.3456) by a path
// of its own too; it must write what to_chars writes, fixed or in exponent form (0.0001 but
// 1e-05, 1.5e-05), and leave every other value to to_chars.
TEST(ShortestText, writes_millionths_as_to_chars_does) {
    std::vector<double> values = {
        0.5,   0.01,    0.001, 0.0001, 0.00015,          0.00001,          1e-5,      1.5e-5, 1e-6, 4.99,
        49.9,  0.499,   12.3,  0.1234, 999999999.999999, 123456789.123456, 1e9 - 0.5, 0.3,    0.7,  2.675,
        1.005, 0.000123};
    std::mt19937_64 random(6);
    std::uniform_int_distribution<std::int64_t> millionths(1, 999'999'999'999'999);
    std::uniform_int_distribution<std::int64_t> few(1, 9999);
    std::uniform_int_distribution<int> places(0, 12);
    for (int i = 0; i < 20'000; ++i) {
        values.push_back(static_cast<double>(millionths(random)) / 1e6);
        values.push_back(static_cast<double>(few(random)) / std::pow(10.0, places(random)));
        values.push_back(static_cast<double>(few(random)) / 997.0);
    }
    for (const double magnitude : std::vector<double>(values)) {
        values.push_back(-magnitude);
        AddWithNeighbours(values, magnitude);
    }
    ExpectSameTexts(values);
}

} // namespace
} // namespace ohmpair
