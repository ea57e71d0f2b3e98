// The shortest round-trip text in integer arithmetic, for standard libraries without a
// floating-point std::to_chars (the WebAssembly build, whose printf and strtod compute in an
// emulated long double and take microseconds a number).
//
// The digits are the shortest that read back (shortest_digits.h). The layout follows
// std::to_chars without a format: fixed or scientific, whichever is shorter, fixed on a tie,
// a whole number in fixed form written exactly.
#include "shortest_text.h"

#include "double_bits.h"
#include "exact_number.h"
#include "shortest_digits.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
        return std::to_chars(out, out + 20, low).ptr;
    out = std::to_chars(out, out + 20, high).ptr;
    char digits[20];
    char* const end = std::to_chars(digits, digits + sizeof digits, low).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    out = std::fill_n(out, 19 - count, '0');
    return std::copy(digits, end, out);
}

// How many decimal digits value has (1 for 0): log10 2 is about 1233 / 4096, so the bit
// count gives the digit count or one less.
int DigitCount(std::uint64_t value) {
    static constexpr std::uint64_t Powers[] = {1,
                                               10,
                                               100,
                                               1'000,
                                               10'000,
                                               100'000,
                                               1'000'000,
                                               10'000'000,
                                               100'000'000,
                                               1'000'000'000,
                                               10'000'000'000,
                                               100'000'000'000,
                                               1'000'000'000'000,
                                               10'000'000'000'000,
                                               100'000'000'000'000,
                                               1'000'000'000'000'000,
                                               10'000'000'000'000'000,
                                               100'000'000'000'000'000,
                                               1'000'000'000'000'000'000,
                                               10'000'000'000'000'000'000U};
    const auto guess = static_cast<int>(std::bit_width(value | 1U) * 1233 >> 12);
    return guess + (value >= Powers[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// Writes value's count digits from first on, two at a time, eight at a time in 32 bits.
void WriteDigits(std::uint64_t value, char* first, int count) {
    static constexpr char Pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* at = first + count;
    const auto pair = [&at](std::uint32_t twoDigits) {
        at -= 2;
        std::memcpy(at, Pairs + 2 * twoDigits, 2);
    };
    while (value >= 100'000'000) {
        auto eight = static_cast<std::uint32_t>(value % 100'000'000);
        value /= 100'000'000;
        for (int i = 0; i < 4; ++i, eight /= 100)
            pair(eight % 100);
    }
    auto rest = static_cast<std::uint32_t>(value);
    for (; rest >= 100; rest /= 100)
        pair(rest % 100);
    if (rest >= 10)
        pair(rest);
    else
        *--at = static_cast<char>('0' + rest);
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
    const int count = DigitCount(decimal.Digits);
    const int exponent = decimal.Exponent + count - 1; // of the first digit
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int scientific = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
    // Fixed: a whole number, digits around a point, or a point, zeros and digits. The digits
    // are written once, where the form has them, and at most the few before a point move.
    const int fixed =
        decimal.Exponent >= 0 ? count + decimal.Exponent : (exponent >= 0 ? count + 1 : 1 - exponent + count);
    if (fixed <= scientific) {
        if (decimal.Exponent >= 0 && magnitude >= 9007199254740992.0) {
            out = WriteWhole(magnitude, out);
        } else if (decimal.Exponent >= 0) {
            WriteDigits(decimal.Digits, out, count);
            out = std::fill_n(out + count, decimal.Exponent, '0');
        } else if (exponent >= 0) {
            WriteDigits(decimal.Digits, out + 1, count);
            for (int i = 0; i <= exponent; ++i)
                out[i] = out[i + 1];
            out[exponent + 1] = '.';
            out += count + 1;
        } else {
            const int zeros = -exponent - 1;
            out[0] = '0';
            out[1] = '.';
            std::fill_n(out + 2, zeros, '0');
            WriteDigits(decimal.Digits, out + 2 + zeros, count);
            out += 2 + zeros + count;
        }
        return static_cast<std::size_t>(out - buffer);
    }
    // Scientific: the digits one place on, the first moved before the point.
    WriteDigits(decimal.Digits, out + 1, count);
    out[0] = out[1];
    if (count > 1) {
        out[1] = '.';
        out += count + 1;
    } else {
        out += 1;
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
