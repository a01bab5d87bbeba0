/*
 * A search window over the message logs: the constructor builds the word, kind, forum, author and
 * period inputs, a six-column results table over SearchRow, and a progress bar with a cancel
 * button, all driven by the SearchForm in m_model. search() copies the inputs into the model, runs
 * its search through runJob, then takeMore pulls results kBatch at a time on a zero-interval timer
 * and appends them until the model reports it has finished. runJob disables the inputs while a job
 * runs off the window thread; m_busy and m_closeAfterJob let reject() put off closing until that
 * job returns. Opening a result maps the table's selection back to an index of m_model.results.
 */
#include "search/ui/search_form_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/table_model.h"
#include "search/hit_texts.h"
#include "search/search_flows.h"

namespace nuv
{
namespace
{

// Results taken in per turn of the event loop: the list fills while the window stays alive.
constexpr int kBatch = 40;

// Makes a label whose &-mnemonic moves the focus to buddy; parent owns the label.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

FrmsearchDialog::FrmsearchDialog(AppContext &ctx, const QString &query, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmsearch, QStringLiteral("ログの検索"), 3900),
      m_model(ctx, query)
{
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("txtquery"));
    m_query->setPlaceholderText(QStringLiteral("空白で区切ると、すべての言葉を含む発言を探します"));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cmbkind"));
    m_kind->addItems(SearchForm::kindItems());
    m_forum = new QComboBox(this);
    m_forum->setObjectName(QStringLiteral("cmbforum"));
    // The forum choices come from the model, which the initializer list builds from ctx and query
    // before this body runs.
    m_forum->addItems(m_model.forumItems);
    m_forum->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_forum->setMinimumContentsLength(16);
    m_author = new QLineEdit(this);
    m_author->setObjectName(QStringLiteral("txtauthor"));
    m_author->setPlaceholderText(QStringLiteral("ユーザーIDかハンドル"));
    m_since = new QLineEdit(this);
    m_since->setObjectName(QStringLiteral("txtsince"));
    m_until = new QLineEdit(this);
    m_until->setObjectName(QStringLiteral("txtuntil"));
    // Both date fields hold at most ten characters (yyyy-mm-dd); the minimum width is measured on
    // eleven so that a whole date fits inside the frame.
    for (QLineEdit *d : {m_since, m_until}) {
        d->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
        d->setMaxLength(10);
        d->setMinimumWidth(settingsFontMetrics().horizontalAdvance(QStringLiteral("0000-00-000")));
    }

    using Col = TableColumn<SearchRow>;
    const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
    // Each column reads its text from a SearchRow with the given alignment; the widths set on the
    // view below follow this column order.
    m_rows = new TableModel<SearchRow>(
        {Col{QStringLiteral("フォーラム/種類"),
             [](const SearchRow &r) { return r.hit.source; },
             {},
             kLeft,
             16},
         Col{QStringLiteral("番号"),
             [](const SearchRow &r) { return HitNumberText(r.hit); },
             {},
             kRight,
             8},
         Col{QStringLiteral("日付"), [](const SearchRow &r) { return r.hit.date; }, {}, kLeft, 11},
         Col{QStringLiteral("発言者"),
             [](const SearchRow &r) { return HitAuthorText(r.hit); },
             {},
             kLeft,
             16},
         Col{QStringLiteral("見つかった所"),
             [](const SearchRow &r) { return r.snippet; },
             {},
             kLeft,
             40},
         Col{QStringLiteral("タイトル"),
             [](const SearchRow &r) { return r.hit.title; },
             {},
             kLeft,
             18}},
        this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("lstresult"));
    m_grid->setModel(m_rows);
    m_grid->setSortingEnabled(false); // newest filed first, as they come
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics fm = settingsFontMetrics();
    const int em = fm.horizontalAdvance(QStringLiteral("0"));
    // Widths in character cells of the first five columns; the last column, the title, takes what
    // is left because the header stretches its last section. Each column gets 8 pixels on top:
    // with a '0' 8 pixels wide, the first column is 14 * 8 + 8 = 120 pixels.
    const int widths[] = {14, 7, 11, 16, 36};
    int width = 0;
    for (int c = 0; c < 5; ++c) {
        m_grid->setColumnWidth(c, widths[c] * em + 8);
        width += widths[c] * em + 8;
    }
    m_grid->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    // The minimum size is the five widths plus twelve cells, capped at 960, by fourteen rows,
    // capped at 420. With em = 8 the widths sum to 84 * 8 + 5 * 8 = 712, plus 96 gives 808, under
    // the cap.
    m_grid->setMinimumSize(std::min(width + 12 * em, 960), std::min((fm.height() + 6) * 14, 420));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblstatus"));

