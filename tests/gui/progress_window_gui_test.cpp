#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "app/store_updates.h"
#include "bench/bench_support.h"
#include "desktop/ui/form_table.h"
#include "forumlog/forumlog_messages.h"
#include "forumlog/log_registration.h"
#include "gui/gui_support.h"
#include "patrol/patrol_messages.h"
#include "patrol/post_session.h"
#include "patrol/ui/session_dialog.h"

using namespace nuv;
using namespace nuv::test;

TEST(ProgressWindow, FollowsTheMarkerThenFilesAndCloses)
{
    App();
    TestEnv env;
    const QString marker = env.ctx.settings.logDir + QStringLiteral("/nuv.txt");
    JunkaicontDialog progress(env.ctx, SessionWindowWork::Session, nullptr);
    EXPECT_EQ(progress.objectName(), QStringLiteral("junkaicont"));
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("巡回経過表示"));
    auto *label = Find<QLabel>(&progress, QStringLiteral("lblforum"));
    ASSERT_NE(label, nullptr);

    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.last() != label->text())
            seen << label->text();
    });
    watch.start(5);
    // The terminal: connects after a moment and hangs up a moment later.
    QTimer::singleShot(60, [&] { WriteAll(marker, "x"); });
    QTimer::singleShot(200, [&] { QFile::remove(marker); });

    EXPECT_EQ(progress.run().wait, WaitResult::Finished);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(seen.first(), QStringLiteral("ASCII netに接続しています"));
    EXPECT_TRUE(seen.contains(QStringLiteral("ASCII netからログを取得しています")));
    EXPECT_EQ(progress.labelText(), QStringLiteral("状況コードを設定します"));
    // The processing ran: the latest results exist and the closing message was shown.
    EXPECT_TRUE(QFile::exists(env.programDir() + QStringLiteral("/newrept.dat")));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{QStringLiteral("フォーラム登録情報の作成が完了しました。")});
}

TEST(ProgressWindow, ClosingItGivesUpAWaitThatNeverEnds)
{
    App();
    TestEnv env;
    JunkaicontDialog progress(env.ctx, SessionWindowWork::Session, nullptr);
    QTimer::singleShot(80, [&] { progress.reject(); });
    const SessionEnd end = progress.run();
    EXPECT_EQ(end.wait, WaitResult::Cancelled);
    EXPECT_FALSE(end.offerResults);
    EXPECT_FALSE(QFile::exists(env.programDir() + QStringLiteral("/newrept.dat")));
}

namespace
{

// Hears nothing, but makes the filing hand what it holds to the store every few megabytes, as
// in the program, so that a stopped filing has note logs to put back.
struct QuietListener : StoreUpdates {
    void storeChanged(AppContext &, const QStringList &) override {}
};

// A session's captures as the terminal leaves them: a small forum FA, then a large FB (its size
// NUV_FILING_TEST_MB megabytes, a few by default; 200 shows a large filing).
struct LargeFiling {
    TestEnv env;
    QuietListener listener;

    LargeFiling()
    {
        const qint64 mb = qEnvironmentVariableIntValue("NUV_FILING_TEST_MB") > 0
                              ? qEnvironmentVariableIntValue("NUV_FILING_TEST_MB")
                              : 12;
        env.ctx.storeUpdates = &listener;
        WriteAll(env.programDir() + QStringLiteral("/forum.dat"),
                 "\"FA\",\"Ay\",1,\"none\",\"2026-12-13\"\r\n"
                 "\"FB\",\"Bee\",1,\"none\",\"2026-12-13\"\r\n");
        WriteAll(env.ctx.settings.uploadDir + QStringLiteral("/nuvforum.txt"),
                 "FA,FA.log\r\nFB,FB.log\r\nbye\r\n");
        bench::WriteForumCapture(env.ctx.settings.logDir + QStringLiteral("/FA.log"), "FA",
                                 qint64(1) << 19);
        bench::WriteForumCapture(env.ctx.settings.logDir + QStringLiteral("/FB.log"), "FB",
                                 mb << 20);
    }

