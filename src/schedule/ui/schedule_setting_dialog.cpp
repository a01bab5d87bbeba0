/*
 * Builds the forum schedule window over ScheduleSetting. It has a forum combo, the method options,
 * and a frame with the last and next dates, the day-kind options and a multi-selection day list.
 * Each widget signal calls the matching model method and then showModel(). showModel() rewrites
 * every widget from the model with signals blocked, so only the model decides what is shown,
 * checked and enabled. The end button saves through the model and accepts only when saving
 * succeeds.
 */
#include "schedule/ui/schedule_setting_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

namespace
{

QRadioButton *Option(QWidget *parent, const QString &name, const QString &caption)
{
    auto *opt = new QRadioButton(caption, parent);
    opt->setObjectName(name);
    return opt;
}

QLabel *DateLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // Wide enough for a yyyy-MM-dd date plus 16 pixels of frame and margin.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16);
    return l;
}

} // namespace

JunkaisettingDialog::JunkaisettingDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::junkaisetting, QStringLiteral("巡回設定"), 3019), m_model(ctx)
{
    setStoresPosition(false);

    m_forum = new QComboBox(this);
    m_forum->setObjectName(QStringLiteral("cmbforum"));
    m_forum->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_forum->setMinimumContentsLength(24);

    m_method = new QGroupBox(QStringLiteral("巡回方法"), this);
    m_method->setObjectName(QStringLiteral("frmhoho"));
    m_all =
        Option(m_method, QStringLiteral("optall"), QStringLiteral("全ての未読を読む(1ｽﾃｯﾌﾟｱｸｾｽ)"));
    m_base = Option(m_method, QStringLiteral("optbase"),
                    QStringLiteral("読むベースノートを毎回指定する(2ｽﾃｯﾌﾟｱｸｾｽ)"));
    m_none = Option(m_method, QStringLiteral("optnone"), QStringLiteral("巡回しない"));
    auto *methodLay = new QVBoxLayout(m_method);
    methodLay->addWidget(m_all);
    methodLay->addWidget(m_base);
    methodLay->addWidget(m_none);
    // The button group makes the three options exclusive. showModel turns that off for a moment
    // when every option has to be cleared.
    auto *methodGroup = new QButtonGroup(this);
    methodGroup->addButton(m_all);
    methodGroup->addButton(m_base);
    methodGroup->addButton(m_none);

    m_days = new QGroupBox(QStringLiteral("巡回スケジュール"), this);
    m_days->setObjectName(QStringLiteral("frmsc"));
    m_past = DateLabel(m_days, QStringLiteral("lblpastdate"));
    m_next = DateLabel(m_days, QStringLiteral("lblnextdate"));
    m_daily = Option(m_days, QStringLiteral("optdaily"), QStringLiteral("毎日"));
    m_weekly = Option(m_days, QStringLiteral("optweekly"), QStringLiteral("毎週"));
    m_monthly = Option(m_days, QStringLiteral("optmonthly"), QStringLiteral("毎月"));
    auto *kindGroup = new QButtonGroup(this);
    kindGroup->addButton(m_daily);
    kindGroup->addButton(m_weekly);
    kindGroup->addButton(m_monthly);
    m_list = new TextList(QStringLiteral("lstsc"), false, m_days);
    // Several days may be selected at once, each stored as one flag in the model.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    const QFontMetrics fm = settingsFontMetrics();
    m_list->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("毎週水曜日")) + 48);
    // All seven weekdays without a scroll bar.
    m_list->setMinimumHeight((fm.height() + 6) * 7 + 2 * m_list->frameWidth());

    auto *dates = new QFormLayout;
    dates->addRow(QStringLiteral("最新巡回日"), m_past);
    dates->addRow(QStringLiteral("次回巡回日"), m_next);
    auto *kinds = new QVBoxLayout;
    kinds->addLayout(dates);
    kinds->addWidget(m_daily);
    kinds->addWidget(m_weekly);
    kinds->addWidget(m_monthly);
    kinds->addStretch(1);
    auto *daysLay = new QHBoxLayout(m_days);
    daysLay->addLayout(kinds);
    daysLay->addWidget(m_list, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_forum);
    lay->addWidget(m_method);
    lay->addWidget(m_days, 1);
    // finish() returns the result of saving, so a failed save keeps the window open.
    lay->addLayout(buttonRow({{QStringLiteral("swok"), QStringLiteral("終了(&E)"), Role::Action,
                               [this] {
                                   if (m_model.finish())
                                       accept();
                               },
                               true},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));

    m_model.open();
    {
        // The combo is filled with its signals blocked, so adding items and setting the index do
        // not count as a user choice. The index is -1 when open() found no forum.
        QSignalBlocker block(m_forum);
        m_forum->addItems(m_model.forums);
        m_forum->setCurrentIndex(m_model.current);
    }
    showModel();

    connectGuarded(m_forum, &QComboBox::currentIndexChanged, [this](int index) {
        // Choosing the forum already shown is ignored, so it is not saved and reloaded.
        if (index == m_model.current)
            return;
        m_model.selectForum(index);
        showModel();
    });
    const auto onMethod = [this](AccessMethod method) {
        // toggled fires both for the option switched off and for the one switched on. Only the one
        // switched on is passed to the model, so each click makes one model call.
        return [this, method](bool on) {
            if (on) {
                m_model.chooseMethod(method);
                showModel();
            }
        };
    };
    connectGuarded(m_all, &QRadioButton::toggled, onMethod(AccessMethod::OneStep));
    connectGuarded(m_base, &QRadioButton::toggled, onMethod(AccessMethod::TwoStep));
    connectGuarded(m_none, &QRadioButton::toggled, onMethod(AccessMethod::None));
    const auto onKind = [this](DayKind kind) {
        return [this, kind](bool on) {
            if (on) {
                m_model.chooseKind(kind);
                showModel();
            }
        };
    };
    connectGuarded(m_daily, &QRadioButton::toggled, onKind(DayKind::Daily));
    connectGuarded(m_weekly, &QRadioButton::toggled, onKind(DayKind::Weekly));
    connectGuarded(m_monthly, &QRadioButton::toggled, onKind(DayKind::Monthly));
    // The whole selection is copied row by row, because selectionChanged reports only the
    // difference. setListItem ignores rows while the list is disabled, and showModel then puts the
    // model's flags back.
    connectGuarded(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, [this] {
        for (int i = 0; i < m_list->count(); ++i)
            m_model.setListItem(i, m_list->isRowSelected(i));
        showModel();
    });
}

