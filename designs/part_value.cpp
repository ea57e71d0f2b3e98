#include "part_value.h"

#include "exact_value.h"
#include "number_scan.h"

#include <array>
#include <string>

namespace ohmpair {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Letters of a unit: ASCII letters and the bytes of Ω and µ (every byte of a multi-byte
// UTF-8 character is 0x80 or above).
bool IsUnitByte(char c) { return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80; }

// The width of a blank at the front of the text: space, tab, no-break space (U+00A0), thin
// space (U+2009) or narrow no-break space (U+202F); 0 for anything else.
std::size_t BlankWidth(std::string_view text) {
    if (text.empty())
        return 0;
    if (text[0] == ' ' || text[0] == '\t')
        return 1;
    if (text.starts_with("\xC2\xA0"))
        return 2;
    if (text.starts_with("\xE2\x80\x89") || text.starts_with("\xE2\x80\xAF"))
        return 3;
    return 0;
}

std::string_view SkipBlanks(std::string_view text) {
    while (const std::size_t width = BlankWidth(text))
        text.remove_prefix(width);
    return text;
}

// How many bytes at the front of the text are letters of a unit, up to a blank.
std::size_t UnitLetters(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsUnitByte(text[n]) && BlankWidth(text.substr(n)) == 0)
        ++n;
    return n;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool IsOhm(std::string_view text) {
    return text == "\xCE\xA9" || text == "\xE2\x84\xA6" || EqualsIgnoringCase(text, "ohm") ||
           EqualsIgnoringCase(text, "ohms");
}

struct Prefix {
    std::string_view Text;
    int Exponent;
};

// "Meg" before "M", so that 1 MegΩ is not read as M followed by "egΩ".
constexpr std::array<Prefix, 12> Prefixes = {{
    {"Meg", 6},
    {"meg", 6},
    {"MEG", 6},
    {"p", -12},
    {"n", -9},
    {"u", -6},
    {"\xC2\xB5", -6},
    {"\xCE\xBC", -6},
    {"m", -3},
    {"k", 3},
    {"K", 3},
    {"M", 6},
}};

enum class UnitKind { None, Unit, PrefixedUnit, Multiplier };

struct UnitWord {
    UnitKind Kind = UnitKind::None;
    int Exponent = 0;
};

// What a run of letters after a number says: a unit (Ω), a unit with a prefix (kΩ), a lone
// multiplier (k, Meg, R; G too), or nothing known.
UnitWord ReadUnitWord(std::string_view word) {
    if (IsOhm(word))
        return {UnitKind::Unit, 0};
    if (word == "R")
        return {UnitKind::Multiplier, 0};
    if (word == "G")
        return {UnitKind::Multiplier, 9};
    for (const Prefix& prefix : Prefixes) {
        if (!word.starts_with(prefix.Text))
            continue;
        const std::string_view rest = word.substr(prefix.Text.size());
        if (rest.empty())
            return {UnitKind::Multiplier, prefix.Exponent};
        if (IsOhm(rest))
            return {UnitKind::PrefixedUnit, prefix.Exponent};
    }
    return {};
}

// A multiplier alone stands for a value's letter only where people write one: k, K, M, G,
// R, Meg and milli's m; never micro or pico on a resistor.
bool IsValueMultiplier(const UnitWord& unit) {
    return unit.Kind == UnitKind::Multiplier && unit.Exponent >= -3;
}

} // namespace

std::optional<MicroOhms> ReadPartValue(std::string_view text) {
    text = SkipBlanks(text);
    // A decimal comma stands where the point would: only right after the leading digits and
    // before a digit (2,2K; 3,3); elsewhere a comma ends the value (4K7,1%).
    std::string number(text);
    std::size_t digits = 0;
    while (digits < number.size() && IsDigit(number[digits]))
        ++digits;
    if (digits > 0 && digits + 1 < number.size() && number[digits] == ',' && IsDigit(number[digits + 1]))
        number[digits] = '.';

    const auto parts = detail::ScanNumber(number);
    if (!parts || !parts->Sign.empty())
        return std::nullopt;
    const bool hasLetter = parts->MultiplierExponent >= 0;
    int exponent = 0;

    std::string_view rest = std::string_view(number).substr(parts->End);
    // SPICE's mega: the scan took the M of 1Meg as the letter.
    if (parts->MultiplierExponent == 6 && (rest.starts_with("eg") || rest.starts_with("EG")))
        rest.remove_prefix(2);
    const std::size_t glued = UnitLetters(rest);
    if (glued > 0) {
        // Letters right after the number belong to it: a unit, or nothing that is a value.
        const UnitWord unit = ReadUnitWord(rest.substr(0, glued));
        if (unit.Kind == UnitKind::None || (unit.Kind != UnitKind::Unit && hasLetter && unit.Exponent != 0) ||
            (unit.Kind == UnitKind::Multiplier && !IsValueMultiplier(unit)))
            return std::nullopt;
        exponent = unit.Exponent;
    } else if (!rest.empty() && rest[0] == '%') {
        return std::nullopt; // a tolerance, not a value
    } else if (BlankWidth(rest) > 0) {
        // After a blank, a unit or a lone multiplier still belongs to the value; any other
        // word (a tolerance, a power rating, a package) does not.
        const std::string_view next = SkipBlanks(rest);
        const std::size_t letters = UnitLetters(next);
        const bool wholeWord = letters == next.size() || !IsAsciiLetter(next[letters]);
        const UnitWord unit = ReadUnitWord(next.substr(0, letters));
        const bool belongs =
            letters > 0 && wholeWord &&
            (unit.Kind == UnitKind::Unit || unit.Kind == UnitKind::PrefixedUnit || IsValueMultiplier(unit));
        if (belongs) {
            if (hasLetter && unit.Exponent != 0)
                return std::nullopt; // "4k7 kΩ": two multipliers
            exponent = unit.Exponent;
        }
    }

    const ExactReading reading =
        ReadExactValue(std::string_view(number).substr(0, parts->End), Quantity::Resistance);
    if (reading.Problem != ReadProblem::None || reading.Value.Negative || reading.Value.Digits == "0")
        return std::nullopt;
    ExactDecimal value = reading.Value;
    value.Exponent += exponent; // held within a billion by ReadExactValue, so this cannot overflow
    const std::optional<MicroOhms> microOhms = ToMicroOhms(value, RoundTo::Exact);
    if (!microOhms || *microOhms < LowestValue || *microOhms > HighestValue)
        return std::nullopt;
    return microOhms;
}

bool IsResistorReference(std::string_view reference) {
    if (reference.size() < 2 || reference[0] != 'R' || !IsDigit(reference[1]))
        return false;
    for (const char c : reference.substr(2))
        if (!IsDigit(c) && !IsAsciiLetter(c) && c != '_' && c != '.')
            return false;
    return true;
}

} // namespace ohmpair
