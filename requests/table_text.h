// Texts of the tables and messages of ohmpair-cli: pieces joined and columns padded by what
// a terminal shows (the figures in them come from figure_text.h).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::requests {

// The unit sign Ω in UTF-8 bytes.
inline constexpr std::string_view OhmText = "\xCE\xA9";

// Pieces joined into one string (GCC 12 warns wrongly about long chains of string +).
std::string Cat(std::initializer_list<std::string_view> pieces);

// Columns on a terminal: UTF-8 continuation bytes take none.
std::size_t Width(std::string_view text);

// Rows of cells in columns two blanks apart, each column as wide as its widest cell, the
// columns with rightAligned true padded on the left; no blanks at line ends.
std::string TableText(const std::vector<std::vector<std::string>>& rows,
                      const std::vector<bool>& rightAligned);

// A result row as one line for the clipboard, from the cells of its table: a network's
// "20 + 4k3 = 4320 Ω, error -0.02314 %, worst case 4104 .. 4536 Ω, spread 4.98 %"; any other
// row's cells under their headings, the rank left out ("Rtop 33k, Rbottom 12k, ratio ...").
std::string NetworkLine(const std::vector<std::string>& cells);
std::string HeadedLine(const std::vector<std::string>& heading, const std::vector<std::string>& cells);

// Rows for a spreadsheet: tab-separated lines, or CSV (RFC 4180: CRLF line ends, a cell with
// a comma, a quote or a line feed in quotes, its quotes doubled).
enum class Sheet { Tsv, Csv };
std::string SheetText(const std::vector<std::vector<std::string>>& rows, Sheet form);

} // namespace ohmpair::requests
