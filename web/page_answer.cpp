#include "page_answer.h"

#include "best_command.h"
#include "json_text.h"
#include "network_text.h"
#include "shortest_text.h"
#include "value_set.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace ohmpair::web {
namespace {

using cli::JsonString;

// Pieces joined into one string (GCC 12 warns wrongly about long chains of string +).
std::string Cat(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

// The page lists the ten best networks.
constexpr std::string_view TopArgument = "--top=10";
constexpr std::string_view Ohm = "\xCE\xA9";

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

// The field of PageInputs a parameter names; nothing for an unknown name.
std::string* Field(PageInputs& inputs, std::string_view name) {
    if (name == "mode") {
        return &inputs.Mode;
    }
    if (name == "target") {
        return &inputs.Target;
    }
    if (name == "series") {
        return &inputs.Series;
    }
    if (name == "stock") {
        return &inputs.Stock;
    }
    if (name == "exclude") {
        return &inputs.Exclude;
    }
    if (name == "parts") {
        return &inputs.Parts;
    }
    if (name == "topology") {
        return &inputs.Topology;
    }
    if (name == "min") {
        return &inputs.Min;
    }
    if (name == "max") {
        return &inputs.Max;
    }
    if (name == "tolerance") {
        return &inputs.Tolerance;
    }
    return nullptr;
}

// The command's message without the program's name and the option's, from the argument on:
// "'5x' is not a value (for example ...)".
std::string PageMessage(std::string_view message) {
    constexpr std::string_view program = "ohmpair-cli: ";
    if (message.substr(0, program.size()) == program) {
        message.remove_prefix(program.size());
    }
    const std::size_t quote = message.find('\'');
    if (quote != std::string_view::npos) {
        message.remove_prefix(quote);
    }
    return std::string(message);
}

// Blanks around the commas of a list do not belong to its values: "4k7, 10k" is "4k7,10k".
std::string TidyList(std::string_view list) {
    std::string tidy;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (true) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && blank(item.front())) {
            item.remove_prefix(1);
        }
        while (!item.empty() && blank(item.back())) {
            item.remove_suffix(1);
        }
        tidy += item;
        if (comma == std::string_view::npos) {
            return tidy;
        }
        tidy += ',';
        list.remove_prefix(comma + 1);
    }
}

// The option of the best command that a field stands for.
std::string_view OptionName(std::string_view field) {
    if (field == "exclude") {
        return "--exclude";
    }
    if (field == "parts") {
        return "--parts";
    }
    if (field == "topology") {
        return "--topology";
    }
    if (field == "min") {
        return "--min";
    }
    if (field == "max") {
        return "--max";
    }
    if (field == "tolerance") {
        return "--tolerance";
    }
    return {};
}

std::string OptionArgument(std::string_view field, std::string_view text) {
    std::string argument(OptionName(field));
    argument += '=';
    argument += field == "exclude" ? TidyList(text) : std::string(text);
    return argument;
}

// The command line of ohmpair-cli best for the fields (without the program and "best").
std::vector<std::string> BestArguments(const PageInputs& inputs) {
    std::vector<std::string> arguments = {inputs.Target, std::string(TopArgument), "--json"};
    arguments.push_back(inputs.Series == "stock" ? "--stock=pasted" : Cat({"--series=", inputs.Series}));
    const std::array<std::pair<std::string_view, const std::string*>, 6> options = {{
        {"exclude", &inputs.Exclude},
        {"parts", &inputs.Parts},
        {"topology", &inputs.Topology},
        {"min", &inputs.Min},
        {"max", &inputs.Max},
        {"tolerance", &inputs.Tolerance},
    }};
    for (const auto& [field, text] : options) {
        if (!text->empty()) {
            arguments.push_back(OptionArgument(field, *text));
        }
    }
    return arguments;
}

