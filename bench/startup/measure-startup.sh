#!/usr/bin/env bash
# Start-up of the app against two reference windows of its size (ZorimReferenceWindow): a
# bare one and one drawing a text, a rounded rectangle and an icon. All three start the same
# way, on a virtual X display (Xvfb, xcb platform), from a cold process, taking turns, runs
# times each, so that each ratio sets figures of the same stretch of time against each other.
# The app starts on a store holding three to-dos of today, written through its own window
# with xdotool as a user would; when TODOS is given, each turn also starts it on a copy of that
# store with TODOS benchmark to-dos more (20 a day from 2020 on but none that day,
# ZorimStartupStore), so that the two stores' starts are set against each other within each
# turn too. Reports medians and ranges of, timed from each
# program's launch: the time to the first frame the renderer drew, to the first frame of the
# app's home screen showing its rows (the app's launch screen comes before), to the last frame
# of the start (nothing is drawn after it while idle), the frames drawn, and the resident
# memory at least 6 s after the start, once nothing was drawn for 3 s.
#   bench/startup/measure-startup.sh [BUILD_DIR] [RUNS] [TODOS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
todos=${3:-0}
work=$(mktemp -d)
. "$(dirname "$0")/../app-on-display.sh"

# The store: three to-dos written from the empty state, then the app ends. It is made where
# every run finds it: a store found at another path takes itself for a copy and gives
# itself a new identity in the cloud mirror, which the runs would then measure.
export ZORIM_HOME=$work/home
"$build/bin/zorim" >/dev/null 2>&1 & app=$!
window=$(xdotool search --sync --onlyvisible --name '^Zorim$' | head -1)
sleep 1
# A first start shows the notice for users of the earlier app; a tap beside it closes it.
xdotool mousemove --window "$window" 195 300 click 1; sleep 0.7
xdotool mousemove --window "$window" 195 490 click 1; sleep 0.5
for text in Milk Bread Eggs; do xdotool type --delay 50 "$text"; xdotool key Return; sleep 0.5; done
xdotool key Return; sleep 0.5
kill $app; wait $app 2>/dev/null || true
stop_agents
cp -a "$work/home" "$work/seed"
if [ "$todos" -gt 0 ]; then
    "$build/bin/ZorimStartupStore" "$todos" 2>/dev/null
    cp -a "$work/home" "$work/large-seed"
fi

# Launches a program with its moment of launch as the log's first line: the monotonic clock
# read just before exec, the clock Qt's "%{time boot}" reads.
launch() {
    exec /usr/bin/python3 -c 'import os, sys, time
print("%.3f|launched" % time.clock_gettime(time.CLOCK_MONOTONIC), flush=True)
os.execv(sys.argv[1], sys.argv[1:])' "$@"
}

# One run on the store of a seed: "first shown last frames rss" in ms, ms, ms, count, kB, each
# time from the launch; shown is the first frame after the app's home screen came into view (the
# first frame for the windows).
run() {
    local log=$work/log seed=$work/$1
    shift
    stop_agents
    rm -rf "$work/home"; cp -a "$seed" "$work/home"
    ZORIM_HOME=$work/home QT_LOGGING_RULES='qt.scenegraph.time.renderloop=true;qt.scenegraph.time.renderer=true;zorim.startup.info=true' \
        QT_MESSAGE_PATTERN='%{time boot}|%{message}' launch "$@" > "$log" 2>&1 & local pid=$!
    # At least 6 s, and until the app's home screen has been drawn and nothing was drawn for 3 s
    # (a start on a large store may take longer).
    local began=$EPOCHREALTIME drawn=-1 changed=$EPOCHREALTIME
    for _ in $(seq 1 250); do
        sleep 0.5
        local frames; frames=$(grep -ci 'frame rendered' "$log" || true)
        [ "$frames" != "$drawn" ] && drawn=$frames changed=$EPOCHREALTIME
        if [ "$1" != "$build/bin/zorim" ] \
            || awk '/home screen shown/ {home = 1} home && tolower($0) ~ /frame rendered/ {found = 1} END {exit !found}' "$log"; then
            awk -v b="$began" -v c="$changed" -v now="$EPOCHREALTIME" 'BEGIN {exit !(now - b >= 6 && now - c >= 3)}' && break
        fi
    done
    local rss; rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
    kill $pid; wait $pid 2>/dev/null || true
    awk -F'|' -v rss="$rss" -v app="$([ "$1" = "$build/bin/zorim" ] && echo 1 || echo 0)" '
        $2 == "launched" {launched = $1}
        /home screen shown/ {home = 1}
        # A frame shows the home screen only when its sync began after the screen came into view.
        home && /syncAndRender: start/ {synced = 1}
        # The first pass of the render thread, before the scene graph is set up, draws and swaps
        # nothing: a frame counts only when the renderer drew it.
        /syncAndRender: start/ {drew = 0}
        /time in renderer/ {drew = 1}
        drew && tolower($0) ~ /frame rendered/ {
            if (!n) first = $1 - launched
            if (!shown && (synced || !app)) shown = $1 - launched
            last = $1 - launched; n++
        }
        END {printf "%d %d %d %d %d\n", first * 1000, shown * 1000, last * 1000, n, rss}' "$log"
}

