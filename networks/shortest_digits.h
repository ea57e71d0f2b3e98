// The shortest decimal digits of a double: the fewest significant digits that read back to
// it, and of those the ones nearest to it (the even last digit on a tie), found in 64- and
// 128-bit integer arithmetic alone (the Schubfach way: the value and the bounds halfway to
// its neighbours, each times a power of ten rounded to 128 bits, leave at most two candidates
// of each length to choose from). Some 20 ns a double: with them, the shortest text in
// integer arithmetic comes as fast as std::to_chars where a standard library (Emscripten's)
// has no floating-point std::to_chars to give it.
#pragma once

#include <cstdint>

namespace ohmpair {

// Digits x 10^Exponent, Digits without trailing zeros.
struct ShortestDecimal {
    std::uint64_t Digits = 0;
    int Exponent = 0;
};

// The digits of a positive finite double.
ShortestDecimal ShortestDigitsOf(double positive);

// The decimal digits of value written at out (20 bytes hold any); returns their end. As
// std::to_chars writes them, in a third of its instructions: two digits at a time, and in
// 32-bit arithmetic below the top eight.
char* WriteDigits(std::uint64_t value, char* out);

// 10^exponent scaled into [2^127, 2^128) and rounded up (its floor plus one), for exponents
// from -292 to 324: the table the digits are found with. Its test checks every entry.
struct ScaledPower {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;
};
inline constexpr int LeastScaledPower = -292;
inline constexpr int GreatestScaledPower = 324;
ScaledPower ScaledPowerOfTen(int exponent);

} // namespace ohmpair
