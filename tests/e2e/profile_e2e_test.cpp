// The account session and other members' profiles against the stand-in on the demo: the
// dialogs send a profile and a new password and the service takes them; a profile asked for
// comes with the next patrol and is shown.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "app/settings.h"
#include "app/user_ref.h"
#include "desktop/ui/form_table.h"
#include "e2e/demo_context.h"
#include "gui/gui_support.h"
#include "platform/paths.h"
#include "profile/account.h"
#include "profile/profile_files.h"
#include "profile/profile_messages.h"
#include "profile/ui/account_dialogs.h"
#include "profile/ui/profile_editor_dialogs.h"
#include "profile/ui/profile_viewer_dialog.h"

namespace nuv::e2e
{
namespace
{

using namespace nuv::test;

TEST(ProfileE2e, AccountSessionSendsProfileAndPassword)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    DemoContext run(demo);
    AppContext &ctx = run.ctx;

    // Each button of this dialog opens a modal dialog whose run returns only when it closes, so
    // each WhenModal handler is registered before the click that opens its dialog.
    EnvcomprofDialog d(ctx);
    d.show();

    // The password, after the refusals of each rule.
    WhenModal(QStringLiteral("passwordchg"), [&](QDialog *p) {
        // In the password dialog the user id is shown but cannot be edited.
        EXPECT_FALSE(Find<QLineEdit>(p, QStringLiteral("txtuserid"))->isEnabled());
        auto *pw = Find<QLineEdit>(p, QStringLiteral("txtpassword"));
        EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
        // Each of the four passwords breaks one rule, so OK leaves the dialog open and adds one
        // prompt; the prompts are checked in the same order: too short, guessable, not half-width,
        // no letter.
        for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("NUV00001"),
                                   S("abcd123Ａ"), QStringLiteral("12345678")}) {
            pw->setText(bad);
            Click(p, "swok");
            EXPECT_TRUE(p->isVisible());
        }
        // This password passes every rule, so OK closes the dialog and the click on swpassword
        // returns.
        pw->setText(QStringLiteral("kirmo123"));
        Click(p, "swok");
    });
    Click(&d, "swpassword");
    EXPECT_EQ(run.prompter.texts(),
              (QStringList{kPasswordLength.text, kPasswordGuessable.text, kPasswordHalfWidth.text,
                           kPasswordNeedsLetter.text}));
    // Cleared so the next check sees only the profile dialog's prompts.
    run.prompter.clear();

    // The profile, from nothing: its fields and the self-introduction.
    WhenModal(QStringLiteral("envprof"), [&](QDialog *p) {
        // Fills the line edit with the given object name in the profile dialog.
        const auto set = [&](const char *name, const QString &text) {
            Find<QLineEdit>(p, QLatin1String(name))->setText(text);
        };
        set("txtkname", S("結城 \"ゆう\" 一"));
        set("txtname", S("ゆうき はじめ"));
        set("txthndl", S("ゆうきち"));
        set("txtbirthday", QStringLiteral("19960229"));
        set("txtlike", S("将棋, 囲碁"));
        Find<QRadioButton>(p, QStringLiteral("swmale"))->click();
        Find<QCheckBox>(p, QStringLiteral("chkhndl"))->setChecked(true);
        Find<QCheckBox>(p, QStringLiteral("chklike"))->setChecked(true);
        // With no self-introduction, OK is refused and the dialog stays open; its prompt is the
        // second of the three checked once the dialog has closed.
        Click(p, "swok"); // no self-introduction yet
        EXPECT_TRUE(p->isVisible());
        // Registered before sweditor is clicked; the text typed here becomes the
        // self-introduction, and after it OK on the profile dialog is taken.
        WhenModal(QStringLiteral("selfprofedit"), [&](QDialog *s) {
            Find<QPlainTextEdit>(s, QStringLiteral("txtedit"))
                ->setPlainText(S("将棋が好きです。\nよろしく。"));
            Click(s, "swok");
        });
        Click(p, "sweditor");
        Click(p, "swok");
        EXPECT_FALSE(p->isVisible());
    });
    Click(&d, "swprof");
    EXPECT_EQ(run.prompter.texts(),
              (QStringList{kNoProfileYet.text, kEditSelfIntroFirst.text, kNewSelfIntro.text}));
    // Once the profile is accepted, its handle is also copied into the settings.
    EXPECT_EQ(ctx.settings.hndl, S("ゆうきち"));
    run.prompter.clear();

    // Both changes are marked to be sent, so the session started by SWACCESS carries the password
    // and the profile and then closes the dialog.
    Find<QCheckBox>(&d, QStringLiteral("chkprof"))->setChecked(true);
    Find<QCheckBox>(&d, QStringLiteral("chkpassword"))->setChecked(true);
    Click(&d, "SWACCESS");
    EXPECT_FALSE(d.isVisible());
    // The service's answers, from the session's capture.
    EXPECT_EQ(run.prompter.texts(),
              QStringList{S("パスワードの変更は、ASCII netが受け付けました。\r\n"
                            "プロフィールの変更は、ASCII netが受け付けました。")});

    // What the service took, and what is left on this side.
    const QStringList prof = Lines(demo.service(QStringLiteral("members/nuv00001/proffile.txt")));
    ASSERT_EQ(prof.size(), 13);
    EXPECT_EQ(prof[0], S("結城 \"ゆう\" 一"));
    EXPECT_EQ(prof[6], S("将棋, 囲碁"));
    EXPECT_EQ(prof[3], QStringLiteral("m"));
    const QStringList log = Lines(demo.service(QStringLiteral("session.log")));
    EXPECT_TRUE(log.filter(QStringLiteral("password changed")).size() == 1)
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("profile changed")).size() == 1);
    // The new password is sent but never appears in the service log.
    EXPECT_TRUE(log.filter(QStringLiteral("kirmo123")).isEmpty()) << "never logged";
    // The password file handed to the terminal does not outlive the session.
    EXPECT_FALSE(FileExists(demo.upload(QStringLiteral("password.txt"))));
    // The date of the change is kept both in memory and in the saved settings.
    EXPECT_EQ(ctx.settings.pastpassword, ctx.clock.today());
    EXPECT_EQ(demo.setting(QStringLiteral("pastpassword")), ctx.clock.today());
    EXPECT_FALSE(ReadAll(SettingsFilePath(ctx)).contains("kirmo123")) << "scrambled";
}

