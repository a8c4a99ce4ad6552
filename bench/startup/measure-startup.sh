#!/usr/bin/env bash
# Start-up of the app against a bare Qt Quick window (ZorimBareWindow), both started the same
# way: on a virtual X display (Xvfb, xcb platform), from a cold process, runs times each.
# The app starts on a store holding three to-dos of today, written through its own window
# with xdotool as a user would. Reports medians of: the time to the first frame, the time to
# the last frame of the start (the app's home screen with its rows; nothing is drawn after it
# while idle), the frames drawn, and the resident memory 6 s after the start, when both
# have drawn their last frame seconds before.
#   bench/startup/measure-startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 600x900x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb

# The store: three to-dos written from the empty state, then the app ends.
export ZORIM_HOME=$work/seed
"$build/bin/zorim" >/dev/null 2>&1 & app=$!
window=$(xdotool search --sync --onlyvisible --name '^Zorim$' | head -1)
sleep 1
# A first start shows the notice for users of the earlier app; a tap beside it closes it.
xdotool mousemove --window "$window" 195 300 click 1; sleep 0.7
xdotool mousemove --window "$window" 195 490 click 1; sleep 0.5
for text in Milk Bread Eggs; do xdotool type --delay 50 "$text"; xdotool key Return; sleep 0.5; done
xdotool key Return; sleep 0.5
kill $app; wait $app 2>/dev/null || true

# One run: "first last frames rss" in ms, ms, count, kB.
run() {
    local log=$work/log
    rm -rf "$work/home"; cp -r "$work/seed" "$work/home"
    ZORIM_HOME=$work/home QT_LOGGING_RULES='qt.scenegraph.time.renderloop=true' \
        QT_MESSAGE_PATTERN='%{time process}|%{message}' "$1" > "$log" 2>&1 & local pid=$!
    sleep 6
    local rss; rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
    kill $pid; wait $pid 2>/dev/null || true
    grep -i 'frame rendered' "$log" | awk -F'|' -v rss="$rss" \
        'NR == 1 {first = $1} {last = $1; n++} END {printf "%d %d %d %d\n", first * 1000, last * 1000, n, rss}'
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

measure() {
    local results=$work/results-$2
    for _ in $(seq 1 "$runs"); do run "$1"; done > "$results"
    for column in 1 2 3 4; do awk -v c=$column '{print $c}' "$results" | median; done | paste -sd' '
}

read -r bare_first bare_last bare_frames bare_rss < <(measure "$build/bin/ZorimBareWindow" bare)
read -r app_first app_last app_frames app_rss < <(measure "$build/bin/zorim" app)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2fx", a / b}'; }
printf '%-28s %10s %10s %8s\n' "" "bare" "app" "ratio"
printf '%-28s %8d ms %8d ms %8s\n' "first frame" "$bare_first" "$app_first" "$(ratio "$app_first" "$bare_first")"
printf '%-28s %8d ms %8d ms %8s\n' "last frame of the start" "$bare_last" "$app_last" "$(ratio "$app_last" "$bare_last")"
printf '%-28s %11d %11d\n' "frames drawn" "$bare_frames" "$app_frames"
printf '%-28s %8d kB %8d kB %8s\n' "resident memory, idle" "$bare_rss" "$app_rss" "$(ratio "$app_rss" "$bare_rss")"
