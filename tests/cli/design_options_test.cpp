// --design and --list-values of ohmpair-cli best and divider, run in-process: what a listing
// shows, each refusal, and the searches over a design against the same searches over the
// stock file its listing is.
#include "run.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace ohmpair::cli {
namespace {

namespace fs = std::filesystem;

// Both folders are fixed by the build. The tables below keep the short forms "@/" and "demos/",
// and the tests put the real folders in when they run.
const std::string Fixtures = OHMPAIR_DESIGN_FIXTURES;
const std::string Demos = OHMPAIR_KICAD_DEMOS;

// "@/" in an argument or an expected text stands for the fixtures' folder.
std::string Expand(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The mark is replaced wherever it stands, so "--design=@/x" works as well as "@/x". At
        // the last character substr gives a single one, which cannot match, and a lone "@" is
        // copied.
        if (text.substr(i, 2) == "@/") {
            out += Fixtures + "/";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The views point into `arguments`, which outlives the call to Run.
RunResult RunWith(const std::vector<std::string>& arguments) {
    std::vector<std::string_view> views(arguments.begin(), arguments.end());
    return Run(views);
}

// `out` leaves out the heading line, which the test puts in front of it.
struct ListingRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* out;
    friend void PrintTo(const ListingRow& row, std::ostream* os) { *os << row.name; }
};

// The heading starts with "#", so the whole listing can be fed back through --stock, as
// DesignAsStock does.
constexpr const char* Heading = "# value\t# references\tfile (a stock list: --stock reads it)\n";

// Lines go by rising value, and the references that share a value and a file share a line. The
// range includes its ends: --max 10k keeps 10k, while 220 and 100k drop out. A value found in two
// designs gets a line for each file, as 4k7 does. A target on the command line filters nothing.
const ListingRow ListingRows[] = {
    {"schematic_with_sheet",
     {"best", "--design", "@/amplifier.kicad_sch", "--list-values"},
     "220\t# R22\t@/sub/filter.kicad_sch\n"
     "2k2\t# R21 R31\t@/sub/filter.kicad_sch\n"
     "4k7\t# R2\t@/amplifier.kicad_sch\n"
     "10k\t# R1 R8 R18\t@/amplifier.kicad_sch\n"
     "100k\t# R7\t@/amplifier.kicad_sch\n"},
    {"range_and_exclusions_apply",
     {"best", "--design=@/amplifier.kicad_sch", "--list-values", "--min", "1k", "--max", "10k", "--exclude",
      "4k7"},
     "2k2\t# R21 R31\t@/sub/filter.kicad_sch\n"
     "10k\t# R1 R8 R18\t@/amplifier.kicad_sch\n"},
    {"two_designs_by_value",
     {"divider", "--design", "@/bom_semicolon.csv", "--list-values", "--design", "@/bom_kicad.csv", "--max",
      "5k"},
     "0R47\t# R12-R15\t@/bom_semicolon.csv\n"
     "1k5\t# R40\t@/bom_semicolon.csv\n"
     "2k2\t# R21 R22 R23\t@/bom_kicad.csv\n"
     "4k7\t# R1 R4 R7\t@/bom_semicolon.csv\n"
     "4k7\t# R2\t@/bom_kicad.csv\n"},
    {"a_target_may_stand",
     {"best", "4k7", "--design", "@/bom_kicad.csv", "--list-values"},
     "2k2\t# R21 R22 R23\t@/bom_kicad.csv\n"
     "4k7\t# R2\t@/bom_kicad.csv\n"
     "10k\t# R1 R8\t@/bom_kicad.csv\n"
     "100k\t# R7\t@/bom_kicad.csv\n"},
};

class DesignListing : public testing::TestWithParam<ListingRow> {};

TEST_P(DesignListing, lists_values_references_and_files) {
    const ListingRow& row = GetParam();
    std::vector<std::string> arguments;
    // Arguments and expected text go through the same Expand, so the paths printed must be spelled
    // as they were given.
    for (const std::string& argument : row.arguments)
        arguments.push_back(Expand(argument));
    const RunResult result = RunWith(arguments);
    EXPECT_EQ(result.ExitStatus, ExitResult);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, Heading + Expand(row.out));
}

INSTANTIATE_TEST_SUITE_P(Cli, DesignListing, testing::ValuesIn(ListingRows), RowName{});

// `err` is the complete error output with the program's name and the newline, and `exitStatus`
// tells a refused command line from a search left without values.
struct RefusalRow {
    const char* name;
    std::vector<std::string> arguments;
    int exitStatus;
    const char* err;
    friend void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }
};

