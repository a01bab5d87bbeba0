#pragma once

#include "app/ui/nuv_dialog.h"
#include "compose/mail_composer.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace nuv
{

class TextList;

// mailmake "電子メールの作成": a new mail to the recipients handed in.
class MailmakeDialog : public NuvDialog
{
    Q_OBJECT
public:
    MailmakeDialog(AppContext &ctx, const MailRequest &request, QWidget *parent = nullptr);
    void reject() override; // 取消(&C), Escape and the window's frame: asks about the draft
    std::optional<Done> formResult() const { return m_model.queued; }

public Q_SLOTS:
    void quote();        // 引用(&Q)
    void reflow();       // 整形(&F)
    void registerMail(); // 登録(&U)

private:
    MailComposer m_model;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

// maileditfrm "未送信メールの修正": the unsent mail, to change or delete.
class MaileditfrmDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit MaileditfrmDialog(AppContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    void change();     // 指定(&S), a double click
    void deleteMail(); // 削除(&D)

private:
    void showList();

    UnsentMailList m_model;
    TextList *m_list = nullptr;
};

// mailrepl "電子メールの変更": the text of an unsent mail.
class MailreplDialog : public NuvDialog
{
    Q_OBJECT
public:
    MailreplDialog(AppContext &ctx, const MailRecord &mail, QWidget *parent = nullptr);
    void reject() override; // 取消(&C), Escape and the window's frame: asks about the draft
    std::optional<Done> formResult() const { return m_model.saved; }

public Q_SLOTS:
    void reflow();   // 整形(&F)
    void saveText(); // 登録(&U)

private:
    MailEditor m_model;
    QPlainTextEdit *m_text = nullptr;
};

} // namespace nuv
