/*
 * Builds the profile dialogs, each a form over a model object it owns. Each dialog fills its
 * widgets from the model, copies them back when the user confirms, and closes only when the
 * model's confirm or save succeeds. The communication settings dialog runs an account session with
 * a cancel flag, and the profile editor maps each profile field to a row of input and publish
 * checkbox. The self-introduction editor edits one text, the password dialog edits ID and
 * password, and the profile view shows a fetched profile and can request a new fetch.
 */
#include "profile/ui/profile_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/named.h"

namespace nuv
{

namespace
{

// The input and "公開" box names of each profile field.
const char *const kFieldInputs[ProfileFieldCount] = {
    "txtkname", "txtname",  "txthndl", "",        "txtbirthday", "txtwork", "txtlike",
    "txtmac",   "txtadrno", "txtadr1", "txtadr2", "txtadr3",     "txttelno"};
// Both tables follow profile field order and are indexed by the same i as m_fields and m_shown.
// The sex entry of the input table is empty because that row has radio buttons and no line edit.
const char *const kFieldChecks[ProfileFieldCount] = {
    "chkkname", "chkname",  "chkhndl", "chksex",  "chkbirthday", "chkwork", "chklike",
    "chkmac",   "chkadrno", "chkadr1", "chkadr2", "chkadr3",     "chktelno"};

} // namespace

// ---- envcomprof ----

EnvcomprofDialog::EnvcomprofDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::envcomprof, QStringLiteral("通信環境設定"), 3038), m_model(ctx)
{
    // Returns a titled box with a send checkbox, a stretch and an edit button, and sets m_profile
    // or m_password through check. The checkbox name follows the box name: frmprof gives chkprof,
    // and any other gives chkpassword.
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
    // Cleared before each session so an earlier cancel does not stop this one.
    m_cancelled = false;
    m_waiting = true;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs while the dialog is disabled under a wait cursor. The callback hands the session
    // m_cancelled, which reject sets during the wait.
    const AccountSession::Outcome outcome = m_model.access([this] { return m_cancelled; });
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    m_waiting = false;
    // Refused leaves the dialog open for another try; other outcomes accept it.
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
    NuvDialog::reject();
}

// ---- envprof ----

