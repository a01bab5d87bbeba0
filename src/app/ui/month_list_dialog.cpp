/*
 * MonthListDialog shows a Choice's rows in a TextList and selects the row the model chose on load.
 * 決定(&S) or a double click hands the selected row to the model's choose. Rejecting calls the
 * model's cancel before the dialog closes.
 */
#include "app/ui/month_list_dialog.h"

#include <QVBoxLayout>

#include "app/ui/text_list.h"

namespace nuv
{

MonthListDialog::MonthListDialog(AppContext &ctx, QWidget *parent, Form form,
                                 const QString &caption, const QString &listName, Choice choice)
    : NuvDialog(ctx, parent, form, caption, 20000), m_choice(std::move(choice))
{
    m_list = new TextList(listName, false, this); // already in time order
    m_list->setShownSize(settingsFontMetrics(), 20, 12);
    m_list->setItems(m_choice.items);
    m_list->selectRow(m_choice.selected);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_list, 1);
    lay->addLayout(buttonRow({{QStringLiteral("swset"), QStringLiteral("決定(&S)"), Role::Action,
                               [this] { choose(); }, true},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));
    connectGuarded(m_list, &QListView::doubleClicked, [this] { choose(); });
}

void MonthListDialog::choose()
{
    // If choose returns false, the dialog stays open so that another row can be picked.
    if (m_choice.choose(m_list->selectedRow()))
        accept();
}

void MonthListDialog::reject()
{
    // Cancel runs before the base class closes the dialog, so the model hears of it while the
    // dialog is still shown.
    m_choice.cancel();
    NuvDialog::reject();
}

} // namespace nuv
