/*
 * Reads a CSV table and picks out the resistor references, each with the value text of its row. A
 * small record reader keeps its position, line number and error between calls. For one separator
 * after another the early records are tried as a header; the first separator that gives one is
 * kept, and the same reader goes on from the row below. Since that reader gives nothing both at
 * the end and on an error, its error has to be asked for once the records stop.
 */
#include "bom_csv.h"

#include "part_value.h"
#include "s_expression.h"

#include <array>
#include <optional>

namespace ohmpair {
namespace {

// The message at the end of ReadBomCsv spells this number out, so the two change together.
constexpr std::size_t HeaderSearchRows = 20;

// Reads one record at a time from the text.
class CsvRecords {
public:
    // Only a view is kept, so the text must outlive the reader.
    CsvRecords(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // The next record's fields; nothing at the end of the text or on an error (Error()).
    std::optional<std::vector<std::string>> Next() {
        if (at_ >= text_.size() || !error_.empty())
            return std::nullopt;
        // A record starts with one empty field, so a blank line gives a record of one field and is
        // not mistaken for the end.
        std::vector<std::string> fields(1);
        bool quoted = false;
        bool wasQuoted = false;
        const std::size_t startLine = line_;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (quoted) {
                if (c == '"') {
                    // Inside quotes a doubled quote is one character of the field: "a""b" becomes
                    // a"b. A single one closes the quotes, and what follows up to the separator is
                    // added as plain text.
                    if (at_ < text_.size() && text_[at_] == '"') {
                        fields.back().push_back('"');
                        ++at_;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n')
                        ++line_;
                    fields.back().push_back(c);
                }
                continue;
            }
            if (c == '\n') {
                ++line_;
                break;
            }
            // Dropped outside quotes, so that CR LF ends a record just as LF does; inside quotes
            // it stays in the field.
            if (c == '\r')
                continue;
            if (c == separator_) {
                fields.emplace_back();
                wasQuoted = false;
            } else if (c == '"' && fields.back().empty() && !wasQuoted) {
                // A quote opens a quoted field only while the field is still empty; in 5"x it is
                // kept as text.
                quoted = true;
                wasQuoted = true;
            } else {
                fields.back().push_back(c);
            }
        }
        if (quoted) {
            // Names the line where the record began: the open quote has swallowed the rest of the
            // text, so line_ now stands at its end.
            error_ = "line " + std::to_string(startLine) +
                     ": a quoted field is not closed before the end of the file (truncated?)";
            return std::nullopt;
        }
        return fields;
    }

    const std::string& Error() const { return error_; }

private:
    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::string error_;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A header cell without blanks around it, in lower case.
std::string HeaderName(std::string_view cell) {
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t'))
        cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t'))
        cell.remove_suffix(1);
    std::string name;
    for (const char c : cell)
        name.push_back(Lower(c));
    return name;
}

bool IsReferenceColumn(const std::string& name) {
    constexpr std::array<std::string_view, 8> names = {"reference", "references", "designator", "designators",
                                                       "ref",       "refs",       "refdes",     "ref des"};
    for (const std::string_view n : names)
        if (name == n)
            return true;
    return false;
}

struct Header {
    std::size_t Reference = 0;
    std::size_t Value = 0;
    std::optional<std::size_t> Dnp;
};

std::optional<Header> FindColumns(const std::vector<std::string>& row) {
    std::optional<std::size_t> reference;
    std::optional<std::size_t> value;
    Header header;
    // The first column that matches a name is kept. Ref,Qty,Value,DNP gives Reference 0, Value 2
    // and Dnp 3.
    for (std::size_t i = 0; i < row.size(); ++i) {
        const std::string name = HeaderName(row[i]);
        if (!reference && IsReferenceColumn(name))
            reference = i;
        else if (!value && name == "value")
            value = i;
        else if (!header.Dnp && name == "dnp")
            header.Dnp = i;
    }
    if (!reference || !value)
        return std::nullopt;
    header.Reference = *reference;
    header.Value = *value;
    return header;
}

bool MarksDnp(std::string_view cell) {
    // HeaderName trims and lowers the cell here too, so " No " counts as no. Any other text, such
    // as x or 1, marks the part.
    const std::string name = HeaderName(cell);
    return !(name.empty() || name == "0" || name == "no" || name == "false");
}

// A reference or a range of two: R1 or R1-R4.
bool IsResistorEntry(std::string_view entry) {
    const std::size_t dash = entry.find('-');
    if (dash == std::string_view::npos)
        return IsResistorReference(entry);
    return IsResistorReference(entry.substr(0, dash)) && IsResistorReference(entry.substr(dash + 1));
}

} // namespace

BomContent ReadBomCsv(std::string_view text) {
    BomContent content;
    // A UTF-8 byte order mark would otherwise stick to the first header cell and keep it from
    // matching.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (LooksBinary(text)) {
        content.Error = "a binary file, not text";
        return content;
    }
    // With the wrong separator a row such as Reference;Value is a single field and gives no
    // header. Each attempt starts again from the first row.
    for (const char separator : {',', ';', '\t'}) {
        CsvRecords records(text, separator);
        std::optional<Header> header;
        for (std::size_t row = 0; row < HeaderSearchRows && !header; ++row) {
            const auto fields = records.Next();
            if (!fields)
                break;
            header = FindColumns(*fields);
        }
        if (!header && !records.Error().empty()) {
            content.Error = records.Error();
            return content;
        }
        if (!header)
            continue;
        while (const auto fields = records.Next()) {
            // Reference and Value are two different columns, so a blank line, with its single
            // field, always drops out here.
            if (fields->size() <= header->Reference || fields->size() <= header->Value)
                continue;
            // A row too short to reach the DNP column is kept.
            if (header->Dnp && *header->Dnp < fields->size() && MarksDnp((*fields)[*header->Dnp]))
                continue;
            const std::string& references = (*fields)[header->Reference];
            const std::string& value = (*fields)[header->Value];
            std::size_t start = 0;
            while (start < references.size()) {
                // "R1, R4" is cut into R1, an empty entry between the comma and the blank, and R4.
                std::size_t end = references.find_first_of(", ;\t\r\n", start);
                if (end == std::string::npos)
                    end = references.size();
                const std::string_view entry = std::string_view(references).substr(start, end - start);
                if (IsResistorEntry(entry))
                    content.Resistors.push_back({std::string(entry), value});
                start = end + 1;
            }
        }
        if (!records.Error().empty()) {
            // Resistors found before the open quote are dropped, so an error never comes with part
            // of a list.
            content.Resistors.clear();
            content.Error = records.Error();
        }
        return content;
    }
    content.Error = "no row among the first 20 names a column of references (Reference, Designator or Ref) "
                    "and a Value column";
    return content;
}

} // namespace ohmpair
