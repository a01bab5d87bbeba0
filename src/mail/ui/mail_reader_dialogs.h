#pragma once

#include "app/ui/month_list_dialog.h"
#include "app/ui/nuv_dialog.h"
#include "mail/mail_reader.h"

class QLabel;
class QPlainTextEdit;

namespace nuv
{

class TextList;

// mailhistory "メールの履歴指定" and syshistory "ｲﾝﾌｫﾒｰｼｮﾝの履歴指定": the month to read.
class MailMonthDialog : public MonthListDialog
{
    Q_OBJECT
public:
    std::optional<Done> formResult() const { return m_model->chosen; }

protected:
    MailMonthDialog(AppContext &ctx, QWidget *parent, Form form, const QString &caption,
                    const QString &listName, std::shared_ptr<MonthChoice> model);

private:
    std::shared_ptr<MonthChoice> m_model;
};

class MailhistoryDialog : public MailMonthDialog
{
    Q_OBJECT
public:
    MailhistoryDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
};

class SyshistoryDialog : public MailMonthDialog
{
    Q_OBJECT
public:
    SyshistoryDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
};

// mailsel "電子メールの選択" and syssel "インフォメーションの選択": the mails (notices) of the
// chosen file; a chosen one opens in the display.
class MailChoiceDialog : public NuvDialog
{
    Q_OBJECT
public:
    std::optional<Done> formResult() const { return Done{}; }

public Q_SLOTS:
    void choose(); // 指定(&S), a double click

protected:
    struct Names {
        Form form;
        QString caption, list, choose, cancel, help;
        int helpContext;
    };
    MailChoiceDialog(AppContext &ctx, QWidget *parent, const Names &names, MailChoice::Kind kind);

private:
    MailChoice m_model;
    TextList *m_list = nullptr;
};

class MailselDialog : public MailChoiceDialog
{
    Q_OBJECT
public:
    MailselDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
};

class SysselDialog : public MailChoiceDialog
{
    Q_OBJECT
public:
    SysselDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
};

// mailshow "電子メールの表示" (sender, reply) and sysshow "インフォメーションの表示": one mail
// (notice) of the list, with previous and next.
class MailDisplayDialog : public NuvDialog
{
    Q_OBJECT
public:
    std::optional<Done> formResult() const { return Done{}; }

public Q_SLOTS:
    void back();
    void next();
    void reply();

protected:
    MailDisplayDialog(AppContext &ctx, QWidget *parent, Form form, const QString &caption,
                      int helpContext, bool withSender);

private:
    void showEntry();

    MailDisplay m_model;
    bool m_withSender;
    QLabel *m_netid = nullptr;
    QLabel *m_handle = nullptr;
    QLabel *m_title = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

class MailshowDialog : public MailDisplayDialog
{
    Q_OBJECT
public:
    MailshowDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
};

class SysshowDialog : public MailDisplayDialog
{
    Q_OBJECT
public:
    SysshowDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
};

} // namespace nuv
