// The library dialogs from the main window over the terminal stand-in and a copy of the demo
// service: the pool list and information sessions, a file list request with every kind of
// condition, and a download of which one file does not arrive.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "app/ui/text_list.h"
#include "app/user_ref.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "gui_support.h"
#include "library/file_list_request.h"
#include "library/library_environment.h"
#include "library/library_files.h"
#include "library/library_messages.h"
#include "library/ui/file_list_request_dialog.h"
#include "library/ui/library_download_dialog.h"
#include "library/ui/library_environment_dialog.h"
#include "library/ui/library_selection_dialog.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

const QString kStandIn = HidetermPath();
const QString kDemoService = SourcePath(QStringLiteral("demo/service"));

// Copies every file below `from` to the same relative path under `to`, creating directories as
// needed. The relative part is taken by cutting `from.size()` characters off each iterated path.
void CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite an existing target, so files already in `to` are kept.
        QFile::copy(file, target);
    }
}

// The dialog of the form table again, after a test put a stand-in in its place.
template <typename Dialog> DesktopForms::Opener Real()
{
    // Builds the real dialog with the given parent and runs it modally. The FormCall is ignored,
    // so no result is set.
    return [](AppContext &ctx, QWidget *parent, FormCall &) {
        Dialog dlg(ctx, parent);
        dlg.exec();
    };
}

class LibraryGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        // The real stand-in plays the terminal, over a copy of the demo service.
        const QString terminal = JoinPath(env.ctx.settings.terminalDir, S("hideterm"));
        // MakeValidTree left a placeholder at this path; it is removed because QFile::copy will
        // not overwrite it.
        QFile::remove(terminal);
        ASSERT_TRUE(QFile::copy(kStandIn, terminal)) << "build the target hideterm";
        CopyTree(kDemoService, env.path(S("service")));
        standIn({});
        // The previous WINDIR is saved and then pointed at the test's windows directory, where
        // hideterm.ini lives. TearDown restores it, or unsets it when the saved value is empty.
        m_windir = qgetenv("WINDIR");
        qputenv("WINDIR", env.windowsDir().toLocal8Bit());
        env.ctx.setForms(&forms);
        window = std::make_unique<MainWindow>(env.ctx);
        window->updateEntries();
    }
    void TearDown() override
    {
        env.ctx.setForms(nullptr);
        if (m_windir.isEmpty())
            qunsetenv("WINDIR");
        else
            qputenv("WINDIR", m_windir);
    }

    // The stand-in's own settings, after the host entry of hideterm.ini.
    void standIn(const QStringList &more)
    {
        const QString ini = JoinPath(env.windowsDir(), S("hideterm.ini"));
        QStringList lines = ReadLines(ini);
        // Everything from an earlier [NuvStandIn] header on is dropped, so repeated calls replace
        // the section instead of stacking copies.
        const qsizetype own = lines.indexOf(S("[NuvStandIn]"));
        if (own >= 0)
            lines = lines.mid(0, own);
        lines << S("[NuvStandIn]") << S("ServiceDir=") + env.path(S("service"))
              << S("Now=2026-12-13 10:00:00") << S("Quiet=1") << more;
        WriteAll(ini, AnsiLines(lines));
    }

    QString lib(const QString &name) const { return JoinPath(LibraryDirectory(env.ctx), name); }
    QString log(const QString &name) const { return JoinPath(env.ctx.settings.logDir, name); }

    // The pool, a library's information and its whole file list, fetched through the core.
    void fetchLibrary(const QString &library)
    {
        // Both openers are stubbed so the core's connects fetch data without opening dialogs. The
        // real dialogs are put back at the end.
        forms.setOpener(Form::frmlibsel, [](AppContext &, QWidget *, FormCall &) {});
        forms.setOpener(Form::libdownlist, [](AppContext &, QWidget *, FormCall &) {});
        LibraryEnvironment pool(env.ctx);
        pool.load();
        // The first connect, with poolChosen set, fetches the pool list. The second fetches the
        // information of the one library at its index in the pool.
        pool.poolChosen = true;
        pool.connect({});
        pool.poolChosen = false;
        ASSERT_TRUE(pool.connect({int(pool.libraries.indexOf(library))}));
        FileListRequest list(env.ctx, library);
        list.load();
        ASSERT_TRUE(list.ok());
        env.prompter.clear();
        forms.setOpener(Form::frmlibsel, Real<FrmlibselDialog>());
        forms.setOpener(Form::libdownlist, Real<LibdownlistDialog>());
    }

    TestEnv env;
    DesktopForms forms;
    std::unique_ptr<MainWindow> window;
    QByteArray m_windir;
};

