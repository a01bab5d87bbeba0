/*
 * Declares the form that gathers the conditions of a file list request. Its widgets only mirror
 * and edit a FileListRequest model, and the caller reads that model through model() once the
 * dialog has closed.
 */
#pragma once

#include <array>

#include "app/ui/nuv_dialog.h"
#include "library/file_list_request.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace nuv
{

class TextList;

// frmlibtypesel "<library>のライブラリ一覧の条件指定": the conditions of a file list request.
class FrmlibtypeselDialog : public NuvDialog
{
    Q_OBJECT
public:
    FrmlibtypeselDialog(AppContext &ctx, const QString &library, QWidget *parent = nullptr);
    const FileListRequest &model() const { return m_model; }
    // The form's result is taken as it stands from the model's fetched field.
    std::optional<Done> formResult() const { return m_model.fetched; }

private:
    void showState();

    FileListRequest m_model;
    QRadioButton *m_typeSet = nullptr, *m_typeNone = nullptr;
    TextList *m_kinds = nullptr, *m_keywords = nullptr, *m_ids = nullptr, *m_fileNames = nullptr;
    QLineEdit *m_keyword = nullptr, *m_fileName = nullptr, *m_size = nullptr;
    // Within each group of four, the options give compare values 1, 2 and 3 in order, and the last
    // gives 0.
    std::array<QRadioButton *, 4> m_sizeOptions{}, m_dateOptions{}, m_countOptions{};
    QPushButton *m_date = nullptr;
    QLabel *m_dateLabel = nullptr, *m_countLabel = nullptr;
    QScrollBar *m_count = nullptr;
};

} // namespace nuv
