#pragma once

#include "app/ui/nuv_dialog.h"
#include "reader/log_file_choice.h"
#include "reader/message_display.h"

class QLabel;
class QPlainTextEdit;

namespace nuv
{

class FileChooserPanes;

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

// cmntnt2 "ログの連続表示": the picked file as plain text.
class Cmntnt2Dialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit Cmntnt2Dialog(AppContext &ctx, QWidget *parent = nullptr);
};

// FILESELG "ログファイルの指定": the choosers' panes with 連続表示 beside 決定.
class FileselgDialog : public NuvDialog
{
    Q_OBJECT
public:
    FileselgDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    void reject() override;
    std::optional<PickedLogFile> formResult() const { return m_model.chosen; }

public Q_SLOTS:
    void decide(bool continuous);

private:
    void showDirectory();
    void showFiles();

    LogFileChoice m_model;
    FileChooserPanes *m_panes = nullptr;
};

} // namespace nuv
