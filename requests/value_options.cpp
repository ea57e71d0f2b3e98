/*
 * Turns option texts into checked values and then into the set of resistances a search may use.
 * ReadValueOption takes one named text at a time into a ValueOptions; once all are read,
 * CheckValueOptions looks for options that contradict each other. PrepareValues,
 * PrepareStockValues or PrepareDesignValues then builds the set from a series, a stock list or
 * designs, limited by the range and the excluded values. Bad text gives false or an empty
 * optional, with the message in the caller's string where a function takes one.
 */
#include "value_options.h"

#include "named_texts.h"
#include "network_text.h"
#include "quoted.h"
#include "table_text.h"

#include <algorithm>
#include <iterator>

namespace ohmpair::requests {
namespace {

// A file name or message as plain text on one line: control characters as \xHH.
std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        // Without the cast, a signed char would make the bytes of UTF-8 letters negative, so they
        // would pass as below 0x20 and index hex out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char hex[] = "0123456789ABCDEF";
            line += "\\x";
            line += hex[byte >> 4];
            line += hex[byte & 15];
        } else {
            line += c;
        }
    }
    return line;
}

} // namespace

std::string UnknownName(std::string_view name) { return Cat({"unknown field ", Quoted(name)}); }

// These are the names ReadValueOption has a branch for. That function returns true for a name it
// does not know, so a new option needs both its name here and a branch there.
bool IsValueOption(std::string_view name) {
    constexpr std::string_view names[] = {"series", "stock", "design",    "exclude",    "min",
                                          "max",    "top",   "tolerance", "list-values"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::optional<ExactDecimal> ReadOptionResistance(std::string_view text, std::string& error) {
    const ExactReading reading = ReadExactValue(text, Quantity::Resistance);
    if (reading.Problem == ReadProblem::WrongUnit) {
        error = Cat({Quoted(text), " is not a resistance"});
        return std::nullopt;
    }
    if (reading.Problem != ReadProblem::None) {
        error = Cat({Quoted(text), " is not a value", ValueExamples});
        return std::nullopt;
    }
    // ExactDecimal holds a sign, digits and a power of ten, so these are 1e-2 and 1e9 ohms. Both
    // ends are allowed, and zero and negative values fall below the lower one without a check of
    // their own.
    const ExactDecimal lowest{false, "1", -2};
    const ExactDecimal highest{false, "1", 9};
    if (Compare(reading.Value, lowest) < 0 || Compare(reading.Value, highest) > 0) {
        error = Cat({Quoted(text), " is outside 10 m", OhmText, " to 1 G", OhmText});
        return std::nullopt;
    }
    return reading.Value;
}

// At most nine digits are taken, so the largest value, 999999999, fits even a 32-bit size_t and
// the sum below cannot overflow. Leading zeros count among the nine: "007" is 7, while ten digits
// are refused whatever their value.
std::optional<std::size_t> ReadWhole(std::string_view text, std::size_t low, std::size_t high) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t value = 0;
    for (const char c : text)
        value = value * 10 + static_cast<std::size_t>(c - '0');
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<ExactDecimal> ReadTolerance(std::string_view text) {
    // "5%", "5 %" and "5" are the same percentage.
    text = Trimmed(text);
    if (!text.empty() && text.back() == '%')
        text = Trimmed(text.substr(0, text.size() - 1));
    // A plain number: no unit, no multiplier letter.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        }))
        return std::nullopt;
    const ExactReading reading = ReadExactValue(text, Quantity::Resistance);
    if (reading.Problem != ReadProblem::None || reading.Value.Negative)
        return std::nullopt;
    // Percent becomes a fraction by the exponent alone, which loses no digit: 5 is 5e0 and turns
    // into 5e-2. Zero has no need of the shift.
    ExactDecimal fraction = reading.Value;
    if (fraction.Digits != "0")
        fraction.Exponent -= 2;
    // 100 % becomes exactly 1 and is refused, 99.9 % is 0.999 and passes. The exponent has a floor
    // too: 1e-98 % ends at exponent -100 and passes, 1e-99 % does not.
    if (Compare(fraction, ExactDecimal{false, "1", 0}) >= 0 || fraction.Exponent < -100)
        return std::nullopt;
    return fraction;
}

std::vector<std::string_view> ValueListItems(std::string_view list) {
    // Blanks separate values too, except before a unit: "4.7 kΩ" is one value.
    const auto separator = [](char c) { return c == ',' || c == ';' || c == ' ' || c == '\t'; };
    // One multiplier letter or a µ may come first; then a Greek omega, the ohm sign U+2126 or
    // "ohm" in any case must follow. So "kΩ" is a unit, while "k" alone or "10k" is not.
    const auto startsWithUnit = [](std::string_view rest) {
        if (!rest.empty() && std::string_view("pnumkKMG").find(rest.front()) != std::string_view::npos)
            rest.remove_prefix(1);
        else if (rest.substr(0, 2) == "\xC2\xB5") // µ
            rest.remove_prefix(2);
        return rest.substr(0, 2) == OhmText || rest.substr(0, 3) == "\xE2\x84\xA6" ||
               (rest.size() >= 3 && (rest[0] == 'o' || rest[0] == 'O') &&
                (rest[1] == 'h' || rest[1] == 'H') && (rest[2] == 'm' || rest[2] == 'M'));
    };
    std::vector<std::string_view> items;
    std::size_t at = 0;
    while (at < list.size()) {
        while (at < list.size() && separator(list[at]))
            ++at;
        if (at == list.size())
            break;
        std::size_t end = at;
        while (true) {
            while (end < list.size() && !separator(list[end]))
                ++end;
            // A unit after one blank belongs to the number before it.
            if (end + 1 < list.size() && list[end] == ' ' && startsWithUnit(list.substr(end + 1))) {
                // Stepping onto the unit lets the inner loop run to its end; without it the scan
                // would stay at the same blank forever. In "4.7 kΩ, 10k" end halts at 3, moves to
                // 4 and halts again at the comma at 7, since Ω takes two bytes. Two blanks or a
                // tab before the unit split it off.
                ++end;
                continue;
            }
            break;
        }
        // The items are views into list, so the text behind it must outlive them.
        items.push_back(list.substr(at, end - at));
        at = end;
    }
    return items;
}

// Conflicts between options are left to CheckValueOptions, as the options may come in any order. A
// failed read may leave options partly changed: the items of an exclude list before the bad one
// stay added.
bool ReadValueOption(std::string_view name, std::string_view value, ValueOptions& options,
                     std::string& error) {
    if (name == "series") {
        const auto series = SeriesFromName(value);
        if (!series) {
            error = Cat({"series ", Quoted(value), " is not one of E3, E6, E12, E24, E48, E96, E192"});
            return false;
        }
        options.SeriesChoice = *series;
        // SeriesChoice starts as E24, so only this flag tells a series asked for from the default.
        options.SeriesGiven = true;
    } else if (name == "stock") {
        options.StockPath = value;
    } else if (name == "design") {
        options.DesignPaths.emplace_back(value);
    } else if (name == "list-values") {
        options.ListValues = true;
    } else if (name == "exclude") {
        for (const std::string_view item : ValueListItems(value)) {
            std::string reason;
            const auto excluded = ReadOptionResistance(item, reason);
            if (!excluded) {
                error = Cat({"--exclude ", reason});
                return false;
            }
            // A value finer than a micro-ohm is in no set; there is nothing to drop.
            if (const auto microOhms = ToMicroOhms(*excluded, RoundTo::Exact))
                options.Excluded.push_back(*microOhms);
        }
    } else if (name == "min" || name == "max") {
        std::string reason;
        const auto bound = ReadOptionResistance(value, reason);
        if (!bound) {
            error = Cat({"--", name, " ", reason});
            return false;
        }
        // The range's ends in whole micro-ohms, rounded inward.
        if (name == "min")
            options.Min = ToMicroOhms(*bound, RoundTo::Up);
        else
            options.Max = ToMicroOhms(*bound, RoundTo::Down);
    } else if (name == "top") {
        const auto top = ReadWhole(value, 1, MaxTop);
        if (!top) {
            // The 1000 in this message is MaxTop written out, so the two must change together.
            error = Cat({"--top ", Quoted(value), " is not a whole number from 1 to 1000"});
            return false;
        }
        options.Top = *top;
    } else if (name == "tolerance") {
        options.Tolerance = ReadTolerance(value);
        if (!options.Tolerance) {
            error = Cat(
                {"tolerance ", Quoted(value), " is not a percentage from 0 to below 100 (for example 5%)"});
            return false;
        }
    }
    return true;
}

std::string ListValuesProblem(const ValueOptions& options, bool json, bool batch) {
    if (!options.ListValues || !(json || batch))
        return {};
    return Cat({"--list-values lists the designs' values as text; leave out ", json ? "--json" : "--batch"});
}

Conflict CheckValueOptions(const ValueOptions& options) {
    if (options.SeriesGiven && !options.StockPath.empty())
        return {"stock", "options '--series' and '--stock' exclude each other"};
    // Series and stock together have already returned above, so at most one of them is set here
    // and the message names the one given.
    if (!options.DesignPaths.empty() && (options.SeriesGiven || !options.StockPath.empty()))
        return {"design", Cat({"options '--design' and '", options.SeriesGiven ? "--series" : "--stock",
                               "' exclude each other: the values come from the designs"})};
    if (options.ListValues && options.DesignPaths.empty())
        return {"list-values", "--list-values needs --design: it lists the values read from designs"};
    // Equal ends pass and leave a range of one value. The ends are already rounded inward, so a
    // range that holds no whole micro-ohm is caught too: 0.0100001 to 0.0100002 ohms becomes 10001
    // to 10000 micro-ohms.
    if (options.Min && options.Max && *options.Min > *options.Max)
        return {"max", "--min is above --max"};
    return {};
}

std::optional<std::vector<StockEntry>> ReadStockText(std::string_view text, std::string& problem) {
    // A list pasted into the page is bounded as a file is.
    if (text.size() > LargestStockText) {
        problem =
            Cat({"is larger than ", std::to_string(LargestStockText / (std::size_t{1024} * 1024)), " MiB"});
        return std::nullopt;
    }
    StockReading stock = ReadStock(text);
    if (stock.ErrorLine != 0) {
        problem = Cat({"line ", std::to_string(stock.ErrorLine), ": ", stock.Error});
        return std::nullopt;
    }
    return std::move(stock.Entries);
}

std::string StockTextProblem(std::string_view text) {
    std::string problem;
    ReadStockText(text, problem);
    return problem;
}

PreparedValues PrepareStockValues(const ValueOptions& options, const std::vector<StockEntry>& entries) {
    PreparedValues values;
    // A stock is used as it is unless a range is asked for.
    const ValueRange range{options.Min.value_or(LowestValue), options.Max.value_or(HighestValue)};
    values.Set = Excluding(StockValues(entries, range), options.Excluded);
    // NoValuesLeft compares this label, and "design" below, with the same texts; a changed label
    // would be taken for a series name there.
    values.SeriesLabel = "stock";
    // A stock list has no tolerance class; 1 % is the common one.
    values.Tolerance = options.Tolerance.value_or(ExactDecimal{false, "1", -2});
    return values;
}

std::optional<PreparedValues> PrepareValues(const ValueOptions& options, const std::string* stockText,
                                            std::string& error) {
    if (stockText) {
        std::string problem;
        const std::optional<std::vector<StockEntry>> entries = ReadStockText(*stockText, problem);
        if (!entries) {
            error = Cat({"stock file ", Quoted(options.StockPath), " ", problem});
            return std::nullopt;
        }
        return PrepareStockValues(options, *entries);
    }
    PreparedValues values;
    ValueRange range;
    // An end not given keeps the default of ValueRange, where stocks and designs fall back to
    // LowestValue and HighestValue. The right side is worked out before the assignment, so it
    // still reads those defaults.
    range = {options.Min.value_or(range.Min), options.Max.value_or(range.Max)};
    values.Set = Excluding(SeriesValues(options.SeriesChoice, range), options.Excluded);
    values.SeriesLabel = SeriesName(options.SeriesChoice);
    values.Tolerance = options.Tolerance.value_or(SeriesTolerance(options.SeriesChoice));
    return values;
}

PreparedValues PrepareDesignValues(const ValueOptions& options, std::vector<DesignReading> designs) {
    PreparedValues values;
    // Like a stock, the designs' values are used as they are unless a range is asked for.
    const ValueRange range{options.Min.value_or(LowestValue), options.Max.value_or(HighestValue)};
    // The set must be built before the designs are moved into the result below.
    values.Set = Excluding(DesignValueSet(designs, range), options.Excluded);
    values.SeriesLabel = "design";
    values.Tolerance = options.Tolerance.value_or(ExactDecimal{false, "1", -2});
    values.Designs = std::move(designs);
    return values;
}

std::string DesignErrorText(const DesignReading& design) {
    std::string text = Cat({"design file ", Quoted(design.ErrorFile)});
    if (!design.ErrorIncludedBy.empty())
        text += Cat({" (a sheet named in ", Quoted(design.ErrorIncludedBy), ")"});
    return Cat({text, ": ", OneLine(design.Error)});
}

std::string DesignValuesText(const PreparedValues& values) {
    struct Line {
        MicroOhms Value;
        std::string Text;
    };
    std::vector<Line> lines;
    for (const DesignReading& design : values.Designs) {
        for (const DesignValue& value : ValuesByFile(design)) {
            // The search needs the set's values in ascending order. Values excluded or outside the
            // range are not in the set, so their lines are left out.
            if (!std::binary_search(values.Set.Values.begin(), values.Set.Values.end(), value.Value))
                continue;
            std::string text = Cat({ResistorText(value.Value), "\t#"});
            for (const std::string& reference : value.References)
                text += Cat({" ", reference});
            // The file name stands behind the # of its line; OneLine keeps a line feed in it from
            // starting a new line that would be read as an entry of its own.
            text += Cat({"\t", OneLine(value.File), "\n"});
            lines.push_back({value.Value, std::move(text)});
        }
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.Value < b.Value; });
    std::string out = "# value\t# references\tfile (a stock list: --stock reads it)\n";
    for (const Line& line : lines)
        out += line.Text;
    return out;
}

std::string NoValuesLeft(std::string_view what, const PreparedValues& values) {
    if (values.SeriesLabel == "stock")
        return Cat({what, ": the stock has no values left in the range"});
    if (values.SeriesLabel == "design")
        return Cat({what, ": the designs have no values left in the range"});
    return Cat({what, ": ", values.SeriesLabel, " has no values left in the range"});
}

} // namespace ohmpair::requests
