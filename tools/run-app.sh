#!/usr/bin/env bash
# Installs, builds and starts the planner.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/build.sh" -DZORIM_BUILD_TESTS=OFF
exec "${ZORIM_BUILD_DIR:-$root/build}/bin/zorim" "$@"
