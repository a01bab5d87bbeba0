// Filling the reader's long lists: the response grid of a note with 5,000 responses and the
// note list of a log with 2,000 notes, each from LogView to a model ready for its view.
#include <benchmark/benchmark.h>

#include "app/log_view.h"
#include "app/table_model.h"
#include "reader/reader_lists.h"

using namespace nuv;

namespace
{

// Builds a view whose notes are numbered 1 to `notes`, each followed by `responsesPerNote`
// responses numbered from 1; with zero responses a note is listed with none, as the note-list
// benchmark uses it.
LogView MakeView(int notes, int responsesPerNote)
{
    LogView view;
    view.reset(true, QString());
    for (int n = 1; n <= notes; ++n) {
        LogNote note;
        note.number = n;
        note.title = QStringLiteral(" 春の集いについての相談 その") + QString::number(n);
        // Creator IDs cycle over 1,000 values: note 1234 gets net00234, since 1234 % 1000 is 234,
        // padded to five digits.
        note.creatorId = QStringLiteral("net%1").arg(n % 1000, 5, 10, QLatin1Char('0'));
        note.creatorHandle = QStringLiteral("はる");
        note.responseCount = responsesPerNote;
        view.notes.append(note);
        for (int r = 1; r <= responsesPerNote; ++r) {
            LogResponse resp;
            resp.note = n;
            resp.number = r;
            resp.date = QStringLiteral("12/01/26");
            // Author IDs cycle over 50 values, so net00007, the filter below, is the ID of
            // responses 7, 57, 107 and so on: 100 of 5,000.
            resp.authorId = QStringLiteral("net%1").arg(r % 50, 5, 10, QLatin1Char('0'));
            resp.authorHandle = QStringLiteral("なつ");
            resp.signature =
                QStringLiteral("駅前の喫茶店で午後二時からということでよろしいでしょうか");
            view.responses.append(resp);
        }
    }
    return view;
}

void BM_TitleselGrid5000(benchmark::State &state)
{
    // The view is built once, outside the loop, so each iteration times only ResponseRows and
    // setRows.
    const LogView view = MakeView(1, 5000);
    TableModel<ResponseRow> model(ResponseGridColumns());
    for (auto _ : state) {
        model.setRows(ResponseRows(view, 1, QString()));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_TitleselGrid5000)->Unit(benchmark::kMillisecond);

void BM_TitleselGrid5000Filtered(benchmark::State &state)
{
    const LogView view = MakeView(1, 5000);
    TableModel<ResponseRow> model(ResponseGridColumns());
    for (auto _ : state) {
        model.setRows(ResponseRows(view, 1, QStringLiteral("net00007")));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_TitleselGrid5000Filtered)->Unit(benchmark::kMillisecond);

void BM_HypernotesList2000(benchmark::State &state)
{
    const LogView view = MakeView(2000, 0);
    TableModel<NoteRow> model(NoteListColumns());
    // Set once before the loop, so every timed setRows runs with column 0 ascending as its default
    // sort.
    model.setDefaultSort(0, Qt::AscendingOrder);
    for (auto _ : state) {
        model.setRows(NoteRows(view));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_HypernotesList2000)->Unit(benchmark::kMillisecond);

} // namespace

// BENCHMARK_MAIN supplies main; no Qt application object is created in this file.
BENCHMARK_MAIN();
