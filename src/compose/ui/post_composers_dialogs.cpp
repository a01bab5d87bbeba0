/*
 * Dialogs for new posts. BasemakeDialog writes a base note and can attach a response to it.
 * ResmakeDialog writes a response. BaseselmkDialog picks the base note that a new response
 * answers. The composers pass the box's CR LF text to their models (BaseNoteComposer,
 * ResponseComposer) for reflowing and registering, and they keep drafts through KeepDraftAsTyped.
 * The chooser lists the model's items and hands the selected row to BaseNoteChooser. On cancel,
 * ResmakeDialog and BaseselmkDialog call their model's cancel before closing.
 */
#include "compose/ui/post_composers_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/named.h"
#include "app/ui/padded_columns.h"
#include "app/ui/text_list.h"
#include "compose/ui/composer_box.h"

namespace nuv
{

// ---- basemake ----

BasemakeDialog::BasemakeDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::basemake, QStringLiteral("ベースノートの作成"), 3040),
      m_model(ctx)
{
    auto *head = new QGridLayout;
    head->addWidget(NamedLabel(this, QStringLiteral("frmttl"), QStringLiteral("フォーラム")), 0, 0);
    head->addWidget(ValueLabel(this, QStringLiteral("basetitle"), m_model.forumText), 0, 1);
    head->addWidget(NamedLabel(this, QStringLiteral("ttllabel"), QStringLiteral("タイトル")), 1, 0);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("ttltxt"));
    m_title->setAttribute(Qt::WA_InputMethodEnabled, true);
    head->addWidget(m_title, 1, 1);
    head->setColumnStretch(1, 1);
    // A comma typed or pasted into the title is discarded where it stands.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &typed) {
        // Text without a comma keeps its own text and cursor.
        if (!typed.contains(QLatin1Char(',')))
            return;
        const int cursor = m_title->cursorPosition();
        // The cursor moves back by one place for each comma before it. For example, "a,b|c" with
        // the cursor at 3 has one comma before it, so after "abc" is set the cursor goes to 2.
        const int before = int(typed.left(cursor).count(QLatin1Char(',')));
        m_title->setText(TitleWithoutCommas(typed));
        m_title->setCursorPosition(cursor - before);
    });

    // A base note starts with an empty box, unless a kept draft is taken up.
    m_text = MakeComposerBox(this, QStringLiteral("basetxt"), settingsFontMetrics(),
                             ctx.settings.limitline, QString());
    m_noComments = new QCheckBox(QStringLiteral("他人のコメントを禁止する。"), this);
    m_noComments->setObjectName(QStringLiteral("cmntchk"));

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(m_text, 1);
    lay->addWidget(m_noComments);
    lay->addLayout(
        buttonRow({{QStringLiteral("swresmake"), QStringLiteral("ﾚｽﾎﾟﾝｽ登録(&R)"), Role::Action,
                    [this] { attachResponse(); }},
                   {QStringLiteral("swseikei"), QStringLiteral("整形(&F)"), Role::Action,
                    [this] { reflow(); }},
                   {QStringLiteral("swbaseok"), QStringLiteral("登録(&U)"), Role::Action,
                    [this] { registerNote(); }},
                   {QStringLiteral("swbasecan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swbasehelp"), {}, Role::Help}}));
    // The attach button works only when the resmake form is available.
    button(QStringLiteral("swresmake"))->setEnabled(ctx.hasForm(Form::resmake));
    KeepDraftAsTyped(this, m_model.draft, m_title, m_text);
    m_title->setFocus();
}

void BasemakeDialog::reject()
{
    if (MayCloseComposer(m_model.draft, m_title, m_text))
        NuvDialog::reject();
}

void BasemakeDialog::attachResponse()
{
    // Once the model has attached a response, the button is turned off, so this dialog cannot
    // attach a second one.
    if (m_model.attachResponse(m_title->text()))
        button(QStringLiteral("swresmake"))->setEnabled(false);
}

void BasemakeDialog::reflow()
{
    ReplaceComposerText(m_text, m_model.reflow(ComposerBoxText(m_text)));
}

void BasemakeDialog::registerNote()
{
    // The no-comments box is read only here, at the moment of registering.
    const ComposeResult r = m_model.registerBaseNote(m_title->text(), ComposerBoxText(m_text),
                                                     m_noComments->isChecked());
    // A refused note keeps every character typed; a queued one shows the text as written.
    if (!r.ok)
        return;
    ReplaceComposerText(m_text, r.body);
    accept();
}

// ---- resmake ----

