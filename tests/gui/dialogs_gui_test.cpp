// The directory settings, the chooser family, the communication settings and the installation
// status dialogs, driven through their controls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include "app/ui/text_list.h"
#include "desktop/ui/directory_choice_dialogs.h"
#include "desktop/ui/environment_init_dialog.h"
#include "desktop/ui/form_table.h"
#include "gui_support.h"
#include "patrol/ui/terminal_host_dialog.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// Every test starts from a valid directory tree, so the dialogs see every directory in order
// unless a test breaks one.
class DialogsGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
    }
    TestEnv env;
};

TEST_F(DialogsGuiTest, DirsetWithEveryDirectoryValid)
{
    DirsetDialog d(env.ctx);
    // With every directory valid, none of the path boxes can be edited.
    for (const char *name : {"NUVDIRSET", "hidedirtxt", "maildirtxt", "logdirtxt", "txtdowndir"})
        EXPECT_FALSE(Find<QLineEdit>(&d, QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(Find<QPushButton>(&d, QStringLiteral("swdirsetend"))->isEnabled());
    // The program directory's chooser stays enabled even when valid, while the log chooser is
    // enabled only when its directory is not, as the next test shows.
    EXPECT_TRUE(Find<QPushButton>(&d, QStringLiteral("swselnuvdir"))->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(&d, QStringLiteral("swsellogdir"))->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(&d, QStringLiteral("logdirtxt"))->text(), env.ctx.settings.logDir);
    EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("lbldowncap"))->text(),
              QStringLiteral("ダウンロードのディレクトリ"));
}

TEST_F(DialogsGuiTest, DirsetChooserSetsTheLogDirectory)
{
    const QString newLog = env.path(QStringLiteral("newlog"));
    MakeDir(newLog);
    // Pointing the log directory at a missing path enables its chooser and disables the finish
    // button.
    env.ctx.settings.logDir = env.path(QStringLiteral("missing"));
    DirsetDialog d(env.ctx);
    auto *button = Find<QPushButton>(&d, QStringLiteral("swsellogdir"));
    ASSERT_TRUE(button->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(&d, QStringLiteral("swdirsetend"))->isEnabled());
    // Set up before the click, since the chooser runs modally inside it; the chooser is steered to
    // the new directory and confirmed.
    WhenModal(QStringLiteral("logdirsel"), [&](QDialog *c) {
        auto *chooser = static_cast<ChooserDialog *>(c);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("ログのディレクトリ"));
        chooser->setDirectory(newLog);
        Find<QPushButton>(c, QStringLiteral("SWOK"))->click();
    });
    button->click();
    EXPECT_EQ(env.ctx.settings.logDir, newLog);
    EXPECT_EQ(Find<QLineEdit>(&d, QStringLiteral("logdirtxt"))->text(), newLog);
    EXPECT_TRUE(Find<QPushButton>(&d, QStringLiteral("swdirsetend"))->isEnabled());
    // The choice is written to the settings file in the windows directory at once, not only kept
    // in memory.
    EXPECT_TRUE(ReadLines(JoinPath(env.windowsDir(), QStringLiteral("nuvkirmo.ini")))
                    .contains(QStringLiteral("logdir=") + newLog));
}

