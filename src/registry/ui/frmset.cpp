/*
 * Shows the registered forums in a list and records the pick in a ForumChoice model. The
 * constructor marks the model cancelled, loads its items and selects the first one. The 指定 button
 * and a double click both pass a row's text to the model's choose() and close with accept, while
 * reject() marks the model cancelled again before closing.
 */
#include "registry/ui/frmset.h"

#include <QHBoxLayout>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

FrmsetDialog::FrmsetDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::FRMSET, QStringLiteral("フォーラムの指定"), 18000), m_model(ctx)
{
    m_list = new TextList(QStringLiteral("FORUMLISTSEL"), true, this);
    m_list->setShownSize(settingsFontMetrics(), 40, 12);

    auto *lay = new QHBoxLayout(this);
    lay->addWidget(m_list, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swsetfrm"), QStringLiteral("指定(&S)"), Role::Action,
                    [this] { choose(); }, true},
                   {QStringLiteral("swfrmsetcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("SWFORUMSELHELP"), {}, Role::Help}},
                  Qt::Vertical));
    connectGuarded(m_list, &QListView::doubleClicked, [this](const QModelIndex &index) {
        m_model.choose(m_list->item(index.row()), false);
        accept();
    });

    // The status stays "cancelled" until a forum is chosen, whatever closes the window.
    m_model.cancel();
    m_model.load();
    m_list->setItems(m_model.items);
    // Row -1 leaves nothing selected when the model holds no forums.
    m_list->selectRow(m_model.items.isEmpty() ? -1 : 0);
    m_list->setFocus();
}

void FrmsetDialog::choose()
{
    const int row = m_list->selectedRow();
    // With no row selected, the model is handed an empty string instead of a row's text.
    m_model.choose(row < 0 ? QString() : m_list->item(row), true);
    accept();
}

void FrmsetDialog::reject()
{
    m_model.cancel();
    NuvDialog::reject();
}

} // namespace nuv
