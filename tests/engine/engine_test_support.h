// Figures compared with a figure written out to some number of significant digits: the
// computed one is rounded to exactly as many.
#pragma once

#include "row_name.h"

#include <cctype>
#include <charconv>
#include <string>
#include <string_view>

namespace ohmpair::testing {

inline int SignificantDigits(std::string_view written) {
    int digits = 0;
    bool leading = true;
    for (char c : written) {
        if (c == 'e' || c == 'E')
            break;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        ++digits;
    }
    return digits == 0 ? 1 : digits;
}

// The figure in general form with the written figure's number of significant digits.
template <class Real> std::string AsWritten(Real figure, std::string_view written) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, figure, std::chars_format::general,
                                      SignificantDigits(written));
    return std::string(buffer, result.ptr);
}

// The written figure without trailing zeros after its point, as the general form prints it.
inline std::string Trimmed(std::string written) {
    const auto exponent = written.find_first_of("eE");
    std::string tail = exponent == std::string::npos ? "" : written.substr(exponent);
    std::string mantissa = written.substr(0, exponent);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    return mantissa + tail;
}

} // namespace ohmpair::testing

// EXPECT_FIGURE(computed, "1231.578947"): equal when rounded to the written digits.
#define EXPECT_FIGURE(figure, written)                                                                       \
    EXPECT_EQ(::ohmpair::testing::AsWritten((figure), (written)), ::ohmpair::testing::Trimmed(written))
