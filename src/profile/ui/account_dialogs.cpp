/*
 * Two account dialogs over their models. The communication settings dialog copies its two send
 * checkboxes into an AccountSession and runs the session while the dialog is disabled. The
 * password dialog copies the user ID and new password into a PasswordChange and closes only when
 * confirm succeeds. The close box can give up the session through the shared m_waiting and
 * m_cancelled flags.
 */
#include "profile/ui/account_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/named.h"

namespace nuv
{

// ---- envcomprof ----

EnvcomprofDialog::EnvcomprofDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::envcomprof, QStringLiteral("通信環境設定"), 3038), m_model(ctx)
{
    // Builds one titled box holding a send checkbox, a stretch and an edit button. The checkbox
    // pointer is handed back through check, which is how m_profile and m_password get set. Its
    // object name follows the box name: frmprof gives chkprof, and any other name gives
    // chkpassword.
    const auto frame = [this](const QString &name, const QString &caption, QCheckBox *&check,
                              const ButtonDef &edit) {
        auto *box = Named(new QGroupBox(caption, this), name);
        check =
            Named(new QCheckBox(QStringLiteral("送信"), box),
                  name == u"frmprof" ? QStringLiteral("chkprof") : QStringLiteral("chkpassword"));
        auto *lay = new QHBoxLayout(box);
        lay->addWidget(check);
        lay->addStretch(1);
        lay->addWidget(makeButton(edit));
        return box;
    };
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(frame(QStringLiteral("frmprof"), QStringLiteral("プロフィール"), m_profile,
                         {QStringLiteral("swprof"), QStringLiteral("変更(&P)"), Role::Action,
                          [this] { m_model.editProfile(); }}));
    lay->addWidget(frame(QStringLiteral("frmpassword"), QStringLiteral("パスワード"), m_password,
                         {QStringLiteral("swpassword"), QStringLiteral("変更(&W)"), Role::Action,
                          [this] { m_model.editPassword(); }}));
    lay->addLayout(buttonRow({{QStringLiteral("SWACCESS"), QStringLiteral("ASCII netに接続(&A)"),
                               Role::Action, [this] { access(); }, true},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));
    setMinimumWidth(sizeHint().width() + 40);
}

void EnvcomprofDialog::access()
{
    m_model.sendProfile = m_profile->isChecked();
    m_model.sendPassword = m_password->isChecked();
    // Clearing the flag first means a cancel from an earlier session does not end this one at
    // once.
    m_cancelled = false;
    m_waiting = true;
    // The dialog stays disabled with a wait cursor until access returns. The callback lets the
    // session read m_cancelled, which reject sets while m_waiting is true.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const AccountSession::Outcome outcome = m_model.access([this] { return m_cancelled; });
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    m_waiting = false;
    // Refused keeps the dialog open so the choices can be changed and tried again; any other
    // outcome closes it as accepted.
    if (outcome != AccountSession::Outcome::Refused)
        accept();
}

void EnvcomprofDialog::reject()
{
    // The close box during the session gives up the wait (a terminal that never connects).
    if (m_waiting) {
        m_cancelled = true;
        return;
    }
    // Outside a session the dialog closes as usual.
    NuvDialog::reject();
}

// ---- passwordchg ----

PasswordchgDialog::PasswordchgDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::passwordchg, QStringLiteral("パスワードの変更"), 3037),
      m_model(ctx)
{
    auto *idFrame =
        Named(new QGroupBox(QStringLiteral("ユーザーＩＤ"), this), QStringLiteral("frmuserid"));
    m_userId = Named(new QLineEdit(idFrame), QStringLiteral("txtuserid"));
    // Both boxes cap input at PasswordChange::kLength characters.
    m_userId->setMaxLength(PasswordChange::kLength);
    m_userId->setText(m_model.userId);
    // The ID comes from the model and can be edited only where the model allows it.
    m_userId->setEnabled(m_model.userIdEditable);
    (new QHBoxLayout(idFrame))->addWidget(m_userId);

    auto *pwFrame =
        Named(new QGroupBox(QStringLiteral("パスワード"), this), QStringLiteral("frmpassword"));
    auto *pwLay = new QGridLayout(pwFrame);
    pwLay->addWidget(
        Named(new QLabel(QStringLiteral("前回の変更日"), pwFrame), QStringLiteral("lbldatecap")), 0,
        0);
    pwLay->addWidget(Named(new QLabel(m_model.lastChange, pwFrame), QStringLiteral("lbldate")), 0,
                     1);
    m_password = Named(new QLineEdit(pwFrame), QStringLiteral("txtpassword"));
    m_password->setMaxLength(PasswordChange::kLength);
    m_password->setEchoMode(QLineEdit::Password);
    // Named, so that the box is not read as the date above it (empty before the first change).
    auto *pwCaption = Named(new QLabel(QStringLiteral("新しいパスワード(&N)"), pwFrame),
                            QStringLiteral("lblnewpassword"));
    // The buddy sends the &N mnemonic to the password box.
    pwCaption->setBuddy(m_password);
    pwLay->addWidget(pwCaption, 1, 0);
    pwLay->addWidget(m_password, 1, 1);
    pwLay->setColumnStretch(1, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(idFrame);
    lay->addWidget(pwFrame);
    lay->addLayout(buttonRow({{QStringLiteral("swok"), QStringLiteral("決定(&S)"), Role::Action,
                               [this] {
                                   // Both boxes are copied into the model before confirm. When
                                   // confirm fails, the dialog stays open with the input kept.
                                   m_model.userId = m_userId->text();
                                   m_model.password = m_password->text();
                                   if (m_model.confirm())
                                       accept();
                               },
                               true},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));
    // The boxes take eight characters; the frames leave room for the title.
    m_userId->setMinimumWidth(settingsFontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
    m_password->setMinimumWidth(settingsFontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
}

} // namespace nuv
