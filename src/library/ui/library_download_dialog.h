#pragma once

#include "app/ui/nuv_dialog.h"
#include "library/library_download.h"

class QComboBox;

namespace nuv
{

class TextList;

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
