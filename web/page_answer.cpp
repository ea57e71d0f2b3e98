/*
 * Turns the page's fields into a resistor search and its result into JSON. An address goes through
 * DecodeQuery into PageInputs, either checked with notes by ReadAddress or unchecked by
 * InputsFromQuery. PageAnswer first checks the fields that later code branches on, then hands over
 * to the network, divider or formula outcome. Each outcome builds request texts, has the request
 * layer read them, prepares the value set, checks limits, searches, and writes report and table.
 * The steps share an Outcome, and one that stops early leaves its Json empty. The Fields table
 * ties parameter names, PageInputs members and request texts together, so its rows steer nearly
 * every step.
 */
#include "page_answer.h"

#include "divider_request.h"
#include "formula_request.h"
#include "json_text.h"
#include "named_texts.h"
#include "network_request.h"
#include "network_shape.h"
#include "network_text.h"
#include "shortest_text.h"
#include "table_text.h"
#include "value_options.h"
#include "value_set.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace ohmpair::web {
namespace {

using requests::Cat;
using requests::JsonString;
using requests::NamedTexts;

// The page lists the ten best.
constexpr std::string_view Top = "10";

// Every field: its parameter name, its member and, for a text of the request, the text's
// name in the request layer.
struct FieldInfo {
    std::string_view Name;
    std::string PageInputs::*Member;
    // Empty for a field that is not passed on as it stands: mode, given and series choose a
    // branch, while let and stock are read by code of their own.
    std::string_view Text;
};

// The row order is also the order of the texts in a request and of the members in AddressJson. The
// size must match the rows, since missing rows would leave entries with a null Member. PageAnswer
// dereferences what FindField returns for mode, given and series, so those three rows must stay.
constexpr std::array<FieldInfo, 21> Fields = {{
    {"mode", &PageInputs::Mode, ""},
    {"target", &PageInputs::Target, "target"},
    {"parts", &PageInputs::Parts, "parts"},
    {"topology", &PageInputs::Topology, "topology"},
    {"given", &PageInputs::Given, ""},
    {"ratio", &PageInputs::Ratio, "ratio"},
    {"vin", &PageInputs::Vin, "vin"},
    {"vout", &PageInputs::Vout, "vout"},
    {"vref", &PageInputs::Vref, "vref"},
    {"legparts", &PageInputs::LegParts, "parts-per-leg"},
    {"totalmin", &PageInputs::TotalMin, "total-min"},
    {"totalmax", &PageInputs::TotalMax, "total-max"},
    {"current", &PageInputs::Current, "max-current"},
    {"f", &PageInputs::Formula, "formula"},
    {"let", &PageInputs::Let, ""},
    {"series", &PageInputs::Series, ""},
    {"stock", &PageInputs::Stock, ""},
    {"exclude", &PageInputs::Exclude, "exclude"},
    {"min", &PageInputs::Min, "min"},
    {"max", &PageInputs::Max, "max"},
    {"tolerance", &PageInputs::Tolerance, "tolerance"},
}};

// A field by its parameter's name, or by the name ohmpair-cli gives its option ("total-min" for
// "totalmin"), so an address may be written either way.
const FieldInfo* FindField(std::string_view name) {
    // A parameter without a name, as in "=5", must find nothing. Without the test for an empty
    // name it would match the first row whose Text is empty, which is mode.
    const auto found = std::find_if(Fields.begin(), Fields.end(), [name](const FieldInfo& field) {
        return field.Name == name || (!name.empty() && field.Text == name);
    });
    return found == Fields.end() ? nullptr : &*found;
}

// Whether a field takes part in the inputs' request.
bool InUse(std::string_view name, const PageInputs& inputs) {
    // A mode other than divider or formula counts as the network mode here, so the network fields
    // are the ones left when both flags are false.
    const bool divider = inputs.Mode == "divider";
    const bool formula = inputs.Mode == "formula";
    if (name == "target") {
        // The target is shared by the network and the formula; a divider takes its aim from ratio,
        // vin, vout and vref instead.
        return !divider;
    }
    if (name == "parts" || name == "topology") {
        return !divider && !formula;
    }
    if (name == "f" || name == "let") {
        return formula;
    }
    if (name == "given" || name == "legparts" || name == "totalmin" || name == "totalmax") {
        return divider;
    }
    if (name == "ratio") {
        return divider && inputs.Given == "ratio";
    }
    if (name == "vin" || name == "current") {
        return divider && inputs.Given == "vin";
    }
    if (name == "vref") {
        return divider && inputs.Given == "vref";
    }
    if (name == "vout") {
        // Vout goes with either voltage, so it is in use for "vin" and for "vref" and only drops
        // out when the ratio itself is given.
        return divider && inputs.Given != "ratio";
    }
    if (name == "stock") {
        return inputs.Series == "stock";
    }
    // What gets here belongs to each mode: mode, series, exclude, min, max and tolerance.
    return true;
}

// The value 0 to 15 of a hexadecimal digit in either case, or -1, which Decoded uses to tell a
// real escape from a plain percent sign.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Undoes the encoding of a query's name or value: '+' is a space and %XX a byte. A '%' without two
// hexadecimal digits after it stays as it is, so "5%" remains "5%" and a hand-written address
// still reads.
std::string Decoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, which is '+'. The byte is appended directly and not
            // looked at again, so an encoded plus does not turn into a space.
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            // Skips the two digits; the loop's own step then passes the '%'.
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The field a request layer's text belongs to, by the text's name.
const FieldInfo* FieldOfText(std::string_view text) {
    // Names such as "top", "series", "stock" and "let" stand in no row's Text, so they give null
    // and the caller must place their problem elsewhere.
    const auto found = std::find_if(Fields.begin(), Fields.end(),
                                    [text](const FieldInfo& field) { return field.Text == text; });
    return found == Fields.end() ? nullptr : &*found;
}

// The request's texts: the fields in use that hold text, the page's own list length, and
// the JSON the page reads its report from.
NamedTexts RequestTexts(const PageInputs& inputs) {
    // A reading reports its problems by position in this list, so callers must keep the list in
    // this order and may only append to it before the texts are read.
    NamedTexts texts = {{"top", std::string(Top)}, {"json", ""}};
    if (inputs.Series == "stock") {
        // Only marks where the values come from. Values reads the pasted text from inputs.Stock
        // itself, and the chosen files for a design from inputs.DesignFiles.
        texts.push_back({"stock", "pasted"});
    } else if (inputs.Series == "design") {
        texts.push_back({"design", "chosen"});
    } else {
        texts.push_back({"series", inputs.Series});
    }
    for (const FieldInfo& field : Fields) {
        const std::string& text = inputs.*field.Member;
        // A field that its mode does not use may still hold text from before. Leaving it out here
        // keeps, say, an old vin from reaching a divider request whose ratio is given.
        if (!field.Text.empty() && !text.empty() && InUse(field.Name, inputs)) {
            texts.push_back({std::string(field.Text), text});
        }
    }
    return texts;
}

// The value and the scale stay whole numbers in an exact fraction, so the only rounding is the one
// to the nearest double. The cast to unsigned needs a value that is not negative.
std::string Ohms(MicroOhms value) {
    return ShortestText(NearestDouble(Fraction{BigUnsigned(static_cast<std::uint64_t>(value)),
                                               BigUnsigned(static_cast<std::uint64_t>(MicroOhmsPerOhm))}));
}

// A figure that does not exist becomes an empty cell, so each row of the sheet keeps the same
// number of columns.
std::string Optional(const std::optional<double>& value) { return value ? ShortestText(*value) : ""; }

// Quotes and escapes each text; an empty list gives "[]". Texts that are JSON already must not go
// through here, or they would be quoted a second time.
std::string JsonArray(const std::vector<std::string>& texts) {
    std::string json = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        json += Cat({i > 0 ? "," : "", JsonString(texts[i])});
    }
    return json += "]";
}

