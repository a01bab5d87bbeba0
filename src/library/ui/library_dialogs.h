#pragma once

#include <array>

#include "app/ui/nuv_dialog.h"
#include "library/file_list_request.h"
#include "library/library_download.h"
#include "library/library_environment.h"
#include "library/library_selection.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;

namespace nuv
{

class TextList;

// frmlibenv "ライブラリ環境設定": fetch the pool list, or the information of chosen libraries.
class FrmlibenvDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit FrmlibenvDialog(AppContext &ctx, QWidget *parent = nullptr);
    const LibraryEnvironment &model() const { return m_model; }

private:
    void showList();

    LibraryEnvironment m_model;
    QRadioButton *m_all = nullptr, *m_chosen = nullptr;
    TextList *m_list = nullptr;
};

// frmlibsel "ライブラリーの指定": a library with its information, for a file list request.
class FrmlibselDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit FrmlibselDialog(AppContext &ctx, QWidget *parent = nullptr);
    int exec() override;

private:
    LibrarySelection m_model;
    bool m_loaded = false;
    QComboBox *m_libraries = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

// frmlibtypesel "<library>のライブラリ一覧の条件指定": the conditions of a file list request.
class FrmlibtypeselDialog : public NuvDialog
{
    Q_OBJECT
public:
    FrmlibtypeselDialog(AppContext &ctx, const QString &library, QWidget *parent = nullptr);
    const FileListRequest &model() const { return m_model; }
    std::optional<Done> formResult() const { return m_model.fetched; }

private:
    void showState();

    FileListRequest m_model;
    QRadioButton *m_typeSet = nullptr, *m_typeNone = nullptr;
    TextList *m_kinds = nullptr, *m_keywords = nullptr, *m_ids = nullptr, *m_fileNames = nullptr;
    QLineEdit *m_keyword = nullptr, *m_fileName = nullptr, *m_size = nullptr;
    std::array<QRadioButton *, 4> m_sizeOptions{}, m_dateOptions{}, m_countOptions{};
    QPushButton *m_date = nullptr;
    QLabel *m_dateLabel = nullptr, *m_countLabel = nullptr;
    QScrollBar *m_count = nullptr;
};

// libdownlist "ライブラリー情報": the files of a library's list, and their download.
class LibdownlistDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit LibdownlistDialog(AppContext &ctx, QWidget *parent = nullptr);
    int exec() override;

private:
    void showFiles();

    LibraryDownload m_model;
    bool m_loaded = false;
    QComboBox *m_libraries = nullptr;
    TextList *m_files = nullptr;
};

} // namespace nuv
