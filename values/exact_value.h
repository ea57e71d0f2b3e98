// The exact decimal a typed value stands for, with an optional unit after the number:
// "4k7" is exactly 4700 and "0.1" exactly one tenth, never the double nearest to them.
// Callers that decide in exact arithmetic (the network searches) start from here; the
// double reading of the same forms stays in value_parser.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ohmpair {

// What a value measures, and so which unit may follow its number.
enum class Quantity {
    Resistance, // ohm: "Ω" (U+03A9 or U+2126), "ohm" or "ohms" in any case
    Voltage,    // "V"
    Current,    // "A"
};

// Digits x 10^Exponent with a sign. Digits holds the significant digits only, with no
// leading or trailing zeros ("47" and Exponent 2 for 4k7), or "0" for zero (Exponent 0,
// never negative). Two equal values have equal fields.
struct ExactDecimal {
    bool Negative = false;
    std::string Digits = "0";
    int Exponent = 0;
    friend bool operator==(const ExactDecimal&, const ExactDecimal&) = default;
};

// More significant digits than anyone types; it bounds the exact arithmetic built on a value.
inline constexpr std::size_t MaxSignificantDigits = 60;

enum class ReadProblem {
    None,
    NotAValue,     // not a number in one of the accepted forms, or a unit that is no unit
    WrongUnit,     // a number with the unit of another quantity ("3.3 V" for a resistance)
    TooManyDigits, // more than MaxSignificantDigits significant digits
};

struct ExactReading {
    ExactDecimal Value;
    ReadProblem Problem = ReadProblem::NotAValue;
};

// Accepted forms: the number forms of ParseValue (1234, -50, 4.7e3, 4k7, 0R47, 4.7k), then
// optionally one space and a unit of the quantity. A unit may carry an SI prefix (p, n, u,
// µ, m, k, K, M, G: "470 mΩ", "10 mA", "4.7 kΩ") unless the number already has a
// multiplier letter ("4k7 Ω" and "4.7kΩ" are fine, "4k7 kΩ" is not). The letter R means
// ohms, so it only stands in resistances. A prefix alone ("4.7 k") is not a unit. Decimal
// exponents beyond a billion in size are held as a billion: the value is then far beyond
// anything a caller takes.
ExactReading ReadExactValue(std::string_view text, Quantity quantity);

// The unit as it is written after a number: "Ω" (UTF-8), "V" or "A".
std::string_view UnitSymbol(Quantity quantity);

// "resistance", "voltage" or "current", for messages.
std::string_view QuantityName(Quantity quantity);

// The double nearest to the value; an infinity of its sign beyond the double range, a zero
// of its sign below it.
double NearestDouble(const ExactDecimal& value);

// -1, 0 or 1 as a is less than, equal to or greater than b.
int Compare(const ExactDecimal& a, const ExactDecimal& b);

} // namespace ohmpair
