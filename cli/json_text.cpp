/*
 * Writes strings and doubles as JSON tokens, escaping what JSON does not allow bare in a string
 * and giving null for infinity and NaN.
 */
#include "json_text.h"

#include "shortest_text.h"

#include <cmath>

namespace ohmpair::cli {

std::string JsonString(std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    std::string json = "\"";
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            json += "\\u00";
            json += hex[byte >> 4];
            json += hex[byte & 0x0F];
        } else {
            json += c;
        }
    }
    json += '"';
    return json;
}

std::string JsonNumber(double value) { return std::isfinite(value) ? ShortestText(value) : "null"; }

} // namespace ohmpair::cli
