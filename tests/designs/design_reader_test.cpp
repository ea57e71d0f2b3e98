// Designs read into resistor values: KiCad schematics with their sheets, BOMs as CSV, each
// refusal with the file it names, the bounds, and KiCad's own demo projects.
#include "design_reader.h"

#include "network_text.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ohmpair {
namespace {

namespace fs = std::filesystem;

// Checks how ReadDesign turns a schematic with its sheets, or a CSV parts list, into resistor
// values, and how it refuses what it can't take. Each call gets a path and a function that fetches
// files: MemoryFiles serves invented hierarchies from a map, DiskFiles serves the fixtures, the
// demos and a temporary folder. Accepted designs are flattened by Listing into lines that are easy
// to compare; refusals are compared by message, by the file at fault and by the file that included
// it. Both folders come from macros that have to be defined when this is compiled.
const std::string Fixtures = OHMPAIR_DESIGN_FIXTURES;
const std::string Demos = OHMPAIR_KICAD_DEMOS;

// "VALUE REFERENCES @FILE" per value and file, the file without the folder given.
std::vector<std::string> Listing(const DesignReading& design, const std::string& folder) {
    std::vector<std::string> lines;
    // The order of ValuesByFile is kept, so comparing a whole listing checks the order too.
    for (const DesignValue& value : ValuesByFile(design)) {
        std::string line = ResistorText(value.Value);
        for (const std::string& reference : value.References)
            line += " " + reference;
        std::string file = value.File;
        // The folder has to end with a slash, or the rest would begin with one. A file elsewhere
        // keeps its full path and so stands out in a failed comparison.
        if (file.starts_with(folder))
            file = file.substr(folder.size());
        lines.push_back(line + " @" + file);
    }
    return lines;
}

// Files held in memory, for the hierarchy's rules without a disk.
DesignFiles MemoryFiles(std::map<std::string, std::string> files) {
    // The lambda owns the map, so a caller may pass a temporary. Paths are looked up exactly as
    // asked: a test that names ./a/../a/b.kicad_sch passes only if the reader has reduced it to
    // the key p/a/b.kicad_sch first. The bool is ignored here.
    return [files = std::move(files)](const std::string& path, bool) -> FileReading {
        const auto found = files.find(path);
        // Worded like the system's own error, because the rows for missing files look for this
        // text in the message.
        if (found == files.end())
            return {std::nullopt, "No such file or directory"};
        return {found->second, {}};
    };
}

// The name goes in unescaped, so callers write the schematic's own escapes: "C:\\\\x" in C++ is
// C:\\x in the file and C:\x once read.
std::string Sheet(const std::string& file) {
    return "(sheet (at 0 0) (property \"Sheet name\" \"s\") (property \"Sheet file\" \"" + file + "\"))";
}

// The library symbol is Device:R whatever the reference, so where C1 or RV1 is left out, the
// reference decided it and not the symbol.
std::string Resistor(const std::string& reference, const std::string& value) {
    return "(symbol (lib_id \"Device:R\") (property \"Reference\" \"" + reference +
           "\") (property \"Value\" \"" + value + "\"))";
}

std::string Schematic(const std::string& body) { return "(kicad_sch (version 20211123)\n" + body + "\n)\n"; }

struct FixtureRow {
    const char* name;
    const char* file;
    // Files read, the design itself included; a sheet named twice counts once.
    std::size_t files;
    std::vector<std::string> listing;
    friend void PrintTo(const FixtureRow& row, std::ostream* os) { *os << row.name; }
};

const FixtureRow FixtureRows[] = {
    // R3 is not in the BOM (nor is its instance entry), R4 is DNP, RV1 a potentiometer, R5
    // DNP by value, R6 a jumper, C1 a capacitor; the library's R99 is no placed symbol. R18 is
    // R8's second instance, R31 an entry of the root's instance list for a symbol in the
    // sheet. The sheet is named twice (once as sub/./filter) and names itself and the root.
    {"schematic_with_a_sheet",
     "amplifier.kicad_sch",
     2,
     {"220 R22 @sub/filter.kicad_sch", "2k2 R21 R31 @sub/filter.kicad_sch", "4k7 R2 @amplifier.kicad_sch",
      "10k R1 R8 R18 @amplifier.kicad_sch", "100k R7 @amplifier.kicad_sch"}},
    // Lines about the source first, references with a trailing blank, "" in a quoted field.
    {"kicad_bom_export",
     "bom_kicad.csv",
     1,
     {"2k2 R21 R22 R23 @bom_kicad.csv", "4k7 R2 @bom_kicad.csv", "10k R1 R8 @bom_kicad.csv",
      "100k R7 @bom_kicad.csv"}},
    // Semicolons, CRLF, a line break inside a quoted field, a range, a DNP column, a unit.
    {"semicolon_bom",
     "bom_semicolon.csv",
     1,
     {"0R47 R12-R15 @bom_semicolon.csv", "1k5 R40 @bom_semicolon.csv", "4k7 R1 R4 R7 @bom_semicolon.csv",
      "1M R10 R11 @bom_semicolon.csv"}},
};

class FixtureDesign : public testing::TestWithParam<FixtureRow> {};

TEST_P(FixtureDesign, yields_its_resistors_by_value_and_file) {
    const FixtureRow& row = GetParam();
    const std::string path = Fixtures + "/" + row.file;
    const DesignReading design = ReadDesign(path, DiskFiles(path));
    // Stops at a refusal and prints its message, which says more than the empty listing that would
    // follow.
    ASSERT_EQ(design.Error, "");
    EXPECT_EQ(design.Files.size(), row.files);
    EXPECT_EQ(Listing(design, Fixtures + "/"), row.listing);
}

INSTANTIATE_TEST_SUITE_P(Designs, FixtureDesign, testing::ValuesIn(FixtureRows), RowName{});

TEST(DesignValueSet, holds_each_value_once_unlimited_within_the_range) {
    const std::string csv = Fixtures + "/bom_semicolon.csv";
    const std::string sch = Fixtures + "/amplifier.kicad_sch";
    const std::vector<DesignReading> designs = {ReadDesign(csv, DiskFiles(csv)),
                                                ReadDesign(sch, DiskFiles(sch))};
    // The range runs from 1 ohm to 100k. The BOM's 0R47 and 1M fall outside and are dropped, while
    // 100k stays, so the upper end is included. 4k7 is in both designs and appears once.
    const ValueSet set = DesignValueSet(designs, {MicroOhmsPerOhm, 100'000 * MicroOhmsPerOhm});
    const std::vector<MicroOhms> expected = {220, 1500, 2200, 4700, 10'000, 100'000};
    ASSERT_EQ(set.Values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The expected values are written in ohms and scaled only here, though their type counts
        // micro-ohms.
        EXPECT_EQ(set.Values[i], expected[i] * MicroOhmsPerOhm);
        EXPECT_EQ(set.Counts[i], Unlimited);
    }
}

struct RefusalRow {
    const char* name;
    std::map<std::string, std::string> files;
    const char* design;
    // The file at fault. A sheet name that can't be accepted is charged to the file that wrote it;
    // a sheet that is missing or broken is charged to the sheet, with its parent in includedBy. An
    // empty includedBy means the design itself is at fault.
    const char* errorFile;
    const char* includedBy;
    const char* message; // a part of the message
    friend void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }
};

// Put into a broken schematic so that the refusal can't be the one for having no resistor. It must
// stay above RefusalRows, whose initializers read it: within a file such objects are built in
// order.
const std::string Good = Resistor("R1", "1k");

// The binary row passes its length, 15, because the string would otherwise end at the zero byte.
// In truncated_list the open lists are kicad_sch, symbol and lib_id, hence 3. In
// sheet_deeper_then_outside, ../../c is taken from the folder s: one step up reaches the design's
// folder, the second leaves it.
const RefusalRow RefusalRows[] = {
    {"cannot_read", {}, "d/gone.kicad_sch", "d/gone.kicad_sch", "", "cannot read it: No such file"},
    {"binary",
     {{"a.kicad_sch", std::string("(kicad_sch \0\x01\x02)", 15)}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "binary"},
    {"truncated_list",
     {{"a.kicad_sch", "(kicad_sch (version 1)\n" + Good + "\n(symbol (lib_id"}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "ends inside 3 open lists (truncated?)"},
    {"truncated_string",
     {{"a.kicad_sch", "(kicad_sch\n(symbol (property \"Reference\" \"R1)))"}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "line 2: a string is not closed"},
    {"other_kicad_file",
     {{"a.kicad_sch", "(kicad_pcb (version 20211014))"}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "not a KiCad schematic"},
    {"kicad5_schematic",
     {{"a.sch", "EESchema Schematic File Version 4\nLIBS:power\n"}},
     "a.sch",
     "a.sch",
     "",
     "KiCad 5 or older"},
    {"no_s_expression",
     {{"a.kicad_sch", "R1 10k\n"}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "does not start with '('"},
    {"empty_file", {{"a.kicad_sch", "\n"}}, "a.kicad_sch", "a.kicad_sch", "", "empty"},
    {"text_after_the_list",
     {{"a.kicad_sch", Schematic(Good) + ")"}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "more text after the end"},
    {"nested_too_deep",
     {{"a.kicad_sch", "(kicad_sch " + std::string(300, '(')}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "nested more than 200 deep"},
    {"no_resistor",
     {{"a.kicad_sch", Schematic(Resistor("C1", "100n") + Resistor("RV1", "10k"))}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "holds no resistor with a value"},
    {"no_resistor_value",
     {{"a.kicad_sch", Schematic(Resistor("R1", "DNP") + Resistor("R2", "R"))}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "holds no resistor with a value"},
    {"csv_without_value_column",
     {{"b.csv", "Reference,Qty\nR1,1\n"}},
     "b.csv",
     "b.csv",
     "",
     "names a column of references"},
    {"csv_quote_left_open",
     {{"b.csv", "Reference,Value\nR1,\"10k\n"}},
     "b.csv",
     "b.csv",
     "",
     "line 2: a quoted field is not closed"},
    {"csv_binary", {{"b.csv", "Reference,Value\nR1,10k\x01\n"}}, "b.csv", "b.csv", "", "binary"},
    {"csv_without_resistor",
     {{"b.csv", "Reference,Value\nC1,100n\nRV1,10k\n"}},
     "b.csv",
     "b.csv",
     "",
     "holds no resistor"},
    {"sheet_missing",
     {{"d/a.kicad_sch", Schematic(Good + Sheet("gone.kicad_sch"))}},
     "d/a.kicad_sch",
     "d/gone.kicad_sch",
     "d/a.kicad_sch",
     "cannot read this sheet: No such file"},
    {"sheet_outside_the_folder",
     {{"d/a.kicad_sch", Schematic(Good + Sheet("../x.kicad_sch"))}, {"x.kicad_sch", Schematic(Good)}},
     "d/a.kicad_sch",
     "d/a.kicad_sch",
     "",
     "line 2: sheet '../x.kicad_sch': its file lies outside"},
    {"sheet_deeper_then_outside",
     {{"a.kicad_sch", Schematic(Good + Sheet("s/b.kicad_sch"))},
      {"s/b.kicad_sch", Schematic(Sheet("../../c"))}},
     "a.kicad_sch",
     "s/b.kicad_sch",
     "a.kicad_sch",
     "lies outside the design's folder"},
    {"sheet_absolute",
     {{"a.kicad_sch", Schematic(Good + Sheet("/etc/passwd"))}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "absolute path"},
    {"sheet_drive_letter",
     {{"a.kicad_sch", Schematic(Good + Sheet("C:\\\\x.kicad_sch"))}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "absolute path"},
    {"sheet_folder",
     {{"a.kicad_sch", Schematic(Good + Sheet("sub/"))}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "names a folder"},
    {"sheet_control_character",
     {{"a.kicad_sch", Schematic(Good + Sheet("x\\n.kicad_sch"))}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "line 2: sheet: its file name holds control characters"},
    {"sheet_without_file",
     {{"a.kicad_sch", Schematic(Good + "(sheet (at 0 0) (property \"Sheet name\" \"s\"))")}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "line 2: a sheet names no file"},
    {"sheet_truncated",
     {{"a.kicad_sch", Schematic(Good + Sheet("s.kicad_sch"))}, {"s.kicad_sch", "(kicad_sch (symbol"}},
     "a.kicad_sch",
     "s.kicad_sch",
     "a.kicad_sch",
     "truncated"},
    {"larger_than_four_mib",
     {{"a.kicad_sch", Schematic(Good + std::string(4 * 1024 * 1024, ' '))}},
     "a.kicad_sch",
     "a.kicad_sch",
     "",
     "larger than 4 MiB"},
};

class DesignRefusal : public testing::TestWithParam<RefusalRow> {};

TEST_P(DesignRefusal, names_the_file_and_what_is_wrong) {
    const RefusalRow& row = GetParam();
    const DesignReading design = ReadDesign(row.design, MemoryFiles(row.files));
    EXPECT_EQ(design.ErrorFile, row.errorFile);
    EXPECT_EQ(design.ErrorIncludedBy, row.includedBy);
    EXPECT_NE(design.Error.find(row.message), std::string::npos) << design.Error;
    EXPECT_EQ(design.Error.find('\n'), std::string::npos) << "one line: " << design.Error;
    // A refused design yields nothing, not even what was read before the fault: in sheet_truncated
    // the root's R1 is good and is still not handed out.
    EXPECT_TRUE(design.Parts.empty());
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignRefusal, testing::ValuesIn(RefusalRows), RowName{});

TEST(DesignHierarchy, reads_a_sheet_once_however_it_is_named_and_follows_subfolders) {
    // Each file points back at one already read: top names itself, b names top with a backslash as
    // separator, and c names b. Without recognising them the reader would go round until a bound
    // stopped it. The second spelling of b must not add a second 2k either.
    const DesignReading design = ReadDesign(
        "p/top.kicad_sch",
        MemoryFiles({{"p/top.kicad_sch", Schematic(Resistor("R1", "1k") + Sheet("top.kicad_sch") +
                                                   Sheet("a/b.kicad_sch") + Sheet("./a/../a/b.kicad_sch"))},
                     {"p/a/b.kicad_sch",
                      Schematic(Resistor("R2", "2k") + Sheet("c.kicad_sch") + Sheet("..\\\\top.kicad_sch"))},
                     {"p/a/c.kicad_sch", Schematic(Resistor("R3", "3k") + Sheet("../a/b.kicad_sch"))}}));
    ASSERT_EQ(design.Error, "");
    // In the order they are first reached, with the folder in front and the detours removed.
    EXPECT_EQ(design.Files,
              (std::vector<std::string>{"p/top.kicad_sch", "p/a/b.kicad_sch", "p/a/c.kicad_sch"}));
    EXPECT_EQ(Listing(design, "p/"), (std::vector<std::string>{"1k R1 @top.kicad_sch", "2k R2 @a/b.kicad_sch",
                                                               "3k R3 @a/c.kicad_sch"}));
}

// A chain of sheet files: top, s1, s2, ... each naming the next. Built by appending: GCC 12
// warns wrongly about chains of string +.
std::string Numbered(const char* before, std::size_t number, const char* after) {
    std::string text = before;
    text += std::to_string(number);
    text += after;
    return text;
}

// SheetChain(3) gives top with R1 = 1 naming s1, s1 with R2 = 2 naming s2, and s2 with R3 = 3
// naming nothing. Every file has a resistor and a value of its own, so the parts found tell how
// many files were read.
std::map<std::string, std::string> SheetChain(std::size_t files) {
    std::map<std::string, std::string> chain;
    for (std::size_t i = 0; i < files; ++i) {
        const std::string name = i == 0 ? std::string("top.kicad_sch") : Numbered("s", i, ".kicad_sch");
        std::string body = Resistor(Numbered("R", i + 1, ""), Numbered("", i + 1, ""));
        if (i + 1 < files)
            body += Sheet(Numbered("s", i + 1, ".kicad_sch"));
        chain[name] = Schematic(body);
    }
    return chain;
}

// The root counts towards the bound: a chain of MostSheets files is top and MostSheets - 1 sheets
// below it.
TEST(DesignBounds, takes_256_sheet_files_and_refuses_a_257th) {
    const DesignReading most = ReadDesign("top.kicad_sch", MemoryFiles(SheetChain(MostSheets)));
    EXPECT_EQ(most.Error, "");
    EXPECT_EQ(most.Parts.size(), MostSheets);
    const DesignReading more = ReadDesign("top.kicad_sch", MemoryFiles(SheetChain(MostSheets + 1)));
    // The design is named here, not the sheet that goes over, since the hierarchy as a whole is
    // too large.
    EXPECT_EQ(more.ErrorFile, "top.kicad_sch");
    EXPECT_EQ(more.Error, "a hierarchy of more than 256 sheet files");
}

TEST(DesignBounds, refuses_sheets_over_64_mib_together) {
    // Each file is padded to a little under 4 MiB, so the bound on a single file doesn't apply.
    // The spaces leave out 1000 bytes and the text adds only some 200, so sixteen files stay about
    // 12 kB below 64 MiB and the seventeenth, s16, goes over.
    std::map<std::string, std::string> files = SheetChain(17);
    for (auto& [name, text] : files)
        text += std::string(4 * 1024 * 1024 - 1000, ' ');
    const DesignReading design = ReadDesign("top.kicad_sch", MemoryFiles(files));
    EXPECT_EQ(design.ErrorFile, "s16.kicad_sch");
    EXPECT_EQ(design.Error, "the sheets hold more than 64 MiB together");
}

TEST(DesignBounds, refuses_more_than_100000_resistors) {
    std::string csv = "Ref,Value\n\"";
    // A single row with one quoted field of blank-separated references, so the bound must count
    // references and not rows. The text is about 690 kB, well below 4 MiB, and can't be refused
    // for its size instead.
    for (std::size_t i = 1; i <= MostDesignResistors + 1; ++i)
        csv += Numbered("R", i, " ");
    csv += "\",10k\n";
    const DesignReading design = ReadDesign("big.csv", MemoryFiles({{"big.csv", csv}}));
    EXPECT_EQ(design.ErrorFile, "big.csv");
    EXPECT_NE(design.Error.find("more than 100000 resistor references"), std::string::npos) << design.Error;
}

// A folder of its own under the system's temporary folder, removed at the end.
class DiskDesign : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps runs side by side apart. A killed run may have left a folder
        // under the same number, so it is removed before use.
        root_ = fs::temp_directory_path() / ("ohmpair-design-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // The designs go into project, which leaves root_ itself as a place outside the design's
        // folder.
        fs::create_directories(root_ / "project");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = root_ / name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned. The folder in the name must exist already.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path root_;
};

TEST_F(DiskDesign, refuses_a_sheet_that_is_no_regular_file_without_waiting_on_it) {
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here: a reader that simply opened the sheet would hang the test. The pipe is named
    // before the folder, so it is the one reported.
    ASSERT_EQ(::mkfifo((root_ / "project/pipe.kicad_sch").c_str(), 0600), 0);
    fs::create_directories(root_ / "project/folder.kicad_sch");
    const std::string top =
        Write("project/top.kicad_sch", Schematic(Good + Sheet("pipe.kicad_sch") + Sheet("folder.kicad_sch")));
    const DesignReading design = ReadDesign(top, DiskFiles(top));
    EXPECT_EQ(design.ErrorFile, (root_ / "project/pipe.kicad_sch").string());
    EXPECT_NE(design.Error.find("not a regular file"), std::string::npos) << design.Error;
}

TEST_F(DiskDesign, refuses_a_sheet_linked_to_a_file_outside_the_folder) {
    // A readable schematic with a resistor, so only its place can be the reason for the refusal.
    Write("secret.kicad_sch", Schematic(Resistor("R9", "9k")));
    fs::create_symlink(root_ / "secret.kicad_sch", root_ / "project/link.kicad_sch");
    const std::string top = Write("project/top.kicad_sch", Schematic(Good + Sheet("link.kicad_sch")));
    const DesignReading design = ReadDesign(top, DiskFiles(top));
    // The link's path is reported, as the design names it, not the file it leads to.
    EXPECT_EQ(design.ErrorFile, (root_ / "project/link.kicad_sch").string());
    EXPECT_NE(design.Error.find("outside the design's folder"), std::string::npos) << design.Error;
}

TEST_F(DiskDesign, follows_a_link_that_stays_in_the_folder) {
    Write("project/real.kicad_sch", Schematic(Resistor("R2", "2k2")));
    // A relative target is resolved from the link's own folder, so this leads to
    // project/real.kicad_sch. The listing still shows the resistor under the link's name.
    fs::create_symlink("real.kicad_sch", root_ / "project/link.kicad_sch");
    const std::string top = Write("project/top.kicad_sch", Schematic(Good + Sheet("link.kicad_sch")));
    const DesignReading design = ReadDesign(top, DiskFiles(top));
    ASSERT_EQ(design.Error, "");
    EXPECT_EQ(Listing(design, (root_ / "project/").string()),
              (std::vector<std::string>{"1k R1 @top.kicad_sch", "2k2 R2 @link.kicad_sch"}));
}

// KiCad's demo projects (Debian's kicad-demos).
bool DemosInstalled() { return fs::is_directory(Demos); }

struct DemoRow {
    const char* name;
    const char* file;
    std::size_t files;
    std::vector<std::string> listing; // every line, or those that must be among them
    bool whole;                       // listing is the whole listing
    friend void PrintTo(const DemoRow& row, std::ostream* os) { *os << row.name; }
};

// A row that isn't whole needs only the lines that show its point, and their order doesn't matter.
const DemoRow DemoRows[] = {
    // One sheet file placed twice: read once; the root's instance list gives the second
    // placement's references (R13 to R22) and the decimal commas 5,6K and 4,7K.
    {"complex_hierarchy",
     "complex_hierarchy/complex_hierarchy.kicad_sch",
     2,
     {"47 R5 R15 R25 R27 @ampli_ht.kicad_sch", "470 R3 R13 @ampli_ht.kicad_sch",
      "1k R8 R9 R18 R19 R23 R24 @ampli_ht.kicad_sch", "4k7 R11 R21 @ampli_ht.kicad_sch",
      "5k6 R10 R20 @ampli_ht.kicad_sch", "22k R6 R7 R16 R17 @ampli_ht.kicad_sch",
      "220k R4 R12 R14 R22 R26 R28 @ampli_ht.kicad_sch"},
     true},
    // Sheet fields named in French ("Fichier de feuille"); 3,3 and 4K7 in the xilinx sheet.
    {"translated_sheet_fields",
     "kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_sch",
     3,
     {"3R3 R302 @xilinx.kicad_sch", "4k7 R301 @xilinx.kicad_sch",
      "4k7 R211 R212 R213 R214 @in_out_conn.kicad_sch", "1M R125 @kit-dev-coldfire-xilinx_5213.kicad_sch"},
     false},
    // Two sheets, one without resistors; the root holds none itself.
    {"flat_hierarchy",
     "flat_hierarchy/flat_hierarchy.kicad_sch",
     3,
     {"220 R18 @pic_programmer.kicad_sch", "470 R12 R13 R14 R21 @pic_programmer.kicad_sch",
      "1k R8 @pic_programmer.kicad_sch", "2k2 R9 R19 R20 @pic_programmer.kicad_sch",
      "5k1 R10 @pic_programmer.kicad_sch", "6k2 R15 @pic_programmer.kicad_sch",
      "10k R1 R2 R3 R4 R5 R6 R7 @pic_programmer.kicad_sch", "22k R11 R17 @pic_programmer.kicad_sch",
      "62k R16 @pic_programmer.kicad_sch"},
     true},
    // Seven sheet files under one root.
    {"video",
     "video/video.kicad_sch",
     8,
     {"68 R39 R40 R41 @modul.kicad_sch", "75 R42 R43 R44 R45 R46 R47 @esvideo.kicad_sch"},
     false},
};

class DemoDesign : public testing::TestWithParam<DemoRow> {};

TEST_P(DemoDesign, yields_the_resistors_kicad_shows) {
    // Skips where the demos aren't installed, so their absence doesn't count as a failure.
    // GTEST_SKIP returns from the test, so nothing below runs.
    if (!DemosInstalled())
        GTEST_SKIP() << "KiCad's demo projects are not in " << Demos << " (apt-get install kicad-demos)";
    const DemoRow& row = GetParam();
    const std::string path = Demos + "/" + row.file;
    const DesignReading design = ReadDesign(path, DiskFiles(path));
    ASSERT_EQ(design.Error, "");
    EXPECT_EQ(design.Files.size(), row.files);
    // Sheets are listed relative to the folder of the root schematic, not to Demos.
    const std::string folder = fs::path(path).parent_path().string() + "/";
    const std::vector<std::string> listing = Listing(design, folder);
    if (row.whole) {
        EXPECT_EQ(listing, row.listing);
    } else {
        // Each line is looked for separately, and a missing one is printed.
        for (const std::string& line : row.listing)
            EXPECT_NE(std::find(listing.begin(), listing.end(), line), listing.end()) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, DemoDesign, testing::ValuesIn(DemoRows), RowName{});

TEST(DemoDesigns, a_design_without_resistors_is_refused) {
    if (!DemosInstalled())
        GTEST_SKIP() << "KiCad's demo projects are not in " << Demos << " (apt-get install kicad-demos)";
    const std::string path = Demos + "/electric/electric.kicad_sch";
    const DesignReading design = ReadDesign(path, DiskFiles(path));
    // Having no resistor is a fault of the whole design, so the path given is the one named.
    EXPECT_EQ(design.ErrorFile, path);
    EXPECT_NE(design.Error.find("holds no resistor"), std::string::npos) << design.Error;
}

// Every demo schematic, opened alone as a design: read, or refused only for having no
// resistor; never another refusal.
TEST(DemoDesigns, every_demo_schematic_reads) {
    if (!DemosInstalled())
        GTEST_SKIP() << "KiCad's demo projects are not in " << Demos << " (apt-get install kicad-demos)";
    std::size_t schematics = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Demos)) {
        if (entry.path().extension() != ".kicad_sch")
            continue;
        ++schematics;
        // A file that is a sheet elsewhere is read as a root here, with its own folder as the
        // limit for the sheets it names.
        const std::string path = entry.path().string();
        const DesignReading design = ReadDesign(path, DiskFiles(path));
        if (!design.Error.empty()) {
            EXPECT_NE(design.Error.find("holds no resistor"), std::string::npos)
                << path << ": " << design.Error;
        }
    }
    // Without a lower limit, an empty or moved demo folder would pass with no schematic checked.
    EXPECT_GE(schematics, 30u);
}

} // namespace
} // namespace ohmpair
