#!/usr/bin/env bash
# Fails, naming file and line, on a misspelt word in any file git tracks. Words that are
# right here (names, stored identifiers) are listed in .codespellrc. CTest runs it as SpellingCheck.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
git ls-files -z | xargs -0 -r codespell --config "$root/.codespellrc"
