// The number a command-line value spells: a plain decimal number or the engineering/RKM
// notation printed on resistors. The whole text must be the number; nothing is skipped.
#pragma once

#include <optional>
#include <string_view>

namespace ohmpair {

// Accepted forms, an optional sign ('+' or '-') only at the front:
//   decimal   digits with at most one '.', at least one digit, then an optional exponent
//             E or e with an optional sign and at least one digit: 1234, -50, 4.7, .5, 1e3, 2.5E-3
//   RKM       digits, one multiplier letter, optional digits; the letter stands where the
//             decimal point would: 4k7 = 4700, 0R47 = 0.47, 2M2 = 2200000, 1k = 1000, 470R = 470
//   suffix    a decimal number without exponent, then one multiplier letter: 4.7k, 2.2M, .5k
// Multiplier letters: R (1), k or K (1e3), M (1e6), G (1e9). At most one letter, never
// together with an exponent; lower-case m is not accepted because it would read as milli.
//
// The value is the decimal number the text stands for, read into double precision exactly
// as a window reads the same number typed in its digits ("4k7" gives what "4700" gives);
// the decimal point is '.' whatever the locale. Beyond the double range the result is an
// infinity of the text's sign, below it a zero. Empty when the text is not one value.
std::optional<double> ParseValue(std::string_view text);

// True when an argument is a value rather than an option: it does not start with '-', or
// the '-' is followed by a digit or a '.' ("-50", "-.5").
bool LooksLikeValue(std::string_view argument);

} // namespace ohmpair
