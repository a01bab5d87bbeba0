// The search of the real program over the demo: the index follows a headless patrol in the
// same run, and `nuvkirmo search` answers on the command line.

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "e2e/demo_context.h"
#include "search/search_flows.h"
#include "search/search_index.h"
#include "search/search_messages.h"
#include "search/ui/search_form_dialog.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::Click;
using nuv::test::Find;
using nuv::test::GarblePostingsPage;
using nuv::test::S;
using nuv::test::WhenModal;

CommandRun Search(const Demo &demo, const QStringList &args)
{
    return demo.run(QStringList{QStringLiteral("search")} + args);
}

// The hits the index holds for a word, without bringing the index up to date first.
QStringList IndexedHits(const Demo &demo, const QString &word)
{
    SearchIndex index(demo.program());
    EXPECT_EQ(index.open(), SearchIndex::State::Ready);
    SearchQuery q;
    q.text = word;
    QStringList out;
    auto c = index.find(q);
    SearchHit h;
    while (c->next(h))
        out << h.path;
    return out;
}

TEST(SearchE2e, APatrolFilesIntoTheIndexAndTheCommandLineFindsIt)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const CommandRun built = Search(demo, {QStringLiteral("--rebuild")});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();
    EXPECT_TRUE(IndexedHits(demo, S("栗ご飯")).isEmpty());
    EXPECT_EQ(Search(demo, {S("栗ご飯")}).exitCode, 1);

    const PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();
    // The patrol's filing put the new messages into the index itself.
    const QStringList hits = IndexedHits(demo, S("栗ご飯"));
    ASSERT_EQ(hits.size(), 1);
    EXPECT_TRUE(hits.first().startsWith(demo.program(QStringLiteral("ryori/%"))));

    const CommandRun found =
        Search(demo, {S("栗ご飯"), QStringLiteral("--kind"), QStringLiteral("forum"),
                      QStringLiteral("--forum"), QStringLiteral("ryori")});
    ASSERT_EQ(found.exitCode, 0) << found.err.toStdString();
    ASSERT_EQ(found.out.size(), 1);
    const QStringList fields = found.out.first().split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 6) << found.out.first().toStdString();
    EXPECT_EQ(fields.at(0), QStringLiteral("forum"));
    EXPECT_EQ(fields.at(3), QStringLiteral("2026-09-07"));
    EXPECT_TRUE(fields.at(4).startsWith(QStringLiteral("sak40400"))) << fields.at(4).toStdString();
    EXPECT_TRUE(fields.at(5).startsWith(hits.first() + QLatin1Char(':')));
    // The index needed no catch-up: nothing said on standard error.
    EXPECT_TRUE(found.err.isEmpty()) << found.err.toStdString();

    EXPECT_EQ(
        Search(demo, {S("栗ご飯"), QStringLiteral("--kind"), QStringLiteral("mail")}).exitCode, 1);
    EXPECT_EQ(Search(demo, {S("栗"), QStringLiteral("--kind"), QStringLiteral("letters")}).exitCode,
              2);
    EXPECT_EQ(
        Search(demo, {S("栗"), QStringLiteral("--since"), QStringLiteral("09/07/26")}).exitCode, 2);
    EXPECT_EQ(Search(demo, {}).exitCode, 2);
    EXPECT_EQ(Search(demo, {S("栗"), QStringLiteral("--bogus")}).exitCode, 2);
}

TEST(SearchE2e, ADamagedPageOfTheIndexIsMendedByTheSearchThatMeetsIt)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(Search(demo, {QStringLiteral("--rebuild")}).exitCode, 0);

    // Garbage over the first page of the postings: the file still opens and follows the store.
    ASSERT_TRUE(GarblePostingsPage(SearchIndexPath(demo.program())));

    const CommandRun mended = Search(demo, {S("栗ご飯")});
    EXPECT_EQ(mended.exitCode, 0) << mended.err.toStdString();
    EXPECT_EQ(mended.out.size(), 1);
    EXPECT_TRUE(mended.err.contains(kIndexRebuiltText)) << mended.err.toStdString();
    const CommandRun again = Search(demo, {S("栗ご飯")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, mended.out);
    EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();
}

// In the desktop program the hit opens in the forum reader's message window, whose 前へ/後へ walk
// the other responses of the note around it.
TEST(SearchE2e, AHitOpensInTheMessageWindow)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    ASSERT_EQ(demo.patrol().exitCode, 0);
    DemoContext desk(demo);

    QString body;
    bool canStep = false;
    QElapsedTimer waited;
    waited.start();
    // The handed-over query is searched once the dialog is up (the demo had no index, so it is
    // made first) and the hits stream in: look again later until they are all there, so that
    // the search is never held up under this check.
    std::function<void(QDialog *)> whenFound = [&](QDialog *d) {
        auto *grid = Find<QTableView>(d, QStringLiteral("lstresult"));
        auto *dialog = static_cast<FrmsearchDialog *>(d);
        if ((grid->model()->rowCount() == 0 || !dialog->model().finished()) &&
            waited.elapsed() < 60000) {
            QTimer::singleShot(50, d, [&whenFound, d] { whenFound(d); });
            return;
        }
        if (grid->model()->rowCount() != 1) {
            ADD_FAILURE() << Find<QLabel>(d, QStringLiteral("lblstatus"))->text().toStdString();
            d->reject();
            return;
        }
        grid->selectRow(0);
        WhenModal(QStringLiteral("cmntnote"), [&](QDialog *m) {
            body = Find<QPlainTextEdit>(m, QStringLiteral("cmntTxt"))->toPlainText();
            canStep = Find<QPushButton>(m, QStringLiteral("swprecmnt"))->isEnabled() ||
                      Find<QPushButton>(m, QStringLiteral("swaftercmnt"))->isEnabled();
            Click(m, "swend");
        });
        Click(d, "swopen");
        d->reject();
    };
    WhenModal(QStringLiteral("frmsearch"), whenFound);
    OpenSearch(desk.ctx, S("栗ご飯"));
    EXPECT_TRUE(body.contains(S("栗ご飯"))) << body.toStdString();
    EXPECT_TRUE(canStep);
}

} // namespace
} // namespace nuv::e2e
