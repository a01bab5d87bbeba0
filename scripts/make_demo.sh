#!/usr/bin/env bash
# Lays out a ready demo in TARGET: the program directory with forums due today, the Windows
# directory (nuvkirmo.ini, hideterm.ini), the terminal directory with the stand-in hideterm, the
# log, upload and download directories, and a copy of the demo service (demo/service).
#
#   scripts/make_demo.sh TARGET [HIDETERM_PROGRAM]
#
# The stand-in is taken from HIDETERM_PROGRAM, $HIDETERM_BIN, or build/tools/hideterm/hideterm.
# The forums are due today, or on DEMO_TODAY (yyyy-mm-dd) when that is set. See demo/README.md.
# Afterwards: WINDIR=TARGET/windows nuvkirmo patrol
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 1 ]; then
    echo "usage: $0 TARGET [HIDETERM_PROGRAM]" >&2
    exit 2
fi
target="$1"
program="${2:-${HIDETERM_BIN:-$here/build/tools/hideterm/hideterm}}"
if [ ! -x "$program" ]; then
    echo "$0: the stand-in $program is not built (cmake --build build --target hideterm)" >&2
    exit 2
fi
# The program itself belongs in the program directory, as an installation leaves it; the demo
# links the built one (NUVKIRMO_BIN, else build/src/nuvkirmo) when it is there.
export NUV_DEMO_PROGRAM="${NUVKIRMO_BIN:-$here/build/src/nuvkirmo}"
mkdir -p "$target"
exec python3 "$here/demo/lay_out_demo.py" "$target" "$program" ${DEMO_TODAY:+"$DEMO_TODAY"}
