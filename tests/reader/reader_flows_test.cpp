// The four reading flows over the form recorder: the forms they walk, the shared values they
// hand on, and the temporary files of each reading.
#include <gtest/gtest.h>

#include <QDir>

#include "app/settings.h"
#include "forumlog/note_store.h"
#include "platform/paths.h"
#include "reader/log_file_choice.h"
#include "reader/note_choice.h"
#include "reader/reader_flows.h"
#include "reader/reader_messages.h"
#include "registry/forum_choice.h"
#include "support/log_view_fixture.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// Forum code whose directory FCOMP holds the latest log FCOMP.log in the flows below.
const QString kCode = QStringLiteral("FCOMP");

// One note, numbered 12, with two responses that both point at note slot 1, so the split view
// holds a single note; the "|1" in the hypernotes record checks that count.
FixtureLog OneNote()
{
    FixtureLog log;
    log.notes = {{12, S(" 春の集い"), S("net00001"), S("はる"), QString()}};
    log.responses = {{1, 1, S("net00002"), S("なつ"), S("12/01/26"), S("\r\n一")},
                     {1, 2, S("net00003"), S("あき"), S("12/02/26"), S("\r\n二")}};
    return log;
}

// The reading files in the program directory, sorted.
QStringList ReadingFiles(const TestEnv &env)
{
    // Both name patterns are the temporary reading files. QDir::Hidden also lists hidden ones, and
    // the sort by name keeps the joined strings stable enough to compare.
    return QDir(env.programDir())
        .entryList({S("$*.c$#"), S("$*.$$$")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A forum choice that picks the codes in turn and cancels after the last.
struct ForumPicks {
    // Codes handed out in order, one per FRMSET opening.
    QStringList codes;
    // Index of the next code to hand out; it grows with every successful pick.
    int next = 0;
    std::optional<ForumRef> operator()(AppContext &c)
    {
        // Every pick resets ChosenFileMode to 0. That is why the old-version flow's hypernotes
        // record reads "0", while FRMSET2 in the file flow sets -1.
        c.reader.ChosenFileMode = 0;
        // Once every code is used the answer is nullopt, which the flows take as a cancel and
        // leave.
        if (next >= codes.size())
            return std::nullopt;
        return ForumRef{codes.at(next++), S("名前")};
    }
};

} // namespace

TEST(ReadingFlows, LatestLogAndItsTemporaryFiles)
{
    struct Case {
        ReadingCleanup cleanup;
        QStringList afterNotes; // reading files when the forum is chosen again
    };
    // With All, no reading file is left when the forum is chosen again. With ResponseFiles,
    // $9900002.$$$ is still there between readings and goes only when the flow ends.
    const Case cases[] = {
        {ReadingCleanup::All, {}},
        {ReadingCleanup::ResponseFiles, {S("$9900002.$$$")}},
    };
    for (const Case &c : cases) {
        TestEnv env;
        env.ctx.settings.logmemorycheck = 0;
        FormRecorder forms(env.ctx);
        // A crashed run left files behind; FMAC has no latest capture.
        WriteAll(JoinPath(env.programDir(), S("$0100001.c$#")), "old\r\n");
        WriteAll(JoinPath(env.programDir(), S("$9900009.$$$")), "old\r\n");
        // Only FCOMP gets a directory and a latest log. Picking FMAC therefore yields the
        // kNoLatestLog prompt and a fresh FRMSET.
        MakeDir(JoinPath(env.programDir(), kCode));
        WriteAll(JoinPath(env.programDir(), S("FCOMP/FCOMP.log")), "x\r\n");
        // FMAC (no log), FCOMP twice, then a cancel: four FRMSET openings in all.
        ForumPicks picks{{S("FMAC"), kCode, kCode}};
        QStringList filesAtChoice;
        // Snapshot of the reading files at each forum choice, taken before the pick is answered.
        forms.answer<Form::FRMSET>([&](AppContext &ctx, NoInput) {
            filesAtChoice << ReadingFiles(env).join(QLatin1Char(','));
            return picks(ctx);
        });
        // The player is keyed by file name; only FCOMP.log has a fixture.
        SplitPlayer split;
        split.logs.insert(S("FCOMP.log"), OneNote());
        // Splits first, then adds overflow text to the view, and returns the split's outcome
        // unchanged.
        forms.answer<Form::frmlogshow>([&](AppContext &ctx, const QString &path) {
            const std::optional<SplitOutcome> outcome = split(ctx, path);
            AppendOverflowText(ctx.reader.view, S("long"), 2);
            return outcome;
        });
        QStringList notesSeen;
        // Records which log was read and how many notes the view held when the notes list opened.
        forms.on(Form::hypernotes, [&](AppContext &ctx) {
            notesSeen << ctx.reader.ReaderLogPath + QLatin1Char('|') +
                             QString::number(ctx.reader.view.noteCount());
        });
        ShowLatestLog(env.ctx, c.cleanup);
        // FMAC gives a bare FRMSET; each FCOMP pick runs frmlogshow then hypernotes; the last
        // FRMSET is the cancel.
        EXPECT_EQ(forms.opened,
                  (QList<Form>{Form::FRMSET, Form::FRMSET, Form::frmlogshow, Form::hypernotes,
                               Form::FRMSET, Form::frmlogshow, Form::hypernotes, Form::FRMSET}));
        EXPECT_EQ(env.prompter.texts(), QStringList{kNoLatestLog.text});
        EXPECT_EQ(env.prompter.records.at(0).title, S("NUVからの問題提起"));
        const QString latest = JoinPath(JoinPath(env.programDir(), kCode), S("FCOMP.log"));
        // Both readings are of the same latest log, and each holds the one note of OneNote.
        EXPECT_EQ(notesSeen, QStringList(2, latest + S("|1")));
        // Stale files went before the first choice; after a reading the entry's share.
        EXPECT_EQ(filesAtChoice,
                  (QStringList{QString(), QString(), c.afterNotes.join(QLatin1Char(',')),
                               c.afterNotes.join(QLatin1Char(','))}));
        EXPECT_TRUE(ReadingFiles(env).isEmpty()); // nothing outlives the flow
    }
}

TEST(ReadingFlows, LatestLogEndsWhenTheSplitFindsNothingOrAFormIsMissing)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    MakeDir(JoinPath(env.programDir(), kCode));
    WriteAll(JoinPath(env.programDir(), S("FCOMP/FCOMP.log")), "x\r\n");
    // Two picks are offered, yet only one FRMSET opens. A split that finds nothing ends the whole
    // flow instead of returning to the choice.
    ForumPicks picks{{kCode, kCode}};
    forms.answer<Form::FRMSET>([&](AppContext &ctx, NoInput) { return picks(ctx); });
    SplitPlayer nothing; // no reading for the file
    // std::ref makes the recorder call this very player rather than a copy of it.
    forms.answer<Form::frmlogshow>(std::ref(nothing));
    forms.on(Form::hypernotes, {});
    ShowLatestLog(env.ctx, ReadingCleanup::All);
    EXPECT_EQ(forms.opened, (QList<Form>{Form::FRMSET, Form::frmlogshow}));

    // Without the forum choice the flow does not start at all.
    TestEnv bare;
    FormRecorder none(bare.ctx);
    ShowLatestLog(bare.ctx, ReadingCleanup::All);
    ShowPastLog(bare.ctx, ReadingCleanup::All);
    ShowOldVersionLog(bare.ctx);
    ShowLogFile(bare.ctx);
    // No form was answered in bare, so none of the four flows opens anything.
    EXPECT_TRUE(none.opened.isEmpty());
}

TEST(ReadingFlows, PastLogWalksNotesMonthsAndBack)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    ForumPicks picks{{kCode}};
    forms.answer<Form::FRMSET>([&](AppContext &ctx, NoInput) { return picks(ctx); });
    // basesel: note 12 (as the second slot), twice, then cancelled.
    int basesel = 0;
    forms.answer<Form::basesel>([&](AppContext &ctx, NoInput) -> std::optional<Done> {
        if (++basesel > 2)
            return std::nullopt;
        // The index holds two notes. currentNote 2 is the second slot, note 12.
        FixtureLog index;
        index.notes = {{3, S(" 三"), S("net00009"), QString(), QString()},
                       {12, S(" 春の集い"), S("net00001"), QString(), QString()}};
        FillView(ctx, index);
        ctx.reader.view.currentNote = 2;
        return Done{};
    });
    // loghistory: two months of the note (the second finds nothing), then cancelled.
    QStringList monthNotes;
    int months = 0;
    // Each opening first records the current note. It then hands out the next month file, or
    // cancels after the last one.
    forms.answer<Form::loghistory>([&](AppContext &ctx, NoInput) -> std::optional<Done> {
        const LogView &v = ctx.reader.view;
        monthNotes << QString::number(v.note(v.currentNote).number);
        const QStringList files{S("%0129912.log"), S("%0120001.log")};
        if (months >= files.size()) {
            // Resetting on cancel lets the next basesel round walk both months again.
            months = 0;
            return std::nullopt;
        }
        ctx.reader.ReaderLogPath = JoinPath(env.programDir(), S("FCOMP/") + files.at(months++));
        return Done{};
    });
    SplitPlayer split;
    FixtureLog month = OneNote();
    // Note 5 is put ahead, so in this month's split note 12 sits at slot 2. The responses are
    // moved to that slot to match.
    month.notes.prepend({5, S(" 他"), S("x"), S("y"), QString()});
    for (FixtureResponse &r : month.responses)
        r.note = 2;
    // Only the first month has a reading; the split of %0120001.log finds nothing, so no
    // responsesel follows it.
    split.logs.insert(S("%0129912.log"), month);
    forms.answer<Form::frmlogshow>(std::ref(split));
    QStringList responsesSeen;
    // Records the note the response list opens on; "12" shows the flow points the view at note 12
    // after the split reordered the table.
    forms.on(Form::responsesel, [&](AppContext &ctx) {
        const LogView &v = ctx.reader.view;
        responsesSeen << QString::number(v.note(v.currentNote).number);
    });

    ShowPastLog(env.ctx, ReadingCleanup::All);
    // Month one is read and opens responsesel. Month two finds nothing and returns to loghistory,
    // which then cancels.
    const QList<Form> oneNote{Form::loghistory, Form::frmlogshow, Form::responsesel,
                              Form::loghistory, Form::frmlogshow, Form::loghistory};
    const QList<Form> walk = QList<Form>{Form::FRMSET, Form::basesel} + oneNote +
                             QList<Form>{Form::basesel} + oneNote +
                             QList<Form>{Form::basesel, Form::FRMSET};
    EXPECT_EQ(forms.opened, walk);
    // The month list always sees the chosen note, whatever the splits did to the table.
    EXPECT_EQ(monthNotes, QStringList(6, S("12")));
    EXPECT_EQ(responsesSeen, QStringList(2, S("12")));
}

