// The shortest decimal text that reads back to the same double. One function in a file of
// its own: where the standard library has no floating-point std::to_chars (the WebAssembly
// build), that file is swapped for another implementation of the same promise.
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

// The same text found in integer arithmetic alone (shortest_digits.h), for standard
// libraries that lack a floating-point std::to_chars; about as fast. The tests hold the two
// equal.
std::string ShortestTextByIntegers(double value);
std::size_t WriteShortestTextByIntegers(double value, char* buffer);

} // namespace ohmpair
