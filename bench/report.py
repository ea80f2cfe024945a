#!/usr/bin/env python3
"""Turns quicksort-bench's JSON output into a plot and a Markdown table.

usage: python3 bench/report.py [RESULTS.json ...] [PLOT.png]

Prints what each run was measured on (as the run recorded it), Markdown
tables of the median time per sort and of the ratios of qs's paths and
vqsort to pdqsort's time, none wider than 100 columns, then draws elements
sorted per second against input size, one panel per input shape and one
line per sorter, with gnuplot. Reads the
medians that --benchmark_repetitions with --benchmark_report_aggregates_only
writes. Given several runs, each cell gives the range of their medians where
they differ, and the plot their mean. RESULTS.json defaults to
build/bench/benchmark.json and PLOT.png to the first run's name with .png;
without gnuplot it prints the table and ends with status 2.
"""

import json
import os
import subprocess
import sys
from collections import defaultdict

DEFAULT_RESULTS = os.path.join("build", "bench", "benchmark.json")
SHAPES = ["demo", "uniform", "16-distinct", "ascending", "descending", "all-equal"]
SORTERS = ["qs", "qs-avx2", "qs-sse2", "qs-portable", "std::sort", "std::qsort", "pdqsort",
           "vqsort", "vqsort-avx2"]
# The second table gives each of these as a ratio to PEER's time.
PEER = "pdqsort"
AGAINST_PEER = ["qs", "qs-avx2", "qs-sse2", "qs-portable", "vqsort", "vqsort-avx2"]
# The longest line of a table.
WIDTH = 100
# Shapes on which qs does quadratic work; their panels get a 1/n guide line.
QUADRATIC = {"16-distinct", "ascending", "descending", "all-equal"}


def fail(message):
    """Ends the run with a one-line message and status 2."""
    print(f"report.py: {message}", file=sys.stderr)
    sys.exit(2)


def load_run(path):
    """Returns the run's context and {(sorter, shape, size): elements per
    second} from its medians."""
    try:
        with open(path, encoding="utf-8") as results:
            document = json.load(results)
            benchmarks = document["benchmarks"]
            context = document.get("context", {})
    except OSError as error:
        fail(f"cannot read {path}: {error.strerror}")
    except (ValueError, KeyError, TypeError):
        fail(f"{path} is not the JSON output of quicksort-bench")
    rates = {}
    for run in benchmarks:
        if run.get("aggregate_name") != "median":
            continue
        if run.get("error_occurred"):
            fail(f"{run['run_name']} failed: {run.get('error_message')}")
        sorter, shape, size = run["run_name"].split("/")[:3]
        rates[(sorter, shape, int(size))] = run["items_per_second"]
    if not rates:
        fail(f"no medians in {path}; run with --benchmark_repetitions")
    return context, rates


def present(rates, names, position):
    """The entries of names that occur at the given position of a key."""
    found = {key[position] for key in rates}
    return [name for name in names if name in found]


def gnuplot_script(rates, plot_path):
    shapes = present(rates, SHAPES, 1)
    sorters = present(rates, SORTERS, 0)
    lines = [
        "set terminal pngcairo size 1500,950 font ',11'",
        f"set output '{plot_path}'",
        "set multiplot layout 2,3 title "
        "'Elements sorted per second (median), by input shape' font ',14'",
        "set logscale xy",
        "set format x '10^{%T}'",
        "set format y '10^{%T}'",
        "set xlabel 'elements'",
        "set ylabel 'elements per second'",
        "set grid",
        # gnuplot's own colours repeat after eight; the ninth sorter and on
        # get colours of their own.
        "set linetype 9 lc rgb '#8c564b'",
        "set linetype 10 lc rgb '#7f7f7f'",
    ]
    for shape in shapes:
        sizes = [size for (_, kind, size) in rates if kind == shape]
        shown = [rate for (_, kind, _), rate in rates.items() if kind == shape]
        lines.append(f"set title '{shape}'")
        lines.append(f"set xrange [{min(sizes) / 2}:{max(sizes) * 2}]")
        lines.append(f"set yrange [{min(shown) / 3}:{max(shown) * 3}]")
        # The first panel carries the sorters' key; the others keep their
        # corners free for the lines.
        first = shape == shapes[0]
        lines.append("set key top right" if first else "set key bottom left")
        plots = []
        for sorter in sorters:
            points = sorted(
                (size, rate) for (name, kind, size), rate in rates.items()
                if name == sorter and kind == shape
            )
            block = f"$data_{shapes.index(shape)}_{sorters.index(sorter)}"
            lines.append(f"{block} << EOD")
            lines.extend(f"{size} {rate}" for size, rate in points)
            lines.append("EOD")
            title = f"title '{sorter}'" if first else "notitle"
            plots.append(f"{block} with linespoints lw 2 pt 7 lc {sorters.index(sorter) + 1} {title}")
        if shape in QUADRATIC and ("qs", shape, min(sizes)) in rates:
            # Quadratic work makes the rate fall as 1/n: draw that slope from
            # qs's first point.
            anchor = min(sizes) * rates[("qs", shape, min(sizes))]
            plots.append(f"{anchor} / x with lines dt 2 lc 'black' title 'rate ∝ 1/n (n^2 work)'")
        lines.append("plot " + ", ".join(plots))
    lines.append("unset multiplot")
    return "\n".join(lines) + "\n"


