#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace nuv
{

// What a stored message is: a forum message, a received mail or a notice.
enum class StoreKind { Forum = 0, Mail = 1, Info = 2 };

// "forum", "mail", "info": the words of the command line and of its output.
QString StoreKindWord(StoreKind kind);
std::optional<StoreKind> StoreKindOfWord(const QString &word);

// One file of the log store, by its path relative to the program directory.
struct StoreFile {
    QString relPath; // "GAME/%C349703.log", "mail/%97-03.log", "sysinfo/%97-03.log"
    StoreKind kind = StoreKind::Forum;
};

// Every file of the store: the monthly note logs (%*.log) in the forums' directories, and the
// monthly logs of the mail and sysinfo directories. The latest captures kept beside them are
// copies of what was filed and are left out.
QList<StoreFile> ListStoreFiles(const QString &programDir);
// The kind of a path relative to the program directory; nothing when it is no store file.
std::optional<StoreKind> StoreKindOf(const QString &relPath);
// Whether a directory of the program directory holds a forum's note logs.
bool IsForumDirectory(const QString &name);

// One message found in a store file.
struct StoredMessage {
    StoreKind kind = StoreKind::Forum;
    QString forumCode; // forum messages
    QString source;    // the forum's title; "電子メール" or "インフォメーション"
    int note = 0;      // base-note number (forum); 0 otherwise
    int response = 0;  // response number (0: the base note); for mail and notices the item's
                       // number in its log, from 1, as the readers number them
    QString date;      // yyyy-mm-dd; empty when the message gives none
    QString authorId;  // user ID (forum, mail sender); trailing blanks removed
    QString handle;    // the author's handle or name
    QString title;     // title or subject, trimmed
    qint64 line = 0;   // line of the message's first line in its file, from 1
    qint64 offset = 0; // byte offset of the message in its file
    qint64 length = 0; // its length in bytes
    QString searched;  // what of it is searched (see SearchedTextOf), lines joined by LF
};

// Where a scan stopped, so that the part appended later is read on from there.
struct ScanState {
    qint64 lines = 0; // lines read so far
    int items = 0;    // mails or notices counted so far
};

// Reads the messages in bytes, which are a store file's contents from byte `base` on (line
// state.lines + 1). Forum logs: every message under the filing's header rule; mail and notice
// logs: every item as the mail and notice readers find them (the whole file must be given,
// base 0, for their numbering to agree). Invalid bytes are kept as escape characters.
void ScanStoreBytes(StoreKind kind, const QString &relPath, QByteArrayView bytes, qint64 base,
                    ScanState &state, const std::function<void(StoredMessage &&)> &out);

// The text of a message's bytes as the scan gives it: lines (CR LF or LF) joined by LF.
QString MessageTextOf(QByteArrayView bytes);

// What of a message's text is searched: the title, the author's ID and handle on a line of
// their own, and the body; the header's fixed words ("Title:", "Date :", "From:" ...) are left
// out, so that a word such as "at" is not found in every header.
QString SearchedTextOf(StoreKind kind, const QString &text);

// yyyy-mm-dd of a forum header date (MM/DD/YY); empty when it is not one.
QString IsoDateOfHeader(const QString &mmddyy);

} // namespace nuv
