/*
 * Reads the command line of best in two steps and supplies its help text. The scan sorts the
 * arguments into named texts, guided by the options declared here, and the request layer then
 * turns those texts into a request. Problems from both steps meet in FirstProblem, whose text
 * decides whether the request is handed over. A caller has to look at Help first, because Error
 * and Request are both empty then.
 */
#include "best_command.h"

#include "option_scan.h"
#include "table_text.h"

namespace ohmpair::cli {

ParsedBest ParseBestArguments(std::span<const std::string_view> arguments) {
    constexpr std::string_view flags[] = {"--json", "--batch", "--list-values"};
    constexpr std::string_view repeatable[] = {"--design", "--exclude"};
    constexpr std::string_view positional[] = {"target"};
    // The predicate gets a name with its dashes but passes it to IsValueOption without them,
    // --series as "series". The test for "--" has to come first, since substr(2) throws on a name
    // shorter than two characters, such as a lone "-".
    const KnownOptions known{flags,
                             [](std::string_view name) {
                                 return name.substr(0, 2) == "--" &&
                                        (requests::IsValueOption(name.substr(2)) || name == "--parts" ||
                                         name == "--topology");
                             },
                             repeatable, positional};
    const ScannedArguments scanned = ScanArguments(arguments, known);
    ParsedBest parsed;
    // Help returns before the texts are read, so a target missing beside --help is not reported.
    if (scanned.Help) {
        parsed.Help = true;
        return parsed;
    }
    // This runs even when the scan has found a problem, because FirstProblem is given both
    // results.
    requests::NetworkReading reading = requests::ReadNetworkTexts(scanned.Texts);
    parsed.Error = FirstProblem(scanned, reading);
    // Request stays empty after a refusal, so a half-read one cannot be taken for valid.
    if (parsed.Error.empty())
        parsed.Request = std::move(reading.Request);
    return parsed;
}

// The micro sign is spelled as two hex escapes. Such an escape runs on through any hex digits that
// follow, so the character after \xB5 must not be one; here it is the percent sign of "%O".
std::string BestUsageText() {
    // Written with "%O" for the ohm sign, which is put in afterwards in UTF-8 bytes.
    std::string text =
        "Usage:\n"
        "  ohmpair-cli best TARGET [--series E3|E6|E12|E24|E48|E96|E192] [--stock FILE]\n"
        "                   [--design FILE]... [--exclude V,...] [--parts 1|2|3|4]\n"
        "                   [--topology any|series|parallel] [--min R] [--max R] [--top N]\n"
        "                   [--tolerance T] [--json]\n"
        "  ohmpair-cli best --batch [same options] < targets\n"
        "  ohmpair-cli best --design FILE... --list-values [--min R] [--max R] [--exclude V,...]\n"
        "\n"
        "Lists the networks of one to four standard resistors whose value comes closest\n"
        "to TARGET: the global optimum over the whole value set, ranked in exact arithmetic.\n"
        "TARGET lies from 1 \xC2\xB5%O to 1 P%O (1e-6 to 1e15).\n"
        "  --series S     the value series (default E24), 1 %O to 10 M%O unless --min/--max say\n"
        "  --stock FILE   the values on hand instead: one per line, optionally with a count\n"
        "                 of pieces (4k7 2); blank lines and # comments are skipped\n"
        "  --design FILE  the values a design already uses instead, each as often as needed:\n"
        "                 a KiCad schematic (.kicad_sch, with its sheets) or a BOM (.csv);\n"
        "                 the resistors R1, R2, ... with a Value that reads as a resistance\n"
        "                 (10K, 4K7, 2,2K, 0R47, \"220 %O\", \"100k 1%\"); again for more designs\n"
        "  --list-values  with --design: list the values the search would use instead of\n"
        "                 searching, one a line: VALUE<tab># REFERENCES<tab>FILE, a stock file\n"
        "                 that --stock reads\n"
        "  --exclude V,.. values not to use\n"
        "  --parts N      up to N resistors, 1 to 4 (default 2); four take a set of at most\n"
        "                 2200 values\n"
        "  --topology T   any (default; mixed networks too), series or parallel\n"
        "  --min R --max R  the range of values, both ends included (10 m%O to 1 G%O)\n"
        "  --top N        how many networks to list (default 5, at most 1000)\n"
        "  --tolerance T  the resistors' tolerance in percent (default: the series' class,\n"
        "                 1% for a stock or a design)\n"
        "  --json         one JSON object on one line\n"
        "  --batch        targets from standard input, one per line; one JSON line each\n"
        "\n"
        "Values: 4321, 4k7, 4.7e3, 0R47, and with a unit \"4.7 k%O\", 4k7ohm.\n"
        "Figures: plain from 0.00001 to below 1e12; a table column with a figure beyond\n"
        "is written in exponent form throughout (1e+00 .. 1e+12).\n"
        "Exit status: 0 networks listed; 1 no value to build one from; 2 a bad argument,\n"
        "a bad stock line, a design that cannot be read, or (--batch) any bad target line.\n";
    // The search goes on from where the last sign was put in, so OhmText must not contain "%O"
    // itself, or the loop would not end. A percent sign without the O, as in "100k 1%", stays as
    // it is.
    for (std::size_t at = text.find("%O"); at != std::string::npos; at = text.find("%O", at))
        text.replace(at, 2, requests::OhmText);
    return text;
}

} // namespace ohmpair::cli
