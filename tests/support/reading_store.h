#pragma once

// A small store for the reading window: forum logs laid out as the filing leaves them, two
// forums in the forum table, and a note whose responses run over a month boundary.

#include <QFile>
#include <QStringList>

#include "platform/line_file.h"
#include "platform/paths.h"
#include "registry/forum_table.h"
#include "support/test_support.h"

namespace nuv::test
{

struct StoreMessage {
    int note;
    int response; // 0: the base note
    const char *author;
    const char *handle;
    const char *date; // MM/DD/YY
    const char *title;
    const char *body;
};

inline QByteArray ForumMessageBytes(const QString &forumTitle, const QString &code,
                                    const StoreMessage &m)
{
    QStringList lines;
    lines << QString() << QStringLiteral(" Note %1 %2(%3)").arg(m.note).arg(forumTitle, code);
    lines << (m.response == 0 ? QStringLiteral("[ BASENOTE ]")
                              : QStringLiteral("[ RESPONSE: %1 of 9 ]").arg(m.response));
    lines << QStringLiteral("Title: ") + S(m.title);
    lines << QStringLiteral("Bytes: 100 Author:%1(%2)  Date :  Sun    %3 21:05")
                 .arg(QString::fromLatin1(m.author), S(m.handle), QString::fromLatin1(m.date));
    for (const QString &l : S(m.body).split(QLatin1Char('\n')))
        lines << l;
    return AnsiLines(lines);
}

// Appends the messages to the forum's log `name` in the program directory.
inline void AppendForumLog(const QString &programDir, const QString &code, const QString &title,
                           const QString &name, const QList<StoreMessage> &messages)
{
    const QString dir = JoinPath(programDir, code);
    MakeDir(dir);
    QByteArray bytes;
    for (const StoreMessage &m : messages)
        bytes += ForumMessageBytes(title, code, m);
    QFile f(JoinPath(dir, name));
    if (f.open(QIODevice::Append))
        f.write(bytes);
}

inline void AddForumRow(AppContext &ctx, const QString &code, const QString &title)
{
    AppendRecords(ForumTable::path(ctx),
                  {ForumEntry{code, title, QStringLiteral("always"), {}, {}}.recordLine()});
}

// COOK (listed first): note 1 from March into April 1997, note 2 in April; TRIP: note 5. Nine
// messages; in reading order COOK 1/0..3, COOK 2/0..1, TRIP 5/0..2.
inline void LayOutReadingStore(AppContext &ctx)
{
    const QString P = ctx.settings.programDir;
    const QString cook = S("料理の部屋"), trip = S("旅の広場");
    AddForumRow(ctx, QStringLiteral("COOK"), cook);
    AddForumRow(ctx, QStringLiteral("TRIP"), trip);
    AppendForumLog(
        P, QStringLiteral("COOK"), cook, QStringLiteral("%0019703.log"),
        {{1, 0, "net00001", "さくら", "03/30/97", "鍋の季節", "今日は鍋です。\n具は白菜。"},
         {1, 1, "net00002", "たろう", "03/31/97", "Re:鍋の季節", "写真を撮りました。"}});
    // April's log holds the rest of note 1 after note 2's base note, as a capture files them.
    AppendForumLog(P, QStringLiteral("COOK"), cook, QStringLiteral("%0029704.log"),
                   {{2, 0, "net00003", "はなこ", "04/01/97", "春の献立", "菜の花のおひたし"},
                    {2, 1, "net00001", "さくら", "04/02/97", "Re:春の献立", "いいですね"}});
    AppendForumLog(P, QStringLiteral("COOK"), cook, QStringLiteral("%0019704.log"),
                   {{1, 3, "net00004", "じろう", "04/03/97", "Re:鍋の季節", "締めは雑炊"},
                    {1, 2, "net00003", "はなこ", "04/01/97", "Re:鍋の季節", "おいしそう"}});
    AppendForumLog(P, QStringLiteral("TRIP"), trip, QStringLiteral("%0059704.log"),
                   {{5, 0, "net00004", "じろう", "04/05/97", "京都", "京都の写真"},
                    {5, 1, "net00001", "さくら", "04/06/97", "Re:京都", "a cat sat"},
                    {5, 2, "net00002", "たろう", "04/07/97", "Re:京都", "紅葉はまだ"}});
}

} // namespace nuv::test
