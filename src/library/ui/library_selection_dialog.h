#pragma once

#include "app/ui/nuv_dialog.h"
#include "library/library_selection.h"

class QComboBox;
class QPlainTextEdit;

namespace nuv
{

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

} // namespace nuv
