#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// The files of the forum registration in the program directory: the forum table and the twin
// it is rewritten through, the service's forum list the table is chosen from, and the forum
// information a registration patrol fetched.
inline const QString kForumTableFile = QStringLiteral("forum.dat");
inline const QString kForumTableTwin = QStringLiteral("forum.new");
inline const QString kForumListFile = QStringLiteral("frmlist.txt");
inline const QString kNewForumInfoFile = QStringLiteral("newfrm.ini");

// One row of forum.dat. All five values are kept as the texts read; the schedule code is a
// number or the word "always" (which reads as 0).
struct ForumEntry {
    QString code;
    QString name;
    QString schedule;
    QString lastDate;
    QString nextDate;

    int scheduleValue() const;
    // The row as written to forum.dat: texts quoted, a numeric schedule code bare.
    QString recordLine() const;
};

// The registered forums in file order. Nothing keeps the table between operations: each caller
// loads it, uses it, and (when it changes rows) writes it back whole with save().
class ForumTable
{
public:
    static QString path(const AppContext &ctx);

    // False when forum.dat is missing or unreadable (the table is then empty).
    bool load(const AppContext &ctx);
    // Rewrites forum.dat through forum.new; false (and the old file untouched) on failure.
    bool save(const AppContext &ctx, QString *error = nullptr) const;

    qsizetype indexOf(const QString &code) const; // exact case; -1 when absent
    QStringList codes() const;

    QList<ForumEntry> rows;
};

// Why forum.dat is not as the program writes it, or empty text when it is or is missing: every
// line must be one row of five fields with a forum code and a schedule code that is a number
// or "always" (a reader would take anything else for rows that are not there).
QString ForumTableDamage(const AppContext &ctx);

// The forum list shipped beside the program (frmlist.txt in the program directory): one
// (code, name) per forum, in file order. False when the file is missing or unreadable.
bool ReadShippedForumList(const AppContext &ctx, QList<ForumEntry> &forums);

// The code of a forum shown as "(code)name", "name(code)", "(1) name (code)" ...; empty text
// when there is none.
QString ForumCodeOf(const QString &shown);

// The file base (at most 8 characters) that names every file of the forum: the forum.chg
// replacement when there is one, without the characters no file base may hold.
QString ForumFileBase(const AppContext &ctx, const QString &code);

// The characters of a text that a file base keeps (in order), at most maxLength of them.
QString FileBaseCharacters(const QString &text, qsizetype maxLength = -1);

// True when forum.dat has a row with exactly this code; false when it has none or is missing.
// A table that is there but cannot be read goes to the fatal error prompt and counts as
// holding the code, so that nothing registers the forum a second time.
bool IsForumRegistered(AppContext &ctx, const QString &code);
QString ForumNameOf(const AppContext &ctx, const QString &code);

// A file base that no other forum's index file uses; records it in forum.chg when it differs
// from the code. Empty text when every replacement name is taken.
QString UniqueFileBase(const AppContext &ctx, const QString &code);

// Registers a forum found in an index capture (schedule 0, not patrolled yet).
void RegisterForum(AppContext &ctx, const QString &code, const QString &name);
// Registers a forum found in a log (schedule "always"); the caller knows it is not registered.
// False when no file base could be found for it (nothing is then written).
bool RegisterForumFromLog(AppContext &ctx, const QString &code, const QString &name);

// Removes the forum's row, its index file and forum.chg row; asks whether to delete its logs.
// False (told, nothing changed) when the code is not in the table.
bool DeleteForum(AppContext &ctx, const QString &code);

// Appends record lines to a data file, creating it when missing. A file whose last line lost
// its line end (a half-written file) first gets one, so a new row never joins an old one.
bool AppendRecords(const QString &path, const QStringList &lines, QString *error = nullptr);

} // namespace nuv
