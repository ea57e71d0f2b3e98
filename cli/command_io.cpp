#include "command_io.h"

#include "design_reader.h"
#include "json_text.h"
#include "named_texts.h"
#include "quoted.h"
#include "table_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ohmpair::cli {

using namespace requests; // the value options and texts are the request layer's

std::optional<std::string> ReadFile(const std::string& path, std::size_t largest, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    std::size_t n = 0;
    while (text.size() <= largest && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    const int failure = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    if (text.size() > largest) {
        error = Cat({"larger than ", std::to_string(largest / 1024), " KiB"});
        return std::nullopt;
    }
    if (failure != 0) {
        error = std::strerror(failure);
        return std::nullopt;
    }
    return text;
}

RunResult Refuse(std::string message) {
    RunResult result;
    result.ExitStatus = ExitRefused;
    result.Err = std::move(message) + "\n";
    return result;
}

std::optional<PreparedValues> LoadValues(const ValueOptions& options, std::string_view what,
                                         RunResult& failure) {
    if (!options.DesignPaths.empty()) {
        std::vector<DesignReading> designs;
        for (const std::string& path : options.DesignPaths) {
            DesignReading design = ReadDesign(path, DiskFiles(path));
            if (!design.Error.empty()) {
                failure = Refuse(Cat({"ohmpair-cli: ", DesignErrorText(design)}));
                return std::nullopt;
            }
            designs.push_back(std::move(design));
        }
        PreparedValues values = PrepareDesignValues(options, std::move(designs));
        if (values.Set.Values.empty()) {
            failure = RunResult{};
            failure.ExitStatus = ExitNoPair;
            failure.Err = Cat({"ohmpair-cli: ", NoValuesLeft(what, values), "\n"});
            return std::nullopt;
        }
        return values;
    }
    std::optional<std::string> stockText;
    if (!options.StockPath.empty()) {
        std::string reason;
        stockText = ReadFile(options.StockPath, LargestStockText, reason);
        if (!stockText) {
            failure = Refuse(
                Cat({"ohmpair-cli: cannot read stock file ", Quoted(options.StockPath), ": ", reason}));
            return std::nullopt;
        }
    }
    std::string error;
    std::optional<PreparedValues> values = PrepareValues(options, stockText ? &*stockText : nullptr, error);
    if (!values) {
        failure = Refuse(Cat({"ohmpair-cli: ", error}));
        return std::nullopt;
    }
    if (values->Set.Values.empty()) {
        failure = RunResult{};
        failure.ExitStatus = ExitNoPair;
        failure.Err = Cat({"ohmpair-cli: ", NoValuesLeft(what, *values), "\n"});
        return std::nullopt;
    }
    return values;
}

std::string BatchErrorJson(std::size_t line, std::string_view text, std::string_view message) {
    const std::string number = std::to_string(line);
    return Cat({"{\"line\":", number, ",\"input\":", JsonString(text),
                ",\"error\":", JsonString(Cat({"line ", number, ": ", message})), "}\n"});
}

RunResult ListDesignValues(const PreparedValues& values) {
    RunResult result;
    result.ExitStatus = ExitResult;
    result.Out = DesignValuesText(values);
    return result;
}

RunResult RunBatch(LineSource& input, OutputSink& output, const BatchAnswer& answer) {
    RunResult result;
    result.ExitStatus = ExitResult;
    const auto failed = [&result] {
        result.ExitStatus = ExitRefused;
        result.Err = "ohmpair-cli: could not write the output\n";
        return result;
    };
    std::size_t lineNumber = 0;
    bool held = false; // answers written since the last flush
    while (true) {
        if (held && !input.LineReady()) {
            if (!output.Flush())
                return failed();
            held = false;
        }
        const std::optional<std::string> line = input.NextLine();
        if (!line)
            break;
        ++lineNumber;
        // Blanks at both ends of a batch line, and a carriage return, do not belong to its value.
        const std::string_view text = Trimmed(*line);
        if (text.empty() || text.front() == '#')
            continue;
        std::string reason;
        std::optional<std::string> json = answer(text, reason);
        if (!json) {
            json = BatchErrorJson(lineNumber, text, reason);
            result.ExitStatus = ExitRefused;
        }
        if (!output.Write(*json))
            return failed();
        held = true;
    }
    if (!output.Flush())
        return failed();
    return result;
}

} // namespace ohmpair::cli
