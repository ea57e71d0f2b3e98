#include "number_scan.h"

namespace ohmpair::detail {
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

std::optional<NumberParts> ScanNumber(std::string_view text) {
    NumberParts parts;
    std::size_t n = 0;
    if (n < text.size() && (text[n] == '+' || text[n] == '-'))
        parts.Sign = text.substr(n++, 1);

    parts.IntegerDigits = TakeDigits(text, n);
    bool hasPoint = false;
    if (n < text.size() && text[n] == '.') {
        hasPoint = true;
        ++n;
        parts.FractionDigits = TakeDigits(text, n);
    }
    if (parts.IntegerDigits.empty() && parts.FractionDigits.empty())
        return std::nullopt; // no digit before the exponent or letter: "", "+", ".", "e5", "k5"

    if (n < text.size() && (text[n] == 'e' || text[n] == 'E')) {
        std::size_t e = n + 1;
        const std::size_t exponentStart = e;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (!TakeDigits(text, e).empty()) {
            parts.HasExponent = true;
            parts.ExponentText = text.substr(exponentStart, e - exponentStart);
            n = e;
        }
        parts.End = n; // "1e" ends before the 'e', which then follows the number
        return parts;
    }

    if (n < text.size()) {
        const int exponent = MultiplierExponent(text[n]);
        if (exponent >= 0) {
            parts.MultiplierExponent = exponent;
            parts.OhmLetter = text[n] == 'R';
            ++n;
            // The letter is the decimal point (4k7) unless the text already has one (4.7k).
            if (!hasPoint)
                parts.FractionDigits = TakeDigits(text, n);
        }
    }
    parts.End = n;
    return parts;
}

} // namespace ohmpair::detail
