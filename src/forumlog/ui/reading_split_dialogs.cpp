/*
 * Two watch windows that run a long job on a worker thread while they are shown: one splits a
 * single log and counts its responses, the other registers and files a batch of log files and
 * counts bytes and files. In both, a ProgressRelay carries the job's signals back to lambdas that
 * update the labels and the bar. Each run() sets a wait cursor and marks the window as running,
 * which changes what reject() does. When the job returns, run() accepts the window itself and
 * returns the outcome. With nothing to work on, run() only execs the bare window and returns a
 * failed or empty outcome.
 */
#include "forumlog/ui/reading_split_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace nuv
{

namespace
{

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, int widthInChars)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    // The label is at least widthInChars times the width of 'M' in its own font; for example, the
    // split window uses 34.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('M')) * widthInChars);
    return label;
}

// The bar of a watch window: empty while nothing runs (the window opened by itself), busy
// once the job starts and until it counts.
QProgressBar *MakeBar(QWidget *parent, const char *name)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    // A range of 0..1 at value 0 draws an empty bar. run() switches it to 0..0, Qt's busy
    // indicator, once the job starts.
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

FrmlogshowDialog::FrmlogshowDialog(AppContext &ctx, const QString &path, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmlogshow, QStringLiteral("ログの分割状況"), 0),
      m_model(ctx, path)
{
    PrepareWatchWindow(this);
    m_name = MakeLabel(this, "lblfrmname", m_model.lblfrmname, 34);
    m_caption = MakeLabel(this, "lblfrmcap", m_model.lblfrmcap, 34);
    m_count = MakeLabel(this, "lblfrmcnt", m_model.lblfrmcnt, 34);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(m_name);
    layout->addWidget(m_caption);
    layout->addWidget(m_count);
    m_bar = MakeBar(this, "prgsplit");
    layout->addWidget(m_bar);
    connect(&m_progress, &ProgressRelay::stepped, this, [this](qint64 done, qint64 total) {
        // done and total are narrowed to int for the response-count text. The same text goes into
        // the count label and into ShowCount along with the bar.
        const QString text = SplitProgressText(int(done), int(total));
        m_count->setText(text);
        ShowCount(m_bar, done, total, text);
    });
}

void FrmlogshowDialog::reject()
{
    // While the split runs, a close request (Esc or the close box) is ignored, so the window stays
    // until the split returns.
    if (!m_running)
        NuvDialog::reject();
}

SplitOutcome FrmlogshowDialog::run()
{
    // Opened by itself with no file to work on: the labels only, until closed.
    if (!m_model.hasFile()) {
        exec();
        return SplitOutcome::Failed;
    }
    // show() is used rather than exec(), because run() itself drives the job and must return its
    // outcome to the caller.
    setModal(true);
    show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_running = true;
    m_progress.reset();
    m_bar->setRange(0, 0);
    SplitOutcome outcome = SplitOutcome::Failed;
    // outcome starts as Failed and is replaced only when the model's run returns it from the
    // worker thread.
    RunGuarded(m_ctx, [&] { RunOffWindowThread([&] { outcome = m_model.run(m_progress); }); });
    // The final count label is taken from the model after the run, not from the last progress
    // step.
    m_count->setText(m_model.lblfrmcnt);
    m_running = false;
    QApplication::restoreOverrideCursor();
    accept();
    return outcome;
}

FrmupdateDialog::FrmupdateDialog(AppContext &ctx, const LogFileBatch &batch, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmupdate, QStringLiteral("フォーラム登録処理"), 0),
      m_model(ctx, batch)
{
    PrepareWatchWindow(this);
    m_file = MakeLabel(this, "lblfilename", m_model.lblfilename, 40);
    m_file->setWordWrap(true);
    m_step = MakeLabel(this, "lblfrminsrt", m_model.lblfrminsrt, 40);
    m_forum = MakeLabel(this, "lblfrmname", m_model.lblfrmname, 40);
    m_forum->setMinimumHeight(m_forum->fontMetrics().height());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(m_file);
    layout->addWidget(m_step);
    layout->addWidget(m_forum);
    m_bar = MakeBar(this, "prgupdate");
    layout->addWidget(m_bar);
    layout->addLayout(buttonRow({{QStringLiteral("cmdcancel"), QStringLiteral("キャンセル"),
                                  Role::Action, [this] { reject(); }}}));
    m_cancel = button(QStringLiteral("cmdcancel"));
    m_cancel->setEnabled(false);
    // Each file begins with a stage naming it; the steps and the forum codes met come as stages
    // too.
    connect(&m_progress, &ProgressRelay::stageChanged, this, [this](const QString &text) {
        // A stage text that equals one of the batch's file names starts a new file. m_fileAt
        // becomes its 1-based position, the step label resets to registering forums, and the forum
        // label is cleared. For example, a stage equal to files()[1] sets m_fileAt to 2. Any text
        // other than a file name or the two step names is shown as a forum code.
        const qsizetype at = m_model.files().indexOf(text);
        if (at >= 0) {
            m_fileAt = int(at) + 1;
            m_file->setText(text);
            m_step->setText(kRegisteringForums);
            m_forum->clear();
        } else if (text == kRegisteringForums || text == kRegisteringLog) {
            m_step->setText(text);
            m_forum->clear();
        } else {
            m_forum->setText(text);
        }
    });
    connect(&m_progress, &ProgressRelay::stepped, this,
            [this](qint64 done, qint64 total) { showCount(done, total); });
    connect(&m_progress, &ProgressRelay::cancellableChanged, this,
            [this](bool on) { m_cancel->setEnabled(on && !m_progress.stopRequested()); });
}

void FrmupdateDialog::showCount(qint64 done, qint64 total)
{
    QString text = ProgressCountText(done, total, ProgressUnit::Bytes);
    // With more than one file, the file count comes before the byte count (for example, file 2 of
    // 3, then the bytes). With a single file, only the bytes show.
    if (m_model.files().size() > 1)
        text = ProgressCountText(m_fileAt, m_model.files().size(), ProgressUnit::Files) +
               QStringLiteral("  ") + text;
    ShowCount(m_bar, done, total, text);
}

void FrmupdateDialog::reject()
{
    if (!m_running) {
        NuvDialog::reject();
        return;
    }
    // The run stops before the next file; the window stays until the current one is through.
    m_progress.requestStop();
    m_cancel->setEnabled(false);
}

RegisteredLogs FrmupdateDialog::run()
{
    if (m_model.files().isEmpty()) {
        exec();
        return {};
    }
    setModal(true);
    show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_running = true;
    m_progress.reset();
    m_bar->setRange(0, 0);
    RegisteredLogs outcome;
    // failed starts as every file in the batch, so if the model's run never assigns an outcome, no
    // file counts as registered.
    outcome.failed = m_model.files();
    RunGuarded(m_ctx, [&] { RunOffWindowThread([&] { outcome = m_model.run(m_progress); }); });
    m_running = false;
    QApplication::restoreOverrideCursor();
    // Hidden at the end, as the registration is done.
    accept();
    return outcome;
}

} // namespace nuv
