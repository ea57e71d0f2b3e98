/*
 * Turns the texts of a divider command, or one line of a batch, into a checked request, and prints
 * the results as a table or as JSON. Each text is read on its own first, and the rules between
 * options are checked only when every text was good. A target holds the exact ratio and, where
 * they were given, the voltages it came from; those voltages decide which columns and figures
 * appear later. Headings, rows and column alignment are built in separate functions that must
 * agree on the same layout. Numbers stay exact decimals or fractions up to the point of printing
 * or of a range check.
 */
#include "divider_request.h"

#include "double_bits.h"
#include "json_text.h"
#include "network_text.h"
#include "quoted.h"
#include "table_text.h"

#include <algorithm>
#include <initializer_list>

namespace ohmpair::requests {

using namespace std::string_view_literals; // JSON pieces appended without measuring them
namespace {

constexpr std::string_view Arrow = "\xE2\x86\x92"; // →

// A plain number: digits, a point and an exponent, no unit and no multiplier letter.
std::optional<ExactDecimal> ReadPlainNumber(std::string_view text) {
    // The character test runs before the value reader, which by itself would also accept units and
    // multiplier letters, so "4k7" or "3 V" is refused as a ratio.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        }))
        return std::nullopt;
    const ExactReading reading = ReadExactValue(text, Quantity::Voltage);
    if (reading.Problem != ReadProblem::None)
        return std::nullopt;
    return reading.Value;
}

// Relies on zero being held as the single digit "0". The sign and digits are tested exactly, so a
// value too small for a double still counts as positive.
bool IsPositive(const ExactDecimal& value) { return !value.Negative && value.Digits != "0"; }

// A bound of the total resistance: zero or more, a unit allowed; "inf" lifts the upper one.
bool ReadTotal(std::string_view option, std::string_view text, std::optional<ExactDecimal>& bound,
               std::string& error) {
    // An empty bound means no upper limit. The word is accepted for --total-max alone; for
    // --total-min it goes on to the value reader like other text.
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
    // Zero is a legal bound and skips the range test. A decimal such as 1e-400 is positive but
    // becomes 0 as a double, and is refused here. Writing the test as a negated range also refuses
    // a NaN.
    if (IsPositive(reading.Value) && !(approx >= 1e-100 && approx <= 1e100)) {
        error = Cat({option, " ", Quoted(text), " is neither 0 nor between 1e-100 and 1e100 ", OhmText,
                     option == "--total-max" ? " (inf lifts the limit)" : ""});
        return false;
    }
    bound = reading.Value;
    return true;
}

// Gives an empty string for None, so a caller checks the problem before asking for its text.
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
    // One of vin and vref has to be set, because vref is dereferenced whenever vin is absent. The
    // two kinds of divider turn the fraction round: 5 V in and 3.3 V out give 3.3 / 5, while a 0.8
    // V reference and 3.3 V out give 0.8 / 3.3.
    DividerTarget target;
    target.Vin = vin;
    target.Vout = vout;
    target.Vref = vref;
    const RatioReading ratio = vin ? DividerRatio(vout, *vin) : DividerRatio(*vref, vout);
    // Handled apart from the other problems so that the message can name the two voltages in the
    // wrong order rather than a ratio the user never typed.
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

void AppendOptionalNumber(std::string& json, const std::optional<double>& value) {
    if (value)
        AppendJsonNumber(json, *value);
    else
        json += "null"sv;
}

// An absent value becomes the JSON word null, so the key is still written and lines keep the same
// fields whatever was given.
std::string OptionalDecimal(const std::optional<ExactDecimal>& value) {
    return value ? JsonNumber(NearestDouble(*value)) : "null";
}

// As an engineer writes a resistance (4k7) when it is a whole number of micro-ohms.
std::string TotalText(const ExactDecimal& ohms) {
    // Zero also converts exactly, to 0, but is sent on to the plain figure, as are fractions of a
    // micro-ohm and values too large for the conversion; those are shown to six figures.
    if (const auto microOhms = ToMicroOhms(ohms, RoundTo::Exact); microOhms && *microOhms > 0)
        return ResistorText(*microOhms);
    return FigureText(NearestDouble(ohms), 6);
}

} // namespace

// On failure error is set and nothing is returned. A wrong unit, an unreadable text and a value
// out of range each get their own message, with the option's name in front so that the batch words
// VIN and VOUT can share this function.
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
    // Unlike a bound of the total, zero is refused here.
    if (!IsPositive(reading.Value) || !(approx >= 1e-100 && approx <= 1e100)) {
        error = Cat({option, " ", Quoted(text), " is not a positive ", QuantityName(quantity),
                     " (from 1e-100 to 1e100)"});
        return std::nullopt;
    }
    return reading.Value;
}

