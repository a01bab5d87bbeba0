/*
 * Dialogs for changing posts that have not been sent. EditfilesellectDialog lists the unsent posts
 * and passes the selected row to its model to change or delete. PostEditorDialog is one editor for
 * both base notes and responses. Its setup's kind chooses the form, caption, number, widgets and
 * buttons, and its model does the reflow and the saving. BasereplDialog and ResreplDialog pass
 * PostEditorDialog a setup with the kind forced to their own.
 */
#include "compose/ui/post_editors_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/padded_columns.h"
#include "app/ui/text_list.h"
#include "compose/ui/composer_box.h"

namespace nuv
{

// ---- editfilesellect ----

EditfilesellectDialog::EditfilesellectDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::editfilesellect, QStringLiteral("未送信発言の修正"), 3042),
      m_model(ctx)
{
    m_list = new TextList(QStringLiteral("filelist"), false, this);
    m_list->setShownSize(settingsFontMetrics(), 50, 12);
    // The forum's code, the kind in 7 and the base note's number in 4, then the title.
    m_list->setItemDelegate(new PaddedColumnsDelegate(
        [](const QString &item) {
            // Everything before the first space is the forum's code. An item with no space is
            // shown as one column.
            const qsizetype code = item.indexOf(QLatin1Char(' '));
            if (code < 0)
                return QStringList{item};
            // mid(code + 1) skips the space. The rest is cut into the kind, the number and the
            // title, giving four columns that match the four alignments.
            return QStringList{item.left(code)} + CutAtWidths({7, 4})(item.mid(code + 1));
        },
        {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft}, m_list));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_list);
    lay->addLayout(
        buttonRow({{QStringLiteral("sweditrepl"), QStringLiteral("修正(&S)"), Role::Action,
                    [this] { change(); }, true},
                   {QStringLiteral("sweditdelt"), QStringLiteral("削除(&D)"), Role::Action,
                    [this] { deletePost(); }},
                   {QStringLiteral("sweditcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swedithelp"), {}, Role::Help}}));
    // A double click does the same as 修正(&S).
    connectGuarded(m_list, &QListView::doubleClicked, [this] { change(); });

    m_model.load();
    showList();
}

void EditfilesellectDialog::showList()
{
    m_list->setItems(m_model.items);
    m_list->selectRow(m_model.selected);
}

void EditfilesellectDialog::change()
{
    // The model acts on the selected row, and the list stays open.
    m_model.change(m_list->selectedRow());
}

void EditfilesellectDialog::deletePost()
{
    // The list is rebuilt from the model only after a successful remove.
    if (m_model.remove(m_list->selectedRow()))
        showList();
}

// ---- baserepl, resrepl ----

