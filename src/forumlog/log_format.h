#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace nuv
{

struct AppSettings;

// The texts the header helpers give their callers for yes and no.
inline const QString kOn = QStringLiteral("on");
inline const QString kOff = QStringLiteral("off");

// The last four lines read from a capture: l1 is the oldest, l4 the line just read. Lines not
// read yet are empty. A message header is recognised when its fourth line arrives.
struct HeaderWindow {
    QString l1, l2, l3, l4;

    void push(const QString &line)
    {
        l1 = std::move(l2);
        l2 = std::move(l3);
        l3 = std::move(l4);
        l4 = line;
    }
};

// The fixed header rule, used whenever logs are filed into the store: "on" or "off".
QString IsMessageHeader(const QString &l1, const QString &l2, const QString &l3, const QString &l4);
QString IsMessageHeader(const HeaderWindow &w);
// The same rule as a truth value.
bool IsHeader(const HeaderWindow &w);

// The rule the user tunes in the log preferences (line1check= .. line4check4=), used when a log
// is split for reading: "on" or "off".
QString PassesLineChecks(const AppSettings &s, const QString &l1, const QString &l2,
                         const QString &l3, const QString &l4);
QString PassesLineChecks(const AppSettings &s, const HeaderWindow &w);

// A quick test on raw (undecoded) lines that a window can pass PassesLineChecks only if it
// passes: every tested line must start with the bytes of its head and hold the bytes of each
// of its texts. A reader of a large log decodes and checks only the windows that get past it;
// PassesLineChecks stays the rule.
class LineCheckPrefilter
{
public:
    explicit LineCheckPrefilter(const AppSettings &s);
    bool mayPass(QByteArrayView l1, QByteArrayView l2, QByteArrayView l3, QByteArrayView l4) const;

private:
    struct Line {
        bool tested = false;
        QByteArray head;
        QList<QByteArray> texts;
    };
    static bool linePasses(const Line &rule, QByteArrayView line);
    Line m_lines[4];
};

// Fields of the header lines.
int NoteNumberOf(const QString &line);             // note line or INDEX row; 0 when none
QString ResponseNumberOf(const QString &kindLine); // text between "[ RESPONSE:" and "of"; "0"
QString IsBaseNoteLine(const QString &kindLine);   // "on" when columns 3-10 read BASENOTE
QString TitleOf(const QString &titleLine);         // after "Title:", leading blank kept
qint64 ByteCountOf(const QString &byteLine);
QString AuthorIdOf(const QString &byteLine);   // the 8 characters after "Author:"
QString ParenTextOf(const QString &line);      // between the first "(" and the first ")"
QString HeaderDateOf(const QString &byteLine); // MM/DD/YY
QString DateSortKey(const QString &date);      // MM/DD/YY -> YY-MM-DD; "-" dates unchanged
// The forum's title in a note line: from after the note number up to "(" + code.
QString ForumTitleOf(const QString &noteLine, const QString &code);
// The same, ending at the first "(" of the line (for logs whose code is taken from the first
// parentheses).
QString ForumTitleToFirstParen(const QString &noteLine);

// MM/DD/YY of a date text yyyy-mm-dd (today's date for a base note's file name).
QString HeaderDateFromIso(const QString &yyyyMmDd);

// --- the INDEX listing ----------------------------------------------------------------------

inline const QString kIndexColumnLine = QStringLiteral("Date___No_Creator_Res_Title______________");

bool IsIndexTitleLine(const QString &line); // holds "[ INDEX ]", "(" and ")"
bool IsIndexColumnLine(const QString &line);
bool IsIndexEndLine(const QString &line); // holds "** End **"
// The forum name of a title line: from column 11 up to "(" + code.
QString IndexForumNameOf(const QString &titleLine, const QString &code);

// One base note of a listing.
struct IndexRow {
    int number = 0;  // characters 7-9
    QString creator; // characters 11-18
    QString title;   // from character 23
};
// True when the line is a row of a listing: not the column line, a number above 0 in
// characters 7-9, longer than 23 characters.
bool ParseIndexRow(const QString &line, IndexRow &row);

// Walks a capture's lines and reports, one line late, what each line is within the INDEX
// listings it holds (the last line of a capture is therefore never a row).
class IndexListingScanner
{
public:
    // Row: a line inside a listing other than its column line; validRow tells whether it is
    // a base note (ParseIndexRow).
    enum class Kind { Other, Start, End, Row };
    struct Event {
        Kind kind = Kind::Other;
        QString line; // the line classified (the previous one)
        QString code; // Start: the listing's forum code
        QString name; // Start: the listing's forum name
        bool validRow = false;
        IndexRow row;
    };

    // Feeds the next line; gives what the line before it was.
    Event feed(const QString &line);
    bool inListing() const { return m_on; }

private:
    QString m_prev;
    bool m_on = false;
};

} // namespace nuv
