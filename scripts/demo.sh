#!/usr/bin/env bash
# Sets up on a fresh Debian machine what the demo needs, builds the two programs it runs, lays
# out the demo (a seeded service, the terminal stand-in and a ready program directory) in
# ./demo-run, and runs it: the desktop program when a display is there, otherwise a headless
# patrol that prints what it filed. The tests, benchmarks and fuzz targets are neither built
# nor are their packages installed (scripts/test.sh does both).
#
#   bash scripts/demo.sh            # lay out anew and run
#   NUV_DEMO_DIR=/tmp/x bash scripts/demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --demo
source scripts/build_env.sh
# A fresh build folder is configured without the tests, whose packages the demo does not
# install; one configured before keeps its settings.
tests=()
[ -f build/CMakeCache.txt ] || tests=(-DNUV_BUILD_TESTS=OFF)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}" \
    "${NUV_CMAKE_LAUNCHER[@]}"
cmake --build build -j "$(nproc)" --target nuvkirmo hideterm

demo="${NUV_DEMO_DIR:-$PWD/demo-run}"
rm -rf "$demo"
scripts/make_demo.sh "$demo" build/tools/hideterm/hideterm
export WINDIR="$demo/windows"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${NUV_DEMO_HEADLESS:-}" ]; then
    echo "Starting NUV Kirmo on the demo (toolbar: the first button starts a patrol)."
    exec build/src/nuvkirmo
fi

echo
echo "== Patrol (headless) =="
HIDETERM_QUIET=1 build/src/nuvkirmo patrol --timeout 120 >"$demo/newrept.txt"
echo
echo "== Latest results (newrept.dat) =="
cat "$demo/newrept.txt"
echo
echo "== Store =="
for dir in "$demo"/nuvkirmo/*/; do
    name=$(basename "$dir")
    logs=$(find "$dir" -maxdepth 1 -name '%*.log' | wc -l)
    [ "$logs" -gt 0 ] && echo "  $name: $logs monthly logs"
done
first=$(head -n 1 "$demo/newrept.txt" | cut -d'"' -f4)
if [ -n "$first" ] && [ -f "$first" ]; then
    echo
    echo "== The first lines of $first =="
    head -n 20 "$first" | iconv -f CP932 -t UTF-8 | tr -d '\r'
fi
echo
echo "Run it again to see the answers to the queued post and mail come back:"
echo "  WINDIR=$WINDIR build/src/nuvkirmo patrol"
echo "Open the store in the desktop program:"
echo "  WINDIR=$WINDIR build/src/nuvkirmo"