    // Every file of the run's directories, by its path under the root, with the root's path in
    // the files (the latest-result list) written as "ROOT".
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> out;
        const QString root = env.root.path();
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            out.insert(path.mid(root.size()),
                       ReadAll(path).replace(root.toUtf8(), QByteArrayLiteral("ROOT")));
        }
        return out;
    }
};

// The files that differ between two snapshots (missing on one side, or other bytes): a short
// message where a failure would otherwise print whole stores.
QStringList Differences(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b)
{
    QStringList out;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!b.contains(it.key()) || b.value(it.key()) != it.value())
            out << it.key();
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            out << it.key();
    return out;
}

// Stops the filing as soon as it reaches a stage whose text names the forum.
class StopAtStage : public Progress
{
public:
    explicit StopAtStage(QString code) : m_code(std::move(code)) {}
    void stage(const QString &text) override { m_stop = m_stop || text.contains(m_code); }
    void step(qint64, qint64, ProgressUnit) override {}
    bool stopRequested() const override { return m_stop; }

private:
    QString m_code;
    bool m_stop = false;
};

} // namespace

// The filing runs off the window's thread: the window's timers fire and its bar repaints while a
// large capture is filed, and キャンセル in the middle of it puts the store back as it was before
// that capture, keeps the capture, and the next run files it: the store ends as after a filing
// that was never stopped.
TEST(ProgressWindow, FilingKeepsTheWindowAliveAndCancelPutsTheStepBack)
{
    App();
    // What the store holds after a filing that ran through, and after one stopped between FA
    // and FB.
    LargeFiling whole;
    ASSERT_TRUE(RunPostSession(whole.env.ctx).written);
    const QMap<QString, QByteArray> filedWhole = whole.files();
    LargeFiling half;
    StopAtStage stopAtFb(QStringLiteral("(FB)"));
    ASSERT_TRUE(RunPostSession(half.env.ctx, stopAtFb).stopped);
    const QMap<QString, QByteArray> filedFa = half.files();
    ASSERT_FALSE(Differences(filedFa, filedWhole).isEmpty());

    LargeFiling run;
    const QString marker = run.env.ctx.settings.logDir + QStringLiteral("/nuv.txt");
    JunkaicontDialog progress(run.env.ctx, SessionWindowWork::Session, nullptr);
    auto *bar = Find<QProgressBar>(&progress, QStringLiteral("prgfiling"));
    auto *cancel = Find<QPushButton>(&progress, QStringLiteral("cmdcancel"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(cancel, nullptr);

    // The window's life while it files: ticks of a timer, paintings of the bar, the bar's
    // values. Past three quarters (inside FB, which takes most of the bytes) Cancel is pressed.
    int ticks = 0;
    int paints = 0;
    QList<int> values;
    bool filing = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ticks += filing ? 1 : 0; });
    tick.start(10);
    struct PaintCount : QObject {
        int &count;
        explicit PaintCount(int &c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            count += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } paintCount(paints);
    bar->installEventFilter(&paintCount);
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        if (v <= 0)
            return;
        filing = true;
        values << v;
        if (v >= 750 && cancel->isEnabled())
            cancel->click();
    });
    QTimer::singleShot(30, [&] { WriteAll(marker, "x"); });
    QTimer::singleShot(120, [&] { QFile::remove(marker); });

    const SessionEnd end = progress.run();
    EXPECT_EQ(end.wait, WaitResult::Finished);
    EXPECT_TRUE(end.filingStopped);
    EXPECT_GE(ticks, 2);
    EXPECT_GE(paints, 2);
    ASSERT_GE(values.size(), 3);
    EXPECT_LT(values.first(), 750);
    EXPECT_GE(values.last(), 750);
    EXPECT_LT(values.last(), 1000);

    // As before FB: FA filed, FB's capture kept as it came, and the user told what is left.
    EXPECT_EQ(Differences(run.files(), filedFa), QStringList());
    ASSERT_FALSE(run.env.prompter.records.isEmpty());
    const QString told = run.env.prompter.records.last().text;
    EXPECT_TRUE(told.startsWith(kFilingStopped)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\r\nFB\r\n"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("\r\nFA\r\n"))) << told.toStdString();

    // The next run (before a session, or at the start) files the rest in the progress window:
    // nothing lost, nothing twice.
    DesktopForms forms;
    run.env.ctx.setForms(&forms);
    // Stopped again at once, nothing more is filed and no session may start over the captures.
    WhenModal(QStringLiteral("junkaicont"), [](QDialog *d) { d->reject(); });
    EXPECT_FALSE(FilingCaughtUp(run.env.ctx));
    EXPECT_EQ(Differences(run.files(), filedFa), QStringList());
    QString shown;
    WhenModal(QStringLiteral("junkaicont"),
              [&](QDialog *d) { shown = Find<QLabel>(d, QStringLiteral("lblforum"))->text(); });
    EXPECT_TRUE(FilingCaughtUp(run.env.ctx));
    run.env.ctx.setForms(nullptr);
    EXPECT_TRUE(shown == kFilingResumed || shown.contains(QStringLiteral("(FB)")))
        << shown.toStdString();
    EXPECT_EQ(Differences(run.files(), filedWhole), QStringList());
}

