/*
 * Builds the lines of the command file that drives the library sessions, names their result files,
 * and parses what the sessions capture: the pool list, the information and kind texts, and the
 * file list. Every command line is three comma-joined fields, a prompt, a command and a capture
 * file name, with no quoting. Library names and search texts must therefore pass
 * `FitsCommandField`. Results land in the log directory and are taken over with `MoveResultFile`.
 * The text helpers rejoin the service's wrapped lines and cut fixed columns out of the kind and
 * file lists.
 */
#include "library/library_files.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "app/app_context.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "registry/forum_table.h"

namespace nuv
{

QString LibraryDirectory(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, kLibraryDirName);
}

QString LibraryFileName(const QString &library, const QString &suffix)
{
    return SafeFileName(library + suffix);
}

QString LibraryFilePath(const AppContext &ctx, const QString &library, const QString &suffix)
{
    return JoinPath(LibraryDirectory(ctx), LibraryFileName(library, suffix));
}

bool FitsCommandField(const QString &text)
{
    // Only commas, C0 control characters and DEL are refused; every other character, non-ASCII
    // included, fits, and empty text fits too.
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

bool UsableLibraryName(const QString &name)
{
    // A name of blanks only is refused. The name itself is checked untrimmed, so its blanks are
    // allowed.
    return !name.trimmed().isEmpty() && FitsCommandField(name);
}

// ---- the pool list ----

QStringList PoolLinesFromCapture(const QStringList &capture)
{
    QStringList out;
    // Nothing is kept until the marker line, and the marker itself is skipped. A capture without
    // the marker gives an empty list.
    bool started = false;
    for (const QString &line : capture) {
        if (!started) {
            started = line == QStringLiteral("Your available Libraries...");
            continue;
        }
        if (line == QStringLiteral("MENU>> "))
            continue;
        // Example: "LIB1    LIB2    X" gives "LIB1", "LIB2", "X". A piece of blanks becomes an
        // empty line, which `PoolLibraries` later drops.
        for (qsizetype i = 0; i < line.size(); i += 8)
            out << line.mid(i, 8).trimmed();
    }
    return out;
}

QStringList PoolLibraries(const AppContext &ctx)
{
    QStringList out;
    for (const QString &line : ReadLines(JoinPath(ctx.settings.programDir, kPoolFile))) {
        const QString name = line.trimmed();
        // Duplicates are dropped with the first one kept, and file order stays; the callers sort.
        if (UsableLibraryName(name) && !out.contains(name))
            out << name;
    }
    return out;
}

bool PoolExists(const AppContext &ctx)
{
    return FileExists(JoinPath(ctx.settings.programDir, kPoolFile));
}

// ---- the command file ----

namespace
{

QString Line(const QString &prompt, const QString &command, const QString &capture)
{
    // Fields are joined as they stand, so a comma inside one would add fields to the line.
    return prompt + QLatin1Char(',') + command + QLatin1Char(',') + capture;
}

QString PoolPrompt(const QString &library)
{
    return QStringLiteral("POOL(") + library + QStringLiteral(")>> ");
}

} // namespace

QStringList PoolListCommands()
{
    return {Line(QStringLiteral("menu"), QStringLiteral("pool"), kPoolCapture), ClosingCommand()};
}

QStringList InformationCommands(const QString &library)
{
    const QString p = PoolPrompt(library);
    // The info output is captured under the library's .inf name, the kind output (at the "KIND> "
    // prompt) under its .knd name, and the other lines into kUnusedCapture.
    return {Line(p, QStringLiteral("pool ") + library, kUnusedCapture),
            Line(p, QStringLiteral("info"), LibraryFileName(library, kInformationSuffix)),
            Line(QStringLiteral("KIND> "), QStringLiteral("kind"),
                 LibraryFileName(library, kKindSuffix)),
            Line(p, QStringLiteral("q"), kUnusedCapture),
            Line(QStringLiteral("menu"), QStringLiteral("q"), kUnusedCapture)};
}

QString ClosingCommand()
{
    return Line(QStringLiteral("menu"), QStringLiteral("bye"), kUnusedCapture);
}

QStringList FileListCommands(const QString &library, const FileListConditions &c)
{
    const QString p = PoolPrompt(library);
    QStringList out{
        Line(p, QStringLiteral("pool ") + library, kUnusedCapture),
        Line(p, c.newOnly ? QStringLiteral("new") : QStringLiteral("all"), kUnusedCapture)};
    // The kind line is sent only when a kind code was chosen.
    if (!c.kindCode.isEmpty())
        out << Line(p, QStringLiteral("kind ") + c.kindCode, kUnusedCapture);
    // A non-empty list sends its command with an empty prompt, then one line per entry. It ends
    // with an empty command at the pool prompt; an empty list adds no lines.
    auto entries = [&](const QString &command, const QStringList &list) {
        if (list.isEmpty())
            return;
        out << Line(QString(), command, kUnusedCapture);
        for (const QString &e : list)
            out << Line(QString(), e, kUnusedCapture);
        out << Line(p, QString(), kUnusedCapture);
    };
    entries(QStringLiteral("key"), c.keywords);
    entries(QStringLiteral("author"), c.authors);
    entries(QStringLiteral("name"), c.fileNames);
    auto compare = [&](const QString &command, int how, const QString &value) {
        // Values outside 1..3, such as 0 for none, add nothing. Example: sizeCompare 3 with size
        // "1000" adds "size", then "1000" at " ==> ", then "3" at the pool prompt.
        if (how < 1 || how > 3)
            return;
        out << Line(QString(), command, kUnusedCapture)
            << Line(QStringLiteral(" ==> "), value, kUnusedCapture)
            << Line(p, QString::number(how), kUnusedCapture);
    };
    compare(QStringLiteral("size"), c.sizeCompare, c.size);
    compare(QStringLiteral("date"), c.dateCompare, c.date);
    compare(QStringLiteral("access"), c.countCompare, c.count);
    // The file list from "dir" is captured under the library's .lib name; the pool and the session
    // are then left.
    out << Line(p, QStringLiteral("dir"), LibraryFileName(library, kFileListSuffix))
        << Line(QStringLiteral("menu"), QStringLiteral("q"), kUnusedCapture) << ClosingCommand();
    return out;
}

bool WriteCommandFile(const AppContext &ctx, const QStringList &lines, QString *error)
{
    return WriteLines(JoinPath(ctx.settings.programDir, kLibraryCommandFile), lines, error);
}

// ---- the information text ----

QString InformationText(const QStringList &infLines)
{
    QString text;
    // The first line is skipped. Each kept line gets CR LF so that `JoinInformation` sees every
    // original break.
    for (qsizetype i = 1; i < infLines.size(); ++i) {
        const QString &line = infLines[i];
        if (line == QStringLiteral("<リターンキーを押してください>"))
            break;
        if (line == QStringLiteral("続きを表示しますか[y/n/c]? c"))
            continue;
        text += line + QStringLiteral("\r\n");
    }
    return JoinInformation(text);
}

namespace
{

// A line that ends in one of these ends a sentence or a closed phrase: its break stays.
bool EndsPhrase(QChar c)
{
    static const QString marks = QStringLiteral("。｡？！?!」｣）)>＞．】』］〕：:");
    return marks.contains(c);
}

// A line that starts like an item of a list (or is indented) keeps the break before it.
bool StartsItem(const QString &line)
{
    if (line.isEmpty())
        return true;
    const QChar c = line.front();
    if (c == QLatin1Char(' ') || c == QChar(0x3000))
        return true;
    static const QString bullets = QStringLiteral("・･●○◎■□◆◇★☆※＊*-+－―→⇒【〔「『［<＜#＃");
    if (bullets.contains(c))
        return true;
    if (c.unicode() >= 0x2460 && c.unicode() <= 0x24ff) // circled numbers
        return true;
    // Matches digits followed by a mark, as "1." or "１）", or one to three characters in
    // parentheses, as "(a)".
    static const QRegularExpression numbered(
        QStringLiteral("^(?:[0-9０-９]+[.)．）、:：]|[(（][^)）]{1,3}[)）])"));
    return numbered.match(line).hasMatch();
}

bool IsAsciiWordChar(QChar c)
{
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || QStringLiteral(".,;:%)").contains(c));
}

} // namespace