TEST_F(DialogsGuiTest, ChooserRules)
{
    const QString dir = env.path(QStringLiteral("files"));
    for (const char *f : {"a.lzh", "B.LZH", "c.log", "d.txt"})
        WriteAll(JoinPath(dir, QLatin1String(f)), "x");
    // StartDirectory is shared by every chooser below, so each opens on the same four files.
    env.ctx.chooser.StartDirectory = dir;

    { // A typed pattern refreshes the list and the dialog stays.
        ChooserDialog c(env.ctx, Form::logdirsel);
        c.show();
        // logdirsel first lists only the .log file of the four.
        EXPECT_EQ(c.shownFiles(), QStringList{QStringLiteral("c.log")});
        Find<QLineEdit>(&c, QStringLiteral("filename"))->setText(QStringLiteral("*.lzh"));
        Find<QPushButton>(&c, QStringLiteral("SWOK"))->click();
        EXPECT_TRUE(c.isVisible());
        // The typed pattern matches without regard to case, so B.LZH is listed with a.lzh; the OK
        // only refreshed the list and the log directory is unchanged.
        EXPECT_EQ(c.shownFiles(), (QStringList{QStringLiteral("a.lzh"), QStringLiteral("B.LZH")}));
        EXPECT_NE(env.ctx.settings.logDir, dir);
    }
    { // A double click in downloaddirsel sets the download directory.
        ChooserDialog c(env.ctx, Form::downloaddirsel);
        c.show();
        // A double click here takes the directory the file is in, and only the download directory
        // is set.
        c.fileDoubleClicked(QStringLiteral("a.lzh"));
        EXPECT_FALSE(c.isVisible());
        EXPECT_EQ(env.ctx.settings.downloadDir, dir);
        EXPECT_NE(env.ctx.settings.terminalDir, dir);
    }
    { // The terminal directory must hold the terminal.
        ChooserDialog c(env.ctx, Form::hidedirsel);
        c.show();
        // The directory holds no terminal executable, so OK is refused with a message and the
        // dialog stays.
        Find<QPushButton>(&c, QStringLiteral("SWOK"))->click();
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(env.prompter.texts().last(),
                  QStringLiteral("このﾃﾞｨﾚｸﾄﾘｰには秀termの実行ﾌｧｲﾙがありません。"));
        EXPECT_EQ(env.prompter.records.last().title, QStringLiteral("NUVから親切な忠告"));
    }
    { // The general file choice: none selected is refused; the selected ones in list order.
        ChooserDialog c(env.ctx, Form::filesellect, LogFilePatterns());
        c.show();
        EXPECT_EQ(c.windowTitle(), QStringLiteral("ファイルの指定"));
        // The log file patterns let through c.log and d.txt but not the archives.
        EXPECT_EQ(c.shownFiles(), (QStringList{QStringLiteral("c.log"), QStringLiteral("d.txt")}));
        Find<QPushButton>(&c, QStringLiteral("SWOK"))->click();
        EXPECT_EQ(env.prompter.texts().last(),
                  QStringLiteral("ファイルが１つも選択されていません。"));
        auto *list = Find<TextList>(&c, QStringLiteral("Filesel"));
        // Row 1 is selected before row 0, yet chosen() gives full paths in list order, so
        // selection order does not matter.
        for (const int row : {1, 0})
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select);
        Find<QPushButton>(&c, QStringLiteral("SWOK"))->click();
        EXPECT_EQ(c.result(), QDialog::Accepted);
        EXPECT_EQ(c.chosen(), (QStringList{JoinPath(dir, QStringLiteral("c.log")),
                                           JoinPath(dir, QStringLiteral("d.txt"))}));
    }
    { // The directory choice at the root gives one trailing separator; cancel gives nothing.
        // Starting at the root, the result is "/" rather than a doubled separator; dirsellect has
        // no file list at all.
        env.ctx.chooser.StartDirectory = QDir::rootPath();
        ChooserDialog c(env.ctx, Form::dirsellect);
        EXPECT_FALSE(Find<QWidget>(&c, QStringLiteral("Filesel")));
        Find<QPushButton>(&c, QStringLiteral("SWOK"))->click();
        EXPECT_EQ(c.chosen(), QStringList{QStringLiteral("/")});
        ChooserDialog again(env.ctx, Form::dirsellect);
        Find<QPushButton>(&again, QStringLiteral("SWCAN"))->click();
        EXPECT_EQ(again.result(), QDialog::Rejected);
        // A cancel leaves chosen() empty, so callers cannot mistake it for a choice.
        EXPECT_TRUE(again.chosen().isEmpty());
    }
}

