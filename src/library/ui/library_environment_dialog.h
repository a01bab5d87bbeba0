#pragma once

#include "app/ui/nuv_dialog.h"
#include "library/library_environment.h"

class QRadioButton;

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

} // namespace nuv
