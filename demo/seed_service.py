#!/usr/bin/env python3
"""Writes the demo service (demo/service/) that hideterm serves from.

The content is our own: a few forums in Japanese with threads across several months, several
members with handles, mail for the demo user, notices and a small library. Every file is written
in CP932 with CR LF, as the service's files are.

    python3 demo/seed_service.py [target dir]      (default: demo/service beside this script)
"""

import os
import shutil
import sys

USER = "nuv00001"

MEMBERS = [
    # id, handle, flags
    (USER, "ゆうき", ""),
    ("tkm12345", "たけちゃん", "autoread"),
    ("hnk20417", "はなこ", ""),
    ("yam30021", "やまおやじ", "autoread"),
    ("sak40400", "さくら", ""),
    ("nuvbot01", "ヌーブ案内係", "autoread"),
    ("postmast", "郵便局", ""),
]

PROFILES = {
    "tkm12345": (
        ["竹本 健", "たけもと けん", "たけちゃん", "m", "19700512", "会社員", "釣り、料理",
         "PC-9801", "1500001", "東京都", "渋谷区", "神南一丁目", "0300000000"],
        [1, 3, 4, 6, 7, 8, 10],
        ["週末は釣りに出かけて、釣った魚を自分でさばいています。",
         "料理フォーラムでよく書き込んでいます。よろしく。"],
    ),
    "hnk20417": (
        ["花田 花子", "はなだ はなこ", "はなこ", "f", "19750303", "学生", "旅行、写真",
         "Macintosh", "5300001", "大阪府", "大阪市北区", "梅田三丁目", "0600000000"],
        [3, 6, 7, 8, 10],
        ["旅先で撮った写真を整理するのが楽しみです。"],
    ),
    "yam30021": (
        ["山岡 一郎", "やまおか いちろう", "やまおやじ", "m", "19550820", "自営業", "俳句、山歩き",
         "FM TOWNS", "3900001", "長野県", "松本市", "中央一丁目", "0263000000"],
        [1, 3, 4, 7, 10],
        ["山の麓で小さな店をやっております。", "句会の仲間を募集中。"],
    ),
}

# Forums: code, name, base notes. A base note: (author, date, title, readonly, text,
# [responses as (author, date, text)]).
FORUMS = [
    ("ryori", "料理と台所", [
        ("tkm12345", "2026-09-05 21:10", "秋の味覚で何を作りますか", False,
         ["涼しくなってきましたね。", "今年はさんまが安いので、塩焼きばかり食べています。",
          "皆さんの秋の定番料理を教えてください。"],
         [("hnk20417", "2026-09-06 08:30", ["きのこの炊き込みご飯です。", "しめじと舞茸をたっぷり入れます。"]),
          ("sak40400", "2026-09-07 19:02", ["栗ご飯！皮むきが大変だけど、それも秋の楽しみ。"]),
          ("yam30021", "2026-10-02 20:45", ["うちでは芋煮ですな。", "里芋と牛肉、ねぎは欠かせません。"]),
          ("tkm12345", "2026-10-03 22:15", ["芋煮いいですね。今度作ってみます。"])]),
        ("hnk20417", "2026-10-18 12:00", "お弁当のおかずの工夫", False,
         ["毎朝お弁当を作っています。", "前の晩に下ごしらえしておくと楽ですよ。",
          "皆さんの時短の工夫があれば教えてください。"],
         [("sak40400", "2026-10-19 07:40", ["卵焼きは週末にまとめて焼いて冷凍しています。"]),
          ("tkm12345", "2026-11-02 21:00", ["きんぴらは日持ちするので作り置きの定番です。"])]),
        ("yam30021", "2026-11-20 18:30", "鍋の季節になりました", False,
         ["寒くなりましたな。今夜は寄せ鍋です。", "しめは雑炊派か、うどん派か。"],
         [("tkm12345", "2026-11-21 09:12", ["断然うどん派です。"]),
          ("hnk20417", "2026-11-22 13:05", ["雑炊に卵を落とすのが好きです。"]),
          ("sak40400", "2026-12-01 20:20", ["ラーメンという手もありますよ。"])]),
    ]),
    ("tabi", "旅と写真", [
        ("hnk20417", "2026-09-12 22:00", "紅葉の名所はどこ？", False,
         ["十一月に休みが取れそうです。", "紅葉のきれいな所を探しています。"],
         [("yam30021", "2026-09-13 06:50", ["信州の山あいはどこも見事ですぞ。", "朝の冷え込みに気をつけて。"]),
          ("tkm12345", "2026-09-15 12:34", ["京都は混みますが、朝早く行けば静かです。"]),
          ("hnk20417", "2026-11-16 21:40", ["行ってきました！ 写真はライブラリに載せました。"])]),
        ("sak40400", "2026-10-05 10:10", "列車の旅のすすめ", False,
         ["各駅停車でのんびり旅をするのが好きです。", "途中下車して知らない町を歩くのが楽しい。"],
         [("yam30021", "2026-10-06 19:00", ["駅弁も楽しみのひとつですな。"])]),
        ("nuvbot01", "2026-09-01 00:00", "このフォーラムの使い方", True,
         ["旅と写真フォーラムへようこそ。", "旅の話題ならどなたでも歓迎です。",
          "このベースノートにはコメントできません。"], []),
    ]),
    ("pcsodan", "パソコン相談室", [
        ("sak40400", "2026-09-20 23:00", "モデムの速度が出ません", False,
         ["14400bps のモデムを買いましたが、9600bps でしかつながりません。",
          "設定のどこを見ればよいでしょうか。"],
         [("tkm12345", "2026-09-21 08:00", ["アクセスポイントが 9600bps までかもしれません。",
                                            "番号を確かめてみてください。"]),
          ("sak40400", "2026-09-21 22:30", ["別のアクセスポイントにしたら速くなりました。ありがとう！"])]),
        ("yam30021", "2026-11-05 15:00", "自動巡回ソフトを使い始めました", False,
         ["夜中に自動で巡回してくれるので電話代が助かります。",
          "オフラインで読めるのも便利ですな。"],
         [("hnk20417", "2026-11-06 12:12", ["私も使っています。2ステップで読みたいノートだけ取れるのがいいです。"]),
          ("tkm12345", "2026-12-02 21:30", ["予約実行も便利ですよ。"])]),
        ("tkm12345", "2026-12-10 20:00", "フロッピーの整理術", False,
         ["フロッピーが百枚を超えてしまいました。", "皆さんはどうやって整理していますか。"],
         [("sak40400", "2026-12-11 07:30", ["ラベルに日付と中身を書いて、箱ごとに目録を作っています。"])]),
    ]),
    ("haiku", "俳句の庭", [
        ("yam30021", "2026-10-01 05:30", "今月の兼題「月」", False,
         ["今月の兼題は「月」です。", "一人三句まで、どうぞお気軽に。"],
         [("hnk20417", "2026-10-03 22:22", ["名月や　電話の向こうも　同じ空"]),
          ("yam30021", "2026-10-31 06:00", ["たくさんの投句ありがとうございました。"])]),
    ]),
]