// The kind of the network decides how many entries of Resistors count; entries past PartCount are
// not read.
std::vector<std::string> PartTexts(const Network& net) {
    std::vector<std::string> parts;
    for (int p = 0; p < PartCount(net.Kind); ++p) {
        parts.push_back(ResistorText(net.Resistors[static_cast<std::size_t>(p)]));
    }
    return parts;
}

// The network's shape for the schematic: a resistor as its text, a join as ["s", ...] for
// series or ["p", ...] for parallel, its members in written order.
std::string ShapeJson(const ShapePart& part, const Network& net) {
    // A leaf ends the recursion. Its Place is the index into the network's Resistors, so tree and
    // network must be of the same kind.
    if (part.What == ShapePart::Join::Resistor)
        return JsonString(ResistorText(net.Resistors[static_cast<std::size_t>(part.Place)]));
    // The letter is the array's first element, so each member can put a comma before itself. A in
    // series with B and C in parallel comes out as ["s","A",["p","B","C"]].
    std::string json = part.What == ShapePart::Join::Series ? "[\"s\"" : "[\"p\"";
    for (const ShapePart& member : part.Parts)
        json += Cat({",", ShapeJson(member, net)});
    return json += "]";
}

std::string ShapeJson(const Network& net) { return ShapeJson(ShapeOf(net.Kind).Tree, net); }

// Each leg of a divider is a network of its own, so the page gets the same topology, parts and
// shape for the top as for the bottom.
std::string LegJson(const Network& leg) {
    return Cat({"{\"topology\":", JsonString(TopologyName(leg.Kind)),
                ",\"parts\":", JsonArray(PartTexts(leg)), ",\"shape\":", ShapeJson(leg), "}"});
}

// The answer's fields that follow the report: the table, the copy texts and the sheet.
struct Table {
    // The heading of the table shown on the page; the sheet carries its own column names.
    std::vector<std::string> Heading;
    std::vector<std::string> Rows; // each row's JSON object
    // The cells for copying, with the column names as the first row. TSV and CSV are both made
    // from it.
    std::vector<std::vector<std::string>> Sheet;
};

