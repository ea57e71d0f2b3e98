// A bill of materials as CSV, the export of KiCad and of the common BOM tools: the resistors'
// references and value texts, one row per part or per group of parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {

struct BomResistor {
    std::string Reference;
    std::string ValueText;
};

struct BomContent {
    std::vector<BomResistor> Resistors;
    std::string Error; // empty when read: what is wrong, for a message
};

// The header is the first row, among the first 20, that names a column of references
// (Reference, References, Designator, Designators, Ref, Refs, RefDes or "Ref Des", in any
// letter case) and a Value column; the rows before it are skipped, as the few lines about the
// source that KiCad's BOM scripts write first. Fields are separated by commas, semicolons or
// tabs, whichever makes such a header; a field in double quotes may hold separators and line
// breaks, and "" stands for one quote. A row's reference field may list several references,
// separated by commas, semicolons or blanks (R1,R4,R7 or R1 R4); a range R1-R4 is kept as one
// entry when both ends are resistor references. A reference that is no resistor's (C1, RV1)
// is left out, and so is a row with a DNP column that is neither empty, 0, no nor false.
// Refused: a binary file, a quoted field left open at the end, and no header.
BomContent ReadBomCsv(std::string_view text);

} // namespace ohmpair
