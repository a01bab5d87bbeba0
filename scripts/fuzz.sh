#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for SECONDS (default 60), seeded from tests/data.
# Each target's corpus grows in build-fuzz/corpus/<target>; a crash leaves its input in
# build-fuzz/crashes/. Prints the executions per target. Exit status 1 when a target failed.
#
#   scripts/fuzz.sh [SECONDS]        BUILD=dir JOBS=n to change the build directory or jobs
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${BUILD:-build-fuzz}
jobs=${JOBS:-$(nproc)}
if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is not installed; nothing to do" >&2
    exit 0
fi
source scripts/build_env.sh
# -O1 with line tables, the usual flags of fuzzing builds: quick to compile, fast enough to run.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DNUV_BUILD_FUZZ=ON -DNUV_BUILD_TESTS=OFF -DNUV_BUILD_HIDETERM=OFF -DNUV_UNITY=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" "${NUV_CMAKE_LAUNCHER[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

seeds() {
    case "$1" in
        cp932|quoted_fields|splitter|index_listing) ls tests/data/captures/*.log tests/data/mail/*.log ;;
        mail_info) ls tests/data/mail/*.log tests/data/captures/basic.log ;;
        help_file) ls data/install/nuvkirmo.hlp ;;
        library_list) ls tests/data/library/*.lib ;;
    esac
}

status=0
mkdir -p "$build/crashes"
for t in cp932 quoted_fields splitter mail_info index_listing help_file library_list; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    for s in $(seeds "$t"); do cp -n "$s" "$corpus/" 2>/dev/null || true; done
    log="$build/fuzz_$t.log"
    if ! QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=30 \
        -artifact_prefix="$build/crashes/$t-" "$corpus" >"$log" 2>&1; then
        echo "fuzz_$t: FAILED (see $log)"
        tail -30 "$log" >&2
        status=1
        continue
    fi
    runs=$(grep -Eo 'Done [0-9]+ runs' "$log" | tail -1 | grep -Eo '[0-9]+' || echo "?")
    echo "fuzz_$t: $runs executions in $seconds s, corpus $(ls "$corpus" | wc -l) inputs"
done
exit $status
