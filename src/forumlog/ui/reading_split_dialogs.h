#pragma once

#include "app/ui/job_thread.h"
#include "app/ui/nuv_dialog.h"
#include "forumlog/reading_split.h"

class QLabel;
class QProgressBar;
class QPushButton;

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

// frmupdate "フォーラム登録処理": registers and files the log files, one after the other, on a
// worker thread while it is shown, its bar counting the bytes read over all of them and the
// files, and hides itself at the end. キャンセル stops the run before the next file.
class FrmupdateDialog : public NuvDialog
{
    Q_OBJECT
public:
    FrmupdateDialog(AppContext &ctx, const LogFileBatch &batch, QWidget *parent);

    // Shows the dialog, registers and files the files, closes. Which were registered.
    RegisteredLogs run();

public Q_SLOTS:
    void reject() override; // while it runs: stop before the next file

private:
    void showCount(qint64 done, qint64 total);

    LogFileRegistration m_model;
    QLabel *m_file;
    QLabel *m_step;
    QLabel *m_forum;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    ProgressRelay m_progress;
    int m_fileAt = 0; // the file being registered, from 1
    bool m_running = false;
};

} // namespace nuv