// The directory list steps in one level per directory down the path, then one more for the
// subdirectories; the names themselves carry no padding.
TEST_F(DialogsGuiTest, ChooserDirectoryListIsATreeOfThePath)
{
    const QString dir = env.path(QStringLiteral("files"));
    MakeDir(JoinPath(dir, QStringLiteral("sub2")));
    MakeDir(JoinPath(dir, QStringLiteral("Sub1")));
    env.ctx.chooser.StartDirectory = dir;
    ChooserDialog c(env.ctx, Form::logdirsel);
    const QList<DirRow> rows = c.directoryRows();
    const QStringList parts = dir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // One row for the root, one per path part, then one per subdirectory: for /tmp/x/files that is
    // 1 + 3 + 2 = 6 rows.
    ASSERT_EQ(rows.size(), parts.size() + 3);
    EXPECT_EQ(rows.first().path, QDir::rootPath());
    for (int i = 0; i < rows.size(); ++i) {
        // Rows after the start directory's row are its subdirectories, all one level deeper than
        // it and off the path.
        const bool sub = i > parts.size();
        EXPECT_EQ(rows[i].depth, sub ? parts.size() + 1 : i) << i;
        EXPECT_EQ(rows[i].onPath, !sub) << i;
        if (i > 0 && !sub) {
            EXPECT_EQ(rows[i].name, parts[i - 1]);
        }
    }
    EXPECT_EQ(rows[parts.size()].path, dir);
    EXPECT_EQ(rows[parts.size() + 1].name, QStringLiteral("Sub1"));
    // Sub1 comes before sub2 whatever order they were made in.
    EXPECT_EQ(rows[parts.size() + 2].name, QStringLiteral("sub2"));

    auto *view = Find<QListView>(&c, QStringLiteral("Dirsel"));
    ASSERT_TRUE(view);
    // The current row is the start directory's own row, and its text is the bare name.
    EXPECT_EQ(view->currentIndex().row(), parts.size());
    EXPECT_EQ(view->model()->index(parts.size(), 0).data().toString(), parts.last());
    // Activating a subdirectory row moves the chooser into it, and row 0 goes back to the root.
    Q_EMIT view->activated(view->model()->index(parts.size() + 2, 0));
    EXPECT_EQ(c.directory(), JoinPath(dir, QStringLiteral("sub2")));
    Q_EMIT view->activated(view->model()->index(0, 0));
    EXPECT_EQ(c.directory(), QDir::rootPath());
}

TEST_F(DialogsGuiTest, InstallationChoosersOfTheProgramAndTerminalDirectories)
{
    const QString dir = env.path(QStringLiteral("elsewhere"));
    // A terminal executable is put in the directory so the terminal chooser below can accept it.
    WriteAll(JoinPath(dir, TerminalExecutableName()), "x");
    env.ctx.chooser.StartDirectory = dir;
    // Which branch runs depends on kProgramInProgramDirectory; the program chooser refuses the
    // directory in one case and takes it without a prompt in the other.
    if (kProgramInProgramDirectory) { // The program directory must hold the program.
        ChooserDialog c(env.ctx, Form::nuvdirsel);
        c.show();
        EXPECT_EQ(c.windowTitle(), QStringLiteral("NUV Kirmoのディレクトリーの指定"));
        Find<QLineEdit>(&c, QStringLiteral("filename"))->setText(QStringLiteral("x"));
        Find<QPushButton>(&c, QStringLiteral("SWOK"))->click();
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(env.prompter.texts().last(),
                  QStringLiteral("NUV Kirmoの実行ﾌｧｲﾙがこのﾃﾞｨﾚｸﾄﾘｰにはありません。"));
    } else { // The program lives apart from its data: a writable directory is taken.
        ChooserDialog c(env.ctx, Form::nuvdirsel);
        c.show();
        EXPECT_EQ(c.windowTitle(), QStringLiteral("NUV Kirmoのディレクトリーの指定"));
        Find<QLineEdit>(&c, QStringLiteral("filename"))->setText(QStringLiteral("x"));
        Find<QPushButton>(&c, QStringLiteral("SWOK"))->click();
        EXPECT_FALSE(c.isVisible());
        EXPECT_TRUE(env.prompter.records.isEmpty());
        EXPECT_EQ(env.ctx.settings.programDir, dir);
    }
    { // A double click on the terminal stores its directory, saves and closes.
        ChooserDialog c(env.ctx, Form::hidedirsel2);
        c.show();
        // A double click on the terminal's file stores its directory, writes it to the settings
        // file and closes.
        c.fileDoubleClicked(TerminalExecutableName());
        EXPECT_FALSE(c.isVisible());
        EXPECT_EQ(env.ctx.settings.terminalDir, dir);
        EXPECT_TRUE(ReadLines(JoinPath(env.windowsDir(), QStringLiteral("nuvkirmo.ini")))
                        .contains(QStringLiteral("hidetermdir=") + dir));
    }
}

