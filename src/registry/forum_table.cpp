#include "registry/forum_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/app_context.h"
#include "app/fatal_error.h"
#include "app/number_text.h"
#include "app/program_files.h"
#include "app/store_updates.h"
#include "app/text_cleanup.h"
#include "app/titles.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"

namespace nuv
{
namespace
{

const QString kBaseMakeOk = QStringLiteral("basemakeok");

QString programFile(const AppContext &ctx, const QString &name)
{
    return JoinPath(ctx.settings.programDir, name);
}

QString changeListPath(const AppContext &ctx)
{
    return programFile(ctx, kForumChangeFile);
}

// The "new" twin that every rewrite of the table uses.
QString tableTwinPath(const AppContext &ctx)
{
    return programFile(ctx, kForumTableTwin);
}

bool isIntegerText(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^ *-?[0-9]+ *$"));
    return re.match(s).hasMatch();
}

// A character that never goes into a file base: the ones the service's listings may carry
// around a code (dot, blank, asterisk, quote, line and tab controls), and everything a file
// system refuses or reads as a path (separators, drive colon, wildcards, controls). Bytes that
// are no character of the code page are dropped as well: they are line noise, not a name.
bool droppedFromFileBase(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || IsEscapedByte(c))
        return true;
    switch (u) {
    case u'.':
    case u' ':
    case u'*':
    case u'"':
    case u'/':
    case u'\\':
    case u':':
    case u'?':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        return false;
    }
}

// True when the program directory holds an index file of this base, letters compared without
// regard to case: the store must stay usable on a file system that ignores case.
bool indexFileExists(const AppContext &ctx, const QString &base)
{
    // The program's own folders and data files are never a forum's: a forum named like one of
    // them gets a replacement name, so deleting it can never delete the mail store.
    static const QStringList reserved{
        QStringLiteral("mail"),    QStringLiteral("sysinfo"), QStringLiteral("profile"),
        QStringLiteral("comment"), QStringLiteral("nuvlib"),  QStringLiteral("forum"),
        QStringLiteral("userid"),  QStringLiteral("email"),   QStringLiteral("newrept")};
    if (reserved.contains(base.toLower()))
        return true;
    if (FileExists(programFile(ctx, base + QStringLiteral(".dat"))))
        return true;
    const QString wanted = (base + QStringLiteral(".dat")).toLower();
    const QStringList names = FindFiles(ctx.settings.programDir, QStringLiteral("*.dat"));
    for (const QString &n : names) {
        if (n.toLower() == wanted)
            return true;
    }
    return false;
}

void createForumFiles(const AppContext &ctx, const QString &base, const QString &name)
{
    const QString index = programFile(ctx, base + QStringLiteral(".dat"));
    const QString line = RecordWriter().text(QuotesToSpaces(name)).text(kBaseMakeOk).line();
    ReplaceFileAtomically(index, EncodeLines({line}));
    MakeDir(programFile(ctx, base));
}

enum class Lookup { Absent, Present, Unreadable };

// Whether forum.dat has a row with exactly this code. A missing table has no rows; a table that
// is there but cannot be opened is Unreadable.
Lookup lookUpForum(const AppContext &ctx, const QString &code)
{
    const QString path = programFile(ctx, kForumTableFile);
    if (!QFileInfo::exists(path))
        return Lookup::Absent;
    FieldReader r;
    if (!r.open(path))
        return Lookup::Unreadable;
    while (!r.atEnd()) {
        const QString rowCode = r.readText();
        for (int i = 0; i < 4; ++i)
            r.readText();
        if (rowCode == code)
            return Lookup::Present;
    }
    return Lookup::Absent;
}

} // namespace

int ForumEntry::scheduleValue() const
{
    return static_cast<int>(LeadingInteger(schedule));
}

QString ForumEntry::recordLine() const
{
    RecordWriter w;
    w.text(QuotesToSpaces(code)).text(QuotesToSpaces(name));
    if (isIntegerText(schedule))
        w.number(LeadingInteger(schedule));
    else
        w.text(QuotesToSpaces(schedule));
    w.text(QuotesToSpaces(lastDate)).text(QuotesToSpaces(nextDate));
    return w.line();
}

QString ForumTable::path(const AppContext &ctx)
{
    return programFile(ctx, kForumTableFile);
}

bool ForumTable::load(const AppContext &ctx)
{
    rows.clear();
    FieldReader r;
    if (!FileExists(path(ctx)) || !r.open(path(ctx)))
        return false;
    while (!r.atEnd()) {
        ForumEntry e;
        e.code = r.readText();
        e.name = r.readText();
        e.schedule = r.readText();
        e.lastDate = r.readText();
        e.nextDate = r.readText();
        rows.append(e);
    }
    return true;
}

