/*
 * Builds the Qt windows of the mail and notice readers around the models of mail_reader.h, so the
 * windows only lay out widgets and forward clicks. The month dialogs give MonthListDialog the
 * model's items, preselected row and two callbacks that hold the shared model, and report the
 * model's chosen value as their result. The choice dialogs load their model while being
 * constructed and pass the selected row back to it. The display dialogs call the model for each
 * step, then copy its fields into the widgets and button states through showEntry.
 */
#include "mail/ui/mail_reader_dialogs.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/named.h"
#include "app/ui/text_list.h"

namespace nuv
{

namespace
{

// A label that shows a value (an ID, a name, a title) rather than a caption.
QLabel *ValueLabel(QWidget *parent, const QString &name)
{
    // The sunken panel sets a value apart from a caption; the text can be selected with the mouse
    // but not edited.
    QLabel *l = NamedLabel(parent, name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(120);
    return l;
}

} // namespace

// ---- mailhistory, syshistory ----

MailMonthDialog::MailMonthDialog(AppContext &ctx, QWidget *parent, Form form,
                                 const QString &caption, const QString &listName,
                                 std::shared_ptr<MonthChoice> model)
    : MonthListDialog(ctx, parent, form, caption, listName,
                      {model->items, model->selected,
                       [model](int row) { return model->choose(row); },
                       [model] { model->cancel(); }}),
      m_model(std::move(model))
{
}

// The model lists the mail directory's months, ending with the latest access result when
// ascmail.log exists.
MailhistoryDialog::MailhistoryDialog(AppContext &ctx, NoInput, QWidget *parent)
    : MailMonthDialog(ctx, parent, Form::mailhistory, QStringLiteral("メールの履歴指定"),
                      QStringLiteral("maillist"),
                      std::make_shared<MonthChoice>(MonthChoice::forMail(ctx)))
{
}

SyshistoryDialog::SyshistoryDialog(AppContext &ctx, NoInput, QWidget *parent)
    : MailMonthDialog(ctx, parent, Form::syshistory, QStringLiteral("ｲﾝﾌｫﾒｰｼｮﾝの履歴指定"),
                      QStringLiteral("syslist"),
                      std::make_shared<MonthChoice>(MonthChoice::forNotices(ctx)))
{
}

// ---- mailsel, syssel ----

MailChoiceDialog::MailChoiceDialog(AppContext &ctx, QWidget *parent, const Names &names,
                                   MailChoice::Kind kind)
    : NuvDialog(ctx, parent, names.form, names.caption, names.helpContext), m_model(ctx, kind)
{
    m_list = new TextList(names.list, false, this);
    m_list->setShownSize(settingsFontMetrics(), 60, 16);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_list);
    // Both the choose button and a double click end in choose(); 取消 closes the dialog through its
    // Reject role.
    lay->addLayout(buttonRow(
        {{names.choose, QStringLiteral("指定(&S)"), Role::Action, [this] { choose(); }, true},
         {names.cancel, QStringLiteral("取消(&C)"), Role::Reject},
         {names.help, {}, Role::Help}}));
    connectGuarded(m_list, &QListView::doubleClicked, [this] { choose(); });

