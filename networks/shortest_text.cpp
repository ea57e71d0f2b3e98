#include "shortest_text.h"

#include <charconv>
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
    const auto count = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(std::fabs(value))).ptr -
        digits);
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

} // namespace

std::size_t WriteShortestText(double value, char* buffer) {
    const double magnitude = std::fabs(value);
    if (magnitude >= 1 && magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude))
        return WriteWholeNumber(value, buffer);
    // 24 characters hold the longest shortest form ("-2.2250738585072014e-308").
    const auto result = std::to_chars(buffer, buffer + ShortestTextSize, value);
    return static_cast<std::size_t>(result.ptr - buffer);
}

std::string ShortestText(double value) {
    char buffer[ShortestTextSize];
    return std::string(buffer, WriteShortestText(value, buffer));
}

} // namespace ohmpair