// Without a slash the part is the whole text and the divisor is "1", so 0.275 is read as 0.275 / 1
// and 11/40 as 11 and 40. Only the first slash splits: a second one lands in the divisor, where
// ReadPlainNumber refuses it.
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

// A blank decides the form: a line without one is a ratio, otherwise it is VIN followed by VOUT. A
// leading blank would leave VIN empty, so the line has to arrive trimmed at the front.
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
    // VIN ends at the first blank and so cannot have a space before its unit. VOUT takes the rest
    // of the line and can: "5V 3.3 V" gives "5V" and "3.3 V".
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

// Reads the named texts one by one, then checks them against each other. A conflict between given
// options is recorded as a problem of a field, while an option that is absent but needed goes into
// Missing. Command is filled only on the paths where the checks passed, so a reading with a
// problem or a missing option carries none.
DividerReading ReadDividerTexts(const NamedTexts& texts) {
    DividerCommand command;
    std::string ratioText;
    std::optional<Fraction> ratio;
    std::optional<ExactDecimal> vin;
    std::optional<ExactDecimal> vout;
    std::optional<ExactDecimal> vref;
    std::string vinText;
    std::string voutText;
    std::string vrefText;
    // Handles one text and returns its error, or an empty string when it is good. The voltages are
    // kept outside the command, with their original texts, because the target can be built only
    // once it is known which of them were given.
    const auto read = [&](std::string_view name, std::string_view text) -> std::string {
        std::string error;
        if (name == "ratio") {
            // The kept text doubles as the mark that a ratio was seen. It is stored even if the
            // ratio could not be read, so a second one is still reported as surplus.
            if (!ratioText.empty())
                return Cat({"unexpected argument ", Quoted(text), "; RATIO is already given"});
            ratio = ReadRatio(text, error);
            ratioText = text;
        } else if (name == "json" || name == "batch") {
            (name == "json" ? command.Json : command.Batch) = true;
        } else if (IsValueOption(name)) {
            ReadValueOption(name, text, command, error);
        } else if (name == "vin") {
            vin = ReadQuantity("--vin", text, Quantity::Voltage, error);
            vinText = text;
        } else if (name == "vout") {
            vout = ReadQuantity("--vout", text, Quantity::Voltage, error);
            voutText = text;
        } else if (name == "vref") {
            vref = ReadQuantity("--vref", text, Quantity::Voltage, error);
            vrefText = text;
        } else if (name == "max-current") {
            command.MaxCurrent = ReadQuantity("--max-current", text, Quantity::Current, error);
        } else if (name == "parts-per-leg") {
            const auto parts = ReadWhole(text, 1, 2);
            if (!parts)
                return Cat({"--parts-per-leg ", Quoted(text), " is not 1 or 2"});
            command.PartsPerLeg = static_cast<int>(*parts);
        } else if (name == "total-min") {
            std::optional<ExactDecimal> bound;
            // A true result for --total-min always comes with a bound, since the branch that
            // empties it belongs to --total-max; that makes the dereference valid. After a failure
            // TotalMin keeps its earlier value.
            if (ReadTotal("--total-min", text, bound, error))
                command.TotalMin = *bound;
            // Recorded separately because the value alone cannot show whether it was typed or is
            // the default; the --max-current rule further down depends on the difference.
            command.TotalMinGiven = true;
        } else if (name == "total-max") {
            // "inf" leaves TotalMax empty, which has to be told apart from an option not given;
            // the flag does that.
            ReadTotal("--total-max", text, command.TotalMax, error);
            command.TotalMaxGiven = true;
        } else {
            return UnknownName(name);
        }
        return error;
    };
    DividerReading reading{ReadEach(texts, read), std::nullopt};
    // A text that failed leaves its optional empty. Going on would make a mistyped --vin look like
    // an absent one and add a misleading second message.
    if (!reading.Problems.empty())
        return reading;
    // Attaches the message to the field and returns the reading, so each check below can end the
    // function in one statement.
    const auto refuse = [&](std::string_view field, std::initializer_list<std::string_view> message) {
        AddProblem(reading, field, texts, Cat(message));
        return reading;
    };
    if (const Conflict conflict = CheckValueOptions(command); !conflict.Message.empty())
        return refuse(conflict.Field, {conflict.Message});
    if (const std::string problem = ListValuesProblem(command, command.Json, command.Batch); !problem.empty())
        return refuse("list-values", {problem});
    // Returns before the target rules, so the command comes back without a Target and callers must
    // not expect one when ListValues is set.
    if (command.ListValues) {
        // A listing searches nothing: a ratio may stand.
        reading.Command = std::move(command);
        return reading;
    }
    // From here on at most one of vin and vref is set, which the choices between them below depend
    // on.
    if (vin && vref)
        return refuse("vref",
                      {"--vin and --vref exclude each other: a divider has Vin, a feedback divider Vref"});
    if ((vin || vref) && !vout) {
        reading.Missing = Cat({vin ? "--vin" : "--vref", " needs --vout"});
        return reading;
    }
    // Once this has passed, a given vout has exactly one partner, and the later branch on vout can
    // build its target without checking again.
    if (vout && !vin && !vref) {
        reading.Missing = "--vout needs --vin (a divider) or --vref (a feedback divider)";
        return reading;
    }
    if (ratio && vout)
        return refuse("vout", {"RATIO ", Quoted(ratioText), " and --vout exclude each other"});
    // A batch is let through because each of its lines may bring its own VIN; MakeDividerRequest
    // repeats the test for each target.
    if (command.MaxCurrent && !vin && !command.Batch)
        return refuse("max-current", {"--max-current needs --vin"});
    // The comparison is on exact decimals, and equal bounds pass: they ask for a single total.
    if (command.TotalMax && Compare(command.TotalMin, *command.TotalMax) > 0)
        return refuse("total-max", {"--total-min is above --total-max"});
    if (command.Batch) {
        // A batch leaves Target empty, since ReadBatchLine makes one from each line. The voltages
        // need no test of their own, because without vout they were turned away above.
        if (ratio || vout)
            return refuse(ratio ? "ratio" : "vout", {"unexpected ", ratio ? "RATIO" : "--vout",
                                                     " with --batch; the ratios come from standard input"});
    } else if (vout) {
        std::string error;
        command.Target = VoltageTarget(vin, *vout, vref, voutText, vin ? vinText : vrefText, error);
        if (!command.Target)
            return refuse("vout", {error});
    } else if (ratio) {
        // The three voltages stay empty, and that is what later drops the voltage, current and
        // power columns for a plain ratio.
        command.Target = DividerTarget{ratioText, *ratio, std::nullopt, std::nullopt, std::nullopt};
    } else {
        reading.Missing = "missing RATIO, --vin/--vout or --vref/--vout for divider";
        return reading;
    }
    // The current bound replaces the default total range; a range given stays.
    if (command.MaxCurrent) {
        // With --max-current and --total-min 1k, the lower bound stays at 1k and only the default
        // upper bound is lifted.
        if (!command.TotalMinGiven)
            command.TotalMin = ExactDecimal{};
        if (!command.TotalMaxGiven)
            command.TotalMax.reset();
    }
    reading.Command = std::move(command);
    return reading;
}

