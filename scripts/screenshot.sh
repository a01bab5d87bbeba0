#!/usr/bin/env bash
# Starts the desktop program under a virtual X server (1024x768) with a window manager (openbox,
# so that the windows have their title bars) over a demo set of directories, and saves pictures
# of the main window and of the forms, once with the demo's usual font size and once with a
# large one.
#
#   scripts/screenshot.sh [OUT_DIR] [FORM ...]
#
# OUT_DIR defaults to ./screenshots; the pictures go to OUT_DIR/normal and OUT_DIR/large.
# FORM is a form name as `nuvkirmo --list-forms` prints it, a menu entry (mnuProductInfo) or a
# help topic (help:3021); "main" is the main window alone. Without forms: main and every form
# of --list-forms.
# Each picture is the topmost window with its frame; a window that does not fit on the screen
# is reported on standard error.
# The program is taken from $NUVKIRMO, else build-gui/src/nuvkirmo or build/src/nuvkirmo.
# NUV_SHOT_SIZES sets the passes as NAME=POINTS pairs (default "normal=10.5 large=20": 20 points
# is the largest size the font choice offers). NUV_SHOT_WAIT sets the seconds to wait before a
# shot (default 3); NUV_SHOT_DEBUG=1 lists the windows found and the program's output.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-screenshots}"
shift || true
forms=("$@")

exe="${NUVKIRMO:-}"
for candidate in "$root/build-gui/src/nuvkirmo" "$root/build/src/nuvkirmo"; do
    [ -n "$exe" ] || { [ -x "$candidate" ] && exe="$candidate"; }
