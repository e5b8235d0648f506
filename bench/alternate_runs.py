#!/usr/bin/env python3
"""Wall time of whole processes, the first command the yardstick of the others.

Usage: alternate_runs.py RUNS COMMAND...   (each COMMAND one string, split at spaces)

The commands alternate run by run, the order turned round every other round, so that all
see the same load of the machine. Each run is started with posix_spawn, its standard output
to /dev/null, and timed until wait4 returns, which also gives its processor time. Prints
each command's median, the ratio of its median to the yardstick's and the median of the
ratios of the same round, which moves less with the load.
"""
import os
import statistics
import sys
import time

WARM_UP_ROUNDS = 20


def once(argv, devnull):
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
    _, status, usage = os.wait4(pid, 0)
    wall = (time.perf_counter_ns() - start) / 1e6
    if status != 0:
        sys.exit(f"{' '.join(argv)}: exit status {status}")
    return wall, (usage.ru_utime + usage.ru_stime) * 1e3


def main():
    runs = int(sys.argv[1])
    commands = [command.split() for command in sys.argv[2:]]
    devnull = os.open(os.devnull, os.O_WRONLY)
    for _ in range(WARM_UP_ROUNDS):
        for argv in commands:
            once(argv, devnull)
    wall = [[] for _ in commands]
    cpu = [[] for _ in commands]
    for round_number in range(runs):
        order = list(range(len(commands)))
        if round_number % 2:
            order.reverse()
        for k in order:
            w, c = once(commands[k], devnull)
            wall[k].append(w)
            cpu[k].append(c)
    base = statistics.median(wall[0])
    base_cpu = statistics.median(cpu[0])
    for k, argv in enumerate(commands):
        median = statistics.median(wall[k])
        per_round = statistics.median(a / b for a, b in zip(wall[k], wall[0]))
        processor = statistics.median(cpu[k])
        name = " ".join([os.path.basename(argv[0])] + argv[1:])
        print(f"  {name:<40} median {median:6.3f} ms  wall ratio {median / base:.3f} "
              f"(per round {per_round:.3f})  cpu {processor:5.2f} ms "
              f"({processor / base_cpu:.3f})")


if __name__ == "__main__":
    main()