QString JoinInformation(const QString &input)
{
    QString text = input;
    // Tabs are removed before any break is judged, so a line of tabs only counts as empty.
    text.remove(QLatin1Char('\t'));
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            out += c;
            ++i;
            continue;
        }
        // One run of line-end characters: how many line breaks it holds.
        qsizetype j = i;
        int breaks = 0;
        while (j < text.size() && (text[j] == QLatin1Char('\r') || text[j] == QLatin1Char('\n'))) {
            // Each LF is one break, and a CR is one when no LF follows it. So "\r\n" is 1,
            // "\r\n\r\n" is 2 and "\r\r" is 2.
            if (text[j] == QLatin1Char('\n') ||
                (j + 1 >= text.size() || text[j + 1] != QLatin1Char('\n')))
                ++breaks;
            ++j;
        }
        const qsizetype nextEnd = [&] {
            qsizetype k = j;
            while (k < text.size() && text[k] != QLatin1Char('\r') && text[k] != QLatin1Char('\n'))
                ++k;
            return k;
        }();
        const QString next = text.mid(j, nextEnd - j);
        // `previous` is the last line written so far, trimmed; with no LF in `out` yet,
        // `lastIndexOf` gives -1 and the whole output is used.
        qsizetype lineStart = out.lastIndexOf(QLatin1Char('\n')) + 1;
        const QString previous = QStringView(out).mid(lineStart).trimmed().toString();
        // `next` is never empty when the break is dropped, since `StartsItem` keeps the break
        // before an empty line. Kept breaks are written as CR LF each, so a lone CR or LF becomes
        // CR LF.
        const bool keep = breaks > 1 || j >= text.size() || previous.isEmpty() ||
                          EndsPhrase(previous.back()) || StartsItem(next);
        if (keep) {
            for (int b = 0; b < breaks; ++b)
                out += QStringLiteral("\r\n");
        } else {
            // The wrapped sentence goes on: trailing blanks of the cut line go, and two ASCII
            // words meet with one blank, as they stood before the service wrapped them.
            while (!out.isEmpty() && out.back() == QLatin1Char(' '))
                out.chop(1);
            // Example: "This is" + "\r\n" + "wrapped" gives "This is wrapped", while "日本" + "\r\n"
            // + "語" gives "日本語".
            if (!out.isEmpty() && IsAsciiWordChar(out.back()) && IsAsciiWordChar(next.front()))
                out += QLatin1Char(' ');
        }
        i = j;
    }
    return out;
}

