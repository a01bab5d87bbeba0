/*
 * Declares the FILESELG dialog, which owns a LogFileChoice model and a FileChooserPanes widget;
 * its result is the model's chosen log file, an optional that may hold nothing.
 */
#pragma once

#include "app/ui/nuv_dialog.h"
#include "reader/log_file_choice.h"

namespace nuv
{

class FileChooserPanes;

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
