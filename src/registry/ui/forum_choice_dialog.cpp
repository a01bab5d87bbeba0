/*
 * Shows the forum picker as a list filled from ForumChoice, with choose, cancel and help buttons.
 * Both the button and a double click store the choice in the model and accept. reject clears it,
 * so formResult holds a forum only when one was chosen.
 */
#include "registry/ui/forum_choice_dialog.h"

#include <QHBoxLayout>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

FrmsetDialog::FrmsetDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NuvDialog(ctx, parent, Form::FRMSET, QStringLiteral("フォーラムの指定"), 18000), m_model(ctx)
{
    m_list = new TextList(QStringLiteral("FORUMLISTSEL"), false, this); // the model sorts
    m_list->setShownSize(settingsFontMetrics(), 40, 12);

    auto *lay = new QHBoxLayout(this);
    lay->addWidget(m_list, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swsetfrm"), QStringLiteral("指定(&S)"), Role::Action,
                    [this] { choose(); }, true},
                   {QStringLiteral("swfrmsetcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("SWFORUMSELHELP"), {}, Role::Help}},
                  Qt::Vertical));
    // A double click matches the row's code without regard to case, unlike the button.
    connectGuarded(m_list, &QListView::doubleClicked, [this](const QModelIndex &index) {
        m_model.choose(index.row(), false);
        accept();
    });

    // Nothing is chosen until a forum is, whatever closes the window.
    m_model.load();
    m_list->setItems(m_model.items());
    // The first row starts selected; an empty list selects none, and choosing then gives nothing.
    m_list->selectRow(m_model.forums.isEmpty() ? -1 : 0);
    m_list->setFocus();
}

void FrmsetDialog::choose()
{
    m_model.choose(m_list->selectedRow(), true);
    accept();
}

void FrmsetDialog::reject()
{
    m_model.cancel();
    NuvDialog::reject();
}

} // namespace nuv
