// ohmpair-cli best and divider at the edges of what they take, through the command line's
// entry point: every row is either refused (exit status 2, one line saying why) or answered
// with figures that are all finite, as a table whose columns each keep one form (plain or
// exponent) and as JSON without null where a figure belongs.
#include "run.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::cli {
namespace {

// Which inputs a divider row has: its JSON says null for the figures that need the others.
enum class Supply { None, Vin, Vref };

struct ExtremeRow {
    const char* name;
    std::vector<std::string_view> arguments;
    const char* refusal; // a piece of the one-line message; nullptr when figures are expected
    Supply supply = Supply::None;
    friend void PrintTo(const ExtremeRow& row, std::ostream* os) { *os << row.name; }
};

const ExtremeRow Rows[] = {
    // best: targets from 1 µΩ to 1 PΩ.
    {"best_below_the_double_range", {"best", "1e-320"}, "is not between 1 \xC2\xB5\xCE\xA9 and 1 P\xCE\xA9"},
    {"best_subnormal_target",
     {"best", "1e-310", "--json"},
     "is not between 1 \xC2\xB5\xCE\xA9 and 1 P\xCE\xA9"},
    {"best_just_below_a_micro_ohm", {"best", "0.99999e-6"}, "is not between"},
    {"best_just_above_a_peta_ohm", {"best", "1.00001e15"}, "is not between"},
    {"best_beyond_doubles", {"best", "1e400"}, "is not between 1 \xC2\xB5"},
    {"best_zero", {"best", "0"}, "is not a positive finite resistance"},
    {"best_full_tolerance", {"best", "1k", "--tolerance", "100"}, "is not a percentage from 0 to below 100"},
    {"best_a_micro_ohm", {"best", "1e-6", "--parts", "3"}, nullptr},
    {"best_a_peta_ohm", {"best", "1e15", "--parts", "3"}, nullptr},
    {"best_above_ten_megohms", {"best", "9.5M", "--top", "20"}, nullptr},
    {"best_near_the_top_of_the_values",
     {"best", "2.9G", "--parts", "3", "--max", "1G", "--top", "20"},
     nullptr},
    {"best_near_the_bottom_of_the_values",
     {"best", "0.0034", "--parts", "3", "--min", "0.01", "--series", "E192", "--top", "20"},
     nullptr},
    {"best_tiny_error_beside_large_ones", {"best", "1000.00000001", "--top", "10"}, nullptr},
    {"best_almost_full_tolerance", {"best", "1k", "--tolerance", "99.9999999"}, nullptr},
    {"best_tiniest_tolerance", {"best", "1k", "--tolerance", "1e-98"}, nullptr},
    {"best_one_value_far_below", {"best", "1e15", "--series", "E3", "--min", "1G", "--max", "1G"}, nullptr},
    // divider: ratios from 1e-30, voltages and currents from 1e-100 to 1e100.
    {"divider_ratio_below_the_range", {"divider", "0.99e-30"}, "is below 1e-30"},
    {"divider_total_beyond_doubles", {"divider", "0.5", "--total-max", "1e400"}, "1e-100 and 1e100"},
    {"divider_total_below_the_range", {"divider", "0.5", "--total-min", "1e-400"}, "1e-100 and 1e100"},
    {"divider_supply_beyond_the_range", {"divider", "--vin", "1e101", "--vout", "1"}, "from 1e-100 to 1e100"},
    {"divider_current_below_the_range",
     {"divider", "--vin", "12", "--vout", "3.3", "--max-current", "1e-101"},
     "from 1e-100 to 1e100"},
    {"divider_smallest_ratio", {"divider", "1e-30"}, nullptr},
    {"divider_ratio_a_hair_below_one", {"divider", "0.999999999999999"}, nullptr},
    {"divider_two_a_leg_at_the_smallest_ratio",
     {"divider", "1e-30", "--parts-per-leg", "2", "--series", "E6", "--total-min", "0", "--total-max", "inf"},
     nullptr},
    {"divider_largest_supply", {"divider", "--vin", "1e100", "--vout", "1e99"}, nullptr, Supply::Vin},
    {"divider_smallest_supply", {"divider", "--vin", "3e-100", "--vout", "1e-100"}, nullptr, Supply::Vin},
    {"divider_smallest_current_bound",
     {"divider", "--vin", "2e-100", "--vout", "1e-100", "--max-current", "1e-100"},
     nullptr,
     Supply::Vin},
    {"divider_largest_current_bound",
     {"divider", "--vin", "1e100", "--vout", "0.5e100", "--max-current", "1e100", "--top", "20"},
     nullptr,
     Supply::Vin},
    {"divider_widest_totals",
     {"divider", "--vin", "12", "--vout", "3.3", "--total-min", "1e-100", "--total-max", "1e100", "--top",
      "20"},
     nullptr,
     Supply::Vin},
    {"divider_feedback_at_the_smallest_ratio",
     {"divider", "--vref", "1e-100", "--vout", "1e-70"},
     nullptr,
     Supply::Vref},
    {"divider_feedback_largest_output",
     {"divider", "--vref", "1e99", "--vout", "1e100"},
     nullptr,
     Supply::Vref},
    {"divider_almost_full_tolerance",
     {"divider", "0.5", "--tolerance", "99.9999999", "--top", "20"},
     nullptr},
    {"divider_tiniest_tolerance", {"divider", "11/40", "--tolerance", "1e-98", "--top", "20"}, nullptr},
};

class ExtremeFigures : public testing::TestWithParam<ExtremeRow> {};

// The cells of a table line: columns are two blanks or more apart; cells hold single blanks.
std::vector<std::string> Cells(const std::string& line) {
    static const std::regex gap(" {2,}");
    const std::string trimmed = std::regex_replace(line, std::regex("^ +"), "");
    std::vector<std::string> cells;
    std::copy(std::sregex_token_iterator(trimmed.begin(), trimmed.end(), gap, -1),
              std::sregex_token_iterator(), std::back_inserter(cells));
    return cells;
}

void ExpectFiniteTable(const std::string& out) {
    static const std::regex notANumber(R"((^|[^A-Za-z])(inf|nan)([^A-Za-z]|$))", std::regex::icase);
    EXPECT_FALSE(std::regex_search(out, notANumber)) << out;
    std::vector<std::vector<std::string>> rows;
    std::size_t start = out.find('\n') + 1; // past the line that restates the request
    for (std::size_t end = 0; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        rows.push_back(Cells(out.substr(start, end - start)));
    if (rows.size() < 2)
        return; // "No divider fits the total range."
    static const std::regex exponent("[0-9]e[-+][0-9]");
    for (std::size_t column = 0; column < rows[0].size(); ++column) {
        const bool first = std::regex_search(rows[1].at(column), exponent);
        for (std::size_t r = 1; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), rows[0].size()) << out;
            EXPECT_EQ(std::regex_search(rows[r][column], exponent), first)
                << "column '" << rows[0][column] << "' switches form in\n"
                << out;
        }
    }
}

