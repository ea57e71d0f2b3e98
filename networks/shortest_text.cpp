#include "shortest_text.h"

#include "shortest_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ohmpair {
namespace {

// A whole number below 2^53 is held exactly and its neighbours are whole numbers too, so its
// shortest digits are its own without the trailing zeros. The layout is to_chars's: fixed or
// scientific, whichever is shorter, fixed on a tie. Most figures of a batch are such numbers
// (resistor values, totals), and this is several times faster than the general path.
std::size_t WriteWholeNumber(double value, char* buffer) {
    char digits[20];
    const auto count =
        static_cast<std::size_t>(WriteDigits(static_cast<std::uint64_t>(std::fabs(value)), digits) - digits);
    std::size_t significant = count;
    while (digits[significant - 1] == '0')
        --significant;
    // d[.ddd]e+XX: the exponent, count - 1, has two digits below 2^53.
    const std::size_t scientific = significant + (significant > 1 ? 1 : 0) + 4;
    char* out = buffer;
    if (value < 0)
        *out++ = '-';
    if (count <= scientific) {
        for (std::size_t i = 0; i < count; ++i)
            *out++ = digits[i];
    } else {
        *out++ = digits[0];
        if (significant > 1) {
            *out++ = '.';
            for (std::size_t i = 1; i < significant; ++i)
                *out++ = digits[i];
        }
        const auto exponent = static_cast<int>(count - 1);
        *out++ = 'e';
        *out++ = '+';
        *out++ = static_cast<char>('0' + exponent / 10);
        *out++ = static_cast<char>('0' + exponent % 10);
    }
    return static_cast<std::size_t>(out - buffer);
}

// A value that is a whole number of millionths below 10^9 (a resistance of whole micro-ohms
// in ohms, a total, a tolerance): m / 10^6 with m below 10^15 reads back as the value, and the
// decimals of 10^-6 are so much further apart than the doubles there that no other decimal of
// six places does; m without its trailing zeros is therefore the shortest form, and the one
// to_chars writes. Laid out fixed, as to_chars does wherever that is not longer than the
// exponent form; nothing (0) where it is, for the general path to write.
std::size_t WriteMillionths(double value, char* buffer) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-6 && magnitude < 1e9))
        return 0;
    const double scaled = std::nearbyint(magnitude * 1e6);
    if (scaled / 1e6 != magnitude)
        return 0;
    auto millionths = static_cast<std::uint64_t>(scaled);
    int places = 6;
    while (places > 0 && millionths % 10 == 0) {
        millionths /= 10;
        --places;
    }
    char digits[20];
    const auto count = static_cast<int>(WriteDigits(millionths, digits) - digits);
    // d.ddd x 10^exponent; below 1 the fixed form 0.000ddd is longer than d.ddde-0X from 10^-5
    // on, and from 10^-4 on for a single digit.
    const int exponent = count - places - 1;
    if (exponent <= -5 || (exponent == -4 && count == 1))
        return 0;
    char* out = buffer;
    if (value < 0)
        *out++ = '-';
    if (count > places) {
        out = std::copy(digits, digits + (count - places), out);
        *out++ = '.';
        out = std::copy(digits + (count - places), digits + count, out);
    } else {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, places - count, '0');
        out = std::copy(digits, digits + count, out);
    }
    return static_cast<std::size_t>(out - buffer);
}

} // namespace

std::size_t WriteShortestText(double value, char* buffer) {
    const double magnitude = std::fabs(value);
    if (magnitude >= 1 && magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude))
        return WriteWholeNumber(value, buffer);
    if (const std::size_t length = WriteMillionths(value, buffer); length > 0)
        return length;
    return WriteShortestTextByIntegers(value, buffer);
}

std::string ShortestText(double value) {
    char buffer[ShortestTextSize];
    return std::string(buffer, WriteShortestText(value, buffer));
}

} // namespace ohmpair
