/*
 * Runs the command-line store check and, with --repair, the store repair, then prints the results
 * and returns an exit status. The arguments are parsed first, then a context is built from a
 * console prompter and the clock and the settings are loaded. CheckStore collects findings, and
 * RepairStore turns them into one result each, kept in the same order. The print loop pairs
 * finding i with repair i. The exit status depends on how many findings have no repair marked
 * done.
 */
#include "maintenance/check_command.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/headless_command.h"
#include "app/settings.h"
#include "app/titles.h"
#include "app/writer_lock.h"
#include "maintenance/store_check.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/prompter.h"

namespace nuv
{
namespace
{

// Exit statuses of the command; kBusy is returned only when --repair cannot take the writer lock.
enum { kClean = 0, kDamageLeft = 1, kBadUsage = 2, kBusy = 5 };

const char kCheckUsage[] =
    "usage: nuvkirmo check [--repair]\n"
    "\n"
    "  verifies the store; --repair rebuilds the files derived from the logs\n";

// Prints the reason and the usage text on standard error and gives the bad-usage status, so each
// parse failure can simply return it.
int usage(const QString &why)
{
    WriteConsoleLine(stderr, QStringLiteral("nuvkirmo check: ") + why);
    std::fputs(kCheckUsage, stderr);
    return kBadUsage;
}

} // namespace

int RunCheckCommand(int argc, char **argv)
{
    const auto app = EnsureCoreApplication();

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption repair(QStringLiteral("repair"));
    parser.addOptions({help, repair});
    if (!parser.parse(CommandArguments(argc, argv, QStringLiteral("check"))))
        return usage(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(kCheckUsage, stdout);
        return kClean;
    }
    if (!parser.positionalArguments().isEmpty())
        return usage(
            QStringLiteral("unknown argument '%1'").arg(parser.positionalArguments().first()));

    ConsolePrompter prompter(true);
    Clock clock;
    AppContext ctx(prompter, clock);
    if (!TakeWindowsDirectory(ctx) || !LoadCommandSettings(ctx))
        return kBadUsage;

    // A repair is the program directory's only writer, from the findings it mends to its last
    // file: a filing between the two would be repaired against a store that has moved on.
    WriterLock lock(ctx, QStringLiteral("nuvkirmo check --repair"));
    // The lock is constructed either way but acquired only for --repair; a plain check only reads,
    // and it runs even while another writer holds the lock.
    if (parser.isSet(repair) && !lock.acquire()) {
        lock.tellBusy();
        return kBusy;
    }
    // RepairStore gives exactly one result per finding, in the findings' order, which is why the
    // loop below can index both lists with the same i.
    const QList<StoreFinding> findings = CheckStore(ctx);
    QList<StoreRepair> repairs;
    if (parser.isSet(repair))
        repairs = RepairStore(ctx, findings);
    // A finding counts as left when it has no repair or its repair failed. Without --repair the
    // repair list is empty, so every finding is left and the status is 1. With 3 findings and
    // repairs done, not done, done, left is 1 and the summary reports 3, 2, 1.
    int left = 0;
    for (qsizetype i = 0; i < findings.size(); ++i) {
        WriteConsoleLine(stdout, findings[i].path + QStringLiteral(": ") + findings[i].problem);
        if (i < repairs.size()) {
            WriteConsoleLine(stdout, (repairs[i].done ? QStringLiteral("  修復: ")
                                                      : QStringLiteral("  未修復: ")) +
                                         repairs[i].text);
        }
        if (i >= repairs.size() || !repairs[i].done)
            ++left;
    }
    if (findings.isEmpty())
        WriteConsoleLine(stdout, QStringLiteral("問題はありません"));
    else if (parser.isSet(repair))
        WriteConsoleLine(stdout, QStringLiteral("問題 %1 件、修復 %2 件、残り %3 件")
                                     .arg(findings.size())
                                     .arg(findings.size() - left)
                                     .arg(left));
    else
        WriteConsoleLine(
            stdout,
            QStringLiteral("問題 %1 件（うち %2 件は nuvkirmo check --repair "
                           "で直せます）")
                .arg(findings.size())
                .arg(std::count_if(findings.cbegin(), findings.cend(), [](const StoreFinding &f) {
                    // Only Source findings, the logs themselves, are never mended by --repair, so
                    // every other kind counts as repairable in the plain-check summary.
                    return f.kind != StoreFinding::Kind::Source;
                })));
    return left == 0 ? kClean : kDamageLeft;
}

} // namespace nuv
