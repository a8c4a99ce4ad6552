#!/usr/bin/env bash
# Frames the app draws once the timeline is open, on a store of three to-dos of today and on
# one with TODOS benchmark to-dos more (20 a day from 2020 on but none that day,
# ZorimStartupStore), as bench/startup/measure-startup.sh makes them. Each run starts the app
# on a virtual X display (Xvfb, xcb platform), waits until it has drawn nothing for 2 s and the
# start's later work is over, taps the timeline button and watches SECONDS seconds. An open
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
# The app starts an agent for the store's alarms, which outlives it and writes into the home:
# each run's is stopped before the home is replaced.
stop_agents() {
    local pid
    for pid in $(pgrep -f -- --deliver-notifications || true); do
        if grep -qz "^ZORIM_HOME=$work/" "/proc/$pid/environ" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            tail --pid="$pid" -f /dev/null
        fi
    done
}
trap 'kill $xvfb 2>/dev/null || true; stop_agents; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 600x900x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb

# The stores, made as the start-up measure makes them: three to-dos written through the app's
# window from the empty state, then the benchmark's to-dos added to a copy.
export ZORIM_HOME=$work/home
"$build/bin/zorim" >/dev/null 2>&1 & app=$!
window=$(xdotool search --sync --onlyvisible --name '^Zorim$' | head -1)
sleep 1
xdotool mousemove --window "$window" 195 300 click 1; sleep 0.7
xdotool mousemove --window "$window" 195 490 click 1; sleep 0.5
for text in Milk Bread Eggs; do xdotool type --delay 50 "$text"; xdotool key Return; sleep 0.5; done
xdotool key Return; sleep 0.5
kill $app; wait $app 2>/dev/null || true
stop_agents
cp -a "$work/home" "$work/small"
"$build/bin/ZorimStartupStore" "$todos" 2>/dev/null
cp -a "$work/home" "$work/large"

now() { python3 -c 'import time; print("%.3f" % time.clock_gettime(time.CLOCK_MONOTONIC))'; }
# User and system time of a process, in seconds.
cpu() { awk -v tick="$(getconf CLK_TCK)" '{print ($14 + $15) / tick}' "/proc/$1/stat"; }
frames() { grep -c 'frame rendered' "$1" || true; }

# One run on a store: "frames lastHalfFrames lastFrameMs cpuSeconds" of the watch.
run() {
    local log=$work/log
    stop_agents
    rm -rf "$work/home"; cp -a "$work/$1" "$work/home"
    QT_LOGGING_RULES='qt.scenegraph.time.renderloop=true' QT_MESSAGE_PATTERN='%{time boot}|%{message}' \
        "$build/bin/zorim" > "$log" 2>&1 & local pid=$!
    local window; window=$(xdotool search --sync --onlyvisible --name '^Zorim$' | head -1)
    # Started: nothing drawn for 2 s, at least 4 s after the launch.
    local drawn=-1 still=0
    for _ in $(seq 1 240); do
        sleep 0.5
        local count; count=$(frames "$log")
        if [ "$count" = "$drawn" ]; then still=$((still + 1)); else still=0 drawn=$count; fi
        [ "$still" -ge 4 ] && [ "$count" -gt 0 ] && break
    done
    # The notice for users of the earlier app, shown at each start, closes as a sheet does.
    xdotool key Escape
    # What the start does after its first frames (the alarms brought in line) is over: the app
    # took less than 50 ms of processor time in 2 s.
    local before; before=$(cpu $pid)
    for _ in $(seq 1 60); do
        sleep 2
        local after; after=$(cpu $pid)
        awk -v a="$before" -v b="$after" 'BEGIN {exit !(b - a < 0.05)}' && break
        before=$after
    done
    local tapped cpu0 cpu1
    cpu0=$(cpu $pid); tapped=$(now)
    xdotool mousemove --window "$window" 316 89 click 1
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

summary() { awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{a[NR] = $1} END {printf "%s (%s-%s)", a[int((NR + 1) / 2)], a[1], a[NR]}'; }
row() { printf '%-44s %-22s %-22s\n' "$@"; }
row "timeline open for $watch s" "3 to-dos" "$todos more"
row "frames drawn" "$(summary "$work/small.runs" 1)" "$(summary "$work/large.runs" 1)"
row "frames drawn in the last $((watch / 2)) s" "$(summary "$work/small.runs" 2)" "$(summary "$work/large.runs" 2)"
row "last frame after the tap (ms)" "$(summary "$work/small.runs" 3)" "$(summary "$work/large.runs" 3)"
row "processor time (s)" "$(summary "$work/small.runs" 4)" "$(summary "$work/large.runs" 4)"
