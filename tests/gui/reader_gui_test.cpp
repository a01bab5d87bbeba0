// Reading the forum logs from the main window: the latest capture down to a message with
// previous and next under a speaker filter, the monthly note logs with month steps, and a
// picked file with its forums. The forum choice and the split are stand-ins that fill the
// reader's table from small fixtures.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/mail_request.h"
#include "app/ui/text_list.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "forumlog/note_store.h"
#include "gui_support.h"
#include "reader/ui/log_file_choice_dialog.h"
#include "reader/ui/message_display_dialogs.h"
#include "reader/ui/note_choice_dialogs.h"
#include "reader/ui/response_choice_dialogs.h"
#include "support/log_view_fixture.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// The forum code every test files under: forumDir is this code's directory under the program
// directory, and the forum-choice opener returns it with its name.
const QString kCode = QStringLiteral("FCOMP");

// Each test gets a fresh tree, a context whose form openings go through forms, and a main window.
// SetUp installs the openers before the window is made, and TearDown detaches forms from the
// context before the members are destroyed.
class ReaderGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        // The user id matches the author of responses 1 and 3 in TwoNotes, so the message window
        // treats those as the user's own, and a mail to them goes to net00002.
        env.ctx.settings.logmaxline = 20000;
        env.ctx.settings.userid = S("net00002");
        // The forum-choice opener below resets ChosenFileMode on every call but sets a result only
        // on the first, so the second call leaves it empty and ends the reader's loop;
        // forumChoices counts both calls.
        env.ctx.setForms(&forms);
        // The forum choice picks FCOMP once, then is cancelled.
        forms.setOpener(Form::FRMSET, [this](AppContext &ctx, QWidget *, FormCall &call) {
            ctx.reader.ChosenFileMode = 0;
            if (forumChoices++ == 0)
                call.result = ForumRef{kCode, S("コンピュータ")};
        });
        // Each frmlogshow opening goes to split, which logs the call in split.splits as
        // "file|code"; when split has no outcome the result stays unset.
        forms.setOpener(Form::frmlogshow, [this](AppContext &ctx, QWidget *, FormCall &call) {
            if (const auto outcome = split(ctx, InputOf<Form::frmlogshow>(ctx, call)))
                call.result = *outcome;
        });
        window = std::make_unique<MainWindow>(env.ctx);
        window->updateEntries();
        forumDir = JoinPath(env.programDir(), kCode);
        MakeDir(forumDir);
    }
    void TearDown() override { env.ctx.setForms(nullptr); }

    QString text(QWidget *w, const char *name) const
    {
        // A missing label yields "(missing)", so the comparison fails with a readable value
        // instead of a null dereference.
        auto *label = Find<QLabel>(w, QLatin1String(name));
        return label ? label->text() : QStringLiteral("(missing)");
    }
    bool enabled(QWidget *w, const char *name) const
    {
        // False both when the button is absent and when it is disabled.
        auto *b = Find<QPushButton>(w, QLatin1String(name));
        return b && b->isEnabled();
    }
    // The grid's rows, one text per row with its columns joined by "|".
    static QStringList gridRows(QWidget *w, const char *name)
    {
        // Reads the model's display data cell by cell; an absent grid gives the single row
        // "(missing)", so a row-list comparison fails plainly.
        auto *grid = Find<QTableView>(w, QLatin1String(name));
        QStringList rows;
        if (!grid)
            return {QStringLiteral("(missing)")};
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                cells << grid->model()->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    static void selectGridRow(QWidget *w, const char *name, int row)
    {
        auto *grid = Find<QTableView>(w, QLatin1String(name));
        // ASSERT_TRUE returns from this void helper on a missing grid; the test then goes on with
        // no row selected.
        ASSERT_TRUE(grid);
        grid->selectRow(row);
    }

    TestEnv env;
    DesktopForms forms;
    // Holds the fixture logs each test inserts, keyed by file name or "file|code", and records the
    // splits made.
    SplitPlayer split;
    int forumChoices = 0;
    QString forumDir;
    std::unique_ptr<MainWindow> window;
};

// Two notes whose responses carry the note's position in notes first (1 is note 12, 2 is note 7),
// then the response number. Note 12 gets four responses, by net00002, net00003, net00002 and
// net00004; note 7 gets one.
FixtureLog TwoNotes()
{
    FixtureLog log;
    log.notes = {{12, S(" 春の集いについての相談と、場所の候補の一覧"), S("net00001"), S("はる"),
                  S("\r\n来月の集まりの場所を決めましょう。")},
                 {7, S(" 質問"), S("net00005"), S("ごう"), QString()}};
    log.responses = {{1, 1, S("net00002"), S("なつ"), S("12/01/26"), S("\r\n行きます")},
                     {2, 1, S("net00003"), S("あき"), S("12/01/26"), S("\r\n別件")},
                     {1, 2, S("net00003"), S("あき"), S("12/02/26"), S("\r\n私も")},
                     {1, 3, S("net00002"), S("なつ"), S("12/03/26"), S("\r\n場所は？")},
                     {1, 4, S("net00004"), S("ふゆ"), S("12/04/26"), S("\r\n駅前です")}};
    return log;
}

