// The design readers on any bytes: the text as a KiCad schematic alone, as a CSV bill of
// materials, and as a schematic whose sheet files hold the same text again (so sheet names,
// cycles and the path rules are reached), and the text's front as a value.
//
// Properties: a reading is either refused, with a one-line message naming the file and no
// parts, or holds parts; the parts are in order (value, file, reference) and distinct, each
// value within 10 mΩ to 1 GΩ, each reference a resistor's (or, in a BOM, a range of two),
// each file one of those read, at most MostSheets files; the value set is strictly ascending
// and unlimited; the listing by file holds every part once. A value that reads reads the same
// from its own text (4k7, 0R47).
#include "design_reader.h"
#include "fuzz_support.h"
#include "network_text.h"
#include "part_value.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace {

using namespace ohmpair;

bool IsResistorEntry(std::string_view entry) {
    const std::size_t dash = entry.find('-');
    if (dash == std::string_view::npos)
        return IsResistorReference(entry);
    return IsResistorReference(entry.substr(0, dash)) && IsResistorReference(entry.substr(dash + 1));
}

void Check(const DesignReading& design, const std::string& path, bool csv) {
    if (!design.Error.empty()) {
        OHMPAIR_FUZZ_REQUIRE(design.Parts.empty());
        OHMPAIR_FUZZ_REQUIRE(!design.ErrorFile.empty());
        OHMPAIR_FUZZ_REQUIRE(design.Error.find('\n') == std::string::npos);
        return;
    }
    OHMPAIR_FUZZ_REQUIRE(!design.Parts.empty());
    OHMPAIR_FUZZ_REQUIRE(!design.Files.empty() && design.Files.front() == path);
    OHMPAIR_FUZZ_REQUIRE(design.Files.size() <= MostSheets);
    for (std::size_t i = 0; i < design.Parts.size(); ++i) {
        const DesignPart& part = design.Parts[i];
        OHMPAIR_FUZZ_REQUIRE(part.Value >= LowestValue && part.Value <= HighestValue);
        OHMPAIR_FUZZ_REQUIRE(part.File < design.Files.size());
        OHMPAIR_FUZZ_REQUIRE(csv ? IsResistorEntry(part.Reference) : IsResistorReference(part.Reference));
        if (i > 0) {
            const DesignPart& before = design.Parts[i - 1];
            OHMPAIR_FUZZ_REQUIRE(std::tie(before.Value, before.File, before.Reference) <
                                 std::tie(part.Value, part.File, part.Reference));
        }
    }
    const ValueSet set = DesignValueSet(std::span(&design, 1), {LowestValue, HighestValue});
    OHMPAIR_FUZZ_REQUIRE(!set.Values.empty() && set.Values.size() == set.Counts.size());
    OHMPAIR_FUZZ_REQUIRE(std::adjacent_find(set.Values.begin(), set.Values.end(),
                                            [](MicroOhms a, MicroOhms b) { return a >= b; }) ==
                         set.Values.end());
    OHMPAIR_FUZZ_REQUIRE(
        std::all_of(set.Counts.begin(), set.Counts.end(), [](int c) { return c == Unlimited; }));
    std::size_t listed = 0;
    for (const DesignValue& value : ValuesByFile(design))
        listed += value.References.size();
    OHMPAIR_FUZZ_REQUIRE(listed == design.Parts.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    Check(ReadDesignText("fuzz.kicad_sch", text), "fuzz.kicad_sch", false);
    Check(ReadDesignText("fuzz.csv", text), "fuzz.csv", true);
    // Sixteen sheets at most hold the text: the hierarchy's rules are all reached by then, and a
    // text that names itself under ever deeper folders would otherwise be parsed 256 times each run.
    std::size_t sheets = 0;
    const DesignFiles same = [text, &sheets](const std::string&, bool sheet) -> FileReading {
        if (sheet && ++sheets > 16)
            return {std::nullopt, "no more sheets in this run"};
        return {std::string(text), {}};
    };
    Check(ReadDesign("top/fuzz.kicad_sch", same), "top/fuzz.kicad_sch", false);

    const std::string_view front = text.substr(0, std::min<std::size_t>(size, 256));
    if (const auto value = ReadPartValue(front)) {
        OHMPAIR_FUZZ_REQUIRE(*value >= LowestValue && *value <= HighestValue);
        OHMPAIR_FUZZ_REQUIRE(ReadPartValue(ResistorText(*value)) == value);
    }
    return 0;
}
