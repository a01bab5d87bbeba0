/*
 * Starts the program. The patrol, search and check subcommands are dispatched on the first
 * argument before any option parsing and receive the raw argc and argv. Otherwise the desktop
 * options are parsed, --help, --version and --list-forms answer on stdout and exit, --open is
 * checked against the form table, and the Windows directory and a display are verified. Only then
 * does RunDesktop build the QApplication and AppContext, run startup, show the main window and
 * open the requested form shortly after.
 */
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/ui/gui_prompter.h"
#include "app/ui/nuv_dialog.h"
#include "desktop/startup.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "desktop/ui/toolbar_pictures.h"
#include "maintenance/check_command.h"
#include "patrol/headless_patrol.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "search/index_updates.h"
#include "search/search_command.h"
#include "search/search_flows.h"

namespace
{

// Exit status of every refusal made through Fail: bad options, an unknown form, a missing Windows
// directory or no display.
enum { kBadUsage = 2 };

const char kUsage[] =
    "usage: nuvkirmo [--open FORM]              the desktop program\n"
    "       nuvkirmo patrol [--answer yes|no] [--timeout SECONDS] [--wait SECONDS]\n"
    "                                           the scheduled patrol without a window\n"
    "       nuvkirmo search QUERY [--forum CODE] [--author ID] [--kind forum|mail|info]\n"
    "                [--since YYYY-MM-DD] [--until YYYY-MM-DD] [--limit N]\n"
    "                [--format text|tsv|json]   searches every forum, mail and notice\n"
    "       nuvkirmo search --rebuild           builds the search index anew from the logs\n"
    "       nuvkirmo check [--repair]           verifies the store; --repair rebuilds the\n"
    "                                           files derived from the logs\n"
    "       nuvkirmo --list-forms               the forms --open knows, one a line\n"
    "       nuvkirmo -V | --version             the version\n"
    "       nuvkirmo -h | --help                this text; COMMAND --help: a command's own\n"
    "\n"
    "  --open FORM   opens a form right after start: a form name (dirset, hidecntrolsetting,\n"
    "                ...), a menu entry (mnuProductInfo) or a help topic (help:3021)\n"
    "\n"
    "The Windows directory (where nuvkirmo.ini lives) is $WINDIR when set (it must exist),\n"
    "else $XDG_CONFIG_HOME/nuvkirmo. It names the program directory (the store); the first\n"
    "start makes that $XDG_DATA_HOME/nuvkirmo (~/.local/share/nuvkirmo).\n";

int Fail(const QString &text)
{
    QTextStream(stderr) << "nuvkirmo: " << text << Qt::endl;
    return kBadUsage;
}

// Without a display Qt would abort the process; say what to do instead.
bool DisplayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // On Unix other than macOS a display counts as available when any of the three variables is
    // non-empty; QT_QPA_PLATFORM alone suffices, so a platform such as offscreen passes. Other
    // systems are assumed to have one.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

int RunDesktop(int argc, char *argv[], const QString &openName)
{
    // Read before QApplication exists and handed to RunStartup.
    const QString startDir = QDir::currentPath();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("nuvkirmo"));
    // Closing the last window then does not end app.exec() by itself.
    app.setQuitOnLastWindowClosed(false);
    // Message boxes before the main window, dialogs and the help window all carry it.
    app.setWindowIcon(QIcon(nuv::ProgramIconPicture(32)));

    nuv::GuiPrompter prompter;
    nuv::Clock clock;
    // The prompter and clock are declared before ctx, so they are destroyed after it.
    nuv::AppContext ctx(prompter, clock);
    nuv::DesktopForms forms;
    ctx.setForms(&forms);
    nuv::SearchIndexUpdates searchUpdates;
    ctx.storeUpdates = &searchUpdates;
    // The handler closes every window and calls std::exit, which unwinds no stack: the locals of
    // this function, ctx included, are not destroyed.
    nuv::SetProgramEndHandler([](int status) {
        QApplication::closeAllWindows();
        std::exit(status);
    });

