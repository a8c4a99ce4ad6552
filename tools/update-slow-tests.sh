#!/usr/bin/env bash
# Writes cmake/slow-tests.txt, the tests kept out of the `quick` label, from the times CTest
# recorded in the plain build $1 (default ./build): every test whose mean run took more than
# ZORIM_SLOW_SECONDS (default 10). Run it after a whole `ctest` run there; the next configure
# labels by it. With --check it only lists the differences and fails when there are any.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check=false
if [[ "${1:-}" == --check ]]; then
  check=true
  shift
fi
build="${1:-$root/build}"
costs="$build/Testing/Temporary/CTestCostData.txt"
list="$root/cmake/slow-tests.txt"
[[ -f "$costs" ]] || { echo "No times recorded in $costs: run ctest there first." >&2; exit 1; }
# Each line is: name, runs, mean seconds; the failed tests follow a line "---".
measured="$(awk -v limit="${ZORIM_SLOW_SECONDS:-10}" '$0 == "---" { exit } $3 > limit && $1 !~ /Screenshots$/ { print $1 }' \
  "$costs" | LC_ALL=C sort)"
if $check; then
  diff -u --label "$list" --label measured <(grep -v '^#' "$list") <(echo "$measured") && exit 0
  exit 1
fi
{
  echo "# Tests whose run takes more than about ten seconds; tools/update-slow-tests.sh writes this from"
  echo "# the times CTest recorded. The screenshot tests stay out of the quick label by their name."
  echo "$measured"
} >"$list"