MAIL = [
    # from, to, date, subject, text, read
    ("tkm12345", [USER], "2026-12-08 21:15", "オフ会のお知らせ",
     ["ゆうきさん、こんばんは。", "来月、料理フォーラムのオフ会をやります。",
      "場所は新宿の予定です。ご都合はいかがですか。", "", "たけちゃん"], ""),
    ("hnk20417", [USER], "2026-12-12 10:40", "写真ありがとう",
     ["先日の写真、届きました。", "とてもきれいに撮れていますね。", "", "はなこ"], ""),
    (USER, ["tkm12345"], "2026-12-01 20:00", "先日の件",
     ["たけちゃんさん、先日はありがとうございました。"], "2026-12-01 23:00"),
]

NOTICES = [
    ("2026-12-01 09:00", "年末年始のサポート窓口について",
     ["12月29日から1月3日まで、サポート窓口はお休みです。",
      "この間のお問い合わせには、1月4日以降に順次お答えします。"]),
    ("2026-12-10 09:00", "アクセスポイント増設のお知らせ",
     ["12月20日から、札幌と福岡に 14400bps のアクセスポイントを増設します。"]),
]

def tiny_png(width, height, pixel):
    """A small true-colour PNG image, so that the library holds a file of real binary bytes."""
    import struct
    import zlib

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


