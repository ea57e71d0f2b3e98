// The shortest round-trip text in integer arithmetic: no floating-point std::to_chars, which
// the WebAssembly build lacks (its printf and strtod compute in an emulated long double and
// take microseconds a number) and which takes three times the instructions natively.
//
// The digits are the shortest that read back (shortest_digits.h). The layout follows
// std::to_chars without a format: fixed or scientific, whichever is shorter, fixed on a tie,
// a whole number in fixed form written exactly.
#include "shortest_text.h"

#include "double_bits.h"
#include "exact_number.h"
#include "shortest_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace ohmpair {
namespace {

// The exact digits of a whole double: beyond 2^53 those after the shortest ones are the
// value's own, not zeros. Below 10^24 wherever fixed form is chosen, so 128 bits hold it.
char* WriteWhole(double magnitude, char* out) {
    const std::uint64_t bits = DoubleBits(magnitude);
    const int shift = static_cast<int>(bits >> 52 & 0x7FF) - 1075;
    WideUnsigned whole =
        static_cast<WideUnsigned>((bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52) << shift;
    constexpr std::uint64_t Nineteen = 10'000'000'000'000'000'000U;
    const auto high = static_cast<std::uint64_t>(whole / Nineteen);
    const auto low = static_cast<std::uint64_t>(whole % Nineteen);
    if (high == 0)
        return WriteDigits(low, out);
    out = WriteDigits(high, out);
    char digits[20];
    char* const end = WriteDigits(low, digits);
    const auto count = static_cast<std::size_t>(end - digits);
    out = std::fill_n(out, 19 - count, '0');
    return std::copy(digits, end, out);
}

} // namespace

std::size_t WriteShortestTextByIntegers(double value, char* buffer) {
    char* out = buffer;
    if (std::signbit(value))
        *out++ = '-';
    const double magnitude = std::fabs(value);
    const auto written = [&](std::string_view text) {
        out = std::copy(text.begin(), text.end(), out);
        return static_cast<std::size_t>(out - buffer);
    };
    if (std::isnan(value))
        return written("nan");
    if (std::isinf(value))
        return written("inf");
    if (magnitude == 0)
        return written("0");
    const ShortestDecimal decimal = ShortestDigitsOf(magnitude);
    char digits[20];
    char* const digitsEnd = WriteDigits(decimal.Digits, digits);
    const auto count = static_cast<int>(digitsEnd - digits);
    const int exponent = decimal.Exponent + count - 1; // of the first digit
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int scientific = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
    // Fixed: a whole number, digits around a point, or a point, zeros and digits.
    const int fixed =
        decimal.Exponent >= 0 ? count + decimal.Exponent : (exponent >= 0 ? count + 1 : 1 - exponent + count);
    if (fixed <= scientific) {
        if (decimal.Exponent >= 0 && magnitude >= 9007199254740992.0) {
            out = WriteWhole(magnitude, out);
        } else if (decimal.Exponent >= 0) {
            out = std::copy(digits, digitsEnd, out);
            out = std::fill_n(out, decimal.Exponent, '0');
        } else if (exponent >= 0) {
            out = std::copy(digits, digits + exponent + 1, out);
            *out++ = '.';
            out = std::copy(digits + exponent + 1, digitsEnd, out);
        } else {
            *out++ = '0';
            *out++ = '.';
            out = std::fill_n(out, -exponent - 1, '0');
            out = std::copy(digits, digitsEnd, out);
        }
        return static_cast<std::size_t>(out - buffer);
    }
    *out++ = digits[0];
    if (count > 1) {
        *out++ = '.';
        out = std::copy(digits + 1, digitsEnd, out);
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int size = std::abs(exponent);
    if (size >= 100)
        *out++ = static_cast<char>('0' + size / 100);
    *out++ = static_cast<char>('0' + size / 10 % 10);
    *out++ = static_cast<char>('0' + size % 10);
    return static_cast<std::size_t>(out - buffer);
}

std::string ShortestTextByIntegers(double value) {
    char buffer[ShortestTextSize];
    return std::string(buffer, WriteShortestTextByIntegers(value, buffer));
}

} // namespace ohmpair
