/*
 * Shows the forum settings list with delete, end and help buttons over a ForumSettings model; the
 * list widget is refilled from the model after each deletion.
 */
#include "registry/ui/forum_settings_dialog.h"

#include <QHBoxLayout>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

FrmjunkaiDialog::FrmjunkaiDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmjunkai, QStringLiteral("フォーラムの設定"), 3033),
      m_model(ctx)
{
    m_forums = new TextList(QStringLiteral("frmlist"), false, this);
    m_forums->setShownSize(settingsFontMetrics(), 44, 14);
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(m_forums, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swfrmdelete"), QStringLiteral("削除(&D)"), Role::Action,
                    [this] {
                        const int row = m_forums->selectedRow();
                        if (!m_model.remove(row))
                            return;
                        // After a deletion the same index stays selected, moved up at the end:
                        // deleting row 2 of 3 rows selects row 1.
                        m_forums->setItems(m_model.forums);
                        if (!m_model.forums.isEmpty())
                            m_forums->selectRow(std::min(row, int(m_model.forums.size()) - 1));
                    }},
                   {QStringLiteral("swfrmend"), QStringLiteral("終了(&E)"), Role::Accept, {}, true},
                   {QStringLiteral("swfrmhelp"), {}, Role::Help}},
                  Qt::Vertical));
    // load may open the registration form before the list is first filled.
    m_model.load();
    m_forums->setItems(m_model.forums);
    m_forums->selectRow(m_model.selected);
}

} // namespace nuv
