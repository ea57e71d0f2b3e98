#include "value_parser.h"

#include "engine.h"

#include <string>

namespace ohmpair::cli {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of a multiplier letter, or -1 for any other character.
int MultiplierExponent(char c) {
    switch (c) {
    case 'R':
        return 0;
    case 'k':
    case 'K':
        return 3;
    case 'M':
        return 6;
    case 'G':
        return 9;
    default:
        return -1;
    }
}

std::string_view TakeDigits(std::string_view text, std::size_t& n) {
    const std::size_t start = n;
    while (n < text.size() && IsDigit(text[n]))
        ++n;
    return text.substr(start, n - start);
}

} // namespace

std::optional<double> ParseValue(std::string_view text) {
    std::size_t n = 0;
    std::string_view sign;
    if (n < text.size() && (text[n] == '+' || text[n] == '-'))
        sign = text.substr(n++, 1);

    const std::string_view integerDigits = TakeDigits(text, n);
    bool hasPoint = false;
    std::string_view fractionDigits;
    if (n < text.size() && text[n] == '.') {
        hasPoint = true;
        ++n;
        fractionDigits = TakeDigits(text, n);
    }
    if (integerDigits.empty() && fractionDigits.empty())
        return std::nullopt; // no digit before the exponent or letter: "", "+", ".", "e5", "k5"

    if (n == text.size())
        return ParseLeadingNumber(text);

    if (text[n] == 'e' || text[n] == 'E') {
        std::size_t e = n + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (TakeDigits(text, e).empty() || e != text.size())
            return std::nullopt; // "1e", "1e+", "1e3k"
        return ParseLeadingNumber(text);
    }

    const int exponent = MultiplierExponent(text[n]);
    if (exponent < 0)
        return std::nullopt;
    ++n;
    // The letter is the decimal point (4k7) unless the text already has one (4.7k); then it
    // must close the text.
    if (!hasPoint)
        fractionDigits = TakeDigits(text, n);
    if (n != text.size())
        return std::nullopt; // "4.7k7", "4k7k", "1k5x"

    // Spell the same number in plain decimal digits and read it the way a typed number is
    // read, so the one rounding to double happens on the exact decimal value: "0R1" is the
    // double nearest 0.1, not 1 x 0.1 rounded twice.
    std::string decimal(sign);
    decimal.append(integerDigits);
    if (!fractionDigits.empty()) {
        decimal.push_back('.');
        decimal.append(fractionDigits);
    }
    decimal.push_back('e');
    decimal.append(std::to_string(exponent));
    return ParseLeadingNumber(decimal);
}

bool LooksLikeValue(std::string_view argument) {
    if (argument.empty() || argument[0] != '-')
        return true;
    return argument.size() > 1 && (IsDigit(argument[1]) || argument[1] == '.');
}

} // namespace ohmpair::cli
