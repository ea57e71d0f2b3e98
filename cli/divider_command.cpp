#include "divider_command.h"

#include "json_text.h"
#include "network_text.h"
#include "option_scan.h"
#include "quoted.h"
#include "table_text.h"

#include <algorithm>
#include <initializer_list>

namespace ohmpair::cli {
namespace {

constexpr std::string_view Arrow = "\xE2\x86\x92"; // →

ParsedDivider Refused(std::initializer_list<std::string_view> message) {
    ParsedDivider parsed;
    parsed.Error = Cat({"ohmpair-cli: "}) + Cat(message);
    return parsed;
}

// A plain number: digits, a point and an exponent, no unit and no multiplier letter.
std::optional<ExactDecimal> ReadPlainNumber(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        }))
        return std::nullopt;
    const ExactReading reading = ReadExactValue(text, Quantity::Voltage);
    if (reading.Problem != ReadProblem::None)
        return std::nullopt;
    return reading.Value;
}

bool IsPositive(const ExactDecimal& value) { return !value.Negative && value.Digits != "0"; }

// A bound of the total resistance: zero or more, a unit allowed; "inf" lifts the upper one.
bool ReadTotal(std::string_view option, std::string_view text, std::optional<ExactDecimal>& bound,
               std::string& error) {
    if (option == "--total-max" && (text == "inf" || text == "infinity")) {
        bound.reset();
        return true;
    }
    const ExactReading reading = ReadExactValue(text, Quantity::Resistance);
    if (reading.Problem != ReadProblem::None || reading.Value.Negative) {
        error = Cat({option, " ", Quoted(text), " is not a resistance of 0 or more",
                     option == "--total-max" ? " or inf" : "", " (for example 1k, 4k7, 1M)"});
        return false;
    }
    // The bounds are printed with the results: each must be a figure a double holds.
    const double approx = NearestDouble(reading.Value);
    if (IsPositive(reading.Value) && !(approx >= 1e-100 && approx <= 1e100)) {
        error = Cat({option, " ", Quoted(text), " is neither 0 nor between 1e-100 and 1e100 ", OhmText,
                     option == "--total-max" ? " (inf lifts the limit)" : ""});
        return false;
    }
    bound = reading.Value;
    return true;
}

std::string RatioProblemText(std::string_view text, RatioProblem problem) {
    switch (problem) {
    case RatioProblem::None:
        break;
    case RatioProblem::NotPositive:
    case RatioProblem::NotBelowOne:
        return Cat({"ratio ", Quoted(text), " is not between 0 and 1"});
    case RatioProblem::TooSmall:
        return Cat({"ratio ", Quoted(text), " is below 1e-30, far beyond any divider"});
    case RatioProblem::TooLong:
        return Cat({"ratio ", Quoted(text), " has more than 60 significant digits"});
    }
    return {};
}

// Vout / Vin for a divider, Vref / Vout for a feedback divider.
std::optional<DividerTarget> VoltageTarget(const std::optional<ExactDecimal>& vin, const ExactDecimal& vout,
                                           const std::optional<ExactDecimal>& vref, std::string_view voutText,
                                           std::string_view otherText, std::string& error) {
    DividerTarget target;
    target.Vin = vin;
    target.Vout = vout;
    target.Vref = vref;
    const RatioReading ratio = vin ? DividerRatio(vout, *vin) : DividerRatio(*vref, vout);
    if (ratio.Problem == RatioProblem::NotBelowOne) {
        error = vin ? Cat({"Vout ", Quoted(voutText), " is not below Vin ", Quoted(otherText)})
                    : Cat({"Vref ", Quoted(otherText), " is not below Vout ", Quoted(voutText)});
        return std::nullopt;
    }
    if (ratio.Problem != RatioProblem::None) {
        error = RatioProblemText(vin ? Cat({voutText, " / ", otherText}) : Cat({otherText, " / ", voutText}),
                                 ratio.Problem);
        return std::nullopt;
    }
    target.Ratio = ratio.Value;
    target.Text = vin ? Cat({otherText, " V ", Arrow, " ", voutText, " V"})
                      : Cat({"Vref ", otherText, " V ", Arrow, " ", voutText, " V"});
    return target;
}

void AppendLegJson(std::string& json, const Network& leg) {
    json += "{\"topology\":";
    AppendJsonString(json, TopologyName(leg.Kind));
    json += ",\"resistors\":[";
    for (int p = 0; p < PartCount(leg.Kind); ++p) {
        if (p > 0)
            json += ',';
        AppendJsonNumber(json, OhmsOf(leg.Resistors[static_cast<std::size_t>(p)]));
    }
    json += "],\"network\":";
    AppendJsonString(json, NetworkText(leg));
    json += '}';
}

