/*
 * Builds the profile editor and self-introduction editor dialogs over their models. Each
 * constructor lays out the widgets, loads the model and fills the widgets from it. The 決定 handler
 * copies the widgets back and closes only when confirm or save succeeds. The profile editor keeps
 * field rows, input boxes and publish checkboxes aligned by field index.
 */
#include "profile/ui/profile_editor_dialogs.h"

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
// Same field order as m_fields and m_shown; the empty input name marks the sex row, which has no
// line edit.
const char *const kFieldChecks[ProfileFieldCount] = {
    "chkkname", "chkname",  "chkhndl", "chksex",  "chkbirthday", "chkwork", "chklike",
    "chkmac",   "chkadrno", "chkadr1", "chkadr2", "chkadr3",     "chktelno"};

} // namespace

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
    // One full-width kana (U+3042) in the settings font is the width unit; boxes are at least
    // twenty of them wide.
    const int charWidth = settingsFontMetrics().horizontalAdvance(QChar(0x3042));
    for (int i = 0; i < ProfileFieldCount; ++i) {
        grid->addWidget(new QLabel(ProfileEditor::caption(i), frame), i, 0);
        // Sex gets three radio buttons in an exclusive QButtonGroup and no line edit, leaving
        // m_fields[Sex] null for load and takeInput to skip.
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
            // The birthday box and its format hint share column 1 through a nested row.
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
    // sweditor opens the self-introduction editor via the model and keeps this dialog open. swok
    // copies the input back and accepts only if confirm succeeds.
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

    // Loaded after all widgets exist, so one pass fills every box and checkbox.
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
        // The sex row has no box and keeps the model's value; publish flags are copied for every
        // row.
        if (m_fields[i])
            m_model.profile.fields[i] = m_fields[i]->text();
        m_model.profile.shown[i] = m_shown[i]->isChecked();
    }
    using Sex = ProfileEditor::SexChoice;
    // Male if checked, else Other if checked, else Female, which also covers no button checked.
    m_model.sex = m_male->isChecked() ? Sex::Male : m_other->isChecked() ? Sex::Other : Sex::Female;
}

// ---- selfprofedit ----

SelfprofeditDialog::SelfprofeditDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::selfprofedit, QStringLiteral("自己紹介の編集"), 31000),
      m_model(ctx)
{
    m_text = Named(new QPlainTextEdit(this), QStringLiteral("txtedit"));
    const QFontMetrics fm = settingsFontMetrics();
    // At least 36 wide characters by 14 lines of the settings font.
    m_text->setMinimumSize(fm.horizontalAdvance(QChar(0x3042)) * 36, fm.lineSpacing() * 14);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_text, 1);
    lay->addLayout(buttonRow({{QStringLiteral("swok"), QStringLiteral("決定(&S)"), Role::Action,
                               [this] {
                                   m_model.text = m_text->toPlainText();
                                   // A failed save keeps the dialog open with the edited text.
                                   if (m_model.save())
                                       accept();
                               }},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));
    // Loaded only after the editor exists, then shown as its text.
    m_model.load();
    m_text->setPlainText(m_model.text);
}

} // namespace nuv
