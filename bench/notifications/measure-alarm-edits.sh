#!/usr/bin/env bash
# What one edit of a day's to-do costs the app and the alarms' delivery agent, on a store of
# three to-dos of today and on one with TODOS benchmark to-dos more (20 a day from 2020 on but
# none that day, a quarter with an alarm: ZorimStartupStore), as
# bench/startup/measure-startup.sh makes them. The app starts on a virtual X display
# (bench/app-on-display.sh) and, once in front, brings the store's alarms in line (12,285 on
# 100,000 to-dos); once it and the agent are idle, each edit is made as a user makes it:
# today's first to-do completed, the same to-do opened again, the settings opened, the settings
# closed. The stores keep the day's list above the someday list (a setting), so that today's
# to-dos are in sight. After each edit the script waits until both programs are idle (less than
# 50 ms of processor time in 2 s, three times in a row) and reports, medians and ranges over
# the runs, each program's processor time and the bytes it wrote and read through system calls
# (wchar and rchar of /proc/PID/io, page cache or not).
#   bench/notifications/measure-alarm-edits.sh [BUILD_DIR] [RUNS] [TODOS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-3}
todos=${3:-100000}
work=$(mktemp -d)
. "$(dirname "$0")/../app-on-display.sh"
make_stores "$todos"
# The day's list above the someday list, whose 1,000 benchmark to-dos would push it out of sight.
for store in small large; do
    python3 - "$work/$store/Preferences/group.com.zorim.planner.beta.json" <<'PYTHON'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["shouldPinSomedayTodoToTopSide"] = {"bool": False}
json.dump(settings, open(sys.argv[1], "w"))
PYTHON
done

# "cpu wchar rchar" of a process, seconds and bytes; zeros once it has gone.
usage() {
    local stat io
    stat=$(cat "/proc/$1/stat" 2>/dev/null) && io=$(cat "/proc/$1/io" 2>/dev/null) || { echo "0 0 0"; return; }
    awk -v tick="$(getconf CLK_TCK)" -v io="$io" 'BEGIN {
            n = split(io, lines, "\n")
            for (i = 1; i <= n; i++) { split(lines[i], f, ": "); v[f[1]] = f[2] }
        }
        {printf "%.2f %d %d\n", ($14 + $15) / tick, v["wchar"], v["rchar"]}' <<< "$stat"
}
# The app's usage and its agents', summed over the agents (one runs per home at a time).
snapshot() {
    local agent_total="0 0 0" agent
    for agent in $(agents); do
        agent_total=$(paste -d' ' <(echo "$agent_total") <(usage "$agent") | awk '{print $1 + $4, $2 + $5, $3 + $6}')
    done
    echo "$(usage "$1") $agent_total"
}
# Until the app and its agent took less than 50 ms of processor time in each of three 2 s
# stretches in a row, at most 240 s.
settle() {
    local before after quiet=0
    before=$(snapshot "$1")
    for _ in $(seq 1 120); do
        sleep 2
        after=$(snapshot "$1")
        if paste -d' ' <(echo "$before") <(echo "$after") | awk '{exit !($7 - $1 + $10 - $4 < 0.05)}'; then
            quiet=$((quiet + 1))
            [ "$quiet" -ge 3 ] && return
        else
            quiet=0
        fi
        before=$after
    done
}

edits="complete reopen settings back"
# One run on a store: a line "app_cpu app_wchar app_rchar agent_cpu agent_wchar agent_rchar"
# into the file of each edit.
run() {
    local store=$1 edit before after
    start_app "$store" "$work/log"
    settle $pid
    for edit in $edits; do
        before=$(snapshot $pid)
        case $edit in
            # The check box of today's first to-do, which then goes below the open one.
            complete) click 33 377 ;;
            reopen) click 33 439 ;;
            # The app's icon opens the settings; Escape closes them.
            settings) click 42 89 ;;
            back) xdotool key Escape ;;
        esac
        settle $pid
        after=$(snapshot $pid)
        paste -d' ' <(echo "$before") <(echo "$after") \
            | awk '{printf "%.2f %d %d %.2f %d %d\n", $7 - $1, $8 - $2, $9 - $3, $10 - $4, $11 - $5, $12 - $6}' \
            >> "$work/$store.$edit"
    done
    kill $pid; wait $pid 2>/dev/null || true
}

for _ in $(seq 1 "$runs"); do
    run small
    run large
done

kb() { awk -v c="$2" '{printf "%d\n", $c / 1024}' "$1" > "$1.kb"; summary "$1.kb" 1; }
row() { printf '%-10s %-8s %-18s %-24s %-24s %-18s %-24s %-24s\n' "$@"; }
row edit store "app cpu (s)" "app written (kB)" "app read (kB)" "agent cpu (s)" "agent written (kB)" "agent read (kB)"
for edit in $edits; do
    for store in small large; do
        f=$work/$store.$edit
        row "$edit" "$([ $store = small ] && echo 3 || echo "$todos")" "$(summary "$f" 1)" "$(kb "$f" 2)" \
            "$(kb "$f" 3)" "$(summary "$f" 4)" "$(kb "$f" 5)" "$(kb "$f" 6)"
    done
done
