/*
 * Builds the forum registration window: a frame whose two radio buttons switch the offered list
 * between shipped and already registered forums, a line edit filled by clicking an offered row,
 * and a registration list changed by the add and delete buttons. Every widget action calls the
 * ForumRegistration model first and then redraws from its fields through showOffered or
 * showEntries, so the model holds all the state and the widgets only mirror it. The connect button
 * runs the model's connect under a wait cursor and closes the window only when that reports done.
 */
#include "patrol/ui/forum_registration_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

ForumtorokuDialog::ForumtorokuDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::forumtoroku, QStringLiteral("フォーラムの登録"), 3029),
      m_model(ctx)
{
    // Both lists get the same shown size from the settings font, so they sit side by side at equal
    // size.
    const QFontMetrics fm = settingsFontMetrics();
    auto *frame = new QGroupBox(QStringLiteral("フォーラム一覧"), this);
    frame->setObjectName(QStringLiteral("frminsfrm"));
    m_new = new QRadioButton(QStringLiteral("新規"), frame);
    m_new->setObjectName(QStringLiteral("optnew"));
    m_old = new QRadioButton(QStringLiteral("既存"), frame);
    m_old->setObjectName(QStringLiteral("optold"));
    m_typed = new QLineEdit(frame);
    m_typed->setObjectName(QStringLiteral("txtnewfrmname"));
    m_offered = new TextList(QStringLiteral("newfrmlist"), false, frame);
    m_offered->setShownSize(fm, 30, 12);
    auto *options = new QHBoxLayout;
    options->addWidget(m_new);
    options->addWidget(m_old);
    options->addStretch(1);
    auto *frameLay = new QVBoxLayout(frame);
    frameLay->addLayout(options);
    frameLay->addWidget(m_typed);
    frameLay->addWidget(m_offered, 1);

    m_entries = new TextList(QStringLiteral("frmList"), false, this);
    m_entries->setShownSize(fm, 30, 12);
    auto *entriesLabel = new QLabel(QStringLiteral("登録リスト"), this);
    entriesLabel->setObjectName(QStringLiteral("lblfrmlist"));
    auto *entriesLay = new QVBoxLayout;
    entriesLay->addWidget(entriesLabel);
    entriesLay->addWidget(m_entries, 1);

    auto *moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addLayout(buttonRow(
        {{QStringLiteral("swinsert"), QStringLiteral("登録リストに追加(&I)"), Role::Action,
          [this] {
              // A negative row means nothing was added, so the list is not redrawn; otherwise the
              // new row is selected after the redraw.
              const int row = m_model.add(m_typed->text());
              if (row >= 0)
                  showEntries(row);
          }},
         {QStringLiteral("swdelete"), QStringLiteral("登録リストから削除(&D)"), Role::Action,
          [this] {
              // Redraws only when the model reports a removal, with no row passed, so no selection
              // is restored.
              if (m_model.remove(m_entries->selectedRow()))
                  showEntries();
          }}},
        Qt::Vertical));
    moves->addStretch(1);

    auto *lists = new QHBoxLayout;
    lists->addWidget(frame, 1);
    lists->addLayout(moves);
    lists->addLayout(entriesLay, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(lists, 1);
    lay->addLayout(buttonRow({{QStringLiteral("swend"), QStringLiteral("ASCII netに接続(&A)"),
                               Role::Action, [this] { connectSession(); }},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));

    // The model switches its offered list, then showOffered sets both buttons from
    // m_model.shipped, so the pair always matches the model.
    connectGuarded(m_new, &QRadioButton::clicked, [this] {
        m_model.showShipped();
        showOffered();
    });
    connectGuarded(m_old, &QRadioButton::clicked, [this] {
        m_model.showRegistered();
        showOffered();
    });
    // Picking an offered row lets the model set its typed text, which is copied into the edit so
    // that the add button registers that name.
    connectGuarded(m_offered, &QListView::clicked, [this](const QModelIndex &index) {
        m_model.pick(index.row());
        m_typed->setText(m_model.typed);
    });

    // The model is opened before the first draw, because both draws read only its fields.
    m_model.open();
    showOffered();
    showEntries();
}

void ForumtorokuDialog::showOffered()
{
    // Both checked states are set from the one flag, so the pair cannot disagree.
    m_new->setChecked(m_model.shipped);
    m_old->setChecked(!m_model.shipped);
    m_offered->setItems(m_model.offered);
    m_typed->setText(m_model.typed);
    // typedEnabled decides whether the name can be typed by hand.
    m_typed->setEnabled(m_model.typedEnabled);
}

void ForumtorokuDialog::showEntries(int row)
{
    m_entries->setItems(m_model.entries);
    // With the default row of -1, no row is selected after the redraw.
    if (row >= 0)
        m_entries->selectRow(row);
}

void ForumtorokuDialog::connectSession()
{
    // The override cursor stacks, so it must be restored exactly once per set.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool busy = true;
    // std::exchange returns the old flag and clears it, so only the first call restores the
    // cursor; later calls from the model or the guard do nothing.
    auto idle = [&busy] {
        if (std::exchange(busy, false))
            QApplication::restoreOverrideCursor();
    };
    // The guard's destructor calls idle however the method leaves, including by exception, so the
    // wait cursor never stays on.
    struct Restore {
        std::function<void()> idle;
        ~Restore() { idle(); }
    } restore{idle};
    WaitOptions wait;
    // A window that is gone (the program closing) gives the wait up.
    wait.cancelled = [this] { return !isVisible(); };
    // idle is handed to the model, which may drop the cursor earlier; the guard then finds busy
    // already false.
    const bool done = m_model.connect(wait, idle);
    // The registration list is redrawn whether or not the connect finished; only a done connect
    // closes the window.
    showEntries();
    if (done)
        accept();
}

} // namespace nuv