TEST_F(LibraryGuiTest, PoolListThenInformationOfTwoLibraries)
{
    QAction *entry = window->entry(S("mnuLibEnv"));
    ASSERT_TRUE(entry && entry->isEnabled());
    int seen = 0;
    WhenModal(S("frmlibenv"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("ライブラリ環境設定"));
        auto *list = Find<TextList>(d, S("lstlib"));
        ASSERT_TRUE(list);
        // The list is empty because no pool.txt exists yet. Choosing "all" disables the list, so
        // swlinlistasc fetches the pool.
        EXPECT_EQ(list->count(), 0); // no pool.txt yet
        EXPECT_TRUE(Find<QRadioButton>(d, S("optlibsel"))->isChecked());
        Find<QRadioButton>(d, S("optliball"))->click();
        EXPECT_FALSE(list->isEnabled());
        Click(d, "swlinlistasc");

        EXPECT_EQ(env.prompter.texts(), QStringList{kPoolFetched.text});
        EXPECT_EQ(ReadLines(JoinPath(env.programDir(), S("pool.txt"))),
                  (QStringList{S("FREESOFT"), S("HAIKU"), S("PHOTO")}));
        // The pool files end up in the program directory, not in the log directory.
        EXPECT_TRUE(FileExists(JoinPath(env.programDir(), S("nuvpool.txt"))));
        EXPECT_FALSE(FileExists(log(S("nuvpool.txt"))));
        EXPECT_EQ(list->items(), (QStringList{S("FREESOFT"), S("HAIKU"), S("PHOTO")}));

        Find<QRadioButton>(d, S("optlibsel"))->click();
        EXPECT_TRUE(list->isEnabled());
        // Rows 0 and 2 (FREESOFT and PHOTO) are selected, so the information fetch and the later
        // file checks cover exactly those two libraries.
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
        list->selectionModel()->select(list->model()->index(2, 0), QItemSelectionModel::Select);
        // Armed before swlinlistasc opens frmlibsel. The combo offers only the two selected
        // libraries, and a typed key must not change the choice.
        WhenModal(S("frmlibsel"), [&](QDialog *sel) {
            ++seen;
            auto *combo = Find<QComboBox>(sel, S("cmblibraly"));
            ASSERT_TRUE(combo);
            ASSERT_EQ(combo->count(), 2);
            EXPECT_EQ(combo->itemText(0), S("FREESOFT"));
            EXPECT_EQ(combo->itemText(1), S("PHOTO"));
            // The wrapped sentence is one line again; the list keeps its lines.
            EXPECT_EQ(Find<QPlainTextEdit>(sel, S("txtlib"))->toPlainText(),
                      S("フリーソフトウェアのライブラリです。\n"
                        "自作のツールや便利な小物を集めています。登録されたファイルは会員の皆さん"
                        "が自由にダウンロードして使うことができます。\n\n"
                        "ご利用の前に:\n"
                        "・アップロードの前に、必ずウイルスの検査をしてください。\n"
                        "・ファイル名は半角英数字で 8 文字以内にしてください。\n"));
            // Typed characters do not pick a library.
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, S("P"));
            QApplication::sendEvent(combo, &typed);
            EXPECT_EQ(combo->currentIndex(), 0);
            combo->setCurrentIndex(1);
            EXPECT_EQ(Find<QPlainTextEdit>(sel, S("txtlib"))->toPlainText(),
                      S("旅と写真フォーラムの写真ライブラリです。\n"
                        "撮影地と季節を説明に書いてください。\n"));
            Click(sel, "swcan");
        });
        env.prompter.clear();
        Click(d, "swlinlistasc");
        EXPECT_EQ(env.prompter.texts(), QStringList{kInformationFetched.text});
    });
    entry->trigger();
    EXPECT_EQ(seen, 2);
    // Information and .knd files exist for the two chosen libraries, in the library directory
    // only; HAIKU, which was not chosen, has none.
    for (const char *name : {"FREESOFT.inf", "FREESOFT.knd", "PHOTO.inf", "PHOTO.knd"}) {
        EXPECT_TRUE(FileExists(lib(QLatin1String(name)))) << name;
        EXPECT_FALSE(FileExists(log(QLatin1String(name)))) << name;
    }
    EXPECT_FALSE(FileExists(lib(S("HAIKU.inf"))));
    // No nuvscrpt.scr is left in the upload directory after these sessions.
    EXPECT_FALSE(FileExists(JoinPath(env.ctx.settings.uploadDir, S("nuvscrpt.scr"))));
}

