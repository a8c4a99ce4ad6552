#!/usr/bin/env bash
# Formats every C++ file of the repository in place with .clang-format.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
clang_format="${CLANG_FORMAT:-clang-format-14}"
cd "$root"
"$root/tools/format-files.sh" | xargs -r -d '\n' "$clang_format" --style=file -i
