#!/usr/bin/env python3
"""Lays out a ready demo: program directory, Windows directory, terminal directory with the
stand-in, log, upload and download directories, and a copy of the demo service.

    python3 demo/lay_out_demo.py TARGET HIDETERM_PROGRAM [TODAY]

TODAY (yyyy-mm-dd, default: the real date) is the date the registered forums are due on. Every
file is written in CP932 with CR LF. Afterwards run the program with WINDIR=TARGET/windows.
"""

import datetime
import os
import shutil
import stat
import sys

USER = "nuv00001"
HANDLE = "ゆうき"

# Registered forums: code, name, schedule code (1 daily 1-step, -1 daily 2-step).
REGISTERED = [
    ("ryori", "料理と台所", 1),
    ("tabi", "旅と写真", 1),
    ("pcsodan", "パソコン相談室", -1),
]

# The service's forum list shipped with the program (code, name).
FORUM_LIST = [
    ("ryori", "料理と台所"),
    ("tabi", "旅と写真"),
    ("pcsodan", "パソコン相談室"),
    ("haiku", "俳句の庭"),
]


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("cp932") + b"\r\n")


def quoted(*fields):
    return ",".join(str(v) if isinstance(v, int) else '"' + str(v).replace('"', " ") + '"'
                    for v in fields)


def file_base(code):
    """The forum's file base: the code without the characters a file base drops, 8 at most."""
    return "".join(c for c in code if c not in '. *"\r\n\t\b')[:8]


def settings_lines(d, windows):
    """nuvkirmo.ini: every key in the program's order, as a fresh installation writes it."""
    values = [
        ("nuvver", "NUV Kirmo ver1.00"),
        ("nuvdir", d["program"]),
        ("hidetermdir", d["terminal"]),
        ("logdir", d["log"]),
        ("uploaddir", d["upload"]),
        ("downloaddir", d["download"]),
        ("userid", USER),
        ("password", ""),
        ("pastpassword", ""),
        ("hndl", HANDLE),
        ("editor", ""),
        ("basecount", "2"),
        ("rescount", "1"),
        ("mailcount", "2"),
        ("line1leftcheck", " Note"),
        ("line2leftcheck", "[ "),
        ("line3leftcheck", "Title:"),
        ("line4leftcheck", "Bytes:"),
        ("line1check1", "("),
        ("line1check2", ")"),
        ("line2check1", "]"),
        ("line2check2", ""),
        ("line3check1", ""),
        ("line3check2", ""),
        ("line4check1", "Author:"),
        ("line4check2", "Date :"),
        ("line4check3", "("),
        ("line4check4", ")"),
        ("logmemorycheck", "0"),
        ("logcommentonly", "0"),
        ("logmaxline", "20000"),
        ("line1check", "1"),
        ("line2check", "1"),
        ("line3check", "1"),
        ("line4check", "1"),
        ("windowsbackcount", "0"),
        ("header", "1"),
        ("headerres", ""),
        ("headermail", ""),
        ("nuvbuster", "1"),
        ("nuvbusterchan", "1"),
        ("nuvbustersun", "1"),
        ("nuvbusterkun", "1"),
        ("footer", "0"),
        # footerbase=, footerres=, footermail=: one line per footer line; none here.
        ("nuvadvok", "1"),
        ("fontsize", "13.8"),
        ("deleteflg", "0"),
        ("junkaionce", "0"),
        ("junkaiedit", "0"),
        ("lowspeedrescount", "512"),
        ("highspeedrescount", "4096"),
        ("editseikei", "0"),
        ("limitline", "60"),
        ("libralylisttype", "0"),
        ("fonttype", "system"),
        ("centerscreen", "off"),
        ("itop", "0"),
        ("ileft", "0"),
        ("logmoveflg", "0"),
        ("logmoveyear", "0"),
        ("logmovemonth", "0"),
        ("logmovedir", ""),
        ("logmovecmp", "0"),
        ("pastlogmove", ""),
        ("pastwindows", windows),
    ]
    return ["%s=%s" % kv for kv in values]


def hideterm_ini(d, service):
    return [
        "[Settings]",
        "ExeDir=" + d["terminal"],
        "UploadPath=" + d["upload"],
        "LogPath=" + d["log"],
        "DownloadPath=" + d["download"],
        "ScriptPath=" + os.path.join(d["terminal"], "script"),
        "",
        "[HostList]",
        "NUVASCII=1",
        "",
        "[_NewHost]",
        "NUVASCII=1",
        "",
        "[NUVASCII]",
        "Baudrate=19200",
        "DialNo=0312345678",
        "DialNo2=0612345678",
        "AutoZmodem = yes",
        "ScriptFile=NUVKRMO.SCR",
        "UploadProtocol=none transit zmodem ymodemg",
        "DownloadProtocol=transit zmodem ymodemg",
        "",
        "[NuvStandIn]",
        "ServiceDir=" + service,
        "Fault=none",
    ]


