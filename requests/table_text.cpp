/*
 * Lays out rows of cells as aligned text, as single lines or as a sheet to paste or save, and
 * joins text pieces for messages. Cells arrive already formatted, so the functions here only
 * measure, pad, quote and join them.
 */
#include "table_text.h"

#include <algorithm>

namespace ohmpair::requests {

// Adds up the sizes first so that the text is allocated once. The pieces are views: temporaries
// written inside the call's braces live until the call is done.
std::string Cat(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : pieces)
        text += piece;
    return text;
}

// Counts the bytes that do not continue a UTF-8 sequence, so a micro sign, bytes C2 B5, counts as
// one. Padding by size() would shift columns that hold such signs.
std::size_t Width(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string TableText(const std::vector<std::vector<std::string>>& rows,
                      const std::vector<bool>& rightAligned) {
    // The alignment flags set the number of columns: cells beyond them are left out, and shorter
    // rows are fine.
    std::vector<std::size_t> widths(rightAligned.size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], Width(row[c]));
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            if (c > 0)
                line += "  ";
            const std::size_t fill = widths[c] > Width(row[c]) ? widths[c] - Width(row[c]) : 0;
            if (rightAligned[c])
                line.append(fill, ' ');
            line += row[c];
            if (!rightAligned[c])
                line.append(fill, ' ');
        }
        // Drops the padding that a left-aligned last cell, or empty cells at the end, would leave
        // behind.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

// Reads cells 1 to 5 unchecked, so it needs a full row in the order of BestTableRow; cell 0, the
// rank, is left out.
std::string NetworkLine(const std::vector<std::string>& cells) {
    return Cat({cells[1], " = ", cells[2], " ", OhmText, ", error ", cells[3], " %, worst case ", cells[4],
                " ", OhmText, ", spread ", cells[5], " %"});
}

// Starts at 1 to skip the first column, and stops at the shorter of the two lists.
std::string HeadedLine(const std::vector<std::string>& heading, const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t c = 1; c < cells.size() && c < heading.size(); ++c)
        line += Cat({c > 1 ? ", " : "", heading[c], " ", cells[c]});
    return line;
}

namespace {

// A cell with a comma, quote or line feed is wrapped in quotes and its own quotes are doubled: a"b
// becomes "a""b".
std::string CsvCell(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted += '"';
}

} // namespace

std::string SheetText(const std::vector<std::vector<std::string>>& rows, Sheet form) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += form == Sheet::Tsv ? '\t' : ',';
            text += form == Sheet::Tsv ? row[c] : CsvCell(row[c]);
        }
        text += form == Sheet::Tsv ? "\n" : "\r\n";
    }
    return text;
}

} // namespace ohmpair::requests
