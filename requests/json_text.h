// Pieces of the JSON that ohmpair-cli writes.
#pragma once

#include <string>
#include <string_view>

namespace ohmpair::requests {

// A JSON string: quotes, backslashes and control characters escaped, other bytes (UTF-8
// included) as they are.
std::string JsonString(std::string_view text);

// A number in the shortest form that reads back to the same double; null for an infinity or
// NaN, which JSON cannot hold.
std::string JsonNumber(double value);

// The same texts appended to out: a batch line is built in one string, not from pieces.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, double value);

} // namespace ohmpair::requests
