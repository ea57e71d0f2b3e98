#include "quoted.h"

#include <cstddef>

namespace ohmpair::requests {
namespace {

constexpr std::size_t MaxQuotedCharacters = 64;
constexpr char Hex[] = "0123456789ABCDEF";

// The length of the valid UTF-8 sequence that starts at `at`, 0 when the byte there starts
// none: no overlong forms, no surrogates, nothing beyond U+10FFFF. `code` gets its code point.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& code) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(at);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(at + i);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Code points that would not show as themselves, from lowest to highest: the controls (C0,
// DEL, C1), the format characters, which include every bidirectional mark, embedding, override
// and isolate, the line and paragraph separators, and the other code points that are drawn as
// nothing (fillers, variation selectors, tags). Each range is first and last, inclusive.
struct CodeRange {
    char32_t first;
    char32_t last;
};
constexpr CodeRange Unprintable[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool MustEscape(char32_t code) {
    for (const CodeRange& range : Unprintable) {
        if (code < range.first)
            return false;
        if (code <= range.last)
            return true;
    }
    return false;
}

void AppendByteEscape(std::string& text, unsigned char byte) {
    text += "\\x";
    text += Hex[byte >> 4];
    text += Hex[byte & 0x0F];
}

// \uHHHH, or \UHHHHHHHH beyond U+FFFF.
void AppendCodePointEscape(std::string& text, char32_t code) {
    const int digits = code > 0xFFFF ? 8 : 4;
    text += digits == 8 ? "\\U" : "\\u";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += Hex[(code >> shift) & 0x0Fu];
}

} // namespace

std::string Quoted(std::string_view argument) {
    std::string text = "'";
    std::size_t at = 0;
    for (std::size_t characters = 0; at < argument.size(); ++characters) {
        if (characters == MaxQuotedCharacters) {
            text += "\u2026";
            break;
        }
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(argument, at, code);
        if (length == 0) {
            AppendByteEscape(text, static_cast<unsigned char>(argument[at]));
            ++at;
            continue;
        }
        if (!MustEscape(code))
            text.append(argument.substr(at, length));
        else if (code < 0x80)
            AppendByteEscape(text, static_cast<unsigned char>(code));
        else
            AppendCodePointEscape(text, code);
        at += length;
    }
    text += "'";
    return text;
}

} // namespace ohmpair::requests
