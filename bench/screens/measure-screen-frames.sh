#!/usr/bin/env bash
# How fast the app's screens answer a tap, and what the timeline leaves in memory, on a store of
# three to-dos of today and on one with TODOS benchmark to-dos more (20 a day from 2020 on but
# none that day, a quarter with an alarm: ZorimStartupStore), as
# bench/startup/measure-startup.sh makes them, beside the drawn reference window
# (ZorimReferenceWindow --drawn), whose text changes on a tap. Each run starts the reference
# window and the app on each store in turn on a virtual X display (bench/app-on-display.sh) and,
# once a program is idle, makes one gesture at a time as a user, waiting until it is idle again
# after each:
#   timeline     the timeline opened, then closed with Escape: the app's resident memory before,
#                while open and after it closed
#   month        the switch to the month grid tapped
#   page         a wheel notch over the month grid: the next month
#   settings     the app's icon tapped: the settings rise over the screen
#   reference    a tap on the reference window
# For each tap it reports the time from the press (the X server's stamp) to the first frame the
# renderer drew whose sync began after it, and to the last frame drawn within 3 s; medians and
# ranges over the runs.
#   bench/screens/measure-screen-frames.sh [BUILD_DIR] [RUNS] [TODOS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-3}
todos=${3:-100000}
work=$(mktemp -d)
. "$(dirname "$0")/../app-on-display.sh"
make_stores "$todos"

# Makes a gesture, watches 3 s and adds the answer to the gesture's file.
measure() {
    local name=$1 log=$2 from
    shift 2
    from=$(wc -l < "$log")
    "$@"
    sleep 3
    answer "$log" "$from" >> "$work/$store.$name"
}

wheel_down() { xdotool mousemove --window "$(app_window)" "$1" "$2" click 5; }

# One run of the app on a store.
run_app() {
    store=$1
    local log=$work/log idle open
    start_app "$store" "$log" "${frame_log[@]}"
    settle $pid "$log"
    idle=$(resident $pid)
    click 316 89
    settle $pid "$log"
    open=$(resident $pid)
    xdotool key Escape
    settle $pid "$log"
    echo "$idle $open $(resident $pid)" >> "$work/$store.memory"
    # The right half of the week/month switch.
    measure month "$log" click 345 158
    settle $pid "$log"
    measure page "$log" wheel_down 195 330
    settle $pid "$log"
    measure settings "$log" click 42 89
    kill $pid; wait $pid 2>/dev/null || true
}

run_reference() {
    store=reference
    local log=$work/log
    env "${frame_log[@]}" "$build/bin/ZorimReferenceWindow" --drawn > "$log" 2>&1 &
    pid=$!
    xdotool search --sync --onlyvisible --name '^Drawn$' >/dev/null
    settle $pid "$log"
    measure tap "$log" xdotool mousemove --window "$(xdotool search --onlyvisible --name '^Drawn$' | tail -1)" \
        195 148 click 1
    kill $pid; wait $pid 2>/dev/null || true
}

for _ in $(seq 1 "$runs"); do
    run_reference
    run_app small
    run_app large
done

row() { printf '%-34s %-18s %-18s %-18s\n' "$@"; }
row "after a tap (ms)" "reference" "3 to-dos" "$todos more"
for gesture in month page settings; do
    for column in 1 2; do
        row "$gesture, $([ $column = 1 ] && echo first || echo last) frame" "$(summary "$work/reference.tap" $column)" \
            "$(summary "$work/small.$gesture" $column)" "$(summary "$work/large.$gesture" $column)"
    done
done
echo
row "resident memory (MB)" "" "3 to-dos" "$todos more"
row "idle" "" "$(summary "$work/small.memory" 1)" "$(summary "$work/large.memory" 1)"
row "timeline open" "" "$(summary "$work/small.memory" 2)" "$(summary "$work/large.memory" 2)"
row "timeline closed" "" "$(summary "$work/small.memory" 3)" "$(summary "$work/large.memory" 3)"
for store in small large; do
    printf 'closed / idle, %s, runs:' "$store"
    awk '{printf " %.2fx", $3 / $1}' "$work/$store.memory"
    echo
done
