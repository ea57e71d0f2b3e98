// The shortest round-trip digits from the C library alone: printf rounds correctly to any
// number of digits and strtod reads back correctly, so the first digit count whose nearest
// decimal (or the decimal on the other side of the value) reads back to the value is the
// shortest. The layout then follows std::to_chars without a format: fixed or scientific,
// whichever is shorter, fixed on a tie (a whole number in fixed form written exactly).
#include "shortest_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace ohmpair {
namespace {

// A positive decimal: Digits x 10^(Exponent - Digits.size() + 1), Digits without a point.
struct Decimal {
    std::string Digits;
    int Exponent = 0;
};

// |value| correctly rounded to `count` significant digits.
Decimal Rounded(double magnitude, int count) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, magnitude);
    Decimal decimal;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            decimal.Digits += *p;
        }
    }
    decimal.Exponent = std::atoi(p + 1);
    return decimal;
}

std::string ScientificText(const Decimal& decimal) {
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.Exponent < 0 ? '-' : '+',
                  std::abs(decimal.Exponent));
    std::string text(1, decimal.Digits[0]);
    if (decimal.Digits.size() > 1) {
        text += '.';
        text.append(decimal.Digits, 1);
    }
    return text + exponent;
}

double ReadBack(const Decimal& decimal) { return std::strtod(ScientificText(decimal).c_str(), nullptr); }

// The next decimal of the same digit count above (step +1) or below (step -1).
Decimal Neighbour(Decimal decimal, int step) {
    std::string& digits = decimal.Digits;
    if (step > 0) {
        auto i = digits.size();
        while (i > 0 && digits[i - 1] == '9') {
            digits[--i] = '0';
        }
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++decimal.Exponent;
        } else {
            ++digits[i - 1];
        }
    } else {
        auto i = digits.size();
        while (i > 0 && digits[i - 1] == '0') {
            digits[--i] = '9';
        }
        --digits[i - 1]; // the first digit is never 0, so i > 0 here
        if (digits[0] == '0') {
            digits.erase(digits.begin());
            digits.push_back('9');
            --decimal.Exponent;
        }
    }
    return decimal;
}

// The p-digit decimal that reads back to the value, if there is one: the nearest, or the
// one on the other side of the value.
std::optional<Decimal> ReadingBack(double magnitude, int count) {
    const Decimal nearest = Rounded(magnitude, count);
    const double back = ReadBack(nearest);
    if (back == magnitude) {
        return nearest;
    }
    // Near a power of two the gap below a value is half the gap above, so the nearest
    // decimal may miss while the one on the other side reads back.
    const Decimal other = Neighbour(nearest, back < magnitude ? 1 : -1);
    if (ReadBack(other) == magnitude) {
        return other;
    }
    return std::nullopt;
}

Decimal ShortestDecimal(double magnitude) {
    // A whole number below 2^53 is its own digits: every other number nearer than 1/2 is not
    // whole, so it has more digits.
    if (magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude)) {
        Decimal decimal{std::to_string(static_cast<std::int64_t>(magnitude)), 0};
        decimal.Exponent = static_cast<int>(decimal.Digits.size()) - 1;
        return decimal;
    }
    // A p-digit decimal is also a (p+1)-digit one, so whether some decimal of p digits reads
    // back only turns from no to yes as p grows: search p by halves (printf and strtod are
    // slow where long double is emulated, as in WebAssembly).
    int low = 1;   // no decimal of fewer digits reads back
    int high = 17; // 17 digits always read back
    while (low < high) {
        const int middle = (low + high) / 2;
        if (ReadingBack(magnitude, middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    if (const auto decimal = ReadingBack(magnitude, low)) {
        return *decimal;
    }
    return Rounded(magnitude, 17);
}

// A whole number in fixed form is written exactly, as to_chars does: beyond 2^53 the digits
// after the shortest ones are the value's own, not zeros. It has as many digits either way.
std::string FixedText(const Decimal& decimal, double magnitude) {
    const auto count = static_cast<int>(decimal.Digits.size());
    const int exponent = decimal.Exponent;
    if (exponent >= count - 1) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        return buffer;
    }
    if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent + 1);
        return decimal.Digits.substr(0, whole) + "." + decimal.Digits.substr(whole);
    }
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + decimal.Digits;
}

} // namespace

std::string ShortestTextByPrintf(double value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return sign + "nan";
    }
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0) {
        return sign + "0";
    }
    Decimal decimal = ShortestDecimal(std::fabs(value));
    while (decimal.Digits.size() > 1 && decimal.Digits.back() == '0') {
        decimal.Digits.pop_back();
    }
    const std::string scientific = ScientificText(decimal);
    if (decimal.Exponent + 1 > static_cast<int>(scientific.size())) {
        return sign + scientific; // spares printing a long whole number only to drop it
    }
    const std::string fixed = FixedText(decimal, std::fabs(value));
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

} // namespace ohmpair