cli::ParsedBest Parse(const std::vector<std::string>& arguments) {
    std::vector<std::string_view> views(arguments.begin(), arguments.end());
    return cli::ParseBestArguments(views);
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

// The table for a spreadsheet: the JSON's figures, every digit of them.
std::vector<std::array<std::string, 10>> SheetRows(const std::vector<NetworkResult>& results) {
    std::vector<std::array<std::string, 10>> rows;
    rows.push_back({"rank", "network", "topology", "resistors", "value", "value_exact", "error_percent",
                    "worst_low", "worst_high", "spread_percent"});
    for (std::size_t r = 0; r < results.size(); ++r) {
        const Network& net = results[r].Net;
        std::string resistors;
        for (int p = 0; p < PartCount(net.Kind); ++p) {
            resistors += Cat({p > 0 ? " " : "", Ohms(net.Resistors[static_cast<std::size_t>(p)])});
        }
        const NetworkFigures& f = results[r].Figures;
        rows.push_back({std::to_string(r + 1), NetworkText(net), std::string(TopologyName(net.Kind)),
                        resistors, ShortestText(f.Value), ExactValueText(net), ShortestText(f.ErrorPercent),
                        ShortestText(f.WorstLow), ShortestText(f.WorstHigh), ShortestText(f.SpreadPercent)});
    }
    return rows;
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
        if (std::string* field = Field(inputs, name)) {
            *field = value;
        }
    }
    return inputs;
}

std::string FieldProblem(std::string_view field, std::string_view text) {
    if (field == "mode") {
        return text == "network" || text == "divider" ? "" : Cat({"'", text, "' is not network or divider"});
    }
    if (text.empty() && field != "series") {
        return {};
    }
    if (field == "target") {
        std::string error;
        return cli::ReadTarget(text, error) ? "" : PageMessage(error);
    }
    if (field == "series") {
        return text == "stock" || SeriesFromName(text)
                   ? ""
                   : Cat({"'", text, "' is not one of E3, E6, E12, E24, E48, E96, E192 or stock"});
    }
    if (field == "stock") {
        const StockReading stock = ReadStock(text);
        return stock.ErrorLine == 0 ? "" : Cat({"line ", std::to_string(stock.ErrorLine), ": ", stock.Error});
    }
    if (!OptionName(field).empty()) {
        const cli::ParsedBest parsed = Parse({"1", OptionArgument(field, text)});
        return parsed.Request ? "" : PageMessage(parsed.Error);
    }
    return "unknown field";
}

AddressReading ReadAddress(std::string_view query) {
    AddressReading reading;
    std::vector<std::string> seen;
    const auto decoded = DecodeQuery(query);
    for (const auto& [name, value] : decoded) {
        std::string* field = Field(reading.Inputs, name);
        if (!field) {
            reading.Notes.push_back(Cat({"Ignored the unknown parameter '", name, "'."}));
            continue;
        }
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            reading.Notes.push_back(Cat({"Ignored a second '", name, "'; the first is used."}));
            continue;
        }
        seen.push_back(name);
        const std::string problem = FieldProblem(name, value);
        if (!problem.empty()) {
            reading.Notes.push_back(Cat({"Ignored ", name, ": ", problem, "."}));
            continue;
        }
        *field = value;
    }
    return reading;
}

std::string AddressJson(const AddressReading& reading) {
    const PageInputs& in = reading.Inputs;
    std::string json = "{\"inputs\":{";
    const std::array<std::pair<std::string_view, const std::string*>, 10> fields = {{
        {"mode", &in.Mode},
        {"target", &in.Target},
        {"series", &in.Series},
        {"stock", &in.Stock},
        {"exclude", &in.Exclude},
        {"parts", &in.Parts},
        {"topology", &in.Topology},
        {"min", &in.Min},
        {"max", &in.Max},
        {"tolerance", &in.Tolerance},
    }};
    bool first = true;
    for (const auto& [name, value] : fields) {
        json += Cat({first ? "" : ",", JsonString(name), ":", JsonString(*value)});
        first = false;
    }
    json += "},\"notes\":[";
    for (std::size_t i = 0; i < reading.Notes.size(); ++i) {
        json += Cat({i > 0 ? "," : "", JsonString(reading.Notes[i])});
    }
    return json += "]}";
}

