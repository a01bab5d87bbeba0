#pragma once

#include <QList>
#include <QString>

namespace nuv
{

// One mail (or notice) recognised in a mail or information log.
struct MailEntry {
    QString subject;    // from the "Subject:" (or "Title:") line; may start with a blank
    QString senderId;   // empty for notices
    QString senderName; // empty for notices
    QString body;       // exactly kMailBodyLength characters: cut, or padded with blanks
};

inline constexpr qsizetype kMailBodyLength = 4096;

// The mails of the file at ReaderLogPath, numbered from 1 in file order (entries[i - 1]);
// the mail reader, the notice reader and the sent history fill it, and the display dialogs read
// it.
struct MailList {
    QList<MailEntry> entries;
    int current = 0; // 1 .. count while one is shown

    int count() const { return int(entries.size()); }
    const MailEntry &at(int number) const { return entries.at(number - 1); }
    void clear()
    {
        entries.clear();
        current = 0;
    }
};

} // namespace nuv
