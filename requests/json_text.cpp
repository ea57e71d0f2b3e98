/*
 * Appends strings and doubles to a caller's text as JSON tokens. The two Append functions do the
 * work, and the two that return a string run them on an empty one.
 */
#include "json_text.h"

#include "shortest_text.h"

#include <algorithm>
#include <cmath>

namespace ohmpair::requests {

void AppendJsonString(std::string& out, std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    const auto plain = [](char c) { return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20; };
    // Names, networks and numbers as text need no escape: written in one piece.
    if (std::all_of(text.begin(), text.end(), plain)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += '"';
    // Runs of bytes that need no escape are copied whole.
    std::size_t run = 0;
    // The bytes from run up to i are plain and not yet written. An escaped byte first flushes
    // them, and the append after the loop writes the tail: in a"b the quote at 1 flushes a and
    // moves run to 2.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c != '"' && c != '\\' && byte >= 0x20)
            continue;
        out.append(text, run, i - run);
        run = i + 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    out.append(text, run);
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[ShortestTextSize];
    out.append(buffer, WriteShortestText(value, buffer));
}

std::string JsonString(std::string_view text) {
    std::string json;
    AppendJsonString(json, text);
    return json;
}

std::string JsonNumber(double value) {
    std::string json;
    AppendJsonNumber(json, value);
    return json;
}

} // namespace ohmpair::requests
