#!/usr/bin/env bash
# Installs what building, testing and the demo need (Debian packages). Safe to run again.
#
#   bash scripts/setup.sh           # everything: the tests, benchmarks, sanitizers, fuzzing, CI
#   bash scripts/setup.sh --demo    # only what building the programs and running the demo need
set -euo pipefail
# The programs themselves, and the demo's layout script; a font with Japanese glyphs for the
# desktop program's windows.
demo_packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libsqlite3-dev python3 ccache
               fonts-noto-cjk)
if [ "${1:-}" = "--demo" ]; then
    packages=("${demo_packages[@]}")
else
    packages=("${demo_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev
              lhasa xvfb xauth x11-utils openbox imagemagick clang-format
              clang libclang-rt-dev systemd desktop-file-utils appstream mold)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
