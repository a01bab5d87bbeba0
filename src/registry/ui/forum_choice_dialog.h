#pragma once

#include "app/ui/nuv_dialog.h"
#include "registry/forum_choice.h"

namespace nuv
{

class TextList;

// FRMSET "フォーラムの指定": the registered forums, one to choose. Opened by the composers, the
// patrol settings and the readers; gives the chosen forum.
class FrmsetDialog : public NuvDialog
{
    Q_OBJECT
public:
    FrmsetDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    void reject() override; // 取消(&C), Escape and the window's frame: nothing chosen
    std::optional<ForumRef> formResult() const { return m_model.chosen; }

public Q_SLOTS:
    void choose(); // 指定(&S)

private:
    ForumChoice m_model;
    TextList *m_list = nullptr;
};

} // namespace nuv
