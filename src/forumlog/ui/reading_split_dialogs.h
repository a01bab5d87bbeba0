#pragma once

#include "app/ui/job_thread.h"
#include "app/ui/nuv_dialog.h"
#include "forumlog/reading_split.h"

class QLabel;
class QProgressBar;

namespace nuv
{

// frmlogshow "ログの分割状況": splits the log on a worker thread while it is shown, counting
// the responses in its label and bar, and closes itself. No buttons; the user watches.
class FrmlogshowDialog : public NuvDialog
{
    Q_OBJECT
public:
    FrmlogshowDialog(AppContext &ctx, const QString &path, QWidget *parent);

    // Shows the dialog, splits the file, closes.
    SplitOutcome run();

public Q_SLOTS:
    void reject() override; // the work is not cut short

private:
    LogSplit m_model;
    QLabel *m_name;
    QLabel *m_caption;
    QLabel *m_count;
    QProgressBar *m_bar;
    ProgressRelay m_progress;
    bool m_running = false;
};

// frmupdate "フォーラム登録処理": registers and files the log file on a worker thread while it
// is shown, its bar counting the bytes read, and hides itself at the end.
class FrmupdateDialog : public NuvDialog
{
    Q_OBJECT
public:
    FrmupdateDialog(AppContext &ctx, const QString &path, QWidget *parent);

    // Shows the dialog, registers and files the file, closes. True when every message was
    // filed.
    bool run();

public Q_SLOTS:
    void reject() override;

private:
    LogFileRegistration m_model;
    QLabel *m_file;
    QLabel *m_step;
    QLabel *m_forum;
    QProgressBar *m_bar;
    ProgressRelay m_progress;
    bool m_running = false;
};

} // namespace nuv
