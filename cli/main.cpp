// ohmpair-cli, the command-line companion of the Ohmpair windows.
//
// arguments --ParseArguments--> Request (ParseValue, narrowed to float as a window holds it)
//   --Calculate--> SearchTwoUnknown / SearchOneKnown --> SearchOutcome
//   --PlainReport / JsonReport (MakeResultView texts)--> stdout, exit status 0 or 1
// best: arguments --ParseBestArguments--> BestRequest (ReadExactValue) --PrepareBest-->
//   value set --SearchBestNetworks--> ranked networks --BestTable / BestJson--> stdout;
//   with --batch, one target per stdin line and one JSON line out per target, sent before
//   any read that would wait for more input.
// divider: arguments --ParseDividerArguments--> DividerCommand (ratio or voltages as exact
//   fractions, DividerRatio) --LoadValues--> value set --SearchBestDividers--> ranked pairs
//   --DividerTable / DividerJson--> stdout; --batch as for best.
// solve: arguments --ParseSolveArguments--> SolveRequest (the formula compiled with its
//   --let values) --LoadValues--> value set --SearchFormula--> ranked assignments
//   --SolveTable / SolveJson--> stdout; --batch as for best.
// A refused command line writes one line to stderr and exits with 2.
#include "run.h"
#include "standard_streams.h"

#include <cstdio>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A batch is answered on several threads, and this one frees their answers once written:
    // each thread's heap would go back to the system every few hundred answers, to be taken
    // again a page fault at a time. The process keeps the memory it has had until it ends.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);

    ohmpair::cli::DescriptorLines input(0); // standard input
    ohmpair::cli::BufferedOutput output(stdout);
    const ohmpair::cli::RunResult result = ohmpair::cli::Run(arguments, input, output);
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