bool ForumTable::save(const AppContext &ctx, QString *error) const
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const ForumEntry &e : rows)
        lines.append(e.recordLine());
    AtomicFile f(path(ctx), tableTwinPath(ctx));
    const bool ok = f.write(EncodeLines(lines)) && f.commit();
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

QString ForumTableDamage(const AppContext &ctx)
{
    return RecordFileDamage(
        ForumTable::path(ctx), [](qsizetype lineNo, const QStringList &f) -> QString {
            if (lineNo == 0)
                return {}; // an empty table is what deleting the last forum leaves
            if (f.size() != 5)
                return FieldCountProblem(5, f.size());
            if (f[0].trimmed().isEmpty())
                return QStringLiteral("フォーラムのコードがありません");
            if (!isIntegerText(f[2]) && f[2] != QLatin1String("always"))
                return QStringLiteral("巡回の指定が数でも always でもありません");
            return {};
        });
}

qsizetype ForumTable::indexOf(const QString &code) const
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].code == code)
            return i;
    }
    return -1;
}

QStringList ForumTable::codes() const
{
    QStringList out;
    out.reserve(rows.size());
    for (const ForumEntry &e : rows)
        out.append(e.code);
    return out;
}

bool ReadShippedForumList(const AppContext &ctx, QList<ForumEntry> &forums)
{
    forums.clear();
    const QString path = programFile(ctx, kForumListFile);
    FieldReader r;
    if (!FileExists(path) || !r.open(path))
        return false;
    while (!r.atEnd()) {
        ForumEntry e;
        e.code = r.readText();
        e.name = r.readText();
        forums.append(e);
    }
    return true;
}

QString ForumCodeOf(const QString &shown)
{
    // A number in parentheses before the code ("(1) name (CODE)") is skipped. The line is walked
    // with an offset, so a garbled line of many such groups costs no copies.
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = shown.indexOf(QLatin1Char('('), from);
        const qsizetype q = shown.indexOf(QLatin1Char(')'), from);
        const qsizetype n = q - p - 1;
        if (p < 0 || q < 0 || n <= 0)
            return {};
        const QStringView t = QStringView(shown).mid(p + 1, n);
        if (LeadingInteger(t) > 0 && shown.indexOf(QLatin1Char('('), p + 1) >= 0 &&
            shown.indexOf(QLatin1Char(')'), q + 1) >= 0) {
            from = q + 1;
            continue;
        }
        return t.toString();
    }
}

QString FileBaseCharacters(const QString &text, qsizetype maxLength)
{
    QString out;
    for (QChar c : text) {
        if (maxLength >= 0 && out.size() >= maxLength)
            break;
        if (!droppedFromFileBase(c))
            out.append(c);
    }
    return out;
}

QString ForumFileBase(const AppContext &ctx, const QString &code)
{
    QString text = code;
    FieldReader r;
    const QString chg = changeListPath(ctx);
    if (FileExists(chg) && r.open(chg)) {
        // A row for exactly this code wins. A row whose code differs only in letter case
        // counts too (stores were written with such rows), unless the row's own code is
        // registered as a forum of its own: then the row is that forum's ("FABC" registered
        // after "fabc" got "FABC~1"; "fabc" keeps its own files).
        const QString wanted = code.toLower();
        bool exact = false;
        QString looseFrom;
        QString loose;
        bool haveLoose = false;
        while (!r.atEnd()) {
            const QString from = r.readText();
            const QString to = r.readText();
            if (from == code) {
                text = to;
                exact = true;
                break;
            }
            if (!haveLoose && from.toLower() == wanted) {
                looseFrom = from;
                loose = to;
                haveLoose = true;
            }
        }
        if (!exact && haveLoose && lookUpForum(ctx, looseFrom) == Lookup::Absent)
            text = loose;
    }
    QString base = FileBaseCharacters(text, 8);
    // A code made only of dropped characters still needs a name of its own; device names are
    // left to the file-name guard, which every outside name goes through.
    if (base.isEmpty())
        base = QStringLiteral("_");
    return SafeFileName(base);
}

bool IsForumRegistered(AppContext &ctx, const QString &code)
{
    switch (lookUpForum(ctx, code)) {
    case Lookup::Absent:
        return false;
    case Lookup::Present:
        return true;
    case Lookup::Unreadable:
        break;
    }
    // A table that cannot be read is no empty table: taking it for one would register the
    // forum a second time. The caller leaves the forum as it is.
    FatalErrorPrompt(ctx);
    return true;
}