TEST_F(ReaderGuiTest, LatestLogDownToAMessageUnderASpeakerFilter)
{
    WriteAll(JoinPath(forumDir, S("FCOMP.log")), "x\r\n");
    split.logs.insert(S("FCOMP.log"), TwoNotes());
    // The mailmake opener records "title|recipients" instead of opening a composer, checked after
    // the run.
    QStringList mails;
    forms.setOpener(Form::mailmake, [&](AppContext &ctx, QWidget *, FormCall &call) {
        const MailRequest in = InputOf<Form::mailmake>(ctx, call);
        mails << in.title + QLatin1Char('|') + in.recipients;
    });
    QAction *entry = window->entry(QStringLiteral("mnuLatestLog"));
    ASSERT_TRUE(entry->isEnabled());
    EXPECT_TRUE(window->image(4)->isAvailable());

    // Counts the dialogs reached: hypernotes, titlesel and cmntnote make 3.
    int seen = 0;
    // Each inner WhenModal is registered before the click that opens its dialog, so it is in place
    // when that dialog appears.
    WhenModal(QStringLiteral("hypernotes"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("ベースノートの選択"));
        EXPECT_EQ(text(d, "NOTEFILE"), S("コンピュータ(FCOMP)"));
        auto *notes = Find<NoteList>(d, QStringLiteral("NOTELIST"));
        ASSERT_TRUE(notes);
        ASSERT_EQ(notes->count(), 2);
        // Sorted by note number, so note 7 comes before 12; the long title is cut to fit its
        // column.
        EXPECT_EQ(notes->item(0), S("Note   7 質問                 net00005(ごう)    1件"));
        EXPECT_EQ(notes->item(1),
                  S("Note  12 春の集いについての相談と、場所の候補のnet00001(はる)    4件"));
        // Row 1 is note 12.
        notes->selectRow(1);
        WhenModal(QStringLiteral("titlesel"), [&](QDialog *t) {
            ++seen;
            EXPECT_EQ(t->windowTitle(), S("レスポンスの選択"));
            EXPECT_EQ(text(t, "frmnmlbl"), S("コンピュータ(FCOMP)"));
            EXPECT_EQ(text(t, "bsntnm"),
                      S("Notes 12  春の集いについての相談と、場所の候補の一覧 net00001(はる) 4件"));
            EXPECT_EQ(text(t, "basettl"), S("ベースノート内容"));
            auto *base = Find<QPlainTextEdit>(t, QStringLiteral("baseTxt"));
            ASSERT_TRUE(base);
            EXPECT_TRUE(base->isReadOnly());
            // The body's leading "\r\n" reads back as a single "\n".
            EXPECT_EQ(base->toPlainText(), S("\n来月の集まりの場所を決めましょう。"));
            auto *grid = Find<QTableView>(t, QStringLiteral("grdtitle"));
            ASSERT_TRUE(grid);
            const QStringList headers{S("No."), S("ﾕｰｻﾞｰID"), S("ハンドル"), S("作成日"),
                                      S("内容")};
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
            EXPECT_EQ(gridRows(t, "grdtitle").size(), 4);
            // Previous is off at note 12; next leads to note 7, as checked further down.
            EXPECT_FALSE(enabled(t, "swbacknote"));
            EXPECT_TRUE(enabled(t, "swnextnote"));
            // Only net00002's responses.
            selectGridRow(t, "grdtitle", 2);
            Click(t, "SWNAMESEL");
            EXPECT_EQ(text(t, "selectidcap"), S("net00002限定"));
            EXPECT_EQ(gridRows(t, "grdtitle"),
                      (QStringList{S("1|net00002|なつ|12/01/26|行きます"),
                                   S("3|net00002|なつ|12/03/26|場所は？")}));
            WhenModal(QStringLiteral("cmntnote"), [&](QDialog *m) {
                ++seen;
                EXPECT_EQ(m->windowTitle(), S("発言の内容"));
                EXPECT_EQ(text(m, "titlelabel"), S("コンピュータ(FCOMP)"));
                EXPECT_EQ(text(m, "lblresno"), S("Res No.1"));
                EXPECT_EQ(text(m, "lbltitl"), S("net00002(なつ) 12/01/26 12bytes"));
                auto *body = Find<QPlainTextEdit>(m, QStringLiteral("cmntTxt"));
                ASSERT_TRUE(body);
                EXPECT_TRUE(body->isReadOnly());
                EXPECT_EQ(body->toPlainText().trimmed(), S("行きます"));
                EXPECT_FALSE(enabled(m, "swprecmnt"));
                EXPECT_TRUE(enabled(m, "swaftercmnt"));
                EXPECT_TRUE(enabled(m, "swdelt")); // the user's own response
                // The hand-overs to the response composer and the profile.
                EXPECT_TRUE(enabled(m, "swresmake") && enabled(m, "swprofile"));
                // Under the filter, next goes from Res 1 straight to Res 3, skipping net00003's
                // Res 2, and is then disabled as the last.
                Click(m, "swaftercmnt"); // over the other note and the other author
                EXPECT_EQ(text(m, "lblresno"), S("Res No.3"));
                EXPECT_EQ(body->toPlainText().trimmed(), S("場所は？"));
                EXPECT_TRUE(enabled(m, "swprecmnt"));
                EXPECT_FALSE(enabled(m, "swaftercmnt"));
                // The delete mark is kept per response: Res 3 shows 復活 after the click, while Res
                // 1, reached by previous, still shows 削除.
                Click(m, "swdelt");
                EXPECT_EQ(Find<QPushButton>(m, QStringLiteral("swdelt"))->text(), S("復活(&D)"));
                Click(m, "swprecmnt");
                EXPECT_EQ(text(m, "lblresno"), S("Res No.1"));
                EXPECT_EQ(Find<QPushButton>(m, QStringLiteral("swdelt"))->text(), S("削除(&D)"));
                ASSERT_TRUE(enabled(m, "swmailmake"));
                // Reaches the mailmake opener; the expected title is "Re: " plus note 12's title.
                Click(m, "swmailmake");
                Click(m, "swend");
            });
            // Row 0 under the filter is Res No.1, where the message window opens.
            selectGridRow(t, "grdtitle", 0);
            Click(t, "SWOK");
            // Moving to another note clears the speaker filter, so note 7's one response by
            // net00003 shows.
            Click(t, "swnextnote"); // note 7, with its one response
            EXPECT_TRUE(text(t, "selectidcap").isEmpty());
            EXPECT_EQ(gridRows(t, "grdtitle"), QStringList{S("1|net00003|あき|12/01/26|別件")});
            EXPECT_TRUE(enabled(t, "swbacknote"));
            Click(t, "SWCAN");
        });
        Click(d, "SWNOTEOK");
        Click(d, "SWNOTECAN");
    });
    entry->trigger();
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(mails, QStringList{S("Re: 春の集いについての相談と、場所の候補の一覧|net00002")});
    // The filter is reset once the windows close, not left in the reader state.
    EXPECT_TRUE(env.ctx.reader.SpeakerFilter.isEmpty());
    // After the notes dialog is cancelled the forum choice is asked again and returns nothing,
    // which ends the entry.
    EXPECT_EQ(forumChoices, 2);
    EXPECT_TRUE(env.prompter.records.isEmpty())
        << env.prompter.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReaderGuiTest, PastLogStepsMonthsAcrossTheYearAndOverEmptyMonths)
{
    // A base note index with the forum's name line and one record for note 12.
    WriteAll(BaseNoteIndex::pathFor(env.ctx, kCode),
             AnsiLines({S("\"コンピュータ\",\"basemakeok\""),
                        BaseNoteRow{12, S(" 春の集い"), S("none"), S("net00001")}.recordLine()}));
    // Three monthly files, with none for January and February 2000, so a month step must cross the
    // gap; the month list below shows them as 99年11月, 99年12月 and 00年03月.
    for (const char *n : {"%0129911.log", "%0129912.log", "%0120003.log"})
        WriteAll(JoinPath(forumDir, QLatin1String(n)), "x\r\n");
    // Each month holds note 12 with a single response whose number, date and text are its own, so
    // the grid row tells which month is shown.
    auto month = [](int number, const char *date, const char *text) {
        FixtureLog log;
        log.notes = {{12, S(" 春の集い"), S("net00001"), S("はる"), QString()}};
        log.responses = {{1, number, S("net00002"), S("なつ"), S(date), S(text)}};
        return log;
    };
    split.logs.insert(S("%0129911.log"), month(1, "11/30/99", "\r\n十一月"));
    split.logs.insert(S("%0129912.log"), month(2, "12/31/99", "\r\n大晦日"));
    split.logs.insert(S("%0120003.log"), month(3, "03/01/00", "\r\n三月"));
    QAction *entry = window->entry(QStringLiteral("mnuPastLog"));
    ASSERT_TRUE(entry->isEnabled());

    int seen = 0;
    // history is a std::function captured by reference because a lambda cannot name itself, and
    // this one registers itself again for the month list's next appearance; its second run cancels
    // and ends the loop.
    int histories = 0;
    // The month list: the first time December 1999 and its month steps, then cancelled.
    std::function<void(QDialog *)> history = [&](QDialog *h) {
        ++histories;
        EXPECT_EQ(h->windowTitle(), S("ベースノートの履歴指定"));
        auto *months = Find<TextList>(h, QStringLiteral("frmlist"));
        ASSERT_TRUE(months);
        EXPECT_EQ(months->items(), (QStringList{S("99年11月"), S("99年12月"), S("00年03月")}));
        if (histories > 1) {
            Click(h, "swcan");
            return;
        }
        // Row 1 is December 1999.
        months->selectRow(1);
        WhenModal(QStringLiteral("responsesel"), [&](QDialog *r) {
            ++seen;
            EXPECT_EQ(r->windowTitle(), S("レスポンスの選択（履歴照会）"));
            EXPECT_EQ(Find<QPushButton>(r, QStringLiteral("swnextnote"))->text(), S("翌月(&N)"));
            EXPECT_EQ(gridRows(r, "Grdtitle"), QStringList{S("2|net00002|なつ|12/31/99|大晦日")});
            EXPECT_TRUE(enabled(r, "swbacknote") && enabled(r, "swnextnote"));
            // One step reaches March 2000, the last month, so next is disabled.
            Click(r, "swnextnote"); // over January and February of 2000
            EXPECT_EQ(gridRows(r, "Grdtitle"), QStringList{S("3|net00002|なつ|03/01/00|三月")});
            EXPECT_TRUE(enabled(r, "swbacknote"));
            EXPECT_FALSE(enabled(r, "swnextnote"));
            // Two steps back: March to December, then December to November, the first month, so
            // previous is disabled.
            Click(r, "swbacknote");
            Click(r, "swbacknote");
            EXPECT_EQ(gridRows(r, "Grdtitle"), QStringList{S("1|net00002|なつ|11/30/99|十一月")});
            EXPECT_FALSE(enabled(r, "swbacknote"));
            Click(r, "SWCAN");
        });
        Click(h, "swset");
        WhenModal(QStringLiteral("loghistory"), history);
    };
    WhenModal(QStringLiteral("basesel"), [&](QDialog *d) {
        ++seen;
        auto *notes = Find<NoteList>(d, QStringLiteral("NOTELIST"));
        ASSERT_TRUE(notes);
        EXPECT_EQ(notes->count(), 1);
        WhenModal(QStringLiteral("loghistory"), history);
        Click(d, "SWNOTEOK");
        // Cancelling the month list returns to basesel, which is then cancelled.
        WhenModal(QStringLiteral("basesel"), [&](QDialog *again) { Click(again, "SWNOTECAN"); });
    });
    entry->trigger();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(histories, 2);
    // Each month shown was split afresh, December twice: once on opening, once when stepping back
    // from March.
    EXPECT_EQ(split.splits, (QStringList{S("%0129912.log|FCOMP"), S("%0120003.log|FCOMP"),
                                         S("%0129912.log|FCOMP"), S("%0129911.log|FCOMP")}));
    EXPECT_TRUE(env.prompter.records.isEmpty())
        << env.prompter.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReaderGuiTest, LogFileByPatternAndItsForumsOnce)
{
    // Builds one note's header and body lines as a capture shows them, for the given forum code,
    // name and note number.
    auto header = [](const char *code, const char *name, int note) {
        return QStringList{
            S(" Note %1 %2(%3)").arg(note).arg(S(name), S(code)), S("[ BASENOTE ]"), S("Title: 題"),
            S("Bytes: 512 Author:net00011(いち)  Date :  Sun    12/12/26 21:05"), S("本文")};
    };
    const QString logs = env.ctx.settings.logDir;
    // CHATB, CHATA, CHATB in that order; the forum list below shows each forum once, CHATA first.
    WriteAll(JoinPath(logs, S("mixed.txt")),
             AnsiLines(QStringList{S("read")} + header("CHATB", "談話室二", 1) +
                       header("CHATA", "談話室一", 1) + header("CHATB", "談話室二", 2) +
                       QStringList{S(">")}));
    // The only file matching the default "*.LOG", which shows the pattern is matched without
    // regard to case.
    WriteAll(JoinPath(logs, S("capture.log")), "x\r\n");
    // Only the CHATB split of mixed.txt is filled, the one the forum pick below asks for.
    split.logs.insert(S("mixed.txt|CHATB"), TwoNotes());
    QAction *entry = window->entry(QStringLiteral("mnuLogFile"));
    ASSERT_TRUE(entry->isEnabled());

    int seen = 0;
    WhenModal(QStringLiteral("FILESELG"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("ログファイルの指定"));
        auto *name = Find<QLineEdit>(d, QStringLiteral("filename"));
        auto *files = Find<TextList>(d, QStringLiteral("Filesel"));
        ASSERT_TRUE(name && files);
        EXPECT_EQ(name->text(), S("*.LOG"));
        EXPECT_EQ(files->items(), QStringList{S("capture.log")});
        // With a pattern, OK refills the list and keeps the dialog open.
        name->setText(S("*.TXT"));
        Click(d, "SWOK");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(files->items(), QStringList{S("mixed.txt")});
        // With a plain file name, OK goes on to the forum list of that file.
        name->setText(S("mixed.txt"));
        WhenModal(QStringLiteral("FRMSET2"), [&](QDialog *f) {
            ++seen;
            auto *forums = Find<TextList>(f, QStringLiteral("FORUMLISTSEL"));
            ASSERT_TRUE(forums);
            EXPECT_EQ(forums->items(), (QStringList{S("(CHATA)談話室一"), S("(CHATB)談話室二")}));
            // Row 1 is CHATB.
            forums->selectRow(1);
            WhenModal(QStringLiteral("hypernotes"), [&](QDialog *h) {
                ++seen;
                EXPECT_EQ(text(h, "NOTEFILE"), S("談話室二(CHATB)"));
                Click(h, "SWNOTECAN");
            });
            // After the notes dialog is cancelled the forum list comes back, and cancelling it
            // returns to the file dialog, which is cancelled too: five dialogs in all.
            WhenModal(QStringLiteral("FRMSET2"), [&](QDialog *again) {
                ++seen;
                Click(again, "swfrmsetcan");
            });
            Click(f, "swsetfrm");
        });
        WhenModal(QStringLiteral("FILESELG"), [&](QDialog *again) {
            ++seen;
            Click(again, "SWCAN");
        });
        Click(d, "SWOK");
    });
    entry->trigger();
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(split.splits, QStringList{S("mixed.txt|CHATB")});
    EXPECT_EQ(env.ctx.reader.ChosenFileMode, -1);
    EXPECT_TRUE(env.prompter.records.isEmpty())
        << env.prompter.texts().join(QLatin1Char('\n')).toStdString();
}

