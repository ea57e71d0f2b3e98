// How an argument is quoted in an error line: short, one line, and only plain text reaches the
// terminal.
#include "quoted.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ohmpair::cli {

using namespace requests; // what the commands read and write is the request layer's
namespace {

struct QuotedRow {
    const char* name;
    std::string argument;
    std::string quoted;
    friend void PrintTo(const QuotedRow& row, std::ostream* os) { *os << row.name; }
};

// U+2026 in UTF-8. A cut argument ends with it inside the closing quote, on top of the 64
// characters kept.
const std::string Ellipsis = "\xE2\x80\xA6";

// Bytes that form no valid UTF-8 are expected as \xNN one by one, while a valid but invisible or
// direction-changing character is expected as its code point. Some literals are split because a \x
// escape takes every hex digit after it: unsplit, \x9B followed by 31m would read as \x9B31.
const QuotedRow Rows[] = {
    {"plain_text_stays", "1k5x", "'1k5x'"},
    {"empty", "", "''"},
    {"line_feed", "12\n34", "'12\\x0A34'"},
    {"escape_and_delete", "\x1B[2J\x7F", "'\\x1B[2J\\x7F'"},
    {"ohm_sign_stays", "4\xCE\xA9", "'4\xCE\xA9'"},
    {"c1_control_next_line", "a\xC2\x85z", "'a\\u0085z'"},
    {"c1_control_csi",
     "\xC2\x9B"
     "31m",
     "'\\u009B31m'"},
    {"right_to_left_override",
     "abc\xE2\x80\xAE"
     "fdp.exe",
     "'abc\\u202Efdp.exe'"},
    {"left_to_right_isolate_and_pop", "\xE2\x81\xA6x\xE2\x81\xA9", "'\\u2066x\\u2069'"},
    {"right_to_left_mark", "\xE2\x80\x8F", "'\\u200F'"},
    {"arabic_letter_mark", "\xD8\x9C", "'\\u061C'"},
    {"line_separator", "a\xE2\x80\xA8z", "'a\\u2028z'"},
    {"zero_width_space",
     "12\xE2\x80\x8B"
     "34",
     "'12\\u200B34'"},
    {"byte_order_mark",
     "\xEF\xBB\xBF"
     "1k",
     "'\\uFEFF1k'"},
    {"soft_hyphen",
     "4\xC2\xAD"
     "7",
     "'4\\u00AD7'"},
    {"word_joiner",
     "4\xE2\x81\xA0"
     "7",
     "'4\\u20607'"},
    {"arabic_number_sign",
     "\xD8\x80"
     "12",
     "'\\u060012'"},
    {"hangul_filler", "1\xE3\x85\xA4", "'1\\u3164'"},
    {"variation_selector", "1\xEF\xB8\x8F", "'1\\uFE0F'"},
    {"tag_character_beyond_the_basic_plane", "1\xF3\xA0\x81\x81", "'1\\U000E0041'"},
    {"lone_continuation_byte", "a\x80z", "'a\\x80z'"},
    {"truncated_sequence_at_end", "a\xE2\x80", "'a\\xE2\\x80'"},
    {"overlong_slash", "\xC0\xAF", "'\\xC0\\xAF'"},
    {"encoded_surrogate", "\xED\xA0\x80", "'\\xED\\xA0\\x80'"},
    {"beyond_unicode", "\xF4\x90\x80\x80", "'\\xF4\\x90\\x80\\x80'"},
    {"four_byte_character_stays", "\xF0\x9F\x94\x8B", "'\xF0\x9F\x94\x8B'"},
    {"sixty_four_characters_whole", std::string(64, '7'), "'" + std::string(64, '7') + "'"},
    {"sixty_five_cut_after_sixty_four", std::string(65, '7'), "'" + std::string(64, '7') + Ellipsis + "'"},
    {"long_argument_cut", std::string(131071, 'x'), "'" + std::string(64, 'x') + Ellipsis + "'"},
    {"multibyte_characters_count_once", std::string(32, 'a') + "\xCE\xA9" + std::string(40, 'b'),
     "'" + std::string(32, 'a') + "\xCE\xA9" + std::string(31, 'b') + Ellipsis + "'"},
    {"escapes_count_once", std::string(70, '\n'),
     "'" +
         [] {
             std::string escaped;
             // Seventy line feeds go in and 64 are kept, each four characters long once escaped,
             // so 256 characters stand before the ellipsis: the limit counts characters read, not
             // characters shown.
             for (int i = 0; i < 64; ++i)
                 escaped += "\\x0A";
             return escaped;
         }() +
         Ellipsis + "'"},
};

class QuotedArgument : public testing::TestWithParam<QuotedRow> {};

TEST_P(QuotedArgument, is_short_plain_text) {
    const QuotedRow& row = GetParam();
    EXPECT_EQ(Quoted(row.argument), row.quoted);
}

INSTANTIATE_TEST_SUITE_P(Quoted, QuotedArgument, testing::ValuesIn(Rows), RowName{});

} // namespace
} // namespace ohmpair::cli
