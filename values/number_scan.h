// The written form of a number at the front of a text, split into its parts but not yet
// evaluated. Both readings of a value, the double one and the exact one, start here, so
// they agree on which texts are numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ohmpair::detail {

struct NumberParts {
    std::string_view Sign;           // "", "+" or "-"
    std::string_view IntegerDigits;  // before the point or letter
    std::string_view FractionDigits; // after the point, or after the letter in 4k7
    bool HasExponent = false;
    std::string_view ExponentText; // the exponent's optional sign and digits, without the 'e'
    int MultiplierExponent = -1;   // 0 for R, 3 for k/K, 6 for M, 9 for G; -1 without a letter
    bool OhmLetter = false;        // the letter was R
    std::size_t End = 0;           // where the number ends in the text
};

// Reads the longest number at the front of the text: an optional sign, digits with at most
// one '.', then either an exponent (e or E, an optional sign, at least one digit) or one
// multiplier letter (R, k, K, M, G), which takes the digits after it when the number has no
// point (4k7) and closes the number when it has one (4.7k). Empty when the text does not
// start with a digit, or with a sign or point followed by one.
std::optional<NumberParts> ScanNumber(std::string_view text);

} // namespace ohmpair::detail
