// The resistor values of a design: a KiCad schematic with the sheets of its hierarchy, or a
// bill of materials as CSV. The reader yields the values with the references that use them
// and the files where they were read; as a value set every value counts as unlimited pieces,
// since reusing a value adds no line to the bill of materials.
//
//   ReadDesign(path, files) --ReadKicadSchematic per sheet, or ReadBomCsv--> DesignReading
//     --DesignValueSet--> ValueSet        --ValuesByFile--> what a listing shows
#pragma once

#include "value_set.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ohmpair {

// Bounds that no real design comes near; a file beyond them is refused, not read for ever.
inline constexpr std::size_t LargestDesignFile = LargestStockText; // 4 MiB a file
inline constexpr std::size_t MostSheets = 256;                     // files of one hierarchy
inline constexpr std::size_t LargestDesign = 64 * 1024 * 1024;     // all its files together
inline constexpr std::size_t MostDesignResistors = 100'000;        // distinct references

struct FileReading {
    std::optional<std::string> Text;
    std::string Error; // why there is no text: "No such file or directory", ...
};

// How the reader gets a file's bytes: the path (the design's as given, a sheet's joined to
// the folder of the file that names it) and whether it is a sheet. The reader checks the
// size again; a source may stop reading beyond LargestDesignFile.
using DesignFiles = std::function<FileReading(const std::string& path, bool sheet)>;

// The files on disk. A sheet must be a regular file whose real place (links followed) is in
// the folder of the design that includes it, or below; the design itself is read as a stock
// file is. Reading stops beyond LargestDesignFile.
DesignFiles DiskFiles(const std::string& designPath);

struct DesignPart {
    std::string Reference;
    MicroOhms Value = 0;
    std::size_t File = 0; // in DesignReading::Files
};

struct DesignReading {
    std::vector<std::string> Files; // the design first, then its sheets as found
    std::vector<DesignPart> Parts;  // by value, file and reference; each once
    // Empty when the design was read; otherwise what is wrong (one line), the file it is
    // wrong in, and for a sheet the file that names it.
    std::string Error;
    std::string ErrorFile;
    std::string ErrorIncludedBy;
};

// A path ending in .csv (any letter case) is read as a bill of materials, anything else as a
// KiCad schematic. A schematic's sheets are read from the files their second field names,
// relative to the including file's folder: each file once however often it is used (a sheet
// that includes itself too), at most MostSheets files and LargestDesign bytes together. A
// sheet's path may not be absolute nor lead out of the design's folder ("../x.kicad_sch").
// The parts are the resistors of every file, and of the root's list of symbol instances,
// whose value reads as a positive resistance (ReadPartValue); a design with none is refused,
// as is one with more than MostDesignResistors references.
DesignReading ReadDesign(const std::string& path, const DesignFiles& files);

// The schematic or CSV reading of one text alone, without sheets: for tests and fuzzing.
DesignReading ReadDesignText(const std::string& path, std::string_view text);

// The distinct values of the designs within the range, each unlimited.
ValueSet DesignValueSet(std::span<const DesignReading> designs, ValueRange range);

// One value as read in one file, with the references that use it there.
struct DesignValue {
    MicroOhms Value = 0;
    std::string File;
    std::vector<std::string> References; // R2 before R10
};

// The parts grouped by value, then by file.
std::vector<DesignValue> ValuesByFile(const DesignReading& design);

// Orders references as a person does: by their letters, then by the number (R2 before R10).
bool ReferenceBefore(const std::string& a, const std::string& b);

} // namespace ohmpair