void AppendOptionalNumber(std::string& json, const std::optional<double>& value) {
    if (value)
        AppendJsonNumber(json, *value);
    else
        json += "null";
}

std::string OptionalDecimal(const std::optional<ExactDecimal>& value) {
    return value ? JsonNumber(NearestDouble(*value)) : "null";
}

// As an engineer writes a resistance (4k7) when it is a whole number of micro-ohms.
std::string TotalText(const ExactDecimal& ohms) {
    if (const auto microOhms = ToMicroOhms(ohms, RoundTo::Exact); microOhms && *microOhms > 0)
        return ResistorText(*microOhms);
    return FigureText(NearestDouble(ohms), 6);
}

} // namespace

std::optional<ExactDecimal> ReadQuantity(std::string_view option, std::string_view text, Quantity quantity,
                                         std::string& error) {
    const ExactReading reading = ReadExactValue(text, quantity);
    if (reading.Problem == ReadProblem::WrongUnit) {
        error = Cat({option, " ", Quoted(text), " is not a ", QuantityName(quantity)});
        return std::nullopt;
    }
    if (reading.Problem != ReadProblem::None) {
        error = Cat({option, " ", Quoted(text), " is not a value (for example 3.3, 3.3 V",
                     quantity == Quantity::Current ? ", 0.01, 10 mA)" : ")"});
        return std::nullopt;
    }
    const double approx = NearestDouble(reading.Value);
    if (!IsPositive(reading.Value) || !(approx >= 1e-100 && approx <= 1e100)) {
        error = Cat({option, " ", Quoted(text), " is not a positive ", QuantityName(quantity),
                     " (from 1e-100 to 1e100)"});
        return std::nullopt;
    }
    return reading.Value;
}

std::optional<Fraction> ReadRatio(std::string_view text, std::string& error) {
    const std::size_t slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    const std::string_view whole =
        slash == std::string_view::npos ? std::string_view("1") : text.substr(slash + 1);
    const auto partValue = ReadPlainNumber(part);
    const auto wholeValue = ReadPlainNumber(whole);
    if (!partValue || !wholeValue) {
        error = Cat({"ratio ", Quoted(text), " is not a number or a fraction (for example 0.275 or 11/40)"});
        return std::nullopt;
    }
    const RatioReading ratio = DividerRatio(*partValue, *wholeValue);
    if (ratio.Problem != RatioProblem::None) {
        error = RatioProblemText(text, ratio.Problem);
        return std::nullopt;
    }
    return ratio.Value;
}

std::optional<DividerTarget> ReadBatchLine(std::string_view text, std::string& error) {
    const std::size_t blank = text.find_first_of(" \t");
    if (blank == std::string_view::npos) {
        const auto ratio = ReadRatio(text, error);
        if (!ratio)
            return std::nullopt;
        DividerTarget target;
        target.Text = text;
        target.Ratio = *ratio;
        return target;
    }
    const std::string_view vinText = text.substr(0, blank);
    std::string_view voutText = text.substr(blank);
    while (!voutText.empty() && (voutText.front() == ' ' || voutText.front() == '\t'))
        voutText.remove_prefix(1);
    const auto vin = ReadQuantity("VIN", vinText, Quantity::Voltage, error);
    if (!vin)
        return std::nullopt;
    const auto vout = ReadQuantity("VOUT", voutText, Quantity::Voltage, error);
    if (!vout)
        return std::nullopt;
    return VoltageTarget(vin, *vout, std::nullopt, voutText, vinText, error);
}