std::string PageAnswer(const PageInputs& inputs) {
    std::string problems;
    const std::array<std::pair<std::string_view, const std::string*>, 10> fields = {{
        {"mode", &inputs.Mode},
        {"target", &inputs.Target},
        {"series", &inputs.Series},
        {"stock", &inputs.Stock},
        {"exclude", &inputs.Exclude},
        {"parts", &inputs.Parts},
        {"topology", &inputs.Topology},
        {"min", &inputs.Min},
        {"max", &inputs.Max},
        {"tolerance", &inputs.Tolerance},
    }};
    for (const auto& [name, value] : fields) {
        if (name == "stock" && inputs.Series != "stock") {
            continue; // not in use
        }
        const std::string problem = FieldProblem(name, *value);
        if (!problem.empty()) {
            problems += Cat({problems.empty() ? "" : ",", JsonString(name), ":", JsonString(problem)});
        }
    }
    std::string json = Cat({"{\"mode\":", JsonString(inputs.Mode), ",\"problems\":{", problems, "}"});
    const auto finish = [&json](std::string_view problem, std::string_view empty) {
        return Cat({json, ",\"problem\":", JsonString(problem), ",\"empty\":", JsonString(empty),
                    ",\"report\":null,\"rows\":[],\"tsv\":\"\",\"csv\":\"\"}"});
    };
    if (!problems.empty() || inputs.Target.empty()) {
        return finish("", "");
    }

    const cli::ParsedBest parsed = Parse(BestArguments(inputs));
    if (!parsed.Request) {
        return finish(PageMessage(parsed.Error), "");
    }
    const cli::BestRequest& request = *parsed.Request;
    std::string error;
    std::optional<cli::PreparedValues> values =
        cli::PrepareValues(request, inputs.Series == "stock" ? &inputs.Stock : nullptr, error);
    if (!values) {
        return finish(PageMessage(error), "");
    }
    if (values->Set.Values.empty()) {
        return finish("", PageMessage(cli::NoValuesLeft("no network", *values)));
    }
    const cli::BestSetup setup = cli::MakeBestSetup(request, std::move(*values));
    NetworkRequest search = setup.Search;
    search.Target = request.Target;
    const std::vector<NetworkResult> results = SearchBestNetworks(search, setup.Set);

    std::string report = cli::BestJson(request.TargetText, request.Target, setup, results);
    if (!report.empty() && report.back() == '\n') {
        report.pop_back();
    }
    json += Cat({",\"problem\":\"\",\"empty\":\"\",\"report\":", report, ",\"rows\":["});
    for (std::size_t r = 0; r < results.size(); ++r) {
        const std::vector<std::string> cells = cli::BestTableRow(r + 1, results[r]);
        json += r > 0 ? ",{\"cells\":[" : "{\"cells\":[";
        for (std::size_t c = 0; c < cells.size(); ++c) {
            json += Cat({c > 0 ? "," : "", JsonString(cells[c])});
        }
        const std::string line = Cat({cells[1], " = ", cells[2], " ", Ohm, ", error ", cells[3],
                                      " %, worst case ", cells[4], " ", Ohm, ", spread ", cells[5], " %"});
        json += "],\"parts\":[";
        const Network& net = results[r].Net;
        for (int p = 0; p < PartCount(net.Kind); ++p) {
            json +=
                Cat({p > 0 ? "," : "", JsonString(ResistorText(net.Resistors[static_cast<std::size_t>(p)]))});
        }
        json += Cat({"],\"line\":", JsonString(line), "}"});
    }
    std::string tsv;
    std::string csv;
    for (const auto& row : SheetRows(results)) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            tsv += Cat({c > 0 ? "\t" : "", row[c]});
            csv += Cat({c > 0 ? "," : "", CsvCell(row[c])});
        }
        tsv += '\n';
        csv += "\r\n";
    }
    return json += Cat({"],\"tsv\":", JsonString(tsv), ",\"csv\":", JsonString(csv), "}"});
}

} // namespace ohmpair::web