done
[ -x "$exe" ] || { echo "nuvkirmo not built (set NUVKIRMO or build first)" >&2; exit 1; }
for tool in Xvfb openbox import xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/setup.sh)" >&2; exit 1; }
done
if [ ${#forms[@]} -eq 0 ]; then
    mapfile -t forms < <(echo main; "$exe" --list-forms)
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"

demo="$(mktemp -d)"
xvfb_pid="" wm_pid=""
cleanup() {
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$demo"
}
trap cleanup EXIT

# The demo's directories: the program's (with a few forum folders for the choosers' directory
# list to show), the terminal's, and the terminal's working places.
win="$demo/windows" nuv="$demo/nuv" term="$demo/hideterm"
mkdir -p "$win" "$nuv" "$term" "$demo/log" "$demo/upload" "$demo/download" "$demo/scripts"
mkdir -p "$nuv/FCOMP" "$nuv/FPC" "$nuv/FMAC"
cp "$exe" "$nuv/nuvkirmo"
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
# No remembered position and no centring: every window opens at the top left of the screen.
settings() {
    crlf <<INI
nuvver=NUV Kirmo ver1.00
nuvdir=$nuv
hidetermdir=$term
logdir=$demo/log
uploaddir=$demo/upload
downloaddir=$demo/download
userid=ABC12345
hndl=たろう
fontsize=$1
centerscreen=off
itop= 0
ileft= 0
limitline=60
logmaxline=20000
INI
}
# Two posts and one mail waiting, so that the counter has something to count.
printf '"FCOMP","BASE","はじめまして",0,"noup",#2026-12-01#,"base1.txt",""\r\n"FCOMP","RES","Re: 質問",12,"NOUP"," ","res1.txt"," "\r\n' \
    | iconv -f UTF-8 -t CP932 > "$nuv/comment.dat"
printf '"ABC00001","mail1.txt","こんにちは","nosend","2026-12-01"\r\n' | iconv -f UTF-8 -t CP932 > "$nuv/email.dat"
# Three registered forums with their patrol rules (weekly two-step, daily, monthly).
printf '"FCOMP","コンピュータ",-6,"2026-12-07","2026-12-14"\r\n"FPC","パソコン",1,"2026-12-12","2026-12-13"\r\n"FMAC","マッキントッシュ",256,"none","2026-12-15"\r\n' \
    | iconv -f UTF-8 -t CP932 > "$nuv/forum.dat"
printf 'FMAC,マッキントッシュ,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n' \
    | iconv -f UTF-8 -t CP932 > "$nuv/forum.sch"
# The sent history's second mail was sent and read; both texts are there, and the user-ID table
# knows both recipients.
printf '"ABC00002","mail2.txt","資料の送付","rcv","2026-11-20"\r\n' | iconv -f UTF-8 -t CP932 >> "$nuv/email.dat"
mkdir -p "$nuv/comment"
printf 'こんにちは。\r\n来週の集まりの件です。\r\n' | iconv -f UTF-8 -t CP932 > "$nuv/comment/mail1.txt"
printf '資料を送ります。\r\n' | iconv -f UTF-8 -t CP932 > "$nuv/comment/mail2.txt"
printf '"ABC00001","さくら","nosend"\r\n"ABC00002","ひろし","rcv"\r\n"ABC00003","みどり","none"\r\n' \
    | iconv -f UTF-8 -t CP932 > "$nuv/userid.dat"
# Two received mails and a notice, for the readers.
mkdir -p "$nuv/mail" "$nuv/sysinfo"
crlf <<'MAIL' | iconv -f UTF-8 -t CP932 > "$nuv/mail/%26-12.log"
ASCII net mail
From: ABC00001 (さくら)
To: ABC12345
Subject: 来週の集まりについて
Date: 12/10/26

来週の集まりは土曜日の午後二時からです。場所はいつもの喫茶店の二階です。
資料は当日お配りしますので、筆記用具だけお持ちください。

From: ABC00002 (ひろし)
To: ABC12345
Subject: Re: 質問の件
Date: 12/11/26

ご質問ありがとうございました。ログの整形は設定の整形桁数で決まります。
.
MAIL
crlf <<'INFO' | iconv -f UTF-8 -t CP932 > "$nuv/sysinfo/%26-12.log"
Title: 年末年始のサービス停止について
Bytes: 412 Date: 12/10/26
年末年始は保守作業のため、次の時間帯にサービスを停止いたします。
ご迷惑をおかけしますが、ご了承ください。
.
INFO
# A base note with two responses in one of the forums, for the search to find.
crlf <<'NOTES' | iconv -f UTF-8 -t CP932 > "$nuv/FPC/%01226.log"

 Note 12 パソコン(FPC)
[ BASENOTE ]
Title: 年末の集まり
Bytes: 300 Author:ABC00001(さくら)  Date :  Sun    12/01/26 21:05
年末の集まりを秋葉原で開きます。新しいモデムの話をしましょう。

 Note 12 パソコン(FPC)
[ RESPONSE: 1 of 2 ]
Title: Re:年末の集まり
Bytes: 200 Author:ABC00003(みどり)  Date :  Mon    12/02/26 20:10
参加します。集まりの後は忘年会ですね。

 Note 12 パソコン(FPC)
[ RESPONSE: 2 of 2 ]
Title: Re:年末の集まり
Bytes: 200 Author:ABC00002(ひろし)  Date :  Tue    12/03/26 08:30
ノートパソコンを持って行きます。
NOTES

screen_w=1024 screen_h=768
display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display" WINDIR="$win" QT_QPA_PLATFORM=xcb LANG=ja_JP.UTF-8
for _ in $(seq 50); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >"$demo/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

# Viewable top-level windows (with openbox: the frames) larger than a few pixels, topmost
# first, as "id x y w h".
windows() {
    LC_ALL=C xwininfo -root -children | awk '/^ +0x/ {print $1}' | while read -r id; do
        LC_ALL=C xwininfo -id "$id" | awk -v id="$id" '
            /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
            /Width:/ {w=$2} /Height:/ {h=$2} /Map State: IsViewable/ {v=1}
            END { if (v && w > 60 && h > 40) print id, x, y, w, h }'
    done
}

for pass in ${NUV_SHOT_SIZES:-normal=10.5 large=20}; do
    pass_name="${pass%%=*}" points="${pass#*=}"
    mkdir -p "$out/$pass_name"
    for form in "${forms[@]}"; do
        # The program writes its settings back when it ends, and the communication settings
        # renew the access-point list once; each shot starts from the same files.
        settings "$points" > "$win/nuvkirmo.ini"
        rm -f "$nuv/tellist.old"
        cp "$root"/data/install/* "$nuv/"
        # The search index, so that the search dialog shows its results rather than the
        # message of a first build.
        [ -f "$nuv/nuvsearch.db" ] || WINDIR="$win" "$nuv/nuvkirmo" search --rebuild >/dev/null 2>&1 || true
        args=()
        [ "$form" = main ] || args=(--open "$form")
        (cd "$nuv" && exec "$nuv/nuvkirmo" "${args[@]}") >"$demo/run.log" 2>&1 &
        pid=$!
        sleep "${NUV_SHOT_WAIT:-3}"
        name="$out/$pass_name/${form//:/_}.png"
        [ -z "${NUV_SHOT_DEBUG:-}" ] || { windows; cat "$demo/run.log"; } >&2
        if read -r id x y w h < <(windows | head -1); then
            import -window root -crop "${w}x${h}+${x}+${y}" +repage "$name"
            echo "$name ${w}x${h}+${x}+${y}"
            if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$screen_w" ] ||
                [ $((y + h)) -gt "$screen_h" ]; then
                echo "$form ($pass_name): ${w}x${h}+${x}+${y} does not fit ${screen_w}x${screen_h}" >&2
            fi
        else
            echo "no window for $form ($pass_name)" >&2
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
done