// Writes the tail of the answer: it starts with a comma because the report stands before it, and
// its last '}' closes the object that PageAnswer opens. Anything added to the answer after the
// table has to go in before that brace.
std::string TableJson(const Table& table) {
    std::string json = Cat({",\"heading\":", JsonArray(table.Heading), ",\"rows\":["});
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        // A row is a finished JSON object, so it is joined as it is and not quoted again.
        json += Cat({r > 0 ? "," : "", table.Rows[r]});
    }
    return json +=
           Cat({"],\"tsv\":", JsonString(requests::SheetText(table.Sheet, requests::Sheet::Tsv)),
                ",\"csv\":", JsonString(requests::SheetText(table.Sheet, requests::Sheet::Csv)), "}"});
}

// Builds two forms of each result: the cells and line that the page shows, made by the request
// layer, and a sheet row with the shortest text of each double and the exact value beside it.
Table NetworkTable(const std::vector<NetworkResult>& results) {
    Table table;
    table.Heading = requests::BestTableHeading();
    // Names and order must match the ten cells pushed for each result below; nothing checks that
    // the two agree.
    table.Sheet.push_back({"rank", "network", "topology", "resistors", "value", "value_exact",
                           "error_percent", "worst_low", "worst_high", "spread_percent"});
    // Worked out from all the results before the first row is written, because each row is
    // formatted by the same columns.
    const requests::BestColumns columns = requests::BestTableColumns(results);
    for (std::size_t r = 0; r < results.size(); ++r) {
        const Network& net = results[r].Net;
        const std::vector<std::string> cells = requests::BestTableRow(r + 1, results[r], columns);
        table.Rows.push_back(Cat({"{\"cells\":", JsonArray(cells), ",\"parts\":", JsonArray(PartTexts(net)),
                                  ",\"shape\":", ShapeJson(net),
                                  ",\"line\":", JsonString(requests::NetworkLine(cells)), "}"}));
        // The resistors share one cell, in plain ohms with a space between them, so the number of
        // columns does not depend on the number of parts.
        std::string resistors;
        for (int p = 0; p < PartCount(net.Kind); ++p) {
            resistors += Cat({p > 0 ? " " : "", Ohms(net.Resistors[static_cast<std::size_t>(p)])});
        }
        const NetworkFigures& f = results[r].Figures;
        table.Sheet.push_back({std::to_string(r + 1), NetworkText(net), std::string(TopologyName(net.Kind)),
                               resistors, ShortestText(f.Value), ExactValueText(net),
                               ShortestText(f.ErrorPercent), ShortestText(f.WorstLow),
                               ShortestText(f.WorstHigh), ShortestText(f.SpreadPercent)});
    }
    return table;
}

// The divider's counterpart of NetworkTable, with a network for each leg. The target goes into
// heading and rows alike, so both must be given the same one.
Table DividerTable(const std::vector<DividerResult>& results, const requests::DividerTarget& target) {
    Table table;
    table.Heading = requests::DividerTableHeading(target);
    // These fifteen names stand in the order of the cells pushed below; a column added here needs
    // its cell at the same place.
    table.Sheet.push_back({"rank", "top", "bottom", "ratio", "ratio_exact", "error_percent", "worst_low",
                           "worst_high", "vout", "vout_low", "vout_high", "total", "current", "power_top",
                           "power_bottom"});
    const requests::DividerColumns columns = requests::DividerTableColumns(results);
    for (std::size_t r = 0; r < results.size(); ++r) {
        const DividerResult& result = results[r];
        const std::vector<std::string> cells = requests::DividerTableRow(r + 1, result, target, columns);
        table.Rows.push_back(Cat({"{\"cells\":", JsonArray(cells), ",\"top\":", LegJson(result.Top),
                                  ",\"bottom\":", LegJson(result.Bottom), ",\"line\":",
                                  JsonString(requests::HeadedLine(table.Heading, cells)), "}"}));
        const DividerFigures& f = result.Figures;
        // The voltages, current and powers can be absent and then leave their cells empty, while
        // ratio, error, worst cases and total are there for each result.
        table.Sheet.push_back(
            {std::to_string(r + 1), NetworkText(result.Top), NetworkText(result.Bottom),
             ShortestText(f.Ratio), FractionText(ExactDividerRatio(result.Top, result.Bottom)),
             ShortestText(f.ErrorPercent), ShortestText(f.WorstLow), ShortestText(f.WorstHigh),
             Optional(f.Vout), Optional(f.VoutLow), Optional(f.VoutHigh), ShortestText(f.Total),
             Optional(f.Current), Optional(f.TopPower), Optional(f.BottomPower)});
    }
    return table;
}

