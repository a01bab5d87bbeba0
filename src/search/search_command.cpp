/*
 * Runs the window-less search from the command line: it parses and checks the options, loads the
 * settings, then either rebuilds the index under the writer lock or prepares the index and streams
 * the hits of the query to standard output. Every bad option or value ends in usage(), which names
 * the problem before printing the usage. Preparing may rebuild or catch up the index first, and
 * the cursor from FindInIndex can rebuild once more mid-search; both cases are reported on
 * standard error. The results stay on standard output, so a script can read them apart from the
 * notes.
 */
#include "search/search_command.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/headless_command.h"
#include "app/settings.h"
#include "app/titles.h"
#include "app/writer_lock.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "search/hit_texts.h"
#include "search/search_flows.h"
#include "search/search_form.h"
#include "search/search_messages.h"

namespace nuv
{
namespace
{

// Exit statuses; kBusy (5) is returned only when the rebuild cannot take the writer lock.
enum { kFound = 0, kNone = 1, kBadUsage = 2, kNoIndex = 3, kBusy = 5 };

const char kSearchUsage[] =
    "usage: nuvkirmo search QUERY [--forum CODE] [--author ID] [--kind forum|mail|info]\n"
    "                             [--since YYYY-MM-DD] [--until YYYY-MM-DD] [--limit N]\n"
    "                             [--format text|tsv|json]\n"
    "       nuvkirmo search --rebuild\n"
    "\n"
    "  --limit N      at most N results (default 100, 0: all); a note on standard error\n"
    "                 tells when more were found\n"
    "  --format text  kind, source, note/response, date, author, file:line (the default)\n"
    "           tsv   a header line, then author ID, handle, forum code, forum name, note,\n"
    "                 response, date, title, snippet; \\, tab, newline and control\n"
    "                 characters escaped\n"
    "           json  one JSON object per line\n"
    "  --rebuild      builds the search index anew from the logs\n";

// Writes the reason, then the whole usage, both to standard error, and gives the status for a bad
// option.
int usage(const QString &why)
{
    WriteConsoleLine(stderr, QStringLiteral("nuvkirmo search: ") + why);
    std::fputs(kSearchUsage, stderr);
    return kBadUsage;
}

QString valueError(const QString &option, const QString &takes, const QString &value)
{
    return QStringLiteral("--%1 takes %2, not '%3'").arg(option, takes, value);
}

// Each line is flushed at once, so a reader on a pipe gets every result as it is found rather than
// when the buffer fills.
void writeLine(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// One result line: the fields separated by tabs; a control character inside a field (a tab or
// an escape sequence from a capture) is shown as \xHH, so that it can neither split a field nor
// drive the terminal.
void writeFields(const QStringList &fields)
{
    QStringList shown;
    for (const QString &f : fields)
        shown << ConsoleText(f);
    writeLine(shown.join(QLatin1Char('\t')));
}

enum class Format { Text, Tsv, Json };

} // namespace

int RunSearchCommand(int argc, char **argv)
{
    const auto app = EnsureCoreApplication();

    const QStringList args = CommandArguments(argc, argv, QStringLiteral("search"));

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption rebuild(QStringLiteral("rebuild"));
    const QCommandLineOption forum(QStringLiteral("forum"), {}, QStringLiteral("CODE"));
    const QCommandLineOption author(QStringLiteral("author"), {}, QStringLiteral("ID"));
    const QCommandLineOption kind(QStringLiteral("kind"), {}, QStringLiteral("KIND"));
    const QCommandLineOption since(QStringLiteral("since"), {}, QStringLiteral("DATE"));
    const QCommandLineOption until(QStringLiteral("until"), {}, QStringLiteral("DATE"));
    const QCommandLineOption limit(QStringLiteral("limit"), {}, QStringLiteral("N"));
    const QCommandLineOption format(QStringLiteral("format"), {}, QStringLiteral("FORMAT"));
    parser.addOptions({help, rebuild, forum, author, kind, since, until, limit, format});
    if (!parser.parse(args))
        return usage(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(kSearchUsage, stdout);
        return kFound;
    }

    SearchQuery q;
    // Every positional argument is joined with single spaces into one query text, so quoting the
    // words together or apart gives the same search.
    q.text = parser.positionalArguments().join(QLatin1Char(' '));
    q.forum = parser.value(forum);
    q.author = parser.value(author);
    q.since = parser.value(since);
    q.until = parser.value(until);
    if (parser.isSet(kind)) {
        // An unknown word yields no kind, and that is rejected here rather than searching all
        // kinds.
        q.kind = StoreKindOfWord(parser.value(kind));
        if (!q.kind)
            return usage(valueError(QStringLiteral("kind"), QStringLiteral("forum, mail or info"),
                                    parser.value(kind)));
    }
    // Both dates go through the same check, with each option's first name used in the message.
    for (const QCommandLineOption *date : {&since, &until}) {
        const QString name = date->names().constFirst();
        if (!IsSearchDate(parser.value(name)))
            return usage(valueError(name, QStringLiteral("a date YYYY-MM-DD"), parser.value(name)));
    }
    // The dates are written alike, so their text orders them.
    if (!q.since.isEmpty() && !q.until.isEmpty() && q.since > q.until)
        return usage(QStringLiteral("--since %1 is after --until %2").arg(q.since, q.until));
    qint64 max = 100;
    if (parser.isSet(limit)) {
        bool ok = false;
        max = parser.value(limit).toLongLong(&ok);
        // A negative number or any text that is not an integer is refused; 0 is kept as "no
        // limit".
        if (!ok || max < 0)
            return usage(valueError(QStringLiteral("limit"),
                                    QStringLiteral("a number (0: no limit)"), parser.value(limit)));
    }
    Format shape = Format::Text;
    if (parser.isSet(format)) {
        const QString f = parser.value(format);
        if (f == QLatin1String("tsv"))
            shape = Format::Tsv;
        else if (f == QLatin1String("json"))
            shape = Format::Json;
        else if (f != QLatin1String("text"))
            return usage(
                valueError(QStringLiteral("format"), QStringLiteral("text, tsv or json"), f));
    }
    // With --rebuild a query is refused, and without it an empty query is refused. The filter
    // options are still checked above but play no part in a rebuild.
    if (parser.isSet(rebuild) ? !parser.positionalArguments().isEmpty() : IsEmptyQuery(q))
        return usage(parser.isSet(rebuild) ? QStringLiteral("--rebuild takes no query")
                                           : QStringLiteral("nothing to search for"));

    ConsolePrompter prompter(true);
    Clock clock;
    AppContext ctx(prompter, clock);
    // A missing Windows directory or unusable settings end with the same status as a bad option.
    if (!TakeWindowsDirectory(ctx) || !LoadCommandSettings(ctx))
        return kBadUsage;

    SearchIndex index(ctx.settings.programDir);
    if (parser.isSet(rebuild)) {
        WriterLock lock(ctx, QStringLiteral("nuvkirmo search --rebuild"));
        if (!lock.acquire()) {
            lock.tellBusy();
            return kBusy;
        }
        // The progress lives in its own block, so it is destroyed before the closing line with the
        // message count is written.
        bool built = false;
        {
            // A line per stage; on a terminal the files counted follow, rewritten in place.
            ConsoleProgress progress({});
            built = RebuildSearchIndex(ctx, index, progress);
        }
        if (!built)
            return kNoIndex;
        WriteConsoleLine(stderr,
                         kIndexRebuiltText + QStringLiteral("（%1件）").arg(index.messageCount()));
        return kFound;
    }
    QString status;
    // Opening may build a missing, outdated or damaged index, or catch up on changed files. Any
    // such outcome comes back in status and is shown on standard error.
    if (!PrepareSearchIndex(ctx, index, NoProgress(), &status))
        return kNoIndex;
    if (!status.isEmpty())
        WriteConsoleLine(stderr, status);

    // The callback runs if the cursor finds the index damaged and builds it anew while results are
    // being read.
    auto cursor = FindInIndex(ctx, index, q, [] { WriteConsoleLine(stderr, kIndexRebuiltText); });
    // The query's words are only needed for the snippets of the tsv and json formats.
    const QStringList words = SearchWords(q.text);
    if (shape == Format::Tsv)
        writeLine(HitTsvHeader());
    SearchHit hit;
    qint64 n = 0;
    while ((max == 0 || n < max) && cursor->next(hit)) {
        switch (shape) {
        case Format::Text:
            writeFields({StoreKindWord(hit.kind), hit.source, HitNumberText(hit), hit.date,
                         HitAuthorText(hit),
                         hit.path + QLatin1Char(':') + QString::number(hit.line)});
            break;
        case Format::Tsv:
            writeLine(HitTsvLine(hit, HitSnippet(HitText(hit), words, hit.kind)));
            break;
        case Format::Json:
            writeLine(HitJsonLine(hit, HitSnippet(HitText(hit), words, hit.kind)));
            break;
        }
        ++n;
    }
    // A script that reads the results must know that they are not all of them.
    const bool cut = max != 0 && n == max && cursor->next(hit);
    // A failure is checked only after the loop, so results already written stay on standard output
    // even though the status is 3.
    if (!cursor->failure().text.isEmpty()) {
        prompter.tell(kIndexUnusableText + cursor->failure().text, Icon::Critical, kTitleScream);
        return kNoIndex;
    }
    if (cut)
        WriteConsoleLine(stderr, kResultsCutText.arg(n));
    // Status 1 means the search ran and matched nothing.
    return n > 0 ? kFound : kNone;
}

} // namespace nuv
