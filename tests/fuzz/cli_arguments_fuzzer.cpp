// ohmpair-cli as a whole on any argument vector: ParseArguments and Run.
//
// The input is split into arguments at NUL bytes when it holds any, else at line feeds, so
// seed files stay readable text while the fuzzer can still put line feeds inside an argument.
//
// Properties: the exit status is 0, 1 or 2; a refusal writes exactly its one-line message
// (no control character in it) to stderr and nothing to stdout; help and version write to
// stdout only; a calculation holds finite, nonzero single-precision inputs and a known
// tolerance, exits 1 exactly for NoPair, and its report never shows "inf" or "nan", is one
// JSON line with --json and otherwise five rows (one for NoPair).
#include "arguments.h"
#include "engine.h"
#include "fuzz_support.h"
#include "report.h"
#include "run.h"
#include "value_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ohmpair;
using namespace ohmpair::cli;

std::vector<std::string_view> SplitArguments(std::string_view input) {
    const char separator = input.find('\0') != std::string_view::npos ? '\0' : '\n';
    std::vector<std::string_view> arguments;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find(separator, start);
        if (end == std::string_view::npos)
            end = input.size();
        arguments.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    // A trailing separator closes the last argument; it does not open an empty one.
    if (!input.empty() && input.back() == separator)
        arguments.pop_back();
    return arguments;
}

std::size_t Lines(std::string_view text) { return static_cast<std::size_t>(std::ranges::count(text, '\n')); }

bool IsOneLine(std::string_view text) {
    if (text.empty() || text.back() != '\n')
        return false;
    const std::string_view body = text.substr(0, text.size() - 1);
    return std::ranges::none_of(body, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool IsUsableInput(float value) { return std::isfinite(value) && value != 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> arguments = SplitArguments(input);

    const ParsedArguments parsed = ParseArguments(arguments);
    const RunResult result = Run(arguments);
    OHMPAIR_FUZZ_REQUIRE(result.ExitStatus == ExitResult || result.ExitStatus == ExitNoPair ||
                         result.ExitStatus == ExitRefused);

    switch (parsed.What) {
    case Action::Refuse:
        OHMPAIR_FUZZ_REQUIRE(result.ExitStatus == ExitRefused);
        OHMPAIR_FUZZ_REQUIRE(result.Out.empty());
        OHMPAIR_FUZZ_REQUIRE(result.Err == parsed.Error + "\n");
        OHMPAIR_FUZZ_REQUIRE(IsOneLine(result.Err));
        OHMPAIR_FUZZ_REQUIRE(parsed.Error.starts_with("ohmpair-cli: ") ||
                             parsed.Error == "Value(s) Supplied Out of Range");
        return 0;
    case Action::ShowHelp:
    case Action::ShowVersion:
        OHMPAIR_FUZZ_REQUIRE(result.ExitStatus == ExitResult);
        OHMPAIR_FUZZ_REQUIRE(result.Err.empty());
        OHMPAIR_FUZZ_REQUIRE(!result.Out.empty() && result.Out.back() == '\n');
        OHMPAIR_FUZZ_REQUIRE(parsed.What == Action::ShowVersion || result.Out == UsageText());
        return 0;
    case Action::Best:
    case Action::Divider:
    case Action::Solve:
        // best, divider and solve read their own arguments; a refusal is still one line and
        // nothing on stdout.
        if (result.ExitStatus == ExitRefused) {
            OHMPAIR_FUZZ_REQUIRE(result.Out.empty());
            OHMPAIR_FUZZ_REQUIRE(IsOneLine(result.Err) && result.Err.starts_with("ohmpair-cli: "));
        } else if (result.ExitStatus == ExitResult) {
            // A batch with no input lines answers nothing; anything else answers something.
            const bool batch = std::ranges::find(arguments, std::string_view("--batch")) != arguments.end();
            OHMPAIR_FUZZ_REQUIRE(result.Err.empty() && (batch || !result.Out.empty()));
            OHMPAIR_FUZZ_REQUIRE(result.Out.empty() || result.Out.back() == '\n');
        }
        return 0;
    case Action::Calculate:
        break;
    }

    const Request& request = parsed.Inputs;
    OHMPAIR_FUZZ_REQUIRE(ohmpair::IsBankOption(request.Tolerance));
    OHMPAIR_FUZZ_REQUIRE(IsUsableInput(request.Target));
    if (request.Mode == Command::Partner) {
        OHMPAIR_FUZZ_REQUIRE(IsUsableInput(request.KnownR));
        // The R1 row shows the text as typed, so it must be a value ParseValue takes.
        OHMPAIR_FUZZ_REQUIRE(ParseValue(request.KnownRText).has_value());
    }
    // "pair TARGET" alone: the target is the argument's value as a window would hold it.
    if (arguments.size() == 2 && arguments[0] == "pair")
        OHMPAIR_FUZZ_REQUIRE(request.Target == ohmpair::Narrow(*ParseValue(arguments[1])));

    const ohmpair::SearchOutcome outcome = Calculate(request);
    const bool noPair = outcome.Kind == ohmpair::SearchKind::NoPair;
    OHMPAIR_FUZZ_REQUIRE(result.ExitStatus == (noPair ? ExitNoPair : ExitResult));
    OHMPAIR_FUZZ_REQUIRE(result.Err.empty());
    OHMPAIR_FUZZ_REQUIRE(!ohmpair::fuzz::SpellsNonFinite(result.Out));
    if (request.Json) {
        OHMPAIR_FUZZ_REQUIRE(result.Out.starts_with("{") && result.Out.ends_with("}\n"));
        OHMPAIR_FUZZ_REQUIRE(Lines(result.Out) == 1);
        OHMPAIR_FUZZ_REQUIRE((result.Out.find("\"kind\":\"NoPair\"") != std::string::npos) == noPair);
    } else {
        OHMPAIR_FUZZ_REQUIRE(Lines(result.Out) == (noPair ? 1U : 5U));
        OHMPAIR_FUZZ_REQUIRE(result.Out.back() == '\n');
    }
    return 0;
}
