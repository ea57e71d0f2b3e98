#!/usr/bin/env python3
"""Wall time of whole runs of several commands, taken in turn: A B C, A B C, ...

hyperfine runs all the runs of one command before the next, so a machine that grows busier
or quieter over the minute tilts the comparison; taking the commands in turn gives each the
same conditions. Prints the median and mean of each and their ratios to the first command.

    interleaved.py ROUNDS COMMAND...      (each COMMAND one argument, split at blanks)
"""
import statistics
import subprocess
import sys
import time

WARMUP_ROUNDS = 3


def main() -> int:
    if len(sys.argv) < 3 or not sys.argv[1].isdigit() or int(sys.argv[1]) < 1:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    rounds = int(sys.argv[1])
    commands = [command.split() for command in sys.argv[2:]]
    times = [[] for _ in commands]
    for round_number in range(WARMUP_ROUNDS + rounds):
        for index, command in enumerate(commands):
            start = time.perf_counter()
            subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            if round_number >= WARMUP_ROUNDS:
                times[index].append((time.perf_counter() - start) * 1000)
    base_median = statistics.median(times[0])
    base_mean = statistics.mean(times[0])
    for command, taken in zip(commands, times):
        median = statistics.median(taken)
        mean = statistics.mean(taken)
        print(f"{' '.join(command):45s} median {median:6.1f} ms ({median / base_median:.3f}x)"
              f"  mean {mean:6.1f} ms ({mean / base_mean:.3f}x)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
