#!/usr/bin/env python3
"""Writes the forum capture fixtures of this folder (CP932, CR LF).

Each capture reads like what the terminal script leaves in the log directory: some session
noise, then messages of one or more forums, each behind its four header lines, and the
service's prompt as the last line. Run it from anywhere; it rewrites the .log files beside it.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def header(note, title, code, kind, msg_title, author, handle, date, size=512):
    # Column 7 holds the note number; "Date :" is followed by nine characters before the date.
    return [
        f" Note {note} {title}({code})",
        kind,
        f"Title: {msg_title}",
        f"Bytes: {size} Author:{author}({handle})  Date :  Sun    {date} 21:05",
    ]


def base(note):
    return "[ BASENOTE ]"


def resp(n, of):
    return f"[ RESPONSE: {n} of {of} ]"


def write(name, lines, raw_tail=b""):
    data = b"".join((l if isinstance(l, bytes) else l.encode("cp932")) + b"\r\n" for l in lines)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data + raw_tail)


CHAT = ("パソコン通信談話室", "CHAT")

# basic.log: base note 12 with three responses and base note 7 with one, in forum CHAT.
basic = ["ASCII net へようこそ", "CHAT> read new", ""]
basic += header(12, *CHAT, base(12), "春の集い", "net00001", "さくら", "12/10/26")
basic += ["今度の集いは駅前の喫茶店で行います。", "皆さんふるってご参加ください。", ""]
basic += header(12, *CHAT, resp(1, 12), "Re:春の集い", "net00002", "たろう", "12/11/26")
basic += ["参加します。", ""]
basic += header(12, *CHAT, resp(2, 12), "Re:春の集い", "net00003", "はなこ", "12/11/26")
basic += ["私も行きます。楽しみです。", ""]
basic += header(12, *CHAT, resp(3, 12), "Re:Re:春の集い", "net00001", "さくら", "12/12/26")
basic += ["ありがとうございます。", ""]
basic += header(7, *CHAT, base(7), "自己紹介", "net00002", "たろう", "12/01/26")
basic += ["はじめまして。たろうです。", ""]
basic += header(7, *CHAT, resp(1, 7), "Re:自己紹介", "net00003", "はなこ", "12/12/26")
basic += ["よろしくお願いします。", ""]
basic += ["CHAT>"]
write("basic.log", basic)

# two_months.log: base note 1234 fetched today with responses of November and December.
tm = ["CHAT> read 1234"]
tm += header(1234, *CHAT, base(1234), "年末の話題", "net00004", "じろう", "11/20/26")
tm += ["年末はどう過ごしますか。", ""]
tm += header(1234, *CHAT, resp(1, 1234), "Re:年末の話題", "net00005", "ゆき", "11/28/26")
tm += ["実家に帰ります。", ""]
tm += header(1234, *CHAT, resp(2, 1234), "Re:年末の話題", "net00004", "じろう", "12/02/26")
tm += ["いいですね。", ""]
tm += ["CHAT>"]
write("two_months.log", tm)

# long_message.log: one response far longer than logmaxline (20,000 characters).
body = ["長い" * 40 + f" {i:04d}" for i in range(400)]  # 85 characters a line
lm = ["CHAT> read 30"]
lm += header(30, *CHAT, resp(5, 30), "長文の投稿", "net00006", "ながい", "12/05/26", size=60000)
lm += body + [""]
lm += header(30, *CHAT, resp(6, 30), "Re:長文の投稿", "net00002", "たろう", "12/06/26")
lm += ["長いですね。", ""]
lm += ["CHAT>"]
write("long_message.log", lm)

# noise.log: line noise in bodies, in a title and in a handle; a cut-off double-byte
# character at a line end; a header line spoilt by noise (not a header any more).
nz = [b"CHAT> read 12"]
nz += [l.encode("cp932") for l in header(12, *CHAT, resp(4, 12), "Re:雑音", "net00007", "ざつおん", "12/12/26")][:2]
nz += [b"Title: Re:\x80\xff\xfd\x82"]
nz += [("Bytes: 300 Author:net00008(").encode("cp932") + b"\x85\xa0\xfe" + b")  Date :  Sun    12/12/26 21:05"]
nz += [b"\x82\xa0\x82\xa2 noise \x80\x81\xff\xfe\xfd and more", b"cut at the end \x82", b"\xa0\xdf\x7f\x00tail", b""]
nz += [b" Nnte 12 " + "談話室".encode("cp932") + b"(CHAT)", b"[ RESPONSE: 5 of 12 ]", b"Title: x", b"Bytes: 1 Author:net00009(x) Date :  Sun    12/12/26 21:05"]
nz += ["この行は前のメッセージの続きです。".encode("cp932"), b""]
nz += [b"CHAT>"]
write("noise.log", nz)

# unsafe_code.log: forum codes that would name paths outside the program directory.
uc = ["read"]
uc += header(3, "危ない会議室", "../../etc", base(3), "上へ", "net00010", "あぶない", "12/12/26")
uc += ["一", ""]
uc += header(4, "危ない会議室", "..\\..\\win", base(4), "左へ", "net00010", "あぶない", "12/12/26")
uc += ["二", ""]
uc += header(5, "危ない会議室", "a/b:c*d?e", base(5), "混ぜる", "net00010", "あぶない", "12/12/26")
uc += ["三", ""]
uc += header(6, "危ない会議室", "..", base(6), "点だけ", "net00010", "あぶない", "12/12/26")
uc += ["四", ""]
uc += [">"]
write("unsafe_code.log", uc)

# two_forums.log: two forums in one capture, one of them with a code that needs a
# replacement name (its first eight characters are those of CHATROOM1).
tf = ["read"]
tf += header(1, "談話室一", "CHATROOM1", base(1), "一番", "net00011", "いち", "12/12/26")
tf += ["本文一", ""]
tf += header(1, "談話室二", "CHATROOM2", base(1), "二番", "net00012", "に", "12/12/26")
tf += ["本文二", ""]
tf += header(1, "談話室二", "CHATROOM2", resp(1, 1), "Re:二番", "net00011", "いち", "12/12/26")
tf += ["返事", ""]
tf += [">"]
write("two_forums.log", tf)

# index.log: an INDEX listing as the service prints it for CHAT.
ix = ["CHAT> index",
      "[ INDEX ] パソコン通信談話室(CHAT)",
      "Date___No_Creator_Res_Title______________",
      "12/10  12 net00001  3 春の集い",
      "12/01   7 net00002  1 自己紹介",
      "11/20   0 net00004  2 番号なし",
      "12/12  99 net00005",
      "** End **",
      "CHAT>"]
write("index.log", ix)
