// The search dialog from the main window: words typed, results coming in, and a result opened
// in the message window of its reader with the found response current.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include "app/table_model.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "forumlog/note_store.h"
#include "gui_support.h"
#include "search/search_form.h"
#include "search/search_index.h"
#include "search/search_messages.h"
#include "search/ui/search_form_dialog.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

QByteArray Message(int response, const char *body)
{
    QStringList lines{
        QString(), S(" Note 5 料理の部屋(COOK)"),
        response == 0 ? QStringLiteral("[ BASENOTE ]")
                      : QStringLiteral("[ RESPONSE: %1 of 9 ]").arg(response),
        S("Title: 土鍋"),
        S("Bytes: 100 Author:net0000%1(ひと%1)  Date :  Sun    12/1%1/26 21:05").arg(response)};
    lines << S(body);
    return AnsiLines(lines);
}

TEST(SearchGuiTest, AFoundResponseOpensInTheMessageWindow)
{
    App();
    TestEnv env;
    MakeValidTree(env);
    const QString log = JoinPath(env.programDir(), QStringLiteral("COOK/%50526.log"));
    MakeDir(JoinPath(env.programDir(), QStringLiteral("COOK")));
    WriteAll(log, Message(0, "土鍋を買いました") + Message(1, "おめでとう") +
                      Message(2, "土鍋でごはんを炊くと美味しい") + Message(3, "同感です"));

    DesktopForms forms;
    env.ctx.setForms(&forms);
    // The split for reading and the message window are stand-ins: the split gives the note
    // with its three responses, the window notes which response it was opened on and whether
    // 前へ and 後へ have somewhere to go.
    forms.setOpener(Form::frmlogshow, [](AppContext &ctx, QWidget *, FormCall &) {
        ctx.reader.view.reset(true, {});
        LogNote note;
        note.number = 5;
        ctx.reader.view.notes.append(note);
        for (int r = 1; r <= 3; ++r) {
            LogResponse response;
            response.note = 1;
            response.number = r;
            ctx.reader.view.responses.append(response);
        }
    });
    QStringList shown;
    forms.setOpener(Form::cmntnote, [&](AppContext &ctx, QWidget *, FormCall &) {
        const LogView &v = ctx.reader.view;
        const QList<int> slots = v.responsesOf(v.currentNote);
        const qsizetype at = slots.indexOf(v.currentResponse);
        shown << QStringLiteral("%1 %2 prev:%3 next:%4")
                     .arg(ctx.reader.ReaderLogPath)
                     .arg(v.response(v.currentResponse).number)
                     .arg(at > 0)
                     .arg(at >= 0 && at + 1 < slots.size());
    });
    MainWindow window(env.ctx);
    QAction *entry = window.entry(QStringLiteral("mnuSearch"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    ASSERT_TRUE(entry->isEnabled());

    int rows = -1;
    QString status;
    WhenModal(QStringLiteral("frmsearch"), [&](QDialog *d) {
        Find<QLineEdit>(d, QStringLiteral("txtquery"))->setText(S("ごはん"));
        Click(d, "swsearch");
        auto *dialog = static_cast<FrmsearchDialog *>(d);
        for (int i = 0; i < 200 && !dialog->model().finished(); ++i)
            QApplication::processEvents();
        auto *grid = Find<QTableView>(d, QStringLiteral("lstresult"));
        rows = grid->model()->rowCount();
        status = Find<QLabel>(d, QStringLiteral("lblstatus"))->text();
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("5/2"));
        EXPECT_EQ(grid->model()->index(0, 4).data().toString(),
                  S("土鍋で【ごはん】を炊くと美味しい"));
        Click(d, "swopen");
        d->reject();
    });
    entry->trigger();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(status, S("1件見つかりました。"));
    EXPECT_EQ(env.prompter.texts(),
              QStringList({S("検索用の索引がなかったので、ログから作りました。")}));
    EXPECT_EQ(shown, QStringList({log + QStringLiteral(" 2 prev:1 next:1")}));
    env.ctx.setForms(nullptr);
}

// A store of many small note logs, so that a build of the index takes a while; only the last
// speaks of ごはん.
void WriteManyNotes(TestEnv &env, int notes)
{
    const QString dir = JoinPath(env.programDir(), QStringLiteral("COOK"));
    MakeDir(dir);
    for (int n = 1; n <= notes; ++n) {
        QByteArray text = Message(0, n == notes ? "土鍋でごはんを炊きました" : "土鍋を買いました");
        text.replace(" Note 5 ", QStringLiteral(" Note %1 ").arg(n).toLatin1());
        WriteAll(JoinPath(dir, NoteLogName(n, QStringLiteral("12/10/26"))), text);
    }
}

// キャンセル during a build of the index (the first one, made by a search, and 索引再作成):
// the build stops at a file boundary, the side file goes, the index is as before the build (none,
// or the old one byte for byte), the status line says the index was not finished, and the next
// search answers from a whole index.
TEST(SearchGuiTest, AStoppedIndexBuildLeavesTheIndexAsItWasAndTheNextSearchWorks)
{
    App();
    const int kNotes = 3000;
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first build" : "rebuild");
        TestEnv env;
        WriteManyNotes(env, kNotes);
        const QString index = SearchIndexPath(env.programDir());
        QByteArray before;
        if (!first) {
            SearchIndex built(env.programDir());
            ASSERT_TRUE(built.rebuild());
            built.close();
            before = ReadAll(index);
        }
        FrmsearchDialog d(env.ctx, QString());
        d.show();
        auto *bar = Find<QProgressBar>(&d, QStringLiteral("prgindex"));
        auto *cancel = Find<QPushButton>(&d, QStringLiteral("cmdcancel"));
        ASSERT_TRUE(bar && cancel);
        EXPECT_FALSE(cancel->isVisible());
        // Pressed as soon as the bar moves; the window's timer runs meanwhile.
        bool pressed = false;
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
            if (!pressed && v > 0 && cancel->isVisible() && cancel->isEnabled()) {
                pressed = true;
                cancel->click();
            }
        });
        int ticks = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] { ++ticks; });
        watch.start(5);
        Find<QLineEdit>(&d, QStringLiteral("txtquery"))->setText(S("土鍋"));
        Click(&d, first ? "swsearch" : "swrebuild");
        watch.stop();
        ASSERT_TRUE(pressed);
        EXPECT_GE(ticks, 2);
        EXPECT_FALSE(cancel->isVisible());
        EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("lblstatus"))->text(), kIndexStoppedText);
        EXPECT_TRUE(env.prompter.texts().isEmpty())
            << env.prompter.texts().join(S("|")).toStdString();
        EXPECT_FALSE(FileExists(JoinPath(env.programDir(), QStringLiteral("nuvsearch.build"))));
        if (first)
            EXPECT_FALSE(FileExists(index));
        else
            EXPECT_EQ(ReadAll(index), before);

        // The next search: builds the missing index whole (and says so), or takes the old one;
        // either holds the last note.
        Find<QLineEdit>(&d, QStringLiteral("txtquery"))->setText(S("ごはん"));
        Click(&d, "swsearch");
        for (int i = 0; i < 200 && !d.model().finished(); ++i)
            QApplication::processEvents();
        ASSERT_EQ(d.model().results.size(), 1);
        EXPECT_EQ(d.model().results[0].hit.note, kNotes);
        EXPECT_EQ(env.prompter.texts(),
                  first ? QStringList{S("検索用の索引がなかったので、ログから作りました。")}
                        : QStringList{});
        d.reject();
    }
}

