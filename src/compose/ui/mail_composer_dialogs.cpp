/*
 * Three mail dialogs built on the shared composer box. MailmakeDialog writes a new mail,
 * MaileditfrmDialog lists unsent mail to change or delete, and MailreplDialog changes the text of
 * one unsent mail. Each dialog builds its widgets and leaves every decision to its model
 * (MailComposer, UnsentMailList, MailEditor). Text reaches the model in CR LF form through
 * ComposerBoxText, and whatever the model returns replaces the box's text as one undoable edit.
 * Closing goes through reject, which asks about the draft before the dialog closes.
 */
#include "compose/ui/mail_composer_dialogs.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/text_list.h"
#include "compose/ui/composer_box.h"

namespace nuv
{

// ---- mailmake ----

MailmakeDialog::MailmakeDialog(AppContext &ctx, const MailRequest &request, QWidget *parent)
    : NuvDialog(ctx, parent, Form::mailmake, QStringLiteral("電子メールの作成"), 3043),
      m_model(ctx, request)
{
    // Row 0 holds the recipients and their name. Row 1 holds the title, which spans both value
    // columns.
    auto *head = new QGridLayout;
    head->addWidget(NamedLabel(this, QStringLiteral("sendidname"), QStringLiteral("送り先")), 0, 0);
    head->addWidget(ValueLabel(this, QStringLiteral("netid"), m_model.recipients), 0, 1);
    head->addWidget(ValueLabel(this, QStringLiteral("handle"), m_model.recipientName), 0, 2);
    head->addWidget(NamedLabel(this, QStringLiteral("mailtitle"), QStringLiteral("タイトル:")), 1,
                    0);
    m_title = new QLineEdit(m_model.title, this);
    m_title->setObjectName(QStringLiteral("ttlcmnt"));
    head->addWidget(m_title, 1, 1, 1, 2);
    // Only the name column stretches, so the recipients keep their natural width.
    head->setColumnStretch(2, 1);

    m_text = MakeComposerBox(this, QStringLiteral("mailtxt"), settingsFontMetrics(),
                             ctx.settings.limitline, m_model.startText);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(m_text, 1);
    // The quote button is added only when the model can quote, and it is put in front of the other
    // buttons.
    QList<ButtonDef> buttons{
        {QStringLiteral("swseikei"), QStringLiteral("整形(&F)"), Role::Action,
         [this] { reflow(); }},
        {QStringLiteral("swmailupdate"), QStringLiteral("登録(&U)"), Role::Action,
         [this] { registerMail(); }},
        {QStringLiteral("swmailcan"), QStringLiteral("取消(&C)"), Role::Reject},
        {QStringLiteral("swmailhelp"), {}, Role::Help}};
    if (m_model.canQuote())
        buttons.prepend({kQuoteButton, kQuoteCaption, Role::Action, [this] { quote(); }});
    lay->addLayout(buttonRow(buttons));
    // A kept draft can replace both the title and the start text here. The focus choice that
    // follows therefore looks at the title as it stands after the draft.
    KeepDraftAsTyped(this, m_model.draft, m_title, m_text);
    // A reply has its title; a new mail starts with the title.
    if (m_title->text().isEmpty())
        m_title->setFocus();
    else
        m_text->setFocus();
    // Puts the cursor after the start text or the draft, wherever the focus went.
    m_text->moveCursor(QTextCursor::End);
}

void MailmakeDialog::reject()
{
    // When MayCloseComposer refuses, the dialog stays open with its text.
    if (MayCloseComposer(m_model.draft, m_title, m_text))
        NuvDialog::reject();
}

void MailmakeDialog::quote()
{
    // The button click took the focus, so it goes back to the box, with the cursor after the
    // quote.
    InsertQuote(m_text, m_model.quoted());
    m_text->setFocus();
}

void MailmakeDialog::reflow()
{
    // The model's reflow receives CR LF text. The result replaces the box's text as one edit that
    // Ctrl+Z undoes.
    ReplaceComposerText(m_text, m_model.reflow(ComposerBoxText(m_text)));
}

void MailmakeDialog::registerMail()
{
    const ComposeResult r = m_model.registerMail(m_title->text(), ComposerBoxText(m_text));
    // A refused mail keeps every character typed; a queued one shows the text as written.
    if (!r.ok)
        return;
    // The box shows the body the model returned before the dialog closes.
    ReplaceComposerText(m_text, r.body);
    accept();
}

// ---- maileditfrm ----

MaileditfrmDialog::MaileditfrmDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::maileditfrm, QStringLiteral("未送信メールの修正"), 3044),
      m_model(ctx)
{
    m_list = new TextList(QStringLiteral("mailfilelist"), false, this);
    m_list->setShownSize(settingsFontMetrics(), 50, 12);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_list);
    lay->addLayout(
        buttonRow({{QStringLiteral("swmailsel"), QStringLiteral("指定(&S)"), Role::Action,
                    [this] { change(); }, true},
                   {QStringLiteral("swmaildelt"), QStringLiteral("削除(&D)"), Role::Action,
                    [this] { deleteMail(); }},
                   {QStringLiteral("swmailcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swmailhelp"), {}, Role::Help}}));
    // A double click does the same as 指定(&S).
    connectGuarded(m_list, &QListView::doubleClicked, [this] { change(); });

    // The model must be loaded before showList copies its items and selected row.
    m_model.load();
    showList();
}