for _ in $(seq 1 "$runs"); do
    run seed "$build/bin/ZorimReferenceWindow" >> "$work/bare"
    run seed "$build/bin/ZorimReferenceWindow" --drawn >> "$work/drawn"
    run seed "$build/bin/zorim" >> "$work/app"
    if [ "$todos" -gt 0 ]; then run large-seed "$build/bin/zorim" >> "$work/large"; fi
done

# "median (lowest-highest)" of a column.
summary() { awk -v c="$2" '{print $c}' "$1" | sort -n | awk '{a[NR] = $1} END {printf "%d (%d-%d)", a[int((NR + 1) / 2)], a[1], a[NR]}'; }
median() { summary "$@" | cut -d' ' -f1; }
ratio() { awk -v a="$(median "$1" "$3")" -v b="$(median "$2" "$3")" 'BEGIN {printf "%.2fx", a / b}'; }
row() { printf '%-30s %-24s %-24s %-24s %7s %7s\n' "$@"; }
# The table of the app's starts on one store ($1: their file; $2: the store's name).
report() {
    local app=$1
    echo "app on $2"
    row "" "bare" "drawn" "app" "/bare" "/drawn"
    row "first frame (ms)" "$(summary "$work/bare" 1)" "$(summary "$work/drawn" 1)" "$(summary "$app" 1)" \
        "$(ratio "$app" "$work/bare" 1)" "$(ratio "$app" "$work/drawn" 1)"
    row "first frame with the rows (ms)" "" "" "$(summary "$app" 2)" \
        "$(ratio "$app" "$work/bare" 2)" "$(ratio "$app" "$work/drawn" 2)"
    row "last frame of the start (ms)" "$(summary "$work/bare" 3)" "$(summary "$work/drawn" 3)" "$(summary "$app" 3)" \
        "$(ratio "$app" "$work/bare" 3)" "$(ratio "$app" "$work/drawn" 3)"
    row "frames drawn" "$(summary "$work/bare" 4)" "$(summary "$work/drawn" 4)" "$(summary "$app" 4)" "" ""
    row "resident memory, idle (kB)" "$(summary "$work/bare" 5)" "$(summary "$work/drawn" 5)" "$(summary "$app" 5)" \
        "$(ratio "$app" "$work/bare" 5)" "$(ratio "$app" "$work/drawn" 5)"
    # Each ratio of medians above, and each run's own ratio (over the reference of the same turn).
    for column in 2 5; do
        for reference in bare drawn; do
            printf 'runs, column %d, app/%s:' "$column" "$reference"
            paste -d' ' "$app" "$work/$reference" | awk -v c="$column" '{printf " %.2fx", $c / $(c + 5)}'
            echo
        done
    done
}
report "$work/app" "three to-dos"
if [ "$todos" -gt 0 ]; then
    echo
    report "$work/large" "$todos to-dos more"
    echo
    printf 'first frame with the rows, %s to-dos more / three: %s; runs:' "$todos" "$(ratio "$work/large" "$work/app" 2)"
    paste -d' ' "$work/large" "$work/app" | awk '{printf " %.2fx", $2 / $7}'
    echo
fi
