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

top="$(mktemp -d)"
xvfb_pid="" wm_pid=""
cleanup() {
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$top"
}
trap cleanup EXIT

# Each pass gets a demo of its own, so that what one pass's forms write (the reader's split
# files, a setting stored) never shows in the next pass's pictures.
build_demo() {
demo="$top/$1"

# The demo's directories: the program's (with a few forum folders for the choosers' directory
# list to show), the terminal's, and the terminal's working places.
win="$demo/windows" nuv="$demo/nuv" term="$demo/hideterm"
mkdir -p "$win" "$nuv" "$term" "$demo/log" "$demo/upload" "$demo/download" "$demo/scripts"
mkdir -p "$nuv/FCOMP" "$nuv/FPC" "$nuv/FMAC"
cp "$exe" "$nuv/nuvkirmo"
# The user guide, when the build put it beside the program.
[ ! -d "$(dirname "$exe")/guide" ] || cp -r "$(dirname "$exe")/guide" "$nuv/guide"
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
line1check=1
line2check=1
line3check=1
line4check=1
line1leftcheck= Note
line2leftcheck=[ 
line3leftcheck=Title:
line4leftcheck=Bytes:
line1check1=(
line1check2=)
line2check1=]
line4check1=Author:
line4check2=Date :
line4check3=(
line4check4=)
pastwindows=$win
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
# The forum reader's store for FCOMP: its base-note index, a latest capture, monthly note logs
# of note 12 across a year's end, a log of the previous version, and a picked file of two forums.
printf '"コンピュータ","basemakeok"\r\n12," 春の集いについての相談","none","ABC00001"\r\n7," ログの整形について","readonly","ABC00002"\r\n' \
    | iconv -f UTF-8 -t CP932 > "$nuv/FCOMP.dat"
fcomp_log() {
    crlf <<'LOG' | iconv -f UTF-8 -t CP932
 Note 12 コンピュータ(FCOMP)
[ BASENOTE ]
Title: 春の集いについての相談
Bytes: 512 Author:ABC00001(さくら)  Date :  Tue    12/01/26 21:05
来月の集まりの場所を決めたいと思います。駅前の喫茶店か、公民館の会議室のどちらかが候補です。

 Note 12 コンピュータ(FCOMP)
[ RESPONSE: 1 of 2 ]
Title: Re:春の集いについての相談
Bytes: 256 Author:ABC00002(ひろし)  Date :  Wed    12/02/26 20:11
駅前の喫茶店に賛成です。二階の奥の席なら十人ほど座れます。

 Note 12 コンピュータ(FCOMP)
[ RESPONSE: 2 of 2 ]
Title: Re:春の集いについての相談
Bytes: 128 Author:ABC12345(たろう)  Date :  Thu    12/03/26 22:40
では喫茶店にしましょう。予約はこちらでしておきます。
>
LOG
}
fcomp_log > "$nuv/FCOMP/FCOMP.log"
fcomp_log > "$nuv/FCOMP/%0122612.log"
fcomp_log > "$nuv/FCOMP/%0122701.log"
fcomp_log > "$nuv/FCOMP/#99-12.log"
# A second note with a month of its own, so that the note lists have more than one row.
crlf <<'LOG' | iconv -f UTF-8 -t CP932 > "$nuv/FCOMP/%0032611.log"
 Note 3 コンピュータ(FCOMP)
[ BASENOTE ]
Title: はじめに
Bytes: 180 Author:ABC00002(ひろし)  Date :  Mon    11/02/26 09:00
このフォーラムの使い方と、発言するときのお願いです。

 Note 3 コンピュータ(FCOMP)
[ RESPONSE: 1 of 1 ]
Title: Re:はじめに
Bytes: 96 Author:ABC00003(みどり)  Date :  Tue    11/03/26 12:30
よろしくお願いします。
LOG
# The index of the two-step forum FCOMP arrived in the last patrol: the base-note choice offers
# its listing, with one base note chosen before.
printf 'FCOMP,FCOMP.ini\r\n' > "$demo/upload/nuvinit.txt"
crlf <<'INDEX' | iconv -f UTF-8 -t CP932 > "$demo/log/FCOMP.ini"
[ INDEX ] コンピュータ(FCOMP)
Date___No_Creator_Res_Title______________
11/02   1 ABC00001  12 はじめての自作パソコン
11/15   2 ABC00002   4 古いノートの電池交換
11/28   3 ABC00003   0 表計算の関数について
12/05   4 ABC00001   7 年末の大掃除とバックアップ
** End **
INDEX
printf ' 2 \r\n' > "$nuv/FCOMP.jnk"
# The sent history's second mail was sent and read; both texts are there, and the user-ID table
# knows both recipients.
printf '"ABC00002","mail2.txt","資料の送付","rcv","2026-11-20"\r\n' | iconv -f UTF-8 -t CP932 >> "$nuv/email.dat"
# The service listed that mail in the last read check: the history marks it confirmed.
printf '"mail","mail2.txt","ABC00002","資料の送付","2026-11-20",0,"seen",0,0,"rcvchk"\r\n' \
    | iconv -f UTF-8 -t CP932 > "$nuv/sentchk.dat"
# What the last patrol's summary said, as the window opened by itself shows it.
crlf <<'SUMMARY' | iconv -f UTF-8 -t CP932 > "$nuv/patrolsum.txt"
巡回の時間: 03:00:05 ～ 03:04:40（4分35秒）
(FPC) 新着 12件
(FMAC) 新着 3件
電子メール 2通
送信: 発言 2件、電子メール 1通
送信した発言の確認: 確認済み 1件、まだ確認できません 1件
　確認済み（41番）: (FPC) 冬休みの工作（12/13 送信）
　まだ確認できません: (FCOMP) 年末の大掃除とバックアップについて、みなさんのやり方を教えてください（12/13 送信）
送信した電子メールの確認: 確認済み 0通、まだ確認できません 1通
　まだ確認できません: ABC00001 打ち合わせの日程（12/13 送信）
　電子メールは「電子ﾒｰﾙ開封確認」を付けた巡回で確認できます。
巡回は最後まで終わりました。
SUMMARY
mkdir -p "$nuv/comment"
printf 'こんにちは。\r\n来週の集まりの件です。\r\n' | iconv -f UTF-8 -t CP932 > "$nuv/comment/mail1.txt"
printf '資料を送ります。\r\n' | iconv -f UTF-8 -t CP932 > "$nuv/comment/mail2.txt"
# The first forum's base-note index (for the response composer and its base-note choice), and
# the texts of the two waiting posts: a long Japanese text as the composers hold it after 整形.
printf '"コンピュータ","basemakeok"\r\n12," 質問があります","none","ABC00001"\r\n3," はじめに","readonly","ABC00002"\r\n' \
    | iconv -f UTF-8 -t CP932 > "$nuv/FCOMP.dat"
crlf <<'TEXT' | iconv -f UTF-8 -t CP932 > "$nuv/comment/base1.txt"
はじめまして、たろうです。パソコン通信を始めて三か月になります。毎晩このフォーラ
ムの発言を読むのが楽しみで、今日は思い切って自己紹介を書くことにしました。仕事は
町の図書館の司書で、休みの日には古い機械式の計算機を分解して掃除しています。最近
は自動巡回のソフトを使い始めたおかげで、電話代をずいぶん節約できるようになりまし
た。夜中に巡回させておけば、朝には新しい発言がそろっているので、出勤前にコーヒー
を飲みながらゆっくり読めます。皆さんはどんな使い方をしていますか。おすすめの設定
や、便利な読み方があれば教えてください。どうぞよろしくお願いいたします。
TEXT
crlf <<'TEXT' | iconv -f UTF-8 -t CP932 > "$nuv/comment/res1.txt"
さくらさん、質問ありがとうございます。整形の桁数は編集設定の「整形桁数」で決まりま
す。全角文字は二桁、半角文字は一桁として数えますので、全角だけの行は三十文字で折り
返されます。
TEXT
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
# The user's own profile, and the profile of ひろし as a patrol fetched it.
printf '山田 太郎\r\nやまだ たろう\r\nたろう\r\nm\r\n19700101\r\n会社員\r\n将棋, 囲碁\r\nPC-9821\r\n1000001\r\n東京都\r\n千代田区\r\n一丁目1番\r\n0300000000\r\n' \
    | iconv -f UTF-8 -t CP932 > "$nuv/proffile.txt"
for n in $(seq 13); do printf '%d,%s\r\n' "$n" "$([ $((n % 2)) = 1 ] && echo y || echo n)"; done > "$nuv/profshow.txt"
printf 'パソコン通信歴は十年になります。\r\nよろしくお願いします。\r\n' | iconv -f UTF-8 -t CP932 > "$nuv/selfprof.txt"
mkdir -p "$nuv/profile"
crlf <<'PROF' | iconv -f UTF-8 -t CP932 > "$nuv/profile/ABC00002.prf"
MENU>> prof ABC00002
【プロフィール】
ユーザーID: ABC00002
ハンドル: ひろし
職業: 教員
趣味: 山歩き、写真
都道府県: 長野県

【自己紹介】
山の写真を撮っています。
<リターンキーを押してください>
PROF

# A latest capture of FCOMP and the received mail waiting in the latest results, and an old
# monthly log of the previous version in FPC for the migration.
forum_log() {
    crlf <<LOG | iconv -f UTF-8 -t CP932
ASCII net
$1> read new

 Note 12 コンピュータ談話室($1)
[ BASENOTE ]
Title: 年末の集い
Bytes: 210 Author:ABC00001(さくら)  Date :  Sun    12/10/26 21:05
今年も年末の集いを開きます。日時は追ってお知らせします。

 Note 12 コンピュータ談話室($1)
[ RESPONSE: 1 of 12 ]
Title: Re:年末の集い
Bytes: 120 Author:ABC00002(ひろし)  Date :  Mon    12/11/26 08:15
参加します。楽しみにしています。

$1>
LOG
}
forum_log FCOMP > "$nuv/FCOMP/latest.log"
forum_log FPC > "$nuv/FPC/#26-10.log"
# A capture of a session that read two forums, for the reader of a chosen log file.
{ fcomp_log; forum_log FPC; } > "$demo/log/capture.log"
printf '"FCOMP","%s"\r\n"mail","%s"\r\n' "$nuv/FCOMP/latest.log" "$nuv/mail/%26-12.log" \
    > "$nuv/newrept.dat"
# The library: a pool list, and the information, kinds and file list of one library.
mkdir -p "$nuv/nuvlib"
printf 'FREESOFT\r\nPHOTO\r\nHAIKU\r\n' > "$nuv/pool.txt"
crlf <<'LIBINF' | iconv -f UTF-8 -t CP932 > "$nuv/nuvlib/FREESOFT.inf"
POOL(FREESOFT)>> info
フリーソフトウェアのライブラリです。
自作のツールや便利な小物を集めています。登録されたファイルは会員の皆さんが自由に
ダウンロードして使うことができます。

ご利用の前に:
・アップロードの前に、必ずウイルスの検査をしてください。
・ファイル名は半角英数字で 8 文字以内にしてください。
<リターンキーを押してください>
LIBINF
crlf <<'LIBKND' | iconv -f UTF-8 -t CP932 > "$nuv/nuvlib/FREESOFT.knd"
KIND> list
 1  ユーティリティ              (tool)        2  ゲーム                  (game)       
 3  ドキュメント               (text)                                             
LIBKND
cp "$root/tests/data/library/FREESOFT.lib" "$nuv/nuvlib/FREESOFT.lib"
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
}

screen_w=1024 screen_h=768
display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display" QT_QPA_PLATFORM=xcb LANG=ja_JP.UTF-8
for _ in $(seq 50); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >"$top/openbox.log" 2>&1 &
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
    build_demo "$pass_name"
    export WINDIR="$win"
    for form in "${forms[@]}"; do
        # The program writes its settings back when it ends, and the communication settings
        # renew the access-point list once; each shot starts from the same files.
        settings "$points" | iconv -f UTF-8 -t CP932 > "$win/nuvkirmo.ini"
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
