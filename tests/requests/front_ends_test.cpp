// The same texts through the three front ends: ohmpair-cli's arguments, the web page's fields
// and Ohmpair Finder's form are each accepted or refused alike, with the same message.
#include "best_command.h"
#include "divider_command.h"
#include "divider_query.h"
#include "json_text.h"
#include "named_texts.h"
#include "network_query.h"
#include "page_answer.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {
namespace {

// One field's text; the other fields hold what makes a complete request of its kind.
struct FrontEndRow {
    // Becomes part of the test's name, so it has to be unique and limited to letters, digits and
    // underscores.
    std::string name;
    std::string field; // the CLI's option without dashes
    std::string text;
    std::string problem; // as shown at the field; empty when accepted
};

// googletest prints a parameter through this operator, so a failure names the row.
std::ostream& operator<<(std::ostream& out, const FrontEndRow& row) { return out << row.name; }

// Decides for all three helpers whether a row makes a divider request or a network request. A new
// field has to be handled here and in each helper, where the last branch catches any name not
// listed.
bool DividerField(std::string_view field) {
    return field == "vin" || field == "vout" || field == "total-min" || field == "total-max";
}

// The problem ohmpair-cli reports, as shown at the field: after the program's name.
std::string CliProblem(const FrontEndRow& row) {
    // A named variable because the argument lists hold string views; a temporary string would be
    // gone before the parser reads it.
    const std::string option = "--" + row.field;
    std::string error;
    if (DividerField(row.field)) {
        std::vector<std::string_view> arguments = {option, row.text};
        // The field under test comes first, and a required option is added only if it is not that
        // field. For "vin" the list is --vin, the row's text, --vout, 3.3, so no option appears
        // twice.
        if (row.field != "vin")
            arguments.insert(arguments.end(), {"--vin", "12"});
        if (row.field != "vout")
            arguments.insert(arguments.end(), {"--vout", "3.3"});
        error = cli::ParseDividerArguments(arguments).Error;
    } else {
        std::vector<std::string_view> arguments = {row.text};
        // The target is the one field without an option name. Any other field needs a valid target
        // before it, or its own message would be masked by a missing target.
        if (row.field != "target")
            arguments = {"1k", option, row.text};
        error = cli::ParseBestArguments(arguments).Error;
    }
    const std::string_view program = "ohmpair-cli: ";
    // The program name is cut off because the other two front ends do not show it. substr would
    // throw if an error were shorter than that prefix.
    return error.empty() ? error : requests::AtField(std::string_view(error).substr(program.size()));
}

// The problem the page marks at the field, or "" when it marks none.
std::string PageProblem(const FrontEndRow& row) {
    web::PageInputs inputs;
    inputs.Target = "1k";
    // Sets up a complete divider request, so that a reported problem can come only from the row's
    // own text, which is written over one of these fields below.
    if (DividerField(row.field)) {
        inputs.Mode = "divider";
        inputs.Given = "vin";
        inputs.Vin = "12";
        inputs.Vout = "3.3";
    }
    // Pairs the CLI's option names with members of the inputs, so one loop can overwrite the field
    // under test.
    const std::pair<std::string_view, std::string web::PageInputs::*> fields[] = {
        {"target", &web::PageInputs::Target},
        {"tolerance", &web::PageInputs::Tolerance},
        {"exclude", &web::PageInputs::Exclude},
        {"min", &web::PageInputs::Min},
        {"vin", &web::PageInputs::Vin},
        {"vout", &web::PageInputs::Vout},
        {"total-min", &web::PageInputs::TotalMin},
        {"total-max", &web::PageInputs::TotalMax}};
    std::string key;
    for (const auto& [name, member] : fields) {
        if (name == row.field) {
            inputs.*member = row.text;
            // The page's keys have no hyphen: total-min is looked up as totalmin.
            key = name == "total-min" ? "totalmin" : name == "total-max" ? "totalmax" : std::string(name);
        }
    }
    const std::string answer = web::PageAnswer(inputs);
    const std::string opening = requests::JsonString(key) + ":";
    // The search starts at the "problems" object, since the same key may occur earlier in the
    // answer. If that object is absent, the start is npos and the search finds nothing.
    const std::size_t at = answer.find(opening, answer.find("\"problems\":{"));
    // A match after the "problem" key lies outside the object of field problems and does not
    // count. Where that key is missing, find returns npos and the comparison is false.
    if (at == std::string::npos || at > answer.find("\"problem\":"))
        return {};
    const std::size_t begin = at + opening.size();
    const std::string rest = answer.substr(begin);
    // The message is the JSON string up to the next unescaped quote.
    std::size_t end = 1;
    // Index 0 is the opening quote, so the scan starts at 1. A quote after a backslash belongs to
    // the message, as around 4.7 kΩ in the examples.
    while (end < rest.size() && !(rest[end] == '"' && rest[end - 1] != '\\'))
        ++end;
    std::string message;
    // Drops each backslash and keeps the character behind it, so the message compares equal to the
    // plain text in the row.
    for (std::size_t i = 1; i < end; ++i) {
        if (rest[i] == '\\' && i + 1 < end)
            ++i;
        message += rest[i];
    }
    return message;
}

// Qt converts to and from UTF-8 here, so Ω and µ in a row survive the round trip. Each branch
// starts from a valid form, replaces one field and then reads the problem of that same field; a
// problem reported at another field would not be seen.
std::string FinderProblem(const FrontEndRow& row) {
    const QString text = QString::fromStdString(row.text);
    QString problem;
    if (DividerField(row.field)) {
        DividerForm form;
        form.Given = DividerGiven::VinVout;
        form.Vin = QStringLiteral("12");
        form.Vout = QStringLiteral("3.3");
        if (row.field == "vin")
            form.Vin = text;
        else if (row.field == "vout")
            form.Vout = text;
        else if (row.field == "total-min")
            form.TotalMin = text;
        else
            form.TotalMax = text;
        const DividerQuery query = ReadDividerForm(form);
        problem = row.field == "vin"         ? query.VinProblem
                  : row.field == "vout"      ? query.VoutProblem
                  : row.field == "total-min" ? query.TotalMinProblem
                                             : query.TotalMaxProblem;
    } else {
        NetworkForm form;
        form.Target = QStringLiteral("1k");
        if (row.field == "target")
            form.Target = text;
        else if (row.field == "tolerance")
            form.Tolerance = text;
        else if (row.field == "exclude")
            form.Excluded = text;
        else
            form.Min = text;
        const NetworkQuery query = ReadNetworkForm(form);
        problem = row.field == "target"      ? query.TargetProblem
                  : row.field == "tolerance" ? query.ToleranceProblem
                  : row.field == "exclude"   ? query.ExcludedProblem
                                             : query.MinProblem;
    }
    return problem.toStdString();
}

class FrontEnds : public testing::TestWithParam<FrontEndRow> {};

// EXPECT lets all three comparisons run, and the labels show which front end differs.
TEST_P(FrontEnds, accept_and_refuse_alike_with_the_same_message) {
    const FrontEndRow& row = GetParam();
    EXPECT_EQ(CliProblem(row), row.problem) << "ohmpair-cli";
    EXPECT_EQ(PageProblem(row), row.problem) << "the page";
    EXPECT_EQ(FinderProblem(row), row.problem) << "the finder";
}

// The quotes around the last example matter to the page, whose JSON has to escape them;
// PageProblem must bring them back.
const std::string Examples = " (for example 4321, 4k7, 4.7e3, 0R47 or \"4.7 k\xCE\xA9\")";

// An empty last string means accepted. For the list "4k7, x" the message quotes only 'x', the item
// at fault. The upper limit of a percentage is exclusive, so 100 is refused. 1e999 is larger than
// any double, yet it must be reported as out of range and not as misspelt, while "inf" is valid
// for the upper total.
INSTANTIATE_TEST_SUITE_P(
    Rows, FrontEnds,
    testing::Values(
        FrontEndRow{"value_in_rkm", "target", "4k7", ""},
        FrontEndRow{"value_with_its_unit", "target", "4.7 k\xCE\xA9", ""},
        FrontEndRow{"value_misspelt", "target", "4k7x", "'4k7x' is not a value" + Examples},
        FrontEndRow{"target_beyond_the_range", "target", "1e999",
                    "'1e999' is not between 1 \xC2\xB5\xCE\xA9 and 1 P\xCE\xA9 (1e-6 to 1e15 \xCE\xA9)"},
        FrontEndRow{"percentage_with_its_sign", "tolerance", "5%", ""},
        FrontEndRow{"percentage_with_a_blank_and_its_sign", "tolerance", "5 %", ""},
        FrontEndRow{"percentage_bare", "tolerance", "0.5", ""},
        FrontEndRow{"percentage_of_a_hundred", "tolerance", "100",
                    "'100' is not a percentage from 0 to below 100 (for example 5%)"},
        FrontEndRow{"list_with_commas", "exclude", "4k7,10k", ""},
        FrontEndRow{"list_with_blanks_after_commas", "exclude", "4k7, 10k", ""},
        FrontEndRow{"list_with_a_bad_value", "exclude", "4k7, x", "'x' is not a value" + Examples},
        FrontEndRow{"range_end_below_its_limit", "min", "1 m\xCE\xA9",
                    "'1 m\xCE\xA9' is outside 10 m\xCE\xA9 to 1 G\xCE\xA9"},
        FrontEndRow{"supply_in_volts", "vin", "12 V", ""},
        FrontEndRow{"supply_beyond_its_limit", "vin", "1e300",
                    "'1e300' is not a positive voltage (from 1e-100 to 1e100)"},
        FrontEndRow{"output_as_a_current", "vout", "3 A", "'3 A' is not a voltage"},
        FrontEndRow{"total_beyond_its_limit", "total-min", "1e-300",
                    "'1e-300' is neither 0 nor between 1e-100 and 1e100 \xCE\xA9"},
        FrontEndRow{"total_without_limit", "total-max", "inf", ""}),
    RowName());

} // namespace
} // namespace ohmpair
