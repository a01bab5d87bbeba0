#include <QAction>
#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include "app/app_context.h"
#include "app/startup.h"
#include "app/ui/desktop.h"
#include "app/ui/gui_prompter.h"
#include "app/ui/help_window.h"
#include "app/ui/main_window.h"
#include "app/ui/nuv_dialog.h"
#include "patrol/headless_patrol.h"
#include "platform/clock.h"

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << nuv::kProgramVersion << Qt::endl;
            return 0;
        }
    }
    // Headless subcommands run without a window.
    if (argc > 1 && qstrcmp(argv[1], "patrol") == 0)
        return nuv::RunHeadlessPatrol(argc, argv);

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("nuvkirmo"));
    app.setQuitOnLastWindowClosed(false);

    nuv::GuiPrompter prompter;
    nuv::Clock clock;
    nuv::AppContext ctx(prompter, clock);
    nuv::HelpViewer help(ctx);
    nuv::InstallDesktopHooks(ctx);
    nuv::SetProgramEndHandler([](int status) {
        QApplication::closeAllWindows();
        std::exit(status);
    });

    try {
        nuv::RunStartup(ctx, nuv::DesktopStartupHooks(ctx));
    } catch (const nuv::ProgramEnd &end) {
        return end.status;
    }

    nuv::MainWindow window(ctx);
    nuv::ConnectDesktopDialogs(ctx, window);
    window.show();
    window.placeWindow();

    // "--open FORM" opens one of the main window's dialogs right after start (demos and the
    // screenshot script); "--open help:3021" shows a help topic, "--open mnuProductInfo" runs a
    // menu entry.
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--open"));
    if (at > 0 && at + 1 < args.size()) {
        const QString form = args.at(at + 1);
        QTimer::singleShot(300, &window, [&ctx, &window, form] {
            nuv::RunGuarded(ctx, [&] {
                if (form.startsWith(QLatin1String("help:")))
                    nuv::ShowHelp(ctx, form.mid(5).toInt());
                else if (window.opener(form))
                    window.open(form);
                else if (QAction *entry = window.entry(form); entry && entry->isEnabled())
                    entry->trigger(); // a menu entry by its name, e.g. mnuProductInfo
            });
        });
    }
    return app.exec();
}
