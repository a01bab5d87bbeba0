#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "app/app_context.h"
#include "app/number_text.h"
#include "app/text_cleanup.h"

namespace nuv
{

struct AppContext;

// --- the forum's base-note index B.dat ------------------------------------------------------

// One base note of B.dat: number (bare), title, write mark ("readonly" or anything else, "none"
// as written here), creator's ID.
struct BaseNoteRow {
    qint64 number = 0;
    QString title;
    QString mark;
    QString creator;

    QString recordLine() const; // number bare, texts quoted through QuotesToSpaces
};

// B.dat in memory: its first line exactly as stored (forum name, "basemakeok"), and its rows
// read field by field.
class BaseNoteIndex
{
public:
    static QString pathFor(const AppContext &ctx, const QString &code);

    bool load(const QString &path); // false when missing or unreadable
    // The whole file as a rewrite writes it: the first line unchanged, every row normalised.
    QByteArray rewrittenBytes() const;

    QByteArray firstLine; // raw, without its line end
    QList<BaseNoteRow> rows;
};

// Why a B.dat is not as the program writes it, or empty text when it is or is missing: a first
// line of two fields (the forum's name and its mark), then rows of four fields whose first is a
// note number.
QString BaseNoteIndexDamage(const QString &path);

// Appends a row unless B.dat is missing or already has the number.
void AddBaseNoteRow(AppContext &ctx, const QString &code, qint64 note, const QString &title,
                    const QString &mark, const QString &creator);
// Rewrites B.dat through B.new with the row of this number replaced (or appended). Nothing when
// B.dat is missing.
void UpdateBaseNoteRow(AppContext &ctx, const QString &code, qint64 note, const QString &title,
                       const QString &mark, const QString &creator);

// Many AddBaseNoteRow / UpdateBaseNoteRow calls on one B.dat done in memory; finish() leaves
// the file exactly as the same calls would, written once.
class BaseNoteIndexEditor
{
public:
    // A damaged B.dat (see BaseNoteIndexDamage) is read for its numbers but never written:
    // add() and update() then change nothing, and damage() says what is wrong.
    explicit BaseNoteIndexEditor(QString path);

    bool exists() const { return m_exists; }
    const QString &damage() const { return m_damage; }
    const QSet<qint64> &numbers() const { return m_numbers; }
    // The creator the row of that number holds; empty when there is none (or no row).
    QString creatorOf(qint64 note) const;
    void add(qint64 note, const QString &title, const QString &mark, const QString &creator);
    void update(qint64 note, const QString &title, const QString &mark, const QString &creator);
    bool finish(QString *error = nullptr);

private:
    QString m_path;
    bool m_exists = false;
    bool m_rewrite = false;
    QString m_damage;
    BaseNoteIndex m_index;
    QList<BaseNoteRow> m_appended;
    QSet<qint64> m_numbers;
};

// --- monthly note logs ----------------------------------------------------------------------

// DigitChar(n div 100) + two digits of n mod 100: "000" .. "Z99" for 0 .. 3599. Other numbers
// (which the one-character digit cannot name safely) give "~" + the number: "~3600".
QString NoteCode(qint64 note);
// "%" + NoteCode + YY + MM + ".log" for a date MM/DD/YY. Characters of the date other than
// letters and digits become "_", so a garbled header never names a path.
QString NoteLogName(qint64 note, const QString &date);

// --- nnncheck.dat: the highest response filed per base note ------------------------------------

struct NnnCheckRow {
    QString note;     // " 12"
    QString response; // " 5"
    QString date;     // MM/DD/YY
};

QString NnnCheckPath(const AppContext &ctx, const QString &code);
bool ReadNnnCheck(const QString &path, QList<NnnCheckRow> &rows);        // false when missing
bool WriteNnnCheck(const QString &path, const QList<NnnCheckRow> &rows); // through nnncheck.new
// Why an nnncheck.dat is not as the program writes it, or empty text when it is or is missing:
// every line three fields, a note number and a response number within what the check keeps
// (0..32767).
QString NnnCheckDamage(const QString &path);

// "ok" when the message is to be filed, "ng" when it was filed before. The code "end" only
// writes the run's cache back and gives empty text.
QString CheckNewResponse(AppContext &ctx, const QString &code, int note, const QString &date,
                         const QString &response);

// The check behind CheckNewResponse. With deferred writes every nnncheck.dat it touches is held
// in memory and written once by flush(); the files end up as the immediate form leaves them.
class ResponseChecker
{
public:
    ResponseChecker(AppContext &ctx, bool deferWrites);

    QString check(const QString &code, int note, const QString &date, const QString &response);
    // Takes back what the last check recorded: the mark goes back to `before` (the run's mark
    // as it stood before that check), or to what nnncheck.dat holds when that check began a
    // note of its own.
    void withdraw(const SessionValues::ResponseCheckCache &before);
    // Writes the cache back (the "end" call).
    void end();
    bool flush();

    // The first damaged nnncheck.dat a check met (see NnnCheckDamage), and what is wrong with
    // it; empty when none. The check of such a forum is not to be trusted, and its file is
    // never written.
    const QString &damagedPath() const { return m_damagedPath; }
    const QString &damage() const { return m_damage; }

private:
    struct Image {
        bool loaded = false;
        bool exists = false;
        bool dirty = false;
        bool damaged = false;
        QList<NnnCheckRow> rows;
    };
    Image &image(const QString &code);
    QString pathOf(const QString &code);
    void writeBack();
    void store(const QString &path, Image &img);

    AppContext &m_ctx;
    bool m_defer;
    QHash<QString, QString> m_pathOf;
    QHash<QString, Image> m_images;
    QString m_damagedPath;
    QString m_damage;
};

} // namespace nuv
