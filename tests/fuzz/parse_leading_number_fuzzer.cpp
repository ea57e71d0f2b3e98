// ParseLeadingNumber on any bytes, as they could be pasted into a calculator window's box.
//
// Properties: the value is never NaN and neither is the window's single-precision copy; a text
// whose first non-blank is not a sign, digit or point reads 0; blanks anywhere change nothing;
// a character that cannot continue a number changes nothing when appended; a leading minus
// negates; and where the C library's strtod reads the same characters, both give the same
// double, bit for bit (strtod rounds correctly on glibc).
#include "engine.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using ohmpair::ParseLeadingNumber;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string WithoutBlanks(std::string_view text) {
    std::string compact;
    for (const char c : text)
        if (!IsBlank(c))
            compact.push_back(c);
    return compact;
}

// True when strtod reads the start of `compact` as the same decimal number this parser does:
// a digit, or a point and a digit, after the sign. Hexadecimal, "inf" and "nan" are strtod's own.
bool StrtodReadsTheSameNumber(const std::string& compact) {
    std::size_t n = 0;
    if (n < compact.size() && (compact[n] == '+' || compact[n] == '-'))
        ++n;
    if (n + 1 < compact.size() && compact[n] == '0' && (compact[n + 1] == 'x' || compact[n + 1] == 'X'))
        return false;
    if (n < compact.size() && IsDigit(compact[n]))
        return true;
    return n + 1 < compact.size() && compact[n] == '.' && IsDigit(compact[n + 1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = ParseLeadingNumber(text);
    OHMPAIR_FUZZ_REQUIRE(!std::isnan(value));
    // What a window holds for the same box.
    const float typed = ohmpair::Narrow(value);
    OHMPAIR_FUZZ_REQUIRE(!std::isnan(typed));

    const std::string compact = WithoutBlanks(text);
    OHMPAIR_FUZZ_REQUIRE(SameBits(ParseLeadingNumber(compact), value));

    const char first = compact.empty() ? '\0' : compact.front();
    if (first != '+' && first != '-' && first != '.' && !IsDigit(first))
        OHMPAIR_FUZZ_REQUIRE(SameBits(value, 0.0));

    // '#' can continue no number, whatever the text ends with ("1e" + '#' is still 1).
    OHMPAIR_FUZZ_REQUIRE(SameBits(ParseLeadingNumber(std::string(text) + "#"), value));

    // A number negates with a minus in front; a lone point stays a plain 0 either way.
    const bool startsWithNumber =
        IsDigit(first) || (first == '.' && compact.size() > 1 && IsDigit(compact[1]));
    if (startsWithNumber)
        OHMPAIR_FUZZ_REQUIRE(SameBits(ParseLeadingNumber("-" + compact), -value));

    if (StrtodReadsTheSameNumber(compact)) {
        const double expected = std::strtod(compact.c_str(), nullptr);
        OHMPAIR_FUZZ_REQUIRE(SameBits(value, expected));
    }
    return 0;
}
