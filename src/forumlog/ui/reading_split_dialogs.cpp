#include "forumlog/ui/reading_split_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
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
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('M')) * widthInChars);
    return label;
}

// Shows the labels' new texts now and then: a split calls back once per response, and painting
// each time would cost more than the split.
class Refresher
{
public:
    explicit Refresher(std::function<void()> update) : m_update(std::move(update))
    {
        m_timer.start();
    }
    void operator()(bool now = false)
    {
        if (!now && m_timer.elapsed() < 50)
            return;
        m_timer.restart();
        m_update();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    std::function<void()> m_update;
    QElapsedTimer m_timer;
};

void PrepareWatchWindow(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint);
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
}

void FrmlogshowDialog::reject()
{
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
    setModal(true);
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_running = true;
    Refresher refresh([this] { m_count->setText(m_model.lblfrmcnt); });
    SplitOutcome outcome = SplitOutcome::Failed;
    RunGuarded(m_ctx, [&] { outcome = m_model.run([&] { refresh(); }); });
    m_count->setText(m_model.lblfrmcnt);
    m_running = false;
    QApplication::restoreOverrideCursor();
    accept();
    return outcome;
}

FrmupdateDialog::FrmupdateDialog(AppContext &ctx, const QString &path, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmupdate, QStringLiteral("フォーラム登録処理"), 0),
      m_model(ctx, path)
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
}

void FrmupdateDialog::reject()
{
    if (!m_running)
        NuvDialog::reject();
}

bool FrmupdateDialog::run()
{
    if (m_model.lblfilename.isEmpty()) {
        exec();
        return false;
    }
    setModal(true);
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_running = true;
    Refresher refresh([this] {
        m_file->setText(m_model.lblfilename);
        m_step->setText(m_model.lblfrminsrt);
        m_forum->setText(m_model.lblfrmname);
    });
    bool filed = false;
    // A new step is shown at once; the forum codes of the headers now and then.
    RunGuarded(m_ctx, [&] {
        filed = m_model.run([&] { refresh(m_step->text() != m_model.lblfrminsrt); });
    });
    m_running = false;
    QApplication::restoreOverrideCursor();
    // Hidden at the end, as the registration is done.
    accept();
    return filed;
}

} // namespace nuv
