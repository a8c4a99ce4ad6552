#!/usr/bin/env bash
# Installs, builds and starts the planner. The build's own output goes to a log beside it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZORIM_BUILD_DIR:-$root/build}"
mkdir -p "$build"
log="$build/build.log"
echo "Installing what the planner needs and building it (the log is $log)."
echo "A first build takes some minutes: about 5 on 8 cores, 20 on 2; later ones only what changed."
if ! "$root/tools/build.sh" -DZORIM_BUILD_TESTS=OFF >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "The build failed; all it said is in $log." >&2
  exit 1
fi
exec "$build/bin/zorim" "$@"