TEST(ReadingFlows, OldVersionLogAndLogFile)
{
    TestEnv env;
    env.ctx.settings.logmemorycheck = 0;
    FormRecorder forms(env.ctx);
    ForumPicks picks{{kCode}};
    forms.answer<Form::FRMSET>([&](AppContext &ctx, NoInput) { return picks(ctx); });
    // Sets the chosen history file directly, as the history list would.
    forms.answer<Form::frmhistory>([&](AppContext &ctx, NoInput) {
        ctx.reader.ReaderLogPath = JoinPath(env.programDir(), S("FCOMP/#99-12.log"));
        return Done{};
    });
    SplitPlayer split;
    split.logs.insert(S("#99-12.log"), OneNote());
    // A "file|code" key is a split of that file restricted to one forum; CHATA has no entry, so
    // its split finds nothing.
    split.logs.insert(S("mixed.log|CHATB"), OneNote());
    forms.answer<Form::frmlogshow>(std::ref(split));
    QStringList fileModes;
    // Records ChosenFileMode as seen when the notes list opens.
    forms.on(Form::hypernotes,
             [&](AppContext &ctx) { fileModes << QString::number(ctx.reader.ChosenFileMode); });

    ShowOldVersionLog(env.ctx);
    EXPECT_EQ(forms.opened, (QList<Form>{Form::FRMSET, Form::frmhistory, Form::frmlogshow,
                                         Form::hypernotes, Form::FRMSET}));
    // The old-version split is asked for the file together with the picked forum's code.
    EXPECT_EQ(split.splits, QStringList{S("#99-12.log|FCOMP")});

    // The file flow: the whole file first, then its forums (CHATA finds nothing).
    forms.opened.clear();
    split.splits.clear();
    int fileDialogs = 0;
    // Continuous first, then ByForum, then a cancel that ends the flow.
    forms.answer<Form::FILESELG>([&](AppContext &, NoInput) -> std::optional<PickedLogFile> {
        ++fileDialogs;
        const QString path = JoinPath(env.ctx.settings.logDir, S("mixed.log"));
        if (fileDialogs == 1)
            return PickedLogFile{path, LogFileUse::Continuous};
        if (fileDialogs == 2)
            return PickedLogFile{path, LogFileUse::ByForum};
        return std::nullopt;
    });
    forms.on(Form::cmntnt2, {});
    int forumLists = 0;
    // Each forum pick sets ChosenFileMode to -1, then hands out CHATA, CHATB, and a cancel.
    forms.answer<Form::FRMSET2>([&](AppContext &ctx, NoInput) -> std::optional<ForumRef> {
        ctx.reader.ChosenFileMode = -1;
        const QStringList codes{S("CHATA"), S("CHATB")};
        if (forumLists >= codes.size())
            return std::nullopt;
        return ForumRef{codes.at(forumLists++), {}};
    });
    ShowLogFile(env.ctx);
    // Continuous shows cmntnt2 and splits nothing. ByForum splits CHATA (nothing, back to
    // FRMSET2), then CHATB, which reaches hypernotes.
    EXPECT_EQ(forms.opened,
              (QList<Form>{Form::FILESELG, Form::cmntnt2, Form::FILESELG, Form::FRMSET2,
                           Form::frmlogshow, Form::FRMSET2, Form::frmlogshow, Form::hypernotes,
                           Form::FRMSET2, Form::FILESELG}));
    EXPECT_EQ(split.splits, (QStringList{S("mixed.log|CHATA"), S("mixed.log|CHATB")}));
    // "0" comes from the old-version flow, since fileModes was not cleared, and "-1" from the file
    // flow's CHATB reading.
    EXPECT_EQ(fileModes, (QStringList{S("0"), S("-1")}));
    EXPECT_TRUE(ReadingFiles(env).isEmpty());
}
