// The reading window's core: notes as threads across monthly logs, read marks kept in the
// program directory, and the order in which "next unread" walks the forums.

#include <gtest/gtest.h>

#include "app/mail_request.h"
#include "app/response_request.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "reader/reader_messages.h"
#include "reader/reading_form.h"
#include "reader/reading_threads.h"
#include "reader/unread_marks.h"
#include "search/search_index.h"
#include "support/reading_store.h"
#include "support/test_support.h"

namespace nuv
{
namespace
{

using test::FormRecorder;
using test::S;
using test::TestEnv;

// "COOK 1/3" for each message, in the order given.
QStringList Places(const QString &code, const QList<ThreadMessage> &messages)
{
    QStringList out;
    for (const ThreadMessage &m : messages)
        out << QStringLiteral("%1 %2/%3").arg(code).arg(m.note).arg(m.response);
    return out;
}

QString Here(const ReadingForm &form)
{
    const ThreadMessage *m = form.current();
    return m ? QStringLiteral("%1 %2/%3")
                   .arg(form.currentForum()->code)
                   .arg(m->note)
                   .arg(m->response)
             : QString();
}

const QStringList kReadingOrder{
    QStringLiteral("COOK 1/0"), QStringLiteral("COOK 1/1"), QStringLiteral("COOK 1/2"),
    QStringLiteral("COOK 1/3"), QStringLiteral("COOK 2/0"), QStringLiteral("COOK 2/1"),
    QStringLiteral("TRIP 5/0"), QStringLiteral("TRIP 5/1"), QStringLiteral("TRIP 5/2")};

// A note is one thread over every month it spans, the same from the index as from the logs.
TEST(ReadingThreads, NoteIsOneThreadAcrossMonthsFromIndexOrLogs)
{
    TestEnv env;
    test::LayOutReadingStore(env.ctx);
    SearchIndex index(env.programDir());

    const ForumThreads direct = LoadForumThreads(env.ctx, &index, QStringLiteral("COOK"));
    EXPECT_FALSE(direct.fromIndex); // no index yet: the logs are read
    ASSERT_TRUE(index.rebuild());
    const ForumThreads indexed = LoadForumThreads(env.ctx, &index, QStringLiteral("COOK"));
    EXPECT_TRUE(indexed.fromIndex);

    for (const ForumThreads *loaded : {&direct, &indexed}) {
        ASSERT_EQ(loaded->threads.size(), 2);
        const NoteThread &pot = loaded->threads.at(0);
        EXPECT_EQ(pot.note, 1);
        EXPECT_EQ(pot.title, S("鍋の季節"));
        EXPECT_EQ(pot.authorId, QStringLiteral("net00001"));
        EXPECT_EQ(Places(QStringLiteral("COOK"), pot.messages), kReadingOrder.mid(0, 4));
        EXPECT_EQ(pot.messages.at(2).handle, S("はなこ"));
        EXPECT_EQ(pot.messages.at(2).date, QStringLiteral("1997-04-01"));
        EXPECT_TRUE(ThreadMessageText(pot.messages.at(3)).contains(S("締めは雑炊")));
        EXPECT_EQ(Places(QStringLiteral("COOK"), loaded->threads.at(1).messages),
                  kReadingOrder.mid(4, 2));
    }

    // A message the index knows is found again after the store grew.
    test::AppendForumLog(env.programDir(), QStringLiteral("COOK"), S("料理の部屋"),
                         QStringLiteral("%0019705.log"),
                         {{1, 4, "net00002", "たろう", "05/01/97", "Re:鍋の季節", "五月"}});
    const ForumThreads grown = LoadForumThreads(env.ctx, &index, QStringLiteral("COOK"));
    EXPECT_TRUE(grown.fromIndex);
    EXPECT_EQ(grown.threads.at(0).messages.size(), 5);
}

// Next unread walks forums as the table lists them, notes by number, threads in order; what
// was read stays read at the next opening and what a patrol filed since arrives unread.
TEST(ReadingForm, NextUnreadOrderAndMarksAcrossSessions)
{
    {
        TestEnv bare; // no forum table yet
        ReadingForm none(bare.ctx);
        none.load();
        EXPECT_FALSE(none.current());
        EXPECT_EQ(none.status, kNoForumToRead);
        EXPECT_FALSE(none.next());
        EXPECT_FALSE(none.previous());
    }
    TestEnv env;
    test::LayOutReadingStore(env.ctx);
    {
        ReadingForm form(env.ctx);
        form.load();
        EXPECT_EQ(form.unreadTotal(), 8); // the first unread is shown at once
        QStringList walked{Here(form)};
        while (form.nextUnread())
            walked << Here(form);
        EXPECT_EQ(walked, kReadingOrder);
        EXPECT_EQ(form.status, kNoUnreadLeft);
        EXPECT_EQ(form.unreadTotal(), 0);

        // U makes one unread again; previous and next step over the thread boundary.
        ASSERT_TRUE(form.moveTo(form.find(QStringLiteral("COOK"), 1, 3)));
        form.toggleUnread();
        ASSERT_TRUE(form.next());
        EXPECT_EQ(Here(form), QStringLiteral("COOK 2/0"));
        ASSERT_TRUE(form.previous());
        EXPECT_EQ(Here(form), QStringLiteral("COOK 1/3")); // shown again: read again
        form.toggleUnread();
        EXPECT_TRUE(form.saveMarks());
    }
    test::AppendForumLog(env.programDir(), QStringLiteral("COOK"), S("料理の部屋"),
                         QStringLiteral("%0029705.log"),
                         {{2, 2, "net00004", "じろう", "05/02/97", "Re:春の献立", "新着"}});
    ReadingForm again(env.ctx);
    again.load();
    EXPECT_EQ(Here(again), QStringLiteral("COOK 1/3"));
    ASSERT_TRUE(again.nextUnread());
    EXPECT_EQ(Here(again), QStringLiteral("COOK 2/2"));
    EXPECT_FALSE(again.nextUnread());

    // Mark thread / forum read.
    ASSERT_TRUE(again.moveTo(again.find(QStringLiteral("TRIP"), 5, 1)));
    again.toggleUnread();
    EXPECT_EQ(again.forums.at(1).unread, 1);
    again.markForumRead(1);
    EXPECT_EQ(again.forums.at(1).unread, 0);
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

// A place asked for (a search hit) opens there; R and M hand the message's body as a quote.
TEST(ReadingForm, OpensAtPlaceAndQuotesInComposers)
{
    TestEnv env;
    test::LayOutReadingStore(env.ctx);
    FormRecorder forms(env.ctx);
    ResponseRequest asked;
    MailRequest mailed;
    forms.answer<Form::resmake>([&](AppContext &, const ResponseRequest &r) {
        asked = r;
        return std::optional<Done>();
    });
    forms.answer<Form::mailmake>([&](AppContext &, const MailRequest &r) {
        mailed = r;
        return std::optional<Done>();
    });
    ReadingForm form(env.ctx, {QStringLiteral("TRIP"), 5, 2});
    form.load();
    EXPECT_EQ(Here(form), QStringLiteral("TRIP 5/2"));
    form.respond();
    form.mail();
    EXPECT_EQ(forms.opened, (QList<Form>{Form::resmake, Form::mailmake}));
    EXPECT_EQ(asked.forumCode, QStringLiteral("TRIP"));
    EXPECT_EQ(asked.noteNumber, 5);
    EXPECT_EQ(asked.noteTitle, S("京都"));
    // Two responses: the base note is not counted, as in the note lists.
    EXPECT_EQ(asked.baseLine, S("Notes 5 京都 net00004(じろう 2件"));
    EXPECT_EQ(asked.addressee, S("たろう"));
    EXPECT_EQ(asked.quote, S("紅葉はまだ"));
    EXPECT_EQ(mailed.recipients, QStringLiteral("net00002"));
    EXPECT_EQ(mailed.title, S("Re:京都"));
    EXPECT_EQ(mailed.quote, S("紅葉はまだ"));

    // The search box's notes come from the index, built when it is missing.
    const std::optional<QSet<int>> notes = form.notesHolding(0, S("雑炊"));
    ASSERT_TRUE(notes);
    EXPECT_EQ(*notes, QSet<int>{1});
    EXPECT_EQ(form.notesHolding(1, S("雑炊")), QSet<int>{});
}

// The marks file: what a kill at the write leaves (a twin half-written beside the old file)
// reads as the old marks, and a damaged file is said and never written over.
TEST(ReadMarks, KillLeavesOldOrNewAndDamageIsKept)
{
    TestEnv env;
    const QString path = ReadMarksPath(env.programDir());
    ReadMarks marks;
    EXPECT_EQ(marks.load(path), ReadMarks::Loaded::Missing);
    for (int r : {0, 1, 2, 3, 7})
        marks.setRead(QStringLiteral("COOK"), 1, r, true);
    marks.setRead(QStringLiteral("TRIP"), 12, 4, true);
    ASSERT_TRUE(marks.save());
    const QByteArray old = test::ReadAll(path);
    EXPECT_EQ(old, QByteArray("NUVREAD 1\nCOOK\t1\t0-3,7\nTRIP\t12\t4\n"));

    // Killed while the twin was being written: the old file is what the next start reads.
    marks.setRead(QStringLiteral("COOK"), 2, 0, true);
    const QByteArray next = marks.bytes();
    test::WriteAll(AtomicFile::defaultTwinPath(path), next.left(next.size() / 2));
    ReadMarks after;
    ASSERT_EQ(after.load(path), ReadMarks::Loaded::Ok);
    EXPECT_TRUE(after.isRead(QStringLiteral("COOK"), 1, 7));
    EXPECT_FALSE(after.isRead(QStringLiteral("COOK"), 2, 0));
    after.setRead(QStringLiteral("COOK"), 2, 0, true);
    ASSERT_TRUE(after.save()); // over the stray twin
    EXPECT_EQ(test::ReadAll(path), next);
    EXPECT_FALSE(FileExists(AtomicFile::defaultTwinPath(path)));

    for (const QByteArray &bad :
         {QByteArray("COOK\t1\t0\n"), QByteArray("NUVREAD 1\nCOOK\t1\n"),
          QByteArray("NUVREAD 1\nCOOK\tx\t1\n"), QByteArray("NUVREAD 1\nCOOK\t1\t5-2\n")}) {
        test::WriteAll(path, bad);
        ReadMarks damaged;
        EXPECT_EQ(damaged.load(path), ReadMarks::Loaded::Damaged) << bad.constData();
        damaged.setRead(QStringLiteral("COOK"), 9, 9, true);
        QString error;
        EXPECT_FALSE(damaged.save(&error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(test::ReadAll(path), bad);
    }

    // The window says so once, naming the file, and keeps it.
    test::LayOutReadingStore(env.ctx);
    ReadingForm form(env.ctx);
    form.load();
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_TRUE(env.prompter.texts().first().contains(path));
    EXPECT_FALSE(form.saveMarks());
    // Read again after a filing while the window stays open: not said again.
    form.reload();
    EXPECT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(test::ReadAll(path), QByteArray("NUVREAD 1\nCOOK\t1\t5-2\n"));
}

} // namespace
} // namespace nuv
