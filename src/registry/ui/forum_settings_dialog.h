#pragma once

#include "app/ui/nuv_dialog.h"
#include "registry/forum_settings.h"

namespace nuv
{

class TextList;

// frmjunkai "フォーラムの設定": the registered forums with their access mode and patrol rule;
// a forum is deleted here.
class FrmjunkaiDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit FrmjunkaiDialog(AppContext &ctx, QWidget *parent = nullptr);
    const ForumSettings &model() const { return m_model; }

private:
    ForumSettings m_model;
    TextList *m_forums = nullptr;
};

} // namespace nuv