EnvprofDialog::EnvprofDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::envprof, QStringLiteral("プロフィールの変更"), 3036),
      m_model(ctx)
{
    auto *frame = Named(new QGroupBox(QStringLiteral("プロフィールの登録"), this),
                        QStringLiteral("frmprofile"));
    auto *grid = new QGridLayout(frame);
    // Thirteen rows of boxes: kept close, so that the form fits the screen with a large font.
    grid->setVerticalSpacing(1);
    grid->setContentsMargins(6, 4, 6, 4);
    // The width unit is one full-width kana (U+3042) in the settings font, so each input box is at
    // least twenty such characters wide.
    const int charWidth = settingsFontMetrics().horizontalAdvance(QChar(0x3042));
    // Each field gets one grid row: its caption in column 0, its input in column 1 and a 公開
    // checkbox in column 2.
    for (int i = 0; i < ProfileFieldCount; ++i) {
        grid->addWidget(new QLabel(ProfileEditor::caption(i), frame), i, 0);
        // Sex uses three exclusive radio buttons in a QButtonGroup instead of a line edit.
        // m_fields[Sex] therefore stays nullptr, which load and takeInput test for.
        if (i == Sex) {
            auto *sexes = new QHBoxLayout;
            m_male =
                Named(new QRadioButton(QStringLiteral("男性"), frame), QStringLiteral("swmale"));
            m_female =
                Named(new QRadioButton(QStringLiteral("女性"), frame), QStringLiteral("swfemale"));
            m_other = Named(new QRadioButton(QStringLiteral("その他"), frame),
                            QStringLiteral("optother"));
            auto *group = new QButtonGroup(this);
            for (QRadioButton *opt : {m_male, m_female, m_other}) {
                group->addButton(opt);
                sexes->addWidget(opt);
            }
            sexes->addStretch(1);
            grid->addLayout(sexes, i, 1);
        } else {
            m_fields[i] = Named(new QLineEdit(frame), QLatin1String(kFieldInputs[i]));
            m_fields[i]->setMinimumWidth(charWidth * 20);
            // The birthday box shares its cell with a format hint, so the row is a nested layout.
            if (i == Birthday) {
                auto *row = new QHBoxLayout;
                row->addWidget(m_fields[i]);
                row->addWidget(new QLabel(QStringLiteral("(YYYYMMDD形式)"), frame));
                grid->addLayout(row, i, 1);
            } else {
                grid->addWidget(m_fields[i], i, 1);
            }
        }
        m_shown[i] =
            Named(new QCheckBox(QStringLiteral("公開"), frame), QLatin1String(kFieldChecks[i]));
        grid->addWidget(m_shown[i], i, 2);
    }
    grid->setColumnStretch(1, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(frame);
    // sweditor opens the self-introduction editor through the model without closing this dialog.
    // swok copies the input back first, then accepts only if confirm succeeds.
    lay->addLayout(buttonRow({{QStringLiteral("sweditor"), QStringLiteral("自己紹介の編集(&E)"),
                               Role::Action, [this] { m_model.editSelfIntro(); }},
                              {QStringLiteral("swok"), QStringLiteral("決定(&S)"), Role::Action,
                               [this] {
                                   takeInput();
                                   if (m_model.confirm())
                                       accept();
                               },
                               true},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));

    // The model is loaded after every widget exists, so all boxes and checkboxes can be filled
    // from it in one pass.
    m_model.load();
    for (int i = 0; i < ProfileFieldCount; ++i) {
        if (m_fields[i])
            m_fields[i]->setText(m_model.profile.fields[i]);
        m_shown[i]->setChecked(m_model.profile.shown[i]);
    }
    (m_model.sex == ProfileEditor::SexChoice::Male ? m_male : m_female)->setChecked(true);
}

void EnvprofDialog::takeInput()
{
    for (int i = 0; i < ProfileFieldCount; ++i) {
        // Rows without a line edit (sex) keep the model's value; every row's publish flag is
        // copied.
        if (m_fields[i])
            m_model.profile.fields[i] = m_fields[i]->text();
        m_model.profile.shown[i] = m_shown[i]->isChecked();
    }
    using Sex = ProfileEditor::SexChoice;
    // Male wins if checked, then Other. Anything else, including no button checked, gives Female.
    m_model.sex = m_male->isChecked() ? Sex::Male : m_other->isChecked() ? Sex::Other : Sex::Female;
}

// ---- selfprofedit ----

SelfprofeditDialog::SelfprofeditDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::selfprofedit, QStringLiteral("自己紹介の編集"), 31000),
      m_model(ctx)
{
    m_text = Named(new QPlainTextEdit(this), QStringLiteral("txtedit"));
    const QFontMetrics fm = settingsFontMetrics();
    // Sized to at least 36 wide characters by 14 lines of the settings font.
    m_text->setMinimumSize(fm.horizontalAdvance(QChar(0x3042)) * 36, fm.lineSpacing() * 14);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_text, 1);
    lay->addLayout(buttonRow({{QStringLiteral("swok"), QStringLiteral("決定(&S)"), Role::Action,
                               [this] {
                                   // The text is handed over before save; a failed save keeps the
                                   // dialog and its text open.
                                   m_model.text = m_text->toPlainText();
                                   if (m_model.save())
                                       accept();
                               }},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));
    // Loaded after the editor is built, then shown as plain text.
    m_model.load();
    m_text->setPlainText(m_model.text);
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
    // Editable only when the model says so; otherwise the ID is shown disabled.
    m_userId->setEnabled(m_model.userIdEditable);
    (new QHBoxLayout(idFrame))->addWidget(m_userId);

    auto *pwFrame =
        Named(new QGroupBox(QStringLiteral("パスワード"), this), QStringLiteral("frmpassword"));
    auto *pwLay = new QGridLayout(pwFrame);
    pwLay->addWidget(
        Named(new QLabel(QStringLiteral("前回の変更日"), pwFrame), QStringLiteral("lbldatecap")), 0,
        0);
    // The last change date comes from the model as text and is not edited here.
    pwLay->addWidget(Named(new QLabel(m_model.lastChange, pwFrame), QStringLiteral("lbldate")), 0,
                     1);
    m_password = Named(new QLineEdit(pwFrame), QStringLiteral("txtpassword"));
    m_password->setMaxLength(PasswordChange::kLength);
    m_password->setEchoMode(QLineEdit::Password);
    // Named, so that the box is not read as the date above it (empty before the first change).
    auto *pwCaption = Named(new QLabel(QStringLiteral("新しいパスワード(&N)"), pwFrame),
                            QStringLiteral("lblnewpassword"));
    // The buddy moves focus to the password box for the &N mnemonic.
    pwCaption->setBuddy(m_password);
    pwLay->addWidget(pwCaption, 1, 0);
    pwLay->addWidget(m_password, 1, 1);
    pwLay->setColumnStretch(1, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(idFrame);
    lay->addWidget(pwFrame);
    lay->addLayout(buttonRow({{QStringLiteral("swok"), QStringLiteral("決定(&S)"), Role::Action,
                               [this] {
                                   // Both values go into the model before confirm. On failure the
                                   // dialog stays open with the input kept.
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
    // The fetch time spans both header rows at the right; it is empty when nothing was fetched.
    head->addWidget(Named(new QLabel(m_model.fetchedAt, this), QStringLiteral("lblpastprof")), 0, 2,
                    2, 1, Qt::AlignRight | Qt::AlignVCenter);
    // Column 1 takes the spare width, so the ID and handle values stretch while the captions stay
    // narrow.
    head->setColumnStretch(1, 1);

    auto *text = Named(new QPlainTextEdit(this), QStringLiteral("txtprofile"));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QString shown = m_model.text;
    // The model ends each line with CR LF; the editor gets LF only.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text->setPlainText(shown);
    const QFontMetrics fm = settingsFontMetrics();
    // At least 34 wide characters by 14 lines.
    text->setMinimumSize(fm.horizontalAdvance(QChar(0x3042)) * 34, fm.lineSpacing() * 14);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(text, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swget"), QStringLiteral("取得(&G)"), Role::Action,
                    [this] {
                        m_model.request();
                        // After a successful request canRequest is false and the button disables;
                        // after a failure it stays enabled.
                        button(QStringLiteral("swget"))->setEnabled(m_model.canRequest);
                    }},
                   {QStringLiteral("swend"), QStringLiteral("終了(&E)"), Role::Accept, {}, true},
                   {QStringLiteral("swhelp"), {}, Role::Help}}));
    // Starts disabled when there is no user ID or a fetch is already requested.
    button(QStringLiteral("swget"))->setEnabled(m_model.canRequest);
}

} // namespace nuv
