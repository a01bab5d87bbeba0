// The main window: caption, counter, toolbar look and status texts, menu entries and the
// dialogs it opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include "app/ui/nuv_dialog.h"
#include "app/ui/text_list.h"
#include "app/writer_lock.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/guide_window.h"
#include "desktop/ui/help_window.h"
#include "desktop/ui/main_window.h"
#include "patrol/latest_results_choice.h"
#include "platform/run_lock.h"

#include "gui_support.h"
#include <QFontDatabase>

namespace nuv
{
namespace
{

using namespace nuv::test;

class MainWindowGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        env.ctx.setForms(&forms);
        // Startup runs before the window is built from the context.
        RunStartup(env.ctx);
        window = std::make_unique<MainWindow>(env.ctx);
        // The window is shown so that visibility, positions and window activation in the tests
        // behave as on screen.
        window->show();
    }
    // Puts a stand-in dialog for a form into the table and updates the window's entries.
    void stand(Form form, std::function<void()> act)
    {
        forms.setOpener(form, [act](AppContext &, QWidget *, FormCall &) { act(); });
        window->updateEntries();
    }
    // frmnewrept's stand-in: how it was left.
    void standLatest(std::function<LatestResultsEnd()> act)
    {
        forms.setOpener(Form::frmnewrept,
                        [act](AppContext &, QWidget *, FormCall &call) { call.result = act(); });
        window->updateEntries();
    }
    TestEnv env;
    DesktopForms forms;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowGuiTest, CaptionCounterAndActivation)
{
    EXPECT_EQ(window->objectName(), QStringLiteral("NUV_KIRMO"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("NUV Kirmo for ASCII net"));
    auto *count = Find<QLabel>(window.get(), QStringLiteral("lblcount"));
    ASSERT_TRUE(count);
    // With nothing unsent the counter says so in words instead of numbers.
    EXPECT_EQ(count->text(), QStringLiteral("未送信数　なし"));
    // Three rows of comment.dat count as three unsent posts; no mail is queued.
    const QString row =
        QStringLiteral("\"BASE\",\"f\",\"t\",\"a\",\"noup\",#2026-12-01#,\"x\",\"y\"");
    WriteAll(JoinPath(env.programDir(), QStringLiteral("comment.dat")), AnsiLines({row, row, row}));
    // The counter is read again when the window is activated; writing the file alone does not
    // change it.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_EQ(count->text(), QStringLiteral("未送信数　3 発言 / 0 電子メール"));
}

TEST_F(MainWindowGuiTest, ToolbarPressedLookAndStatusTexts)
{
    ToolImage *img = window->image(3);
    ASSERT_TRUE(img);
    int opened = 0;
    standLatest([&] {
        ++opened;
        return LatestResultsEnd::Left;
    });
    const QPoint rest = img->pos();
    // Pressing hides the dark line Line15, recolours the light line Line13 away from white and
    // moves the picture down, giving the pressed look.
    auto *dark = Find<QWidget>(window.get(), QStringLiteral("Line15"));
    auto *light = Find<QWidget>(window.get(), QStringLiteral("Line13"));
    ASSERT_TRUE(dark && light);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), img->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(img, &press);
    EXPECT_TRUE(img->isPressedLook());
    EXPECT_FALSE(dark->isVisible());
    EXPECT_NE(light->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_GT(img->y(), rest.y());
    // Released outside the picture: no click, but the picture is back where it was drawn.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-50, -50),
                        img->mapToGlobal(QPointF(-50, -50)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(img, &release);
    EXPECT_EQ(img->pos(), rest);
    EXPECT_TRUE(dark->isVisible());
    EXPECT_EQ(light->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(opened, 0);
    // Pressed again and released inside, the picture opens the form once and still returns to its
    // place.
    QApplication::sendEvent(img, &press);
    QMouseEvent inside(QEvent::MouseButtonRelease, QPointF(5, 5), img->mapToGlobal(QPointF(5, 5)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(img, &inside);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(img->pos(), rest);

    auto *status = Find<QLabel>(window.get(), QStringLiteral("lblstatus"));
    // Status texts for pictures 1 to 7, in that order, shown when the mouse moves over each
    // picture.
    const char16_t *texts[] = {u"通常巡回ｽｹｼﾞｭｰﾙに沿ってASCII netに接続します",
                               u"ﾗｲﾌﾞﾗﾘｰからのﾀﾞｳﾝﾛｰﾄﾞのためにASCII netに接続します",
                               u"ASCII netの未読ﾛｸﾞを参照します",
                               u"ASCII netの最新のﾛｸﾞを参照します",
                               u"ASCII netの過去のﾛｸﾞを参照します",
                               u"ASCII netの受信ﾒｰﾙを参照します",
                               u"ﾌｧｲﾙを指定してASCII netのﾛｸﾞを参照します"};
    for (int i = 1; i <= 7; ++i) {
        ToolImage *b = window->image(i);
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), b->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &move);
        EXPECT_EQ(status->text(), QString::fromUtf16(texts[i - 1])) << i;
    }
    QWidget *toolpict = Find<QWidget>(window.get(), QStringLiteral("toolpict"));
    // A move on toolpict itself rather than on a picture clears the status text.
    QMouseEvent bare(QEvent::MouseMove, QPointF(600, 10), toolpict->mapToGlobal(QPointF(600, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(toolpict, &bare);
    EXPECT_TRUE(status->text().isEmpty());
}

TEST_F(MainWindowGuiTest, EntriesOfLaterDialogsAreDisabledUntilConnected)
{
    // These entries are enabled from the start; mnuOwnPosts is not.
    for (const char *name : {"mnuDirSet", "mnuComm", "mnuQuit", "mnuHideterm", "mnuHelpIndex",
                             "mnuHelpContents", "mnuEnvInit", "mnuProductInfo"})
        EXPECT_TRUE(window->entry(QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(window->entry(QStringLiteral("mnuOwnPosts"))->isEnabled());
    EXPECT_EQ(window->entry(QStringLiteral("mnuQuit"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(window->entry(QStringLiteral("mnuQuit"))->text(), QStringLiteral("終了(&Q)..."));
    // The mail reader's entry with its two forms taken out of the table, and put back one by
    // one as stand-ins.
    forms.setOpener(Form::mailhistory, nullptr);
    forms.setOpener(Form::mailsel, nullptr);
    window->updateEntries();
    QAction *mail = window->entry(QStringLiteral("mnuMailView"));
    EXPECT_FALSE(mail->isEnabled());
    EXPECT_FALSE(window->image(6)->isAvailable());
    QStringList order;
    forms.setOpener(Form::mailhistory, [&](AppContext &, QWidget *, FormCall &call) {
        order << QStringLiteral("mailhistory");
        call.result = Done{};
    });
    window->updateEntries();
    EXPECT_FALSE(mail->isEnabled());
    // Once both forms are in the table the entry is enabled, and triggering it opens them in
    // order.
    stand(Form::mailsel, [&] { order << QStringLiteral("mailsel"); });
    EXPECT_TRUE(mail->isEnabled());
    EXPECT_TRUE(window->image(6)->isAvailable());
    mail->trigger();
    EXPECT_EQ(order, (QStringList{QStringLiteral("mailhistory"), QStringLiteral("mailsel")}));
}

TEST_F(MainWindowGuiTest, UnreadNotesAndProductInformation)
{
    int opened = 0;
    standLatest([&] { return ++opened == 2 ? LatestResultsEnd::Left : LatestResultsEnd::Closed; });
    QAction *unread = window->entry(QStringLiteral("mnuUnread"));
    // Without newrept.dat the entry only reports that the file is missing.
    unread->trigger();
    EXPECT_EQ(env.prompter.texts().last(),
              QStringLiteral("最新のｱｸｾｽ情報ﾌｧｲﾙが存在しませんでした。"));
    // An empty newrept.dat gives a different message with its own title, and the form is still not
    // opened.
    WriteAll(JoinPath(env.programDir(), QStringLiteral("newrept.dat")), "");
    unread->trigger();
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("最新のｱｸｾｽ結果が存在しませんでした。"));
    EXPECT_EQ(env.prompter.records.last().title, QStringLiteral("NUVからの問題提議"));
    EXPECT_EQ(opened, 0);
    // A file with one "FCOMP" row is enough for the form to open.
    WriteAll(JoinPath(env.programDir(), QStringLiteral("newrept.dat")), "\"FCOMP\"\r\n");
    unread->trigger();
    EXPECT_EQ(opened, 2); // again and again until it is left

    window->entry(QStringLiteral("mnuProductInfo"))->trigger();
    EXPECT_TRUE(
        env.prompter.texts().last().startsWith(QStringLiteral("NUV Kirmo ver1.00 release ")));
    // The product text ends with a CR LF pair.
    EXPECT_TRUE(env.prompter.texts().last().endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(env.prompter.records.last().title, QStringLiteral("NUVからの報告"));
}

TEST_F(MainWindowGuiTest, StartingTheTerminalAloneWithoutTheTerminal)
{
    // Without the terminal program in its directory, the entry opens nothing and names the
    // directory setting to check.
    RemoveFile(JoinPath(env.ctx.settings.terminalDir, TerminalExecutableName()));
    window->entry(QStringLiteral("mnuHideterm"))->trigger();
    EXPECT_EQ(env.prompter.texts().last(),
              QStringLiteral("秀termのディレクトリー指定が正しくありません。「設定-環境設定-"
                             "ディレクトリーの指定」を確認してください。"));
    EXPECT_EQ(env.prompter.records.last().title, QStringLiteral("NUVからの問題提示"));
}

// While another run (a timer's patrol) holds the program directory, the entries that would
// change it say who has it and open nothing; reading goes on.
TEST_F(MainWindowGuiTest, EntriesThatWriteWaitForAnotherRunAndReadingDoesNot)
{
    // The lock on the writer lock file is taken in this process, so the message names this
    // process's ID with the holder's name and time.
    RunLock other(JoinPath(env.programDir(), kWriterLockFile));
    ASSERT_TRUE(
        other.tryLock(QStringLiteral("nuvkirmo patrol"), QStringLiteral("2026-12-14 06:30:00")));
    int patrols = 0, results = 0;
    stand(Form::junkaicmnt, [&] { ++patrols; });
    standLatest([&] {
        ++results;
        return LatestResultsEnd::Left;
    });
    // mnuConnect would change the directory, so while the lock is held its form is not opened and
    // a notice prompt is shown.
    window->entry(QStringLiteral("mnuConnect"))->trigger();
    EXPECT_EQ(patrols, 0);
    EXPECT_TRUE(env.prompter.texts().last().contains(
        QStringLiteral("nuvkirmo patrol（プロセス %1、2026-12-14 06:30:00から）")
            .arg(QCoreApplication::applicationPid())))
        << env.prompter.texts().last().toStdString();
    EXPECT_EQ(env.prompter.records.last().title, QStringLiteral("NUVからの通告"));

    WriteAll(JoinPath(env.programDir(), QStringLiteral("newrept.dat")), "\"FCOMP\"\r\n");
    // The unread entry only reads, so it opens its form despite the lock.
    window->entry(QStringLiteral("mnuUnread"))->trigger();
    EXPECT_EQ(results, 1);

    other.unlock();
    // After unlock the entry runs its form and releases the lock when it ends, which the second
    // tryLock shows.
    window->entry(QStringLiteral("mnuConnect"))->trigger();
    EXPECT_EQ(patrols, 1);
    // The lock went with the entry's end: a timer's patrol can have it now.
    EXPECT_TRUE(other.tryLock(QStringLiteral("nuvkirmo patrol"), {}));
}

TEST_F(MainWindowGuiTest, HelpOpensAtTheContextOfTheDialog)
{
    WhenModal(QStringLiteral("frmenvironmentinit"), [&](QDialog *d) {
        // The dialog's help button opens the help window at the context the dialog gives, a topic
        // that mentions the install state.
        Find<QPushButton>(d, QStringLiteral("swhelp"))->click();
        d->reject();
    });
    window->entry(QStringLiteral("mnuEnvInit"))->trigger();
    ASSERT_TRUE(forms.helpWindow());
    EXPECT_EQ(forms.helpWindow()->currentContext(), 3065);
    EXPECT_TRUE(forms.helpWindow()->currentHtml().contains(QStringLiteral("導入状況")));
    // The topic list follows the topic shown, and a row chosen there is shown.
    auto *topics = Find<TextList>(forms.helpWindow(), QStringLiteral("helptopics"));
    // The topic list selects the row of the shown topic; choosing row 0 shows context 0 and
    // choosing the row again shows the dialog's topic.
    const int shownRow = topics->selectedRow();
    EXPECT_GT(shownRow, 0);
    topics->selectRow(0);
    EXPECT_EQ(forms.helpWindow()->currentContext(), 0);
    topics->selectRow(shownRow);
    EXPECT_EQ(forms.helpWindow()->currentContext(), 3065);
    // The contents entry shows topic 3000 and moves the list's selection off the earlier row.
    window->entry(QStringLiteral("mnuHelpContents"))->trigger();
    EXPECT_EQ(forms.helpWindow()->currentContext(), 3000);
    EXPECT_NE(topics->selectedRow(), shownRow);
    EXPECT_EQ(forms.helpWindow()->windowTitle(), QStringLiteral("NUV Kirmoのヘルプ"));

    // F1 does what the help button does, from whichever control has the focus.
    WhenModal(QStringLiteral("frmenvironmentinit"), [&](QDialog *d) {
        d->activateWindow();
        // The key goes to the focus widget, so the dialog must be active first; F1 then opens the
        // same topic as the help button.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QWidget *focus = d->focusWidget() ? d->focusWidget() : d;
        QTest::keyClick(focus, Qt::Key_F1);
        d->reject();
    });
    window->entry(QStringLiteral("mnuEnvInit"))->trigger();
    EXPECT_EQ(forms.helpWindow()->currentContext(), 3065);
}

TEST_F(MainWindowGuiTest, ShutdownStoresThePositionAndSaves)
{
    window->move(150, 90);
    const QPoint at = window->pos();
    window->close();
    // Closing stores the position as a leading space and the coordinate times 15, and writes it to
    // nuvkirmo.ini in the windows directory.
    EXPECT_EQ(env.ctx.settings.ileft, QStringLiteral(" ") + QString::number(at.x() * 15));
    const QStringList ini = ReadLines(JoinPath(env.windowsDir(), QStringLiteral("nuvkirmo.ini")));
    EXPECT_TRUE(ini.contains(QStringLiteral("itop= ") + QString::number(at.y() * 15)));
}

TEST_F(MainWindowGuiTest, HelpNamesEveryToolbarPictureAndMenuKey)
{
    HelpFile help;
    ASSERT_TRUE(help.load(test::SourcePath(QStringLiteral("data/install/nuvkirmo.hlp"))));
    const HelpTopic *overview = help.find(3000);
    ASSERT_TRUE(overview);
    static const QRegularExpression toolbar(QStringLiteral("<ol id=\"toolbar\">(.*?)</ol>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // The overview topic's toolbar list must have one item per label named Image followed by
    // digits.
    const QRegularExpressionMatch list = toolbar.match(overview->html);
    ASSERT_TRUE(list.hasMatch());
    const qsizetype pictures =
        window->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Image\\d+$"))).size();
    EXPECT_EQ(list.captured(1).count(QStringLiteral("<li>")), pictures);
    // Every action that has a shortcut must have that key text, in portable form, in the overview
    // topic.
    for (const QAction *a : window->findChildren<QAction *>()) {
        const QString key = a->shortcut().toString(QKeySequence::PortableText);
        if (!key.isEmpty()) {
            EXPECT_TRUE(overview->html.contains(key)) << key.toStdString();
        }
    }
    const HelpTopic *search = help.find(3900);
    ASSERT_TRUE(search);
    // The search topic names the search entry's shortcut.
    EXPECT_TRUE(search->html.contains(window->entry(QStringLiteral("mnuSearch"))
                                          ->shortcut()
                                          .toString(QKeySequence::PortableText)));
}

TEST(HelpFileTest, EveryContextNumberHasATopicWithText)
{
    HelpFile help;
    ASSERT_TRUE(help.load(test::SourcePath(QStringLiteral("data/install/nuvkirmo.hlp"))));
    // Every context number in this list must have a topic with a title.
    const int contexts[] = {3000,  3003,  3004,  3011,  3019,  3021,  3022,  3023,  3024,  3025,
                            3026,  3027,  3028,  3029,  3032,  3033,  3034,  3036,  3037,  3038,
                            3040,  3041,  3042,  3043,  3044,  3047,  3050,  3055,  3056,  3059,
                            3060,  3063,  3065,  3900,  8000,  14001, 17003, 18000, 19000, 20000,
                            21000, 22000, 23000, 24000, 25000, 26000, 27000, 31000, 32000};
    static const QRegularExpression heading(QStringLiteral("<h1[^>]*>.*?</h1>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    for (int c : contexts) {
        const HelpTopic *t = help.find(c);
        ASSERT_TRUE(t) << c;
        EXPECT_FALSE(t->title.isEmpty()) << c;
        // More than its title: what the window is for and what its buttons do.
        EXPECT_FALSE(QString(t->html).remove(heading).remove(tags).trimmed().isEmpty()) << c;
    }
    // A link between topics leads to a topic of the file.
    static const QRegularExpression link(QStringLiteral("href=\"help:(\\d+)\""));
    // Each "help:" link in any topic must lead to a topic of the same file.
    for (const HelpTopic &t : help.topics()) {
        QRegularExpressionMatchIterator it = link.globalMatch(t.html);
        while (it.hasNext()) {
            const int target = it.next().captured(1).toInt();
            EXPECT_TRUE(help.find(target)) << t.context << " -> " << target;
        }
    }
}

} // namespace
} // namespace nuv

namespace nuv
{
namespace
{

TEST(SettingsFontTest, MissingFamilyFallsBackToAJapaneseFont)
{
    test::App();
    AppSettings s;
    // The family is expected to be missing here, so the font falls back to a family that lists
    // Japanese support.
    s.fonttype = QStringLiteral("ＭＳ ゴシック");
    s.fontsize = QStringLiteral("13.8");
    const QFont f = SettingsFont(s);
    EXPECT_NE(f.family(), s.fonttype);
    EXPECT_TRUE(QFontDatabase::families(QFontDatabase::Japanese).contains(f.family()))
        << f.family().toStdString();
    // The size string is taken as a fractional point size.
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 13.8);
    s.fonttype = QStringLiteral("system");
    // "system" means the application's font family.
    EXPECT_EQ(SettingsFont(s).family(), QApplication::font().family());
}

// The guide is found beside the program (a build folder) before the installed one, and every
// page and picture its pages link to is there.
TEST(UserGuideTest, FoundWhereTheProgramRunsAndItsLinksHold)
{
    App();
    QTemporaryDir root;
    const QString bin = JoinPath(root.path(), QStringLiteral("bin"));
    const QString installed =
        JoinPath(root.path(), QStringLiteral("share/nuvkirmo/guide/index.md"));
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(QFileInfo(installed).path()));
    // Nothing in either place gives an empty path.
    EXPECT_TRUE(FindUserGuide(bin).isEmpty());
    WriteAll(installed, "# x\n");
    // The installed guide is found through the folder beside bin, returned as a cleaned path.
    EXPECT_EQ(FindUserGuide(bin), QDir::cleanPath(installed));
    ASSERT_TRUE(QDir().mkpath(JoinPath(bin, QStringLiteral("guide"))));
    WriteAll(JoinPath(bin, QStringLiteral("guide/index.md")), "# x\n");
    // A guide under bin/guide wins over the installed one.
    EXPECT_EQ(FindUserGuide(bin), JoinPath(bin, QStringLiteral("guide/index.md")));

    const QDir guide(SourcePath(QStringLiteral("docs/guide")));
    // Captures a markdown link target up to a "#" fragment; targets containing "://" are skipped,
    // so only local pages and pictures are checked.
    static const QRegularExpression link(QStringLiteral(R"(\]\(([^)#\s]+)(#[^)]*)?\))"));
    for (const QString &page : guide.entryList({QStringLiteral("*.md")}, QDir::Files)) {
        const QString text = QString::fromUtf8(ReadAll(guide.filePath(page)));
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (target.contains(QLatin1String("://")))
                continue;
            EXPECT_TRUE(QFileInfo::exists(guide.filePath(target)))
                << page.toStdString() << " -> " << target.toStdString();
        }
    }

    // The guide window opens index.md and shows its text.
    GuideWindow window(guide.filePath(QStringLiteral("index.md")));
    window.show();
    auto *view = Find<QTextBrowser>(&window, QStringLiteral("guideview"));
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("NUV Kirmo")));
    EXPECT_EQ(window.currentPage(), guide.filePath(QStringLiteral("index.md")));
}

} // namespace
} // namespace nuv
