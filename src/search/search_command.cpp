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

enum { kFound = 0, kNone = 1, kBadUsage = 2, kNoIndex = 3, kBusy = 5 };

const char kSearchUsage[] =
    "usage: nuvkirmo search QUERY [--forum CODE] [--author ID] [--kind forum|mail|info]\n"
    "                             [--since YYYY-MM-DD] [--until YYYY-MM-DD] [--limit N]\n"
    "       nuvkirmo search --rebuild\n";

int usage(const QString &why)
{
    WriteConsoleLine(stderr, QStringLiteral("nuvkirmo search: ") + why);
    std::fputs(kSearchUsage, stderr);
    return kBadUsage;
}

// One result line: the fields separated by tabs; a control character inside a field (a tab or
// an escape sequence from a capture) is shown as \xHH, so that it can neither split a field nor
// drive the terminal.
void writeFields(const QStringList &fields)
{
    QStringList shown;
    for (const QString &f : fields)
        shown << ConsoleText(f);
    const QByteArray line = (shown.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int RunSearchCommand(int argc, char **argv)
{
    const auto app = EnsureCoreApplication();

    const QStringList args = CommandArguments(argc, argv, QStringLiteral("search"));

    QCommandLineParser parser;
    const QCommandLineOption rebuild(QStringLiteral("rebuild"));
    const QCommandLineOption forum(QStringLiteral("forum"), {}, QStringLiteral("CODE"));
    const QCommandLineOption author(QStringLiteral("author"), {}, QStringLiteral("ID"));
    const QCommandLineOption kind(QStringLiteral("kind"), {}, QStringLiteral("KIND"));
    const QCommandLineOption since(QStringLiteral("since"), {}, QStringLiteral("DATE"));
    const QCommandLineOption until(QStringLiteral("until"), {}, QStringLiteral("DATE"));
    const QCommandLineOption limit(QStringLiteral("limit"), {}, QStringLiteral("N"));
    parser.addOptions({rebuild, forum, author, kind, since, until, limit});
    if (!parser.parse(args))
        return usage(parser.errorText());

    SearchQuery q;
    q.text = parser.positionalArguments().join(QLatin1Char(' '));
    q.forum = parser.value(forum);
    q.author = parser.value(author);
    q.since = parser.value(since);
    q.until = parser.value(until);
    if (parser.isSet(kind)) {
        q.kind = StoreKindOfWord(parser.value(kind));
        if (!q.kind)
            return usage(QStringLiteral("--kind takes forum, mail or info"));
    }
    if (!IsSearchDate(q.since) || !IsSearchDate(q.until))
        return usage(QStringLiteral("dates are written YYYY-MM-DD"));
    qint64 max = 100;
    if (parser.isSet(limit)) {
        bool ok = false;
        max = parser.value(limit).toLongLong(&ok);
        if (!ok || max < 0)
            return usage(QStringLiteral("--limit takes a number (0: no limit)"));
    }
    if (parser.isSet(rebuild) ? !parser.positionalArguments().isEmpty() : IsEmptyQuery(q))
        return usage(parser.isSet(rebuild) ? QStringLiteral("--rebuild takes no query")
                                           : QStringLiteral("nothing to search for"));

    ConsolePrompter prompter(true);
    Clock clock;
    AppContext ctx(prompter, clock);
    ctx.WindowsDir = WindowsDirectory();
    if (!LoadCommandSettings(ctx))
        return kBadUsage;

    SearchIndex index(ctx.settings.programDir);
    if (parser.isSet(rebuild)) {
        WriterLock lock(ctx, QStringLiteral("nuvkirmo search --rebuild"));
        if (!lock.acquire()) {
            lock.tellBusy();
            return kBusy;
        }
        if (!RebuildSearchIndex(ctx, index))
            return kNoIndex;
        WriteConsoleLine(stderr,
                         kIndexRebuiltText + QStringLiteral("（%1件）").arg(index.messageCount()));
        return kFound;
    }
    QString status;
    if (!PrepareSearchIndex(ctx, index, {}, &status))
        return kNoIndex;
    if (!status.isEmpty())
        WriteConsoleLine(stderr, status);

    auto cursor = FindInIndex(ctx, index, q, [] { WriteConsoleLine(stderr, kIndexRebuiltText); });
    SearchHit hit;
    qint64 n = 0;
    while ((max == 0 || n < max) && cursor->next(hit)) {
        writeFields({StoreKindWord(hit.kind), hit.source, HitNumberText(hit), hit.date,
                     HitAuthorText(hit), hit.path + QLatin1Char(':') + QString::number(hit.line)});
        ++n;
    }
    if (!cursor->failure().text.isEmpty()) {
        prompter.tell(kIndexUnusableText + cursor->failure().text, Icon::Critical, kTitleScream);
        return kNoIndex;
    }
    return n > 0 ? kFound : kNone;
}

} // namespace nuv
