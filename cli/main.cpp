// ohmpair-cli, the command-line companion of the Ohmpair windows.
//
// arguments --ParseArguments--> Request (ParseValue, narrowed to float as a window holds it)
//   --Calculate--> SearchTwoUnknown / SearchOneKnown --> SearchOutcome
//   --PlainReport / JsonReport (MakeResultView texts)--> stdout, exit status 0 or 1
// A refused command line writes one line to stderr and exits with 2.
#include "run.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);

    const ohmpair::cli::RunResult result = ohmpair::cli::Run(arguments);
    // Bytes as they are: no stream locale, no newline translation.
    const bool written = std::fwrite(result.Out.data(), 1, result.Out.size(), stdout) == result.Out.size();
    std::fwrite(result.Err.data(), 1, result.Err.size(), stderr);
    // An output longer than the stream's buffer fails in fwrite and leaves nothing for fflush
    // to report: the stream's error state says it for both.
    const bool flushed = std::fflush(stdout) == 0;
    if (!written || !flushed || std::ferror(stdout) != 0) {
        std::fputs("ohmpair-cli: could not write the output\n", stderr);
        return ohmpair::cli::ExitRefused;
    }
    return result.ExitStatus;
}
