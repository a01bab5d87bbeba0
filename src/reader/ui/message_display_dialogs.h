#pragma once

#include "app/ui/nuv_dialog.h"
#include "reader/log_file_choice.h"
#include "reader/message_display.h"

class QLabel;
class QPlainTextEdit;

namespace nuv
{

// cmntnote and cmntshow "発言の内容": one response with previous and next, the deletion mark and
// the hand-overs.
class MessageDialog : public NuvDialog
{
    Q_OBJECT
public Q_SLOTS:
    void back();
    void next();
    void toggleDelete();

protected:
    MessageDialog(AppContext &ctx, QWidget *parent, MessageDisplay::Kind kind);

private:
    void showModel();

    MessageDisplay m_model;
    QLabel *m_forum = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_resNo = nullptr;
    QLabel *m_head = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

class CmntnoteDialog : public MessageDialog
{
    Q_OBJECT
public:
    explicit CmntnoteDialog(AppContext &ctx, QWidget *parent = nullptr);
};

class CmntshowDialog : public MessageDialog
{
    Q_OBJECT
public:
    explicit CmntshowDialog(AppContext &ctx, QWidget *parent = nullptr);
};

// cmntnt2 "ログの連続表示": the picked file as plain text (its core, ContinuousDisplay, sits with
// the log file choice); a message box like the others here.
class Cmntnt2Dialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit Cmntnt2Dialog(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace nuv