// Joins what is common to the command with what belongs to one target, so a batch can reuse the
// command for each line. Of the prepared values only the tolerance goes into the request; the
// value set itself does not.
std::optional<DividerRequest> MakeDividerRequest(const DividerCommand& command, const DividerTarget& target,
                                                 const PreparedValues& values, std::string& error) {
    // Needed here for batches: a line holding a bare ratio has no supply voltage from which a
    // current could be worked out.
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

// An empty string means the set may be searched. The limit matters only for two resistors a leg,
// where the number of pairs grows with the square of the set; a set of exactly MaxValuesForPairs
// passes.
std::string PairsLimitProblem(const DividerCommand& command, const PreparedValues& values) {
    if (command.PartsPerLeg != 2 || values.Set.Values.size() <= MaxValuesForPairs)
        return {};
    return Cat({"two resistors a leg take a value set of at most ", std::to_string(MaxValuesForPairs),
                " values; this one has ", std::to_string(values.Set.Values.size()),
                " (narrow it with --min and --max)"});
}

// A plain ratio gives 7 columns, a feedback divider 9 and a divider with Vin 12. DividerTableRow
// must add its cells under the same conditions and in the same order, and DividerTable aligns
// columns by their index here.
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

// Goes over every result before a row is written, because the text of a cell depends on the whole
// column. Both ends of a band are fitted to one column so that they are printed alike.
DividerColumns DividerTableColumns(const std::vector<DividerResult>& results) {
    DividerColumns columns;
    // Figures that a target without voltages lacks are passed over, and their columns stay
    // unfitted; no row asks for them.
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

// The optional figures are dereferenced by what the target holds, not by what the result holds.
// The results must therefore come from a request made for this same target, or an empty optional
// would be read.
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
    // The tolerance is held as a fraction and shown in percent: 0.01 becomes 1.
    const double tolerance = NearestDouble(values.Tolerance) * 100;
    std::string range;
    // An empty upper bound means no limit. The lower bound is then named only if it is above zero,
    // so a minimum of 0 with "inf" reads as "any total".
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
    // With nothing found the summary line is still printed, so the reader sees which limits led to
    // the empty answer.
    if (results.empty())
        return Cat({out, NoDividerFits, "\n"});

    const bool voltage = target.Vin || target.Vref;
    const std::vector<std::string> heading = DividerTableHeading(target);
    const DividerColumns columns = DividerTableColumns(results);
    // The heading is the first row of the table, so the column widths take it into account along
    // with the figures.
    std::vector<std::vector<std::string>> rows = {heading};
    for (std::size_t r = 0; r < results.size(); ++r)
        rows.push_back(DividerTableRow(r + 1, results[r], target, columns));
    // Numbers line up on the right. The two networks (1 and 2) and the worst-case band (5) are
    // text and line up on the left.
    std::vector<bool> right(heading.size(), true);
    right[1] = false;
    right[2] = false;
    right[5] = false;
    // Column 7 is the Vout band only when there is a voltage. A plain ratio has columns 0 to 6, so
    // setting this entry without the test would write past the end of the vector.
    if (voltage)
        right[7] = false;
    return out + TableText(rows, right);
}

// For a single target. For many targets one DividerJsonLines should be built and its Line called
// for each, which formats the settings once.
std::string DividerJson(const DividerCommand& command, const DividerTarget& target,
                        const PreparedValues& values, const std::vector<DividerResult>& results) {
    return DividerJsonLines(command, values).Line(target, results);
}

// The settings are the same for every target of a command, so their JSON is made once here. The
// piece ends inside the open results array; Line adds the entries and closes it.
DividerJsonLines::DividerJsonLines(const DividerCommand& command, const PreparedValues& values)
    : settings_(Cat({",\"series\":", JsonString(values.SeriesLabel),
                     ",\"parts_per_leg\":", std::to_string(command.PartsPerLeg),
                     ",\"total_min\":", JsonNumber(NearestDouble(command.TotalMin)), ",\"total_max\":",
                     command.TotalMax ? JsonNumber(NearestDouble(*command.TotalMax)) : "null",
                     ",\"max_current\":", OptionalDecimal(command.MaxCurrent),
                     ",\"tolerance\":", JsonNumber(NearestDouble(values.Tolerance)), ",\"results\":["})),
      texts_(values.Set) {}

std::string DividerJsonLines::Line(const DividerTarget& target,
                                   const std::vector<DividerResult>& results) const {
    // For a voltage target, Text is a description such as "5 V → 3.3 V" and not a ratio, so
    // "ratio" is null there; "ratio_exact" gives the fraction in both cases.
    std::string json = Cat(
        {"{\"mode\":\"divider\",\"ratio\":", (target.Vout ? std::string("null") : JsonString(target.Text)),
         ",\"ratio_exact\":", JsonString(FractionText(target.Ratio)),
         ",\"vin\":", OptionalDecimal(target.Vin), ",\"vout\":", OptionalDecimal(target.Vout),
         ",\"vref\":", OptionalDecimal(target.Vref), settings_});
    // Appended piece by piece into one string: a batch writes thousands of these lines.
    json.reserve(json.size() + 480 * results.size());
    // Exact ties (2k49 over 1k07, 24k9 over 10k7) share the ratio's figures.
    Fraction ratioBefore;
    RepeatedPiece figures;
    for (std::size_t r = 0; r < results.size(); ++r) {
        const DividerResult& result = results[r];
        const DividerFigures& f = result.Figures;
        if (r > 0)
            json += ',';
        json += "{\"rank\":"sv;
        json += std::to_string(r + 1);
        json += ",\"top\":{"sv;
        texts_.AppendNetworkFields(json, result.Top);
        json += "},\"bottom\":{"sv;
        texts_.AppendNetworkFields(json, result.Bottom);
        json += '}';
        // Worked out from the chosen resistors and so exact, which lets ties be recognised without
        // comparing rounded quotients.
        Fraction ratio = ExactDividerRatio(result.Top, result.Bottom);
        // The first result has no predecessor, and the null pointer keeps the comparison below
        // from reading one.
        const DividerFigures* before = r > 0 ? &results[r - 1].Figures : nullptr;
        // The doubles are compared by their bits, since 0.0 and -0.0 are equal as numbers but can
        // print differently. This list must cover each figure written in the piece below: one
        // added there and not here could be repeated from the previous result with a stale value.
        const bool asBefore = before && ratio.Numerator == ratioBefore.Numerator &&
                              ratio.Denominator == ratioBefore.Denominator &&
                              DoubleBits(f.Ratio) == DoubleBits(before->Ratio) &&
                              DoubleBits(f.ErrorPercent) == DoubleBits(before->ErrorPercent) &&
                              DoubleBits(f.WorstLow) == DoubleBits(before->WorstLow) &&
                              DoubleBits(f.WorstHigh) == DoubleBits(before->WorstHigh);
        figures.Append(json, asBefore, [&] {
            json += ",\"ratio\":"sv;
            AppendJsonNumber(json, f.Ratio);
            json += ",\"ratio_exact\":"sv;
            AppendJsonString(json, FractionText(ratio));
            json += ",\"error_percent\":"sv;
            AppendJsonNumber(json, f.ErrorPercent);
            json += ",\"worst_case_ratio\":["sv;
            AppendJsonNumber(json, f.WorstLow);
            json += ',';
            AppendJsonNumber(json, f.WorstHigh);
            json += ']';
        });
        // Moved only after the piece above has used it, and kept for comparison with the next
        // result.
        ratioBefore = std::move(ratio);
        json += ",\"vout\":"sv;
        AppendOptionalNumber(json, f.Vout);
        json += ",\"vout_band\":"sv;
        // Without an output voltage the whole band is null, not an array of two nulls.
        if (f.Vout) {
            json += '[';
            AppendOptionalNumber(json, f.VoutLow);
            json += ',';
            AppendOptionalNumber(json, f.VoutHigh);
            json += ']';
        } else {
            json += "null"sv;
        }
        // Written for each result even in a tie, because equal ratios do not mean equal totals:
        // 2k49 over 1k07 is 3560 ohms, 24k9 over 10k7 is 35600.
        json += ",\"total\":"sv;
        AppendJsonNumber(json, f.Total);
        json += ",\"current\":"sv;
        AppendOptionalNumber(json, f.Current);
        json += ",\"power_top\":"sv;
        AppendOptionalNumber(json, f.TopPower);
        json += ",\"power_bottom\":"sv;
        AppendOptionalNumber(json, f.BottomPower);
        json += '}';
    }
    // Closes the array opened in settings_ and the object itself. The newline makes each target
    // one line, so the output of a batch can be read line by line.
    json += "]}\n"sv;
    return json;
}

} // namespace ohmpair::requests
