// The threads that read store files for the search index: files come back in the order asked,
// whole and numbered as one thread would number them, and every message is in the postings
// once, however the workers shared the files and the postings were handed over.

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "search/index_reader.h"
#include "support/test_support.h"

namespace nuv
{
namespace
{

using test::S;

// A note log of `count` messages of note `note`, each with the word "w<note>x<k>" in its body.
QByteArray NoteLog(int note, int count)
{
    QStringList lines;
    for (int k = 0; k < count; ++k) {
        lines << QStringLiteral(" Note %1 料理の部屋(COOK)").arg(note);
        lines << (k == 0 ? QStringLiteral("[ BASENOTE ]")
                         : QStringLiteral("[ RESPONSE: %1 of %2 ]").arg(k).arg(count - 1));
        lines << QStringLiteral("Title: t");
        lines << QStringLiteral("Bytes: 10 Author:net00001(さくら)  Date :  Sun    03/30/97 21:05");
        lines << QStringLiteral("w%1x%2 鍋").arg(note).arg(k) << QString();
    }
    return test::AnsiLines(lines);
}

QString LogName(int i)
{
    return QStringLiteral("%01") + QString::number(100 + i) + QStringLiteral(".log");
}

class IndexReaderTest : public ::testing::Test
{
protected:
    IndexJob write(const QString &name, const QByteArray &bytes)
    {
        const QString rel = QStringLiteral("COOK/") + name;
        const QString path = JoinPath(env.programDir(), rel);
        MakeDir(JoinPath(env.programDir(), QStringLiteral("COOK")));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return {path, rel, StoreKind::Forum, 0, bytes.size(), {}};
    }
    test::TestEnv env;
};

TEST_F(IndexReaderTest, FilesComeBackInOrderWithIdsOfTheirOwnAndPostingsForAll)
{
    // Many files and a postings limit so small that every file hands its postings over.
    std::vector<IndexJob> jobs;
    std::vector<int> counts;
    for (int i = 0; i < 60; ++i) {
        counts.push_back(1 + i % 7);
        jobs.push_back(write(LogName(i), NoteLog(i, counts.back())));
    }
    jobs.push_back({JoinPath(env.programDir(), QStringLiteral("COOK/%gone.log")),
                    QStringLiteral("COOK/%gone.log"),
                    StoreKind::Forum,
                    0,
                    10,
                    {}});

    IndexReader reader(jobs, 1000, 1);
    std::vector<std::unique_ptr<GramPostings>> postings;
    QMap<qint64, QString> wordOf; // every id given, with the word of its message
    qint64 lastId = 999;
    for (size_t i = 0; i < reader.size(); ++i) {
        ReadFile f = reader.take(i);
        if (f.postings)
            postings.push_back(std::move(f.postings));
        if (i == jobs.size() - 1) {
            EXPECT_FALSE(f.readable);
            continue;
        }
        ASSERT_TRUE(f.readable);
        EXPECT_EQ(f.bytes, jobs[i].length);
        ASSERT_EQ(int(f.messages.size()), counts[i]) << i;
        EXPECT_EQ(f.after.lines, 6 * counts[i]);
        // The ids follow the order of the files, whatever worker read them.
        EXPECT_EQ(f.firstId, lastId + 1);
        for (size_t k = 0; k < f.messages.size(); ++k) {
            const StoredMessage &m = f.messages[k];
            EXPECT_EQ(m.line, qint64(6 * k + 1));
            EXPECT_EQ(m.response, int(k));
            EXPECT_TRUE(m.searched.isEmpty()); // the text went into the postings
            wordOf.insert(f.firstId + qint64(k), QStringLiteral("w%1x%2").arg(i).arg(k));
            lastId = f.firstId + qint64(k);
        }
    }
    postings.push_back(reader.finish());
    EXPECT_EQ(reader.nextId(), lastId + 1);

    // Each message's own word leads to it, and to it alone; the shared word to every message.
    QMap<GramKey, std::vector<qint64>> lists;
    for (const auto &p : postings)
        p->forEach([&](const GramPostings::List &l) {
            ASSERT_TRUE(DecodePostings(l.first, l.deltas, lists[l.key]));
        });
    auto holding = [&](const QString &word) {
        std::vector<qint64> ids;
        bool firstKey = true;
        for (const KeyRange &k : WordKeys(word)) {
            std::vector<qint64> l = lists.value(k.from);
            std::sort(l.begin(), l.end());
            if (firstKey) {
                ids = l;
            } else {
                std::vector<qint64> both;
                std::set_intersection(ids.begin(), ids.end(), l.begin(), l.end(),
                                      std::back_inserter(both));
                ids.swap(both);
            }
            firstKey = false;
        }
        return ids;
    };
    for (auto it = wordOf.cbegin(); it != wordOf.cend(); ++it) {
        const std::vector<qint64> ids = holding(it.value());
        EXPECT_TRUE(std::find(ids.begin(), ids.end(), it.key()) != ids.end())
            << it.value().toStdString();
    }
    std::vector<qint64> all = holding(S("鍋"));
    EXPECT_EQ(all.size(), size_t(wordOf.size()));
    EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end());
}

TEST_F(IndexReaderTest, WhatWasAddedAfterTheFileWasLookedAtIsLeftForLater)
{
    const QByteArray first = NoteLog(1, 2);
    IndexJob job = write(QStringLiteral("%01226.log"), first + NoteLog(1, 3));
    job.length = first.size();
    IndexReader reader({job}, 1, qint64(1) << 20);
    const ReadFile f = reader.take(0);
    EXPECT_EQ(f.bytes, first.size());
    EXPECT_EQ(f.messages.size(), size_t(2));
    EXPECT_EQ(f.tail, TailHashOf(QByteArrayView(first).last(std::min(kTailBytes, f.bytes))));
}

TEST_F(IndexReaderTest, StoppingHalfWayLeavesNoWorkerBehind)
{
    std::vector<IndexJob> jobs;
    for (int i = 0; i < 100; ++i)
        jobs.push_back(write(LogName(i), NoteLog(i, 3)));
    IndexReader reader(jobs, 1, qint64(1) << 20);
    EXPECT_EQ(reader.take(0).messages.size(), size_t(3));
    // The reader goes out of scope with 99 files untaken: its workers stop and are joined.
}

TEST(StoreScanTest, AMessageEndsBeforeTheBlankLinesAfterIt)
{
    // Blank lines after a message belong to nobody, whatever blanks they hold; a line of
    // anything else is the message's last, and a CR LF in the body is read as one line end.
    const QByteArray body = NoteLog(1, 1).chopped(2); // without its empty last line
    const struct {
        QByteArray after;
        qsizetype extra; // bytes of `after` that still belong to the message
    } cases[] = {
        {"\r\n", 0},
        {" \t\r\n\x0b\x0c\r\n", 0},
        {test::Ansi(S("　")) + "\r\n", 0},
        {" x\r\n\r\n", 4},
        {"\x01\r\n", 3},
        {"\x81\r\n", 3},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = body + c.after + NoteLog(2, 1);
        ScanState state;
        std::vector<StoredMessage> found;
        ScanStoreBytes(StoreKind::Forum, QStringLiteral("COOK/%01226.log"), bytes, 0, state,
                       [&](StoredMessage &&m) { found.push_back(std::move(m)); });
        ASSERT_EQ(found.size(), size_t(2)) << c.after.toHex().toStdString();
        EXPECT_EQ(found[0].length, body.size() + c.extra) << c.after.toHex().toStdString();
        EXPECT_FALSE(found[0].searched.contains(QLatin1Char('\r')));
    }
}

} // namespace
} // namespace nuv
