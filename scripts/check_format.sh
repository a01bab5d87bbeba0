#!/usr/bin/env bash
# Fails when a C++ file of the project does not match .clang-format; lists the files that do not.
# Run `clang-format -i FILE` on each to mend it.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/setup.sh)" >&2; exit 2; }
# All files in a few parallel batches first; only when one fails, file by file to name them.
if git ls-files -z -- '*.cpp' '*.h' |
    xargs -0 -r -n 50 -P "$(nproc)" clang-format --dry-run -Werror >/dev/null 2>&1; then
    echo "formatting: every C++ file matches .clang-format"
    exit 0
fi
bad=()
while IFS= read -r -d '' f; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#bad[@]} -gt 0 ]; then
    echo "These files do not match .clang-format:" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "formatting: every C++ file matches .clang-format"
