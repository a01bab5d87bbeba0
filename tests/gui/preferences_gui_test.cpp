// The three preference dialogs driven through their controls: what each saves, what the log
// dialog refuses, and the chosen font on a reader's list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>

#include "app/ui/text_list.h"
#include "gui_support.h"
#include "mail/ui/mail_reader_dialogs.h"
#include "preferences/preferences_messages.h"
#include "preferences/ui/preferences_dialogs.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

class PreferencesGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
    }
    // A missing widget is reported as a failure that carries its object name.
    template <typename T> T *w(QWidget *d, const char *name)
    {
        T *found = Find<T>(d, QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // The settings file as lines, for checking single key=value entries.
    QStringList ini() const { return ReadLines(SettingsFilePath(env.ctx)); }
    TestEnv env;
};

TEST_F(PreferencesGuiTest, LogDialogRefusesThenSaves)
{
    EnvirnmentfrmDialog d(env.ctx);
    d.show();
    EXPECT_EQ(d.windowTitle(), S("ログ動作環境"));
    EXPECT_EQ(w<QComboBox>(&d, "line2str2")->itemText(0), S("(なし)"));
    EXPECT_EQ(w<QComboBox>(&d, "line3str1")->count(), 1);
    EXPECT_FALSE(w<QComboBox>(&d, "line1left")->isEditable());
    EXPECT_EQ(w<QLabel>(&d, "winprtycnt")->text(), S("0 / 100"));

    // 99 is refused with kMaxLengthRange and the dialog stays open; 50000 passes further down.
    w<QLineEdit>(&d, "logline")->setText(QStringLiteral("99"));
    Click(&d, "swenvok");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(env.prompter.texts(), QStringList{kMaxLengthRange.text});

    w<QLineEdit>(&d, "logline")->setText(QStringLiteral("50000"));
    // With all four header lines off, the dialog shows kNoHeaderLine and then kNoHeaderLineNo;
    // answering No keeps it open.
    for (const char *box : {"line1check", "line2check", "line3check", "line4check"})
        w<QCheckBox>(&d, box)->setChecked(false);
    env.prompter.clear();
    env.prompter.queueAnswer(Answer::No);
    Click(&d, "swenvok");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(env.prompter.texts(), (QStringList{kNoHeaderLine.text, kNoHeaderLineNo.text}));

    env.prompter.clear();
    w<QCheckBox>(&d, "line2check")->setChecked(true);
    w<QComboBox>(&d, "line2str2")->setCurrentText(QStringLiteral("RESPONSE:"));
    w<QComboBox>(&d, "line4str1")->setCurrentText(S("(なし)"));
    // The memory mode shows its own limit; the slider's range follows it.
    auto *slider = w<QSlider>(&d, "scrrescnt");
    // This 300 is saved as lowspeedrescount; once memory mode is on, the slider's 4096 is saved as
    // highspeedrescount.
    slider->setValue(300);
    w<QCheckBox>(&d, "chkmemory")->click();
    EXPECT_EQ(slider->maximum(), 32767);
    EXPECT_EQ(slider->value(), 4096);
    EXPECT_EQ(w<QLabel>(&d, "lblrescount")->text(), QStringLiteral("4096"));
    // Unlike the other fields, this value goes into the settings as soon as the slider moves.
    w<QSlider>(&d, "winprtyScroll")->setValue(30);
    EXPECT_EQ(env.ctx.settings.windowsbackcount, 30) << "stored at once";
    EXPECT_EQ(w<QLabel>(&d, "winprtycnt")->text(), S("30 / 100"));
    Click(&d, "swenvok");
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(env.prompter.records.isEmpty());
    const QStringList lines = ini();
    // line4check1 is saved empty because "(なし)" was chosen.
    for (const char *line : {"logmaxline=50000", "line1check=0", "line2check=1",
                             "line2check2=RESPONSE:", "line4check1=", "logmemorycheck=1",
                             "lowspeedrescount=300", "highspeedrescount=4096"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
}

TEST_F(PreferencesGuiTest, LogDialogFirstSettingsUndoneByCancel)
{
    // The empty value is saved first, so both the dialog and the file start from "(なし)".
    env.ctx.settings.line1leftcheck.clear();
    SaveSettings(env.ctx);
    env.prompter.clear();
    EnvirnmentfrmDialog d(env.ctx);
    d.show();
    EXPECT_EQ(w<QComboBox>(&d, "line1left")->currentText(), S("(なし)"));
    // The first settings write " Note" into the settings at once; cancelling takes it back, and
    // the file keeps the empty key.
    Click(&d, "swfirstsetting");
    EXPECT_EQ(w<QComboBox>(&d, "line1left")->currentText(), QStringLiteral(" Note"));
    EXPECT_EQ(env.ctx.settings.line1leftcheck, QStringLiteral(" Note"));
    Click(&d, "swenvcan");
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(env.ctx.settings.line1leftcheck.isEmpty());
    EXPECT_TRUE(ini().contains(QStringLiteral("line1leftcheck=")));
}

TEST_F(PreferencesGuiTest, PostDialogSavesHeadersFootersAndWidth)
{
    env.ctx.settings.footer = 1;
    // The stored footer ends with CRLF; the editor shows it without one, and saving adds it back.
    env.ctx.settings.footerres = S("レスのフッター\r\n");
    EditenvironmentDialog d(env.ctx);
    d.show();
    EXPECT_FALSE(d.button(QStringLiteral("sweditor"))->isEnabled());
    auto *res = w<QComboBox>(&d, "cmbheadres");
    auto *mail = w<QComboBox>(&d, "cmbheadmail");
    w<QCheckBox>(&d, "chkhead")->setChecked(true);
    // With both the response and the mail header set to "(なし)", chknuvb is disabled; choosing a
    // mail header makes chknuvk usable.
    res->setCurrentText(S("(なし)"));
    mail->setCurrentText(S("(なし)"));
    EXPECT_FALSE(w<QCheckBox>(&d, "chknuvb")->isEnabled());
    mail->setCurrentText(S("##さん、メールで失礼します。"));
    EXPECT_TRUE(w<QCheckBox>(&d, "chknuvk")->isEnabled());
    w<QCheckBox>(&d, "chknuvk")->setChecked(false);

    auto *footer = w<QPlainTextEdit>(&d, "txtfootbase");
    EXPECT_TRUE(footer->isEnabled());
    // The radio buttons switch the editor between the base-note footer and the response footer,
    // and an edit survives switching away and back.
    w<QRadioButton>(&d, "optres")->click();
    EXPECT_EQ(footer->toPlainText(), S("レスのフッター"));
    footer->setPlainText(S("書き直したフッター"));
    w<QRadioButton>(&d, "optbase")->click();
    w<QRadioButton>(&d, "optres")->click();
    EXPECT_EQ(footer->toPlainText(), S("書き直したフッター"));
    // The line width reaches the settings as soon as the slider moves.
    w<QSlider>(&d, "hsseikei")->setValue(72);
    EXPECT_EQ(w<QLabel>(&d, "lbllimitline")->text(), QStringLiteral("72"));
    EXPECT_EQ(env.ctx.settings.limitline, 72);
    w<QCheckBox>(&d, "chknuvadv")->setChecked(false);
    // Turning chknuvadv off and on again shows kThanks once.
    w<QCheckBox>(&d, "chknuvadv")->setChecked(true);
    EXPECT_EQ(env.prompter.texts(), QStringList{kThanks.text});
    Click(&d, "swenvupd");
    EXPECT_FALSE(d.isVisible());
    const QStringList lines = ini();
    // The saved headermail lacks the "##さん、" opening that the combo box showed.
    for (const QString &line : {S("headerres=(なし)"), S("headermail=メールで失礼します。"),
                                S("nuvbusterkun=0"), S("header=1"), S("limitline=72")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    EXPECT_EQ(env.ctx.settings.footerres, S("書き直したフッター\r\n"));
}

// The chosen font and size go to the settings and onto the next reader list.
TEST_F(PreferencesGuiTest, FontChoiceChangesAReaderListsFont)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    // Any installed family will do; the last one listed is taken.
    const QString family = families.last();
    {
        SystemenvironmentDialog d(env.ctx);
        d.show();
        auto *sizes = w<QComboBox>(&d, "cmbfontsize");
        EXPECT_EQ(sizes->currentText(), QStringLiteral(" 14")) << "13.8 shows as the nearest";
        auto *sample = w<QLineEdit>(&d, "txtsample");
        EXPECT_EQ(sample->text(), SystemPreferences::kSample);
        w<QComboBox>(&d, "cmbfonttype")->setCurrentText(family);
        sizes->setCurrentText(QStringLiteral(" 20"));
        // At 20 points the sample changes to kWideSample and takes the new size.
        EXPECT_EQ(sample->text(), SystemPreferences::kWideSample);
        EXPECT_EQ(sample->font().pointSizeF(), 20.0);
        // The middle-window option is saved as centerscreen=on.
        w<QRadioButton>(&d, "optmiddlewindows")->click();
        Click(&d, "swok");
        EXPECT_FALSE(d.isVisible());
    }
    const QStringList lines = ini();
    EXPECT_TRUE(lines.contains(QStringLiteral("fontsize= 20")));
    EXPECT_TRUE(lines.contains(QStringLiteral("fonttype=") + family));
    EXPECT_TRUE(lines.contains(QStringLiteral("centerscreen=on")));

    // The reader is opened only after a log file exists in the mail folder.
    WriteAll(
        JoinPath(JoinPath(env.programDir(), QStringLiteral("mail")), QStringLiteral("%26-12.log")),
        "nothing\r\n");
    MailhistoryDialog reader(env.ctx, NoInput{});
    reader.show();
    auto *list = Find<TextList>(&reader, QStringLiteral("maillist"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->font().pointSizeF(), 20.0);
    // The list's family is compared with what SettingsFont builds from the saved settings, not
    // with the chosen name.
    EXPECT_EQ(list->font().family(), SettingsFont(env.ctx.settings).family());
    EXPECT_TRUE(QFontDatabase::hasFamily(family));
}

} // namespace
} // namespace nuv
