#!/usr/bin/env python3
"""The peak memory of quicksort-trace --grade on 1 and on many result files.

Usage: bench/grade_memory.py PROGRAM [FILES [NAME_BYTES]]

Writes FILES result files (1,000 if not given) that check out, each with a
learner's name of NAME_BYTES bytes (400,000 if not given, near the 512 KiB
a result may hold), then grades 1 of them and all of them as text, as CSV
and as the class summary, and prints each run's peak resident memory. The
grader takes each file as it reads it and lets it go, so the peak stays
near one file's bytes however many files there are.
"""

import json
import os
import re
import subprocess
import sys
import tempfile


def page_version(program):
    """The page version the program makes and grades: its generator line."""
    page = subprocess.run([program, "--html", "-", "1", "2"], check=True,
                          capture_output=True, text=True).stdout
    return re.search(r'name="generator" content="([^"]+)"', page).group(1)


def write_results(folder, count, name_bytes, page):
    """count results of one value, on which Predict asks nothing."""
    paths = []
    for k in range(count):
        result = {
            "kind": "quicksort-trace result", "version": 1, "page": page,
            "name": f"learner {k} " + "x" * name_bytes, "title": "", "mode": "predict",
            "ask": 1, "values": [k], "records": [],
            "summary": {"right": 0, "asked": 0, "skipped": 0},
        }
        path = os.path.join(folder, f"{k}.json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump(result, out)
        paths.append(path)
    return paths


def peak_of(command):
    """The peak resident memory of command, in MB, and its exit status."""
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    # Linux gives ru_maxrss in KiB.
    return usage.ru_maxrss / 1024, child.returncode


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    name_bytes = int(sys.argv[3]) if len(sys.argv) > 3 else 400_000
    with tempfile.TemporaryDirectory() as folder:
        paths = write_results(folder, count, name_bytes, page_version(program))
        total = sum(os.path.getsize(path) for path in paths) / 1e6
        print(f"{count} files of {name_bytes} name bytes, {total:.0f} MB in all")
        print(f"{'files':>6}  {'form':<9} {'peak MB':>8}")
        for form, options in (("text", []), ("CSV", ["--csv"]), ("summary", ["--summary"])):
            for files in (paths[:1], paths):
                peak, status = peak_of([program, "--grade", *options, *files])
                if status != 0:
                    sys.exit(f"--grade {' '.join(options)} exited {status}")
                print(f"{len(files):>6}  {form:<9} {peak:>8.1f}")


if __name__ == "__main__":
    main()
