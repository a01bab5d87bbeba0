// The command line of the real program: help and version on standard output, usage errors that
// name what is wrong on standard error with status 2, a Windows directory that is never made up,
// and the search's output for scripts.

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "e2e/demo_fixture.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::S;

// Each case runs the demo's program once. It checks the exit status, the first line of standard
// output against a pattern, and whether standard error contains a text.
TEST(CommandLineE2e, HelpVersionAndUsageErrors)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    struct Case {
        QStringList args;
        int exitCode;
        QString out; // a pattern for standard output's first line (empty: no output)
        QString err; // what standard error must hold (empty: nothing)
    };
    // The version line is "nuvkirmo" followed by three dot-separated numbers.
    const QString version = S("^nuvkirmo \\d+\\.\\d+\\.\\d+$");
    // The usage text is escaped and anchored only at the start, so the first line needs only to
    // begin with it.
    const auto usage = [](const char *command) {
        return S("^") + QRegularExpression::escape(S("usage: nuvkirmo ") + S(command));
    };
    // Help and version exit with 0 and write only to standard output. A usage error exits with 2,
    // writes nothing to standard output, and quotes the offending word. A --limit with no value
    // names '--limit' itself, and --since after --until names both dates.
    const Case cases[] = {
        {{S("--help")}, 0, usage("[--open FORM]"), {}},
        {{S("-h")}, 0, usage("[--open FORM]"), {}},
        {{S("patrol"), S("--help")}, 0, usage("patrol"), {}},
        {{S("patrol"), S("-h")}, 0, usage("patrol"), {}},
        {{S("search"), S("--help")}, 0, usage("search"), {}},
        {{S("search"), S("-h")}, 0, usage("search"), {}},
        {{S("check"), S("--help")}, 0, usage("check"), {}},
        {{S("check"), S("-h")}, 0, usage("check"), {}},
        {{S("--version")}, 0, version, {}},
        {{S("-V")}, 0, version, {}},
        {{S("--bogus")}, 2, {}, S("'bogus'")},
        {{S("bogus")}, 2, {}, S("'bogus'")},
        {{S("patrol"), S("--bogus")}, 2, {}, S("'bogus'")},
        {{S("patrol"), S("--answer"), S("maybe")},
         2,
         {},
         S("--answer takes yes or no, not 'maybe'")},
        {{S("patrol"), S("--timeout"), S("soon")}, 2, {}, S("--timeout")},
        {{S("patrol"), S("--wait=-1")}, 2, {}, S("--wait")},
        {{S("patrol"), S("again")}, 2, {}, S("'again'")},
        {{S("search"), S("栗"), S("--bogus")}, 2, {}, S("'bogus'")},
        {{S("search"), S("栗"), S("--kind"), S("letters")}, 2, {}, S("--kind")},
        {{S("search"), S("栗"), S("--since"), S("09/07/26")}, 2, {}, S("'09/07/26'")},
        {{S("search"), S("栗"), S("--until"), S("2026-13-01")}, 2, {}, S("--until")},
        {{S("search"), S("栗"), S("--since"), S("2026-09-08"), S("--until"), S("2026-09-01")},
         2,
         {},
         S("--since 2026-09-08 is after --until 2026-09-01")},
        {{S("search"), S("栗"), S("--limit"), S("many")}, 2, {}, S("'many'")},
        {{S("search"), S("栗"), S("--limit")}, 2, {}, S("'--limit'")},
        {{S("search"), S("栗"), S("--format"), S("xml")}, 2, {}, S("'xml'")},
        {{S("search")}, 2, {}, S("nothing to search for")},
        {{S("search"), S("--rebuild"), S("栗")}, 2, {}, S("--rebuild takes no query")},
        {{S("check"), S("--bogus")}, 2, {}, S("'bogus'")},
        {{S("check"), S("again")}, 2, {}, S("'again'")},
    };
    // SCOPED_TRACE prints the arguments of whichever case fails.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CommandRun run = demo.run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // An empty pattern means standard output must be empty.
        if (c.out.isEmpty()) {
            EXPECT_TRUE(run.out.isEmpty()) << run.out.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_FALSE(run.out.isEmpty());
            // Only the first output line is checked against the pattern.
            EXPECT_TRUE(run.out.first().contains(QRegularExpression(c.out)))
                << run.out.first().toStdString();
        }
        if (c.err.isEmpty())
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        else
            EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
        // A usage error is said with the usage, and before anything is read or written.
        if (c.exitCode == 2) {
            // Every case with status 2 must also print the usage line on standard error.
            EXPECT_TRUE(run.err.contains(S("usage: nuvkirmo"))) << run.err.toStdString();
        }
    }
}