PostEditorDialog::PostEditorDialog(AppContext &ctx, QWidget *parent, const PostEditorSetup &setup)
    : NuvDialog(ctx, parent, setup.kind == EditorKind::Response ? Form::resrepl : Form::baserepl,
                setup.kind == EditorKind::Response ? QStringLiteral("レスポンスの変更")
                                                   : QStringLiteral("ベースノートの変更"),
                setup.kind == EditorKind::Response ? 3041 : 3040),
      m_model(ctx, setup)
{
    // The kind that chose the form, caption and number above also chooses the widgets below.
    const bool response = setup.kind == EditorKind::Response;
    // A reference into the model's own setup, which lives as long as the dialog.
    const PostEditorSetup &s = m_model.setup;
    auto *lay = new QVBoxLayout(this);
    QList<ButtonDef> buttons;
    // A response shows its forum, base note and author lines above the box. It has no title box.
    if (response) {
        lay->addWidget(ValueLabel(this, QStringLiteral("resforum"), s.forumText));
        lay->addWidget(ValueLabel(this, QStringLiteral("restitle"), s.baseLine));
        lay->addWidget(ValueLabel(this, QStringLiteral("resttl"), s.authorLine));
        m_text = MakeComposerBox(this, QStringLiteral("restxt1"), settingsFontMetrics(),
                                 ctx.settings.limitline, m_model.text);
        lay->addWidget(m_text, 1);
        buttons = {{QStringLiteral("swseikei"), QStringLiteral("整形(&F)"), Role::Action,
                    [this] { reflow(); }},
                   {QStringLiteral("swresok"), QStringLiteral("登録(&U)"), Role::Action,
                    [this] { saveText(); }},
                   {QStringLiteral("swrescan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swreshelp"), {}, Role::Help}};
    } else {
        auto *head = new QGridLayout;
        head->addWidget(NamedLabel(this, QStringLiteral("frmttl"), QStringLiteral("フォーラム")), 0,
                        0);
        head->addWidget(ValueLabel(this, QStringLiteral("basetitle"), s.forumText), 0, 1);
        head->addWidget(NamedLabel(this, QStringLiteral("ttllabel"), QStringLiteral("タイトル")), 1,
                        0);
        auto *title = new QLineEdit(s.title, this);
        title->setObjectName(QStringLiteral("ttltxt"));
        title->setEnabled(false); // the title went out with the queue line; only the text changes
        head->addWidget(title, 1, 1);
        head->setColumnStretch(1, 1);
        lay->addLayout(head);
        m_text = MakeComposerBox(this, QStringLiteral("basetxt"), settingsFontMetrics(),
                                 ctx.settings.limitline, m_model.text);
        lay->addWidget(m_text, 1);
        auto *noComments = new QCheckBox(QStringLiteral("他人のコメントを禁止する。"), this);
        noComments->setObjectName(QStringLiteral("cmntchk"));
        noComments->hide();
        // The response button calls the model directly; the dialog itself does nothing more.
        buttons = {{QStringLiteral("swresmake"), QStringLiteral("ﾚｽﾎﾟﾝｽ変更(&R)"), Role::Action,
                    [this] { m_model.editResponse(); }},
                   {QStringLiteral("swseikei"), QStringLiteral("整形(&F)"), Role::Action,
                    [this] { reflow(); }},
                   {QStringLiteral("swbaseok"), QStringLiteral("登録(&U)"), Role::Action,
                    [this] { saveText(); }},
                   {QStringLiteral("swbasecan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swbasehelp"), {}, Role::Help}};
    }
    lay->addLayout(buttonRow(buttons));
    // Only the response editor gets the 編集 menu with partial reflow.
    if (response) {
        AddReflowMenu(
            this, lay, m_text, [this](const QString &text) { return m_model.reflow(text); },
            [this](const QString &text, int start, int end, int *newStart, int *newEnd) {
                return m_model.reflowPart(text, start, end, newStart, newEnd);
            });
    }
    // The check on the kind is needed because swresmake exists only among the base note buttons.
    // The model's setup says whether the response can be changed.
    if (!response)
        button(QStringLiteral("swresmake"))->setEnabled(s.canEditResponse);
    // Both kinds keep a draft of the text alone, since neither has a title that can be edited.
    KeepDraftAsTyped(this, m_model.draft, nullptr, m_text);
    m_text->setFocus();
}

void PostEditorDialog::reject()
{
    // The close waits for the same draft check as the composers.
    if (MayCloseComposer(m_model.draft, nullptr, m_text))
        NuvDialog::reject();
}

void PostEditorDialog::reflow()
{
    // The model reflows CR LF text, and the result is one edit that can be undone.
    ReplaceComposerText(m_text, m_model.reflow(ComposerBoxText(m_text)));
}

void PostEditorDialog::saveText()
{
    const ComposeResult r = m_model.save(ComposerBoxText(m_text));
    // A refused text keeps every character typed.
    if (!r.ok)
        return;
    // The box shows the saved body before the dialog closes.
    ReplaceComposerText(m_text, r.body);
    accept();
}

namespace
{

// setup is taken by value, so the caller's copy keeps its own kind and the forced kind reaches
// only the base class.
PostEditorSetup OfKind(PostEditorSetup setup, EditorKind kind)
{
    setup.kind = kind;
    return setup;
}

} // namespace

// Always opens the base note editor, whatever kind the given setup holds.
BasereplDialog::BasereplDialog(AppContext &ctx, const PostEditorSetup &setup, QWidget *parent)
    : PostEditorDialog(ctx, parent, OfKind(setup, EditorKind::BaseNote))
{
}

// Always opens the response editor, whatever kind the given setup holds.
ResreplDialog::ResreplDialog(AppContext &ctx, const PostEditorSetup &setup, QWidget *parent)
    : PostEditorDialog(ctx, parent, OfKind(setup, EditorKind::Response))
{
}

} // namespace nuv