ParsedDivider ParseDividerArguments(std::span<const std::string_view> arguments) {
    DividerCommand command;
    std::string ratioText;
    std::optional<Fraction> ratio;
    std::optional<ExactDecimal> vin;
    std::optional<ExactDecimal> vout;
    std::optional<ExactDecimal> vref;
    std::string_view vinText;
    std::string_view voutText;
    std::string_view vrefText;

    constexpr std::string_view flags[] = {"--json", "--batch", ValueFlags[0]};
    constexpr std::string_view own[] = {"--vin",       "--vout",      "--vref",       "--parts-per-leg",
                                        "--total-min", "--total-max", "--max-current"};
    const KnownOptions known{flags,
                             [&own](std::string_view name) {
                                 return IsValueOption(name) ||
                                        std::find(std::begin(own), std::end(own), name) != std::end(own);
                             },
                             RepeatableValueOptions};
    const auto positional = [&](std::string_view argument) -> std::string {
        if (ratio)
            return Cat({"unexpected argument ", Quoted(argument), "; RATIO is already given"});
        std::string error;
        ratio = ReadRatio(argument, error);
        ratioText = argument;
        return error;
    };
    const auto option = [&](std::string_view name, std::string_view value) -> std::string {
        std::string error;
        if (name == "--json" || name == "--batch") {
            (name == "--json" ? command.Json : command.Batch) = true;
        } else if (IsValueOption(name) || name == "--list-values") {
            ReadValueOption(name, value, command, error);
        } else if (name == "--vin") {
            vin = ReadQuantity(name, value, Quantity::Voltage, error);
            vinText = value;
        } else if (name == "--vout") {
            vout = ReadQuantity(name, value, Quantity::Voltage, error);
            voutText = value;
        } else if (name == "--vref") {
            vref = ReadQuantity(name, value, Quantity::Voltage, error);
            vrefText = value;
        } else if (name == "--max-current") {
            command.MaxCurrent = ReadQuantity(name, value, Quantity::Current, error);
        } else if (name == "--parts-per-leg") {
            const auto parts = ReadWhole(value, 1, 2);
            if (!parts)
                return Cat({"--parts-per-leg ", Quoted(value), " is not 1 or 2"});
            command.PartsPerLeg = static_cast<int>(*parts);
        } else if (name == "--total-min") {
            std::optional<ExactDecimal> bound;
            if (ReadTotal(name, value, bound, error))
                command.TotalMin = *bound;
            command.TotalMinGiven = true;
        } else {
            ReadTotal(name, value, command.TotalMax, error);
            command.TotalMaxGiven = true;
        }
        return error;
    };
    bool help = false;
    if (const std::string problem = ScanArguments(arguments, known, positional, option, help);
        !problem.empty())
        return Refused({problem});
    if (help) {
        ParsedDivider parsed;
        parsed.Help = true;
        return parsed;
    }

    if (const std::string conflict = CheckValueOptions(command); !conflict.empty())
        return Refused({conflict});
    if (const std::string problem = ListValuesProblem(command, command.Json, command.Batch); !problem.empty())
        return Refused({problem});
    if (command.ListValues) {
        // A listing searches nothing: a ratio may stand.
        ParsedDivider parsed;
        parsed.Command = command;
        return parsed;
    }
    if (vin && vref)
        return Refused({"--vin and --vref exclude each other: a divider has Vin, a feedback divider Vref"});
    if ((vin || vref) && !vout)
        return Refused({vin ? "--vin" : "--vref", " needs --vout"});
    if (vout && !vin && !vref)
        return Refused({"--vout needs --vin (a divider) or --vref (a feedback divider)"});
    if (ratio && vout)
        return Refused({"RATIO ", Quoted(ratioText), " and --vout exclude each other"});
    if (command.MaxCurrent && !vin && !command.Batch)
        return Refused({"--max-current needs --vin"});
    if (command.TotalMax && Compare(command.TotalMin, *command.TotalMax) > 0)
        return Refused({"--total-min is above --total-max"});
    if (command.Batch) {
        if (ratio || vout)
            return Refused({"unexpected ", ratio ? "RATIO" : "--vout",
                            " with --batch; the ratios come from standard input"});
    } else if (vout) {
        std::string error;
        command.Target = VoltageTarget(vin, *vout, vref, voutText, vin ? vinText : vrefText, error);
        if (!command.Target)
            return Refused({error});
    } else if (ratio) {
        command.Target = DividerTarget{ratioText, *ratio, std::nullopt, std::nullopt, std::nullopt};
    } else {
        return Refused({"missing RATIO, --vin/--vout or --vref/--vout for divider"});
    }
    // The current bound replaces the default total range; a range given stays.
    if (command.MaxCurrent) {
        if (!command.TotalMinGiven)
            command.TotalMin = ExactDecimal{};
        if (!command.TotalMaxGiven)
            command.TotalMax.reset();
    }
    ParsedDivider parsed;
    parsed.Command = command;
    return parsed;
}

