/*
 * Builds the library environment dialog: fetching either the whole list or the information of the
 * libraries chosen in the list. The "一覧の取得" radio button writes m_model.poolChosen, and the list
 * is enabled by m_model.listEnabled. The action button passes the selected rows to
 * m_model.connect. When that returns true the dialog closes; otherwise showList refreshes the list
 * from the model.
 */
#include "library/ui/library_environment_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/named.h"
#include "app/ui/text_list.h"
#include "library/ui/wait_pointer.h"

namespace nuv
{

// ---- frmlibenv ----

FrmlibenvDialog::FrmlibenvDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmlibenv, QStringLiteral("ライブラリ環境設定"), 3027),
      m_model(ctx)
{
    m_model.busy = WaitPointer();
    auto *frame = Named(new QGroupBox(QStringLiteral("ﾗｲﾌﾞﾗﾘｰ一覧表"), this), "frmlibok");
    m_all = Named(new QRadioButton(QStringLiteral("一覧の取得"), frame), "optliball");
    m_chosen = Named(new QRadioButton(QStringLiteral("情報の取得"), frame), "optlibsel");
    m_list = new TextList(QStringLiteral("lstlib"), false, frame);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setShownSize(settingsFontMetrics(), 24, 10);
    auto *options = new QHBoxLayout;
    options->addWidget(m_all);
    options->addWidget(m_chosen);
    options->addStretch(1);
    auto *frameLay = new QVBoxLayout(frame);
    frameLay->addLayout(options);
    frameLay->addWidget(m_list, 1);

    // Only m_all is connected: the two buttons share a frame and are auto-exclusive, so checking
    // either one toggles m_all.
    connectGuarded(m_all, &QRadioButton::toggled, [this](bool on) {
        m_model.poolChosen = on;
        m_list->setEnabled(m_model.listEnabled());
    });

    auto *lay = new QHBoxLayout(this);
    lay->addWidget(frame, 1);
    lay->addLayout(buttonRow(
        {{QStringLiteral("swlinlistasc"), QStringLiteral("ASCII netに接続(&A)"), Role::Action,
          [this] {
              if (m_model.connect(m_list->selectedRows()))
                  accept();
              else
                  showList();
          },
          true},
         {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
         {QStringLiteral("swhelp"), {}, Role::Help}},
        Qt::Vertical));

    m_model.load();
    // m_all was never checked, so this raises no toggled signal for it, and showList below sets
    // the enabled state itself.
    m_chosen->setChecked(true);
    showList();
}

void FrmlibenvDialog::showList()
{
    // Items are replaced only when they differ, so an unchanged list keeps the user's selection
    // after a failed connect.
    if (m_list->items() != m_model.libraries)
        m_list->setItems(m_model.libraries);
    m_list->setEnabled(m_model.listEnabled());
}

} // namespace nuv
