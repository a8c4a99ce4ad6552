#!/usr/bin/env python3
"""Medians and ranges of a benchmark run's repetitions, as Markdown tables.

    ./build/bin/ZorimBenchmarks --benchmark_repetitions=3 --benchmark_out=run.json --benchmark_out_format=json
    bench/figures.py run.json

Each figure's median and its range over the repetitions; then each provider (or app) figure
against the raw, raw-insert, one-hop or window-read figure of the same work and store: the
ratio of the medians and the range of the ratios of the repetitions paired by their order;
then each figure at 100,000 to-dos against 10,000, and the longer series against the shorter.
"""
import json
import statistics
import sys
from collections import defaultdict

OTHER_WAYS = ("Raw", "RawInsert", "OneHop", "WindowRead")
# Works set against each other: the longer series against the shorter.
COMPARED_WORKS = (("TwoYearSeries", "YearSeries"), ("RepeatTwoYearWrite", "RepeatYearWrite"),
                  ("RepeatFourYearWrite", "RepeatYearWrite"), ("SeriesDeleteTwoYear", "SeriesDeleteYear"))
COUNTERS = ("transactions", "walPages", "syncs", "peakMB", "storeMB", "memoryRatio", "longestReadMs", "reads",
            "allThreadsMs", "readListMB", "timelineMB")


def number(value):
    if value >= 100:
        return f"{value:,.0f}"
    if value >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}"


def spread(values):
    return f"{number(statistics.median(values))} ({number(min(values))}-{number(max(values))})"


def repetitions(path):
    with open(path) as file:
        runs = json.load(file)["benchmarks"]
    figures = defaultdict(list)
    units = {}
    for run in runs:
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            continue
        figures[run["run_name"]].append(run)
        units[run["run_name"]] = run["time_unit"]
    return figures, units


def split(name):
    """'<work>/<way>/<size>[/...]' into its work, way and size."""
    parts = name.split("/")
    return (parts[0], parts[1], parts[2]) if len(parts) >= 3 else (parts[0], "", "")


def main(path):
    figures, units = repetitions(path)
    print("| figure | unit | median (range) | counters, medians |")
    print("|---|---|---|---|")
    for name, runs in figures.items():
        counters = ", ".join(f"{counter} {number(statistics.median(run[counter] for run in runs))}"
                             for counter in COUNTERS if counter in runs[0])
        print(f"| {name} | {units[name]} | {spread([run['real_time'] for run in runs])} | {counters} |")
    print()
    print("| work | store | way | against | ratio of medians | range |")
    print("|---|---|---|---|---|---|")
    for name, runs in figures.items():
        work, way, size = split(name)
        if way not in ("Provider", "App"):
            continue
        for other in OTHER_WAYS:
            against = figures.get(name.replace(f"/{way}/", f"/{other}/", 1))
            if not against:
                continue
            mine = [run["real_time"] for run in runs]
            theirs = [run["real_time"] for run in against]
            paired = [a / b for a, b in zip(mine, theirs)]
            print(f"| {work} | {size} | {way} | {other} | {statistics.median(mine) / statistics.median(theirs):.2f}x"
                  f" | {min(paired):.2f}-{max(paired):.2f}x |")

    print()
    print("| figure | against | ratio of medians |")
    print("|---|---|---|")
    medians = {name: statistics.median(run["real_time"] for run in runs) for name, runs in figures.items()}
    for name, median in medians.items():
        work, way, size = split(name)
        if size == "100000" and (smaller := medians.get(name.replace("/100000", "/10000", 1))):
            print(f"| {name} | 10,000 to-dos | {median / smaller:.2f}x |")
        for longer, shorter in COMPARED_WORKS:
            if work == longer and (other := medians.get(name.replace(longer, shorter, 1))):
                print(f"| {name} | {shorter} | {median / other:.2f}x |")


if __name__ == "__main__":
    main(sys.argv[1])