TEST_F(LibraryGuiTest, FileListRequestWithEveryCondition)
{
    {
        // Connects to FREESOFT through the core with the chooser stubbed, so the test starts with
        // a connected pool and no prompts.
        forms.setOpener(Form::frmlibsel, [](AppContext &, QWidget *, FormCall &) {});
        LibraryEnvironment pool(env.ctx);
        pool.poolChosen = true;
        pool.connect({});
        pool.poolChosen = false;
        ASSERT_TRUE(pool.connect({int(pool.libraries.indexOf(S("FREESOFT")))}));
        forms.setOpener(Form::frmlibsel, Real<FrmlibselDialog>());
        env.prompter.clear();
    }
    // The user chooser and the schedule form are answered directly: one user and 1 December 2026,
    // which swdate shows as "26/12/ 1".
    forms.setOpener(Form::useridsel, [](AppContext &, QWidget *, FormCall &call) {
        call.result = QList<UserRef>{{S("yam30021"), S("やま")}};
    });
    forms.setOpener(Form::scheduleshow, [](AppContext &, QWidget *, FormCall &call) {
        call.result = QDate(2026, 12, 1);
    });
    const QString p = S("POOL(FREESOFT)>> ");
    int seen = 0;
    WhenModal(S("frmlibsel"), [&](QDialog *sel) {
        ++seen;
        WhenModal(S("frmlibtypesel"), [&](QDialog *d) {
            ++seen;
            EXPECT_EQ(d->windowTitle(), S("FREESOFTのライブラリ一覧の条件指定"));
            auto *kinds = Find<TextList>(d, S("lstfiletype"));
            EXPECT_EQ(kinds->items(), (QStringList{S("(game)ゲーム"), S("(text)ドキュメント"),
                                                   S("(tool)ユーティリティ")}));
            // Each condition control starts disabled, with the whole list as the default.
            for (const char *off : {"lstfiletype", "txtfilesize", "swdate", "scrcnt"})
                EXPECT_FALSE(Find<QWidget>(d, QLatin1String(off))->isEnabled()) << off;
            EXPECT_TRUE(Find<QRadioButton>(d, S("optalllist"))->isChecked());

            Find<QRadioButton>(d, S("Optnewlist"))->click();
            Find<QRadioButton>(d, S("opttypeset"))->click();
            EXPECT_TRUE(kinds->isEnabled());
            kinds->selectRow(2);
            for (const char *key : {"テスト", "データ"}) {
                Find<QLineEdit>(d, S("txtkeycmnt"))->setText(S(key));
                Click(d, "swkeyadd");
            }
            // Each key that is added clears the key field, ready for the next one.
            EXPECT_TRUE(Find<QLineEdit>(d, S("txtkeycmnt"))->text().isEmpty());
            Click(d, "swidadd");
            Find<QLineEdit>(d, S("txtfilename"))->setText(S("BYTES"));
            Click(d, "swfileadd");
            Find<QRadioButton>(d, S("optunder"))->click();
            Find<QLineEdit>(d, S("txtfilesize"))->setText(S("2000"));
            Find<QRadioButton>(d, S("optfuture"))->click();
            Click(d, "swdate");
            EXPECT_EQ(Find<QLabel>(d, S("lbldate"))->text(), S("26/12/ 1"));
            Find<QRadioButton>(d, S("optuppercnt"))->click();
            EXPECT_TRUE(Find<QLabel>(d, S("lblcnt"))->text().isEmpty());
            env.prompter.clear();
            // The access-count option was chosen but the bar never moved, so OK only prompts and
            // stays open.
            Click(d, "swok"); // the bar was not moved
            EXPECT_EQ(env.prompter.texts(), QStringList{kNoAccessCount.text});
            Find<QScrollBar>(d, S("scrcnt"))->setValue(5);
            EXPECT_EQ(Find<QLabel>(d, S("lblcnt"))->text(), S("5"));

            // Armed before the second OK opens the download list. Checking that a single row
            // matches every condition shows the request was applied.
            WhenModal(S("libdownlist"), [&](QDialog *down) {
                ++seen;
                // Only the file that meets every condition is listed.
                const QStringList items = Find<TextList>(down, S("lstliblist"))->items();
                ASSERT_EQ(items.size(), 1);
                EXPECT_TRUE(
                    items[0].startsWith(S("    4 BYTES.BIN    B yam30021 26/12/08    1024")))
                    << items[0].toStdString();
                Click(down, "swcan");
            });
            env.prompter.clear();
            Click(d, "swok");
            EXPECT_EQ(env.prompter.texts(), QStringList{kFileListFetched.text});
        });
        Click(sel, "swok");
    });
    ASSERT_TRUE(window->image(2)->isAvailable());
    window->entry(S("mnuLibList"))->trigger();
    EXPECT_EQ(seen, 3);
    // The script lists the conditions in dialog order: pool, new, kind, keys, author, name, size,
    // date and access. It ends with the dir request into FREESOFT.lib, then quits.
    EXPECT_EQ(ReadLines(JoinPath(env.programDir(), S("nuvscrpt.scr"))),
              (QStringList{p + S(",pool FREESOFT,dummy.txt"),
                           p + S(",new,dummy.txt"),
                           p + S(",kind tool,dummy.txt"),
                           S(",key,dummy.txt"),
                           S(",テスト,dummy.txt"),
                           S(",データ,dummy.txt"),
                           p + S(",,dummy.txt"),
                           S(",author,dummy.txt"),
                           S(",yam30021,dummy.txt"),
                           p + S(",,dummy.txt"),
                           S(",name,dummy.txt"),
                           S(",BYTES,dummy.txt"),
                           p + S(",,dummy.txt"),
                           S(",size,dummy.txt"),
                           S(" ==> ,2000,dummy.txt"),
                           p + S(",1,dummy.txt"),
                           S(",date,dummy.txt"),
                           S(" ==> ,26/12/ 1,dummy.txt"),
                           p + S(",3,dummy.txt"),
                           S(",access,dummy.txt"),
                           S(" ==> ,5,dummy.txt"),
                           p + S(",3,dummy.txt"),
                           p + S(",dir,FREESOFT.lib"),
                           S("menu,q,dummy.txt"),
                           S("menu,bye,dummy.txt")}));
    // The fetched list lands in the library directory and not in the log directory.
    EXPECT_TRUE(FileExists(lib(S("FREESOFT.lib"))));
    EXPECT_FALSE(FileExists(log(S("FREESOFT.lib"))));
}