Table FormulaTable(const requests::SolveRequest& request, const std::vector<FormulaResult>& results) {
    Table table;
    table.Heading = requests::SolveTableHeading(request);
    // The sheet's width depends on the formula: the rank, one column for each variable, then seven
    // figures. A formula with two variables has 1 + 2 + 7 = 10 columns.
    std::vector<std::string> sheetHeading = {"rank"};
    sheetHeading.insert(sheetHeading.end(), request.Formula.Variables.begin(),
                        request.Formula.Variables.end());
    for (const char* column :
         {"value", "value_exact", "error", "error_exact", "error_percent", "worst_low", "worst_high"}) {
        sheetHeading.emplace_back(column);
    }
    table.Sheet.push_back(std::move(sheetHeading));
    const requests::SolveColumns columns = requests::SolveTableColumns(results);
    for (std::size_t r = 0; r < results.size(); ++r) {
        const FormulaResult& result = results[r];
        const std::vector<std::string> cells = requests::SolveTableRow(r + 1, result, columns);
        table.Rows.push_back(Cat({"{\"cells\":", JsonArray(cells), ",\"line\":",
                                  JsonString(requests::HeadedLine(table.Heading, cells)), "}"}));
        std::vector<std::string> line = {std::to_string(r + 1)};
        // The values stand in the order of the formula's variables, which is what puts each one
        // under its own name in the heading.
        for (const MicroOhms value : result.Values) {
            line.push_back(Ohms(value));
        }
        // The seven cells after the variables, in the order of the names listed above: the value
        // and the error each as a double and as an exact fraction, then the error in percent and
        // the worst cases.
        line.insert(line.end(), {ShortestText(result.ValueApprox), SignedFractionText(result.Value),
                                 ShortestText(result.ErrorApprox), SignedFractionText(result.Error),
                                 Optional(result.ErrorPercent), ShortestText(result.WorstLow),
                                 ShortestText(result.WorstHigh)});
        table.Sheet.push_back(std::move(line));
    }
    return table;
}

