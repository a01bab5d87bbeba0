// The search index over the store: what a query finds, how the index follows the store (the
// filing's notices, its own catch-up, a missing or broken index file), and opening a hit.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/app_context.h"
#include "forumlog/splitter.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "registry/forum_table.h"
#include "search/hit_texts.h"
#include "search/index_updates.h"
#include "search/search_flows.h"
#include "search/search_form.h"
#include "search/search_index.h"
#include "search/search_messages.h"
#include "search/store_scan.h"
#include "support/reading_store.h"
#include "support/test_support.h"

namespace nuv
{
namespace
{

using test::Ansi;
using test::FormRecorder;
using test::S;
using test::TestEnv;

using Msg = test::StoreMessage;

// A store laid out as the filing leaves it.
struct Store {
    TestEnv env;
    QString P = env.programDir();

    QString forumLog(const QString &dir, const QString &name)
    {
        MakeDir(JoinPath(P, dir));
        return JoinPath(JoinPath(P, dir), name);
    }
    void append(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(bytes);
    }
    void file(const QString &dir, const QString &name, const QString &title, const QString &code,
              const QList<Msg> &msgs)
    {
        QByteArray bytes;
        for (const Msg &m : msgs)
            bytes += test::ForumMessageBytes(title, code, m);
        append(forumLog(dir, name), bytes);
    }

    void registerForum(const QString &code, const QString &title)
    {
        AppendRecords(ForumTable::path(env.ctx),
                      {ForumEntry{code, title, QStringLiteral("always"), {}, {}}.recordLine()});
    }
    // Files a forum capture holding these messages, as a patrol does after its session.
    CaptureFiling fileCapture(const QByteArray &messages)
    {
        const QString capture = JoinPath(env.ctx.settings.logDir, QStringLiteral("capture.log"));
        test::WriteAll(capture, QByteArray("TRIP> read\r\n") + messages + "TRIP> ");
        return SplitForumLog(env.ctx, capture);
    }

    // Two forums, a mail log and a notice log.
    void fill()
    {
        file(QStringLiteral("COOK"), QStringLiteral("%01226.log"), S("料理の部屋"),
             QStringLiteral("COOK"),
             {{1, 0, "net00001", "さくら", "03/30/97", "鍋の季節",
               "今日の料理は鍋です。\n具は白菜。"},
              {1, 1, "net00002", "たろう", "03/31/97", "Re:鍋の季節",
               "写真を撮りました。料理の写真です。"},
              {1, 2, "net00003", "はなこ", "04/02/97", "Re:鍋の季節", "理料ではなく、料 理です"},
              {1, 3, "net00002", "たろう", "04/05/97", "Rice",
               "My new Rice Cooker works. 炊飯器 A型"}});
        file(QStringLiteral("TRIP"), QStringLiteral("%00226.log"), S("旅の広場"),
             QStringLiteral("TRIP"),
             {{2, 0, "net00004", "じろう", "12/10/26", "京都", "京都の写真と料理"},
              {2, 1, "net00001", "さくら", "12/11/26", "Re:京都", "a cat sat"}});
        MakeDir(JoinPath(P, QStringLiteral("mail")));
        append(JoinPath(P, QStringLiteral("mail/%97-03.log")),
               test::AnsiLines({QStringLiteral("ASCII net mail"), QString(),
                                QStringLiteral("From: ABC12345 (Taro)"),
                                QStringLiteral("To: MYID0001"), QStringLiteral("Subject: hello"),
                                QStringLiteral("Date: 97/03/30"), QString(), S("こんにちは"),
                                QString(), QStringLiteral("From: XYZ00001 (Hana)"),
                                QStringLiteral("To: MYID0001"), S("Subject: 料理教室"),
                                QStringLiteral("Date: 97/03/31"), QString(), S("炊飯器の使い方"),
                                QStringLiteral("#")}));
        MakeDir(JoinPath(P, QStringLiteral("sysinfo")));
        append(JoinPath(P, QStringLiteral("sysinfo/%97-03.log")),
               test::AnsiLines({QStringLiteral("Information"), S("Title: 保守のお知らせ"),
                                QStringLiteral("Bytes: 120  Date: 97/03/30"),
                                S("保守作業で止まります"), QStringLiteral("#")}));
    }
};

// Every hit of a query as "kind source number", in the order found.
QStringList Find(SearchIndex &index, const SearchQuery &q)
{
    QStringList out;
    auto c = index.find(q);
    SearchHit h;
    while (c->next(h))
        out << StoreKindWord(h.kind) + QLatin1Char(' ') + h.forumCode + QLatin1Char(' ') +
                   HitNumberText(h);
    EXPECT_TRUE(c->failure().text.isEmpty()) << c->failure().text.toStdString();
    return out;
}

QStringList Find(SearchIndex &index, const QString &text)
{
    SearchQuery q;
    q.text = text;
    return Find(index, q);
}

QStringList L(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << S(t);
    return out;
}

QSet<QString> Set(const QStringList &l)
{
    return QSet<QString>(l.begin(), l.end());
}

class SearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.fill();
        ASSERT_TRUE(index.rebuild());
    }
    Store store;
    SearchIndex index{store.P};
};

