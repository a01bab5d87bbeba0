#pragma once

#include "app/ui/nuv_dialog.h"
#include "compose/post_composers.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace nuv
{

class TextList;

// basemake "ベースノートの作成": a new base note in the chosen forum, with an attached response.
class BasemakeDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit BasemakeDialog(AppContext &ctx, QWidget *parent = nullptr);
    void reject() override; // 取消(&C), Escape and the window's frame: asks about the draft

public Q_SLOTS:
    void attachResponse(); // ﾚｽﾎﾟﾝｽ登録(&R)
    void reflow();         // 整形(&F)
    void registerNote();   // 登録(&U)

private:
    BaseNoteComposer m_model;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QCheckBox *m_noComments = nullptr;
};

// resmake "レスポンスの作成": a response, standalone or attached to the base note being written.
class ResmakeDialog : public NuvDialog
{
    Q_OBJECT
public:
    ResmakeDialog(AppContext &ctx, const ResponseRequest &request, QWidget *parent = nullptr);
    // 取消(&C), Escape and the window's frame: nothing registered; asks about the draft.
    void reject() override;
    std::optional<Done> formResult() const { return m_model.result; }

public Q_SLOTS:
    void quote();            // 引用(&Q)
    void reflow();           // 整形(&F)
    void registerResponse(); // 登録(&U)

private:
    ResponseComposer m_model;
    QPlainTextEdit *m_text = nullptr;
};

// baseselmk "ベースノートの選択": the base note a new response answers.
class BaseselmkDialog : public NuvDialog
{
    Q_OBJECT
public:
    BaseselmkDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    void reject() override; // 取消(&C), Escape and the window's frame: nothing chosen
    std::optional<BaseNoteChoice> formResult() const { return m_model.chosen; }

public Q_SLOTS:
    void choose(); // 決定(&S), a double click

private:
    BaseNoteChooser m_model;
    TextList *m_list = nullptr;
};

} // namespace nuv
