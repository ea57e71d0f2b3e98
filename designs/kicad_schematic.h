// What one KiCad schematic file (.kicad_sch, KiCad 6 and later) says about resistors: the
// placed symbols with their references and values, the sheets it includes, and the symbol
// instances a root file lists for the whole hierarchy. Following the sheets is the design
// reader's job (design_reader.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {

// One reference of a resistor with the value text it carries, as written.
struct SchematicResistor {
    std::string Reference;
    std::string ValueText;
    std::string SymbolUuid; // the placed symbol's, to tie instance lists to it; may be empty
};

struct SchematicSheet {
    std::string FileName; // as written: relative to the including file's folder
    std::uint32_t Line = 0;
};

struct SchematicContent {
    // The placed symbols (not the library's definitions in lib_symbols) whose reference is a
    // resistor's, that are in the bill of materials ((in_bom no) and (dnp yes) are not):
    // the Reference field, and every reference of the symbol's own (instances ...).
    std::vector<SchematicResistor> Resistors;
    // The entries of (symbol_instances ...) with a resistor's reference, each with its value.
    std::vector<SchematicResistor> Instances;
    // The uuids of the placed symbols left out of the bill of materials, so that instance
    // entries of them are left out too.
    std::vector<std::string> ExcludedSymbols;
    std::vector<SchematicSheet> Sheets;
    std::string Error; // empty when read: what is wrong, for a message
};

// Reads the text of one .kicad_sch file. The file's sheets are named by their second field
// (its name is translated in some files: "Sheet file", "Fichier de feuille"). Refused: a file
// that is no S-expression or not a (kicad_sch ...), a truncated or binary one, a schematic of
// KiCad 5 or older, and a sheet that names no file.
SchematicContent ReadKicadSchematic(std::string_view text);

} // namespace ohmpair
