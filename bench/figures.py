#!/usr/bin/env python3
"""Medians and ranges of benchmark runs' repetitions, as Markdown tables.

    ./build/bin/ZorimBenchmarks --benchmark_repetitions=3 --benchmark_out=durable.json --benchmark_out_format=json
    ./build/bin/ZorimBenchmarks --syncs=free --benchmark_repetitions=3 --benchmark_out=free.json --benchmark_out_format=json
    bench/figures.py durable.json free.json

Runs are grouped by their syncs (durable or free, from each file's context); files of the same
syncs are merged. For each figure: its median and range over the repetitions in each mode,
and the medians of its counters. Then each provider (or app) figure against the raw,
raw-insert, one-hop or window-read figure of the same work and store: the ratio of the medians
and the range of the ratios of the repetitions paired by their order. Then each figure at
100,000 to-dos against 10,000, and the longer series against the shorter.
"""
import json
import statistics
import sys
from collections import defaultdict

OTHER_WAYS = ("Raw", "RawInsert", "OneHop", "WindowRead")
# Works set against each other: the longer series against the shorter.
COMPARED_WORKS = (("TwoYearSeries", "YearSeries"), ("RepeatTwoYearWrite", "RepeatYearWrite"),
                  ("RepeatFourYearWrite", "RepeatYearWrite"), ("SeriesDeleteTwoYear", "SeriesDeleteYear"))
COUNTERS = (("walPages", "WAL pages"), ("syncs", "syncs"), ("peakMB", "peak MB"), ("storeMB", "store MB"),
            ("longestReadMs", "longest read ms"), ("allThreadsMs", "all threads ms"), ("readListMB", "read list MB"),
            ("timelineMB", "timeline MB"))


def number(value):
    if abs(value) >= 100:
        return f"{value:,.0f}"
    if abs(value) >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}"


def spread(values):
    if not values:
        return ""
    if len(values) == 1:
        return number(values[0])
    return f"{number(statistics.median(values))} ({number(min(values))}-{number(max(values))})"


def parsed(text):
    try:
        return json.loads(text)
    except json.JSONDecodeError:
        # A run still going, or stopped: the benchmarks it finished.
        return json.loads(text[:text.rfind("\n    }") + 6] + "\n  ]\n}")


def load(paths):
    """{mode: {figure: [repetition runs]}}, the figures in the order first seen, and their units."""
    modes = defaultdict(lambda: defaultdict(list))
    order, units = [], {}
    for path in paths:
        with open(path) as file:
            data = parsed(file.read())
        mode = data.get("context", {}).get("syncs", "durable")
        for run in data["benchmarks"]:
            if run.get("run_type") != "iteration" or run.get("error_occurred"):
                continue
            name = run["run_name"].replace("/iterations:1", "").replace("/process_time", "").replace("/real_time", "")
            if name not in units:
                order.append(name)
                units[name] = run["time_unit"]
            modes[mode][name].append(run)
    return modes, order, units


def split(name):
    """'<work>/<way>/<size>' into its work, way and size."""
    parts = name.split("/")
    return (parts[0], parts[1], parts[2]) if len(parts) >= 3 else (parts[0], "", parts[-1])


def times(runs):
    return [run["real_time"] for run in runs]


def main(paths):
    modes, order, units = load(paths)
    names = sorted(modes)
    print("| figure | unit | " + " | ".join(f"{mode} syncs: median (range)" for mode in names)
          + " | counters, medians (" + " / ".join(names) + ") |")
    print("|---|---|" + "---|" * len(names) + "---|")
    for name in order:
        counters = []
        for counter, label in COUNTERS:
            values = [number(statistics.median(run[counter] for run in modes[mode][name]))
                      for mode in names if modes[mode][name] and counter in modes[mode][name][0]]
            if values:
                counters.append(f"{label} {' / '.join(values)}")
        print(f"| {name} | {units[name]} | " + " | ".join(spread(times(modes[mode][name])) for mode in names)
              + f" | {', '.join(counters)} |")

    print()
    print("| work | store | against | " + " | ".join(f"{mode} syncs: ratio of medians (range)" for mode in names) + " |")
    print("|---|---|---|" + "---|" * len(names))
    for name in order:
        work, way, size = split(name)
        if way not in ("Provider", "App"):
            continue
        for other in OTHER_WAYS:
            otherName = name.replace(f"/{way}/", f"/{other}/", 1)
            if otherName not in units:
                continue
            cells = []
            for mode in names:
                mine, theirs = times(modes[mode][name]), times(modes[mode][otherName])
                if not mine or not theirs:
                    cells.append("")
                    continue
                paired = [a / b for a, b in zip(mine, theirs)]
                cells.append(f"{statistics.median(mine) / statistics.median(theirs):.2f}x"
                             f" ({min(paired):.2f}-{max(paired):.2f}x)")
            print(f"| {work} | {size} | {other} | " + " | ".join(cells) + " |")

    print()
    print("| figure | against | " + " | ".join(f"{mode} syncs" for mode in names) + " |")
    print("|---|---|" + "---|" * len(names))
    medians = {mode: {name: statistics.median(times(runs)) for name, runs in modes[mode].items() if runs}
               for mode in names}

    def row(name, otherName, label):
        cells = [f"{medians[mode][name] / medians[mode][otherName]:.2f}x"
                 if name in medians[mode] and otherName in medians[mode] else "" for mode in names]
        if any(cells):
            print(f"| {name} | {label} | " + " | ".join(cells) + " |")

    for name in order:
        work, way, size = split(name)
        if size == "100000":
            row(name, name.replace("/100000", "/10000", 1), "10,000 to-dos")
        for longer, shorter in COMPARED_WORKS:
            if work == longer:
                row(name, name.replace(longer, shorter, 1), shorter)


if __name__ == "__main__":
    main(sys.argv[1:])
