/*
 * Builds the log registration window: the list of chosen log files beside a vertical column of
 * buttons. Each button hands its work to the LogRegistration model and then redraws the list from
 * the model's logs, so the widget never holds state of its own.
 */
#include "forumlog/ui/log_registration_dialog.h"

#include <QHBoxLayout>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

ForumsettingDialog::ForumsettingDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::forumsetting, QStringLiteral("ログの登録"), 3028), m_model(ctx)
{
    m_logs = new TextList(QStringLiteral("logfilelist"), false, this);
    m_logs->setShownSize(settingsFontMetrics(), 48, 12);
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(m_logs, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swfrmsellectend"), QStringLiteral("登録(&E)"), Role::Action,
                    [this] {
                        // The list is redrawn from the model even when registerAll() reports it
                        // did not finish, so it shows the files as the model now holds them. Only
                        // a finished registration closes the dialog.
                        const bool done = m_model.registerAll();
                        m_logs->setItems(m_model.logs);
                        if (done)
                            accept();
                    },
                    true},
                   {QStringLiteral("swfrmsettingcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swforumfilesel"), QStringLiteral("追加(&A)"), Role::Action,
                    [this] {
                        // add() gives the number of files that joined; with none, the list is left
                        // as it is.
                        if (m_model.add() > 0)
                            m_logs->setItems(m_model.logs);
                    }},
                   {QStringLiteral("swdeletelog"), QStringLiteral("削除(&D)"), Role::Action,
                    [this] {
                        if (m_model.remove(m_logs->selectedRow()))
                            m_logs->setItems(m_model.logs);
                    }},
                   {QStringLiteral("swforumsettinghelp"), {}, Role::Help}},
                  Qt::Vertical));
}

} // namespace nuv
