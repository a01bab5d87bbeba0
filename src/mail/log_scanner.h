#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "app/mail_list.h"

namespace nuv
{

struct AppContext;

// The mail and notice readers walk a capture the same way: a window over the last four lines
// read tells where an item starts, and each line joins the body of the item it belongs to three
// lines after it was read, so that the header lines of the next item never end up in the one
// before. Only the header test, what a header gives the entry and the words of the messages
// differ; a CaptureItemKind holds those.

// The last four lines read, oldest first; l3 is the line just read.
struct CaptureWindow {
    QString l0, l1, l2, l3;
};

struct CaptureItemKind {
    // Whether an item starts at this window.
    bool (*isHeader)(const CaptureWindow &window);
    // The entry that an item starting at this window begins with (its subject may be empty).
    MailEntry (*entryAt)(const CaptureWindow &window);
    // The subject that a later line gives an entry still without one; empty when it gives none.
    QString (*subjectOf)(const QString &line);
    // The items' name in the filing messages ("電子メール", "インフォメーション").
    QString what;
    QString missingText;        // the file to read is missing or unreadable
    QString emptyText;          // the file holds no item
    QString overLengthQuestion; // a body reached logmaxline: go on reading the file?
};

// The capture's lines as text (decoded losslessly; CR LF or LF ends a line).
QStringList CaptureLines(const QByteArray &bytes);

// How many items start in the lines.
int CountCaptureItems(const QStringList &lines, const CaptureItemKind &kind);
// The same for a file, read a line at a time; false when it cannot be opened.
bool CountCaptureItems(const QString &path, const CaptureItemKind &kind, int &count);

// Adds a line (after CR LF) to the body of a mail or notice being read while the body is below
// logmaxline characters; past that, asks `question` once whether to go on reading the file.
// False when the user chose to stop.
bool AppendBodyLine(AppContext &ctx, QString &body, const QString &line, bool &warned,
                    const QString &question);

// A body as stored: cut or padded with blanks to exactly kMailBodyLength characters.
QString FixedBody(const QString &body);

// Builds ctx.reader.ReceivedMailList from the file at ctx.reader.ReaderLogPath: one entry per
// item, in file order. Messages: a missing file, a file without items, and once per build the
// over-length question; answered No, the build ends with the items gathered so far.
void BuildCaptureItemList(AppContext &ctx, const CaptureItemKind &kind);

// Choosing in the list built from it, by index from 0 (-1 when none is selected): with none,
// `noneText` and false; otherwise the item becomes current.
bool ChooseListedItem(AppContext &ctx, int index, const QString &noneText);

} // namespace nuv
