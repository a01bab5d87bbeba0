/*
 * Shows one member's fetched profile from a ProfileViewer built before the widgets. The form has a
 * header with ID, handle and fetch time, the read-only profile text, and a 取得 button whose enabled
 * state follows the model's canRequest.
 */
#include "profile/ui/profile_viewer_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/named.h"

namespace nuv
{

// ---- profileshow ----

ProfileshowDialog::ProfileshowDialog(AppContext &ctx, const UserRef &user, QWidget *parent)
    : NuvDialog(ctx, parent, Form::profileshow, QStringLiteral("プロフィールの参照"), 32000),
      m_model(ctx, user)
{
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("ユーザーID"), this), 0, 0);
    head->addWidget(Named(new QLabel(m_model.userId, this), QStringLiteral("lblnetid")), 0, 1);
    head->addWidget(new QLabel(QStringLiteral("ハンドル"), this), 1, 0);
    head->addWidget(Named(new QLabel(m_model.handle, this), QStringLiteral("lblhndl")), 1, 1);
    // The fetch time spans both header rows at the right and is empty when nothing was fetched.
    head->addWidget(Named(new QLabel(m_model.fetchedAt, this), QStringLiteral("lblpastprof")), 0, 2,
                    2, 1, Qt::AlignRight | Qt::AlignVCenter);
    head->setColumnStretch(1, 1);

    auto *text = Named(new QPlainTextEdit(this), QStringLiteral("txtprofile"));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QString shown = m_model.text;
    // The model keeps CR LF line ends; the editor is given LF only.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text->setPlainText(shown);
    const QFontMetrics fm = settingsFontMetrics();
    text->setMinimumSize(fm.horizontalAdvance(QChar(0x3042)) * 34, fm.lineSpacing() * 14);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(text, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swget"), QStringLiteral("取得(&G)"), Role::Action,
                    [this] {
                        m_model.request();
                        // A successful request clears canRequest and disables the button; a failed
                        // one leaves it enabled.
                        button(QStringLiteral("swget"))->setEnabled(m_model.canRequest);
                    }},
                   {QStringLiteral("swend"), QStringLiteral("終了(&E)"), Role::Accept, {}, true},
                   {QStringLiteral("swhelp"), {}, Role::Help}}));
    // Disabled from the start when there is no user ID or a fetch is already requested.
    button(QStringLiteral("swget"))->setEnabled(m_model.canRequest);
}

} // namespace nuv
