#include "page_answer.h"

#include "divider_request.h"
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
constexpr std::string_view Ohm = "\xCE\xA9";

// Every field: its parameter name, its member and, for a text of the request, the text's
// name in the request layer.
struct FieldInfo {
    std::string_view Name;
    std::string PageInputs::*Member;
    std::string_view Text;
};

constexpr std::array<FieldInfo, 19> Fields = {{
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
    const auto found = std::find_if(Fields.begin(), Fields.end(), [name](const FieldInfo& field) {
        return field.Name == name || (!name.empty() && field.Text == name);
    });
    return found == Fields.end() ? nullptr : &*found;
}

// Whether a field takes part in the inputs' request.
bool InUse(std::string_view name, const PageInputs& inputs) {
    const bool divider = inputs.Mode == "divider";
    if (name == "target" || name == "parts" || name == "topology") {
        return !divider;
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
        return divider && inputs.Given != "ratio";
    }
    if (name == "stock") {
        return inputs.Series == "stock";
    }
    return true;
}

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

std::string Decoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The field a request layer's text belongs to, by the text's name.
const FieldInfo* FieldOfText(std::string_view text) {
    const auto found = std::find_if(Fields.begin(), Fields.end(),
                                    [text](const FieldInfo& field) { return field.Text == text; });
    return found == Fields.end() ? nullptr : &*found;
}

// The request's texts: the fields in use that hold text, the page's own list length, and
// the JSON the page reads its report from.
NamedTexts RequestTexts(const PageInputs& inputs) {
    NamedTexts texts = {{"top", std::string(Top)}, {"json", ""}};
    if (inputs.Series == "stock") {
        texts.push_back({"stock", "pasted"});
    } else {
        texts.push_back({"series", inputs.Series});
    }
    for (const FieldInfo& field : Fields) {
        const std::string& text = inputs.*field.Member;
        if (!field.Text.empty() && !text.empty() && InUse(field.Name, inputs)) {
            texts.push_back({std::string(field.Text), text});
        }
    }
    return texts;
}

std::string CsvCell(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted += '"';
}

std::string Ohms(MicroOhms value) {
    return ShortestText(NearestDouble(Fraction{BigUnsigned(static_cast<std::uint64_t>(value)),
                                               BigUnsigned(static_cast<std::uint64_t>(MicroOhmsPerOhm))}));
}

std::string Optional(const std::optional<double>& value) { return value ? ShortestText(*value) : ""; }

std::string JsonArray(const std::vector<std::string>& texts) {
    std::string json = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        json += Cat({i > 0 ? "," : "", JsonString(texts[i])});
    }
    return json += "]";
}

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
    if (part.What == ShapePart::Join::Resistor)
        return JsonString(ResistorText(net.Resistors[static_cast<std::size_t>(part.Place)]));
    std::string json = part.What == ShapePart::Join::Series ? "[\"s\"" : "[\"p\"";
    for (const ShapePart& member : part.Parts)
        json += Cat({",", ShapeJson(member, net)});
    return json += "]";
}

std::string ShapeJson(const Network& net) { return ShapeJson(ShapeOf(net.Kind).Tree, net); }

std::string LegJson(const Network& leg) {
    return Cat({"{\"topology\":", JsonString(TopologyName(leg.Kind)),
                ",\"parts\":", JsonArray(PartTexts(leg)), ",\"shape\":", ShapeJson(leg), "}"});
}

// A row as one line: "20 + 4k3 = 4320 Ω, error -0.02314 %, ..." for a network; the cells
// under their headings for a divider.
std::string NetworkLine(const std::vector<std::string>& cells) {
    return Cat({cells[1], " = ", cells[2], " ", Ohm, ", error ", cells[3], " %, worst case ", cells[4], " ",
                Ohm, ", spread ", cells[5], " %"});
}

std::string DividerLine(const std::vector<std::string>& heading, const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t c = 1; c < cells.size() && c < heading.size(); ++c) {
        line += Cat({c > 1 ? ", " : "", heading[c], " ", cells[c]});
    }
    return line;
}