QList<LibraryKind> KindItems(const QStringList &kndLines)
{
    QList<LibraryKind> out;
    for (const QString &line : kndLines) {
        // The second half only when the line has one: a short line is not read twice.
        QStringList halves{line.left(38)};
        if (line.size() > 38)
            halves << line.mid(38, 38);
        for (const QString &half : halves) {
            // A half whose first two characters give no positive number, such as a heading or a
            // blank, is skipped. From a kept half, characters 4-24 give the name and characters
            // 25-36 go through `ForumCodeOf` for the code.
            if (LeadingInteger(half.left(2)) <= 0)
                continue;
            out.append({ForumCodeOf(half.mid(25, 12)), half.mid(4, 21).trimmed()});
        }
    }
    return out;
}

// ---- the file list ----

QString LibraryEntry::fileName() const
{
    // Characters 6-17 of the row are where `ParseLibraryList` puts the 12-character name column.
    QString name = item.mid(6, 12);
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

LibraryListing ParseLibraryList(const QStringList &lines)
{
    static const QString titles =
        QStringLiteral("No. File Name             Type Author   YY/MM/DD Bytes  Access Kind");
    static const QString dashes =
        QStringLiteral("----- ------------------------ - -------- -------- ------- ----- --------");
    LibraryListing listing;
    bool head = false;
    QString previous;
    for (const QString &line : lines) {
        if (!head) {
            // Rows are read only after a line containing the titles is directly followed by one
            // containing the dashes. Without such a pair the listing stays empty.
            head = previous.contains(titles) && line.contains(dashes);
        } else if (line.contains(QStringLiteral("Desc:"))) {
            // Each "Desc:" line counts one file. The line before it is that file's row, and the
            // description comes from the "Desc:" line's characters from 12 on, at most 80.
            ++listing.total;
            // `total` goes on counting past the limit. With 600 files, `entries` holds 511 and
            // `total` is 600.
            if (listing.entries.size() < kMaxListedFiles) {
                const QString &e = previous;
                auto col = [&](qsizetype from, qsizetype width) {
                    // Columns are 1-based and padded to their width, so a short row still gives
                    // fixed positions. col(7, 12) reads characters 6-17.
                    return e.mid(from - 1, width).leftJustified(width, QLatin1Char(' '));
                };
                LibraryEntry entry;
                // In the row the number takes characters 0-4 and the name 6-17, which is what
                // `number()` and `fileName()` read back.
                entry.item = col(1, 5) + QLatin1Char(' ') + col(7, 12) + QLatin1Char(' ') +
                             col(32, 1) + QLatin1Char(' ') + col(34, 8) + QLatin1Char(' ') +
                             col(43, 8) + QLatin1Char(' ') + col(52, 7) + col(60, 5) +
                             QLatin1Char(' ') + line.mid(12, 80);
                listing.entries << entry;
            }
        }
        previous = line;
    }
    return listing;
}

// ---- taking over results ----

bool MoveResultFile(const QString &from, const QString &toDir)
{
    const QString name = QFileInfo(from).fileName();
    // The target name goes through `SafeFileName`. The source is removed only after the copy
    // succeeded.
    if (!CopyFileBytes(from, JoinPath(toDir, SafeFileName(name))))
        return false;
    RemoveFile(from);
    return true;
}

} // namespace nuv