// WINDIR points at a path inside a temporary directory that does not exist.
TEST(CommandLineE2e, AMissingWindowsDirectoryIsNamedAndNeverMade)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString missing = root.filePath(S("no/such/windows"));
    // The empty argument list starts the desktop program.
    const QStringList commands[] = {
        {S("patrol")}, {S("search"), S("栗")}, {S("check")}, {} /* the desktop program */};
    for (const QStringList &args : commands) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        QProcess p;
        // The system environment is copied with only WINDIR overridden, so nothing else changes
        // between runs.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("WINDIR"), missing);
        p.setProcessEnvironment(env);
        p.start(test::BuildPath(S("src/nuvkirmo")), args);
        // A 60-second wait keeps a hanging program from stalling the test forever.
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // The error message must name the missing path.
        EXPECT_TRUE(err.contains(missing)) << err.toStdString();
        // The path's first component is checked, so not even part of the path may have been
        // created.
        EXPECT_FALSE(QDir(root.filePath(S("no"))).exists());
    }
}

TEST(CommandLineE2e, SearchResultsForScripts)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const PatrolRun patrol = demo.patrol(); // the demo's store is filled by its first patrol
    ASSERT_EQ(patrol.exitCode, 0) << patrol.err.join(QLatin1Char('\n')).toStdString();
    // Both output formats run the same forum-only query, so their hits can be compared row by row.
    const QStringList query{S("search"), S("--kind"), S("forum")};
    const CommandRun json =
        demo.run(query + QStringList{S("--format"), S("json"), S("--limit"), S("0")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    // At least two hits are needed, so the cut run below asks for a limit of one or more.
    ASSERT_GE(json.out.size(), 2);
    const CommandRun tsv =
        demo.run(query + QStringList{S("--format"), S("tsv"), S("--limit"), S("0")});
    ASSERT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
    // The header line, then the same hits in the same order.
    ASSERT_EQ(tsv.out.size(), json.out.size() + 1);
    const QStringList header = tsv.out.first().split(QLatin1Char('\t'));
    EXPECT_EQ(header, (QStringList{S("author_id"), S("handle"), S("forum_code"), S("forum_name"),
                                   S("note"), S("response"), S("date"), S("title"), S("snippet")}));
    // Each JSON output line is a complete object of its own.
    for (qsizetype i = 0; i < json.out.size(); ++i) {
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(json.out[i].toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out[i].toStdString();
        // The TSV columns follow the header's order: author_id 0, forum_code 2, note 4, date 6.
        const QStringList fields = tsv.out[i + 1].split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), header.size()) << tsv.out[i + 1].toStdString();
        EXPECT_EQ(o.value(S("kind")).toString(), S("forum"));
        EXPECT_EQ(fields[0], o.value(S("author_id")).toString());
        EXPECT_EQ(fields[2], o.value(S("forum_code")).toString());
        EXPECT_EQ(fields[4].toInt(), o.value(S("note")).toInt());
        EXPECT_EQ(fields[6], o.value(S("date")).toString());
        EXPECT_FALSE(o.value(S("date")).toString().isEmpty());
        // Each hit's path must name an existing file.
        EXPECT_TRUE(QFile::exists(o.value(S("path")).toString()));
    }

    // A cut list says so on standard error; a list that fits says nothing.
    const qsizetype all = json.out.size();
    // A limit one below the full count cuts the list. Standard error then states the count it
    // stopped at.
    const CommandRun cut = demo.run(query + QStringList{S("--limit"), QString::number(all - 1)});
    EXPECT_EQ(cut.out.size(), all - 1);
    EXPECT_TRUE(cut.err.contains(S("%1件で打ち切りました").arg(all - 1))) << cut.err.toStdString();
    // A limit equal to the count loses nothing and writes nothing to standard error.
    const CommandRun whole = demo.run(query + QStringList{S("--limit"), QString::number(all)});
    EXPECT_EQ(whole.out.size(), all);
    EXPECT_TRUE(whole.err.isEmpty()) << whole.err.toStdString();
}

} // namespace
} // namespace nuv::e2e