// The answer's fields that follow the report: the table, the copy texts and the sheet.
struct Table {
    std::vector<std::string> Heading;
    std::vector<std::string> Rows; // each row's JSON object
    std::vector<std::vector<std::string>> Sheet;
};

std::string TableJson(const Table& table) {
    std::string json = Cat({",\"heading\":", JsonArray(table.Heading), ",\"rows\":["});
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        json += Cat({r > 0 ? "," : "", table.Rows[r]});
    }
    std::string tsv;
    std::string csv;
    for (const auto& row : table.Sheet) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            tsv += Cat({c > 0 ? "\t" : "", row[c]});
            csv += Cat({c > 0 ? "," : "", CsvCell(row[c])});
        }
        tsv += '\n';
        csv += "\r\n";
    }
    return json += Cat({"],\"tsv\":", JsonString(tsv), ",\"csv\":", JsonString(csv), "}"});
}

Table NetworkTable(const std::vector<NetworkResult>& results) {
    Table table;
    table.Heading = requests::BestTableHeading();
    table.Sheet.push_back({"rank", "network", "topology", "resistors", "value", "value_exact",
                           "error_percent", "worst_low", "worst_high", "spread_percent"});
    const requests::BestColumns columns = requests::BestTableColumns(results);
    for (std::size_t r = 0; r < results.size(); ++r) {
        const Network& net = results[r].Net;
        const std::vector<std::string> cells = requests::BestTableRow(r + 1, results[r], columns);
        table.Rows.push_back(
            Cat({"{\"cells\":", JsonArray(cells), ",\"parts\":", JsonArray(PartTexts(net)),
                 ",\"shape\":", ShapeJson(net), ",\"line\":", JsonString(NetworkLine(cells)), "}"}));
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

Table DividerTable(const std::vector<DividerResult>& results, const requests::DividerTarget& target) {
    Table table;
    table.Heading = requests::DividerTableHeading(target);
    table.Sheet.push_back({"rank", "top", "bottom", "ratio", "ratio_exact", "error_percent", "worst_low",
                           "worst_high", "vout", "vout_low", "vout_high", "total", "current", "power_top",
                           "power_bottom"});
    const requests::DividerColumns columns = requests::DividerTableColumns(results);
    for (std::size_t r = 0; r < results.size(); ++r) {
        const DividerResult& result = results[r];
        const std::vector<std::string> cells = requests::DividerTableRow(r + 1, result, target, columns);
        table.Rows.push_back(Cat({"{\"cells\":", JsonArray(cells), ",\"top\":", LegJson(result.Top),
                                  ",\"bottom\":", LegJson(result.Bottom),
                                  ",\"line\":", JsonString(DividerLine(table.Heading, cells)), "}"}));
        const DividerFigures& f = result.Figures;
        table.Sheet.push_back(
            {std::to_string(r + 1), NetworkText(result.Top), NetworkText(result.Bottom),
             ShortestText(f.Ratio), FractionText(ExactDividerRatio(result.Top, result.Bottom)),
             ShortestText(f.ErrorPercent), ShortestText(f.WorstLow), ShortestText(f.WorstHigh),
             Optional(f.Vout), Optional(f.VoutLow), Optional(f.VoutHigh), ShortestText(f.Total),
             Optional(f.Current), Optional(f.TopPower), Optional(f.BottomPower)});
    }
    return table;
}

std::string WithoutLineFeed(std::string text) {
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// The report and the table for fields that read well; the problems of the fields, the
// problem of the fields together or the reason for an empty set otherwise.
struct Outcome {
    std::vector<std::pair<std::string, std::string>> Problems; // field, message
    std::string Problem;
    std::string Empty;
    std::string Json; // from ",\"report\":" to the end
};

// The problems the layer found: each at its field, or, found only once every field read
// well, for the fields together. True when there is none and the request is complete.
bool Take(const requests::TextsReading& reading, std::size_t textCount, Outcome& outcome) {
    for (const requests::FieldProblem& problem : reading.Problems) {
        const FieldInfo* field = FieldOfText(problem.Field);
        if (problem.Index < textCount && field) {
            outcome.Problems.emplace_back(field->Name, requests::AtField(problem.Message));
        } else if (outcome.Problem.empty()) {
            outcome.Problem = requests::AtField(problem.Message);
        }
    }
    return reading.Ok();
}

// The value set the fields name; nothing, with the outcome filled in, when there is none.
std::optional<requests::PreparedValues> Values(const PageInputs& inputs,
                                               const requests::ValueOptions& options, std::string_view what,
                                               Outcome& outcome) {
    std::optional<requests::PreparedValues> values;
    if (inputs.Series == "stock") {
        std::string problem;
        const std::optional<std::vector<StockEntry>> entries = requests::ReadStockText(inputs.Stock, problem);
        if (!entries) {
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
    if (std::string problem = requests::FourPartsProblem(request, *values); !problem.empty()) {
        outcome.Problem = std::move(problem);
        return outcome;
    }
    const requests::BestSetup setup = requests::MakeBestSetup(request, std::move(*values));
    NetworkRequest search = setup.Search;
    search.Target = request.Target;
    const std::vector<NetworkResult> results = SearchBestNetworks(search, setup.Set);
    const std::string report =
        WithoutLineFeed(requests::BestJson(request.TargetText, request.Target, setup, results));
    outcome.Json = Cat({",\"report\":", report, TableJson(NetworkTable(results))});
    return outcome;
}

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
    if (std::string problem = requests::PairsLimitProblem(command, *values); !problem.empty()) {
        outcome.Problem = std::move(problem);
        return outcome;
    }
    const requests::DividerTarget& target = *command.Target;
    std::string error;
    const std::optional<DividerRequest> request =
        requests::MakeDividerRequest(command, target, *values, error);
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
    const auto has = [&names](std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (has("ratio") || !(has("vin") || has("vref") || has("vout") || has("current"))) {
        return "ratio";
    }
    return has("vref") && !has("vin") ? "vref" : "vin";
}

// How many unknown parameter names a note lists before "…", and how much of each.
constexpr std::size_t ShownUnknownNames = 3;
constexpr std::size_t ShownNameBytes = 24;

// A parameter's name cut to a few characters for a note, never inside a UTF-8 sequence.
std::string ShortName(std::string_view name) {
    if (name.size() <= ShownNameBytes) {
        return std::string(name);
    }
    std::size_t end = ShownNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    return Cat({name.substr(0, end), "\xE2\x80\xA6"});
}

// 5000 as "5,000".
std::string CountText(std::size_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, 1, ',');
    }
    return digits;
}

} // namespace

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

PageInputs InputsFromQuery(std::string_view query) {
    PageInputs inputs;
    for (const auto& [name, value] : DecodeQuery(query)) {
        if (const FieldInfo* field = FindField(name)) {
            inputs.*field->Member = value;
        }
    }
    return inputs;
}

std::string FieldProblem(std::string_view field, std::string_view text) {
    const auto oneOf = [text](std::initializer_list<std::string_view> choices, std::string_view list) {
        return std::find(choices.begin(), choices.end(), text) != choices.end()
                   ? std::string()
                   : Cat({"'", text, "' is not ", list});
    };
    if (field == "mode") {
        return oneOf({"network", "divider"}, "network or divider");
    }
    if (field == "given") {
        return oneOf({"ratio", "vin", "vref"}, "ratio, vin or vref");
    }
    if (field == "series") {
        return text == "stock" || SeriesFromName(text)
                   ? ""
                   : Cat({"'", text, "' is not one of E3, E6, E12, E24, E48, E96, E192 or stock"});
    }
    if (text.empty()) {
        return {};
    }
    if (field == "stock") {
        return requests::StockTextProblem(text);
    }
    const FieldInfo* info = FindField(field);
    if (!info || info->Text.empty()) {
        return "unknown field";
    }
    // The field's text alone, read as the request of its mode reads it.
    const NamedTexts texts = {{std::string(info->Text), std::string(text)}};
    const bool divider = field == "ratio" || field == "vin" || field == "vout" || field == "vref" ||
                         field == "current" || field == "legparts" || field == "totalmin" ||
                         field == "totalmax";
    const std::vector<requests::FieldProblem> problems =
        divider ? requests::ReadDividerTexts(texts).Problems : requests::ReadNetworkTexts(texts).Problems;
    // The text's own problem; what it says beside fields it stands here without is for later.
    for (const requests::FieldProblem& problem : problems) {
        if (problem.Index < texts.size()) {
            return requests::AtField(problem.Message);
        }
    }
    return {};
}

AddressReading ReadAddress(std::string_view query) {
    AddressReading reading;
    std::vector<std::string> seen;
    // Unknown and repeated parameters get one note each kind, where the first one stood: an
    // address with thousands of them still makes a short list. A note's place is kept + 1,
    // 0 for none.
    std::vector<std::string> unknown;
    std::size_t unknownCount = 0;
    std::size_t unknownNote = 0;
    std::array<std::size_t, Fields.size()> again{};
    std::array<std::size_t, Fields.size()> againNote{};
    for (const auto& parameter : DecodeQuery(query)) {
        const std::string& name = parameter.first;
        const FieldInfo* field = FindField(name);
        std::size_t* note = nullptr;
        if (!field) {
            ++unknownCount;
            if (unknown.size() < ShownUnknownNames) {
                unknown.push_back(ShortName(name));
            }
            note = &unknownNote;
        } else if (std::find(seen.begin(), seen.end(), field->Name) != seen.end()) {
            const auto place = static_cast<std::size_t>(field - Fields.data());
            ++again[place];
            note = &againNote[place];
        }
        if (note) {
            if (*note == 0) {
                reading.Notes.push_back({});
                *note = reading.Notes.size();
            }
            continue;
        }
        seen.push_back(std::string(field->Name));
        const std::string problem = FieldProblem(field->Name, parameter.second);
        if (!problem.empty()) {
            reading.Notes.push_back(Cat({"Ignored ", name, ": ", problem, "."}));
            continue;
        }
        reading.Inputs.*field->Member = parameter.second;
    }
    if (unknownCount == 1) {
        reading.Notes[unknownNote - 1] = Cat({"Ignored the unknown parameter '", unknown.front(), "'."});
    } else if (unknownCount > 1) {
        std::string names;
        for (const std::string& name : unknown) {
            names += Cat({names.empty() ? "'" : ", '", name, "'"});
        }
        reading.Notes[unknownNote - 1] =
            Cat({"Ignored ", CountText(unknownCount), " unknown parameters: ", names,
                 unknownCount > unknown.size() ? ", \xE2\x80\xA6." : "."});
    }
    for (std::size_t f = 0; f < Fields.size(); ++f) {
        if (again[f] > 0) {
            reading.Notes[againNote[f] - 1] =
                again[f] == 1 ? Cat({"Ignored a second '", Fields[f].Name, "'; the first is used."})
                              : Cat({"Ignored ", CountText(again[f]), " more '", Fields[f].Name,
                                     "'; the first is used."});
        }
    }
    if (std::find(seen.begin(), seen.end(), "given") == seen.end()) {
        reading.Inputs.Given = GivenFromFields(seen);
    }
    return reading;
}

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
    for (const std::string_view field : {"mode", "given", "series"}) {
        if (InUse(field, inputs)) {
            if (std::string problem = FieldProblem(field, inputs.*FindField(field)->Member);
                !problem.empty()) {
                outcome.Problems.emplace_back(field, std::move(problem));
            }
        }
    }
    if (outcome.Problems.empty()) {
        outcome = inputs.Mode == "divider" ? DividerOutcome(inputs) : NetworkOutcome(inputs);
    }
    std::string problems;
    for (const auto& [field, problem] : outcome.Problems) {
        problems += Cat({problems.empty() ? "" : ",", JsonString(field), ":", JsonString(problem)});
    }
    if (outcome.Json.empty()) {
        outcome.Json = ",\"report\":null,\"heading\":[],\"rows\":[],\"tsv\":\"\",\"csv\":\"\"}";
    }
    return Cat({"{\"mode\":", JsonString(inputs.Mode), ",\"problems\":{", problems, "},\"problem\":",
                JsonString(outcome.Problem), ",\"empty\":", JsonString(outcome.Empty), outcome.Json});
}

} // namespace ohmpair::web
