#!/usr/bin/env bash
# Checks the C++ formatting, then installs, builds and runs every test headless, twice: a
# plain build in ./build (or $ZORIM_BUILD_DIR), then one with AddressSanitizer and
# UndefinedBehaviorSanitizer in ./build-sanitize (or $ZORIM_SANITIZE_BUILD_DIR). All must pass;
# the plain run also checks the spelling (SpellingCheck).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM=offscreen

build_and_test() {
  local dir="$1"
  shift
  ZORIM_BUILD_DIR="$dir" "$root/tools/build.sh" -DZORIM_BUILD_TESTS=ON "$@"
  # Each test's time limit is ZORIM_TEST_TIMEOUT (cmake/ZorimTesting.cmake), set at configure.
  ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
}

"$root/tools/install-deps.sh"
"$root/tools/check-format.sh"
build_and_test "${ZORIM_BUILD_DIR:-$root/build}" -DZORIM_SANITIZE=OFF
build_and_test "${ZORIM_SANITIZE_BUILD_DIR:-$root/build-sanitize}" -DZORIM_SANITIZE=ON
