// The own profile, the password change, the account session and other members' profiles,
// without a window.
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include "app/app_messages.h"
#include "app/settings.h"
#include "app/user_ref.h"
#include "patrol/patrol_plan.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "profile/account.h"
#include "profile/profile_editor.h"
#include "profile/profile_files.h"
#include "profile/profile_messages.h"
#include "profile/profile_viewer.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

TEST(ProfileBirthday, CalendarAndRange)
{
    // Each case pairs a yyyymmdd text with whether ValidBirthday should accept it. The cases cover
    // leap days (1996 and 2000 pass, 1997 and 1900 fail), the accepted span from 19000101 through
    // 20001231, and the 30-day April and November. They also cover month 13, day 0, and empty,
    // short and non-digit texts.
    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"19960229", true},  {"19970229", false}, {"19000229", false}, {"20000229", true},
        {"20010101", false}, {"18991231", false}, {"19000101", true},  {"20001231", true},
        {"19960431", false}, {"19961131", false}, {"19960331", true},  {"19961301", false},
        {"19960100", false}, {"", false},         {"1996", false},     {"abcdefgh", false},
    };
    // The text is streamed into the failure message, so a failing case names its own input.
    for (const auto &c : cases)
        EXPECT_EQ(ValidBirthday(QLatin1String(c.text)), c.valid) << c.text;
}

// Texts with a comma, a double quote or blanks at either end come back as they were typed:
// each field is one whole line of the file.
TEST(OwnProfileFile, TextsReadBackWhole)
{
    TestEnv env;
    OwnProfile p;
    p.fields[KanjiName] = S("山田 \"やま\" 太郎");
    p.fields[KanaName] = S("  やまだ, たろう  ");
    p.fields[Handle] = S("\"たろう\"");
    p.fields[Sex] = QStringLiteral("m");
    p.fields[Birthday] = QStringLiteral("19700101");
    p.fields[Hobbies] = S("将棋,囲碁, \"碁\"");
    p.fields[Street] = S("一丁目\n1番"); // a line break would shift every later field
    p.shown[Handle] = true;
    p.shown[Telephone] = true;
    // Besides the field texts, write also stores the shown flags; only Handle and Telephone are
    // set here.
    ASSERT_TRUE(p.write(env.ctx));

    // The profile file holds one line per field in field order, so lines[field] picks a field
    // directly; thirteen lines are expected.
    QStringList lines = ReadLines(OwnProfile::path(env.ctx));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[KanjiName], S("山田 \"やま\" 太郎"));
    // The street's line break was written as a space, so it cannot shift the later fields.
    EXPECT_EQ(lines[Street], S("一丁目 1番"));
    // Each field gets a line with its one-based number and y or n, ended by CRLF. Handle (index 2)
    // shows as 3,y and Telephone (index 12) as 13,y.
    EXPECT_EQ(ReadAll(OwnProfile::visibilityPath(env.ctx)),
              "1,n\r\n2,n\r\n3,y\r\n4,n\r\n5,n\r\n6,n\r\n7,n\r\n8,n\r\n9,n\r\n10,n\r\n11,n\r\n"
              "12,n\r\n13,y\r\n");

    OwnProfile back;
    ASSERT_TRUE(back.read(env.ctx));
    // Street is skipped because its line break came back as a space and cannot equal the text that
    // was set.
    for (int i = 0; i < ProfileFieldCount; ++i) {
        if (i != Street) {
            EXPECT_EQ(back.fields[i], p.fields[i]) << i;
        }
    }
    EXPECT_EQ(back.shown, p.shown);
}

class ProfileEditorTest : public ::testing::Test
{
protected:
    // Fills a name, a handle, a valid birthday and the male choice, and marks the handle shown;
    // the tests change one of these at a time to provoke a single refusal.
    void fill(ProfileEditor &e)
    {
        e.profile.fields[KanjiName] = S("山田 太郎");
        e.profile.fields[Handle] = S("たろう");
        e.profile.fields[Birthday] = QStringLiteral("19700101");
        e.profile.shown[Handle] = true;
        e.sex = ProfileEditor::SexChoice::Male;
    }
    TestEnv env;
};

