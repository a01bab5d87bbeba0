#!/usr/bin/env bash
# Sets everything up, builds, and runs every test twice: in a normal build and in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer; then builds the fuzz targets and runs each for a
# few seconds. Prints how long each phase took.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
bash scripts/setup.sh
source scripts/build_env.sh # after the setup, which installs ccache
NUV_PHASE_T0=$start
phase_end setup
jobs=$(nproc)

# Both builds compile in batches (NUV_UNITY): a clean build parses the Qt and test headers once
# per batch instead of once per source. The optimised build keeps line tables only (-g1), enough
# for a backtrace with lines, at three quarters of the compile time of full debug information.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUV_BUILD_TESTS=ON -DNUV_BUILD_BENCH=ON \
    -DNUV_UNITY=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DNUV_TEST_PER_PROGRAM=ON \
    "${NUV_CMAKE_LAUNCHER[@]}"
cmake --build build -j "$jobs"
phase_end "build (RelWithDebInfo, benchmarks)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
phase_end "ctest (RelWithDebInfo)"
# What `cmake --install` leaves in a prefix, with the menu entry and the AppStream metadata
# validated (the validators are installed by setup.sh, so a missing one fails here).
bash scripts/check_install.sh --strict build
phase_end "install check"

# The sanitizer build is clang's, which compiles it in about half the time g++ takes at -O0 (and
# warns about other things).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DNUV_SANITIZE=ON \
    -DNUV_UNITY=ON -DNUV_TEST_PER_PROGRAM=ON "${NUV_CMAKE_LAUNCHER[@]}"
cmake --build build-asan -j "$jobs"
phase_end "build (ASan/UBSan)"
# The crash and write-failure sweeps try the default points in the normal build above; under the
# sanitizers, which run each patrol several times slower, they try fewer (a few at each end of
# the filing and between). Set NUV_CRASH_POINTS / NUV_FAIL_POINTS to override.
(cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    NUV_CRASH_POINTS=${NUV_CRASH_POINTS:-8} NUV_FAIL_POINTS=${NUV_FAIL_POINTS:-4} \
    ctest --output-on-failure -j "$jobs")
phase_end "ctest (ASan/UBSan)"

# The fuzz targets build with clang and each runs briefly (scripts/fuzz.sh SECONDS runs longer).
bash scripts/fuzz.sh 5
phase_end "fuzz (build and 5 s each)"
