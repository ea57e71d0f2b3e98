/*
 * Reads a design, either a CSV bill of materials or a schematic with the sheets below it, into a
 * list of distinct parts, and derives value sets and listings from that list. File access comes in
 * as a function; without it a single text is read and its sheets are not followed. Sheets are
 * walked as a growing queue, and a file's number in that queue ties its path to its parts. The
 * parts come out of an ordered set, and the grouping by value and file relies on that order. A
 * failure gives a reading with an error and no parts.
 */
#include "design_reader.h"

#include "bom_csv.h"
#include "kicad_schematic.h"
#include "part_value.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace ohmpair {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares the last four characters in lower case, so BOM.CSV counts too. Every other ending is
// read as a schematic.
bool IsCsvPath(std::string_view path) {
    if (path.size() < 4)
        return false;
    std::string ending;
    for (const char c : path.substr(path.size() - 4))
        ending.push_back(Lower(c));
    return ending == ".csv";
}

// Whole units, rounded down: 1536 KiB is shown as 1 MiB.
std::string SizeText(std::size_t bytes) {
    return bytes >= 1024 * 1024 ? std::to_string(bytes / (1024 * 1024)) + " MiB"
                                : std::to_string(bytes / 1024) + " KiB";
}

// Collects the parts of a design, each (value, file, reference) once, within the bound.
class PartCollector {
public:
    // False, with the error set, beyond MostDesignResistors.
    bool Add(std::string_view reference, std::string_view valueText, std::size_t file) {
        // A value text that cannot be read leaves the part out without an error, so true does not
        // mean that the part was added.
        const std::optional<MicroOhms> value = ReadPartValue(valueText);
        if (!value)
            return true;
        parts_.emplace(*value, file, std::string(reference));
        // Counted after the insertion, so a repeated part does not use up the bound. On false the
        // extra part is already in the set; the callers give up the whole reading then.
        return parts_.size() <= MostDesignResistors;
    }

    std::vector<DesignPart> Parts() const {
        std::vector<DesignPart> parts;
        parts.reserve(parts_.size());
        for (const auto& [value, file, reference] : parts_)
            parts.push_back({reference, value, file});
        return parts;
    }

private:
    // The order of the tuple is the order of Parts(): by value, then file, then reference as text.
    // ValuesByFile needs equal values of one file to stand side by side.
    std::set<std::tuple<MicroOhms, std::size_t, std::string>> parts_;
};

const std::string TooManyResistors =
    "more than " + std::to_string(MostDesignResistors) + " resistor references; no design has so many";

// A sheet's place: its path's parts below the design's folder.
using PathParts = std::vector<std::string>;

// Gives one spelling for each place, used both as the key for sheets already known and as the path
// below the design's folder.
std::string Joined(const PathParts& parts) {
    std::string path;
    for (const std::string& part : parts) {
        if (!path.empty())
            path += '/';
        path += part;
    }
    return path;
}

// Where a sheet file named in the file at `including` lies, or the reason it is refused.
std::optional<PathParts> SheetPlace(std::string_view name, const PathParts& including, std::string& error) {
    if (name.empty()) {
        error = "its file name is empty";
        return std::nullopt;
    }
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/'); // written on Windows
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        error = "its file name holds control characters";
        return std::nullopt;
    }
    // Backslashes are slashes by now, so this also catches a leading backslash; a colon in second
    // place is a drive, as in C:/x.
    if (path.front() == '/' || (path.size() >= 2 && path[1] == ':')) {
        error = "its file name is an absolute path; a sheet must lie in the design's folder or below";
        return std::nullopt;
    }
    // The last part of including is the file's own name, so including must not be empty. From
    // sub/main.kicad_sch the walk starts in {sub}, and ../power.kicad_sch ends at
    // {power.kicad_sch}.
    PathParts place(including.begin(), including.end() - 1); // the including file's folder
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            // Refused as soon as the path climbs above the design's folder, even if later parts
            // would lead back into it.
            if (place.empty()) {
                error = "its file lies outside the design's folder; a sheet must lie in that folder or below";
                return std::nullopt;
            }
            place.pop_back();
        } else if (!part.empty() && part != ".") {
            place.push_back(part);
        }
        start = end + 1;
    }
    if (place.empty() || path.back() == '/') {
        error = "it names a folder, not a file";
        return std::nullopt;
    }
    return place;
}