TEST_F(ProfileEditorTest, RefusesInTheirOrderAndWritesBothFiles)
{
    // With no profile on disk, load tells the user there is none yet. The prompter is cleared so
    // the later list holds only confirm's refusals.
    ProfileEditor e(env.ctx);
    e.load();
    EXPECT_EQ(env.prompter.texts(), QStringList{kNoProfileYet.text});
    env.prompter.clear();
    fill(e);

    // No self-introduction yet: asked for first, whatever else is wrong.
    e.sex = ProfileEditor::SexChoice::Other;
    EXPECT_FALSE(e.confirm());
    WriteAll(SelfIntroPath(env.ctx), "よろしく\r\n");
    EXPECT_FALSE(e.confirm());
    e.sex = ProfileEditor::SexChoice::Male;
    e.profile.fields[Birthday] = QStringLiteral("19970229");
    EXPECT_FALSE(e.confirm());
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{kEditSelfIntroFirst.text, kOnlyTwoSexes.text, kBadBirthday.text}));
    // The third refusal's title is checked as well as its text.
    EXPECT_EQ(env.prompter.records[2].title, S("NUVからの文句"));
    // No refused confirm wrote the profile.
    EXPECT_FALSE(OwnProfile::exists(env.ctx));

    // 19960229 is a real leap day. Confirm now writes the Male choice as "m" on the Sex line and
    // copies the handle into settings.hndl.
    e.profile.fields[Birthday] = QStringLiteral("19960229");
    EXPECT_TRUE(e.confirm());
    EXPECT_EQ(ReadLines(OwnProfile::path(env.ctx)).value(Sex), QStringLiteral("m"));
    EXPECT_EQ(env.ctx.settings.hndl, S("たろう"));

    // A fresh editor reads both files back: the sex from the Sex line, the flags from the
    // visibility file, and the unmarked KanjiName stays hidden.
    ProfileEditor again(env.ctx);
    again.load();
    EXPECT_EQ(again.sex, ProfileEditor::SexChoice::Male);
    EXPECT_EQ(again.profile.fields[Birthday], QStringLiteral("19960229"));
    EXPECT_TRUE(again.profile.shown[Handle]);
    EXPECT_FALSE(again.profile.shown[KanjiName]);
}

// The profile and the self-introduction name the characters the code page lacks before they
// are written; "no" leaves the files as they were.
TEST_F(ProfileEditorTest, UnencodableCharactersAskBeforeWriting)
{
    // The old self-introduction must survive the refused save below.
    WriteAll(SelfIntroPath(env.ctx), "old\r\n");
    ProfileEditor e(env.ctx);
    fill(e);
    // The expected list names the field, the one-based character position, the character and its
    // code point. It gives one entry per field, joined by a carriage return, and names only é for
    // the hobbies.
    e.profile.fields[Handle] = S("\u2661たろう");
    e.profile.fields[Hobbies] = S("caf\u00e9\u301C");
    // Answering No to the save-anyway question makes confirm fail before anything is written.
    env.prompter.queueAnswer(Answer::No);
    EXPECT_FALSE(e.confirm());
    EXPECT_EQ(
        env.prompter.texts(),
        QStringList{kUnencodableHead +
                    S("ハンドル 1文字目 「\u2661」(U+2661)\r趣味 4文字目 「\u00e9」(U+00E9)") +
                    kUnencodableSaveAnyway});
    EXPECT_FALSE(OwnProfile::exists(env.ctx));

    SelfIntroEditor intro(env.ctx);
    intro.text = S("よろしく\n\U0001F363好き\n");
    env.prompter.clear();
    env.prompter.queueAnswer(Answer::No);
    EXPECT_FALSE(intro.save());
    EXPECT_EQ(env.prompter.texts(),
              QStringList{kUnencodableHead + S("自己紹介 2行目 1文字目 「\U0001F363」(U+1F363)") +
                          kUnencodableSaveAnyway});
    EXPECT_EQ(ReadAll(SelfIntroPath(env.ctx)), "old\r\n");
    env.prompter.queueAnswer(Answer::Yes);
    EXPECT_TRUE(intro.save());
    EXPECT_EQ(ReadAll(SelfIntroPath(env.ctx)), Ansi(S("よろしく\r\n??好き\r\n")));
}

// Saving an unchanged self-introduction gives the same file again.
TEST_F(ProfileEditorTest, SelfIntroductionRoundTrips)
{
    SelfIntroEditor first(env.ctx);
    // With no file, load announces a new self-introduction with an empty title.
    first.load();
    EXPECT_EQ(env.prompter.texts(), QStringList{kNewSelfIntro.text});
    EXPECT_EQ(env.prompter.records[0].title, QString());
    // The text has a blank middle line and no final newline, yet the file ends every line, the
    // last included, with CRLF.
    first.text = S("一行目\n\n三行目");
    ASSERT_TRUE(first.save());
    const QByteArray written = ReadAll(SelfIntroPath(env.ctx));
    EXPECT_EQ(written, Ansi(S("一行目\r\n\r\n三行目\r\n")));
    // Three load-and-save rounds must give the same bytes, so loading neither adds nor drops the
    // blank or final line.
    for (int i = 0; i < 3; ++i) {
        SelfIntroEditor again(env.ctx);
        again.load();
        ASSERT_TRUE(again.save());
    }
    EXPECT_EQ(ReadAll(SelfIntroPath(env.ctx)), written);
}

