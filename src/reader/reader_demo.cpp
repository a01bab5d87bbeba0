/*
 * Prepares a reader form opened on its own by setting the shared reader state its caller would
 * otherwise set. PrepareStandaloneReaderForm picks a file, a base note and its month, or the
 * latest capture, depending on the form. When LogView still has no responses, FillSampleReading
 * fills it, except for loghistory. Finally currentNote and currentResponse are made to point at
 * valid slots.
 */
#include "reader/reader_demo.h"

#include "app/app_context.h"
#include "app/log_view.h"
#include "platform/paths.h"
#include "reader/note_choice.h"
#include "reader/reader_lists.h"

namespace nuv
{

namespace
{

bool ReadsTheView(Form form)
{
    // These are the forms that read LogView directly, so they get the latest capture split for
    // reading.
    return form == Form::hypernotes || form == Form::titlesel || form == Form::responsesel ||
           form == Form::cmntnote || form == Form::cmntshow;
}

} // namespace

void PickSampleLogFile(AppContext &ctx)
{
    // A capture of the log directory, where the log-file choice looks first; else the
    // current forum's latest log.
    const QStringList logs = FindFiles(ctx.settings.logDir, QStringLiteral("*.log"));
    if (!logs.isEmpty()) {
        // A *.log file in the log directory wins, taking the first name FindFiles returns. Only
        // without one does the forum's latest log become the chosen file. With no current forum
        // code, ChosenLogFile is emptied.
        ctx.reader.ChosenLogFile = JoinPath(ctx.settings.logDir, logs.first());
        return;
    }
    const QString code = ctx.dialog.CurrentForumCode;
    ctx.reader.ChosenLogFile = code.isEmpty() ? QString() : LatestLogPath(ctx, code);
}

FormIo<Form::FRMSET2>::Input FormIo<Form::FRMSET2>::standalone(AppContext &ctx)
{
    PickSampleLogFile(ctx);
    return {};
}

void FillSampleReading(AppContext &ctx)
{
    LogView &view = ctx.reader.view;
    // Memory mode is on, so the sample texts are stored in the view rather than in response files.
    view.reset(true, ctx.settings.programDir);
    struct Note {
        int number;
        const char *title, *id, *handle, *base;
    };
    const Note notes[] = {
        {12, " 春の集いについての相談と、場所の候補の一覧", "ABC00001", "さくら",
         "\r\n来月の集まりの場所を決めたいと思います。駅前の喫茶店か、公民館の会議室のどちらかが"
         "候補です。\r\nご意見をお寄せください。"},
        {7, " ログの整形について", "ABC00002", "ひろし", ""},
    };
    for (const Note &n : notes) {
        LogNote note;
        note.number = n.number;
        note.title = QString::fromUtf8(n.title);
        note.creatorId = QString::fromUtf8(n.id);
        note.creatorHandle = QString::fromUtf8(n.handle);
        note.baseText = QString::fromUtf8(n.base);
        view.notes.append(note);
    }
    struct Response {
        int note, number;
        const char *id, *handle, *date, *text;
    };
    // The first field is a 1-based note slot: slot 1 is note number 12 and slot 2 is note number
    // 7.
    const Response responses[] = {
        {1, 1, "ABC00002", "ひろし", "12/01/26",
         "\r\n駅前の喫茶店に賛成です。二階の奥の席なら十人ほど座れますし、資料を広げることも"
         "できます。\r\n時間は午後二時からでいかがでしょうか。"},
        {1, 2, "ABC00003", "みどり", "12/02/26", "\r\n公民館のほうが静かでよいと思います。"},
        {2, 1, "ABC12345", "たろう", "12/02/26", "\r\n整形桁数は参照設定で変えられます。"},
        {1, 3, "ABC12345", "たろう", "12/03/26",
         "\r\nでは喫茶店にしましょう。予約はこちらでしておきます。"},
        {1, 4, "ABC00002", "ひろし", "12/04/26", "\r\nよろしくお願いします。"},
    };
    for (const Response &r : responses) {
        LogResponse resp;
        resp.note = r.note;
        resp.number = r.number;
        resp.authorId = QString::fromUtf8(r.id);
        resp.authorHandle = QString::fromUtf8(r.handle);
        resp.date = QString::fromUtf8(r.date);
        const QString text = QString::fromUtf8(r.text);
        // bytes counts the text in the local 8-bit encoding, so its value depends on the system's
        // locale.
        resp.bytes = text.toLocal8Bit().size();
        view.responses.append(resp);
        // Each note's responseCount is kept in step with its responses. StoreResponseText gets the
        // new response's slot, which is the count just after appending.
        view.note(r.note).responseCount += 1;
        StoreResponseText(view, text, view.responseCount());
    }
    // The sample forum is set only when no forum is current, so an existing current forum is kept.
    if (ctx.dialog.CurrentForumCode.isEmpty()) {
        ctx.dialog.CurrentForumCode = QStringLiteral("FCOMP");
        ctx.dialog.CurrentForumName = QStringLiteral("コンピュータ");
    }
}

void PrepareStandaloneReaderForm(AppContext &ctx, Form form)
{
    const QString code = ctx.dialog.CurrentForumCode;
    const QString latest = code.isEmpty() ? QString() : LatestLogPath(ctx, code);
    if (form == Form::cmntnt2) {
        PickSampleLogFile(ctx);
        return;
    }
    if (form == Form::loghistory || form == Form::responsesel) {
        // The first base note with monthly logs, and its latest month.
        IndexNoteChoice notes(ctx);
        notes.load();
        // IndexNoteChoice::load has rebuilt LogView. With no qualifying base note, noteCount stays
        // 0 and responsesel falls back to the sample reading below.
        if (ctx.reader.view.noteCount() > 0) {
            ctx.reader.view.currentNote = 1;
            const int number = ctx.reader.view.note(1).number;
            const QList<MonthFile> months = NoteMonthFiles(ForumLogDirectory(ctx, code), number);
            if (form == Form::responsesel && !months.isEmpty()) {
                // The last month in the list is the one read.
                ctx.reader.ReaderLogPath = months.last().path;
                if (ctx.hasForm(Form::frmlogshow) && SplitForReading(ctx, months.last().path))
                    ctx.reader.view.currentNote = ctx.reader.view.noteSlotOf(number);
            }
        }
    } else if (ReadsTheView(form)) {
        ctx.reader.ReaderLogPath = latest;
        if (FileExists(latest) && ctx.hasForm(Form::frmlogshow))
            SplitForReading(ctx, latest);
    } else {
        return;
    }
    LogView &view = ctx.reader.view;
    // loghistory needs only the note and its months, so it gets no sample responses.
    if (view.responseCount() == 0 && form != Form::loghistory)
        FillSampleReading(ctx);
    // A currentNote outside 1..noteCount becomes 1, or 0 when there are no notes. The current
    // response is then the first response of that note, or 0 when it has none.
    if (view.currentNote < 1 || view.currentNote > view.noteCount())
        view.currentNote = view.noteCount() > 0 ? 1 : 0;
    const QList<int> responses = view.responsesOf(view.currentNote);
    view.currentResponse = responses.isEmpty() ? 0 : responses.first();
}

} // namespace nuv
