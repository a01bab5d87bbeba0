// The sent history from the main window: the grid, the 未受領 filter and reading a sent mail
// again in the mail display.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "gui_support.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// Flattens the grid row by row, joining cells with '|', so a whole grid compares as one list;
// empty cells keep their place, as in mail3's row, which ends with '|'.
QStringList GridRows(QTableView *grid)
{
    QStringList rows;
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Opens the sent history from the main window, checks the grid and the 未受領 toggle, then reads the
// mails again in the nested mail display.
TEST(SentHistoryGuiTest, ListingWithTheFilterAndReadingAgain)
{
    App();
    TestEnv env;
    MakeValidTree(env);
    DesktopForms forms;
    env.ctx.setForms(&forms);
    MainWindow window(env.ctx);
    const QString pd = env.programDir();
    // Only net00001 has a handle in userid.dat, so net00002's row shows 該当なし.
    WriteAll(JoinPath(pd, QStringLiteral("userid.dat")),
             AnsiLines({S("\"net00001\",\"さくら\",\"rcv\"")}));
    // The user IDs in email.dat carry a trailing space, and it is kept both in the grid and in the
    // display's netid label.
    WriteAll(JoinPath(pd, QStringLiteral("email.dat")),
             AnsiLines({S("\"net00001 \",\"mail1.txt\",\"一\",\"rcv\",\"2026-12-01\""),
                        S("\"net00001 \",\"mail2.txt\",\"二\",\"send\",\"2026-12-02\""),
                        S("\"net00002 \",\"mail3.txt\",\"三\",\"nosend\",\"2026-12-03\"")}));
    // Whether the service gave each sent mail back; mail3 has not gone out yet.
    WriteAll(JoinPath(pd, QStringLiteral("sentchk.dat")),
             AnsiLines({S("\"mail\",\"mail1.txt\",\"net00001 \",\"一\",\"2026-12-01\",0,"
                          "\"seen\",0,0,\"rcvchk\""),
                        S("\"mail\",\"mail2.txt\",\"net00001 \",\"二\",\"2026-12-02\",0,"
                          "\"unseen\",0,0,\"\"")}));
    // Each comment file holds only its own name, so the display's text shows which mail it has
    // open.
    for (const char *f : {"mail1.txt", "mail2.txt", "mail3.txt"})
        WriteAll(JoinPath(pd, QStringLiteral("comment/") + QLatin1String(f)),
                 AnsiLines({QLatin1String(f)}));
    // Counts both modal windows, so that seen == 2 proves the nested mail display really opened.
    int seen = 0;
    WhenModal(QStringLiteral("sendmailsel"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("送信電子メールの選択"));
        auto *grid = Find<QTableView>(d, QStringLiteral("grdmaillist"));
        ASSERT_TRUE(grid);
        QStringList headers;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(headers, (QStringList{S("送信日"), S("ﾕｰｻﾞｰID"), S("ハンドル"), S("タイトル"),
                                        S("状況"), S("確認")}));
        // The 状況 column follows email.dat's status field. The 確認 column follows sentchk.dat:
        // "seen" shows as 確認済み（開封確認）, "unseen" as まだ確認できません, and mail3, which has no sentchk line,
        // stays empty.
        EXPECT_EQ(GridRows(grid),
                  (QStringList{S("2026-12-01|net00001 |さくら|一|受領済|確認済み（開封確認）"),
                               S("2026-12-02|net00001 |さくら|二|送信済|まだ確認できません"),
                               S("2026-12-03|net00002 |該当なし|三|未送信|")}));
        auto *filter = Find<QPushButton>(d, QStringLiteral("swmijuryo"));
        EXPECT_EQ(filter->text(), S("未受領(&R)"));
        // The filter toggles: the first click narrows the grid to two rows, and the second brings
        // back all three.
        filter->click();
        EXPECT_EQ(GridRows(grid).size(), 2);
        filter->click();
        EXPECT_EQ(GridRows(grid).size(), 3);
        // Row 1 is mail2, so the display opens on 二.
        grid->selectRow(1);
        WhenModal(QStringLiteral("mailshow"), [&](QDialog *show) {
            ++seen;
            EXPECT_EQ(Find<QLabel>(show, QStringLiteral("netid"))->text(), S("net00001 "));
            EXPECT_EQ(Find<QLabel>(show, QStringLiteral("handle"))->text(), S("さくら"));
            EXPECT_EQ(Find<QLabel>(show, QStringLiteral("ttlcmnt"))->text(), S("二"));
            EXPECT_TRUE(Find<QPlainTextEdit>(show, QStringLiteral("mailtxt"))
                            ->toPlainText()
                            .startsWith(S("mail2.txt\n")));
            // Back moves to mail1, and two Nexts reach mail3, the last mail, where Next is
            // disabled.
            Find<QPushButton>(show, QStringLiteral("swmailback"))->click();
            EXPECT_EQ(Find<QLabel>(show, QStringLiteral("ttlcmnt"))->text(), S("一"));
            Find<QPushButton>(show, QStringLiteral("swmailnext"))->click();
            Find<QPushButton>(show, QStringLiteral("swmailnext"))->click();
            EXPECT_EQ(Find<QLabel>(show, QStringLiteral("ttlcmnt"))->text(), S("三"));
            EXPECT_FALSE(Find<QPushButton>(show, QStringLiteral("swmailnext"))->isEnabled());
            show->reject();
        });
        // Opens the display modally on the selected row; the handler for it was registered just
        // above.
        Find<QPushButton>(d, QStringLiteral("swemailsel"))->click();
        d->reject();
    });
    // The menu entry opens sendmailsel modally, and the handler above runs inside it.
    window.entry(QStringLiteral("mnuSentMail"))->trigger();
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(env.prompter.records.isEmpty());
    // env was declared before the local DesktopForms and so outlives it; clearing the pointer
    // stops env.ctx holding it after forms is gone.
    env.ctx.setForms(nullptr);
}

} // namespace
} // namespace nuv