void MaileditfrmDialog::showList()
{
    m_list->setItems(m_model.items);
    m_list->selectRow(m_model.selected);
}

void MaileditfrmDialog::change()
{
    // The model acts on the selected row. The dialog itself stays open afterwards.
    m_model.change(m_list->selectedRow());
}

void MaileditfrmDialog::deleteMail()
{
    // The list is rebuilt only when the model reports that the mail was removed.
    if (m_model.remove(m_list->selectedRow()))
        showList();
}

// ---- mailrepl ----

MailreplDialog::MailreplDialog(AppContext &ctx, const MailRecord &mail, QWidget *parent)
    : NuvDialog(ctx, parent, Form::mailrepl, QStringLiteral("電子メールの変更"), 3044),
      m_model(ctx, mail)
{
    auto *head = new QGridLayout;
    head->addWidget(NamedLabel(this, QStringLiteral("sendidname"), QStringLiteral("送り先")), 0, 0);
    head->addWidget(ValueLabel(this, QStringLiteral("netid"), m_model.recipients), 0, 1);
    head->addWidget(NamedLabel(this, QStringLiteral("mailtitle"), QStringLiteral("タイトル:")), 1,
                    0);
    auto *title = new QLineEdit(m_model.title, this);
    title->setObjectName(QStringLiteral("ttlcmnt"));
    // Only the text of an unsent mail can change, so the title is shown but cannot be edited.
    title->setEnabled(false);
    head->addWidget(title, 1, 1);
    head->setColumnStretch(1, 1);

    m_text = MakeComposerBox(this, QStringLiteral("mailtxt"), settingsFontMetrics(),
                             ctx.settings.limitline, m_model.text);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(m_text, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("seseikei"), QStringLiteral("整形(&F)"), Role::Action,
                    [this] { reflow(); }},
                   {QStringLiteral("swmailupdate"), QStringLiteral("登録(&U)"), Role::Action,
                    [this] { saveText(); }},
                   {QStringLiteral("swmailcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swmailhelp"), {}, Role::Help}}));
    // With no title box passed, the draft holds only the text.
    KeepDraftAsTyped(this, m_model.draft, nullptr, m_text);
    m_text->setFocus();
}

void MailreplDialog::reject()
{
    // The draft check is the same as in mailmake, again without a title.
    if (MayCloseComposer(m_model.draft, nullptr, m_text))
        NuvDialog::reject();
}

void MailreplDialog::reflow()
{
    ReplaceComposerText(m_text, m_model.reflow(ComposerBoxText(m_text)));
}

void MailreplDialog::saveText()
{
    // A refused save returns at once, which leaves the box untouched. An accepted one shows the
    // returned body and then closes the dialog.
    const ComposeResult r = m_model.save(ComposerBoxText(m_text));
    if (!r.ok)
        return;
    ReplaceComposerText(m_text, r.body);
    accept();
}

} // namespace nuv
