/*
 * Shows the forums that have old logs in a multi-selection list, with the rows the model marks
 * already selected. 変換 hands whatever rows are selected at that moment to the model's migration.
 */
#include "forumlog/ui/old_version_dialog.h"

#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

OldversionDialog::OldversionDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::oldversion, QStringLiteral("旧バージョンからログを移行"), 3034),
      m_model(ctx)
{
    // The model must be loaded before the list is built, because items() and marked are read just
    // below.
    m_model.load();
    m_list = new TextList(QStringLiteral("frmlist"), false, this);
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setShownSize(settingsFontMetrics(), 34, 10);
    m_list->setItems(m_model.items());
    for (int row : std::as_const(m_model.marked))
        m_list->selectRow(row);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_list);
    lay->addLayout(buttonRow({{QStringLiteral("swok"), QStringLiteral("変換(&X)"), Role::Action,
                               [this] { convert(); }, true},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));
}

void OldversionDialog::convert()
{
    // A failed conversion leaves the dialog open, so the user can change the selection and press
    // 変換 again.
    if (m_model.convert(m_list->selectedRows()))
        accept();
}

} // namespace nuv