// A clash of options is reported as such, whatever the files named are: design_and_stock gets no
// word about s.txt. One unreadable design refuses the run even when the one before it can be read.
// In range_leaves_no_value the smallest value of the list is 0R47, above the maximum of 0.1, so
// the status is ExitNoPair.
const RefusalRow RefusalRows[] = {
    {"design_and_series",
     {"best", "1k", "--design", "@/bom_kicad.csv", "--series", "E12"},
     ExitRefused,
     "ohmpair-cli: options '--design' and '--series' exclude each other: the values come from the designs\n"},
    {"design_and_stock",
     {"divider", "0.5", "--stock", "s.txt", "--design", "@/bom_kicad.csv"},
     ExitRefused,
     "ohmpair-cli: options '--design' and '--stock' exclude each other: the values come from the designs\n"},
    {"list_without_design",
     {"best", "--list-values", "--series", "E12"},
     ExitRefused,
     "ohmpair-cli: --list-values needs --design: it lists the values read from designs\n"},
    {"list_with_json",
     {"best", "--design", "@/bom_kicad.csv", "--list-values", "--json"},
     ExitRefused,
     "ohmpair-cli: --list-values lists the designs' values as text; leave out --json\n"},
    {"list_with_batch",
     {"divider", "--design", "@/bom_kicad.csv", "--list-values", "--batch"},
     ExitRefused,
     "ohmpair-cli: --list-values lists the designs' values as text; leave out --batch\n"},
    {"empty_design_name",
     {"best", "1k", "--design", ""},
     ExitRefused,
     "ohmpair-cli: option '--design' needs a value\n"},
    {"design_missing",
     {"best", "1k", "--design", "@/gone.kicad_sch"},
     ExitRefused,
     "ohmpair-cli: design file '@/gone.kicad_sch': cannot read it: No such file or directory\n"},
    {"second_design_broken",
     {"best", "1k", "--design", "@/bom_kicad.csv", "--design", "@/sub"},
     ExitRefused,
     "ohmpair-cli: design file '@/sub': cannot read it: Is a directory\n"},
    {"range_leaves_no_value",
     {"divider", "0.5", "--design", "@/sub/../bom_semicolon.csv", "--max", "0.1"},
     ExitNoPair,
     "ohmpair-cli: no divider: the designs have no values left in the range\n"},
};

class DesignRefusal : public testing::TestWithParam<RefusalRow> {};

TEST_P(DesignRefusal, says_why_on_one_line_and_prints_nothing) {
    const RefusalRow& row = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments)
        arguments.push_back(Expand(argument));
    const RunResult result = RunWith(arguments);
    EXPECT_EQ(result.ExitStatus, row.exitStatus);
    // Nothing may reach the normal output, not even the heading of a listing that is refused.
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, Expand(row.err));
}

INSTANTIATE_TEST_SUITE_P(Cli, DesignRefusal, testing::ValuesIn(RefusalRows), RowName{});

// A folder of its own for files a test writes, removed at the end.
class DesignFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Ids come round again, so whatever an earlier run left under this name is
        // removed before the folder is made.
        folder_ = fs::temp_directory_path() / ("ohmpair-cli-design-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = folder_ / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the command under test opens it. Binary mode keeps the newlines as given. The
        // stream makes no folders: one named in `name` must exist already.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path folder_;
};

TEST_F(DesignFiles, a_broken_sheet_is_named_with_the_file_that_names_it) {
    // The sheet is given by its bare file name and is found beside the file that names it. Its
    // text stops inside the string "1k, and the message has to name both files, since only the top
    // one was on the command line.
    const std::string top = Write("top.kicad_sch", "(kicad_sch (sheet (property \"Sheet name\" \"s\") "
                                                   "(property \"Sheet file\" \"s.kicad_sch\")))");
    const std::string sheet = Write("s.kicad_sch", "(kicad_sch (symbol (property \"Value\" \"1k");
    const RunResult result = RunWith({"best", "1k", "--design", top});
    EXPECT_EQ(result.ExitStatus, ExitRefused);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "ohmpair-cli: design file '" + sheet + "' (a sheet named in '" + top +
                              "'): line 1: a string is not closed before the end of the file (truncated?)\n");
}

