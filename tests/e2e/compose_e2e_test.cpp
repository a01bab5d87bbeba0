// A base note with its attached response, a response to a filed base note and a mail to
// oneself, written in the desktop program's composers over the demo, go out with the next
// headless patrol and come back with the one after.

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "app/ui/text_list.h"
#include "compose/compose_flows.h"
#include "e2e/demo_context.h"
#include "gui/gui_support.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::Click;
using nuv::test::Find;
using nuv::test::S;
using nuv::test::WhenModal;

// FRMSET: the forum of that row text, or cancelled with an empty one.
void ChooseForum(const QString &item)
{
    WhenModal(QStringLiteral("FRMSET"), [item](QDialog *d) {
        auto *list = Find<TextList>(d, QStringLiteral("FORUMLISTSEL"));
        if (item.isEmpty() || !list->items().contains(item)) {
            if (!item.isEmpty())
                ADD_FAILURE() << "no forum " << item.toStdString();
            Click(d, "swfrmsetcan");
            return;
        }
        list->selectRow(int(list->items().indexOf(item)));
        Click(d, "swsetfrm");
    });
}

void Type(QDialog *d, const char *box, const QString &text)
{
    auto *edit = Find<QPlainTextEdit>(d, QLatin1String(box));
    ASSERT_TRUE(edit) << box;
    edit->setPlainText(text);
}

TEST(ComposedPosts, GoOutWithThePatrolAndComeBack)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    // The first patrol files the forum's base notes and the authors the composers choose from.
    ASSERT_EQ(demo.patrol().exitCode, 0);
    DemoContext desk(demo);
    AppContext &ctx = desk.ctx;
    ScriptedPrompter &prompter = desk.prompter;
    const QString base = QStringLiteral("base%1.txt").arg(ctx.settings.basecount);
    const QString attached = QStringLiteral("res%1.txt").arg(ctx.settings.rescount);
    const QString standalone = QStringLiteral("res%1.txt").arg(ctx.settings.rescount + 1);
    const QString forum = S("(ryori)料理と台所");

    // ベースノートの作成 with a response attached.
    int seen = 0;
    ChooseForum(forum);
    WhenModal(QStringLiteral("basemake"), [&](QDialog *d) {
        ++seen;
        Find<QLineEdit>(d, QStringLiteral("ttltxt"))->setText(S("冬の鍋の具"));
        Type(d, "basetxt", S("白菜と豚肉の鍋が好きです。\n皆さんの定番の具を教えてください。"));
        WhenModal(QStringLiteral("resmake"), [&](QDialog *r) {
            ++seen;
            Type(r, "restxt1", S("わたしは春菊を最後に入れます。"));
            Click(r, "swresok");
        });
        Click(d, "swresmake");
        ChooseForum(QString());
        Click(d, "swbaseok");
    });
    ComposeBaseNotes(ctx);

    // レスポンスの作成 to the first base note of the forum.
    ChooseForum(forum);
    WhenModal(QStringLiteral("baseselmk"), [&](QDialog *d) {
        ++seen;
        WhenModal(QStringLiteral("resmake"), [&](QDialog *r) {
            ++seen;
            Type(r, "restxt1", S("さつまいもの天ぷらも秋の味ですね。"));
            WhenModal(QStringLiteral("baseselmk"), [&](QDialog *again) {
                ChooseForum(QString());
                Click(again, "SWNOTECAN");
            });
            Click(r, "swresok");
        });
        Click(d, "SWNOTEOK");
    });
    ComposeResponses(ctx);

    // 電子メールの作成 to oneself.
    WhenModal(QStringLiteral("useridsel"), [&](QDialog *d) {
        ++seen;
        auto *list = Find<TextList>(d, QStringLiteral("userlist"));
        auto selectSelf = [list] {
            for (int i = 0; i < list->count(); ++i) {
                if (list->item(i).startsWith(kUser)) {
                    list->selectRow(i);
                    return true;
                }
            }
            return false;
        };
        // The user is in the table once a capture held one of the user's own messages;
        // until then the user adds the ID by hand.
        if (!selectSelf()) {
            WhenModal(QStringLiteral("useridinsertfrm"), [](QDialog *entry) {
                Find<QLineEdit>(entry, QStringLiteral("txtuserid"))->setText(kUser);
                Find<QLineEdit>(entry, QStringLiteral("txtusername"))->setText(S("ゆうき"));
                Click(entry, "swokuser");
            });
            Click(d, "swinsert");
        }
        if (!selectSelf()) {
            ADD_FAILURE() << "no row for the user";
            Click(d, "swusercan");
            return;
        }
        Click(d, "swusersel");
    });
    WhenModal(QStringLiteral("mailmake"), [&](QDialog *d) {
        ++seen;
        Find<QLineEdit>(d, QStringLiteral("ttlcmnt"))->setText(S("買い物メモ"));
        Type(d, "mailtxt", S("白菜、豚肉、春菊。"));
        Click(d, "swmailupdate");
    });
    ComposeMail(ctx);
    ctx.setForms(nullptr);
    ASSERT_EQ(seen, 6);
    EXPECT_TRUE(prompter.records.isEmpty()) << prompter.texts().join(u'|').toStdString();
    const QStringList upload = Lines(demo.program(QStringLiteral("upload.txt")));
    EXPECT_EQ(upload, (QStringList{S("ryori,B,N,\"冬の鍋の具\",%1,%2").arg(base, attached),
                                   QStringLiteral("ryori,R,1,%1").arg(standalone)}));

    // The next patrol hands both queues over: the service has the new base note with its
    // response, the response under note 1 and the mail in the user's own mailbox.
    PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFile::exists(demo.program(QStringLiteral("upload.txt"))));
    EXPECT_FALSE(QFile::exists(demo.program(QStringLiteral("sendmail.txt"))));
    const QString service = demo.service(QStringLiteral("forums/ryori"));
    EXPECT_EQ(ServiceFilesWithLine(service, QStringLiteral("000.txt"), S("Title: 冬の鍋の具")), 1);
    EXPECT_EQ(ServiceFilesWithLine(service, {}, S("わたしは春菊を最後に入れます。")), 1);
    EXPECT_EQ(ServiceFilesWithLine(service + QStringLiteral("/0001"), {},
                                   S("さつまいもの天ぷらも秋の味ですね。")),
              1);
    EXPECT_EQ(ServiceFilesWithLine(demo.service(QStringLiteral("mail/") + kUser), {},
                                   S("Subject: 買い物メモ")),
              1);
    for (const QStringList &r : Records(demo.program(QStringLiteral("comment.dat"))))
        EXPECT_EQ(r.value(4).toLower(), QStringLiteral("updt")) << r.join(u',').toStdString();

    // The one after brings them back: the base note into the store, the mail into the mailbox.
    run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();
    int filed = 0;
    for (const QString &name : MonthlyLogs(demo.program(QStringLiteral("ryori")))) {
        const QStringList lines = Lines(demo.program(QStringLiteral("ryori/") + name));
        if (lines.contains(S("Title: 冬の鍋の具")) &&
            lines.contains(S("白菜と豚肉の鍋が好きです。")))
            ++filed;
    }
    EXPECT_EQ(filed, 1);
    const QStringList mail = Lines(demo.program(QStringLiteral("mail/%26-12.log")));
    EXPECT_EQ(mail.count(S("Subject: 買い物メモ")), 1);
    EXPECT_TRUE(mail.contains(S("白菜、豚肉、春菊。")));
}

} // namespace
} // namespace nuv::e2e
