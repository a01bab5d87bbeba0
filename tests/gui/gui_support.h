#pragma once

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

#include "app/app_context.h"
#include "app/settings.h"
#include "desktop/startup.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

namespace nuv::test
{

// The one application object of the GUI tests (offscreen platform).
inline QApplication &App()
{
    static int argc = 1;
    static char name[] = "test_gui";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        // The screen the windows were laid out for: 1024x768, as the smallest a user may have.
        static QTemporaryFile screens;
        if (screens.open()) {
            screens.write(R"({"screens": [{"name": "offscreen", "x": 0, "y": 0,
                "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            screens.flush();
            qputenv("QT_QPA_PLATFORM",
                    "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

template <typename T> T *Find(QWidget *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

// Clicks the push button of that control name (a failure when there is none).
inline void Click(QWidget *root, const char *name)
{
    auto *b = Find<QPushButton>(root, QLatin1String(name));
    ASSERT_TRUE(b) << name;
    b->click();
}

// Waits (from inside the event loop of a modal dialog about to open) for the modal widget
// named `formName`, then runs `act` on it. Each call handles one opening; `count`, when given,
// counts the openings handled.
inline void WhenModal(const QString &formName, std::function<void(QDialog *)> act,
                      int *count = nullptr, int triesLeft = 500)
{
    QTimer::singleShot(5, [=] {
        QDialog *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == formName && top->isVisible() && top->isModal())
                w = qobject_cast<QDialog *>(top);
        }
        if (w) {
            if (count)
                ++*count;
            act(w);
            return;
        }
        if (triesLeft > 0)
            WhenModal(formName, act, count, triesLeft - 1);
    });
}

// Calls `seen` with each widget shown while it lives, as it is shown (a window shown and gone
// again within one call is seen too, which polling from a timer could miss).
class ShownWindows : public QObject
{
public:
    explicit ShownWindows(std::function<void(QWidget *)> seen) : m_seen(std::move(seen))
    {
        App().installEventFilter(this);
    }
    ~ShownWindows() override { App().removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            m_seen(static_cast<QWidget *>(watched));
        return false;
    }

private:
    std::function<void(QWidget *)> m_seen;
};

// The working tree that start-up accepts: the program's and the terminal's executables, the
// help file, and hideterm.ini naming our directories, with the host entry and a script directory.
inline void MakeValidTree(TestEnv &env, bool withHost = true)
{
    const AppSettings &s = env.ctx.settings;
    WriteAll(JoinPath(s.programDir, ProgramExecutableName()), "x");
    WriteAll(JoinPath(s.terminalDir, TerminalExecutableName()), "x");
    QFile::copy(SourcePath(QStringLiteral("data/install/nuvkirmo.hlp")),
                JoinPath(s.programDir, QStringLiteral("nuvkirmo.hlp")));
    for (const char *f : {"tellist.txt", "nuvkrmo1.scr", "nuvkrmo2.scr"})
        QFile::copy(SourcePath(QStringLiteral("data/install/")) + QLatin1String(f),
                    JoinPath(s.programDir, QLatin1String(f)));
    const QString scripts = env.path(QStringLiteral("scripts"));
    MakeDir(scripts);
    QStringList ini{QStringLiteral("[Env]"),
                    QStringLiteral("ExeDir=") + s.terminalDir,
                    QStringLiteral("UploadPath=") + s.uploadDir,
                    QStringLiteral("LogPath=") + s.logDir,
                    QStringLiteral("DownloadPath=") + s.downloadDir,
                    QStringLiteral("ScriptPath=") + scripts,
                    QStringLiteral("[HostList]"),
                    QStringLiteral("Other=1")};
    if (withHost) {
        ini << QStringLiteral("NUVASCII=2") << QString() << QStringLiteral("[NUVASCII]")
            << QStringLiteral("Baudrate=19200") << QStringLiteral("DialNo=0355550101")
            << QStringLiteral("DialNo2=0355550102") << QStringLiteral("ScriptFile=NUVKRMO.SCR");
    } else {
        ini << QString() << QStringLiteral("[Other]") << QStringLiteral("Baudrate=2400");
    }
    WriteAll(JoinPath(env.windowsDir(), QStringLiteral("hideterm.ini")), AnsiLines(ini));
    env.ctx.settings.userid = QStringLiteral("ABC12345");
    env.ctx.settings.centerscreen = QStringLiteral("off");
    SetFreshSettingValues(env.ctx);
    SaveSettings(env.ctx); // the first save reports the missing file: not part of the test
    env.prompter.clear();
}

} // namespace nuv::test
