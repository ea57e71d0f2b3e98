// ohmpair-cli's value reading on any text: ParseValue and LooksLikeValue.
//
// Properties: a text is accepted exactly when it is one of the three written forms (checked
// here against regular expressions, an independent reading of the same grammar); an accepted
// value is never NaN and is, bit for bit, what strtod gives for the same number spelled in
// plain decimal digits (the multiplier letter turned into a point or dropped, and its power
// of ten appended as an exponent); LooksLikeValue follows its one-line rule.
#include "engine.h"
#include "fuzz_support.h"
#include "value_parser.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>

namespace {

// Longer texts are still parsed; only the regular-expression comparison is left out, which
// would cost more than the parser itself.
constexpr std::size_t MaxGrammarCheck = 128;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsMultiplier(char c) { return c == 'R' || c == 'k' || c == 'K' || c == 'M' || c == 'G'; }

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool MatchesWrittenForm(std::string_view text) {
    static const std::regex decimal(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    static const std::regex rkm(R"([+-]?[0-9]+[RkKMG][0-9]*)");
    static const std::regex suffix(R"([+-]?([0-9]+\.[0-9]*|\.[0-9]+)[RkKMG])");
    const std::string s(text);
    return std::regex_match(s, decimal) || std::regex_match(s, rkm) || std::regex_match(s, suffix);
}

int MultiplierPower(char c) {
    switch (c) {
    case 'k':
    case 'K':
        return 3;
    case 'M':
        return 6;
    case 'G':
        return 9;
    default:
        return 0; // R
    }
}

// The same number in plain decimal digits: "4k7" is "4.7e3", "4.7k" is "4.7e3", "0R47" is "0.47e0".
std::string PlainDecimal(std::string_view text) {
    std::string plain;
    const bool hasPoint = text.find('.') != std::string_view::npos;
    int power = -1;
    for (const char c : text) {
        if (IsMultiplier(c)) {
            power = MultiplierPower(c);
            if (!hasPoint)
                plain.push_back('.');
        } else {
            plain.push_back(c);
        }
    }
    if (power >= 0)
        plain += "e" + std::to_string(power);
    return plain;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const bool looksLikeValue = ohmpair::LooksLikeValue(text);
    const bool expectedLook =
        text.empty() || text[0] != '-' || (text.size() > 1 && (IsDigit(text[1]) || text[1] == '.'));
    OHMPAIR_FUZZ_REQUIRE(looksLikeValue == expectedLook);

    const std::optional<double> value = ohmpair::ParseValue(text);
    if (size <= MaxGrammarCheck)
        OHMPAIR_FUZZ_REQUIRE(value.has_value() == MatchesWrittenForm(text));
    if (!value)
        return 0;

    OHMPAIR_FUZZ_REQUIRE(!std::isnan(*value));
    // Every accepted text is a value argument, never taken for an option.
    OHMPAIR_FUZZ_REQUIRE(looksLikeValue);

    const std::string plain = PlainDecimal(text);
    char* end = nullptr;
    const double expected = std::strtod(plain.c_str(), &end);
    OHMPAIR_FUZZ_REQUIRE(end == plain.c_str() + plain.size()); // the whole text is one number
    OHMPAIR_FUZZ_REQUIRE(SameBits(*value, expected));
    return 0;
}