TEST_F(DialogsGuiTest, CommunicationDialogMatchesNumbersAndRefusesMixedVariants)
{
    // Optional leaves cancel enabled; Required, at the end of the test, disables it.
    HidecntrolsettingDialog d(env.ctx, CommunicationSetup::Optional);
    d.show();
    EXPECT_TRUE(Find<QPushButton>(&d, QStringLiteral("swenvcan"))->isEnabled());
    EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("lbltelno1"))->text(),
              QStringLiteral("03-5555-0101"));
    auto *tel1 = Find<QComboBox>(&d, QStringLiteral("cmbtelno1"));
    auto *tel2 = Find<QComboBox>(&d, QStringLiteral("cmbtelno2"));
    // The typed number is matched to a list entry, shown as the combo's text, and mixing it with
    // the first box's kind brings the refusal message; the second number label then reads the
    // value checked next.
    tel2->setEditText(QStringLiteral("011-555-0110"));
    EXPECT_EQ(env.prompter.texts().last(),
              QStringLiteral("東京直通はそれ以外の地方と複数の指定ができません。"));
    EXPECT_EQ(tel2->currentText(), QStringLiteral("札幌 011-555-0110 (2400-14400bps)"));
    EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("lbltelno2"))->text(),
              QStringLiteral("03-5555-0102"));

    // Numbers typed without hyphens are matched as well, and the area label follows each box.
    tel1->setEditText(QStringLiteral("0525550130"));
    EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("lblarea1"))->text(), QStringLiteral("名古屋"));
    tel2->setEditText(QStringLiteral("0655550140"));
    EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("lblarea2"))->text(), QStringLiteral("大阪"));
    Find<QRadioButton>(&d, QStringLiteral("opt38400bps"))->click();
    Find<QPushButton>(&d, QStringLiteral("swenvok"))->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.formResult());
    const QStringList ini = ReadLines(JoinPath(env.windowsDir(), QStringLiteral("hideterm.ini")));
    EXPECT_TRUE(ini.contains(QStringLiteral("Baudrate=38400")));
    // Registering writes the chosen speed and the first box's number to the terminal's settings
    // file.
    EXPECT_TRUE(ini.contains(QStringLiteral("DialNo=0525550130")));

    HidecntrolsettingDialog again(env.ctx, CommunicationSetup::Optional);
    // A new dialog reads the speed back from what was just stored.
    EXPECT_TRUE(Find<QRadioButton>(&again, QStringLiteral("opt38400bps"))->isChecked());
    Find<QComboBox>(&again, QStringLiteral("cmbtelno1"))->setEditText(QStringLiteral("0120"));
    EXPECT_EQ(Find<QLabel>(&again, QStringLiteral("lblarea1"))->text(), QStringLiteral("不明"));
    // An unknown number shows the unknown area, and this dialog has not been registered, so its
    // result is false.
    EXPECT_FALSE(again.formResult()); // not registered

    // Required (after a host registration): only registering leaves it.
    HidecntrolsettingDialog required(env.ctx, CommunicationSetup::Required);
    EXPECT_FALSE(Find<QPushButton>(&required, QStringLiteral("swenvcan"))->isEnabled());
}

// Tab runs down the window as it is drawn, and enters the speeds at the chosen one.
TEST_F(DialogsGuiTest, CommunicationDialogTabOrder)
{
    HidecntrolsettingDialog d(env.ctx, CommunicationSetup::Optional);
    d.show();
    // Sends the key to whichever widget has focus and returns the name of the one that has it
    // afterwards.
    auto press = [&](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(d.focusWidget(), &e);
        return d.focusWidget() ? d.focusWidget()->objectName() : QString();
    };
    Find<QWidget>(&d, QStringLiteral("swenvhelp"))->setFocus();
    QStringList forward;
    for (int i = 0; i < 6; ++i)
        forward << press(Qt::Key_Tab);
    // Six tabs from help come round to help again; the speed buttons take one stop, at the checked
    // one.
    EXPECT_EQ(forward, (QStringList{QStringLiteral("opt19200bps"), QStringLiteral("cmbtelno1"),
                                    QStringLiteral("cmbtelno2"), QStringLiteral("swenvok"),
                                    QStringLiteral("swenvcan"), QStringLiteral("swenvhelp")}));
    Find<QWidget>(&d, QStringLiteral("cmbtelno1"))->setFocus();
    // Backtab from the first number box goes back to that same speed button.
    EXPECT_EQ(press(Qt::Key_Backtab), QStringLiteral("opt19200bps"));
}