// Files and Parts stay empty; a caller recognises a refusal by its non-empty Error.
DesignReading Refused(std::string file, std::string error, std::string includedBy = {}) {
    DesignReading reading;
    reading.Error = std::move(error);
    reading.ErrorFile = std::move(file);
    reading.ErrorIncludedBy = std::move(includedBy);
    return reading;
}

DesignReading ReadCsv(const std::string& path, std::string_view text) {
    const BomContent bom = ReadBomCsv(text);
    if (!bom.Error.empty())
        return Refused(path, bom.Error);
    // The collector also removes repeats, so a reference listed twice with the same value counts
    // once. The CSV is the design's only file, hence number 0.
    PartCollector parts;
    for (const BomResistor& resistor : bom.Resistors)
        if (!parts.Add(resistor.Reference, resistor.ValueText, 0))
            return Refused(path, TooManyResistors);
    DesignReading reading;
    reading.Files = {path};
    reading.Parts = parts.Parts();
    return reading;
}

DesignReading NoResistors(const std::string& path) {
    return Refused(path, "holds no resistor with a value (a reference R1, R2, ... and a Value such as 4k7)");
}

// The design's schematic and its sheets, the design's text already read.
DesignReading ReadSchematicHierarchy(const std::string& path, std::string rootText,
                                     const DesignFiles* files) {
    // The folder keeps its slash so that a sheet's key can be appended directly:
    // boards/amp.kicad_sch gives the folder boards/ and the name amp.kicad_sch. Without a slash
    // the folder is empty.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    DesignReading reading;
    // places and includedBy run parallel to reading.Files, so one file number serves all three and
    // each new sheet must be added to all of them. The first entry of includedBy only fills the
    // place, since the design has no includer.
    std::vector<PathParts> places = {{name}};
    std::vector<std::size_t> includedBy = {0};
    // Starts with the design's own name, so a sheet that leads back to it is not read again and a
    // circle of sheets comes to an end.
    std::unordered_set<std::string> known = {name};
    reading.Files = {path};
    std::size_t total = rootText.size();

    PartCollector parts;
    std::unordered_map<std::string, std::size_t> symbolFile; // a placed symbol's uuid: its file
    std::unordered_set<std::string> excluded;
    // Held back until all sheets are read, because the symbol an instance belongs to, or its
    // exclusion, may stand in a later file.
    std::vector<std::pair<SchematicResistor, std::size_t>> instances;

    for (std::size_t f = 0; f < reading.Files.size(); ++f) {
        // Copies: the list of files grows below.
        const std::string file = reading.Files[f];
        const std::string includer = f == 0 ? std::string() : reading.Files[includedBy[f]];
        std::string text;
        if (f == 0) {
            text = std::move(rootText);
        } else {
            // files is not null here: without it the loop skips the sheets, so no second file is
            // ever added.
            FileReading sheet = (*files)(file, true);
            if (!sheet.Text)
                return Refused(file, "cannot read this sheet: " + sheet.Error, includer);
            if (sheet.Text->size() > LargestDesignFile)
                return Refused(file, "larger than " + SizeText(LargestDesignFile), includer);
            // Added up over all files, the design's own text included; a sheet that is named
            // several times is read and counted once.
            total += sheet.Text->size();
            if (total > LargestDesign)
                return Refused(file, "the sheets hold more than " + SizeText(LargestDesign) + " together",
                               includer);
            text = std::move(*sheet.Text);
        }
        const SchematicContent content = ReadKicadSchematic(text);
        if (!content.Error.empty())
            return Refused(file, content.Error, includer);
        for (const SchematicResistor& resistor : content.Resistors) {
            // The first file to place a uuid keeps it, as emplace does not overwrite. Symbols
            // without a uuid are left out so that they do not all share one entry.
            if (!resistor.SymbolUuid.empty())
                symbolFile.emplace(resistor.SymbolUuid, f);
            if (!parts.Add(resistor.Reference, resistor.ValueText, f))
                return Refused(path, TooManyResistors);
        }
        excluded.insert(content.ExcludedSymbols.begin(), content.ExcludedSymbols.end());
        for (const SchematicResistor& instance : content.Instances)
            instances.emplace_back(instance, f);
        // Parts and instances of the text have been collected by now; only its sheets are passed
        // over.
        if (!files)
            continue; // one text alone
        for (const SchematicSheet& sheet : content.Sheets) {
            std::string error;
            const std::optional<PathParts> place = SheetPlace(sheet.FileName, places[f], error);
            const std::string where = "line " + std::to_string(sheet.Line) + ": sheet";
            if (!place) {
                // The name is shown only when it is plain text.
                const bool plain = std::none_of(sheet.FileName.begin(), sheet.FileName.end(), [](char c) {
                    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
                });
                // The line is one of the including file, so that file is named as the place of the
                // error. At most 200 characters of the name are shown.
                return Refused(
                    file, where + (plain ? " '" + sheet.FileName.substr(0, 200) + "'" : "") + ": " + error,
                    includer);
            }
            const std::string key = Joined(*place);
            // The key is already resolved, so a/../b.kicad_sch and b.kicad_sch are the same sheet.
            if (!known.insert(key).second)
                continue;
            // Files includes the design itself, so it counts towards MostSheets.
            if (reading.Files.size() >= MostSheets)
                return Refused(path,
                               "a hierarchy of more than " + std::to_string(MostSheets) + " sheet files");
            reading.Files.push_back(folder + key);
            places.push_back(*place);
            includedBy.push_back(f);
        }
    }
    // An instance entry stands for a symbol placed in one of the sheets: it is listed with
    // that sheet's file, and left out with the symbol.
    for (const auto& [instance, listedIn] : instances) {
        if (excluded.contains(instance.SymbolUuid))
            continue;
        const auto placed = symbolFile.find(instance.SymbolUuid);
        // An instance whose symbol was not found stays with the file that lists it. If it repeats
        // a part with the same value, file and reference, the collector keeps one; a sheet used
        // twice can so give R1 and R5 from one symbol.
        const std::size_t file = placed != symbolFile.end() ? placed->second : listedIn;
        if (!parts.Add(instance.Reference, instance.ValueText, file))
            return Refused(path, TooManyResistors);
    }
    reading.Parts = parts.Parts();
    return reading;
}

