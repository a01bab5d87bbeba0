#pragma once

#include <QList>
#include <QString>

namespace nuv
{

struct AppSettings;

// One base note of the log being read, numbered from 1 in the order in which its number first
// occurs in the file.
struct LogNote {
    int number = 0;    // the base-note number
    QString title;     // leading blank kept; from the first response when the base note is missing
    QString creatorId; //
    QString creatorHandle; //
    QString baseText;      // at most kBaseTextLength characters, no padding; empty when missing
    int responseCount = 0; // responses of this note in the file
};

// One response of the log being read, numbered from 1 in file order.
struct LogResponse {
    int note = 0;   // the note slot it belongs to
    int number = 0; // response number
    QString date;   // MM/DD/YY
    QString authorId;
    QString authorHandle;
    qint64 bytes = 0;
    QString signature;     // at most kSignatureLength characters, blanks squeezed out
    QString text;          // memory mode only; file mode keeps it in responseFilePath()
    bool overflow = false; // the whole text is in overflowPath()
};

// What the user sees of the fixed-width fields: longer texts are cut to these lengths.
inline constexpr qsizetype kBaseTextLength = 4096;
inline constexpr qsizetype kMemoryTextLength = 32765;
inline constexpr qsizetype kSignatureLength = 50;
inline constexpr qsizetype kSignatureSource = 100;

// The table of base notes and responses of one log file split for reading. Rebuilt by every
// split; the readers read it only. Response texts live in memory (memory mode) or in one
// temporary file per response in the program directory (file mode); a response that was too
// long for the reader also has its whole text in an overflow file there.
class LogView
{
public:
    QList<LogNote> notes;         // slot k is notes[k - 1]
    QList<LogResponse> responses; // slot k is responses[k - 1]
    int currentNote = 0;          // slot being read; 0: none
    int currentResponse = 0;      // slot being read; 0: none

    // Empties the table for a new split whose texts go to memory or to files in directory.
    void reset(bool memoryMode, const QString &directory);

    bool memoryMode() const { return m_memoryMode; }
    const QString &directory() const { return m_directory; }
    int noteCount() const { return int(notes.size()); }
    int responseCount() const { return int(responses.size()); }
    LogNote &note(int slot) { return notes[slot - 1]; }
    const LogNote &note(int slot) const { return notes.at(slot - 1); }
    LogResponse &response(int slot) { return responses[slot - 1]; }
    const LogResponse &response(int slot) const { return responses.at(slot - 1); }

    // The note slot holding base-note number; 0 when the file has none.
    int noteSlotOf(int number) const;
    // The response slots of a note slot, in file order.
    QList<int> responsesOf(int noteSlot) const;

    // The stored text of a response without its trailing blanks (read from its file in file
    // mode; empty when the file is gone).
    QString responseText(int slot) const;
    QString responseFilePath(int slot) const;
    QString overflowPath(int slot) const;

private:
    bool m_memoryMode = false;
    QString m_directory;
};

// "$01" + five-digit slot + ".c$#" and "$99" + five-digit slot + ".$$$".
QString ResponseFileName(int slot);
QString OverflowFileName(int slot);

// Removes every temporary response file and overflow file of a reading from directory.
void RemoveReadingFiles(const QString &directory);

// The text without any half-width blank, full-width blank, CR, LF or TAB.
QString SqueezeBlanks(const QString &text);

// The most response slots one split takes: lowspeedrescount in file mode, highspeedrescount in
// memory mode (512 and 32,767 when stored below 10).
int ResponseLimit(const AppSettings &settings);

// Stores a response's text in its slot (memory) or writes its temporary file anew (file mode),
// and sets its signature. False when the file could not be written.
bool StoreResponseText(LogView &view, const QString &text, int slot);

// Appends the text as one line (plus CR LF) to the slot's overflow file and marks the slot.
bool AppendOverflowText(LogView &view, const QString &text, int slot);

} // namespace nuv