def queue_first_items(p, today):
    write_lines(os.path.join(p, "comment", "base1.txt"),
                ["はじめまして、ゆうきです。", "料理は初心者ですが、よろしくお願いします。",
                 "おすすめの簡単な料理があれば教えてください。"])
    write_lines(os.path.join(p, "upload.txt"), ['ryori,B,N,"はじめまして",base1.txt,'])
    write_lines(os.path.join(p, "comment.dat"),
                ['"ryori","BASE","はじめまして",0,"noup",#%s#,"base1.txt",""' % today])
    write_lines(os.path.join(p, "comment", "mail1.txt"),
                ["案内係さん、はじめまして。", "使い方を教えてください。"])
    write_lines(os.path.join(p, "sendmail.txt"), ["nuvbot01", "はじめまして", "mail1.txt"])
    write_lines(os.path.join(p, "email.dat"),
                ['"nuvbot01","mail1.txt","はじめまして","nosend","%s"' % today])


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    target = os.path.abspath(sys.argv[1])
    program = os.path.abspath(sys.argv[2])
    today = sys.argv[3] if len(sys.argv) > 3 else datetime.date.today().isoformat()
    here = os.path.dirname(os.path.abspath(__file__))

    d = {k: os.path.join(target, k) for k in
         ("program", "terminal", "log", "upload", "download")}
    d["program"] = os.path.join(target, "nuvkirmo")
    d["terminal"] = os.path.join(target, "hideterm")
    windows = os.path.join(target, "windows")
    service = os.path.join(target, "service")
    for path in list(d.values()) + [windows, os.path.join(d["terminal"], "script")]:
        os.makedirs(path, exist_ok=True)
    for sub in ("nuvlib", "mail", "sysinfo", "comment", "profile"):
        os.makedirs(os.path.join(d["program"], sub), exist_ok=True)

    # The service: a fresh copy of the seeded one.
    if os.path.isdir(service):
        shutil.rmtree(service)
    shutil.copytree(os.path.join(here, "service"), service)

    # Windows directory.
    write_lines(os.path.join(windows, "nuvkirmo.ini"), settings_lines(d, windows))
    write_lines(os.path.join(windows, "hideterm.ini"), hideterm_ini(d, service))

    # Terminal directory: the stand-in, its script variables and the script.
    exe = os.path.join(d["terminal"], os.path.basename(program))
    shutil.copy2(program, exe)
    os.chmod(exe, os.stat(exe).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
    write_lines(os.path.join(d["terminal"], "variable.txt"), ["ASCIINETID=" + USER])
    write_lines(os.path.join(d["terminal"], "script", "nuvkrmo.scr"),
                ["; NUVKRMO.SCR: the session is played by the stand-in hideterm."])

    # Program directory: the files an installation puts there (help, access-point lists,
    # script variants, readme), the forum list, the registered forums due today, their index
    # files.
    p = d["program"]
    # From the source tree: data/install; installed, the demo sits in share/nuvkirmo/demo beside
    # the installation files.
    install = os.path.join(os.path.dirname(here), "data", "install")
    if not os.path.isdir(install):
        install = os.path.dirname(here)
    for name in sorted(os.listdir(install)):
        if os.path.isfile(os.path.join(install, name)):
            shutil.copy2(os.path.join(install, name), os.path.join(p, name))
    own = os.environ.get("NUV_DEMO_PROGRAM", "")
    if own and os.path.isfile(own):
        link = os.path.join(p, os.path.basename(own))
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(os.path.abspath(own), link)
    write_lines(os.path.join(p, "frmlist.txt"), [quoted(c, n) for c, n in FORUM_LIST])
    write_lines(os.path.join(p, "forum.chg"), [])
    write_lines(os.path.join(p, "forum.dat"),
                [quoted(c, n, s, "none", today) for c, n, s in REGISTERED])
    for code, name, _ in REGISTERED:
        base = file_base(code)
        write_lines(os.path.join(p, base + ".dat"), [quoted(name, "basemakeok")])
        os.makedirs(os.path.join(p, base), exist_ok=True)

    # A post and a mail already composed, so the first patrol sends them and the service's
    # guide (nuvbot01) answers both; the next patrol brings the answers back.
    queue_first_items(p, today)

    print("demo laid out in " + target)
    print("  WINDIR=" + windows)


if __name__ == "__main__":
    main()
