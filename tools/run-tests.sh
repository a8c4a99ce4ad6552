#!/usr/bin/env bash
# Installs, builds and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/build.sh" -DZORIM_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
cd "${ZORIM_BUILD_DIR:-$root/build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
