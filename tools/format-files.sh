#!/usr/bin/env bash
# Lists the C++ files that .clang-format covers, one a line, relative to the repository root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -- '*.h' '*.cpp'
else
  find . -path './build*' -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's#^\./##' | sort
fi
