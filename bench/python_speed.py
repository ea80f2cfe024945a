#!/usr/bin/python3
"""quicksort.qs from Python beside the library's own call and numpy's sorts,
on arrays of a million random int32 values: each round sorts fresh copies
with every sorter in a shuffled order, and the medians of the rounds are
printed with their ratios to the library's call.

usage: PYTHONPATH=build/release/python /usr/bin/python3 bench/python_speed.py [ROUNDS]
(a release build; performance.md gives the table)"""

import random
import statistics
import sys
import time

import numpy

import quicksort
from quicksort import _core

N = 1_000_000


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 31
    rng = numpy.random.default_rng(1)

    def timed(sort):
        def run(values):
            start = time.perf_counter_ns()
            sort(values)
            return time.perf_counter_ns() - start

        return run

    sorters = {
        "the library's qs (C++, timed inside)": _core.timed_qs,
        "quicksort.qs from Python": timed(quicksort.qs),
        "numpy.sort (its default)": timed(lambda a: a.sort()),
        "numpy.sort(kind='stable')": timed(lambda a: a.sort(kind="stable")),
    }
    times = {name: [] for name in sorters}
    for _ in range(rounds):
        values = rng.integers(-(2**31), 2**31, N, dtype=numpy.int32)
        order = list(sorters)
        random.shuffle(order)
        for name in order:
            copy = values.copy()
            times[name].append(sorters[name](copy))
            assert numpy.all(copy[:-1] <= copy[1:])
    library = statistics.median(times["the library's qs (C++, timed inside)"])
    print(f"{N:,} random int32 values, median of {rounds} rounds")
    for name, taken in times.items():
        median = statistics.median(taken)
        print(f"{name:40} {median / 1e6:8.2f} ms  {median / library:5.2f}")


if __name__ == "__main__":
    main()