    // Row 0 holds the words across columns 1 to 5, row 1 the kind and the forum, row 2 the author
    // and the period; only columns 1 and 3 stretch.
    auto *form = new QGridLayout;
    form->addWidget(caption(QStringLiteral("探す言葉(&W):"), m_query, this), 0, 0);
    form->addWidget(m_query, 0, 1, 1, 5);
    form->addWidget(caption(QStringLiteral("種類(&K):"), m_kind, this), 1, 0);
    form->addWidget(m_kind, 1, 1);
    form->addWidget(caption(QStringLiteral("フォーラム(&F):"), m_forum, this), 1, 2);
    form->addWidget(m_forum, 1, 3, 1, 3);
    form->addWidget(caption(QStringLiteral("発言者(&A):"), m_author, this), 2, 0);
    form->addWidget(m_author, 2, 1);
    form->addWidget(caption(QStringLiteral("期間(&D):"), m_since, this), 2, 2);
    auto *period = new QHBoxLayout;
    period->addWidget(m_since);
    period->addWidget(new QLabel(QStringLiteral("～"), this));
    period->addWidget(m_until);
    period->addStretch(1);
    form->addLayout(period, 2, 3, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(buttonRow({{QStringLiteral("swsearch"), QStringLiteral("検索(&S)"), Role::Action,
                               [this] { search(); }, true}},
                             Qt::Vertical));
    lay->addLayout(top);
    lay->addWidget(m_grid, 1);
    lay->addWidget(m_status);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgindex"));
    m_bar->hide();
    m_cancel = makeButton({QStringLiteral("cmdcancel"), QStringLiteral("キャンセル"), Role::Action,
                           [this] { stopJob(); }});
    m_cancel->hide();
    auto *working = new QHBoxLayout;
    working->addWidget(m_bar, 1);
    working->addWidget(m_cancel);
    lay->addLayout(working);
    // Offered while the index is built, where a stop leaves the index as it was.
    connect(&m_progress, &ProgressRelay::cancellableChanged, this, [this](bool on) {
        // Once shown, the button stays shown even when cancelling is turned off again, until
        // runJob hides it at the end of the job; it is enabled only while cancelling is on and no
        // stop has been asked for yet.
        m_cancel->setVisible(on || m_cancel->isVisible());
        m_cancel->setEnabled(on && !m_progress.stopRequested());
    });
    connect(&m_progress, &ProgressRelay::stageChanged, this, [this](const QString &text) {
        // The stage is kept so that showCount can put the file count after it.
        m_stage = text;
        m_status->setText(text);
    });
    connect(&m_progress, &ProgressRelay::stepped, this, &FrmsearchDialog::showCount);
    lay->addLayout(
        buttonRow({{QStringLiteral("swopen"), QStringLiteral("開く(&O)"), Role::Action,
                    [this] { openChosen(); }},
                   {QStringLiteral("swthreads"), QStringLiteral("スレッドで開く(&T)"), Role::Action,
                    [this] { openInThreads(); }},
                   {QStringLiteral("swrebuild"), QStringLiteral("索引再作成(&R)"), Role::Action,
                    [this] { rebuild(); }},
                   {QStringLiteral("swclose"), QStringLiteral("閉じる(&C)"), Role::Reject},
                   {QStringLiteral("swhelp"), {}, Role::Help}}));

    // With a zero interval the timer fires on every idle turn of the event loop, so each batch of
    // results is followed by repaints and input before the next one.
    m_more = new QTimer(this);
    m_more->setInterval(0);
    connectGuarded(m_more, &QTimer::timeout, [this] { takeMore(); });
    // The model hands back any job that may build the index, including one it meets during fetch,
    // so that job also gets the waiting controls and the progress bar.
    m_model.runner = [this](const std::function<void()> &job) { runJob(job); };
    connectGuarded(m_grid, &QTableView::doubleClicked, [this] { openChosen(); });
    connectGuarded(m_query, &QLineEdit::returnPressed, [this] { search(); });
    m_status->setText(
        QStringLiteral("フォーラム・電子メール・インフォメーションのすべてのログから探します。"));
    // A query handed over by the caller is searched as soon as the window is up.
    if (!m_model.query.isEmpty()) {
        m_query->setText(m_model.query);
        // Deferred to the first turn of the event loop so that the window is on screen before the
        // search, which may build the index, starts.
        QTimer::singleShot(0, this, [this] { RunGuarded(m_ctx, [this] { search(); }); });
    }
}

// Called before every search and before nothing else, so the model searches with what the controls
// show at that moment.
void FrmsearchDialog::readInputs()
{
    m_model.query = m_query->text();
    m_model.kindIndex = m_kind->currentIndex();
    m_model.forumIndex = m_forum->currentIndex();
    m_model.author = m_author->text();
    m_model.since = m_since->text();
    m_model.until = m_until->text();
}

void FrmsearchDialog::showCount(qint64 done, qint64 total, int unit)
{
    // The signal carries the unit as an int; it is turned back into a ProgressUnit, and the count
    // follows the stage after a blank, as in a stage text followed by "3/7ファイル".
    const QString count = ProgressCountText(done, total, ProgressUnit(unit));
    m_status->setText(m_stage.isEmpty() ? count : m_stage + QLatin1Char(' ') + count);
    ShowCount(m_bar, done, total, count);
    m_bar->show();
}

void FrmsearchDialog::runJob(const std::function<void()> &job)
{
    // The job owns the context and the index until it ends: nothing here may start another.
    QList<QWidget *> waiting;
    // Only controls that are enabled now are disabled and listed, so a control that was already
    // disabled stays so afterwards; the bar, the status line and the cancel button stay live for
    // the job.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w != m_bar && w != m_status && w != m_cancel && w->isEnabled() &&
            (qobject_cast<QPushButton *>(w) || qobject_cast<QLineEdit *>(w) ||
             qobject_cast<QComboBox *>(w) || qobject_cast<QTableView *>(w))) {
            w->setEnabled(false);
            waiting << w;
        }
    }
    // A rebuild met while the results come in runs here from inside takeMore(): no further
    // results are taken meanwhile.
    m_more->stop();
    m_busy = true;
    m_stage.clear();
    m_progress.reset();
    // Returns only when the job has ended; the lines after it rely on this to clear m_busy and to
    // read what the job left in the model.
    RunOffWindowThread(job);
    m_busy = false;
    m_bar->hide();
    m_cancel->hide();
    for (QWidget *w : std::as_const(waiting))
        w->setEnabled(true);
    // std::exchange reads and clears the flag in one step, so the close put off by reject()
    // happens once, here.
    if (std::exchange(m_closeAfterJob, false))
        NuvDialog::reject();
}