// Long index work met by a search runs off the window's thread, counted where the window shows
// it: bringing the index up to date with many new logs (the status line names the update and
// counts the files), and the rebuild of an index found damaged while the results come in (the
// bar counts, the window's timer runs meanwhile, and the results come from the new index).
TEST(SearchGuiTest, IndexWorkMetBySearchRunsWithTheWindowAliveAndCounted)
{
    App();
    const int kNotes = 3000;
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "update");
        TestEnv env;
        WriteManyNotes(env, damaged ? kNotes : 10);
        const QString index = SearchIndexPath(env.programDir());
        {
            SearchIndex built(env.programDir());
            ASSERT_TRUE(built.rebuild());
        }
        if (damaged)
            ASSERT_TRUE(GarblePostingsPage(index));
        else
            WriteManyNotes(env, kNotes); // the ten written again, and the rest new

        FrmsearchDialog d(env.ctx, QString());
        d.show();
        auto *bar = Find<QProgressBar>(&d, QStringLiteral("prgindex"));
        auto *status = Find<QLabel>(&d, QStringLiteral("lblstatus"));
        // What the window shows while it works, read by its own timer.
        int ticksAtWork = 0;
        QStringList counted;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!bar->isVisible())
                return;
            ++ticksAtWork;
            if (bar->value() > 0 && bar->value() < 1000)
                counted << status->text();
        });
        watch.start(2);
        Find<QLineEdit>(&d, QStringLiteral("txtquery"))->setText(S("ごはん"));
        Click(&d, "swsearch");
        for (int i = 0; i < 200 && !d.model().finished(); ++i)
            QApplication::processEvents();
        watch.stop();

        EXPECT_GE(ticksAtWork, 2);
        ASSERT_FALSE(counted.isEmpty());
        const QString stage = damaged ? kIndexBuildingText : kIndexUpdatingText;
        EXPECT_TRUE(counted.first().startsWith(stage + QLatin1Char(' ')))
            << counted.first().toStdString();
        EXPECT_TRUE(counted.first().endsWith(QStringLiteral("/%1ファイル").arg(kNotes)))
            << counted.first().toStdString();
        ASSERT_EQ(d.model().results.size(), 1);
        EXPECT_EQ(d.model().results[0].hit.note, kNotes);
        EXPECT_EQ(status->text(), S("1件見つかりました。"));
        EXPECT_EQ(env.prompter.texts(), damaged ? QStringList{kIndexDamaged.text} : QStringList{});
        d.reject();
    }
}

} // namespace
} // namespace nuv