std::optional<DividerRequest> MakeDividerRequest(const DividerCommand& command, const DividerTarget& target,
                                                 const PreparedValues& values, std::string& error) {
    if (command.MaxCurrent && !target.Vin) {
        error = "--max-current needs a supply voltage: VIN VOUT";
        return std::nullopt;
    }
    DividerRequest request;
    request.Ratio = target.Ratio;
    request.PartsPerLeg = command.PartsPerLeg;
    request.TotalMin = command.TotalMin;
    request.TotalMax = command.TotalMax;
    request.Vin = target.Vin;
    request.Vref = target.Vref;
    request.MaxCurrent = command.MaxCurrent;
    request.Top = command.Top;
    request.Tolerance = values.Tolerance;
    return request;
}

std::string PairsLimitProblem(const DividerCommand& command, const PreparedValues& values) {
    if (command.PartsPerLeg != 2 || values.Set.Values.size() <= MaxValuesForPairs)
        return {};
    return Cat({"two resistors a leg take a value set of at most ", std::to_string(MaxValuesForPairs),
                " values; this one has ", std::to_string(values.Set.Values.size()),
                " (narrow it with --min and --max)"});
}

std::vector<std::string> DividerTableHeading(const DividerTarget& target) {
    std::vector<std::string> heading = {"rank", "Rtop", "Rbottom", "ratio", "error %", "worst-case ratio"};
    if (target.Vin || target.Vref) {
        heading.emplace_back("Vout V");
        heading.emplace_back("Vout band V");
    }
    heading.push_back(Cat({"total ", OhmText}));
    if (target.Vin) {
        heading.emplace_back("current A");
        heading.emplace_back("P top W");
        heading.emplace_back("P bottom W");
    }
    return heading;
}

DividerColumns DividerTableColumns(const std::vector<DividerResult>& results) {
    DividerColumns columns;
    const auto fit = [](FigureColumn& column, const std::optional<double>& value) {
        if (value)
            column.Fit(*value);
    };
    for (const DividerResult& result : results) {
        const DividerFigures& f = result.Figures;
        columns.Ratio.Fit(f.Ratio);
        columns.Error.Fit(f.ErrorPercent);
        columns.Worst.Fit(f.WorstLow);
        columns.Worst.Fit(f.WorstHigh);
        fit(columns.Vout, f.Vout);
        fit(columns.VoutBand, f.VoutLow);
        fit(columns.VoutBand, f.VoutHigh);
        columns.Total.Fit(f.Total);
        fit(columns.Current, f.Current);
        fit(columns.TopPower, f.TopPower);
        fit(columns.BottomPower, f.BottomPower);
    }
    return columns;
}

std::vector<std::string> DividerTableRow(std::size_t rank, const DividerResult& result,
                                         const DividerTarget& target, const DividerColumns& columns) {
    const DividerFigures& f = result.Figures;
    std::vector<std::string> row = {std::to_string(rank),
                                    NetworkText(result.Top),
                                    NetworkText(result.Bottom),
                                    columns.Ratio.Text(f.Ratio),
                                    columns.Error.SignedText(f.ErrorPercent),
                                    columns.Worst.BandText(f.WorstLow, f.WorstHigh)};
    if (target.Vin || target.Vref) {
        row.push_back(columns.Vout.Text(*f.Vout));
        row.push_back(columns.VoutBand.BandText(*f.VoutLow, *f.VoutHigh));
    }
    row.push_back(columns.Total.Text(f.Total));
    if (target.Vin) {
        row.push_back(columns.Current.Text(*f.Current));
        row.push_back(columns.TopPower.Text(*f.TopPower));
        row.push_back(columns.BottomPower.Text(*f.BottomPower));
    }
    return row;
}

std::string DividerTable(const DividerCommand& command, const DividerTarget& target,
                         const PreparedValues& values, const std::vector<DividerResult>& results) {
    const double tolerance = NearestDouble(values.Tolerance) * 100;
    std::string range;
    if (command.TotalMax)
        range =
            Cat({"total ", TotalText(command.TotalMin), " to ", TotalText(*command.TotalMax), " ", OhmText});
    else if (IsPositive(command.TotalMin))
        range = Cat({"total from ", TotalText(command.TotalMin), " ", OhmText});
    else
        range = "any total";
    if (command.MaxCurrent)
        range += Cat({", current at most ", FigureText(NearestDouble(*command.MaxCurrent), 4), " A"});
    std::string out = Cat({"Ratio ", target.Text, " = ", FractionText(target.Ratio), ", ", values.SeriesLabel,
                           ", ", command.PartsPerLeg == 1 ? "one resistor" : "up to two resistors",
                           " a leg, ", range, ", tolerance ", FigureText(tolerance, 4), " %\n"});
    if (results.empty())
        return out + "No divider fits the total range.\n";

    const bool voltage = target.Vin || target.Vref;
    const std::vector<std::string> heading = DividerTableHeading(target);
    const DividerColumns columns = DividerTableColumns(results);
    std::vector<std::vector<std::string>> rows = {heading};
    for (std::size_t r = 0; r < results.size(); ++r)
        rows.push_back(DividerTableRow(r + 1, results[r], target, columns));
    std::vector<bool> right(heading.size(), true);
    right[1] = false;
    right[2] = false;
    right[5] = false;
    if (voltage)
        right[7] = false;
    return out + TableText(rows, right);
}