// Both ways in, from files and from a text, meet here, so the size limit and the refusal of a
// design without resistors hold for both.
DesignReading ReadWithText(const std::string& path, std::string text, const DesignFiles* files) {
    if (text.size() > LargestDesignFile)
        return Refused(path, "larger than " + SizeText(LargestDesignFile));
    DesignReading reading =
        IsCsvPath(path) ? ReadCsv(path, text) : ReadSchematicHierarchy(path, std::move(text), files);
    if (reading.Error.empty() && reading.Parts.empty())
        return NoResistors(path);
    return reading;
}

// The leading letters, the number after them and the rest of a reference.
struct ReferenceParts {
    std::string_view Letters;
    std::string_view Number; // without leading zeros
    std::string_view Rest;
};

// The parts are views into the reference, which must outlive them. R007A gives R, 7 and A; R0
// gives an empty number, as its only digit is a leading zero.
ReferenceParts SplitReference(std::string_view reference) {
    std::size_t n = 0;
    while (n < reference.size() && !(reference[n] >= '0' && reference[n] <= '9'))
        ++n;
    ReferenceParts parts;
    parts.Letters = reference.substr(0, n);
    while (n < reference.size() && reference[n] == '0')
        ++n;
    const std::size_t start = n;
    while (n < reference.size() && reference[n] >= '0' && reference[n] <= '9')
        ++n;
    parts.Number = reference.substr(start, n - start);
    parts.Rest = reference.substr(n);
    return parts;
}

} // namespace

