// The search of the real program over the demo: the index follows a headless patrol in the
// same run, and `nuvkirmo search` answers on the command line.

#include <QProcess>

#include <gtest/gtest.h>

#include "e2e/demo_fixture.h"
#include "search/search_index.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::S;

struct SearchRun {
    int exitCode = -1;
    QStringList out;
    QString err;
};

SearchRun Search(const Demo &demo, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINDIR"), demo.windows());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NUV_BINARY_DIR "/src/nuvkirmo"),
            QStringList{QStringLiteral("search")} + args);
    SearchRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "nuvkirmo search did not end";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out =
        QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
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
    const SearchRun built = Search(demo, {QStringLiteral("--rebuild")});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();
    EXPECT_TRUE(IndexedHits(demo, S("栗ご飯")).isEmpty());
    EXPECT_EQ(Search(demo, {S("栗ご飯")}).exitCode, 1);

    const PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();
    // The patrol's filing put the new messages into the index itself.
    const QStringList hits = IndexedHits(demo, S("栗ご飯"));
    ASSERT_EQ(hits.size(), 1);
    EXPECT_TRUE(hits.first().startsWith(demo.program(QStringLiteral("ryori/%"))));

    const SearchRun found =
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

} // namespace
} // namespace nuv::e2e
