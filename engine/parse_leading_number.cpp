#include "parse_leading_number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace ohmpair {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars reports a value beyond the double range without giving it; decide from the
// decimal exponent of the first significant digit whether it overflowed or underflowed.
double OutOfRange(std::string_view number) {
    long long exponent = 0;
    long long leadingPlace = 0; // place of the first nonzero digit relative to the point
    bool seenPoint = false;
    bool seenSignificant = false;
    long long integerDigits = 0;
    long long zerosAfterPoint = 0;
    std::size_t i = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        const char c = number[i];
        if (c == '.') {
            seenPoint = true;
        } else if (!seenSignificant && c == '0') {
            if (seenPoint)
                ++zerosAfterPoint;
        } else {
            if (!seenSignificant)
                leadingPlace = seenPoint ? -zerosAfterPoint : 0;
            seenSignificant = true;
            if (!seenPoint)
                ++integerDigits;
        }
    }
    if (!seenSignificant)
        return 0;
    if (i < number.size()) {
        bool negative = false;
        std::size_t e = i + 1;
        if (number[e] == '+' || number[e] == '-')
            negative = number[e++] == '-';
        for (; e < number.size() && exponent < 1'000'000'000; ++e)
            exponent = exponent * 10 + (number[e] - '0');
        if (negative)
            exponent = -exponent;
    }
    const long long magnitude = exponent + (integerDigits > 0 ? integerDigits : leadingPlace);
    return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

double ParseLeadingNumber(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c))
            compact.push_back(c);

    std::size_t n = 0;
    bool negative = false;
    if (n < compact.size() && (compact[n] == '+' || compact[n] == '-'))
        negative = compact[n++] == '-';
    const std::size_t start = n;
    std::size_t digits = 0;
    while (n < compact.size() && IsDigit(compact[n]))
        ++n, ++digits;
    if (n < compact.size() && compact[n] == '.') {
        ++n;
        while (n < compact.size() && IsDigit(compact[n]))
            ++n, ++digits;
    }
    if (digits == 0)
        return 0; // a lone sign or point, or no number at all
    if (n < compact.size() && (compact[n] == 'e' || compact[n] == 'E')) {
        std::size_t e = n + 1;
        if (e < compact.size() && (compact[e] == '+' || compact[e] == '-'))
            ++e;
        if (e < compact.size() && IsDigit(compact[e])) {
            while (e < compact.size() && IsDigit(compact[e]))
                ++e;
            n = e;
        }
    }

    const std::string_view number(compact.data() + start, n - start);
    double value = 0;
#if defined(__EMSCRIPTEN__)
    // Emscripten's libc++ has no floating-point from_chars. Its strtod rounds as correctly and
    // gives an infinity or a zero with ERANGE where from_chars reports the range; the locale
    // of a WebAssembly module is always "C".
    errno = 0;
    value = std::strtod(std::string(number).c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(value) || value == 0))
        value = OutOfRange(number);
#else
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        value = OutOfRange(number);
#endif
    return negative ? -value : value;
}

} // namespace ohmpair
