#!/usr/bin/env bash
# Starts the desktop program under a virtual X server over a demo set of directories and saves
# screenshots of the main window and of dialogs.
#
#   scripts/screenshot.sh [OUT_DIR] [FORM ...]
#
# OUT_DIR defaults to ./screenshots. FORM names a dialog the main window opens (dirset,
# hidecntrolsetting, frmenvironmentinit, help:3021 ...); "main" is the main window alone.
# Without forms: main dirset hidecntrolsetting frmenvironmentinit.
# The program is taken from $NUVKIRMO, else build-gui/src/nuvkirmo or build/src/nuvkirmo.
# NUV_SHOT_WAIT sets the seconds to wait before a shot (default 4); NUV_SHOT_DEBUG=1 lists the
# windows found and the program's output.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-screenshots}"
shift || true
forms=("$@")
[ ${#forms[@]} -gt 0 ] || forms=(main dirset hidecntrolsetting frmenvironmentinit)

exe="${NUVKIRMO:-}"
for candidate in "$root/build-gui/src/nuvkirmo" "$root/build/src/nuvkirmo"; do
    [ -n "$exe" ] || { [ -x "$candidate" ] && exe="$candidate"; }
done
[ -x "$exe" ] || { echo "nuvkirmo not built (set NUVKIRMO or build first)" >&2; exit 1; }
for tool in Xvfb import xwininfo; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/setup.sh)" >&2; exit 1; }
done
mkdir -p "$out"
out="$(cd "$out" && pwd)"

demo="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$demo"
}
trap cleanup EXIT

# The demo's directories: the program's, the terminal's, and the terminal's working places.
win="$demo/windows" nuv="$demo/nuv" term="$demo/hideterm"
mkdir -p "$win" "$nuv" "$term" "$demo/log" "$demo/upload" "$demo/download" "$demo/scripts"
cp "$exe" "$nuv/nuvkirmo"
cp "$root"/data/install/* "$nuv/"
printf '#!/bin/sh\nexit 0\n' > "$term/hideterm" && chmod +x "$term/hideterm"
crlf() { sed 's/$/\r/'; }
crlf > "$win/hideterm.ini" <<INI
[Env]
ExeDir=$term
UploadPath=$demo/upload
LogPath=$demo/log
DownloadPath=$demo/download
ScriptPath=$demo/scripts
[HostList]
NUVASCII=1

[NUVASCII]
Baudrate=19200
DialNo=0355550101
DialNo2=0355550102
ScriptFile=NUVKRMO.SCR
INI
crlf > "$win/nuvkirmo.ini" <<INI
nuvver=NUV Kirmo ver1.00
nuvdir=$nuv
hidetermdir=$term
logdir=$demo/log
uploaddir=$demo/upload
downloaddir=$demo/download
userid=ABC12345
hndl=たろう
fontsize=10.5
centerscreen=on
limitline=60
INI
# Two posts and one mail waiting, so that the counter has something to count.
printf '"FCOMP","BASE","はじめまして",0,"noup",#2026-12-01#,"base1.txt",""\r\n"FCOMP","RES","Re: 質問",12,"NOUP"," ","res1.txt"," "\r\n' \
    | iconv -f UTF-8 -t CP932 > "$nuv/comment.dat"
printf '"ABC00001","mail1.txt","こんにちは","nosend","2026-12-01"\r\n' | iconv -f UTF-8 -t CP932 > "$nuv/email.dat"

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY="$display" WINDIR="$win" QT_QPA_PLATFORM=xcb LANG=ja_JP.UTF-8

# Viewable top-level windows larger than a few pixels, bottom to top, as "id x y w h".
windows() {
    LC_ALL=C xwininfo -root -children | awk '/^ +0x/ {print $1}' | while read -r id; do
        LC_ALL=C xwininfo -id "$id" | awk -v id="$id" '
            /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
            /Width:/ {w=$2} /Height:/ {h=$2} /Map State: IsViewable/ {v=1}
            END { if (v && w > 60 && h > 40) print id, x, y, w, h }'
    done
}

for form in "${forms[@]}"; do
    args=()
    [ "$form" = main ] || args=(--open "$form")
    (cd "$nuv" && exec "$nuv/nuvkirmo" "${args[@]}") >"$demo/run.log" 2>&1 &
    pid=$!
    sleep "${NUV_SHOT_WAIT:-4}"
    name="${form//:/_}"
    # The first window listed is the topmost: the dialog (or the main window alone). Without a window manager
    # the windows have no frames, so the screen is cut to the window's rectangle.
    [ -z "${NUV_SHOT_DEBUG:-}" ] || { windows; cat "$demo/run.log"; } >&2
    read -r id x y w h < <(windows | head -1) || true
    if [ -n "${id:-}" ]; then
        import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/$name.png"
        echo "$out/$name.png"
    else
        echo "no window for $form" >&2
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