// Takes off at most one line feed at the end, so the next JSON field can follow the report
// directly.
std::string WithoutLineFeed(std::string text) {
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// The report and the table for fields that read well; the problems of the fields, the
// problem of the fields together or the reason for an empty set otherwise.
struct Outcome {
    // Kept in the order found. The field is a parameter name, "design" for the chosen files, or
    // "let-" and a constant's name for a single constant.
    std::vector<std::pair<std::string, std::string>> Problems; // field, message
    // Holds only the first problem that belongs to no single field; later ones are dropped.
    std::string Problem;
    // Tells the reader what to do or why there is nothing to show, without marking a field as
    // wrong.
    std::string Empty;
    std::string Names; // a formula's names and constants, from ",\"names\":" on
    std::string Json;  // from ",\"report\":" to the end
};

// The problems the layer found: each at its field, or, found only once every field read
// well, for the fields together. True when there is none and the request is complete.
bool Take(const requests::TextsReading& reading, std::size_t textCount, Outcome& outcome) {
    // The index is a text's place in the request. One at or past textCount points at no text that
    // was sent, and a text without a row, such as the series, has no field to be marked; both go
    // to the common problem.
    for (const requests::FieldProblem& problem : reading.Problems) {
        const FieldInfo* field = FieldOfText(problem.Field);
        if (problem.Index < textCount && field) {
            outcome.Problems.emplace_back(field->Name, requests::AtField(problem.Message));
        } else if (outcome.Problem.empty()) {
            outcome.Problem = requests::AtField(problem.Message);
        }
    }
    // The callers dereference the reading's request only after this is true.
    return reading.Ok();
}

// The values of the design the page holds, as ohmpair-cli --design reads them from disk.
std::optional<requests::PreparedValues> DesignValues(const PageInputs& inputs,
                                                     const requests::ValueOptions& options,
                                                     std::string_view what, Outcome& outcome) {
    // Having no files yet is not a mistake in a field, so it is reported as something to do and
    // not as a problem.
    if (inputs.DesignFiles.empty()) {
        outcome.Empty = "choose a design's files (.kicad_sch or .csv) to search its values";
        return std::nullopt;
    }
    ChosenDesign design = ReadChosenDesign(inputs.DesignFiles);
    if (!design.Problem.empty()) {
        outcome.Problems.emplace_back("design", requests::AtField(design.Problem));
        return std::nullopt;
    }
    requests::PreparedValues values = requests::PrepareDesignValues(options, std::move(design.Designs));
    // A design can read well and still leave no values for the search, which is told apart here
    // from a design that cannot be read.
    if (values.Set.Values.empty()) {
        outcome.Empty = requests::NoValuesLeft(what, values);
        return std::nullopt;
    }
    return values;
}

// The value set the fields name; nothing, with the outcome filled in, when there is none.
std::optional<requests::PreparedValues> Values(const PageInputs& inputs,
                                               const requests::ValueOptions& options, std::string_view what,
                                               Outcome& outcome) {
    // The common way to the values for all three modes. PageAnswer has already refused an unknown
    // series name, so what is neither "design" nor "stock" is a standard series. The caller's
    // words in what, such as "no divider", go into the message for an empty set.
    if (inputs.Series == "design") {
        return DesignValues(inputs, options, what, outcome);
    }
    std::optional<requests::PreparedValues> values;
    if (inputs.Series == "stock") {
        std::string problem;
        const std::optional<std::vector<StockEntry>> entries = requests::ReadStockText(inputs.Stock, problem);
        if (!entries) {
            // A stock text that cannot be read is marked at its field, while one that reads but
            // leaves no values ends in the message for an empty set below.
            outcome.Problems.emplace_back("stock", std::move(problem));
            return std::nullopt;
        }
        values = requests::PrepareStockValues(options, *entries);
    } else {
        std::string error; // a series has no text that could be wrong
        values = requests::PrepareValues(options, nullptr, error);
    }
    if (values->Set.Values.empty()) {
        outcome.Empty = requests::NoValuesLeft(what, *values);
        return std::nullopt;
    }
    return values;
}

// Reads, prepares, checks and searches in that order. Each early return has put its reason into
// the outcome and leaves Json empty, which PageAnswer replaces with an empty table.
Outcome NetworkOutcome(const PageInputs& inputs) {
    Outcome outcome;
    const NamedTexts texts = RequestTexts(inputs);
    const requests::NetworkReading reading = requests::ReadNetworkTexts(texts);
    if (!Take(reading, texts.size(), outcome)) {
        return outcome;
    }
    const requests::BestRequest& request = *reading.Request;
    std::optional<requests::PreparedValues> values = Values(inputs, request, "no network", outcome);
    if (!values) {
        return outcome;
    }
    // Has to come before the values are moved into the setup, and before the search, so that a
    // request it refuses is never run.
    if (std::string problem = requests::FourPartsProblem(request, *values); !problem.empty()) {
        outcome.Problem = std::move(problem);
        return outcome;
    }
    // The values are moved away here; from this line on the set is reached through setup.Set.
    const requests::BestSetup setup = requests::MakeBestSetup(request, std::move(*values));
    // A copy, because the target is filled in for this one search while the setup itself is still
    // needed unchanged for the report.
    NetworkRequest search = setup.Search;
    search.Target = request.Target;
    const std::vector<NetworkResult> results = SearchBestNetworks(search, setup.Set);
    const std::string report =
        WithoutLineFeed(requests::BestJson(request.TargetText, request.Target, setup, results));
    outcome.Json = Cat({",\"report\":", report, TableJson(NetworkTable(results))});
    return outcome;
}

// Follows the same steps as NetworkOutcome, but keeps its values in place, since the search and
// the report both read them afterwards.
Outcome DividerOutcome(const PageInputs& inputs) {
    Outcome outcome;
    const NamedTexts texts = RequestTexts(inputs);
    const requests::DividerReading reading = requests::ReadDividerTexts(texts);
    if (!Take(reading, texts.size(), outcome)) {
        return outcome;
    }
    const requests::DividerCommand& command = *reading.Command;
    const std::optional<requests::PreparedValues> values = Values(inputs, command, "no divider", outcome);
    if (!values) {
        return outcome;
    }
    // Checked before the search starts, as a set that reads well can still be refused for this
    // request.
    if (std::string problem = requests::PairsLimitProblem(command, *values); !problem.empty()) {
        outcome.Problem = std::move(problem);
        return outcome;
    }
    const requests::DividerTarget& target = *command.Target;
    std::string error;
    const std::optional<DividerRequest> request =
        requests::MakeDividerRequest(command, target, *values, error);
    // Fields that read well one by one can still fail to make a request together, so the message
    // belongs to no single field.
    if (!request) {
        outcome.Problem = error;
        return outcome;
    }
    const std::vector<DividerResult> results = SearchBestDividers(*request, values->Set);
    const std::string report = WithoutLineFeed(requests::DividerJson(command, target, *values, results));
    outcome.Json = Cat({",\"report\":", report, TableJson(DividerTable(results, target))});
    return outcome;
}

// An address written by hand names its quantities and leaves out which of them are given:
// the ratio, Vref and Vout (a feedback divider), or Vin and Vout, by the parameters present.
std::string GivenFromFields(const std::vector<std::string>& names) {
    // The names are parameter names as ReadAddress collects them, so "max-current" in the address
    // counts as "current" here.
    const auto has = [&names](std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // A ratio wins over the voltages, and an address without any of these names falls back to it.
    if (has("ratio") || !(has("vin") || has("vref") || has("vout") || has("current"))) {
        return "ratio";
    }
    // "vref" and "vout" give "vref"; "vout" alone, "current" alone, or "vin" beside "vref" give
    // "vin".
    return has("vref") && !has("vin") ? "vref" : "vin";
}

// How many unknown parameter names a note lists before "…", and how much of each.
constexpr std::size_t ShownUnknownNames = 3;
// Counted in bytes, so a name in a script with longer sequences shows fewer characters.
constexpr std::size_t ShownNameBytes = 24;

// A parameter's name cut to a few characters for a note, never inside a UTF-8 sequence.
std::string ShortName(std::string_view name) {
    if (name.size() <= ShownNameBytes) {
        return std::string(name);
    }
    // name[end] is the first byte to be cut off. While it is a continuation byte (10xxxxxx) the
    // cut would split a character, so it moves back. With a two-byte character at bytes 23 and 24,
    // end goes from 24 to 23 and the whole character is dropped.
    std::size_t end = ShownNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    return Cat({name.substr(0, end), "\xE2\x80\xA6"});
}

// 5000 as "5,000".
std::string CountText(std::size_t count) {
    std::string digits = std::to_string(count);
    // Works from the right, so a comma already inserted does not shift the places still to come:
    // "1234567" becomes "1234,567" and then "1,234,567". Up to three digits stay as they are.
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, 1, ',');
    }
    return digits;
}