void JunkaisettingDialog::showModel()
{
    // Showing the model must not come back as the user's choices.
    const QSignalBlocker blocks[] = {
        QSignalBlocker(m_forum),   QSignalBlocker(m_all),
        QSignalBlocker(m_base),    QSignalBlocker(m_none),
        QSignalBlocker(m_daily),   QSignalBlocker(m_weekly),
        QSignalBlocker(m_monthly), QSignalBlocker(m_list->selectionModel())};
    const ShownSchedule &s = m_model.shown;
    // The frame and its options are enabled together, from the model's flag alone.
    m_method->setEnabled(m_model.methodEnabled);
    for (QRadioButton *opt : {m_all, m_base, m_none})
        opt->setEnabled(m_model.methodEnabled);
    // An option is set only when it differs from the wanted state. The group's exclusivity is
    // restored afterwards, so user clicks still switch between options.
    const auto check = [](QRadioButton *opt, bool on) {
        // An exclusive group keeps one option chosen; clearing needs it switched off.
        if (opt->isChecked() == on)
            return;
        QButtonGroup *group = opt->group();
        const bool exclusive = group && group->exclusive();
        if (group && !on)
            group->setExclusive(false);
        opt->setChecked(on);
        if (group)
            group->setExclusive(exclusive);
    };
    // With no forum shown, every option is cleared instead of showing the empty schedule's method
    // and kind.
    const bool shownForum = !s.code.isEmpty();
    check(m_all, shownForum && s.method == AccessMethod::OneStep);
    check(m_base, shownForum && s.method == AccessMethod::TwoStep);
    check(m_none, shownForum && s.method == AccessMethod::None);
    m_days->setEnabled(m_model.dayRuleEnabled);
    for (QRadioButton *opt : {m_daily, m_weekly, m_monthly})
        opt->setEnabled(m_model.dayRuleEnabled);
    check(m_daily, shownForum && s.kind == DayKind::Daily);
    check(m_weekly, shownForum && s.kind == DayKind::Weekly);
    check(m_monthly, shownForum && s.kind == DayKind::Monthly);

    // Items are replaced only when they differ, so a change of selection alone does not reload the
    // list.
    if (m_list->items() != m_model.listItems)
        m_list->setItems(m_model.listItems);
    // The widget's selection follows listSelected row by row, bounded by both lengths.
    for (int i = 0; i < m_list->count() && i < m_model.listSelected.size(); ++i)
        m_list->setRowSelected(i, m_model.listSelected.at(i));
    // The list is enabled after its rows are set, so a disabled list still shows the model's
    // selection.
    m_list->setEnabled(m_model.listEnabled);

    // The dates shown are the model's texts: the last date as loaded and the next date as
    // recompute() last set it.
    m_past->setText(s.lastDate);
    m_next->setText(s.nextDate);
}

} // namespace nuv