// The log file's directory list is the tree down to the shown directory: a subdirectory's row
// shows its files, and a double click on one of them picks it.
TEST_F(ReaderGuiTest, LogFileDirectoryTree)
{
    // cleanPath drops a trailing separator, so the last section is the directory's name rather
    // than empty.
    const QString logs = QDir::cleanPath(env.ctx.settings.logDir);
    const QString old = JoinPath(logs, S("old"));
    WriteAll(JoinPath(old, S("x.log")), "x\r\n");
    // Built directly with no input, bypassing the form openers.
    FileselgDialog d(env.ctx, NoInput{});
    auto *dirs = Find<QListView>(&d, QStringLiteral("Dirsel"));
    auto *files = Find<TextList>(&d, QStringLiteral("Filesel"));
    ASSERT_TRUE(dirs && files);
    // The current row is the shown directory; its subdirectory old follows right below it.
    const int shown = dirs->currentIndex().row();
    EXPECT_EQ(dirs->model()->index(shown, 0).data().toString(), logs.section(QLatin1Char('/'), -1));
    EXPECT_EQ(dirs->model()->index(shown + 1, 0).data().toString(), S("old"));

    // Emitting activated does what a user's activation would, without input events.
    Q_EMIT dirs->activated(dirs->model()->index(shown + 1, 0));
    EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("DIRNAME"))->text(), QDir::toNativeSeparators(old));
    EXPECT_EQ(dirs->currentIndex().row(), shown + 1);
    ASSERT_EQ(files->items(), QStringList{S("x.log")});
    // The double click on the single file accepts the dialog, and its result names that file for
    // use by forum.
    Q_EMIT files->doubleClicked(files->model()->index(0, 0));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_TRUE(d.formResult());
    EXPECT_EQ(d.formResult()->path, JoinPath(old, S("x.log")));
    EXPECT_EQ(d.formResult()->use, LogFileUse::ByForum);
}

} // namespace
} // namespace nuv