// The let field's constants: NAME:VALUE separated by commas, each name's first.
std::vector<std::pair<std::string, std::string>> LetPairs(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // "A:1k, B, A:2k" gives A with "1k" and B with an empty value. The second A is dropped because
    // the first of a name counts, and items without a name are skipped.
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t colon = item.find(':');
        const std::string name(requests::Trimmed(item.substr(0, colon)));
        const std::string value(colon == std::string_view::npos ? std::string_view()
                                                                : requests::Trimmed(item.substr(colon + 1)));
        if (!name.empty() && std::none_of(pairs.begin(), pairs.end(),
                                          [&name](const auto& pair) { return pair.first == name; })) {
            pairs.emplace_back(name, value);
        }
    }
    return pairs;
}

// The problem of the only text, not what a request lacks beside it (a current needs a
// supply voltage): a field is checked alone.
std::string OwnProblem(const requests::TextsReading& reading) {
    // The checked text is the only one in its request and so has index 0; a problem at another
    // index is about something the request lacks.
    for (const requests::FieldProblem& problem : reading.Problems) {
        if (problem.Index == 0) {
            return problem.Message;
        }
    }
    return {};
}

// "A", "A and B", "A, B and C".
std::string ListText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t n = 0; n < names.size(); ++n) {
        // The separator depends on the place: none before the first name, " and " before the last,
        // a comma before those between.
        text += Cat({n == 0 ? "" : n + 1 == names.size() ? " and " : ", ", names[n]});
    }
    return text;
}

// Differs from the other modes in two ways: the names found in the formula are reported even when
// the rest fails, and each constant the formula uses travels as a request text of its own.
Outcome FormulaOutcome(const PageInputs& inputs) {
    Outcome outcome;
    const std::vector<std::pair<std::string, std::string>> lets = LetPairs(inputs.Let);
    // Only names with a value count as given; one whose value is still empty is treated as if it
    // were not there.
    std::vector<std::string> given;
    for (const auto& [name, value] : lets) {
        if (!value.empty()) {
            given.push_back(name);
        }
    }
    const requests::FormulaNames names = requests::ReadFormulaNames(inputs.Formula, given);
    // Set before any return, so the page learns the names and constants while values are still
    // missing. Both are null when the formula cannot be read, which differs from an empty list.
    outcome.Names =
        names.Problem.empty()
            ? Cat({",\"names\":", JsonArray(names.Names), ",\"constants\":", JsonArray(names.Constants)})
            : ",\"names\":null,\"constants\":null";
    // Values for names the formula does not use are kept in the field, not passed on: they
    // stay for when the formula names them again.
    NamedTexts texts = RequestTexts(inputs);
    // Runs parallel to texts: empty for the texts already there, then the constant's name for each
    // let text. The two must grow together, because a problem's index is looked up here to find
    // the constant it belongs to.
    std::vector<std::string> letOf(texts.size());
    std::vector<std::string> missing;
    for (const std::string& name : names.Constants) {
        const auto let = std::find_if(lets.begin(), lets.end(), [&name](const auto& pair) {
            return pair.first == name && !pair.second.empty();
        });
        // A constant without a usable value is only noted here; the loop goes on so that one
        // message can ask for all of them.
        if (let == lets.end()) {
            missing.push_back(name);
            continue;
        }
        texts.push_back({"let", Cat({name, "=", let->second})});
        letOf.push_back(name);
    }
    const requests::FormulaReading reading = requests::ReadFormulaTexts(texts);
    for (const requests::FieldProblem& problem : reading.Problems) {
        const FieldInfo* field = FieldOfText(problem.Field);
        if (problem.Field == "formula") {
            // A name without a value is asked for below, not marked as unknown.
            if (missing.empty()) {
                outcome.Problems.emplace_back("f", requests::AtField(problem.Message));
            }
        } else if (problem.Field == "let" && problem.Index < letOf.size()) {
            // The key names the constant, as in "let-Vref", so the problem can be shown at that
            // constant and not at the whole field.
            outcome.Problems.emplace_back(Cat({"let-", letOf[problem.Index]}),
                                          requests::AtField(problem.Message));
        } else if (problem.Index < texts.size() && field) {
            outcome.Problems.emplace_back(field->Name, requests::AtField(problem.Message));
        } else if (outcome.Problem.empty()) {
            outcome.Problem = requests::AtField(problem.Message);
        }
    }
    // Comes before the test of the reading, since a request that lacks constants may fail for that
    // reason alone. Problems already found in other fields stay in the outcome beside this
    // message.
    if (!missing.empty()) {
        outcome.Empty = Cat({"give ", ListText(missing), " a value"});
        return outcome;
    }
    if (!reading.Ok()) {
        return outcome;
    }
    const requests::SolveRequest& request = *reading.Request;
    const std::optional<requests::PreparedValues> values = Values(inputs, request, "no assignment", outcome);
    if (!values) {
        return outcome;
    }
    // Tested before the search, like the limits of the other modes.
    if (std::string problem = requests::AssignmentsProblem(request, *values); !problem.empty()) {
        outcome.Problem = requests::AtField(problem);
        return outcome;
    }
    FormulaRequest search;
    search.Target = request.Target;
    search.Top = request.Top;
    search.Tolerance = values->Tolerance;
    const std::vector<FormulaResult> results = SearchFormula(request.Formula, search, values->Set);
    // A set with values can still give no result here, and the reader is told why instead of being
    // shown an empty table.
    if (results.empty()) {
        outcome.Empty = "no assignment: every one divides by zero";
        return outcome;
    }
    const std::string report =
        WithoutLineFeed(requests::SolveJson(request, request.TargetText, request.Target, *values, results));
    outcome.Json = Cat({",\"report\":", report, TableJson(FormulaTable(request, results))});
    return outcome;
}

} // namespace