void FrmsearchDialog::stopJob()
{
    // The relay carries the request to the job; the button is disabled so that further clicks ask
    // nothing more.
    m_progress.requestStop();
    m_cancel->setEnabled(false);
}

void FrmsearchDialog::reject()
{
    // A window closed while the index is built closes once the job has ended: the job holds the
    // window's model and the context until then. A build stops at its next file.
    if (m_busy) {
        m_closeAfterJob = true;
        stopJob();
    } else {
        NuvDialog::reject();
    }
}

void FrmsearchDialog::search()
{
    // Stopped first so that no batch of the previous search is appended once the table has been
    // cleared.
    m_more->stop();
    readInputs();
    bool started = false;
    // started is captured by reference; runJob runs the job to its end before returning, so the
    // reference is still valid when it is written.
    runJob([this, &started] { started = m_model.search(m_progress); });
    if (!isVisible())
        return; // closed meanwhile
    // The table is cleared only after the job: a window closed during it has returned above
    // without touching the table.
    m_rows->setRows({});
    m_status->setText(m_model.status);
    // When the model did not start a search, its status text is all that is shown and nothing is
    // fetched.
    if (!started)
        return;
    takeMore();
}

void FrmsearchDialog::takeMore()
{
    // The count before the fetch tells which results are new: with 40 listed and 40 more fetched,
    // only results 40 to 79 are appended.
    const qsizetype before = m_model.results.size();
    m_model.fetch(kBatch);
    if (!isVisible())
        return; // closed while a rebuild ran
    if (m_model.results.size() > before)
        m_rows->appendRows(m_model.results.mid(before));
    // Only after the first batch is the first row selected, so opening works without a click and
    // later batches keep the user's choice.
    if (before == 0 && !m_model.results.isEmpty())
        m_grid->selectRow(0);
    m_status->setText(m_model.status);
    // The first call, from search(), starts the timer; calls from the timer find it running and
    // leave it; the timer stops once the model has finished.
    if (m_model.finished())
        m_more->stop();
    else if (!m_more->isActive())
        m_more->start();
}

int FrmsearchDialog::chosenRow() const
{
    // The table's row is matched to the model's results by its address or, failing that, by the
    // same file path and byte offset; -1 when nothing is selected or nothing matches.
    const QModelIndexList chosen = m_grid->selectionModel()->selectedRows();
    const SearchRow *row = chosen.isEmpty() ? nullptr : m_rows->rowAt(chosen.first());
    int index = -1;
    if (row)
        for (int i = 0; i < m_model.results.size(); ++i)
            if (&m_model.results.at(i) == row ||
                (m_model.results.at(i).hit.path == row->hit.path &&
                 m_model.results.at(i).hit.offset == row->hit.offset)) {
                index = i;
                break;
            }
    return index;
}

void FrmsearchDialog::openChosen()
{
    m_model.open(chosenRow());
}

void FrmsearchDialog::openInThreads()
{
    m_model.openInThreads(chosenRow());
}

void FrmsearchDialog::rebuild()
{
    // The timer is stopped and the table emptied before the rebuild, so no result of an earlier
    // search stays listed or is fetched while the index is rebuilt.
    m_more->stop();
    m_rows->setRows({});
    runJob([this] { m_model.rebuild(m_progress); });
    m_status->setText(m_model.status);
}

} // namespace nuv
