// The search dialog from the main window: words typed, results coming in, and a result opened
// in the message window of its reader with the found response current.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "app/table_model.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "gui_support.h"
#include "search/search_form.h"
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

} // namespace
} // namespace nuv
