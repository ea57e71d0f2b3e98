#include "command_io.h"

#include "design_reader.h"
#include "json_text.h"
#include "named_texts.h"
#include "quoted.h"
#include "table_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <system_error>
#include <thread>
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

namespace {

// A batch line to answer, with its number in the input.
struct BatchLine {
    std::size_t Number = 0;
    std::string Text;
};

// Fewer lines than this a thread are not worth one; more threads than this for a chunk cost
// more to start than they save.
constexpr std::size_t LinesPerThread = 16;
constexpr std::size_t MostThreads = 8;

// The answers to lines[first, last), the refused ones as BatchErrorJson; refused counts them.
void AnswerRange(const std::vector<BatchLine>& lines, std::size_t first, std::size_t last,
                 const BatchAnswer& answer, std::vector<std::string>& answers, std::vector<char>& refused) {
    for (std::size_t i = first; i < last; ++i) {
        std::string reason;
        std::optional<std::string> json = answer(lines[i].Text, reason);
        refused[i] = json ? 0 : 1;
        answers[i] = json ? std::move(*json) : BatchErrorJson(lines[i].Number, lines[i].Text, reason);
    }
}

// The answers to the lines, in their order: split between this thread and as many more as
// the machine has cores when the lines are many.
void AnswerAll(const std::vector<BatchLine>& lines, const BatchAnswer& answer,
               std::vector<std::string>& answers, std::vector<char>& refused) {
    answers.assign(lines.size(), std::string());
    refused.assign(lines.size(), 0);
    const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, MostThreads);
    const std::size_t parts = std::min(cores, std::max<std::size_t>(1, lines.size() / LinesPerThread));
    const auto first = [&](std::size_t part) { return lines.size() * part / parts; };
    std::vector<std::future<void>> others;
    std::size_t launched = 1; // parts from here on are this thread's
    try {
        for (; launched < parts; ++launched)
            others.push_back(std::async(std::launch::async, AnswerRange, std::cref(lines), first(launched),
                                        first(launched + 1), std::cref(answer), std::ref(answers),
                                        std::ref(refused)));
    } catch (const std::system_error&) {
        // No thread to be had: this one answers the rest.
    }
    AnswerRange(lines, 0, first(1), answer, answers, refused);
    AnswerRange(lines, first(launched), lines.size(), answer, answers, refused);
    for (std::future<void>& other : others)
        other.get();
}

} // namespace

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
    bool ended = false;
    std::vector<BatchLine> lines;
    std::vector<std::string> answers;
    std::vector<char> refused;
    while (!ended) {
        // The lines that have arrived, or else the next one, once what is held has been sent.
        lines.clear();
        while (lines.size() < BatchChunkLines) {
            const bool ready = input.LineReady();
            if (!ready && !lines.empty())
                break;
            if (!ready && held) {
                if (!output.Flush())
                    return failed();
                held = false;
            }
            const std::optional<std::string> line = input.NextLine();
            if (!line) {
                ended = true;
                break;
            }
            ++lineNumber;
            // Blanks at both ends of a batch line, and a carriage return, do not belong to its value.
            const std::string_view text = Trimmed(*line);
            if (!text.empty() && text.front() != '#')
                lines.push_back({lineNumber, std::string(text)});
        }
        AnswerAll(lines, answer, answers, refused);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (refused[i] != 0)
                result.ExitStatus = ExitRefused;
            if (!output.Write(answers[i]))
                return failed();
            held = true;
        }
    }
    if (!output.Flush())
        return failed();
    return result;
}

} // namespace ohmpair::cli