TEST_F(LibraryGuiTest, DownloadOfThreeFilesOfWhichOneDoesNotArrive)
{
    fetchLibrary(S("FREESOFT"));
    standIn({S("Fault=unsent"), S("UnsentPosts=1")}); // the last requested file stays away
    const QString down = env.ctx.settings.downloadDir;
    int seen = 0;
    WhenModal(S("libdownlist"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("ライブラリー情報"));
        EXPECT_EQ(Find<QComboBox>(d, S("cmbpool"))->currentText(), S("FREESOFT"));
        auto *files = Find<TextList>(d, S("lstliblist"));
        ASSERT_EQ(files->count(), 4);
        // Rows 0 to 2 are selected out of four.
        for (const int r : {0, 1, 2})
            files->selectionModel()->select(files->model()->index(r, 0),
                                            QItemSelectionModel::Select);
        Click(d, "swok");
        // The download prompt is built with the counts 1 and 2, and only row 2, the file that did
        // not arrive, stays selected so it can be retried while the dialog stays open.
        EXPECT_EQ(env.prompter.texts(), QStringList{DownloadIncomplete(1, 2).text});
        EXPECT_EQ(files->selectedRows(), QList<int>{2});
        EXPECT_TRUE(d->isVisible());
        Click(d, "swcan");
    });
    window->entry(S("mnuLibDown"))->trigger();
    EXPECT_EQ(seen, 1);
    const QString service = env.path(S("service/libraries/FREESOFT/files/"));
    // The files that arrived match the demo service's copies byte for byte; README.TXT is absent.
    for (const char *name : {"CALC.TXT", "OTHELLO.DOC"})
        EXPECT_EQ(ReadAll(JoinPath(down, QLatin1String(name))),
                  ReadAll(service + QLatin1String(name)))
            << name;
    EXPECT_FALSE(FileExists(JoinPath(down, S("README.TXT"))));
    // No downfile.txt is left in the download directory.
    EXPECT_FALSE(FileExists(JoinPath(down, S("downfile.txt"))));
}

} // namespace
} // namespace nuv
