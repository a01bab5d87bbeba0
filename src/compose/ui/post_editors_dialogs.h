#pragma once

#include "app/ui/nuv_dialog.h"
#include "compose/post_editors.h"

class QPlainTextEdit;

namespace nuv
{

class TextList;

// editfilesellect "未送信発言の修正": the unsent posts, to change or delete.
class EditfilesellectDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit EditfilesellectDialog(AppContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    void change();     // 修正(&S), a double click
    void deletePost(); // 削除(&D)

private:
    void showList();

    UnsentPostList m_model;
    TextList *m_list = nullptr;
};

// baserepl "ベースノートの変更" and resrepl "レスポンスの変更": the text of an unsent post.
class PostEditorDialog : public NuvDialog
{
    Q_OBJECT
public Q_SLOTS:
    void reflow();   // 整形(&F)
    void saveText(); // 登録(&U)

protected:
    PostEditorDialog(AppContext &ctx, QWidget *parent, const PostEditorSetup &setup);

public:
    std::optional<Done> formResult() const { return m_model.saved; }
    void reject() override; // 取消(&C), Escape and the window's frame: asks about the draft

protected:
    PostEditor m_model;
    QPlainTextEdit *m_text = nullptr;
};

class BasereplDialog : public PostEditorDialog
{
    Q_OBJECT
public:
    BasereplDialog(AppContext &ctx, const PostEditorSetup &setup, QWidget *parent = nullptr);
};

class ResreplDialog : public PostEditorDialog
{
    Q_OBJECT
public:
    ResreplDialog(AppContext &ctx, const PostEditorSetup &setup, QWidget *parent = nullptr);
};

} // namespace nuv