TEST_F(DesignFiles, control_characters_in_a_file_name_stay_escaped_in_the_listing) {
    // Write does not create this subfolder, so it has to be there first.
    fs::create_directories(folder_ / "a\nb");
    const std::string csv = Write("a\nb/bom.csv", "Ref,Value\nR1,1k\n");
    const RunResult result = RunWith({"best", "--design", csv, "--list-values"});
    EXPECT_EQ(result.ExitStatus, ExitResult);
    // The newline in the folder name comes out as the four characters \x0A. Printed raw, it would
    // split the row, and the rest of the path would stand on a line of its own, outside the
    // comment, when --stock reads the listing.
    EXPECT_EQ(result.Out, std::string(Heading) + "1k\t# R1\t" + folder_.string() + "/a\\x0Ab/bom.csv\n");
}

// The same search over a design and over the stock file its listing is gives the same
// answer, but for the name of the value set.
struct DifferentialRow {
    // `command` starts with the subcommand, which the test also uses alone to ask for the listing.
    const char* name;
    const char* design;               // "@/" the fixtures, "demos/" KiCad's demo projects
    std::vector<std::string> command; // without the value set
    friend void PrintTo(const DifferentialRow& row, std::ostream* os) { *os << row.name; }
};

// The last row has no --json, so it covers the table, where the value set is named in running
// text.
const DifferentialRow DifferentialRows[] = {
    {"fixture_three_resistors",
     "@/amplifier.kicad_sch",
     {"best", "3k3", "--parts", "3", "--top", "20", "--json"}},
    {"fixture_bom_series_only",
     "@/bom_semicolon.csv",
     {"best", "6k", "--parts", "3", "--topology", "series", "--json"}},
    {"fixture_divider",
     "@/bom_kicad.csv",
     {"divider", "0.275", "--parts-per-leg", "2", "--top", "10", "--json"}},
    {"demo_complex_hierarchy",
     "demos/complex_hierarchy/complex_hierarchy.kicad_sch",
     {"best", "12k", "--parts", "3", "--top", "20", "--json"}},
    {"demo_translated_fields",
     "demos/kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_sch",
     {"best", "123.4", "--parts", "3", "--json"}},
    {"demo_divider",
     "demos/video/video.kicad_sch",
     {"divider", "--vin", "12", "--vout", "3.3", "--parts-per-leg", "2", "--json"}},
    {"demo_table", "demos/flat_hierarchy/flat_hierarchy.kicad_sch", {"best", "7k", "--parts", "2"}},
};

// DesignFiles is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DesignAsStock : public DesignFiles, public testing::WithParamInterface<DifferentialRow> {};

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST_P(DesignAsStock, searches_the_same_values) {
    const DifferentialRow& row = GetParam();
    std::string design = Expand(row.design);
    if (design.starts_with("demos/")) {
        // Without the demo projects these rows are skipped, not failed; the fixture rows run in
        // any case.
        if (!fs::is_directory(Demos))
            GTEST_SKIP() << "KiCad's demo projects are not in " << Demos << " (apt-get install kicad-demos)";
        // substr(5) drops "demos" but keeps the slash: "demos/video/video.kicad_sch" becomes the
        // demo folder plus "/video/video.kicad_sch".
        design = Demos + design.substr(5);
    }
    const RunResult listing = RunWith({row.command[0], "--design", design, "--list-values"});
    // Without a listing there is no stock file to compare with, so the test stops here.
    ASSERT_EQ(listing.ExitStatus, ExitResult) << listing.Err;
    const std::string stock = Write("stock.txt", listing.Out);

    std::vector<std::string> fromDesign = row.command;
    fromDesign.insert(fromDesign.end(), {"--design", design});
    std::vector<std::string> fromStock = row.command;
    fromStock.insert(fromStock.end(), {"--stock", stock});
    const RunResult a = RunWith(fromDesign);
    const RunResult b = RunWith(fromStock);
    EXPECT_EQ(a.ExitStatus, ExitResult) << a.Err;
    EXPECT_EQ(a.ExitStatus, b.ExitStatus);
    EXPECT_EQ(a.Err, b.Err);
    // If the output named no value set, the replacements below could change nothing and the
    // comparison would not notice.
    ASSERT_NE(a.Out.find("design"), std::string::npos);
    // Only the stock answer is rewritten, in the two places a name can stand: the JSON field and
    // the text between commas above the table. All other bytes, figures and order included, must
    // agree.
    EXPECT_EQ(a.Out, Replaced(Replaced(b.Out, "\"series\":\"stock\"", "\"series\":\"design\""), ", stock, ",
                              ", design, "));
}

INSTANTIATE_TEST_SUITE_P(Cli, DesignAsStock, testing::ValuesIn(DifferentialRows), RowName{});

} // namespace
} // namespace ohmpair::cli