LIBRARIES = {
    "FREESOFT": {
        # The service wraps long information lines; the program joins them again for display.
        "info": ["フリーソフトウェアのライブラリです。",
                 "自作のツールや便利な小物を集めています。登録されたファイルは会員の皆さんが自由に",
                 "ダウンロードして使うことができます。",
                 "",
                 "ご利用の前に:",
                 "・アップロードの前に、必ずウイルスの検査をしてください。",
                 "・ファイル名は半角英数字で 8 文字以内にしてください。"],
        "kinds": [(1, "tool", "ユーティリティ"), (2, "game", "ゲーム"), (3, "text", "ドキュメント")],
        "files": [
            (1, "CALC.TXT", "T", "tkm12345", "2026-09-10", 12, "tool", "電卓の使い方メモ",
             ["電卓ソフトの使い方", "", "数字を入れて = を押すと計算します。"]),
            (2, "OTHELLO.DOC", "T", "sak40400", "2026-11-25", 40, "game", "オセロの遊び方と定石",
             ["オセロの定石集", "", "角を取られないように打ちましょう。"]),
            (3, "README.TXT", "T", "nuvbot01", "2026-12-05", 3, "text", "このライブラリの案内",
             ["FREESOFT ライブラリへようこそ。"]),
            (4, "BYTES.BIN", "B", "yam30021", "2026-12-08", 7, "tool", "全256種類のバイトを並べたテスト用データ",
             bytes(range(256)) * 4),
        ],
    },
    "PHOTO": {
        "info": ["旅と写真フォーラムの写真ライブラリです。", "撮影地と季節を説明に書いてください。"],
        "kinds": [(1, "photo", "写真"), (2, "memo", "撮影メモ")],
        "files": [
            (1, "MOMIJI.TXT", "T", "hnk20417", "2026-11-16", 25, "memo", "京都の紅葉、撮影メモ",
             ["京都の紅葉", "", "朝七時ごろが光がやわらかくて一番きれいでした。"]),
            (2, "MOMIJI.PNG", "B", "hnk20417", "2026-11-17", 18, "photo", "紅葉の色見本(16x16)",
             tiny_png(16, 16, lambda x, y: (200 + x * 3, 40 + y * 8, 30))),
        ],
    },
    "HAIKU": {
        "info": ["俳句の庭フォーラムの句集ライブラリです。"],
        "kinds": [(1, "text", "句集")],
        "files": [
            (1, "FUYU.TXT", "T", "yam30021", "2026-12-02", 9, "text", "冬の句十選",
             ["冬の句十選", "", "木枯らしや 路地の奥まで 豆腐売り"]),
        ],
    },
}


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("cp932") + b"\r\n")


def quoted(*fields):
    out = []
    for v in fields:
        out.append(str(v) if isinstance(v, int) else '"' + str(v).replace('"', " ") + '"')
    return ",".join(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "service")
    if os.path.isdir(target):
        shutil.rmtree(target)
    os.makedirs(target)
    seq = 1

    write_lines(os.path.join(target, "members.txt"), [quoted(*m) for m in MEMBERS])
    for member, (fields, public, intro) in PROFILES.items():
        base = os.path.join(target, "members", member)
        write_lines(os.path.join(base, "proffile.txt"), fields)
        write_lines(os.path.join(base, "profshow.txt"),
                    ["%d,%s" % (i, "y" if i in public else "n") for i in range(1, 14)])
        write_lines(os.path.join(base, "selfprof.txt"), intro)

    for code, name, notes in FORUMS:
        fdir = os.path.join(target, "forums", code)
        write_lines(os.path.join(fdir, "forum.ini"), ["[Forum]", "Code=" + code, "Name=" + name])
        for number, (author, date, title, readonly, text, responses) in enumerate(notes, 1):
            ndir = os.path.join(fdir, "%04d" % number)
            write_lines(os.path.join(ndir, "000.txt"),
                        ["Seq: %d" % seq, "Author: " + author, "Date: " + date, "Title: " + title,
                         "ReadOnly: " + ("yes" if readonly else "no"), ""] + text)
            seq += 1
            for r, (rauthor, rdate, rtext) in enumerate(responses, 1):
                write_lines(os.path.join(ndir, "%03d.txt" % r),
                            ["Seq: %d" % seq, "Author: " + rauthor, "Date: " + rdate, ""] + rtext)
                seq += 1

    for sender, recipients, date, subject, text, read in MAIL:
        for to in recipients:
            write_lines(os.path.join(target, "mail", to, "%06d.txt" % seq),
                        ["Seq: %d" % seq, "From: " + sender, "To: " + " ".join(recipients),
                         "Subject: " + subject, "Date: " + date, "Read: " + read, ""] + text)
        seq += 1

    for number, (date, title, text) in enumerate(NOTICES, 1):
        write_lines(os.path.join(target, "info", "%04d.txt" % number),
                    ["Seq: %d" % seq, "Title: " + title, "Date: " + date, ""] + text)
        seq += 1

    for lib, data in LIBRARIES.items():
        ldir = os.path.join(target, "libraries", lib)
        write_lines(os.path.join(ldir, "info.txt"), data["info"])
        write_lines(os.path.join(ldir, "kinds.txt"), [quoted(*k) for k in data["kinds"]])
        rows = []
        for number, fname, ftype, author, date, access, kind, desc, content in data["files"]:
            rows.append(quoted(number, fname, ftype, author, date, access, kind, desc))
            if isinstance(content, bytes):
                os.makedirs(os.path.join(ldir, "files"), exist_ok=True)
                with open(os.path.join(ldir, "files", fname), "wb") as f:
                    f.write(content)
            else:
                write_lines(os.path.join(ldir, "files", fname), content)
        write_lines(os.path.join(ldir, "files.txt"), rows)

    write_lines(os.path.join(target, "service.ini"),
                ["[Service]", "Name=ASCII net (demo)", "DefaultUser=" + USER, "Echo=nuvbot01",
                 "NextSeq=%d" % seq])


if __name__ == "__main__":
    main()
