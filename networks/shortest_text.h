// The shortest decimal text that reads back to the same double, laid out as std::to_chars
// without a format lays it out, and found in integer arithmetic: the same text in the native
// build and in WebAssembly, whose standard library has no floating-point std::to_chars, and
// in a third of std::to_chars's instructions where the figure has many digits.
#pragma once

#include <cstddef>
#include <string>

namespace ohmpair {

// "4320", "0.05", "-0.023142791020597082", "1e+15"; "inf", "-inf" and "nan" for those.
std::string ShortestText(double value);

// The same text written into buffer, which holds ShortestTextSize bytes; returns its length.
// Spares a string of its own where many numbers go into one text (JSON lines).
inline constexpr std::size_t ShortestTextSize = 32;
std::size_t WriteShortestText(double value, char* buffer);

// The same text by the general path alone, without the shortcuts for whole numbers and
// millionths (shortest_digits.h). The tests hold both to std::to_chars.
std::string ShortestTextByIntegers(double value);
std::size_t WriteShortestTextByIntegers(double value, char* buffer);

} // namespace ohmpair