def format_time(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def spread(values, show):
    """One shown value, or the lowest and highest where they show apart,
    with a unit they share written once."""
    low, high = show(min(values)), show(max(values))
    if low == high:
        return low
    low_number, _, low_unit = low.partition(" ")
    high_number, _, high_unit = high.partition(" ")
    if low_unit and low_unit == high_unit:
        return f"{low_number}–{high_number} {low_unit}"
    return f"{low}–{high}"


def ratio_text(ratio):
    """A ratio with two decimals, or fewer where it is large."""
    if ratio < 10:
        return f"{ratio:.2f}"
    if ratio < 100:
        return f"{ratio:.1f}"
    return f"{ratio:,.0f}"


def fitted_tables(lead, columns, rows):
    """Markdown tables of rows (each its lead cells, then a dict of cells by
    column), the columns split among as few tables as keep every line within
    WIDTH characters, each table repeating the lead."""
    def line(cells):
        return "| " + " | ".join(cells) + " |"

    def table(chosen):
        header = lead + chosen
        lines = [line(header), "|" + "---|" * len(header)]
        lines += [line(cells + [by_column.get(name, "") for name in chosen])
                  for cells, by_column in rows]
        return lines

    groups = [[]]
    for column in columns:
        if groups[-1] and max(map(len, table(groups[-1] + [column]))) > WIDTH:
            groups.append([])
        groups[-1].append(column)
    return "\n\n".join("\n".join(table(group)) for group in groups)


def time_table(runs):
    """The tables of runs, each {(sorter, shape, size): rate}: per cell the
    time of one sort, or the range of the runs' times."""
    sorters = present(runs[0], SORTERS, 0)
    times = defaultdict(lambda: defaultdict(list))
    for rates in runs:
        for (sorter, shape, size), rate in rates.items():
            times[(SHAPES.index(shape), size)][sorter].append(size / rate)
    rows = [([SHAPES[shape_index], f"{size:,}"],
             {sorter: spread(seconds, format_time) for sorter, seconds in by_sorter.items()})
            for (shape_index, size), by_sorter in sorted(times.items())]
    return fitted_tables(["input", "elements"], sorters, rows)


def peer_table(runs):
    """The ratio of each of AGAINST_PEER's times to PEER's, in the same run;
    empty where PEER was not measured."""
    sorters = present(runs[0], AGAINST_PEER, 0)
    if not present(runs[0], [PEER], 0):
        return ""
    inputs = sorted({(SHAPES.index(shape), size) for (_, shape, size) in runs[0]})
    rows = []
    for shape_index, size in inputs:
        key = (SHAPES[shape_index], size)
        cells = {}
        for sorter in sorters:
            # Rates are elements per second, so the ratio of times is the
            # inverse ratio of rates.
            ratios = [rates[(PEER,) + key] / rates[(sorter,) + key] for rates in runs
                      if (PEER,) + key in rates and (sorter,) + key in rates]
            if ratios:
                cells[sorter] = spread(ratios, ratio_text)
        rows.append(([SHAPES[shape_index], f"{size:,}"], cells))
    return fitted_tables(["input", "elements"], sorters, rows)


def machine_text(path, context):
    """A few lines on what a run was measured on, from what it recorded."""
    if "processor" not in context:
        return f"{path}: the run recorded no processor"
    features = context.get("processor_features") or "none of those the paths use"
    return "\n".join([
        f"{path}, started {context.get('date', '?')}:",
        f"  {context['processor']}, {context.get('num_cpus', '?')} CPUs at "
        f"{context.get('mhz_per_cpu', '?')} MHz",
        f"  features: {features}",
        f"  qs on its {context.get('qs_path', '?')} path; compiler {context.get('compiler', '?')}",
    ])


def mean_rates(runs):
    """Each benchmark's rate, the mean over the runs that have it."""
    rates = defaultdict(list)
    for run in runs:
        for key, rate in run.items():
            rates[key].append(rate)
    return {key: sum(values) / len(values) for key, values in rates.items()}


def draw(rates, plot_path):
    """Draws the plot with gnuplot, or ends the run saying why it could not."""
    try:
        subprocess.run(["gnuplot"], input=gnuplot_script(rates, plot_path), text=True, check=True)
    except FileNotFoundError:
        fail(f"cannot draw {plot_path}: gnuplot not found (Debian package gnuplot-nox)")
    except subprocess.CalledProcessError as error:
        fail(f"cannot draw {plot_path}: gnuplot ended with status {error.returncode}")


def main():
    arguments = sys.argv[1:]
    results_paths = [path for path in arguments if not path.endswith(".png")] or [DEFAULT_RESULTS]
    plots = [path for path in arguments if path.endswith(".png")]
    if len(plots) > 1:
        fail(__doc__.strip().splitlines()[2])
    plot_path = plots[0] if plots else os.path.splitext(results_paths[0])[0] + ".png"
    loaded = [load_run(path) for path in results_paths]
    runs = [rates for _, rates in loaded]
    # The tables need nothing more, so they come first, whatever the plot does.
    for path, (context, _) in zip(results_paths, loaded):
        print(machine_text(path, context))
    print("\nThe time of one sort (the median of the repetitions):\n")
    print(time_table(runs))
    against_peer = peer_table(runs)
    if against_peer:
        print(f"\nThe time over {PEER}'s in the same run:\n")
        print(against_peer)
    sys.stdout.flush()
    draw(mean_rates(runs), plot_path)


if __name__ == "__main__":
    main()