QString ForumNameOf(const AppContext &ctx, const QString &code)
{
    ForumTable t;
    t.load(ctx);
    const qsizetype i = t.indexOf(code);
    return i < 0 ? QString() : t.rows[i].name;
}

QString UniqueFileBase(const AppContext &ctx, const QString &code)
{
    // The replacement is built from the characters a file base keeps, so that the name stored
    // in forum.chg is the name ForumFileBase later gives back.
    QString c = code;
    int n = 0;
    while (indexFileExists(ctx, ForumFileBase(ctx, c))) {
        ++n;
        if (n <= 35) {
            c = FileBaseCharacters(c, 6) + QLatin1Char('~') + DigitChar(n);
        } else if (n < 36 * 36) {
            // One digit runs out after ~Z; go on with two (~10 .. ~ZZ) on a shorter stem, so the
            // name keeps to 8 characters and to letters and digits.
            c = FileBaseCharacters(code, 5) + QLatin1Char('~') + DigitChar(n / 36) +
                DigitChar(n % 36);
        } else {
            return {};
        }
    }
    if (c != code) {
        AppendRecords(changeListPath(ctx),
                      {RecordWriter().text(QuotesToSpaces(code)).text(QuotesToSpaces(c)).line()});
    }
    return c;
}

void RegisterForum(AppContext &ctx, const QString &code, const QString &name)
{
    if (IsForumRegistered(ctx, code))
        return;
    QString base = ForumFileBase(ctx, code);
    if (indexFileExists(ctx, base)) {
        base = UniqueFileBase(ctx, code);
        if (base.isEmpty())
            return;
    }
    ForumEntry e{code, name, QStringLiteral("0"), QStringLiteral("none"), QStringLiteral("none")};
    AppendRecords(ForumTable::path(ctx), {e.recordLine()});
    createForumFiles(ctx, base, name);
}

bool RegisterForumFromLog(AppContext &ctx, const QString &code, const QString &name)
{
    QString base = ForumFileBase(ctx, code);
    if (indexFileExists(ctx, base)) {
        base = UniqueFileBase(ctx, code);
        if (base.isEmpty())
            return false;
    }
    ForumEntry e{code, name, QStringLiteral("always"), QStringLiteral("none"),
                 QStringLiteral("none")};
    AppendRecords(ForumTable::path(ctx), {e.recordLine()});
    createForumFiles(ctx, base, name);
    return true;
}

bool DeleteForum(AppContext &ctx, const QString &code)
{
    const QString base = ForumFileBase(ctx, code);

    ForumTable table;
    table.load(ctx);
    ForumTable kept;
    for (const ForumEntry &e : std::as_const(table.rows)) {
        if (e.code != code)
            kept.rows.append(e);
    }
    if (kept.rows.size() == table.rows.size()) {
        ctx.prompter.message(QStringLiteral("削除先のフォーラム情報が存在しません。"),
                             Icon::Information, Buttons::Ok, kTitleCry);
        return false;
    }

    RemoveFile(programFile(ctx, base + QStringLiteral(".dat")));

    const Answer a = ctx.prompter.message(
        QStringLiteral("フォーラム情報に含まれているログファイルを全て削除していいですか?"),
        Icon::Information, Buttons::YesNo, QStringLiteral("NUVからの質問状"));
    const QString dir = programFile(ctx, base);
    if (a == Answer::Yes) {
        if (DirExists(dir)) {
            QDir d(dir);
            const QStringList files = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QString &f : files)
                RemoveFile(d.filePath(f));
            QDir().rmdir(dir);
            NoteStoreChanged(ctx, {dir});
        }
    } else {
        ctx.prompter.message(
            QStringLiteral(
                "ログファイルは削除しませんでした。このログファイル情報からフォーラム情報"
                "の登録を再度行うこともできます。"),
            Icon::Information, Buttons::Ok, QStringLiteral("NUVからの親切な報告"));
    }

    kept.save(ctx);

    // The replacement row goes with the forum; a list that cannot be read or replaced is left.
    FieldReader r;
    const QString chg = changeListPath(ctx);
    if (!FileExists(chg) || !r.open(chg))
        return true;
    const QString lower = code.toLower();
    QStringList lines;
    while (!r.atEnd()) {
        const QString from = r.readText();
        const QString to = r.readText();
        if (from.toLower() != lower)
            lines.append(RecordWriter().text(QuotesToSpaces(from)).text(QuotesToSpaces(to)).line());
    }
    AtomicFile f(chg, tableTwinPath(ctx));
    if (f.write(EncodeLines(lines)))
        f.commit();
    return true;
}

bool AppendRecords(const QString &path, const QStringList &lines, QString *error)
{
    return AppendBytesAtomically(path, EncodeLines(lines), error);
}

} // namespace nuv
