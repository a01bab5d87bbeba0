#pragma once

#include "app/ui/nuv_dialog.h"
#include "registry/forum_choice.h"

namespace nuv
{

class TextList;

// FRMSET "フォーラムの指定": the registered forums, one to choose. Opened by the composers, the
// patrol settings and the readers; its result is in the shared values (ForumChoice).
class FrmsetDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit FrmsetDialog(AppContext &ctx, QWidget *parent = nullptr);
    void reject() override; // 取消(&C), Escape and the window's frame: StatusFlag 1

public Q_SLOTS:
    void choose(); // 指定(&S)

private:
    ForumChoice m_model;
    TextList *m_list = nullptr;
};

} // namespace nuv
