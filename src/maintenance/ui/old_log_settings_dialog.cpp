/*
 * Builds the patrol-settings dialog over an OldLogSettings model and keeps the two in step both
 * ways. Each control's change signal writes into the model through a field or setter. showModel
 * then repaints every control from the model, so any rule the model applies, such as which groups
 * are enabled or which action is chosen, shows at once. While it writes, showModel blocks the
 * controls' signals, so a repaint never comes back as a user edit. The register button copies the
 * directory text into the model and closes the dialog only when registerSettings returns true.
 */
#include "maintenance/ui/old_log_settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/named.h"

namespace nuv
{

namespace
{

// showModel sets every option of a group through this. A model value that matches no option can
// then leave all options of the group unchecked, which a plain setChecked(false) on an exclusive
// group would refuse.
void Check(QRadioButton *opt, bool on)
{
    // An exclusive group keeps one option chosen; clearing needs it switched off.
    if (opt->isChecked() == on)
        return;
    QButtonGroup *group = opt->group();
    if (group && !on)
        group->setExclusive(false);
    opt->setChecked(on);
    // Exclusivity is restored even when it was never switched off, so the user's own clicks keep
    // behaving as radio buttons.
    if (group)
        group->setExclusive(true);
}

} // namespace

EnvjunkaisettingDialog::EnvjunkaisettingDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::envjunkaisetting, QStringLiteral("巡回設定"), 3019), m_model(ctx)
{
    using Action = OldLogSettings::Action;
    using Name = OldLogSettings::ArchiveName;

    m_once = Named(new QCheckBox(QStringLiteral("１日にフォーラムは２回巡回しない"), this),
                   "chkfrmonce");
    m_firstMonth =
        Named(new QCheckBox(QStringLiteral("初回巡回時は直近１ヶ月の巡回指定をする。"), this),
              "chkfrmcmntjunkai");
    // Nothing here ever enables this box; only showModel sets its check mark from the model.
    m_firstMonth->setEnabled(false);
    m_logMove =
        Named(new QCheckBox(QStringLiteral("指定時期より過去のログを移動・削除・複写する。"), this),
              "chklogmove");

    m_pastLog = Named(new QGroupBox(QStringLiteral("過去ログの扱い"), this), "frmpastlog");
    auto *period = Named(new QGroupBox(QStringLiteral("指定時期"), m_pastLog), "frmdate");
    m_year = Named(new QComboBox(period), "cmbyear");
    m_year->addItems(OldLogSettings::yearItems());
    m_month = Named(new QComboBox(period), "cmbmonth");
    m_month->addItems(OldLogSettings::monthItems());
    auto *pastText = Named(
        new QLabel(QStringLiteral("より過去のログに対して移動・削除・複写の処理を行う。"), period),
        "lblpastcmnt");
    // One line: wrapped, the label was given the height of one line and cut in half.
    m_now = Named(new QCheckBox(QStringLiteral("即時"), period), "chknow");
    // Row 0 holds year, month and the now box, and the label spans those three columns on row 1.
    // The stretch on the empty column 3 keeps the first three at their natural width.
    auto *periodLay = new QGridLayout(period);
    periodLay->addWidget(m_year, 0, 0);
    periodLay->addWidget(m_month, 0, 1);
    periodLay->addWidget(m_now, 0, 2);
    periodLay->addWidget(pastText, 1, 0, 1, 3);
    periodLay->setColumnStretch(3, 1);

    auto *doing = Named(new QGroupBox(QStringLiteral("ログの扱い"), m_pastLog), "frmlogdo");
    m_move = Named(new QRadioButton(QStringLiteral("移動"), doing), "optmove");
    m_delete = Named(new QRadioButton(QStringLiteral("削除"), doing), "optdelete");
    m_copy = Named(new QRadioButton(QStringLiteral("複写"), doing), "optcopy");
    auto *doingLay = new QHBoxLayout(doing);
    // The group is parented to the dialog and not kept as a member; Check reaches it through
    // opt->group().
    auto *actions = new QButtonGroup(this);
    for (QRadioButton *opt : {m_move, m_delete, m_copy}) {
        doingLay->addWidget(opt);
        actions->addButton(opt);
    }
    doingLay->addStretch(1);
    auto *pastLay = new QVBoxLayout(m_pastLog);
    pastLay->addWidget(period);
    pastLay->addWidget(doing);

    m_target = Named(new QGroupBox(QStringLiteral("移動・複写先ﾃﾞｨﾚｸﾄﾘ"), this), "frmmvcp");
    m_dir = Named(new QLineEdit(m_target), "txtview");
    auto *targetLay = new QHBoxLayout(m_target);
    targetLay->addWidget(m_dir, 1);
    targetLay->addWidget(
        makeButton({QStringLiteral("swview"), QStringLiteral("参照(&V)"), Role::Action, [this] {
                        // browse may change the model's directory, so the view is repainted after
                        // it.
                        m_model.browse();
                        showModel();
                    }}));

    m_compress = Named(new QCheckBox(QStringLiteral("圧縮する"), this), "chkcmpress");
    m_names = Named(new QGroupBox(QStringLiteral("圧縮時のファイル名"), this), "frmcmp");
    m_runMonth =
        Named(new QRadioButton(QStringLiteral("作成日付(Dyyyymm.lzh)"), m_names), "optdate");
    m_logMonth =
        Named(new QRadioButton(QStringLiteral("発言年月(Cyyyymm.lzh)"), m_names), "optcmnt");
    auto *namesLay = new QHBoxLayout(m_names);
    auto *names = new QButtonGroup(this);
    for (QRadioButton *opt : {m_runMonth, m_logMonth}) {
        namesLay->addWidget(opt);
        names->addButton(opt);
    }
    namesLay->addStretch(1);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_once);
    lay->addWidget(m_firstMonth);
    lay->addWidget(m_logMove);
    lay->addWidget(m_pastLog);
    lay->addWidget(m_target);
    lay->addWidget(m_compress);
    lay->addWidget(m_names);
    lay->addLayout(
        buttonRow({{QStringLiteral("swjunkaiupdate"), QStringLiteral("登録(&U)"), Role::Action,
                    [this] {
                        // The field's text is copied again here so the value registered is exactly
                        // what the field shows, whatever path last changed it.
                        m_model.directory = m_dir->text();
                        if (m_model.registerSettings())
                            accept();
                    },
                    true},
                   {QStringLiteral("swjunkaican"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swjunkaihelp"), {}, Role::Help}}));

    // The model is loaded and shown before any signal is connected, so this first fill of the
    // controls runs no handler.
    m_model.load();
    showModel();

    // Wraps a change so that showModel runs after it. The inner lambda takes whatever arguments
    // the signal passes and hands them on to the change.
    const auto update = [this](auto change) {
        return [this, change](auto &&...args) {
            change(args...);
            showModel();
        };
    };
    connectGuarded(m_once, &QCheckBox::toggled, update([this](bool on) { m_model.once = on; }));
    connectGuarded(m_logMove, &QCheckBox::toggled,
                   update([this](bool on) { m_model.setLogMove(on); }));
    connectGuarded(m_now, &QCheckBox::toggled, update([this](bool on) { m_model.setNow(on); }));
    connectGuarded(m_compress, &QCheckBox::toggled,
                   update([this](bool on) { m_model.setCompress(on); }));
    connectGuarded(m_year, &QComboBox::currentIndexChanged,
                   update([this](int i) { m_model.yearIndex = i; }));
    connectGuarded(m_month, &QComboBox::currentIndexChanged,
                   update([this](int i) { m_model.monthIndex = i; }));
    // Not wrapped in update: a keystroke changes only the directory, and no repaint follows it.
    connectGuarded(m_dir, &QLineEdit::textEdited,
                   [this](const QString &t) { m_model.directory = t; });
    // Radio buttons act only when turned on, so the previously chosen button switching off changes
    // nothing in the model. Because update wraps the test, showModel still runs for both toggles.
    const auto option = [&](QRadioButton *opt, auto change) {
        connectGuarded(opt, &QRadioButton::toggled, update([change](bool on) {
                           if (on)
                               change();
                       }));
    };
    option(m_move, [this] { m_model.chooseAction(Action::Move); });
    option(m_delete, [this] { m_model.chooseAction(Action::Delete); });
    option(m_copy, [this] { m_model.chooseAction(Action::Copy); });
    option(m_runMonth, [this] { m_model.archiveName = Name::RunMonth; });
    option(m_logMonth, [this] { m_model.archiveName = Name::LogMonth; });
}

// Each blocker lives until the function returns, so every write below happens with that control's
// signals off.
void EnvjunkaisettingDialog::showModel()
{
    using Action = OldLogSettings::Action;
    using Name = OldLogSettings::ArchiveName;
    // Showing the model must not come back as the user's changes.
    const QSignalBlocker blocks[] = {
        QSignalBlocker(m_once),     QSignalBlocker(m_logMove), QSignalBlocker(m_now),
        QSignalBlocker(m_compress), QSignalBlocker(m_year),    QSignalBlocker(m_month),
        QSignalBlocker(m_move),     QSignalBlocker(m_delete),  QSignalBlocker(m_copy),
        QSignalBlocker(m_runMonth), QSignalBlocker(m_logMonth)};
    m_once->setChecked(m_model.once);
    m_firstMonth->setChecked(m_model.firstMonth);
    m_logMove->setChecked(m_model.logMove);
    // Whether the past-log group is enabled comes from the model, which can weigh the values set
    // just above.
    m_pastLog->setEnabled(m_model.pastLogEnabled());
    m_year->setCurrentIndex(m_model.yearIndex);
    m_month->setCurrentIndex(m_model.monthIndex);
    m_now->setChecked(m_model.now);
    // All three go through Check, so an action matching none of them shows with no option chosen.
    Check(m_move, m_model.action == Action::Move);
    Check(m_delete, m_model.action == Action::Delete);
    Check(m_copy, m_model.action == Action::Copy);
    m_target->setEnabled(m_model.targetEnabled());
    // Rewriting an unchanged text would move the cursor to the end while the user is typing, so it
    // is set only when it differs.
    if (m_dir->text() != m_model.directory)
        m_dir->setText(m_model.directory);
    m_compress->setChecked(m_model.compress);
    // The box's check mark and its enabled state are independent: a stored true stays shown even
    // when no archiver is available.
    m_compress->setEnabled(m_model.archiverAvailable);
    m_names->setEnabled(m_model.archiveNamesEnabled());
    // The name options get the same enabled state as their group box.
    m_runMonth->setEnabled(m_model.archiveNamesEnabled());
    m_logMonth->setEnabled(m_model.archiveNamesEnabled());
    Check(m_runMonth, m_model.archiveName == Name::RunMonth);
    Check(m_logMonth, m_model.archiveName == Name::LogMonth);
}

} // namespace nuv