    // A ProgramEnd thrown during startup ends the program before any window, its status becoming
    // the exit code.
    try {
        nuv::RunStartup(ctx, startDir);
    } catch (const nuv::ProgramEnd &end) {
        return end.status;
    }

    nuv::MainWindow window(ctx);
    window.show(); // placed as it is first shown

    if (!openName.isEmpty()) {
        // Runs 300 ms after the event loop starts; openName is copied, while ctx and window live
        // until exec returns.
        QTimer::singleShot(300, &window, [&ctx, &window, openName] {
            nuv::RunGuarded(ctx, [&] {
                if (openName.startsWith(QLatin1String("help:"))) {
                    // help:3021 gives mid(5) = "3021", so topic 3021; text that is not a number
                    // gives 0.
                    ctx.forms().showHelp(ctx, openName.mid(5).toInt());
                } else if (const auto form = nuv::FormNamed(openName)) {
                    nuv::PrepareStandaloneForm(ctx, *form);
                    window.openForm(*form);
                } else if (QAction *entry = window.entry(openName); entry && entry->isEnabled()) {
                    entry->trigger();
                }
            });
        });
    }
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // A subcommand runs without a window and parses its own options.
    if (args.size() > 1 && args.at(1) == QLatin1String("patrol"))
        return nuv::RunHeadlessPatrol(argc, argv);
    if (args.size() > 1 && args.at(1) == QLatin1String("search"))
        return nuv::RunSearchCommand(argc, argv);
    if (args.size() > 1 && args.at(1) == QLatin1String("check"))
        return nuv::RunCheckCommand(argc, argv);

    // This parser knows only the desktop options, which is why the subcommands are dispatched
    // above it.
    QCommandLineParser parser;
    // Descriptions stay empty because kUsage, not the parser, supplies the help text.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("version")}, {});
    const QCommandLineOption listForms(QStringLiteral("list-forms"), {});
    const QCommandLineOption open(QStringLiteral("open"), {}, QStringLiteral("FORM"));
    parser.addOptions({help, version, listForms, open});
    if (!parser.parse(args))
        return Fail(parser.errorText() + QStringLiteral("\n") + QString::fromLatin1(kUsage));
    // Any positional argument, as in nuvkirmo foo, is taken for an unknown command.
    if (!parser.positionalArguments().isEmpty())
        return Fail(
            QStringLiteral("unknown command '%1'\n").arg(parser.positionalArguments().first()) +
            QString::fromLatin1(kUsage));
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        // What scripts and packages compare; the About box keeps the program's own name.
        std::fputs("nuvkirmo " NUV_VERSION "\n", stdout);
        return 0;
    }
    // Built only to ask which forms the desktop offers, listed in AllForms order.
    const nuv::DesktopForms table;
    if (parser.isSet(listForms)) {
        QTextStream out(stdout);
        for (nuv::Form f : nuv::AllForms())
            if (table.has(f))
                out << nuv::FormName(f) << '\n';
        return 0;
    }
    const QString openName = parser.value(open);
    if (parser.isSet(open)) {
        const auto form = nuv::FormNamed(openName);
        // A form must be in the table; help: and mnu names pass on their prefix alone and are
        // resolved only after startup.
        const bool known = (form && table.has(*form)) ||
                           openName.startsWith(QLatin1String("help:")) ||
                           openName.startsWith(QLatin1String("mnu"));
        if (!known)
            return Fail(
                QStringLiteral("no form named '%1' (see nuvkirmo --list-forms)").arg(openName));
    }
    // WINDIR, when set, must name an existing directory; when unset, nothing is checked here.
    if (!qEnvironmentVariableIsEmpty("WINDIR") && !nuv::DirExists(nuv::WindowsDirectory()))
        return Fail(nuv::kWindowsDirectoryMissing.text.arg(nuv::WindowsDirectory()));
    // Checked last, so help, version, the form list and option errors all work without a display.
    if (!DisplayAvailable())
        return Fail(QStringLiteral("no display to show the desktop program on; "
                                   "for a patrol without a window run 'nuvkirmo patrol'"));
    return RunDesktop(argc, argv, openName);
}
