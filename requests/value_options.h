// The options that choose the values a search may use and how long its list is, shared by
// the best and divider commands: --series, --stock, --design, --exclude, --min, --max, --top
// and --tolerance (and the flag --list-values), read into plain values and turned into a
// value set.
#pragma once

#include "design_reader.h"
#include "exact_value.h"
#include "value_set.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::requests {

inline constexpr std::size_t MaxTop = 1000;

// Appended to a message about a value that could not be read.
inline constexpr std::string_view ValueExamples =
    " (for example 4321, 4k7, 4.7e3, 0R47 or \"4.7 k\xCE\xA9\")";

struct ValueOptions {
    Series SeriesChoice = Series::E24;
    bool SeriesGiven = false;
    std::string StockPath;                // empty without --stock
    std::vector<std::string> DesignPaths; // --design, repeatable: the values of all count
    bool ListValues = false;              // --list-values: show the designs' values, search nothing
    std::vector<MicroOhms> Excluded;
    std::optional<MicroOhms> Min;
    std::optional<MicroOhms> Max;
    std::size_t Top = 5;
    std::optional<ExactDecimal> Tolerance; // a fraction; the series' class when not given
};

// Whether name ("series", ...) is the name of one of the texts above.
bool IsValueOption(std::string_view name);

// The message for a text whose name no request of its kind takes.
std::string UnknownName(std::string_view name);

// The values of a list: separated by commas, semicolons or blanks, a unit after a blank kept
// with its number ("4k7, 10k;1M 4.7 kΩ" is four values).
std::vector<std::string_view> ValueListItems(std::string_view list);

// Reads the text of one of them into options. False, with a message without the program's
// name in error, when the text is bad.
bool ReadValueOption(std::string_view name, std::string_view value, ValueOptions& options,
                     std::string& error);

// What stops a --list-values request: it lists the designs' values as text and searches
// nothing, so no output form of a search goes with it. Empty when nothing does, or without it.
std::string ListValuesProblem(const ValueOptions& options, bool json, bool batch);

// What the options say together once all are read: empty, or the message of a conflict and
// the field it is shown at.
struct Conflict {
    std::string Field;
    std::string Message;
};
Conflict CheckValueOptions(const ValueOptions& options);

// A resistance for an option: positive, within 10 mΩ to 1 GΩ; unit allowed.
std::optional<ExactDecimal> ReadOptionResistance(std::string_view text, std::string& error);

// A whole number in [low, high], digits only.
std::optional<std::size_t> ReadWhole(std::string_view text, std::size_t low, std::size_t high);

// A tolerance in percent, the sign optional: "5%", "5 %", "0.5", "1e-1%". Returned as a fraction.
std::optional<ExactDecimal> ReadTolerance(std::string_view text);

struct PreparedValues {
    ValueSet Set;
    std::string SeriesLabel; // "E24", "stock" or "design"
    ExactDecimal Tolerance;  // a fraction: the option's, else the series' class, 1 % for a stock or design
    std::vector<DesignReading> Designs; // with --design: what was read, for --list-values
};

// The entries of a stock list's text; nothing, with what is wrong in problem ("line 3: ..." for
// a bad line, or "is larger than 4 MiB"), otherwise.
std::optional<std::vector<StockEntry>> ReadStockText(std::string_view text, std::string& problem);

// What ReadStockText finds wrong with the text; empty when nothing is.
std::string StockTextProblem(std::string_view text);

// The value set the options describe; stockText is the stock list's content when they name
// one. Nothing, with a one-line error naming the list and line, on a bad stock line or a
// list over LargestStockText bytes.
std::optional<PreparedValues> PrepareValues(const ValueOptions& options, const std::string* stockText,
                                            std::string& error);

// The value set of a stock list already read; --min, --max and --exclude apply.
PreparedValues PrepareStockValues(const ValueOptions& options, const std::vector<StockEntry>& entries);

// The value set of the designs the options name, already read (ReadDesign), every value
// unlimited; --min, --max and --exclude apply.
PreparedValues PrepareDesignValues(const ValueOptions& options, std::vector<DesignReading> designs);

// The one-line message for a design that could not be read, without a line feed.
std::string DesignErrorText(const DesignReading& design);

// --list-values: the values of the set, each on a line with the references that use it and
// the file where it was read, as a stock list (--stock reads it back):
//   VALUE<tab># REFERENCES<tab>FILE
// ordered by value, then as the files were read; a first line starting with '#' says so.
std::string DesignValuesText(const PreparedValues& values);

// The message for an empty value set, without a line feed: what (for example "no network")
// could not be built.
std::string NoValuesLeft(std::string_view what, const PreparedValues& values);

} // namespace ohmpair::requests
