/*
 * Turns typed text into an exact decimal and works with the result. ReadExactValue has the number
 * scanned first, matches what follows it against the unit and prefix tables, then sums the powers
 * of ten and strips zeros so that equal values get equal fields. Compare and NearestDouble rely on
 * that stripped form. The tables are constant and nothing else is shared, so calls do not depend
 * on one another.
 */
#include "exact_value.h"

#include "number_scan.h"
#include "parse_leading_number.h"

#include <algorithm>
#include <array>

namespace ohmpair {
namespace {

// Bounds the typed exponent and the final one, so the sums stay far inside long long and the
// result fits the int in ExactDecimal.
constexpr long long ExponentLimit = 1'000'000'000;

struct UnitSpelling {
    std::string_view Text;
    Quantity Measures;
};

// The longest spellings first, so that "ohms" is not read as "ohm" followed by "s".
constexpr std::array<UnitSpelling, 6> Units = {{
    {"ohms", Quantity::Resistance},
    {"ohm", Quantity::Resistance},
    {"\xCE\xA9", Quantity::Resistance},     // U+03A9 GREEK CAPITAL LETTER OMEGA
    {"\xE2\x84\xA6", Quantity::Resistance}, // U+2126 OHM SIGN
    {"V", Quantity::Voltage},
    {"A", Quantity::Current},
}};

struct PrefixSpelling {
    std::string_view Text;
    int Exponent;
};

// Matched by exact bytes, because case carries meaning: "m" is -3 and "M" is 6.
constexpr std::array<PrefixSpelling, 10> Prefixes = {{
    {"p", -12},
    {"n", -9},
    {"u", -6},
    {"\xC2\xB5", -6}, // U+00B5 MICRO SIGN
    {"\xCE\xBC", -6}, // U+03BC GREEK SMALL LETTER MU
    {"m", -3},
    {"k", 3},
    {"K", 3},
    {"M", 6},
    {"G", 9},
}};

// Folds only A to Z, so the result does not depend on the locale.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The quantity a whole text names as a unit, with no prefix.
const UnitSpelling* FindUnit(std::string_view text) {
    for (const UnitSpelling& unit : Units) {
        // Only the spelled-out ohm ignores case; "v" and "a" are not units.
        const bool ascii = unit.Text == "ohm" || unit.Text == "ohms";
        if (ascii ? EqualsIgnoringAsciiCase(text, unit.Text) : text == unit.Text)
            return &unit;
    }
    return nullptr;
}

// The other fields mean something only when Found is true.
struct UnitReading {
    bool Found = false;
    Quantity Measures = Quantity::Resistance;
    int PrefixExponent = 0;
    bool HasPrefix = false;
};

// A unit, possibly behind a prefix, that makes up the whole text.
UnitReading ReadUnit(std::string_view text) {
    UnitReading reading;
    if (const UnitSpelling* unit = FindUnit(text)) {
        reading.Found = true;
        reading.Measures = unit->Measures;
        return reading;
    }
    for (const PrefixSpelling& prefix : Prefixes) {
        // The text must be longer than the prefix, so a prefix alone is never a unit.
        if (text.size() > prefix.Text.size() && text.substr(0, prefix.Text.size()) == prefix.Text) {
            if (const UnitSpelling* unit = FindUnit(text.substr(prefix.Text.size()))) {
                reading.Found = true;
                reading.Measures = unit->Measures;
                reading.PrefixExponent = prefix.Exponent;
                reading.HasPrefix = true;
                return reading;
            }
        }
    }
    return reading;
}

// Expects an optional sign and then digits only. The cap is applied at each digit, so a long
// exponent stays at the limit instead of overflowing.
long long ReadExponent(std::string_view text) {
    bool negative = false;
    std::size_t n = 0;
    if (n < text.size() && (text[n] == '+' || text[n] == '-'))
        negative = text[n++] == '-';
    long long exponent = 0;
    for (; n < text.size(); ++n)
        exponent = std::min(ExponentLimit, exponent * 10 + (text[n] - '0'));
    return negative ? -exponent : exponent;
}

} // namespace

ExactReading ReadExactValue(std::string_view text, Quantity quantity) {
    ExactReading reading;
    const auto parts = detail::ScanNumber(text);
    if (!parts)
        return reading;

    int prefixExponent = 0;
    if (parts->End != text.size()) {
        std::string_view rest = text.substr(parts->End);
        // Drops a single space. A second one, or nothing after it, leaves text that matches no
        // unit, and the reading stays NotAValue.
        if (rest[0] == ' ')
            rest.remove_prefix(1);
        const UnitReading unit = ReadUnit(rest);
        // Tested before the quantity, so "4k7 mV" read as a resistance is NotAValue, not
        // WrongUnit.
        if (!unit.Found || (unit.HasPrefix && parts->MultiplierExponent >= 0))
            return reading; // "4m7", "4.7 k", "4k7 kΩ", "1e3k"
        if (unit.Measures != quantity) {
            reading.Problem = ReadProblem::WrongUnit;
            return reading;
        }
        prefixExponent = unit.PrefixExponent;
    }
    // Catches the letter even when no unit follows, or when the unit itself fits the quantity.
    if (parts->OhmLetter && quantity != Quantity::Resistance) {
        reading.Problem = ReadProblem::WrongUnit;
        return reading;
    }

    // All digits in one string, the point dropped: the value is digits x 10^exponent.
    std::string digits(parts->IntegerDigits);
    digits.append(parts->FractionDigits);
    // Each fraction digit lowers the power by one: "4.7 kΩ" gives digits "47" and -1, and the
    // prefix makes it 2, so 47 x 10^2.
    long long exponent = -static_cast<long long>(parts->FractionDigits.size());
    if (parts->HasExponent)
        exponent += ReadExponent(parts->ExponentText);
    if (parts->MultiplierExponent > 0)
        exponent += parts->MultiplierExponent;
    exponent += prefixExponent;

    // For "0.0470" the digits "00470" start at exponent -4; dropping one trailing zero gives "47"
    // and -3. With no nonzero digit the default value stands, so "-0" becomes plain zero.
    const std::size_t first = digits.find_first_not_of('0');
    ExactDecimal value;
    if (first != std::string::npos) {
        const std::size_t last = digits.find_last_not_of('0');
        exponent += static_cast<long long>(digits.size() - 1 - last);
        value.Digits = digits.substr(first, last + 1 - first);
        value.Negative = parts->Sign == "-";
        value.Exponent = static_cast<int>(std::clamp(exponent, -ExponentLimit, ExponentLimit));
    }
    // Counted after stripping, so a 1 followed by a hundred zeros is one digit and passes.
    if (value.Digits.size() > MaxSignificantDigits) {
        reading.Problem = ReadProblem::TooManyDigits;
        return reading;
    }
    reading.Value = value;
    reading.Problem = ReadProblem::None;
    return reading;
}

std::string_view UnitSymbol(Quantity quantity) {
    switch (quantity) {
    case Quantity::Resistance:
        return "\xCE\xA9";
    case Quantity::Voltage:
        return "V";
    case Quantity::Current:
        return "A";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::string_view QuantityName(Quantity quantity) {
    switch (quantity) {
    case Quantity::Resistance:
        return "resistance";
    case Quantity::Voltage:
        return "voltage";
    case Quantity::Current:
        return "current";
    }
    return "";
}

// Writes the value as whole digits and an exponent, such as "-47e-3", and leaves the rounding to
// ParseLeadingNumber.
double NearestDouble(const ExactDecimal& value) {
    std::string text = value.Negative ? "-" : "";
    text += value.Digits;
    text += 'e';
    text += std::to_string(value.Exponent);
    return ParseLeadingNumber(text);
}

int Compare(const ExactDecimal& a, const ExactDecimal& b) {
    const bool aZero = a.Digits == "0";
    const bool bZero = b.Digits == "0";
    const int aSign = aZero ? 0 : (a.Negative ? -1 : 1);
    const int bSign = bZero ? 0 : (b.Negative ? -1 : 1);
    // Settles zero before magnitudes are compared: its "0" counts as a digit and would otherwise
    // rank above 0.001.
    if (aSign != bSign)
        return aSign < bSign ? -1 : 1;
    if (aSign == 0)
        return 0;
    // Same sign: compare the magnitudes, then flip for negatives.
    int magnitude = 0;
    // The power of ten just above the leading digit: 4700 (47, 2) gives 4 and 999 gives 3, so 4700
    // is larger.
    const long long aLead = static_cast<long long>(a.Exponent) + static_cast<long long>(a.Digits.size());
    const long long bLead = static_cast<long long>(b.Exponent) + static_cast<long long>(b.Digits.size());
    if (aLead != bLead) {
        magnitude = aLead < bLead ? -1 : 1;
    } else {
        // Same place of the leading digit: the digit strings compare as decimal fractions.
        const int order = a.Digits.compare(b.Digits);
        // "47" sorts before "5" as 0.47 is below 0.5, and before "475" because a longer string
        // ends in a nonzero digit.
        magnitude = order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    return aSign * magnitude;
}

} // namespace ohmpair
