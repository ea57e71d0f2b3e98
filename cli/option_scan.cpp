#include "option_scan.h"

#include "quoted.h"
#include "table_text.h"
#include "value_parser.h"

#include <algorithm>
#include <vector>

namespace ohmpair::cli {

std::string ScanArguments(std::span<const std::string_view> arguments, const KnownOptions& known,
                          const PositionalHandler& positional, const OptionHandler& option, bool& help) {
    help = false;
    const auto listed = [](std::span<const std::string_view> names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::vector<std::string_view> seen; // options given once
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (LooksLikeValue(argument)) {
            if (std::string problem = positional(argument); !problem.empty())
                return problem;
            continue;
        }
        if (argument == "--help") {
            help = true;
            return {};
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const bool flag = listed(known.Flags, name);
        if (!flag && !known.TakesValue(name))
            return Cat({"unknown option ", Quoted(argument)});
        if (!listed(known.Repeatable, name)) {
            if (listed(seen, name))
                return Cat({"option ", Quoted(name), " is given more than once"});
            seen.push_back(name);
        }
        std::string_view value;
        if (flag) {
            if (equals != std::string_view::npos)
                return Cat({"option ", Quoted(name), " takes no value: ", Quoted(argument)});
        } else {
            if (equals != std::string_view::npos)
                value = argument.substr(equals + 1);
            else if (i + 1 < arguments.size() && arguments[i + 1].substr(0, 2) != "--")
                value = arguments[++i];
            if (value.empty())
                return Cat({"option ", Quoted(name), " needs a value"});
        }
        if (std::string problem = option(name, value); !problem.empty())
            return problem;
    }
    return {};
}

} // namespace ohmpair::cli
