#!/usr/bin/env bash
# Installs the packages, then configures and builds into ./build (or $ZORIM_BUILD_DIR).
# Warnings show but fail nothing, unless the arguments say -DZORIM_WARNINGS_AS_ERRORS=ON.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZORIM_BUILD_DIR:-$root/build}"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORIM_WARNINGS_AS_ERRORS=OFF "$@"
cmake --build "$build" --parallel "$(nproc)"
