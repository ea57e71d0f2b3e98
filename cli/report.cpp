/*
 * Builds the text that the pair and partner commands and the general help put on stdout; it
 * returns strings and prints nothing. Both reports take their display texts from MakeResultView,
 * so rows and JSON show the same wording for the same outcome. JsonReport adds the raw figures
 * beside those texts, and the outcome's Kind decides which of them are present.
 */
#include "report.h"

#include "json_text.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>

namespace ohmpair::cli {

using namespace requests; // the request layer's requests and texts
namespace {

// Every command other than Pair counts as OneKnown, so a further command with a search of its own
// would need its own case here.
Mode EngineMode(const Request& request) {
    return request.Mode == Command::Pair ? Mode::TwoUnknown : Mode::OneKnown;
}

// Puts the spaces in itself, so an empty text leaves two of them between caption and unit.
void AppendRow(std::string& out, std::string_view caption, std::string_view text, std::string_view unit) {
    out += caption;
    out += ' ';
    out += text;
    out += ' ';
    out += unit;
    out += '\n';
}

// An absent text becomes a bare null, which a reader can tell from the quoted empty string.
std::string JsonText(const std::optional<std::string>& text) { return text ? JsonString(*text) : "null"; }

// The shortest decimal form that reads back to the same value of its own type; JSON has
// no infinity or NaN, so those (which the engine never hands out) become null.
template <class Number> std::string JsonNumber(std::optional<Number> value) {
    if (!value || !std::isfinite(*value))
        return "null";
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the conversion cannot run out of room and its error code is not looked at.
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), *value);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string PlainReport(const Request& request, const SearchOutcome& outcome) {
    std::string out;
    // Returns before the view is made: with no pair there are no rows to fill, in partner mode
    // either.
    if (outcome.Kind == SearchKind::NoPair) {
        out += "No combination comes closer to the target than 0 ";
        out += OhmSign;
        out += ".\n";
        return out;
    }
    // Any text of the view may be absent; its row is still written, with an empty place, so the
    // report has five rows for every outcome that gets this far.
    const ResultView view = MakeResultView(EngineMode(request), outcome);
    AppendRow(out, "Resulting R:", view.ResultingRText.value_or(""), OhmSign);
    AppendRow(out,
              "Resistor R1:", request.Mode == Command::Pair ? view.R1Text.value_or("") : request.KnownRText,
              OhmSign);
    AppendRow(out, "Resistor R2:", view.R2Text.value_or(""), OhmSign);
    AppendRow(out, "Min. Error:", view.MinErrorText.value_or(""), "%");
    AppendRow(out, "Max. Error:", view.MaxErrorText.value_or(""), "%");
    return out;
}

std::string JsonReport(const Request& request, const SearchOutcome& outcome) {
    const bool pair = request.Mode == Command::Pair;
    const ResultView view = MakeResultView(EngineMode(request), outcome);

    // All start empty and so come out as null; the outcome's kind then fills in those that apply.
    // An exact hit in pair mode sets r1 alone, and a found pair sets all eight.
    std::optional<double> r1;
    std::optional<double> r2;
    std::optional<double> parallelValue;
    std::optional<float> shownValue;
    std::optional<float> minError;
    std::optional<float> highLow;
    std::optional<float> lowHigh;
    std::optional<float> maxError;
    // In partner mode R1 is the user's resistor whatever the search found.
    if (!pair || outcome.Kind != SearchKind::NoPair)
        r1 = outcome.R1;
    // The figures are read only for a found pair; for the other kinds they are left out of the
    // JSON, whatever the outcome holds there.
    if (outcome.Kind == SearchKind::PairFound) {
        r2 = outcome.R2;
        parallelValue = outcome.Figures.ParallelValue;
        shownValue = outcome.ShownValue;
        minError = outcome.Figures.MinError;
        highLow = outcome.Figures.HighLowValue;
        lowHigh = outcome.Figures.LowHighValue;
        maxError = outcome.Figures.MaxError;
    }

    // These names are part of the output format, independent of how the enumerators are spelled. A
    // kind not tested below would be reported as NoPair.
    const char* kind = "NoPair";
    if (outcome.Kind == SearchKind::ExactHit)
        kind = "ExactHit";
    else if (outcome.Kind == SearchKind::PairFound)
        kind = "PairFound";

    // The object is joined by hand, so each key brings its own leading comma, except the first one
    // of each object. Names such as r1 appear twice, as a display text under texts and as a number
    // under figures.
    std::string json = "{\"mode\":";
    json += JsonString(pair ? "pair" : "partner");
    json += ",\"tolerance\":" + JsonString(request.Tolerance);
    // The type is spelled out because it cannot be deduced from a plain number for an optional
    // parameter. It also keeps the shortest form that of a float: 0.1 held as a float is written
    // 0.1, but widened to double it would be 0.10000000149011612.
    json += ",\"target\":" + JsonNumber<float>(request.Target);
    // There is no R1 from the user in pair mode, hence null.
    json += ",\"r1_input\":" + (pair ? std::string("null") : JsonNumber<float>(request.KnownR));
    json += ",\"kind\":" + JsonString(kind);
    json += ",\"texts\":{\"resulting_r\":" + JsonText(view.ResultingRText);
    json += ",\"r1\":" + JsonText(view.R1Text);
    json += ",\"r2\":" + JsonText(view.R2Text);
    json += ",\"min_error\":" + JsonText(view.MinErrorText);
    json += ",\"max_error\":" + JsonText(view.MaxErrorText);
    json += "},\"figures\":{\"r1\":" + JsonNumber(r1);
    json += ",\"r2\":" + JsonNumber(r2);
    json += ",\"parallel_value\":" + JsonNumber(parallelValue);
    json += ",\"shown_value\":" + JsonNumber(shownValue);
    json += ",\"min_error\":" + JsonNumber(minError);
    json += ",\"high_low\":" + JsonNumber(highLow);
    json += ",\"low_high\":" + JsonNumber(lowHigh);
    json += ",\"max_error\":" + JsonNumber(maxError);
    // Closes figures and the whole object; the line feed makes it one complete line.
    json += "}}\n";
    return json;
}

// Kept by hand, so a change to the commands, options or exit statuses has to be repeated here.
std::string UsageText() {
    // A std::string copy, since + joins literals to a string but not to a string_view.
    const std::string ohm(OhmSign);
    return "Usage:\n"
           "  ohmpair-cli pair TARGET [--tolerance 10%|5%|1%] [--json]\n"
           "  ohmpair-cli partner TARGET --r1 R1 [--tolerance 10%|5%|1%] [--json]\n"
           "  ohmpair-cli best TARGET [options]     the best network of 1 to 3 resistors; see best --help\n"
           "  ohmpair-cli divider RATIO [options]   the best divider for a ratio; see divider --help\n"
           "  ohmpair-cli solve FORMULA TARGET [options]  the best values for a formula; see solve --help\n"
           "  ohmpair-cli --help | --version\n"
           "\n"
           "Finds standard resistors (E12 for 10%, E24 for 5%, E96 for 1%; 1 " +
           ohm + " to 10 M" + ohm +
           ")\n"
           "whose parallel combination comes closest to TARGET ohms.\n"
           "  pair       picks both resistors, R1 and R2\n"
           "  partner    picks the partner R2 for the resistor R1 you already have\n"
           "\n"
           "Options, in any order after the command (--tolerance=1% and --r1=4k7 work too):\n"
           "  --tolerance T  10%, 5% (the default) or 1%; the % sign may be left out\n"
           "  --r1 R1        the resistor you have (partner only)\n"
           "  --json         one JSON object on one line instead of the result rows\n"
           "\n"
           "Values are decimal numbers (1234, -50, 4.7e3) or carry one multiplier letter,\n"
           "R (1), k or K (1e3), M (1e6) or G (1e9), in place of the decimal point\n"
           "(4k7 = 4700, 0R47 = 0.47, 2M2) or at the end (4.7k, 470R, 1k). They are held in\n"
           "single precision, as the windows hold them.\n"
           "\n"
           "Exit status: 0 a result; 1 no combination comes closer to the target than 0 " +
           ohm +
           ";\n"
           "2 a bad argument, or a value out of range (0, or beyond single precision).\n";
}

} // namespace ohmpair::cli
