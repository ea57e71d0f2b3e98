/*
 * Quotes an argument for a message, with control bytes spelled out: a tab becomes \x09 and DEL
 * \x7F.
 */
#include "quoted.h"

namespace ohmpair::cli {

std::string Quoted(std::string_view argument) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string text = "'";
    for (const char c : argument) {
        // Unsigned, so that UTF-8 bytes do not count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            text += "\\x";
            text += hex[byte >> 4];
            text += hex[byte & 0x0F];
        } else {
            text += c;
        }
    }
    text += "'";
    return text;
}

} // namespace ohmpair::cli