TEST(PasswordChangeTest, RefusalsInOrderThenStores)
{
    TestEnv env;
    // A user ID already in the settings makes the ID not editable, and the stored date appears as
    // lastChange.
    env.ctx.settings.userid = QStringLiteral("ABC12345");
    env.ctx.settings.pastpassword = QStringLiteral("2026-01-02");
    SaveSettings(env.ctx);
    env.prompter.clear();
    PasswordChange p(env.ctx);
    EXPECT_FALSE(p.userIdEditable);
    EXPECT_EQ(p.lastChange, QStringLiteral("2026-01-02"));
    // Each case must be refused with exactly one message whose text and title match. A 6-character
    // password and a 7-character user ID fail on length. The user ID as password fails as
    // guessable in either case. A full-width letter and a hyphen both fail the half-width check,
    // and digits alone need a letter.
    const struct {
        const char *userId;
        QString password;
        const Message *refusal;
    } cases[] = {
        {"ABC12345", QStringLiteral("abc123"), &kPasswordLength},
        {"ABC1234", QStringLiteral("abcd1234"), &kUserIdLength},
        {"ABC12345", QStringLiteral("ABC12345"), &kPasswordGuessable},
        {"ABC12345", QStringLiteral("abc12345"), &kPasswordGuessable},
        {"ABC12345", S("abcd123Ａ"), &kPasswordHalfWidth},
        {"ABC12345", QStringLiteral("abc-1234"), &kPasswordHalfWidth},
        {"ABC12345", QStringLiteral("12345678"), &kPasswordNeedsLetter},
    };
    for (const auto &c : cases) {
        env.prompter.clear();
        p.userId = QLatin1String(c.userId);
        p.password = c.password;
        EXPECT_FALSE(p.confirm()) << c.password.toStdString();
        ASSERT_EQ(env.prompter.records.size(), 1);
        EXPECT_EQ(env.prompter.records[0].text, c.refusal->text);
        EXPECT_EQ(env.prompter.records[0].title, c.refusal->title);
    }
    // None of the refused confirms stored a password.
    EXPECT_TRUE(env.ctx.settings.password.isEmpty());
    env.prompter.clear();
    // Eight letters and digits that differ from the user ID pass without any message.
    p.password = QStringLiteral("nuv2pass");
    EXPECT_TRUE(p.confirm());
    EXPECT_TRUE(env.prompter.records.isEmpty());
    EXPECT_EQ(env.ctx.settings.password, QStringLiteral("nuv2pass"));
    // The new password reaches the settings file (scrambled) only with the next save.
    EXPECT_FALSE(ReadAll(SettingsFilePath(env.ctx)).contains("nuv2pass"));
}

