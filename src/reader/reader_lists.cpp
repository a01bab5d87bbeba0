/*
 * Builds what the reader's lists show and where their files lie: forum paths under the program
 * directory, monthly files found by name pattern and put in time order, fixed-width row texts,
 * rows taken from a LogView's 1-based slots, the grid and list columns, and the removal of a
 * reading's temporary files. Each row keeps its slot, so a sorted list still leads back to the
 * right entry of the view. SplitForReading empties the view before the split fills it.
 */
#include "reader/reader_lists.h"

#include <QDir>

#include <algorithm>

#include "app/app_context.h"
#include "app/century.h"
#include "app/log_view.h"
#include "app/number_text.h"
#include "forumlog/forumlog_flows.h"
#include "forumlog/note_store.h"
#include "forumlog/reading_split.h"
#include "platform/paths.h"
#include "registry/forum_table.h"

namespace nuv
{

namespace
{

// The sort is stable, so files with equal keys stay in the order FindFiles gave them. The key
// decides, not the name, so the order follows YearMonthKeyOf rather than the two-digit year as
// written.
void SortByTime(QList<MonthFile> &months)
{
    std::stable_sort(months.begin(), months.end(),
                     [](const MonthFile &a, const MonthFile &b) { return a.key < b.key; });
}

} // namespace

QString ForumLogDirectory(const AppContext &ctx, const QString &code)
{
    return JoinPath(ctx.settings.programDir, ForumFileBase(ctx, code));
}

QString LatestLogPath(const AppContext &ctx, const QString &code)
{
    // The latest capture lies inside the forum's folder and reuses the same ForumFileBase for its
    // own name.
    return JoinPath(ForumLogDirectory(ctx, code),
                    ForumFileBase(ctx, code) + QStringLiteral(".log"));
}

QList<MonthFile> NoteMonthFiles(const QString &forumDir, qint64 note)
{
    // YY and MM sit right after the prefix: for a name of prefix + "0312.log", yy is "03" and mm
    // is "12", and the key is taken from the four digits together.
    const QString prefix = QLatin1Char('%') + NoteCode(note);
    QList<MonthFile> months;
    for (const QString &name : FindFiles(forumDir, prefix + QStringLiteral("*.log"))) {
        MonthFile m;
        m.path = JoinPath(forumDir, name);
        m.yy = name.mid(prefix.size(), 2);
        m.mm = name.mid(prefix.size() + 2, 2);
        m.key = YearMonthKeyOf(QString(m.yy + m.mm));
        months.append(m);
    }
    SortByTime(months);
    return months;
}

QList<MonthFile> OldForumMonthFiles(const QString &forumDir)
{
    QList<MonthFile> months;
    // Names are "#YY-MM.log": yy starts at 1 and mm at 4, which skips the dash at 3, so
    // "#03-12.log" gives "03" and "12".
    for (const QString &name : FindFiles(forumDir, QStringLiteral("#*.log"))) {
        MonthFile m;
        m.path = JoinPath(forumDir, name);
        m.yy = name.mid(1, 2);
        m.mm = name.mid(4, 2);
        m.key = YearMonthKeyOf(QString(m.yy + m.mm));
        months.append(m);
    }
    SortByTime(months);
    return months;
}

QString ForumRowText(const QString &code, const QString &name)
{
    return QLatin1Char('(') + code + QLatin1Char(')') + name;
}

QString ForumLabelText(const QString &name, const QString &code)
{
    return name + QLatin1Char('(') + code + QLatin1Char(')');
}

QString NumberIn4(qint64 number)
{
    // rightJustified pads but does not cut: 42 gives "  42", and 12345 stays "12345".
    return QString::number(number).rightJustified(4, QLatin1Char(' '));
}

QString FitText(const QString &text, int width)
{
    // The text is cut first and then padded: "abcdef" at width 4 gives "abcd", and "ab" gives "ab
    // ".
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString NoteListText(const LogNote &note)
{
    // The number and the title have fixed widths, so the creator and the count start in the same
    // column on every row as long as numbers stay within four digits.
    return QStringLiteral("Note") + NumberIn4(note.number) + FitText(note.title, 20) +
           note.creatorId + QLatin1Char('(') + note.creatorHandle + QStringLiteral(") ") +
           NumberIn4(note.responseCount) + QStringLiteral("件");
}

QString BaseNoteListText(qint64 number, const QString &title, const QString &creator, bool writable)
{
    return QStringLiteral("Note") + NumberIn4(number) + FitText(title, 20) + creator +
           QLatin1Char(' ') + (writable ? QStringLiteral("書込可") : QStringLiteral("書込不可"));
}

QString MonthText(const QString &yy, const QString &mm)
{
    return yy + QStringLiteral("年") + mm + QStringLiteral("月");
}

QString ResponseNoteLine(qint64 note, const QString &title, const QString &creatorId,
                         const QString &creatorHandle, int responses)
{
    return QStringLiteral("Notes") + SignedNumberText(note) + QLatin1Char(' ') + title +
           QLatin1Char(' ') + creatorId + QLatin1Char('(') + creatorHandle + QLatin1Char(' ') +
           QString::number(responses) + QStringLiteral("件");
}

QString NoteLineText(const LogNote &note)
{
    return QStringLiteral("Notes") + SignedNumberText(note.number) + QLatin1Char(' ') + note.title +
           QLatin1Char(' ') + note.creatorId + QLatin1Char('(') + note.creatorHandle +
           QLatin1Char(')') + SignedNumberText(note.responseCount) + QStringLiteral("件");
}

QList<NoteRow> NoteRows(const LogView &view)
{
    QList<NoteRow> rows;
    rows.reserve(view.noteCount());
    // Slots run from 1 to noteCount inclusive, and each row keeps its slot so that a choice in a
    // sorted list still names the right note of the view.
    for (int slot = 1; slot <= view.noteCount(); ++slot) {
        const LogNote &n = view.note(slot);
        rows.append({slot, n.number, NoteListText(n)});
    }
    return rows;
}

QList<ResponseRow> ResponseRows(const LogView &view, int noteSlot, const QString &filter)
{
    QList<ResponseRow> rows;
    for (int slot = 1; slot <= view.responseCount(); ++slot) {
        const LogResponse &r = view.response(slot);
        // r.note holds a note slot, not a note number, so the caller passes the slot of the note
        // row. An empty filter keeps every response of the note.
        if (r.note != noteSlot || (!filter.isEmpty() && r.authorId != filter))
            continue;
        rows.append({slot, r.number, r.authorId, r.authorHandle, r.date, r.signature});
    }
    return rows;
}

QList<TableColumn<ResponseRow>> ResponseGridColumns()
{
    using Col = TableColumn<ResponseRow>;
    const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
    // Only the response number is right-aligned. No column has a sort key ({}), so the grid keeps
    // slot order.
    return {
        Col{kResponseGridHeaders.at(0),
            [](const ResponseRow &r) { return QString::number(r.number); },
            {},
            Qt::AlignRight | Qt::AlignVCenter,
            4},
        Col{kResponseGridHeaders.at(1),
            [](const ResponseRow &r) { return r.authorId; },
            {},
            kLeft,
            9},
        Col{kResponseGridHeaders.at(2),
            [](const ResponseRow &r) { return r.handle; },
            {},
            kLeft,
            14},
        Col{kResponseGridHeaders.at(3), [](const ResponseRow &r) { return r.date; }, {}, kLeft, 9},
        Col{kResponseGridHeaders.at(4),
            [](const ResponseRow &r) { return r.signature; },
            {},
            kLeft,
            50}};
}

QList<TableColumn<NoteRow>> NoteListColumns()
{
    // "Note" and the number right-aligned in four: the text sorts as the number does, and a
    // number of five digits still sorts after 9999.
    return {{QString(), [](const NoteRow &r) { return r.text; },
             [](const NoteRow &r) { return QVariant(r.number); }}};
}

void RemoveResponseFiles(const QString &directory)
{
    QDir dir(directory);
    // Hidden and System are added to the filter so that files with those attributes match too.
    // Directories are never matched.
    const QStringList names =
        dir.entryList({QStringLiteral("$*.c$#")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        dir.remove(name);
}

void CleanUpAfterReading(const AppContext &ctx, ReadingCleanup cleanup)
{
    const QString dir = ctx.settings.programDir;
    // All goes through RemoveReadingFiles. Otherwise the response files are removed only when
    // logmemorycheck is not 1, so with 1 this call removes nothing.
    if (cleanup == ReadingCleanup::All)
        RemoveReadingFiles(dir);
    else if (ctx.settings.logmemorycheck != 1)
        RemoveResponseFiles(dir);
}

bool SplitForReading(AppContext &ctx, const QString &path)
{
    // Nothing of an earlier reading stays listed, whatever the split does (the split itself
    // removes an earlier reading's files before it writes its own).
    ctx.reader.view.reset(ctx.settings.logmemorycheck == 1, ctx.settings.programDir);
    return SplitLogForReading(ctx, path);
}

} // namespace nuv