    // The list is built as the dialog is made, with its messages, before it shows.
    m_model.load();
    m_list->setItems(m_model.items);
    // With no mail in the file, selected is -1, so no row is selected and 指定 gets the no-selection
    // message.
    m_list->selectRow(m_model.selected);
}

void MailChoiceDialog::choose()
{
    // The result is not used here: on success the model has already made the entry current and
    // opened the display form, on failure it has shown its message; either way this dialog stays
    // open.
    m_model.choose(m_list->selectedRow());
}

// The brace list fills Names in field order: form, caption, the object names of the list and of
// the choose, cancel and help buttons, then the help context.
MailselDialog::MailselDialog(AppContext &ctx, NoInput, QWidget *parent)
    : MailChoiceDialog(ctx, parent,
                       {Form::mailsel, QStringLiteral("電子メールの選択"),
                        QStringLiteral("emaillist"), QStringLiteral("swemailsel"),
                        QStringLiteral("swemailcan"), QStringLiteral("swemailhelp"), 26000},
                       MailChoice::Kind::ReceivedMail)
{
}

SysselDialog::SysselDialog(AppContext &ctx, NoInput, QWidget *parent)
    : MailChoiceDialog(ctx, parent,
                       {Form::syssel, QStringLiteral("インフォメーションの選択"),
                        QStringLiteral("syslist"), QStringLiteral("swsyssel"),
                        QStringLiteral("swsyscan"), QStringLiteral("swsyshelp"), 23000},
                       MailChoice::Kind::Notices)
{
}

// ---- mailshow, sysshow ----

MailDisplayDialog::MailDisplayDialog(AppContext &ctx, QWidget *parent, Form form,
                                     const QString &caption, int helpContext, bool withSender)
    : NuvDialog(ctx, parent, form, caption, helpContext), m_model(ctx), m_withSender(withSender)
{
    auto *head = new QGridLayout;
    int row = 0;
    // Only the mail display has the sender row, so m_netid and m_handle stay null for notices and
    // showEntry must test m_withSender before touching them.
    if (withSender) {
        head->addWidget(NamedLabel(this, QStringLiteral("sendidname"), QStringLiteral("送り先")),
                        row, 0);
        m_netid = ValueLabel(this, QStringLiteral("netid"));
        m_handle = ValueLabel(this, QStringLiteral("handle"));
        head->addWidget(m_netid, row, 1);
        head->addWidget(m_handle, row, 2);
        ++row;
    }
    head->addWidget(NamedLabel(this, QStringLiteral("mailtitle"), QStringLiteral("タイトル:")), row,
                    0);
    m_title = ValueLabel(this, QStringLiteral("ttlcmnt"));
    head->addWidget(m_title, row, 1, 1, 2);
    // Column 2 takes all extra width, so the name and the right part of the title grow with the
    // window.
    head->setColumnStretch(2, 1);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("mailtxt"));
    // Typed keys change nothing; the text can still be selected and copied.
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFontMetrics fm = settingsFontMetrics();
    // Room for 76 average characters by 18 lines plus margins, capped at 860 by 420 pixels: with
    // 8-pixel characters and 16-pixel lines that is 8*76+40 = 648 by 16*18+12 = 300.
    m_text->setMinimumSize(std::min(fm.averageCharWidth() * 76 + 40, 860),
                           std::min(fm.lineSpacing() * 18 + 12, 420));

    QList<ButtonDef> buttons;
    if (withSender)
        buttons.append({QStringLiteral("swmailupdate"), QStringLiteral("返事(&M)"), Role::Action,
                        [this] { reply(); }});
    buttons.append({QStringLiteral("swmailback"), QStringLiteral("前へ(&B)"), Role::Action,
                    [this] { back(); }});
    buttons.append({QStringLiteral("swmailnext"), QStringLiteral("次へ(&N)"), Role::Action,
                    [this] { next(); }});
    buttons.append({QStringLiteral("swmailcan"), QStringLiteral("取消(&C)"), Role::Reject});
    buttons.append({QStringLiteral("swmailhelp"), {}, Role::Help});

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(m_text, 1);
    lay->addLayout(buttonRow(buttons));
    // The model already ran refresh in its constructor, so the current entry shows at once.
    showEntry();
}

void MailDisplayDialog::showEntry()
{
    if (m_withSender) {
        m_netid->setText(m_model.senderId);
        m_handle->setText(m_model.senderName);
        // Buttons are found by object name; swmailupdate exists only in the mail display, hence
        // this branch.
        button(QStringLiteral("swmailupdate"))->setEnabled(m_model.canReply);
    }
    m_title->setText(m_model.subject);
    // The stored body keeps the capture's CR LF; the box wants plain line feeds.
    m_text->setPlainText(
        QString(m_model.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Each new entry starts at the top of its text rather than where the previous one was
    // scrolled.
    m_text->moveCursor(QTextCursor::Start);
    button(QStringLiteral("swmailback"))->setEnabled(m_model.canGoBack);
    button(QStringLiteral("swmailnext"))->setEnabled(m_model.canGoForward);
}

void MailDisplayDialog::back()
{
    m_model.back();
    showEntry();
}

void MailDisplayDialog::next()
{
    m_model.next();
    showEntry();
}

void MailDisplayDialog::reply()
{
    // Opens the composer only; the displayed entry does not change, so no showEntry follows.
    m_model.reply();
}

// true gives the mail display its sender row and 返事; notices below pass false and have neither.
MailshowDialog::MailshowDialog(AppContext &ctx, NoInput, QWidget *parent)
    : MailDisplayDialog(ctx, parent, Form::mailshow, QStringLiteral("電子メールの表示"), 27000,
                        true)
{
}

SysshowDialog::SysshowDialog(AppContext &ctx, NoInput, QWidget *parent)
    : MailDisplayDialog(ctx, parent, Form::sysshow, QStringLiteral("インフォメーションの表示"),
                        24000, false)
{
}

} // namespace nuv
