#!/usr/bin/env bash
# Fails, listing them, when C++ files differ from what .clang-format makes of them.
# tools/format.sh formats them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
clang_format="${CLANG_FORMAT:-clang-format-14}"
cd "$root"
unformatted="$("$root/tools/format-files.sh" \
  | xargs -r -d '\n' -n 40 -P "$(nproc)" "$clang_format" --style=file --dry-run 2>&1 >/dev/null \
  | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)"
if [[ -n "$unformatted" ]]; then
  echo "Not formatted (tools/format.sh formats them):" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  exit 1
fi