class AccountSessionTest : public ::testing::Test
{
protected:
    // Gives the account a user ID and password and puts the three profile files in the program
    // directory, so each send flag has something to send.
    void SetUp() override
    {
        env.ctx.settings.userid = QStringLiteral("ABC12345");
        env.ctx.settings.password = QStringLiteral("nuv2pass");
        const QString P = env.programDir();
        WriteAll(JoinPath(P, kOwnProfileFile), "a\r\n");
        WriteAll(JoinPath(P, kProfileVisibilityFile), "1,y\r\n");
        WriteAll(JoinPath(P, kSelfIntroFile), "b\r\n");
        SaveSettings(env.ctx); // the first save reports the missing file: not part of the test
        env.prompter.clear();
    }
    // A terminal that notes the password file's mode and what was in the upload directory,
    // connects, and either ends at once (connect = false) or plays a short session.
    void terminal(bool connect, const QByteArray &capture = {})
    {
        // The stat line writes the password file's octal mode as the first line of seen.txt, and
        // ls appends the upload directory's names. Both run when access starts the terminal, so
        // they record what access prepared.
        const QString U = env.ctx.settings.uploadDir, L = env.ctx.settings.logDir;
        const QString seen = env.path(QStringLiteral("seen.txt"));
        QString script = QStringLiteral("#!/bin/sh\n"
                                        "stat -c %a '%1/password.txt' > '%2' 2>/dev/null\n"
                                        "ls '%1' >> '%2'\n")
                             .arg(U, seen);
        // With a capture, the script copies it into the log directory as ascenv.log, standing in
        // for the service's answers.
        if (!capture.isEmpty()) {
            WriteAll(env.path(QStringLiteral("answers.log")), capture);
            script += QStringLiteral("cp '%1' '%2/ascenv.log'\n")
                          .arg(env.path(QStringLiteral("answers.log")), L);
        }
        // Only a connecting terminal creates nuv.txt in the log directory for 0.3 seconds; a
        // script without it gives TerminalNotStarted below.
        if (connect)
            script += QStringLiteral("touch '%1/nuv.txt'; sleep 0.3; rm '%1/nuv.txt'\n").arg(L);
        // The script is stored as hideterm in the terminal directory with owner-only read, write
        // and execute, so it can be run.
        const QString exe = JoinPath(env.ctx.settings.terminalDir, QStringLiteral("hideterm"));
        WriteAll(exe, script.toUtf8());
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    }
    QStringList seen() { return ReadLines(env.path(QStringLiteral("seen.txt"))); }
    QString upload(const QString &name) const { return JoinPath(env.ctx.settings.uploadDir, name); }
    TestEnv env;
};

TEST_F(AccountSessionTest, RefusesBeforeWritingAnything)
{
    // Three refusals in order: neither send flag set, a profile with no self-introduction file,
    // and a password to send with none stored. The upload directory must stay empty throughout.
    terminal(true);
    AccountSession a(env.ctx);
    EXPECT_EQ(a.access(), AccountSession::Outcome::Refused);

    a.sendPassword = true;
    a.sendProfile = true;
    RemoveFile(JoinPath(env.programDir(), kSelfIntroFile));
    EXPECT_EQ(a.access(), AccountSession::Outcome::Refused);

    a.sendProfile = false;
    env.ctx.settings.password.clear();
    EXPECT_EQ(a.access(), AccountSession::Outcome::Refused);
    EXPECT_EQ(env.prompter.texts(), (QStringList{kNothingToSend.text, kProfileNotRegistered.text,
                                                 kNoPasswordToSend.text}));
    EXPECT_TRUE(QDir(env.ctx.settings.uploadDir).isEmpty());
}

// The capture is in the service's code page.
const QByteArray kBothTaken = Ansi(S("ENV>> password\r\nパスワードを変更しました。\r\n"
                                     "ENV>> profile\r\nプロフィールを更新しました。\r\n"
                                     "ENV>> \r\n"));

TEST_F(AccountSessionTest, SendsPasswordAndProfileAndLeavesNoPasswordBehind)
{
    terminal(true, kBothTaken);
    // A stale self-introduction in the upload directory must be replaced by the program
    // directory's copy.
    WriteAll(upload(kSelfIntroFile), "old\r\n");
    AccountSession a(env.ctx);
    a.sendPassword = true;
    a.sendProfile = true;
    EXPECT_EQ(a.access(), AccountSession::Outcome::Sent);
    EXPECT_EQ(env.prompter.texts(),
              QStringList{S("パスワードの変更は、ASCII netが受け付けました。\r\n"
                            "プロフィールの変更は、ASCII netが受け付けました。")});
    // The capture file is removed once access has read the answers.
    EXPECT_FALSE(FileExists(JoinPath(env.ctx.settings.logDir, kAccountCaptureName)));
    // The terminal saw the password file with mode 600, together with the change file and the four
    // other copies.
    const QStringList s = seen();
    EXPECT_EQ(s.value(0), QStringLiteral("600")) << "readable by its owner only";
    for (const QString &f : {kAccountChangeFile, kPasswordFile, kOwnProfileFile,
                             kProfileVisibilityFile, kSelfIntroFile})
        EXPECT_TRUE(s.contains(f)) << f.toStdString();
    // After the session the password file is gone while the profile copies stay.
    EXPECT_FALSE(FileExists(upload(kPasswordFile)));
    EXPECT_EQ(ReadAll(upload(kSelfIntroFile)), "b\r\n");
    EXPECT_EQ(ReadLines(upload(kAccountChangeFile)), QStringList{kAccountChangeText});
    // A taken password sets pastpassword and reaches the settings file at once, unlike the confirm
    // above.
    EXPECT_EQ(env.ctx.settings.pastpassword, QStringLiteral("2026-12-13"));
    EXPECT_TRUE(
        ReadLines(SettingsFilePath(env.ctx)).contains(QStringLiteral("pastpassword=2026-12-13")));
}

