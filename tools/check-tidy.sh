#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the program's own sources that the build
# in $1 (default ./build) compiles, as its compile_commands.json lists them; tests and the
# benchmark stay out to keep it quick. Fails on any finding. CTest runs it as ClangTidyCheck.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
clang_tidy="${CLANG_TIDY:-clang-tidy-14}"
python3 - "$root" "$build/compile_commands.json" <<'PY' |
import json, sys
root, commands = sys.argv[1], sys.argv[2]
for entry in json.load(open(commands)):
    path = entry["file"]
    relative = path[len(root) + 1:] if path.startswith(root + "/") else None
    if not relative or relative.split("/")[0] not in ("Platform", "ZorimFoundation", "ZorimCoreData", "ZorimApp"):
        continue
    if "/Tests/" in "/" + relative:
        continue
    print(path)
PY
  sort -u | xargs -r -d '\n' -n 4 -P "${ZORIM_TIDY_JOBS:-$(nproc)}" "$clang_tidy" -p "$build" --quiet \
    2> >(grep -v ' warnings\? generated\.$' >&2)