// At the largest font the font choice offers (and one between), every dialog of the form table
// fits a 1024x768 screen with room for a window frame and title bar.
TEST_F(DialogsGuiTest, EveryFormFitsTheScreenAtALargeFont)
{
    DesktopForms forms;
    env.ctx.setForms(&forms);
    // One forum with a base note and its monthly log, for the forms that list them.
    WriteAll(JoinPath(env.programDir(), QStringLiteral("forum.dat")),
             Ansi(S("\"FCOMP\",\"コンピュータ\",1,\"2026-12-12\",\"2026-12-13\"\r\n")));
    WriteAll(
        JoinPath(env.programDir(), QStringLiteral("FCOMP.dat")),
        Ansi(S("\"コンピュータ\",\"basemakeok\"\r\n12,\" 春の集い\",\"none\",\"ABC00001\"\r\n")));
    MakeDir(JoinPath(env.programDir(), QStringLiteral("FCOMP")));
    WriteAll(JoinPath(env.programDir(), QStringLiteral("FCOMP/%0122612.log")), "x\r\n");
    // The library dialogs open only over fetched library files.
    WriteAll(JoinPath(env.programDir(), QStringLiteral("pool.txt")), "FREESOFT\r\n");
    const QString libraryDir = JoinPath(env.programDir(), QStringLiteral("nuvlib"));
    MakeDir(libraryDir);
    for (const char *file : {"FREESOFT.inf", "FREESOFT.knd"})
        WriteAll(JoinPath(libraryDir, QLatin1String(file)), "");
    WriteAll(JoinPath(libraryDir, QStringLiteral("FREESOFT.lib")),
             ReadAll(DataPath(QStringLiteral("library/FREESOFT.lib"))));
    // 13.8 is a size between the default and the largest, 20 is the largest the font choice
    // offers.
    for (const char *size : {"13.8", "20"}) {
        env.ctx.settings.fontsize = QLatin1String(size);
        for (Form form : AllForms()) {
            // The progress window runs a session; it is one line of text at the window's font.
            if (!forms.has(form) || form == Form::junkaicont)
                continue;
            PrepareStandaloneForm(env.ctx, form);
            QSize seen;
            // The size is read as the form opens modally, and the reject lets open() return so the
            // loop goes on.
            WhenModal(FormName(form), [&](QDialog *d) {
                seen = d->size();
                d->reject();
            });
            FormCall standalone; // each form with the input it is opened with by itself
            forms.open(env.ctx, form, standalone);
            EXPECT_TRUE(seen.isValid()) << FormName(form).toStdString();
            // 1010 by 730 leaves 14 pixels across and 38 down on a 1024x768 screen for the frame
            // and the title bar.
            EXPECT_LE(seen.width(), 1010) << FormName(form).toStdString() << " at " << size;
            EXPECT_LE(seen.height(), 730) << FormName(form).toStdString() << " at " << size;
        }
    }
    // The table is local to the test, so the context must not keep pointing at it.
    env.ctx.setForms(nullptr);
}

TEST_F(DialogsGuiTest, InstallationStatusShowsTheAdvice)
{
    EnvironmentInitDialog d(env.ctx);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("導入状況"));
    EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("lblstate1"))->text(), QStringLiteral("完了"));
    // A finished step's label shows its state but is greyed.
    EXPECT_FALSE(Find<QLabel>(&d, QStringLiteral("lblstate1"))->isEnabled());
    EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("lblstate4"))->text(), QStringLiteral("未了"));
    // The check button reports through the prompter what to do next for the steps still open.
    Find<QPushButton>(&d, QStringLiteral("swcheck"))->click();
    EXPECT_EQ(env.prompter.records.last().title, QStringLiteral("NUVからの環境報告"));
    EXPECT_EQ(env.prompter.texts().last(),
              QStringLiteral("フォーラム登録を行うか、既にアスキーネットのログをお持ちなら、ログ登"
                             "録でそのログを登録してください。"));
}

} // namespace
} // namespace nuv