std::string DividerJson(const DividerCommand& command, const DividerTarget& target,
                        const PreparedValues& values, const std::vector<DividerResult>& results) {
    std::string json = Cat({"{\"mode\":\"divider\",\"ratio\":",
                            (target.Vout ? std::string("null") : JsonString(target.Text)),
                            ",\"ratio_exact\":",
                            JsonString(FractionText(target.Ratio)),
                            ",\"vin\":",
                            OptionalDecimal(target.Vin),
                            ",\"vout\":",
                            OptionalDecimal(target.Vout),
                            ",\"vref\":",
                            OptionalDecimal(target.Vref),
                            ",\"series\":",
                            JsonString(values.SeriesLabel),
                            ",\"parts_per_leg\":",
                            std::to_string(command.PartsPerLeg),
                            ",\"total_min\":",
                            JsonNumber(NearestDouble(command.TotalMin)),
                            ",\"total_max\":",
                            command.TotalMax ? JsonNumber(NearestDouble(*command.TotalMax)) : "null",
                            ",\"max_current\":",
                            OptionalDecimal(command.MaxCurrent),
                            ",\"tolerance\":",
                            JsonNumber(NearestDouble(values.Tolerance)),
                            ",\"results\":["});
    // Appended piece by piece into one string: a batch writes thousands of these lines.
    json.reserve(json.size() + 480 * results.size());
    for (std::size_t r = 0; r < results.size(); ++r) {
        const DividerResult& result = results[r];
        const DividerFigures& f = result.Figures;
        if (r > 0)
            json += ',';
        json += "{\"rank\":";
        json += std::to_string(r + 1);
        json += ",\"top\":";
        AppendLegJson(json, result.Top);
        json += ",\"bottom\":";
        AppendLegJson(json, result.Bottom);
        json += ",\"ratio\":";
        AppendJsonNumber(json, f.Ratio);
        json += ",\"ratio_exact\":";
        AppendJsonString(json, FractionText(ExactDividerRatio(result.Top, result.Bottom)));
        json += ",\"error_percent\":";
        AppendJsonNumber(json, f.ErrorPercent);
        json += ",\"worst_case_ratio\":[";
        AppendJsonNumber(json, f.WorstLow);
        json += ',';
        AppendJsonNumber(json, f.WorstHigh);
        json += "],\"vout\":";
        AppendOptionalNumber(json, f.Vout);
        json += ",\"vout_band\":";
        if (f.Vout) {
            json += '[';
            AppendOptionalNumber(json, f.VoutLow);
            json += ',';
            AppendOptionalNumber(json, f.VoutHigh);
            json += ']';
        } else {
            json += "null";
        }
        json += ",\"total\":";
        AppendJsonNumber(json, f.Total);
        json += ",\"current\":";
        AppendOptionalNumber(json, f.Current);
        json += ",\"power_top\":";
        AppendOptionalNumber(json, f.TopPower);
        json += ",\"power_bottom\":";
        AppendOptionalNumber(json, f.BottomPower);
        json += '}';
    }
    json += "]}\n";
    return json;
}

