#!/bin/bash
# Runs one screen's Qt Quick test program of a build many times at once, as a loaded CI machine does,
# to catch a test that fails only now and then. Each run's output and exit code go to OUT.
#   tools/run-repeatedly.sh BUILD_DIR PROGRAM SCREEN_FOLDER RUNS AT_ONCE OUT
#   e.g. tools/run-repeatedly.sh build-sanitize SettingQuickTests Setting 8 8 /tmp/settings
# (the screen folder under ZorimApp/Tests/Screens whose qml folder holds the tests)
set -u
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd); program=$2; folder=$3; runs=$4; atOnce=$5; out=$6
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software LANG=en_US.UTF-8 QML_IMPORT_PATH=$build/qml
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$src/cmake/LeakSuppressions.txt:print_suppressions=0
one() {
    cd "$build/ZorimApp/Tests/Screens/$folder" || exit 1
    "$build/bin/$program" -input "$src/ZorimApp/Tests/Screens/$folder/qml" -import "$build/qml" > "$out/$1.log" 2>&1
    echo "$1 rc=$?" >> "$out/rc.txt"
}
export -f one; export build program folder out src
seq 1 "$runs" | xargs -P "$atOnce" -I{} bash -c 'one {}'
grep -c "rc=0" "$out/rc.txt" | xargs -I{} echo "{} of $runs passed; failures: grep FAIL! $out/*.log"