ResmakeDialog::ResmakeDialog(AppContext &ctx, const ResponseRequest &request, QWidget *parent)
    : NuvDialog(ctx, parent, Form::resmake, QStringLiteral("レスポンスの作成"), 3041),
      m_model(ctx, request)
{
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(ValueLabel(this, QStringLiteral("resforum"), m_model.forumText));
    lay->addWidget(ValueLabel(this, QStringLiteral("restitle"), m_model.baseLine));
    lay->addWidget(ValueLabel(this, QStringLiteral("resttl"), m_model.authorLine));
    m_text = MakeComposerBox(this, QStringLiteral("restxt1"), settingsFontMetrics(),
                             ctx.settings.limitline, m_model.startText);
    lay->addWidget(m_text, 1);
    // As in mailmake, the quote button goes in front only when the model can quote.
    QList<ButtonDef> buttons{{QStringLiteral("swseikei"), QStringLiteral("整形(&F)"), Role::Action,
                              [this] { reflow(); }},
                             {QStringLiteral("swresok"), QStringLiteral("登録(&U)"), Role::Action,
                              [this] { registerResponse(); }},
                             {QStringLiteral("swrescan"), QStringLiteral("取消(&C)"), Role::Reject},
                             {QStringLiteral("swreshelp"), {}, Role::Help}};
    if (m_model.canQuote())
        buttons.prepend({kQuoteButton, kQuoteCaption, Role::Action, [this] { quote(); }});
    lay->addLayout(buttonRow(buttons));
    // The 編集 menu uses the same model reflow as 整形(&F), and adds the model's partial reflow for
    // the selected lines.
    AddReflowMenu(
        this, lay, m_text, [this](const QString &text) { return m_model.reflow(text); },
        [this](const QString &text, int start, int end, int *newStart, int *newEnd) {
            return m_model.reflowPart(text, start, end, newStart, newEnd);
        });
    // The draft of a response holds only its text.
    KeepDraftAsTyped(this, m_model.draft, nullptr, m_text);
    m_text->setFocus();
    // The cursor goes after the start text or the kept draft.
    m_text->moveCursor(QTextCursor::End);
}

void ResmakeDialog::quote()
{
    InsertQuote(m_text, m_model.quoted());
    m_text->setFocus();
}

void ResmakeDialog::reflow()
{
    ReplaceComposerText(m_text, m_model.reflow(ComposerBoxText(m_text)));
}

void ResmakeDialog::registerResponse()
{
    const ComposeResult r = m_model.registerResponse(ComposerBoxText(m_text));
    if (!r.ok)
        return;
    ReplaceComposerText(m_text, r.body);
    accept();
}

void ResmakeDialog::reject()
{
    // cancel is called only after the draft check allows the close. A refused close leaves both
    // the model and the dialog as they were.
    if (!MayCloseComposer(m_model.draft, nullptr, m_text))
        return;
    m_model.cancel();
    NuvDialog::reject();
}

// ---- baseselmk ----

BaseselmkDialog::BaseselmkDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NuvDialog(ctx, parent, Form::baseselmk, QStringLiteral("ベースノートの選択"), 19000),
      m_model(ctx)
{
    m_list = new TextList(QStringLiteral("NOTELIST"), false, this); // the model sorts
    m_list->setShownSize(settingsFontMetrics(), 50, 14);
    // "Note", the number in 4, the title in 20, then the creator and whether it takes posts.
    m_list->setItemDelegate(new PaddedColumnsDelegate(
        CutAtWidths({4, 4, 20}), {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft}, m_list));

    auto *lay = new QVBoxLayout(this);
    // Plain, as the note choices of the reader show their forum.
    lay->addWidget(NamedLabel(this, QStringLiteral("NOTEFILE"), m_model.forumText));
    lay->addWidget(m_list, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("SWNOTEOK"), QStringLiteral("決定(&S)"), Role::Action,
                    [this] { choose(); }, true},
                   {QStringLiteral("SWNOTECAN"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("SWNOTEHELP"), {}, Role::Help}}));
    connectGuarded(m_list, &QListView::doubleClicked, [this] { choose(); });

    m_model.load();
    m_list->setItems(m_model.items());
    // The first note is selected, or no row when there are no choices.
    m_list->selectRow(m_model.choices.isEmpty() ? -1 : 0);
    m_list->setFocus();
}

void BaseselmkDialog::choose()
{
    const int row = m_list->selectedRow();
    // The model decides whether the row, -1 included, is a valid choice. Only then does the dialog
    // close.
    if (m_model.choose(row))
        accept();
}

void BaseselmkDialog::reject()
{
    // cancel comes before the close, so the dialog ends with nothing chosen.
    m_model.cancel();
    NuvDialog::reject();
}

} // namespace nuv