TEST_F(SearchTest, WordsOfAnyLengthFindEveryMessageHoldingThemAll)
{
    const struct {
        const char *query;
        std::initializer_list<const char *> hits;
    } cases[] = {
        {"料理", {"forum TRIP 2", "mail  #2", "forum COOK 1/1", "forum COOK 1"}},
        {"鍋", {"forum COOK 1/2", "forum COOK 1/1", "forum COOK 1"}}, // also in titles
        {"理", {"forum TRIP 2", "mail  #2", "forum COOK 1/2", "forum COOK 1/1", "forum COOK 1"}},
        {"写真", {"forum TRIP 2", "forum COOK 1/1"}},
        {"料理 写真", {"forum TRIP 2", "forum COOK 1/1"}},
        {"写真　京都", {"forum TRIP 2"}}, // a full-width blank separates words too
        {"炊飯器", {"mail  #2", "forum COOK 1/3"}},
        {"rice cooker", {"forum COOK 1/3"}},
        {"RICE", {"forum COOK 1/3"}},
        {"a型", {"forum COOK 1/3"}},
        {"at", {"forum TRIP 2/1"}}, // "a cat sat"; never the header's "Date :"
        {"C", {"forum TRIP 2/1", "forum COOK 1/3", "mail  #1"}}, // "ABC12345" sent mail #1
        {"お知らせ", {"info  #1"}},
        {"料理を", {}},
        {"ricer", {}}, // every pair of it is in "Rice Cooker", but not the word
        {"理料 料理", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Set(Find(index, S(c.query))), Set(L(c.hits))) << c.query;
}

// The index's answer against a plain reading of every message's text, over a table of query
// classes, on a store that holds the traps of each: a longer word's pairs all present but apart,
// in the wrong order, across a line end or a blank, or overlapping themselves; a pair that comes
// twice in a word; ASCII letters in either case.
TEST_F(SearchTest, AnswersAsAPlainReadingOfTheStoreDoes)
{
    // Half of them read by a build, the rest by an update: a key's list in several rows.
    store.file(
        QStringLiteral("MISC"), QStringLiteral("%01226.log"), S("雑談"), QStringLiteral("MISC"),
        {{1, 0, "net00005", "ゆき", "12/12/26", "ファイルを開く", "本文"},
         {1, 1, "net00006", "みき", "12/13/26", "Re", "ファイルの名前を変えて、メールを送る"},
         {1, 2, "net00005", "ゆき", "12/13/26", "Re", "イルを見たファイル"},
         {1, 3, "net00007", "ここ", "12/14/26", "Re", "ファイ\nルを"},
         {1, 4, "net00007", "ここ", "12/14/26", "Re", "ファイ ルを ファイル"}});
    ASSERT_TRUE(index.rebuild());
    store.file(QStringLiteral("MISC"), QStringLiteral("%01226.log"), S("雑談"),
               QStringLiteral("MISC"),
               {{1, 5, "net00008", "しし", "12/15/26", "Re", "ああああ、あああ。"},
                {1, 6, "net00008", "しし", "12/15/26", "Re", "あああ"},
                {1, 7, "net00009", "ふふ", "12/15/26", "Re", "abab ab aab abxab ABAB"},
                {1, 8, "net00009", "ふふ", "12/16/26", "Re", "xaba abab ファイルを"},
                {1, 9, "net00001", "さくら", "12/16/26", "Re", "ねこのこねこ、こねこのこ"}});
    ASSERT_EQ(index.sync(), 1);

    const auto asciiSmall = [](QString t) {
        for (QChar &c : t)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
        return t;
    };
    // Every message of the store with the searched text the scan gives it.
    struct Text {
        QString hit;
        QString folded;
    };
    QList<Text> texts;
    for (const StoreFile &f : ListStoreFiles(store.P)) {
        ScanState state;
        ScanStoreBytes(f.kind, f.relPath, test::ReadAll(JoinPath(store.P, f.relPath)), 0, state,
                       [&](StoredMessage &&m) {
                           SearchHit h;
                           h.kind = m.kind;
                           h.forumCode = m.forumCode;
                           h.note = m.note;
                           h.response = m.response;
                           texts.append({StoreKindWord(m.kind) + QLatin1Char(' ') + m.forumCode +
                                             QLatin1Char(' ') + HitNumberText(h),
                                         asciiSmall(m.searched)});
                       });
    }
    ASSERT_GT(texts.size(), 16);
    const char *queries[] = {
        "の",
        "こ",
        "a",
        "料",
        "ア", // single characters
        "ファ",
        "ab",
        "ね",
        "あ", // two characters
        "ファイルを",
        "ファイル",
        "イルを",
        "ルを見", // longer words
        "ああああ",
        "あああ",
        "abab",
        "aba",
        "ABA", // pairs that overlap themselves
        "こねこ",
        "ねこのこ",
        "のこね",
        "こねこのこ", // a pair twice in a word
        "ファイル メール",
        "abab ああ",
        "料理の部屋", // several words; the forum's title
        "net00005",
        "ゆき",
        "本文",
        "ricer",
    };
    for (const char *query : queries) {
        const QStringList words = SearchWords(S(query));
        QSet<QString> expected;
        for (const Text &t : std::as_const(texts))
            if (std::all_of(words.begin(), words.end(),
                            [&](const QString &w) { return t.folded.contains(w); }))
                expected.insert(t.hit);
        EXPECT_EQ(Set(Find(index, S(query))), expected) << query;
    }
}

// Input methods give 〜 (WAVE DASH), ‖ and − where the store can only hold the code page's
// ～, ∥ and －: a query finds what the store holds either way.
TEST_F(SearchTest, QueryCharactersTakeTheStoresForm)
{
    store.file(QStringLiteral("MISC"), QStringLiteral("%01226.log"), S("雑談"),
               QStringLiteral("MISC"),
               {{1, 0, "net00005", "ゆき", "12/12/26", "予定", "3時～5時に集合"},
                {1, 1, "net00006", "みき", "12/13/26", "Re:予定", "A∥B　気温は－3度"}});
    ASSERT_TRUE(index.rebuild());
    const struct {
        const char *query;
        std::initializer_list<const char *> hits;
    } cases[] = {
        {"3時\u301C5時", {"forum MISC 1"}}, {"時～5", {"forum MISC 1"}},
        {"A\u2016B", {"forum MISC 1/1"}},   {"\u2016", {"forum MISC 1/1"}},
        {"\u22123度", {"forum MISC 1/1"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Find(index, S(c.query)), L(c.hits)) << c.query;
}

TEST_F(SearchTest, AuthorForumKindAndDatesNarrow)
{
    auto q = [](const char *text) {
        SearchQuery s;
        s.text = S(text);
        return s;
    };
    SearchQuery byId = q("");
    byId.author = QStringLiteral("NET00002");
    EXPECT_EQ(Find(index, byId), L({"forum COOK 1/3", "forum COOK 1/1"}));
    SearchQuery byHandle = q("料理");
    byHandle.author = S("さくら");
    EXPECT_EQ(Find(index, byHandle), L({"forum COOK 1"}));
    SearchQuery byForum = q("料理");
    byForum.forum = QStringLiteral("trip");
    EXPECT_EQ(Find(index, byForum), L({"forum TRIP 2"}));
    SearchQuery mailOnly = q("料理");
    mailOnly.kind = StoreKind::Mail;
    EXPECT_EQ(Find(index, mailOnly), L({"mail  #2"}));
    SearchQuery april = q("鍋");
    april.since = QStringLiteral("1997-04-01");
    april.until = QStringLiteral("1997-04-02");
    EXPECT_EQ(Find(index, april), L({"forum COOK 1/2"}));
    SearchQuery since2000 = q("");
    since2000.since = QStringLiteral("2000-01-01");
    EXPECT_EQ(Find(index, since2000), L({"forum TRIP 2/1", "forum TRIP 2"}));
}

TEST_F(SearchTest, HitsTellTheirPlaceAndMarkTheWord)
{
    SearchQuery q;
    q.text = S("白菜");
    auto c = index.find(q);
    SearchHit h;
    ASSERT_TRUE(c->next(h));
    EXPECT_EQ(h.path, JoinPath(store.P, QStringLiteral("COOK/%01226.log")));
    EXPECT_EQ(h.line, 2); // the note line, after the empty line every filed message starts with
    EXPECT_EQ(h.date, QStringLiteral("1997-03-30"));
    EXPECT_EQ(HitAuthorText(h), S("net00001(さくら)"));
    EXPECT_EQ(h.title, S("鍋の季節"));
    const QString text = HitText(h);
    EXPECT_TRUE(text.startsWith(QStringLiteral(" Note 1 "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(S("具は白菜。"))) << text.toStdString();
    EXPECT_EQ(HitSnippet(text, SearchWords(S("白菜")), h.kind), S("具は【白菜】。"));
    EXPECT_FALSE(c->next(h));
}

TEST_F(SearchTest, InvalidBytesDoNotHideTheValidWords)
{
    QByteArray bytes = test::ForumMessageBytes(S("旅の広場"), QStringLiteral("TRIP"),
                                               {3, 0, "net00009", "x", "12/12/26", "noise", "zz"});
    bytes.replace("zz", QByteArray("\x85\xa0\xfe") + Ansi(S("みかんの")) + "\xff\x80" +
                            Ansi(S("箱")) + "\xfd");
    store.append(store.forumLog(QStringLiteral("TRIP"), QStringLiteral("%00326.log")), bytes);
    ASSERT_EQ(index.sync(), 1);
    EXPECT_EQ(Find(index, S("みかん")), L({"forum TRIP 3"}));
    EXPECT_EQ(Find(index, S("箱")), L({"forum TRIP 3"}));
}

TEST_F(SearchTest, FollowsTheStoreFileByFile)
{
    const QString log = JoinPath(store.P, QStringLiteral("COOK/%01226.log"));
    // A note log grows: only the new message is read.
    store.append(
        log, test::ForumMessageBytes(S("料理の部屋"), QStringLiteral("COOK"),
                                     {1, 4, "net00005", "ごろう", "04/06/97", "Re", "土鍋ごはん"}));
    EXPECT_EQ(index.sync(), 1);
    EXPECT_EQ(Find(index, S("土鍋")), L({"forum COOK 1/4"}));
    EXPECT_EQ(index.droppedMessages(), 0);
    EXPECT_EQ(index.sync(), 0);
    // Rewritten shorter (an interrupted filing rolled back): read again whole.
    QFile::resize(log, 0);
    store.file(QStringLiteral("COOK"), QStringLiteral("%01226.log"), S("料理の部屋"),
               QStringLiteral("COOK"), {{1, 0, "net00001", "さくら", "03/30/97", "t", "おでん"}});
    EXPECT_EQ(index.sync({log}), 1);
    EXPECT_EQ(Find(index, S("土鍋")), QStringList());
    EXPECT_EQ(Find(index, S("おでん")), L({"forum COOK 1"}));
    // Gone: its messages with it.
    QFile::remove(log);
    EXPECT_EQ(index.sync({JoinPath(store.P, QStringLiteral("COOK"))}), 1);
    EXPECT_EQ(Find(index, S("おでん")), QStringList());
    EXPECT_GT(index.droppedMessages(), 0);
    // The latest capture kept beside the logs is no store file.
    store.file(QStringLiteral("COOK"), QStringLiteral("COOK.log"), S("料理の部屋"),
               QStringLiteral("COOK"), {{1, 0, "net00001", "さくら", "03/30/97", "t", "おでん"}});
    EXPECT_EQ(index.sync(), 0);
}

TEST_F(SearchTest, FilingAndForumDeletionUpdateTheIndexRightAway)
{
    SearchIndexUpdates updates;
    store.env.ctx.storeUpdates = &updates;
    store.registerForum(QStringLiteral("TRIP"), S("旅の広場"));
    ASSERT_EQ(store.fileCapture(
                  test::ForumMessageBytes(S("旅の広場"), QStringLiteral("TRIP"),
                                          {7, 0, "net00007", "なな", "12/12/26", "t", "沖縄の海"})),
              CaptureFiling::Filed);
    // Looked up without any catch-up of the index's own.
    SearchIndex fresh(store.P);
    ASSERT_EQ(fresh.open(), SearchIndex::State::Ready);
    EXPECT_EQ(Find(fresh, S("沖縄")), L({"forum TRIP 7"}));

    store.env.prompter.queueAnswer(Answer::Yes); // delete the logs too
    DeleteForum(store.env.ctx, QStringLiteral("TRIP"));
    EXPECT_FALSE(DirExists(JoinPath(store.P, QStringLiteral("TRIP"))));
    EXPECT_EQ(Find(fresh, S("沖縄")), QStringList());
    EXPECT_EQ(Find(fresh, S("京都")), QStringList());
    EXPECT_EQ(fresh.sync(), 0);
}

TEST_F(SearchTest, AForumOfACaptureIsIndexedWhileTheNextIsFiled)
{
    // The listener hears of the first forum's note log before the filing ends, takes it up on
    // its own thread, and all is in the index when the filing returns.
    struct Listener : SearchIndexUpdates {
        QStringList growing;
        int changed = 0;
        void storeGrowing(AppContext &ctx, const QStringList &paths) override
        {
            if (changed == 0)
                growing += paths;
            SearchIndexUpdates::storeGrowing(ctx, paths);
        }
        void storeChanged(AppContext &ctx, const QStringList &paths) override
        {
            ++changed;
            SearchIndexUpdates::storeChanged(ctx, paths);
        }
    } updates;
    store.env.ctx.storeUpdates = &updates;
    store.registerForum(QStringLiteral("TRIP"), S("旅の広場"));
    store.registerForum(QStringLiteral("COOK"), S("料理の部屋"));
    ASSERT_EQ(
        store.fileCapture(
            test::ForumMessageBytes(S("旅の広場"), QStringLiteral("TRIP"),
                                    {7, 0, "net00007", "なな", "12/12/26", "t", "沖縄の海"}) +
            test::ForumMessageBytes(S("料理の部屋"), QStringLiteral("COOK"),
                                    {8, 0, "net00008", "はち", "12/12/26", "t", "ゴーヤの炒め物"})),
        CaptureFiling::Filed);
    EXPECT_EQ(updates.changed, 1);
    ASSERT_EQ(updates.growing.size(), 1);
    EXPECT_TRUE(updates.growing.at(0).contains(QStringLiteral("/TRIP/")))
        << updates.growing.at(0).toStdString();
    SearchIndex fresh(store.P);
    ASSERT_EQ(fresh.open(), SearchIndex::State::Ready);
    EXPECT_EQ(Find(fresh, S("沖縄")), L({"forum TRIP 7"}));
    EXPECT_EQ(Find(fresh, S("ゴーヤ")), L({"forum COOK 8"}));
    EXPECT_EQ(fresh.sync(), 0);
}

TEST_F(SearchTest, AMissingOrBrokenIndexIsBuiltAgainFromTheStore)
{
    const QString file = SearchIndexPath(store.P);
    EXPECT_EQ(QFileInfo(file).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    index.close();

    const struct {
        const char *what;
        std::function<void()> harm;
        Message told;
    } cases[] = {
        {"deleted", [&] { QFile::remove(file); }, kIndexMissing},
        {"garbage header",
         [&] {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(100, 'x'));
         },
         kIndexDamaged},
        {"cut short", [&] { QFile::resize(file, QFileInfo(file).size() / 2); }, kIndexDamaged},
        {"not a database", [&] { test::WriteAll(file, "hello"); }, kIndexDamaged},
        {"of an earlier version",
         [&] {
             sqlite3 *db = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
             sqlite3_exec(db, "UPDATE meta SET value=1 WHERE key='format'", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         },
         kIndexOutdated},
        {"of the version whose postings kept no places",
         [&] {
             sqlite3 *db = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db,
                                    "UPDATE meta SET value=2 WHERE key='format';"
                                    "ALTER TABLE postings DROP COLUMN places",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         kIndexOutdated},
    };
    for (const auto &c : cases) {
        c.harm();
        store.env.prompter.clear();
        SearchIndex again(store.P);
        QString status;
        ASSERT_TRUE(PrepareSearchIndex(store.env.ctx, again, NoProgress(), &status)) << c.what;
        EXPECT_EQ(store.env.prompter.texts(), QStringList({c.told.text})) << c.what;
        EXPECT_EQ(status, kIndexRebuiltText) << c.what;
        EXPECT_EQ(Set(Find(again, S("写真"))), Set(L({"forum TRIP 2", "forum COOK 1/1"})))
            << c.what;
        EXPECT_EQ(Set(Find(again, S("炊飯器"))), Set(L({"mail  #2", "forum COOK 1/3"}))) << c.what;
    }

    // Stale: the store changed behind the index's back; caught up before the search.
    store.append(
        store.forumLog(QStringLiteral("TRIP"), QStringLiteral("%00226.log")),
        test::ForumMessageBytes(S("旅の広場"), QStringLiteral("TRIP"),
                                {2, 2, "net00001", "さくら", "12/12/26", "Re", "五重塔の写真"}));
    store.env.prompter.clear();
    SearchIndex stale(store.P);
    QString status;
    ASSERT_TRUE(PrepareSearchIndex(store.env.ctx, stale, NoProgress(), &status));
    EXPECT_TRUE(store.env.prompter.texts().isEmpty());
    EXPECT_TRUE(status.startsWith(kIndexCaughtUpText)) << status.toStdString();
    EXPECT_EQ(Find(stale, S("五重塔")), L({"forum TRIP 2/2"}));
}

TEST_F(SearchTest, DamageMetWhileAnsweringRebuildsTheIndexAndAnswers)
{
    // The index opens and follows the store, but the page of the postings holds garbage.
    const QString file = SearchIndexPath(store.P);
    index.close();
    auto damage = [&] { ASSERT_TRUE(test::GarblePostingsPage(file)); };
    const QSet<QString> photos = Set(L({"TRIP 2", "COOK 1/1"}));

    // A word search: the index is built anew with the usual message, and the query answered.
    damage();
    store.env.prompter.clear();
    {
        SearchIndex damaged(store.P);
        ASSERT_TRUE(PrepareSearchIndex(store.env.ctx, damaged));
        SearchQuery q;
        q.text = S("写真");
        int rebuilt = 0;
        auto c = FindInIndex(store.env.ctx, damaged, q, [&] { ++rebuilt; });
        QStringList found;
        SearchHit h;
        while (c->next(h))
            found << h.forumCode + QLatin1Char(' ') + HitNumberText(h);
        EXPECT_TRUE(c->failure().text.isEmpty()) << c->failure().text.toStdString();
        EXPECT_EQ(Set(found), photos);
        EXPECT_EQ(rebuilt, 1);
        EXPECT_EQ(store.env.prompter.texts(), QStringList({kIndexDamaged.text}));
        // Whole again: the next search has nothing to mend.
        store.env.prompter.clear();
        EXPECT_EQ(Set(Find(damaged, S("写真"))), Set(L({"forum TRIP 2", "forum COOK 1/1"})));
        EXPECT_TRUE(store.env.prompter.texts().isEmpty());
    }

    // The same in the search dialog.
    damage();
    store.env.prompter.clear();
    SearchForm form(store.env.ctx);
    form.query = S("写真");
    ASSERT_TRUE(form.search());
    while (!form.finished())
        form.fetch(10);
    QStringList found;
    for (const SearchRow &r : std::as_const(form.results))
        found << r.hit.forumCode + QLatin1Char(' ') + HitNumberText(r.hit);
    EXPECT_EQ(Set(found), photos) << form.status.toStdString();
    EXPECT_EQ(store.env.prompter.texts(), QStringList({kIndexDamaged.text}));
}

TEST_F(SearchTest, AnUpdateWaitsInTheLogAndNeverReachesANewIndex)
{
    const QString file = SearchIndexPath(store.P);
    const QString log = file + QStringLiteral("-wal");
    // An update leaves its pages in the log beside the file, private like it; the close takes
    // them into the file and removes the log.
    const QString trip = store.forumLog(QStringLiteral("TRIP"), QStringLiteral("%00226.log"));
    const qint64 before = QFileInfo(trip).size();
    ASSERT_TRUE(index.beginUpdate());
    store.append(trip, test::ForumMessageBytes(
                           S("旅の広場"), QStringLiteral("TRIP"),
                           {2, 2, "net00001", "さくら", "12/12/26", "Re", "五重塔の写真"}));
    ASSERT_EQ(index.sync(), 1);
    ASSERT_TRUE(index.endUpdate());
    const QByteArray pages = test::ReadAll(log);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(QFileInfo(log).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    index.close();
    EXPECT_FALSE(QFileInfo::exists(log));
    {
        SearchIndex reopened(store.P);
        ASSERT_EQ(reopened.open(), SearchIndex::State::Ready);
        EXPECT_EQ(Find(reopened, S("五重塔")), L({"forum TRIP 2/2"}));
    }

    // The log of the old index, left by a run that was killed, is not played back into a new
    // one (of a store that lost the message since).
    ASSERT_TRUE(QFile::resize(trip, before));
    test::WriteAll(log, pages);
    QFile::remove(file + QStringLiteral("-shm"));
    SearchIndex fresh(store.P);
    ASSERT_TRUE(fresh.rebuild());
    fresh.close();
    ASSERT_EQ(fresh.open(), SearchIndex::State::Ready);
    EXPECT_EQ(Find(fresh, S("五重塔")), QStringList());
    EXPECT_EQ(Set(Find(fresh, S("写真"))), Set(L({"forum TRIP 2", "forum COOK 1/1"})));
    EXPECT_EQ(fresh.sync(), 0);
}

TEST_F(SearchTest, OpeningAHitShowsItInItsReader)
{
    FormRecorder forms(store.env.ctx);
    AppContext &ctx = store.env.ctx;
    // The split for reading, as its progress dialog makes it: the note with its responses.
    forms.on(Form::frmlogshow, [](AppContext &c) {
        c.reader.view.reset(true, {});
        LogNote note;
        note.number = 1;
        c.reader.view.notes.append(note);
        for (int r = 1; r <= 3; ++r) {
            LogResponse response;
            response.note = 1;
            response.number = r;
            c.reader.view.responses.append(response);
        }
    });
    forms.on(Form::cmntnote, {});
    forms.on(Form::mailshow, {});
    forms.on(Form::sysshow, {});

    SearchForm form(ctx);
    form.query = S("写真");
    form.kindIndex = 1; // forums
    form.forumIndex = 0;
    ASSERT_TRUE(form.search());
    while (!form.finished())
        form.fetch(1);
    ASSERT_EQ(form.results.size(), 2);
    EXPECT_EQ(form.results.at(1).snippet, S("【写真】を撮りました。料理の写真です。"));
    // The thread goes on in May's log; its head shows the whole thread: the base note's
    // creator (the split of one month knows none here) and four responses, not that month's.
    store.file(QStringLiteral("COOK"), QStringLiteral("%0019705.log"), S("料理の部屋"),
               QStringLiteral("COOK"),
               {{1, 4, "net00003", "はなこ", "05/01/97", "Re:鍋の季節", "また鍋"},
                {1, 3, "net00002", "たろう", "05/01/97", "Rice", "again"}});
    ASSERT_TRUE(form.open(1));
    EXPECT_EQ(ctx.reader.view.note(1).creatorId, QStringLiteral("net00001"));
    EXPECT_EQ(ctx.reader.view.note(1).creatorHandle, S("さくら"));
    EXPECT_EQ(ctx.reader.view.note(1).title, S(" 鍋の季節"));
    EXPECT_EQ(ctx.reader.view.note(1).responseCount, 4);
    EXPECT_EQ(forms.opened, (QList<Form>{Form::frmlogshow, Form::cmntnote}));
    EXPECT_EQ(ctx.dialog.CurrentForumCode, QStringLiteral("COOK"));
    EXPECT_EQ(ctx.reader.ReaderLogPath, JoinPath(store.P, QStringLiteral("COOK/%01226.log")));
    EXPECT_EQ(ctx.reader.view.currentNote, 1);
    EXPECT_EQ(ctx.reader.view.currentResponse, 1);

    form.query = S("炊飯器");
    form.kindIndex = 2; // mail
    ASSERT_TRUE(form.search());
    form.fetch(10);
    ASSERT_EQ(form.results.size(), 1);
    ASSERT_TRUE(form.open(0));
    EXPECT_EQ(forms.opened.last(), Form::mailshow);
    EXPECT_EQ(ctx.reader.ReceivedMailList.current, 2);
    EXPECT_EQ(ctx.reader.ReceivedMailList.at(2).senderId, QStringLiteral("XYZ00001"));

    form.query = S("保守");
    form.kindIndex = 0;
    ASSERT_TRUE(form.search());
    form.fetch(10);
    ASSERT_EQ(form.results.size(), 1);
    ASSERT_TRUE(form.open(0));
    EXPECT_EQ(forms.opened.last(), Form::sysshow);
    EXPECT_EQ(ctx.reader.ReceivedMailList.current, 1);
}

TEST_F(SearchTest, TheFormChecksItsInputs)
{
    SearchForm form(store.env.ctx);
    EXPECT_FALSE(form.search());
    form.query = S("料理");
    form.since = QStringLiteral("1997/03/30");
    EXPECT_FALSE(form.search());
    EXPECT_EQ(store.env.prompter.texts(), QStringList({kEmptyQuery.text, kBadSearchDate.text}));
    form.since.clear();
    form.limit = 2;
    ASSERT_TRUE(form.search());
    while (!form.finished())
        form.fetch(1);
    EXPECT_EQ(form.results.size(), 2);
    EXPECT_FALSE(form.open(-1));
    EXPECT_EQ(store.env.prompter.texts().last(), kNoResultChosen.text);
}

} // namespace
} // namespace nuv
