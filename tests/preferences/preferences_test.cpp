// The log, post and system preferences without their windows.
#include <gtest/gtest.h>

#include "app/app_messages.h"
#include "app/chooser_forms.h"
#include "app/number_text.h"
#include "app/settings.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "preferences/preferences.h"
#include "preferences/preferences_messages.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// Each test starts from fresh setting values already saved to the settings file, with the prompter
// emptied so texts() holds only that test's messages.
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetFreshSettingValues(env.ctx);
        // Saving first gives ini() known contents, so a test can tell whether a later confirm
        // stored anything.
        SaveSettings(env.ctx);
        env.prompter.clear();
    }
    // The settings file as lines; tests look for exact "key=value" lines in it.
    QStringList ini() const { return ReadLines(SettingsFilePath(env.ctx)); }
    TestEnv env;
};

TEST_F(PreferencesTest, LogRefusesLengthsOutOfRangeAndNoHeaderLine)
{
    LogPreferences p(env.ctx);
    p.load();
    // The loaded field keeps a leading space, " 20000", while the stored line is
    // "logmaxline=20000".
    EXPECT_EQ(p.maxLength, QStringLiteral(" 20000"));
    // "99" and "300001" bound the accepted range (300000 passes further down); text and an empty
    // field are refused too, each with exactly one kMaxLengthRange message.
    for (const char *text : {"99", "300001", "abc", ""}) {
        env.prompter.clear();
        p.maxLength = QLatin1String(text);
        EXPECT_FALSE(p.confirm()) << text;
        EXPECT_EQ(env.prompter.texts(), QStringList{kMaxLengthRange.text});
    }
    p.maxLength = QStringLiteral("300000");
    // With all four line checks off there is no header line; confirm fails whichever answer is
    // given, and only the follow-up message differs.
    p.lineCheck = {false, false, false, false};
    for (Answer a : {Answer::Yes, Answer::No}) {
        env.prompter.clear();
        env.prompter.queueAnswer(a);
        EXPECT_FALSE(p.confirm());
        EXPECT_EQ(env.prompter.texts(),
                  (QStringList{kNoHeaderLine.text,
                               (a == Answer::Yes ? kNoHeaderLineYes : kNoHeaderLineNo).text}));
    }
    // The failed confirms above stored nothing: the file still holds the value saved in SetUp.
    EXPECT_TRUE(ini().contains(QStringLiteral("logmaxline=20000"))) << "nothing stored";

    env.prompter.clear();
    p.lineCheck = {false, true, false, false};
    // kNoneItem is stored as an empty value. left[1] becomes "line2leftcheck=", strings[3] becomes
    // line2check2 and strings[6] becomes line4check1, while the untouched left[0] stays " Note".
    p.left[1] = kNoneItem;
    p.strings[3] = QStringLiteral("RESPONSE:");
    p.strings[6] = kNoneItem;
    EXPECT_TRUE(p.confirm());
    const QStringList lines = ini();
    for (const char *line : {"logmaxline=300000", "line1check=0", "line2check=1", "line2leftcheck=",
                             "line2check2=RESPONSE:", "line4check1=", "line1leftcheck= Note"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
}

// The memory mode keeps a response limit of its own; the slider shows the mode's limit.
TEST_F(PreferencesTest, LogMemoryModeKeepsTwoLimits)
{
    LogPreferences p(env.ctx);
    p.load();
    // Normal mode starts at 512 with a maximum of 2048; memory mode starts at 4096 with a maximum
    // of 32767.
    EXPECT_EQ(p.resCount, 512);
    EXPECT_EQ(p.resCountMaximum(), 2048);
    p.resCount = 700;
    // Switching modes keeps the value of the mode being left and shows the other mode's value: 700
    // belongs to normal mode and 9000 to memory mode.
    p.setMemory(true);
    EXPECT_EQ(p.resCount, 4096);
    EXPECT_EQ(p.resCountMaximum(), 32767);
    p.resCount = 9000;
    p.setMemory(false);
    EXPECT_EQ(p.resCount, 700);
    p.setMemory(true);
    EXPECT_EQ(p.resCount, 9000);
    ASSERT_TRUE(p.confirm());
    // confirm stores both limits, normal mode's in lowspeedrescount and memory mode's in
    // highspeedrescount.
    EXPECT_EQ(env.ctx.settings.lowspeedrescount, 700);
    EXPECT_EQ(env.ctx.settings.highspeedrescount, 9000);
    EXPECT_EQ(env.ctx.settings.logmemorycheck, 1);
}

TEST_F(PreferencesTest, LogEditorChoiceAndItsRemoval)
{
    FormRecorder forms(env.ctx);
    const QString editor = env.path(QStringLiteral("ed"));
    WriteAll(editor, "x");
    // The file chooser is answered with the editor's path without showing a window; forms.count
    // tells how often it was asked.
    forms.answer<Form::filesellect>(
        [&](AppContext &, const FilePatterns &) { return QStringList{editor}; });
    LogPreferences p(env.ctx);
    p.load();
    p.setEditorOnOverflow(true);
    EXPECT_EQ(p.editor, editor);
    EXPECT_EQ(forms.count(Form::filesellect), 1);
    p.setEditorOnOverflow(false);
    p.setEditorOnOverflow(true); // the path named no file: asked again
    EXPECT_EQ(forms.count(Form::filesellect), 2);
    p.setEditorOnOverflow(false);
    ASSERT_TRUE(p.confirm());
    // With the overflow editor off, the stored editor is "none" in the windows directory and
    // logcommentonly is 0.
    EXPECT_EQ(env.ctx.settings.editor, JoinPath(env.windowsDir(), QStringLiteral("none")));
    EXPECT_EQ(env.ctx.settings.logcommentonly, 0);
}

// 初期化 changes the settings at once; 取消 puts them back as they were.
TEST_F(PreferencesTest, LogFirstSettingsAndCancel)
{
    AppSettings &s = env.ctx.settings;
    s.line1leftcheck.clear();
    s.line2check2 = QStringLiteral("RESPONSE:");
    s.fontsize = QStringLiteral(" 20");
    s.header = 0;
    const AppSettings before = s;
    LogPreferences p(env.ctx);
    p.load();
    // firstSettings writes straight into ctx.settings and the dialog fields, but only log
    // settings; header is left alone.
    p.firstSettings();
    EXPECT_EQ(s.line1leftcheck, QStringLiteral(" Note"));
    EXPECT_TRUE(s.line2check2.isEmpty());
    EXPECT_EQ(s.fontsize, QStringLiteral("13.8"));
    EXPECT_EQ(s.header, 0) << "not one of the log settings";
    EXPECT_EQ(p.left[0], QStringLiteral(" Note"));
    // The priority is also written at once, so cancel has to restore it along with the first
    // settings.
    p.setWindowsPriority(40);
    EXPECT_EQ(s.windowsbackcount, 40);
    p.cancel();
    EXPECT_TRUE(s.line1leftcheck.isEmpty());
    EXPECT_EQ(s.line2check2, QStringLiteral("RESPONSE:"));
    EXPECT_EQ(s.fontsize, QStringLiteral(" 20"));
    EXPECT_EQ(s.windowsbackcount, before.windowsbackcount);
}

TEST_F(PreferencesTest, PostSalutationsFootersAndHonorifics)
{
    AppSettings &s = env.ctx.settings;
    s.headerres = S("よろしく。");
    s.headermail = QStringLiteral("(なし)");
    s.footer = 1;
    s.footerbase = S("ベース\r\n");
    s.footerres = S("レス1\r\nレス2\r\n");
    PostPreferences p(env.ctx);
    p.load();
    // The loaded response salutation is the stored text behind the "##さん、" prefix, while "(なし)"
    // for mail shows as it is.
    EXPECT_EQ(p.responseSalutation, S("##さん、よろしく。"));
    EXPECT_EQ(p.mailSalutation, QStringLiteral("(なし)"));
    EXPECT_EQ(PostPreferences::responseSalutations().size(), 24);
    EXPECT_EQ(PostPreferences::mailSalutations().size(), 24);
    EXPECT_TRUE(PostPreferences::responseSalutations()[22].endsWith(
        S("タロポ様ありがとう。タロポ様ありがとう。")));
    EXPECT_EQ(PostPreferences::mailSalutations()[8], S("##さん、メールで失礼します。"));
    // Busters are enabled only while the header is on and at least one salutation is other than
    // "(なし)".
    EXPECT_TRUE(p.bustersEnabled());
    p.responseSalutation = QStringLiteral("(なし)");
    EXPECT_FALSE(p.bustersEnabled());
    p.mailSalutation = S("##さん、");
    EXPECT_TRUE(p.bustersEnabled());
    p.header = false;
    EXPECT_FALSE(p.bustersEnabled());

    // The footer box keeps what was typed when another footer is shown.
    EXPECT_EQ(p.footerText, S("ベース"));
    p.showFooter(PostPreferences::Response);
    // The stored CR LF becomes LF and the last line end is dropped: "レス1\r\nレス2\r\n" shows as
    // "レス1\nレス2".
    EXPECT_EQ(p.footerText, S("レス1\nレス2"));
    p.footerText = S("新しいレス");
    p.showFooter(PostPreferences::Base);
    // Switching footers keeps the typed text for the footer left, so coming back shows it again.
    p.showFooter(PostPreferences::Response);
    EXPECT_EQ(p.footerText, S("新しいレス"));
    p.showFooter(PostPreferences::Mail);
    p.footerText = S("メール用");
    p.setAdvertise(false);
    // Turning advertising off and on again shows kThanks once.
    p.setAdvertise(true);
    EXPECT_EQ(env.prompter.texts(), QStringList{kThanks.text});
    EXPECT_TRUE(p.confirm()); // right after editing: the mail footer is stored too
    // Stored footers get CR LF line ends and a trailing CR LF added.
    EXPECT_EQ(s.footerres, S("新しいレス\r\n"));
    EXPECT_EQ(s.footermail, S("メール用\r\n"));
    EXPECT_EQ(s.footerbase, S("ベース\r\n"));
    EXPECT_EQ(s.headerres, QStringLiteral("(なし)"));
    // "##さん、" alone stores an empty mail header, since the prefix is removed on store; "(なし)" is
    // stored as it is.
    EXPECT_EQ(s.headermail, QString());

    // A footer with a character the code page lacks is stored only when the user says so.
    p.showFooter(PostPreferences::Base);
    // U+2661 is not in the code page; the message gives its column as 4 because ベース takes 3
    // characters.
    p.footerText = S("ベース\u2661");
    p.reflow = !s.editseikei;
    env.prompter.clear();
    env.prompter.queueAnswer(Answer::No);
    // Answering No fails the confirm: the base footer stays as before, and the toggled reflow is
    // not stored either.
    EXPECT_FALSE(p.confirm());
    EXPECT_EQ(env.prompter.texts(),
              QStringList{kUnencodableHead +
                          S("ベースノートのフッター 4文字目 「\u2661」(U+2661)") +
                          kUnencodableSaveAnyway});
    EXPECT_EQ(s.footerbase, S("ベース\r\n"));
    EXPECT_NE(s.editseikei, p.reflow ? 1 : 0);
}

TEST_F(PreferencesTest, SystemFontSizeAndPlacement)
{
    const QStringList fonts{QStringLiteral("Alpha"), QStringLiteral("Beta")};
    EXPECT_EQ(SystemPreferences::sizeItems().first(), QStringLiteral(" 8"));
    EXPECT_EQ(SystemPreferences::sizeItems().last(), QStringLiteral(" 64"));
    // 29 sizes, from " 8" to " 64".
    EXPECT_EQ(SystemPreferences::sizeItems().size(), 29);
    // A stored font the lists do not hold ("system", 13.8 points) shows as the family in use
    // and the nearest size, and is kept by a confirm that changes neither.
    env.ctx.settings.fonttype = QStringLiteral("system");
    const QString storedSize = env.ctx.settings.fontsize;
    ASSERT_EQ(LeadingNumber(storedSize), 13.8);
    {
        SystemPreferences p(env.ctx, fonts, QStringLiteral("Beta"));
        // 13.8 is not in the list, so the nearest item, " 14", is shown; the unknown "system"
        // family shows as the family in use, Beta at index 1.
        EXPECT_EQ(SystemPreferences::sizeItems()[p.sizeIndex], QStringLiteral(" 14"));
        EXPECT_EQ(p.familyIndex, 1);
        EXPECT_EQ(p.sample, SystemPreferences::kSample);
        // A confirm without a choice keeps the stored "system" and 13.8 rather than the shown
        // items.
        p.confirm();
    }
    EXPECT_EQ(env.ctx.settings.fontsize, storedSize);
    EXPECT_EQ(env.ctx.settings.fonttype, QStringLiteral("system"));
    EXPECT_EQ(env.ctx.settings.centerscreen, QStringLiteral("off"));
    {
        SystemPreferences p(env.ctx, fonts); // picked: then the list's values are stored
        p.chooseFamily(1);
        p.chooseSize(0);
        p.confirm();
    }
    // Size index 0 is " 8", stored in the list's form with its leading space.
    EXPECT_EQ(env.ctx.settings.fontsize, QStringLiteral(" 8"));
    EXPECT_EQ(env.ctx.settings.fonttype, QStringLiteral("Beta"));
    env.ctx.settings.fonttype = QStringLiteral("Beta");
    env.ctx.settings.fontsize = QStringLiteral("20");
    env.ctx.settings.centerscreen = QStringLiteral("on");
    SystemPreferences p(env.ctx, fonts);
    EXPECT_EQ(p.familyIndex, 1);
    // A stored "20" without the space still finds the " 20" item, and the closing confirm stores
    // it in the list's form as "fontsize= 20".
    EXPECT_EQ(SystemPreferences::sizeItems()[p.sizeIndex], QStringLiteral(" 20"));
    EXPECT_TRUE(p.centered);
    p.chooseFamily(0);
    // Family index 0 (Alpha) shows kWideSample, while Beta showed kSample.
    EXPECT_EQ(p.sample, SystemPreferences::kWideSample);
    p.confirm();
    EXPECT_TRUE(ReadLines(SettingsFilePath(env.ctx)).contains(QStringLiteral("fontsize= 20")));
}

} // namespace
} // namespace nuv