DesignFiles DiskFiles(const std::string& designPath) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(designPath).parent_path();
    // The folder is captured by value, so the function can be used after DiskFiles has returned.
    return [folder](const std::string& path, bool sheet) -> FileReading {
        FileReading reading;
        // The checks are for sheets alone, whose names come out of a file; the design's own path
        // is opened as the caller gave it.
        if (sheet) {
            std::error_code error;
            if (!fs::is_regular_file(fs::status(path, error))) {
                reading.Error = error ? error.message() : "not a regular file";
                return reading;
            }
            const fs::path real = fs::canonical(path, error);
            // A bare file name has an empty parent path, which canonical cannot resolve; the
            // current folder stands in for it.
            const fs::path realFolder = fs::canonical(folder.empty() ? fs::path(".") : folder, error);
            if (error) {
                reading.Error = error.message();
                return reading;
            }
            // Compared part by part, not as text: the folder's parts must all lead the file's
            // path. So /p/amp2/x does not pass as lying in /p/amp.
            if (std::mismatch(realFolder.begin(), realFolder.end(), real.begin(), real.end()).first !=
                realFolder.end()) {
                reading.Error = "it is a link to a file outside the design's folder";
                return reading;
            }
        }
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            reading.Error = std::strerror(errno);
            return reading;
        }
        std::string text;
        char buffer[65536];
        std::size_t n = 0;
        // Stops once the text is over the limit, by at most one buffer, so a huge file is not read
        // to its end. What was read is still too long, and the size checks of the callers refuse
        // it.
        while (text.size() <= LargestDesignFile && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        // Taken before fclose, which may change errno.
        const int failure = std::ferror(file) != 0 ? errno : 0;
        std::fclose(file);
        if (failure != 0) {
            reading.Error = std::strerror(failure);
            return reading;
        }
        reading.Text = std::move(text);
        return reading;
    };
}

DesignReading ReadDesign(const std::string& path, const DesignFiles& files) {
    FileReading design = files(path, false);
    if (!design.Text)
        return Refused(path, "cannot read it: " + design.Error);
    return ReadWithText(path, std::move(*design.Text), &files);
}

// The null pointer stands for no file access: the text is read alone, and path serves for its
// ending and for messages.
DesignReading ReadDesignText(const std::string& path, std::string_view text) {
    return ReadWithText(path, std::string(text), nullptr);
}

ValueSet DesignValueSet(std::span<const DesignReading> designs, ValueRange range) {
    std::vector<MicroOhms> values;
    // Both ends of the range belong to it. The same value from several designs is reduced to one
    // below, where unique needs the sorted order.
    for (const DesignReading& design : designs)
        for (const DesignPart& part : design.Parts)
            if (part.Value >= range.Min && part.Value <= range.Max)
                values.push_back(part.Value);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    ValueSet set;
    // The counts are sized before the values are moved away; afterwards values.size() could not be
    // relied on.
    set.Counts.assign(values.size(), Unlimited);
    set.Values = std::move(values);
    return set;
}

std::vector<DesignValue> ValuesByFile(const DesignReading& design) {
    std::vector<DesignValue> values;
    std::size_t lastFile = 0;
    for (const DesignPart& part : design.Parts) {
        // A new entry starts when the value or the file changes. 4k7 in file 0 as R1 and R2 and in
        // file 1 as R3 makes two entries: R1 and R2, then R3.
        if (values.empty() || values.back().Value != part.Value || lastFile != part.File) {
            values.push_back({part.Value, design.Files[part.File], {}});
            lastFile = part.File;
        }
        values.back().References.push_back(part.Reference);
    }
    // The set ordered the references as text, which puts R10 before R2; this puts R2 first.
    for (DesignValue& value : values)
        std::sort(value.References.begin(), value.References.end(), ReferenceBefore);
    return values;
}

bool ReferenceBefore(const std::string& a, const std::string& b) {
    const ReferenceParts x = SplitReference(a);
    const ReferenceParts y = SplitReference(b);
    if (x.Letters != y.Letters)
        return x.Letters < y.Letters;
    // Without leading zeros the number with fewer digits is the smaller one, and equal lengths
    // compare as text. R2 comes before R10 with no conversion that a long number could overflow.
    if (x.Number.size() != y.Number.size())
        return x.Number.size() < y.Number.size();
    if (x.Number != y.Number)
        return x.Number < y.Number;
    if (x.Rest != y.Rest)
        return x.Rest < y.Rest;
    // R01 and R1 split into the same parts; the full text still gives them a fixed order, R01
    // first.
    return a < b;
}

} // namespace ohmpair
