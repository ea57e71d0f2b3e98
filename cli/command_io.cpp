#include "command_io.h"

#include "design_reader.h"
#include "json_text.h"
#include "named_texts.h"
#include "quoted.h"
#include "table_text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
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

// The threads that answer a batch's lines beside the one that reads and writes them, started
// once for the whole batch and given each chunk in turn: a thread started for every chunk
// cost its start each time, and the first answers of a chunk waited for it.
class Helpers {
public:
    // As many as can be had, up to count.
    explicit Helpers(std::size_t count) {
        try {
            while (threads_.size() < count)
                threads_.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            // No more threads to be had: those there are do the work.
        }
    }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;
    ~Helpers() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    // Runs work on every helper; Wait waits until each has returned from it, and Rethrow
    // throws again what any threw.
    void Start(const std::function<void()>& work) {
        {
            const std::lock_guard lock(mutex_);
            work_ = &work;
            ++round_;
            running_ = threads_.size();
        }
        wake_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return running_ == 0; });
    }
    void Rethrow() {
        const std::lock_guard lock(mutex_);
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    void Serve() {
        std::size_t served = 0;
        for (;;) {
            const std::function<void()>* work = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || round_ != served; });
                if (stop_)
                    return;
                served = round_;
                work = work_;
            }
            std::exception_ptr failure;
            try {
                (*work)();
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard lock(mutex_);
            if (failure && !failure_)
                failure_ = failure;
            if (--running_ == 0)
                idle_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_; // a round has started, or the helpers are to stop
    std::condition_variable idle_; // every helper has finished the round
    const std::function<void()>* work_ = nullptr;
    std::size_t round_ = 0;
    std::size_t running_ = 0;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

// Answers the lines on this thread and, when they are many, on the helpers too, each thread
// taking the next line no thread has taken; helpers are started, as many more as the machine
// has cores, the first time a chunk is that long. This thread writes the answers in input
// order as soon as each and those before it are ready, so that slow answers still go out one
// by one. Refused lines get BatchErrorJson and set refused. False when a write fails.
bool AnswerInOrder(const std::vector<BatchLine>& lines, const BatchAnswer& answer, OutputSink& output,
                   std::unique_ptr<Helpers>& helpers, bool& refused) {
    const std::size_t count = lines.size();
    std::vector<std::string> answers(count);
    std::vector<char> refusedAt(count, 0);
    const auto done = std::make_unique<std::atomic<bool>[]>(count);
    std::atomic<std::size_t> next = 0;
    const auto answerOne = [&](std::size_t i) {
        std::string reason;
        std::optional<std::string> json = answer(lines[i].Text, reason);
        refusedAt[i] = json ? 0 : 1;
        answers[i] = json ? std::move(*json) : BatchErrorJson(lines[i].Number, lines[i].Text, reason);
        done[i].store(true, std::memory_order_release);
    };
    const std::function<void()> work = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            answerOne(i);
    };

    const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, MostThreads);
    const bool shared = std::min(cores, count / LinesPerThread) > 1;
    if (shared && !helpers)
        helpers = std::make_unique<Helpers>(cores - 1);
    if (shared)
        helpers->Start(work);
    // However this thread leaves, the helpers are done with the chunk before it goes.
    struct Waited {
        Helpers* helpers;
        ~Waited() {
            if (helpers)
                helpers->Wait();
        }
    } waited{shared ? helpers.get() : nullptr};

    std::size_t written = 0;
    bool ok = true;
    const auto writeReady = [&] {
        while (ok && written < count && done[written].load(std::memory_order_acquire)) {
            refused = refused || refusedAt[written] != 0;
            ok = output.Write(answers[written]);
            // Its memory goes back now, for the next answers to take: an assignment would keep it.
            std::string().swap(answers[written]);
            ++written;
        }
        if (!ok)
            next.store(count); // nothing more to answer once the output has failed
    };
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
        answerOne(i);
        writeReady();
    }
    if (shared) {
        helpers->Wait();
        helpers->Rethrow();
    }
    writeReady();
    return ok;
}

} // namespace

RunResult RunBatch(LineSource& input, OutputSink& output, const BatchAnswer& answer,
                   const std::function<void(std::size_t)>& waiting) {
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
    std::unique_ptr<Helpers> helpers;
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
        if (waiting && lines.size() > 1)
            waiting(lines.size());
        bool refused = false;
        const bool written = AnswerInOrder(lines, answer, output, helpers, refused);
        if (refused)
            result.ExitStatus = ExitRefused;
        if (!written)
            return failed();
        held = held || !lines.empty();
    }
    if (!output.Flush())
        return failed();
    return result;
}

} // namespace ohmpair::cli
