#!/usr/bin/env bash
# Frames the app draws once the timeline is open, on a store of three to-dos of today and on
# one with TODOS benchmark to-dos more (20 a day from 2020 on but none that day,
# ZorimStartupStore), as bench/startup/measure-startup.sh makes them. Each run starts the app
# on a virtual X display (bench/app-on-display.sh), waits until it has drawn nothing for 2 s and
# the start's later work is over, taps the timeline button and watches SECONDS seconds. An open
# timeline that nothing changes is still: after its opening it draws no frame. Reports per
# store, medians and ranges over the runs: the frames drawn in the whole watch, those in its
# last half (a still screen: none), the moment of the last frame after the tap, and the app's
# processor time over the watch.
#   bench/timeline/measure-timeline-frames.sh [BUILD_DIR] [RUNS] [TODOS] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-3}
todos=${3:-100000}
watch=${4:-20}
work=$(mktemp -d)
. "$(dirname "$0")/../app-on-display.sh"
make_stores "$todos"

now() { python3 -c 'import time; print("%.3f" % time.clock_gettime(time.CLOCK_MONOTONIC))'; }

# One run on a store: "frames lastHalfFrames lastFrameMs cpuSeconds" of the watch.
run() {
    local log=$work/log
    start_app "$1" "$log" "${frame_log[@]}"
    settle $pid "$log"
    local tapped cpu0 cpu1
    cpu0=$(cpu $pid); tapped=$(now)
    click 316 89
    sleep "$watch"
    cpu1=$(cpu $pid)
    kill $pid; wait $pid 2>/dev/null || true
    awk -F'|' -v tapped="$tapped" -v watch="$watch" -v cpu="$(awk -v a="$cpu0" -v b="$cpu1" 'BEGIN {print b - a}')" '
        $1 >= tapped && $1 < tapped + watch && /frame rendered/ {
            n++; last = $1 - tapped
            if ($1 >= tapped + watch / 2) late++
        }
        END {printf "%d %d %d %.2f\n", n, late, last * 1000, cpu}' "$log"
}

for _ in $(seq 1 "$runs"); do
    run small >> "$work/small.runs"
    run large >> "$work/large.runs"
done

row() { printf '%-44s %-22s %-22s\n' "$@"; }
row "timeline open for $watch s" "3 to-dos" "$todos more"
row "frames drawn" "$(summary "$work/small.runs" 1)" "$(summary "$work/large.runs" 1)"
row "frames drawn in the last $((watch / 2)) s" "$(summary "$work/small.runs" 2)" "$(summary "$work/large.runs" 2)"
row "last frame after the tap (ms)" "$(summary "$work/small.runs" 3)" "$(summary "$work/large.runs" 3)"
row "processor time (s)" "$(summary "$work/small.runs" 4)" "$(summary "$work/large.runs" 4)"
