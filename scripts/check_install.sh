#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop and a package need: the
# programs, the installation files, the icons, the menu entry and the AppStream metadata (both
# validated), the man page and the bash completion.
#
#   scripts/check_install.sh [--strict] [BUILD_DIR]     (default build)
#
# Exit status 77 (skipped) when desktop-file-validate or appstreamcli is not installed, unless
# --strict is given (CI), where that is a failure.
set -euo pipefail
strict=0
if [ "${1:-}" = "--strict" ]; then
    strict=1
    shift
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed (scripts/setup.sh installs it)" >&2
        [ "$strict" -eq 1 ] && exit 1
        exit 77
    fi
done

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
expect=(
    bin/nuvkirmo
    share/nuvkirmo/nuvkirmo.hlp
    share/nuvkirmo/frmlist.txt
    share/nuvkirmo/tellist.txt
    share/nuvkirmo/readme.txt
    share/nuvkirmo/nuvkrmo1.scr
    share/nuvkirmo/nuvkrmo2.scr
    share/applications/jp.nuv.nuvkirmo.desktop
    share/metainfo/jp.nuv.nuvkirmo.metainfo.xml
    share/icons/hicolor/scalable/apps/nuvkirmo.svg
    share/man/man1/nuvkirmo.1
    share/bash-completion/completions/nuvkirmo
    share/nuvkirmo/guide/index.md
    share/nuvkirmo/guide/images/main.png
    share/nuvkirmo/demo/lay_out_demo.py
    share/doc/nuvkirmo/examples/nuvkirmo-patrol.service
    share/doc/nuvkirmo/examples/nuvkirmo-patrol.timer
    share/doc/nuvkirmo/examples/nuvkirmo-patrol.crontab
)
for size in 16 22 24 32 48 64 128 256; do
    expect+=("share/icons/hicolor/${size}x${size}/apps/nuvkirmo.png")
done
for f in "${expect[@]}"; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; status=1; }
done
[ -x "$prefix/bin/nuvkirmo" ] || { echo "bin/nuvkirmo cannot be run" >&2; status=1; }

desktop-file-validate "$prefix/share/applications/jp.nuv.nuvkirmo.desktop" || status=1
appstreamcli validate --no-net --explain "$prefix/share/metainfo/jp.nuv.nuvkirmo.metainfo.xml" \
    >/dev/null || {
    appstreamcli validate --no-net "$prefix/share/metainfo/jp.nuv.nuvkirmo.metainfo.xml" >&2
    status=1
}
# The menu entry starts what was installed, under the name the icon theme knows.
grep -qx 'Exec=nuvkirmo' "$prefix/share/applications/jp.nuv.nuvkirmo.desktop" || {
    echo "the menu entry does not start nuvkirmo" >&2
    status=1
}
bash -n "$prefix/share/bash-completion/completions/nuvkirmo" || status=1
# The man page must format without complaints (groff's warnings go to standard error).
if command -v groff >/dev/null; then
    warnings="$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/nuvkirmo.1" 2>&1)"
    [ -z "$warnings" ] || { echo "$warnings" >&2; status=1; }
fi
# The installed program answers as the package says.
version="$("$prefix/bin/nuvkirmo" --version)"
[[ "$version" =~ ^nuvkirmo\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || {
    echo "nuvkirmo --version said '$version'" >&2
    status=1
}
# The demo of an installation: laid out by nuvkirmo-demo and patrolled by the installed
# programs alone, the stand-in playing the service.
if [ -x "$prefix/bin/hideterm" ]; then
    demo="$prefix/demo-run"
    if ! "$prefix/bin/nuvkirmo-demo" "$demo" >/dev/null; then
        echo "nuvkirmo-demo could not lay out the demo" >&2
        status=1
    elif ! WINDIR="$demo/windows" timeout 300 "$prefix/bin/nuvkirmo" patrol >"$prefix/patrol.out" 2>&1; then
        cat "$prefix/patrol.out" >&2
        echo "the installed demo's patrol failed" >&2
        status=1
    fi
fi
exit "$status"