TEST(ProfileE2e, AProfileTheServiceRefusesIsToldAsNotTaken)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    DemoContext run(demo);
    AppContext &ctx = run.ctx;
    // A profile whose file lost lines: the program sends it, the service refuses it.
    WriteAll(JoinPath(ctx.settings.programDir, kOwnProfileFile), "a\r\nb\r\n");
    WriteAll(JoinPath(ctx.settings.programDir, kProfileVisibilityFile), "n,y\r\n");
    WriteAll(JoinPath(ctx.settings.programDir, kSelfIntroFile), "x\r\n");
    // A password is set so that this session sends a password change as well as the profile.
    ctx.settings.password = QStringLiteral("kirmo123");
    AccountSession a(ctx);
    a.sendProfile = true;
    a.sendPassword = true;
    // access() reports Sent even though one change was refused; each change's own result is kept
    // separately in answers.
    EXPECT_EQ(a.access(), AccountSession::Outcome::Sent);
    EXPECT_EQ(a.answers.password, AccountChange::Taken);
    EXPECT_EQ(a.answers.profile, AccountChange::NotTaken);
    // Both results arrive in a single prompt, and it names the profile as not taken.
    ASSERT_EQ(run.prompter.texts().size(), 1);
    EXPECT_TRUE(run.prompter.texts()[0].contains(
        S("プロフィールの変更は、ASCII netが受け付けませんでした。")))
        << run.prompter.texts()[0].toStdString();
    // The refused profile is not stored on the service side.
    EXPECT_FALSE(FileExists(demo.service(QStringLiteral("members/nuv00001/proffile.txt"))));
}

TEST(ProfileE2e, RequestedProfileComesWithTheNextPatrol)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    DemoContext run(demo);
    AppContext &ctx = run.ctx;
    const UserRef take{QStringLiteral("tkm12345"), S("たけちゃん")};
    {
        ProfileshowDialog d(ctx, take);
        d.show();
        // Before any fetch, the dialog shows the member's id and the kProfileNotFetched text.
        EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("lblnetid"))->text(), QStringLiteral("tkm12345"));
        EXPECT_EQ(Find<QPlainTextEdit>(&d, QStringLiteral("txtprofile"))->toPlainText(),
                  kProfileNotFetched);
        // Asking queues the request for the next connection and disables the button.
        Click(&d, "swget");
        EXPECT_FALSE(d.button(QStringLiteral("swget"))->isEnabled());
    }
    EXPECT_EQ(run.prompter.texts(),
              QStringList{S(
                  "tkm12345(たけちゃん)のプロフィールを次回ASCII netに接続した時に取得します。")});
    {
        // A new dialog for the same member finds the request still pending, so the button stays
        // disabled.
        ProfileshowDialog d(ctx, take);
        EXPECT_FALSE(d.button(QStringLiteral("swget"))->isEnabled()) << "already asked for";
    }

    // The patrol runs with HIDETERM_NOW set to kServiceNow, which fixes the service's clock.
    const PatrolRun patrol = demo.patrol({QStringLiteral("HIDETERM_NOW=") + kServiceNow});
    ASSERT_EQ(patrol.exitCode, 0) << patrol.err.join(u'\n').toStdString();
    // The fetched profile is saved under profile/ with the member id as its name, and the request
    // file is removed.
    EXPECT_TRUE(FileExists(demo.program(QStringLiteral("profile/tkm12345.prf"))));
    EXPECT_FALSE(FileExists(demo.program(QStringLiteral("getprof.txt"))));

    ProfileshowDialog d(ctx, take);
    d.show();
    // The shown text holds the profile itself, without the terminal's prompts and menu lines.
    const QString text = Find<QPlainTextEdit>(&d, QStringLiteral("txtprofile"))->toPlainText();
    EXPECT_TRUE(text.contains(S("趣味: 釣り、料理"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("週末は釣りに出かけて")));
    EXPECT_FALSE(text.contains(S("<リターンキーを押してください>")));
    EXPECT_FALSE(text.contains(S("MENU>>")));
    // The label ends with the fetch-time suffix, and the button is enabled again so a fresh fetch
    // can be asked for.
    EXPECT_TRUE(Find<QLabel>(&d, QStringLiteral("lblpastprof"))->text().endsWith(S("に取得")));
    EXPECT_TRUE(d.button(QStringLiteral("swget"))->isEnabled());
}

} // namespace
} // namespace nuv::e2e