// Splits at '&' and '=' before decoding, so an encoded "%26" or "%3D" stays part of its value.
// "?a=1&&b&c=x=y" gives a with "1", b with an empty value and c with "x=y". Repeated names are all
// kept, in order.
std::vector<std::pair<std::string, std::string>> DecodeQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> parameters;
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            parameters.emplace_back(Decoded(pair.substr(0, equals)),
                                    equals == std::string_view::npos ? "" : Decoded(pair.substr(equals + 1)));
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    return parameters;
}

// Takes each value unchecked, and for a repeated name the last one stays. ReadAddress is the
// stricter way in: it checks the values and keeps the first.
PageInputs InputsFromQuery(std::string_view query) {
    PageInputs inputs;
    for (const auto& [name, value] : DecodeQuery(query)) {
        if (const FieldInfo* field = FindField(name)) {
            inputs.*field->Member = value;
        }
    }
    return inputs;
}

// Checks one field on its own and returns an empty text when it is fine. The field is given by its
// parameter name, as ReadAddress and PageAnswer do.
std::string FieldProblem(std::string_view field, std::string_view text) {
    const auto oneOf = [text](std::initializer_list<std::string_view> choices, std::string_view list) {
        return std::find(choices.begin(), choices.end(), text) != choices.end()
                   ? std::string()
                   : Cat({"'", text, "' is not ", list});
    };
    if (field == "mode") {
        return oneOf({"network", "divider", "formula"}, "network, divider or formula");
    }
    if (field == "given") {
        return oneOf({"ratio", "vin", "vref"}, "ratio, vin or vref");
    }
    if (field == "series") {
        return text == "stock" || text == "design" || SeriesFromName(text)
                   ? ""
                   : Cat({"'", text, "' is not one of E3, E6, E12, E24, E48, E96, E192, stock or design"});
    }
    // Stands after mode, given and series, which need one of their choices; any other known field
    // may be left empty.
    if (text.empty()) {
        return {};
    }
    if (field == "stock") {
        return requests::StockTextProblem(text);
    }
    if (field == "f") {
        return requests::AtField(requests::ReadFormulaNames(text, {}).Problem);
    }
    if (field == "let") {
        // Each constant alone, as the formula's request reads it.
        for (const auto& [name, value] : LetPairs(text)) {
            // Each constant gets a request of its own, so its text has index 0 and OwnProblem
            // finds its problem. The first bad constant ends the check.
            const NamedTexts let = {{"let", Cat({name, "=", value})}};
            if (std::string problem = OwnProblem(requests::ReadFormulaTexts(let)); !problem.empty()) {
                return requests::AtField(problem);
            }
        }
        return {};
    }
    const FieldInfo* info = FindField(field);
    if (!info || info->Text.empty()) {
        return "unknown field";
    }
    // The field's text alone, read as the request of its mode reads it.
    const NamedTexts texts = {{std::string(info->Text), std::string(text)}};
    // The fields that only the divider's reader knows. The rest, including exclude, min, max and
    // tolerance, which all modes share, are checked by the network's reader.
    const bool divider = field == "ratio" || field == "vin" || field == "vout" || field == "vref" ||
                         field == "current" || field == "legparts" || field == "totalmin" ||
                         field == "totalmax";
    const std::string problem = divider ? OwnProblem(requests::ReadDividerTexts(texts))
                                        : OwnProblem(requests::ReadNetworkTexts(texts));
    return requests::AtField(problem);
}