// What the service answered decides what the user is told, and the date of the last password
// change moves only when the service took the new one.
TEST_F(AccountSessionTest, TellsWhetherTheServiceTookEachChange)
{
    struct Case {
        const char *name;
        QByteArray capture;
        AccountChange password, profile;
        QString told;
    };
    const QList<Case> cases = {
        {"both taken", kBothTaken, AccountChange::Taken, AccountChange::Taken,
         S("パスワードの変更は、ASCII netが受け付けました。\r\n"
           "プロフィールの変更は、ASCII netが受け付けました。")},
        {"profile refused",
         Ansi(S("ENV>> password\r\nパスワードを変更しました。\r\nENV>> profile\r\n"
                "プロフィールは更新できません: birthday not a day\r\nENV>> \r\n")),
         AccountChange::Taken, AccountChange::NotTaken,
         S("パスワードの変更は、ASCII netが受け付けました。\r\n"
           "プロフィールの変更は、ASCII netが受け付けませんでした。\r\n"
           "　プロフィールは更新できません: birthday not a day")},
        // The line went after the password's prompt: neither answer came.
        {"cut", Ansi(S("ENV>> password\r\n")), AccountChange::Unknown, AccountChange::Unknown,
         S("パスワードの変更は、ASCII netが受け付けたかどうか確認できませんでした。"
           "もう一度送信してください。\r\n"
           "プロフィールの変更は、ASCII netが受け付けたかどうか確認できませんでした。"
           "もう一度送信してください。")},
    };
    // pastpassword is cleared each round, so only a Taken password can set it again. A refused
    // profile's message carries the service's line, indented with a full-width space.
    for (const Case &c : cases) {
        env.prompter.clear();
        env.ctx.settings.pastpassword.clear();
        terminal(true, c.capture);
        AccountSession a(env.ctx);
        a.sendPassword = true;
        a.sendProfile = true;
        EXPECT_EQ(a.access(), AccountSession::Outcome::Sent) << c.name;
        EXPECT_EQ(a.answers.password, c.password) << c.name;
        EXPECT_EQ(a.answers.profile, c.profile) << c.name;
        EXPECT_EQ(env.prompter.texts(), QStringList{c.told}) << c.name;
        EXPECT_EQ(env.ctx.settings.pastpassword.isEmpty(), c.password != AccountChange::Taken)
            << c.name;
    }
}

// Only the profile: an old password file and old profile copies go, the copies come anew.
TEST_F(AccountSessionTest, ProfileOnlyRemovesAnOldPasswordFile)
{
    // No capture here: only the profile is sent, and the old password file is removed before the
    // terminal runs, so it never lists it.
    terminal(true);
    WriteAll(upload(kPasswordFile), "oldpass1\r\n");
    AccountSession a(env.ctx);
    a.sendProfile = true;
    EXPECT_EQ(a.access(), AccountSession::Outcome::Sent);
    EXPECT_EQ(a.answers.password, AccountChange::NotSent);
    EXPECT_FALSE(seen().contains(kPasswordFile));
    EXPECT_TRUE(seen().contains(kOwnProfileFile));
    EXPECT_TRUE(env.ctx.settings.pastpassword.isEmpty());
}

// A terminal that never connects: the user is told, the password is not marked as sent, and
// its file is gone all the same.
TEST_F(AccountSessionTest, TerminalThatNeverConnects)
{
    // The terminal still ran and saw the password file at mode 600, but the file is removed
    // afterwards and no change date is set.
    terminal(false);
    AccountSession a(env.ctx);
    a.sendPassword = true;
    EXPECT_EQ(a.access(), AccountSession::Outcome::TerminalNotStarted);
    EXPECT_EQ(env.prompter.texts(), QStringList{kTerminalBusy.text});
    EXPECT_EQ(seen().value(0), QStringLiteral("600"));
    EXPECT_FALSE(FileExists(upload(kPasswordFile)));
    EXPECT_TRUE(env.ctx.settings.pastpassword.isEmpty());
}