void ExpectFiniteJson(const std::string& out, Supply supply, bool divider) {
    EXPECT_EQ(out.find("inf"), std::string::npos) << out;
    EXPECT_EQ(out.find("nan"), std::string::npos) << out;
    // A key is null only where the row has no input to work it out from.
    std::set<std::string> absent;
    if (divider) {
        absent = {"ratio", "vref", "max_current", "total_max"};
        if (supply != Supply::Vin)
            absent.insert({"vin", "current", "power_top", "power_bottom"});
        if (supply == Supply::None)
            absent.insert({"vout", "vout_band"});
        if (supply == Supply::Vref)
            absent.erase("vref");
    }
    static const std::regex null(R"re("([a-z_]+)":null)re");
    for (auto match = std::sregex_iterator(out.begin(), out.end(), null); match != std::sregex_iterator();
         ++match)
        EXPECT_TRUE(absent.count((*match)[1].str()) == 1) << (*match)[1] << " is null in\n" << out;
}

TEST_P(ExtremeFigures, are_refused_or_finite_in_one_form) {
    const ExtremeRow& row = GetParam();
    const bool divider = row.arguments[0] == "divider";
    const RunResult table = cli::Run(row.arguments);
    if (row.refusal) {
        EXPECT_EQ(table.ExitStatus, ExitRefused);
        EXPECT_EQ(table.Out, "");
        EXPECT_EQ(table.Err.rfind("ohmpair-cli: ", 0), 0U) << table.Err;
        EXPECT_NE(table.Err.find(row.refusal), std::string::npos) << table.Err;
        EXPECT_EQ(table.Err.find('\n'), table.Err.size() - 1) << table.Err;
        return;
    }
    EXPECT_TRUE(table.ExitStatus == ExitResult || table.ExitStatus == ExitNoPair) << table.Err;
    EXPECT_EQ(table.Err, "");
    ExpectFiniteTable(table.Out);

    std::vector<std::string_view> arguments = row.arguments;
    arguments.emplace_back("--json");
    const RunResult json = cli::Run(arguments);
    EXPECT_EQ(json.ExitStatus, table.ExitStatus);
    EXPECT_NE(json.Out.find("\"results\":[{"), std::string::npos) << json.Out;
    ExpectFiniteJson(json.Out, row.supply, divider);
}

INSTANTIATE_TEST_SUITE_P(Cli, ExtremeFigures, testing::ValuesIn(Rows), RowName{});

} // namespace
} // namespace ohmpair::cli