AddressReading ReadAddress(std::string_view query) {
    AddressReading reading;
    // Holds the rows' own names and not the spelling in the address, so "total-min" after
    // "totalmin" counts as a repeat.
    std::vector<std::string> seen;
    // Unknown and repeated parameters get one note each kind, where the first one stood: an
    // address with thousands of them still makes a short list. A note's place is kept + 1,
    // 0 for none.
    std::vector<std::string> unknown;
    std::size_t unknownCount = 0;
    std::size_t unknownNote = 0;
    // One counter and one note place for each row of Fields, both indexed by the row's position
    // there.
    std::array<std::size_t, Fields.size()> again{};
    std::array<std::size_t, Fields.size()> againNote{};
    const std::vector<std::pair<std::string, std::string>> parameters = DecodeQuery(query);
    // A formula's target is any number; the address may name the mode after it.
    const auto mode = std::find_if(parameters.begin(), parameters.end(),
                                   [](const auto& parameter) { return parameter.first == "mode"; });
    const bool formula = mode != parameters.end() && mode->second == "formula";
    for (const auto& parameter : parameters) {
        const std::string& name = parameter.first;
        const std::string& value = parameter.second;
        const FieldInfo* field = FindField(name);
        // Stays null for the first parameter of a known field; otherwise it points at the place of
        // the note that this kind of parameter shares.
        std::size_t* note = nullptr;
        if (!field) {
            ++unknownCount;
            if (unknown.size() < ShownUnknownNames) {
                unknown.push_back(ShortName(name));
            }
            note = &unknownNote;
        } else if (std::find(seen.begin(), seen.end(), field->Name) != seen.end()) {
            // FindField returns a pointer into Fields, so the difference is the row's index.
            const auto place = static_cast<std::size_t>(field - Fields.data());
            ++again[place];
            note = &againNote[place];
        }
        if (note) {
            if (*note == 0) {
                // Reserves an empty note to hold the position; its text needs the final count and
                // is filled in after the loop. The place is stored + 1 so that 0 can mean that
                // there is no note yet.
                reading.Notes.push_back({});
                *note = reading.Notes.size();
            }
            continue;
        }
        // Entered before the value is checked, so GivenFromFields also sees a quantity whose value
        // was refused.
        seen.push_back(std::string(field->Name));
        const std::string problem =
            formula && field->Name == "target" && !value.empty()
                ? requests::AtField(OwnProblem(requests::ReadFormulaTexts({{"target", value}})))
                : FieldProblem(field->Name, value);
        if (!problem.empty()) {
            reading.Notes.push_back(Cat({"Ignored ", name, ": ", problem, "."}));
            continue;
        }
        // Reached only by a value without a problem; a refused one leaves the member as PageInputs
        // sets it up.
        reading.Inputs.*field->Member = parameter.second;
    }
    if (unknownCount == 1) {
        reading.Notes[unknownNote - 1] = Cat({"Ignored the unknown parameter '", unknown.front(), "'."});
    } else if (unknownCount > 1) {
        std::string names;
        for (const std::string& name : unknown) {
            names += Cat({names.empty() ? "'" : ", '", name, "'"});
        }
        // With 5000 unknown names the note reads "Ignored 5,000 unknown parameters:", then the
        // first three names and an ellipsis. With two or three, all are listed and the ellipsis is
        // left out.
        reading.Notes[unknownNote - 1] =
            Cat({"Ignored ", CountText(unknownCount), " unknown parameters: ", names,
                 unknownCount > unknown.size() ? ", \xE2\x80\xA6." : "."});
    }
    for (std::size_t f = 0; f < Fields.size(); ++f) {
        // The count leaves out the first use: "min" given three times has again at 2 and reads
        // "Ignored 2 more 'min'".
        if (again[f] > 0) {
            reading.Notes[againNote[f] - 1] =
                again[f] == 1 ? Cat({"Ignored a second '", Fields[f].Name, "'; the first is used."})
                              : Cat({"Ignored ", CountText(again[f]), " more '", Fields[f].Name,
                                     "'; the first is used."});
        }
    }
    // Inferred only when the address does not name it; a "given" that was refused is not replaced
    // by a guess.
    if (std::find(seen.begin(), seen.end(), "given") == seen.end()) {
        reading.Inputs.Given = GivenFromFields(seen);
    }
    return reading;
}

// Writes each field, also the empty ones, so the page can set its whole form from the answer.
std::string AddressJson(const AddressReading& reading) {
    std::string json = "{\"inputs\":{";
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        json += Cat({i > 0 ? "," : "", JsonString(Fields[i].Name), ":",
                     JsonString(reading.Inputs.*Fields[i].Member)});
    }
    json += "},\"notes\":";
    return json += Cat({JsonArray(reading.Notes), "}"});
}

std::string PageAnswer(const PageInputs& inputs) {
    Outcome outcome;
    // These three decide which fields are in use and which code runs, so they are checked before
    // anything else is read. InUse leaves out "given" unless the mode is divider.
    for (const std::string_view field : {"mode", "given", "series"}) {
        if (InUse(field, inputs)) {
            if (std::string problem = FieldProblem(field, inputs.*FindField(field)->Member);
                !problem.empty()) {
                outcome.Problems.emplace_back(field, std::move(problem));
            }
        }
    }
    if (outcome.Problems.empty()) {
        // The mode has passed its check, so what is neither divider nor formula is the network.
        // With a bad selector no request is read at all, and only the selectors' problems are
        // returned.
        outcome = inputs.Mode == "divider"   ? DividerOutcome(inputs)
                  : inputs.Mode == "formula" ? FormulaOutcome(inputs)
                                             : NetworkOutcome(inputs);
    }
    std::string problems;
    for (const auto& [field, problem] : outcome.Problems) {
        problems += Cat({problems.empty() ? "" : ",", JsonString(field), ":", JsonString(problem)});
    }
    // Gives the page the same members when there is no result. Like the Json of a search, it ends
    // with the brace that closes the answer.
    if (outcome.Json.empty()) {
        outcome.Json = ",\"report\":null,\"heading\":[],\"rows\":[],\"tsv\":\"\",\"csv\":\"\"}";
    }
    // Names is empty except in formula mode and brings its own leading comma, as Json does. That
    // is why neither has a separator here and why Json must come last.
    return Cat({"{\"mode\":", JsonString(inputs.Mode), outcome.Names, ",\"problems\":{", problems,
                "},\"problem\":", JsonString(outcome.Problem), ",\"empty\":", JsonString(outcome.Empty),
                outcome.Json});
}

} // namespace ohmpair::web
