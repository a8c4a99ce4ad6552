# The real app on a virtual X display, for the scripts that measure it as a user uses it
# (bench/startup, bench/timeline, bench/notifications, bench/screens): sourced after `build` and
# `work` (a fresh folder) are set. Starts Xvfb on a free display (xcb platform), keeps the agents'
# login entries in the work folder, and stops the display and the agents of the work folder's
# homes on exit.

# The alarms' delivery agents the app started for a home in the work folder.
agents() {
    local pid
    for pid in $(pgrep -f -- --deliver-notifications || true); do
        grep -qz "^ZORIM_HOME=$work/" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
    done
    return 0
}

# An agent outlives the app and writes into its home: each run's is stopped before the home is
# replaced.
stop_agents() {
    local pid
    for pid in $(agents); do
        kill "$pid" 2>/dev/null || true
        tail --pid="$pid" -f /dev/null
    done
}

trap 'kill $xvfb 2>/dev/null || true; stop_agents; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 600x900x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb

# The app's window, found anew each time: the window shown first may be gone.
app_window() {
    local window
    for _ in $(seq 1 20); do
        window=$(xdotool search --onlyvisible --name '^Zorim$' 2>/dev/null | tail -1)
        [ -n "$window" ] && echo "$window" && return
        sleep 0.5
    done
    echo "the app shows no window" >&2
    return 1
}

# Once the app's window is shown, gives it the keyboard, as a user's first look does: the app
# is then in front, which starts what it does when it first comes to the front.
focus_app() {
    xdotool search --sync --onlyvisible --name '^Zorim$' >/dev/null
    sleep 1
    xdotool windowfocus --sync "$(app_window)"
}

click() {
    local window
    for _ in $(seq 1 10); do
        window=$(app_window) && xdotool mousemove --window "$window" "$1" "$2" click 1 2>/dev/null && return
        sleep 0.5
    done
    echo "cannot click the app's window" >&2
    return 1
}

# The start-up measure's stores, in "$work/small" and "$work/large": three to-dos written
# through the app's window from the empty state, then TODOS benchmark to-dos added to a copy
# (ZorimStartupStore). Made where every run finds them: a store found at another path takes
# itself for a copy.
make_stores() {
    local todos=$1
    export ZORIM_HOME=$work/home
    "$build/bin/zorim" >/dev/null 2>&1 &
    local app=$!
    focus_app
    # A first start shows the notice for users of the earlier app; a tap beside it closes it.
    click 195 300; sleep 0.7
    click 195 490; sleep 0.5
    for text in Milk Bread Eggs; do xdotool type --delay 50 "$text"; xdotool key Return; sleep 0.5; done
    xdotool key Return; sleep 0.5
    kill $app; wait $app 2>/dev/null || true
    stop_agents
    cp -a "$work/home" "$work/small"
    "$build/bin/ZorimStartupStore" "$todos" 2>/dev/null
    cp -a "$work/home" "$work/large"
}

# Starts the app on a copy of a store ("small" or "large") with the environment given, its
# output to the log; sets `pid`. The app has the keyboard and has closed the notice for users
# of the earlier app, which shows at each start, as a sheet closes on Escape.
start_app() {
    local store=$1 log=$2
    shift 2
    stop_agents
    rm -rf "$work/home"; cp -a "$work/$store" "$work/home"
    env "$@" "$build/bin/zorim" > "$log" 2>&1 &
    pid=$!
    focus_app
    sleep 2
    xdotool key Escape
}

# The environment that has Qt log each frame the renderer drew and each press of a mouse button
# the window took, stamped with the monotonic clock ("%{time boot}"; the X server stamps its
# events in milliseconds of the same clock), for `settle` and `answer`.
frame_log=(QT_LOGGING_RULES='qt.scenegraph.time.renderloop=true;qt.scenegraph.time.renderer=true;qt.qpa.input.events=true'
    QT_MESSAGE_PATTERN='%{time boot}|%{message}')

frames() { grep -c 'frame rendered' "$1" || true; }

# Until a started program has drawn nothing for 2 s and what its start does after its first
# frames (the app brings the alarms in line) is over: it took less than 50 ms of processor time
# in 2 s, twice in a row; at most 480 s. Its log is written with `frame_log`.
settle() {
    local pid=$1 log=$2 drawn=-1 still=0 before after count
    before=$(cpu "$pid")
    for _ in $(seq 1 240); do
        sleep 2
        count=$(frames "$log")
        after=$(cpu "$pid")
        if [ "$count" = "$drawn" ] && awk -v a="$before" -v b="$after" 'BEGIN {exit !(b - a < 0.05)}'; then
            still=$((still + 1))
            [ "$still" -ge 2 ] && return
        else
            still=0 drawn=$count
        fi
        before=$after
    done
}

# How a program answered the first press of a mouse button logged after line FROM of its log
# (written with `frame_log`): "first last" in ms from the press, to the first frame drawn whose
# sync began after it and to the last frame drawn. A frame counts only where the renderer drew
# it; "- -" when nothing was pressed or drawn.
answer() {
    awk -F'|' -v from="$2" '
        NR <= from {next}
        !pressed && /XI2 mouse press/ {
            match($2, /time [0-9]+/); pressed = substr($2, RSTART + 5, RLENGTH - 5) / 1000
            next
        }
        !pressed {next}
        /syncAndRender: start/ {synced = $1 >= pressed; drew = 0}
        /time in renderer/ {drew = 1}
        drew && synced && tolower($0) ~ /frame rendered/ {
            if (first == "") first = $1 - pressed
            last = $1 - pressed
        }
        END {if (first == "") print "- -"; else printf "%d %d\n", first * 1000, last * 1000}' "$1"
}

# The resident memory of a process, in MB.
resident() { awk '/VmRSS/ {printf "%d\n", $2 / 1024}' "/proc/$1/status"; }

# User and system time of a process, in seconds; none once it has gone.
cpu() { awk -v tick="$(getconf CLK_TCK)" '{print ($14 + $15) / tick}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# "median (lowest-highest)" of a column of a file.
summary() { awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{a[NR] = $1} END {printf "%s (%s-%s)", a[int((NR + 1) / 2)], a[1], a[NR]}'; }