// A session that did not run leaves none of its instruction files: env.txt alone would make
// the next patrol's session an account session.
TEST_F(AccountSessionTest, SessionThatDidNotRunLeavesNoInstructions)
{
    struct Case {
        const char *name;
        bool connect;
        bool cancel;
        AccountSession::Outcome outcome;
    };
    const Case cases[] = {
        {"not started", false, false, AccountSession::Outcome::TerminalNotStarted},
        {"cancelled", true, true, AccountSession::Outcome::Cancelled},
    };
    for (const Case &c : cases) {
        terminal(c.connect);
        // Removing seen.txt makes each case check only its own terminal's listing.
        RemoveFile(env.path(QStringLiteral("seen.txt")));
        AccountSession a(env.ctx);
        a.sendPassword = true;
        a.sendProfile = true;
        // Given up once the terminal has seen the files.
        EXPECT_EQ(a.access([&] { return c.cancel && seen().contains(kAccountChangeFile); }),
                  c.outcome)
            << c.name;
        // In both cases the terminal ran with the instruction files in place.
        EXPECT_TRUE(seen().contains(kAccountChangeFile)) << c.name;
        // The terminal given up on still ends its session; let it, before the next case.
        const QString marker = JoinPath(env.ctx.settings.logDir, QStringLiteral("nuv.txt"));
        // Waits up to 50 × 20 ms for a connecting script's marker to appear, then up to 100 × 20
        // ms for it to go, so the old script cannot touch the next case's files.
        for (int i = 0; i < 50 && (c.connect && !FileExists(marker)); ++i)
            QThread::msleep(20);
        for (int i = 0; i < 100 && FileExists(marker); ++i)
            QThread::msleep(20);
        // Access removed every instruction file; a failure lists what stayed behind.
        EXPECT_TRUE(QDir(env.ctx.settings.uploadDir).isEmpty())
            << c.name << ": "
            << QDir(env.ctx.settings.uploadDir).entryList(QDir::Files).join(u' ').toStdString();
    }
}

TEST(ProfileViewerTest, RequestShowAndGuardedFileNames)
{
    TestEnv env;
    const UserRef hiroshi{QStringLiteral("ABC00002"), S("ひろし")};
    {
        ProfileViewer v(env.ctx, hiroshi);
        // Before any fetch the text is kProfileNotFetched and a request is offered. request queues
        // it for the next connection and disables itself.
        EXPECT_EQ(v.text, kProfileNotFetched);
        EXPECT_TRUE(v.fetchedAt.isEmpty());
        EXPECT_TRUE(v.canRequest);
        v.request();
        EXPECT_FALSE(v.canRequest);
        EXPECT_EQ(env.prompter.texts(),
                  QStringList{S(
                      "ABC00002(ひろし)のプロフィールを次回ASCII netに接続した時に取得します。")});
        EXPECT_EQ(env.prompter.records[0].title, S("NUVからの報告"));
    }
    // A new viewer for the same user finds the request already listed.
    EXPECT_FALSE(ProfileViewer(env.ctx, hiroshi).canRequest) << "asked for once is enough";

    // The viewer drops the command echo, the heading and the press-return prompt, and ends each
    // kept line with CRLF.
    WriteAll(FetchedProfilePath(env.ctx, QStringLiteral("ABC00002")),
             AnsiLines({S("MENU>> prof ABC00002"), S("【プロフィール】"), S("ユーザーID: ABC00002"),
                        S("趣味: 山歩き"), S("<リターンキーを押してください>"), S("以上")}));
    ProfileViewer v(env.ctx, hiroshi);
    EXPECT_EQ(v.text, S("ユーザーID: ABC00002\r\n趣味: 山歩き\r\n以上\r\n"));
    // fetchedAt ends with 「に取得」.
    EXPECT_TRUE(v.fetchedAt.endsWith(S("に取得")));

    // An ID from outside never leaves the profile directory, and a comma cannot split the
    // request line.
    const UserRef outsider{QStringLiteral("../x,y"), S("ひろし")};
    ProfileViewer odd(env.ctx, outsider);
    odd.request();
    // The request file holds one "ID,file name" line per request. The odd ID's line still splits
    // into exactly two fields, and its file name has no slash.
    const QStringList requests = ReadLines(JoinPath(env.programDir(), kProfileRequestFile));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0], QStringLiteral("ABC00002,ABC00002.prf"));
    const QStringList fields = SplitFields(requests[1]);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_FALSE(fields[1].contains(QLatin1Char('/')));
    EXPECT_FALSE(
        FetchedProfilePath(env.ctx, QStringLiteral("../x")).contains(QStringLiteral("/../")));
    // The odd ID is listed too, so it cannot be requested again.
    EXPECT_FALSE(ProfileViewer(env.ctx, outsider).canRequest);
}

} // namespace
} // namespace nuv