// The log registration of three files runs in one frmupdate window: its bar counts the bytes
// over all of them beside the file at work, the window's timers run meanwhile, and キャンセル
// during the first file stops the run before the second. The first is registered; the others
// stay listed in forumsetting, nothing of them is in the store, and the user is told which.
TEST(ProgressWindow, RegistrationOfSeveralFilesCountsThemAndStopsBetweenTwo)
{
    App();
    TestEnv env;
    SetFreshSettingValues(env.ctx);
    const QString dir = env.ctx.settings.logDir;
    const QString a = dir + QStringLiteral("/a.log");
    const QString b = dir + QStringLiteral("/b.log");
    const QString c = dir + QStringLiteral("/c.log");
    bench::WriteForumCapture(a, "FA", qint64(4) << 20);
    bench::WriteForumCapture(b, "FB", qint64(64) << 10);
    bench::WriteForumCapture(c, "FC", qint64(64) << 10);
    DesktopForms forms;
    env.ctx.setForms(&forms);
    LogRegistration reg(env.ctx);
    reg.logs = {a, b, c};

    // What the window shows while it runs, read by a timer of the window's thread.
    int ticks = 0;
    QStringList counts;
    QStringList files;
    bool pressed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QDialog *d = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("frmupdate") && top->isVisible())
                d = qobject_cast<QDialog *>(top);
        if (!d)
            return;
        ++ticks;
        auto *bar = Find<QProgressBar>(d, QStringLiteral("prgupdate"));
        auto *cancel = Find<QPushButton>(d, QStringLiteral("cmdcancel"));
        const QString file = Find<QLabel>(d, QStringLiteral("lblfilename"))->text();
        if (files.isEmpty() || files.last() != file)
            files << file;
        if (bar->value() > 0 && (counts.isEmpty() || counts.last() != bar->format()))
            counts << bar->format();
        if (!pressed && bar->value() > 0 && cancel->isEnabled()) {
            pressed = true;
            cancel->click();
        }
    });
    watch.start(5);

    EXPECT_FALSE(reg.registerAll());
    env.ctx.setForms(nullptr);
    EXPECT_TRUE(pressed);
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(files, QStringList{a});
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_TRUE(counts.first().startsWith(QStringLiteral("1/3ファイル  ")))
        << counts.first().toStdString();
    // The bytes of all three files (4 MB and twice 64 KB, in whole megabytes up).
    EXPECT_TRUE(counts.first().endsWith(QStringLiteral("/5MB"))) << counts.first().toStdString();

    EXPECT_EQ(reg.logs, (QStringList{b, c}));
    const QByteArray table = ReadAll(env.programDir() + QStringLiteral("/forum.dat"));
    EXPECT_TRUE(table.contains("\"FA\""));
    EXPECT_FALSE(table.contains("\"FB\""));
    EXPECT_FALSE(QFileInfo::exists(env.programDir() + QStringLiteral("/FB")));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{kRegistrationStopped.text + b + QLatin1Char('\r') + c});
}