std::string DividerUsageText() {
    return Cat({"Usage:\n"
                "  ohmpair-cli divider RATIO | --vin V --vout V | --vref V --vout V\n"
                "                      [--series E3|E6|E12|E24|E48|E96|E192] [--stock FILE]\n"
                "                      [--design FILE]... [--exclude V,...] [--parts-per-leg 1|2]\n"
                "                      [--total-min R] [--total-max R] [--max-current I] [--top N]\n"
                "                      [--tolerance T] [--json]\n"
                "  ohmpair-cli divider --batch [same options] < lines of RATIO or VIN VOUT\n"
                "  ohmpair-cli divider --design FILE... --list-values [--min R] [--max R]\n"
                "                      [--exclude V,...]\n"
                "\n"
                "Lists the standard-value pairs Rtop, Rbottom whose ratio Rbottom / (Rtop + Rbottom)\n"
                "comes closest to the target: the global optimum, ranked in exact arithmetic.\n"
                "  RATIO          Vout / Vin as a decimal (0.275) or a fraction (11/40), from\n"
                "                 1e-30 to below 1\n"
                "  --vin --vout   a divider from Vin to Vout: the ratio Vout / Vin\n"
                "  --vref --vout  a regulator's feedback divider, Vout = Vref (1 + Rtop / Rbottom):\n"
                "                 the ratio Vref / Vout\n"
                "  --parts-per-leg N  1 (default): one resistor a leg; 2: one, or two in series or\n"
                "                 in parallel\n"
                "  --total-min R --total-max R  the range of Rtop + Rbottom (default 1k to 1M;\n"
                "                 --total-min 0 --total-max inf lifts it); 0, or 1e-100 to 1e100\n"
                "  --max-current I  with --vin: Vin / (Rtop + Rbottom) at most I (\"100 uA\", 1e-4);\n"
                "                 it replaces the default total range\n"
                "  --series --stock --design --list-values --exclude --min --max --top --tolerance\n"
                "                 as for best\n"
                "  --json         one JSON object on one line\n"
                "  --batch        ratios from standard input, one per line (RATIO or VIN VOUT);\n"
                "                 one JSON line each\n"
                "\n"
                "Voltages and currents: 1e-100 to 1e100. Figures are written as for best.\n"
                "Ties of the ratio: fewer resistors first, then the smaller total, then Rbottom's\n"
                "values, smaller first.\n"
                "Exit status: 0 dividers listed; 1 none fits the total range, or no value to build\n"
                "one from; 2 a bad argument, a bad stock line, a design that cannot be read, or\n"
                "(--batch) any bad line.\n"});
}

RunResult RunDivider(std::span<const std::string_view> arguments, LineSource& input, OutputSink& output) {
    const ParsedDivider parsed = ParseDividerArguments(arguments);
    if (parsed.Help) {
        RunResult result;
        result.ExitStatus = ExitResult;
        result.Out = DividerUsageText();
        return result;
    }
    if (!parsed.Command)
        return Refuse(parsed.Error);
    const DividerCommand& command = *parsed.Command;

    RunResult failure;
    const std::optional<PreparedValues> values = LoadValues(command, "no divider", failure);
    if (!values)
        return failure;
    if (command.ListValues)
        return ListDesignValues(*values);
    if (const std::string problem = PairsLimitProblem(command, *values); !problem.empty())
        return Refuse(Cat({"ohmpair-cli: ", problem}));

    // A batch works out the dividers of its set and total range once for all its ratios.
    std::optional<PreparedDividers> prepared;
    if (command.Batch) {
        DividerRequest shape;
        shape.PartsPerLeg = command.PartsPerLeg;
        shape.TotalMin = command.TotalMin;
        shape.TotalMax = command.TotalMax;
        prepared.emplace(shape, values->Set);
    }
    // The text that answers one target; found tells whether any divider fits.
    const auto answer = [&](const DividerTarget& target, bool json, std::string& error,
                            bool& found) -> std::optional<std::string> {
        const std::optional<DividerRequest> request = MakeDividerRequest(command, target, *values, error);
        if (!request)
            return std::nullopt;
        const std::vector<DividerResult> results =
            prepared ? SearchBestDividers(*request, *prepared) : SearchBestDividers(*request, values->Set);
        found = !results.empty();
        return json ? DividerJson(command, target, *values, results)
                    : DividerTable(command, target, *values, results);
    };
    if (!command.Batch) {
        std::string error;
        bool found = false;
        std::optional<std::string> out = answer(*command.Target, command.Json, error, found);
        if (!out)
            return Refuse(Cat({"ohmpair-cli: ", error}));
        RunResult result;
        result.ExitStatus = found ? ExitResult : ExitNoPair;
        result.Out = std::move(*out);
        return result;
    }
    // In a batch an empty list is an answer like any other.
    return RunBatch(input, output,
                    [&](std::string_view text, std::string& reason) -> std::optional<std::string> {
                        const std::optional<DividerTarget> target = ReadBatchLine(text, reason);
                        if (!target)
                            return std::nullopt;
                        bool found = false;
                        return answer(*target, true, reason, found);
                    });
}

} // namespace ohmpair::cli
