// What a headless patrol fetched on the demo is read in the desktop program: the latest results,
// the forum's note list, the note's responses and one message.

#include <QPlainTextEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include "app/ui/text_list.h"
#include "e2e/demo_context.h"
#include "gui/gui_support.h"
#include "patrol/latest_results.h"
#include "patrol/patrol_flows.h"
#include "reader/ui/note_choice_dialogs.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::Click;
using nuv::test::Find;
using nuv::test::S;
using nuv::test::WhenModal;

TEST(ReadingAfterAPatrol, LatestResultsDownToAMessage)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    // The patrol has to succeed first so that there are latest results to read.
    ASSERT_EQ(demo.patrol().exitCode, 0);
    DemoContext run(demo);
    AppContext &ctx = run.ctx;

    QStringList seen;
    QString message;
    // Each window's handler is registered inside its parent's handler, before the click that opens
    // it; each one appends its object name to seen, so the walk's order can be checked at the end.
    WhenModal(QStringLiteral("frmnewrept"), [&](QDialog *d) {
        seen << d->objectName();
        auto *list = Find<TextList>(d, QStringLiteral("lstnewrept"));
        ASSERT_TRUE(list);
        int forumRow = -1;
        // Picks the first row that mentions the 料理 forum; -1 means no row matched, and the
        // assertion prints the rows.
        for (int i = 0; i < list->count() && forumRow < 0; ++i) {
            if (list->item(i).contains(S("料理")))
                forumRow = i;
        }
        ASSERT_GE(forumRow, 0) << list->items().join(u'|').toStdString();
        list->selectRow(forumRow);
        WhenModal(QStringLiteral("hypernotes"), [&](QDialog *h) {
            seen << h->objectName();
            auto *notes = Find<NoteList>(h, QStringLiteral("NOTELIST"));
            ASSERT_TRUE(notes);
            ASSERT_GT(notes->count(), 0);
            notes->selectRow(0);
            WhenModal(QStringLiteral("titlesel"), [&](QDialog *t) {
                seen << t->objectName();
                auto *grid = Find<QTableView>(t, QStringLiteral("grdtitle"));
                ASSERT_TRUE(grid);
                ASSERT_GT(grid->model()->rowCount(), 0);
                grid->selectRow(0);
                WhenModal(QStringLiteral("cmntnote"), [&](QDialog *m) {
                    seen << m->objectName();
                    message = Find<QPlainTextEdit>(m, QStringLiteral("cmntTxt"))->toPlainText();
                    Click(m, "swend");
                });
                // SWOK opens the selected title's message; after it closes, SWCAN closes the title
                // list.
                Click(t, "SWOK");
                Click(t, "SWCAN");
            });
            Click(h, "SWNOTEOK");
            Click(h, "SWNOTECAN");
        });
        // Once the notes window closes, the latest results come up again; this second handler
        // cancels them and ends the chain.
        WhenModal(QStringLiteral("frmnewrept"), [&](QDialog *again) {
            seen << again->objectName();
            Click(again, "swnewreptcan");
        });
        Click(d, "swnewreptsel");
    });
    // Runs the whole walk and returns only after the last window has closed.
    ShowLatestResults(ctx);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmnewrept"), QStringLiteral("hypernotes"),
                                 QStringLiteral("titlesel"), QStringLiteral("cmntnote"),
                                 QStringLiteral("frmnewrept")}));
    EXPECT_FALSE(message.trimmed().isEmpty());
    // No prompt may appear anywhere along the walk.
    EXPECT_TRUE(run.prompter.records.isEmpty()) << run.prompter.texts().join(u'\n').toStdString();
}

} // namespace
} // namespace nuv::e2e
