/*
 * Builds a reader window. Search and author boxes sit on top, a forum and note tree beside a
 * message table over the message text, and a status line below. A ReadingForm model holds the
 * forums, their threads and the current position. Each key or click asks the model to move or
 * mark, and showPosition then brings the tree, table and text to the model's position; m_following
 * keeps the widgets' own change signals from feeding back into the model meanwhile. The table's
 * rows are indexes into the shown thread's messages. Marks are saved by a 300 ms single-shot
 * timer, on done and in the destructor.
 */
#include "reader/ui/reading_form_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/table_model.h"
#include "app/ui/job_thread.h"
#include "search/search_messages.h"

namespace nuv
{

namespace
{

// Each tree item carries its forum index and its thread index; a forum item has -1 as its thread.
constexpr int kForumRole = Qt::UserRole;
constexpr int kThreadRole = Qt::UserRole + 1;

QString CountedText(const QString &text, int unread)
{
    // Text "X" with 3 unread becomes "X（未読3）". Zero or a negative count leaves the text bare.
    return unread > 0 ? text + QStringLiteral("（未読%1）").arg(unread) : text;
}

// The wait while the search index is readied: the stage, a bar with the count, and キャンセル,
// which (like the close box) asks a build to stop at its next file; an update runs to its end.
class IndexWait : public QDialog
{
public:
    explicit IndexWait(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(parent->windowTitle());
        setWindowModality(Qt::ApplicationModal);
        PrepareWatchWindow(this, true); // the close box is キャンセル
        auto *label = new QLabel(kIndexUpdatingText, this);
        auto *bar = new QProgressBar(this);
        // A range of 0 to 0 shows a busy bar until the first step gives a count.
        bar->setRange(0, 0);
        bar->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
        m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
        // キャンセル stays off until the relay reports that the job can be cancelled.
        m_cancel->setEnabled(false);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addWidget(bar);
        layout->addWidget(m_cancel, 0, Qt::AlignRight);
        connect(m_cancel, &QPushButton::clicked, this, &IndexWait::reject);
        connect(&progress, &ProgressRelay::stageChanged, label, &QLabel::setText);
        connect(&progress, &ProgressRelay::stepped, bar,
                [bar](qint64 done, qint64 total, int unit) {
                    ShowCount(bar, done, total, ProgressCountText(done, total, ProgressUnit(unit)));
                });
        connect(&progress, &ProgressRelay::cancellableChanged, m_cancel,
                [this](bool on) { m_cancel->setEnabled(on && !progress.stopRequested()); });
    }

    ProgressRelay progress;

    // The wait does not close here; it only asks for a stop. The window goes away when
    // prepareIndex returns and destroys it.
    void reject() override
    {
        progress.requestStop();
        m_cancel->setEnabled(false);
    }

private:
    QPushButton *m_cancel;
};

} // namespace

FrmreadingDialog::FrmreadingDialog(AppContext &ctx, const ReadingPlace &place, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmreading, QStringLiteral("スレッドで読む"), 0),
      m_model(ctx, place)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *lay = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    // The labels' keys (Alt+F, Alt+A) go to their boxes.
    auto *searchLabel = new QLabel(QStringLiteral("検索(&F):"), this);
    top->addWidget(searchLabel);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtsearch"));
    m_search->setPlaceholderText(QStringLiteral("言葉でノートを絞り込む"));
    searchLabel->setBuddy(m_search);
    top->addWidget(m_search, 2);
    auto *authorLabel = new QLabel(QStringLiteral("発言者(&A):"), this);
    top->addWidget(authorLabel);
    m_author = new QLineEdit(this);
    m_author->setObjectName(QStringLiteral("txtauthor"));
    m_author->setPlaceholderText(QStringLiteral("ID かハンドル"));
    authorLabel->setBuddy(m_author);
    top->addWidget(m_author, 1);
    lay->addLayout(top);

    m_panes = new QSplitter(Qt::Horizontal, this);
    m_panes->setObjectName(QStringLiteral("splpanes"));
    m_tree = new QTreeWidget(m_panes);
    m_tree->setObjectName(QStringLiteral("trvnotes"));
    m_tree->setHeaderLabel(QStringLiteral("フォーラムとノート"));
    m_tree->setFocusPolicy(Qt::NoFocus);

    // The lambda reads m_shownForum and m_shownThread at each call, so every column function is
    // valid only while those fields name a loaded thread. This is why storeChanged empties the
    // rows before reloading.
    auto model = [this](int i) -> const ThreadMessage & {
        return m_model.forums[m_shownForum].threads[m_shownThread].messages[i];
    };
    m_rows = new TableModel<int>(
        {{QStringLiteral("未読"),
          [model](const int &i) { return model(i).unread ? QStringLiteral("●") : QString(); },
          [model](const int &i) { return QVariant(model(i).unread ? 0 : 1); }, Qt::AlignCenter, 2},
         {QStringLiteral("番号"),
          [model](const int &i) { return QString::number(model(i).response); },
          [model](const int &i) { return QVariant(model(i).response); },
          Qt::AlignRight | Qt::AlignVCenter, 4},
         {QStringLiteral("発言者"),
          [model](const int &i) { return model(i).authorId; },
          {},
          Qt::AlignLeft | Qt::AlignVCenter,
          9},
         {QStringLiteral("ハンドル"),
          [model](const int &i) { return model(i).handle; },
          {},
          Qt::AlignLeft | Qt::AlignVCenter,
          10},
         {QStringLiteral("日付"),
          [model](const int &i) { return model(i).date; },
          {},
          Qt::AlignLeft | Qt::AlignVCenter,
          10},
         {QStringLiteral("タイトル"),
          [model](const int &i) { return model(i).title; },
          {},
          Qt::AlignLeft | Qt::AlignVCenter,
          20}},
        this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("lstmessages"));
    m_list->setModel(m_rows);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSortingEnabled(true);
    // The list starts sorted by 番号 ascending.
    m_list->sortByColumn(1, Qt::AscendingOrder);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setFocusPolicy(Qt::NoFocus);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtmessage"));
    m_text->setReadOnly(true);
    m_text->setFocusPolicy(Qt::NoFocus);
    // The thread's list over the message, beside the tree: each keeps the window's full width
    // for its columns and lines, which a large font needs.
    m_thread = new QSplitter(Qt::Vertical, m_panes);
    m_thread->setObjectName(QStringLiteral("splthread"));
    m_thread->addWidget(m_list);
    m_thread->addWidget(m_text);
    m_thread->setStretchFactor(0, 2);
    m_thread->setStretchFactor(1, 3);
    m_panes->addWidget(m_tree);
    m_panes->addWidget(m_thread);
    m_panes->setStretchFactor(0, 1);
    m_panes->setStretchFactor(1, 3);
    lay->addWidget(m_panes, 1);

    auto *bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblstatus"));
    bottom->addWidget(m_status, 1);
    m_afterPatrol = new QCheckBox(QStringLiteral("巡回の後に開く(&O)"), this);
    m_afterPatrol->setObjectName(QStringLiteral("chkafterpatrol"));
    m_afterPatrol->setToolTip(
        QStringLiteral("巡回で新しいログが入ったら、このウィンドウを自動で開きます"));
    m_afterPatrol->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(m_afterPatrol);
    lay->addLayout(bottom);
    lay->addLayout(
        buttonRow({{QStringLiteral("swthreadread"), QStringLiteral("ノートを既読に(&T)"),
                    Role::Action, [this] { markThreadRead(); }},
                   {QStringLiteral("swforumread"), QStringLiteral("フォーラムを既読に(&E)"),
                    Role::Action, [this] { markForumRead(); }},
                   {QStringLiteral("swresmake"), QStringLiteral("ﾚｽﾎﾟﾝｽ(&R)"), Role::Action,
                    [this] { respond(); }},
                   {QStringLiteral("swmailmake"), QStringLiteral("ﾒｰﾙ(&M)"), Role::Action,
                    [this] { mail(); }},
                   {QStringLiteral("swclose"), QStringLiteral("閉じる(&C)"), Role::Reject}}));

    // The keys of a news reader go to the window itself: the panes and buttons take no focus
    // (a focused button would take Space), and the two boxes give it back once used.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setFocusPolicy(Qt::NoFocus);
    // The window itself takes keyboard focus so that keyPressEvent receives the reader keys.
    setFocusPolicy(Qt::StrongFocus);
    m_save = new QTimer(this);
    m_save->setSingleShot(true);
    // Each scheduleSave restarts the timer, so a burst of steps within 300 ms ends in one
    // saveMarks.
    m_save->setInterval(300);
    connectGuarded(m_save, &QTimer::timeout, [this] { m_model.saveMarks(); });
    connectGuarded(m_tree, &QTreeWidget::currentItemChanged,
                   [this](QTreeWidgetItem *item, QTreeWidgetItem *) { chooseInTree(item); });
    connectGuarded(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged,
                   [this] { chooseInList(); });
    connectGuarded(m_search, &QLineEdit::returnPressed, [this] {
        filter();
        setFocus();
    });
    connectGuarded(m_author, &QLineEdit::returnPressed, [this] {
        filter();
        setFocus();
    });

    m_model.load();
    // The box is checked before toggled is connected, so setting the loaded state does not trigger
    // saveLayout.
    m_afterPatrol->setChecked(m_model.openAfterPatrol);
    connectGuarded(m_afterPatrol, &QCheckBox::toggled, [this](bool on) {
        m_model.openAfterPatrol = on;
        saveLayout();
    });
    // The tree must exist before showPosition, which looks up the position's items in it.
    buildTree();
    showPosition();
}

void FrmreadingDialog::storeChanged()
{
    // Any save still pending is dropped before the model reloads.
    m_save->stop();
    // The list's rows are indexes into the threads about to be read anew.
    m_rows->setRows({});
    // Setting both to -1 makes the next showThread rebuild the rows even for the same forum and
    // thread.
    m_shownForum = m_shownThread = -1;
    m_text->clear();
    m_model.reload();
    buildTree();
    showPosition();
    // A narrowing that was in effect is applied again to the reloaded tree.
    if (!m_search->text().trimmed().isEmpty() || !m_author->text().trimmed().isEmpty())
        filter();
}

void FrmreadingDialog::saveLayout()
{
    // Six numbers are saved: the window's width and height, then the two pane sizes, then the two
    // thread sizes. setVisible reads them back in that order only when exactly six are stored.
    m_model.saveLayout(QList<int>{width(), height()} + m_panes->sizes() + m_thread->sizes());
}

FrmreadingDialog::~FrmreadingDialog()
{
    // Beside the main window, the window goes with it at the program's end without a close.
    m_model.saveMarks();
}

void FrmreadingDialog::setVisible(bool visible)
{
    // Only the first time the window is shown is it sized; later shows and every hide go straight
    // to the base.
    if (!visible || m_sized) {
        NuvDialog::setVisible(visible);
        return;
    }
    m_sized = true;
    // A reader wants more room than the two thirds of the screen a dialog takes by its layout:
    // the size it was left at, else most of the screen. Held as the least size while the base
    // sizes and places the window, so that it is placed at the size it opens with.
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    // The room is the screen's available area less 16 by 48. Without any screen it falls back to
    // 1000 by 700.
    const QSize room = shown ? shown->availableGeometry().size() - QSize(16, 48) : QSize(1000, 700);
    const QList<int> &sizes = m_model.layout;
    const QSize least(320, 240);
    const bool remembered = sizes.size() == 6;
    // At a large font the whole screen: every pane needs the room.
    const bool large = settingsFontMetrics().height() > 1.25 * fontMetrics().height();
    // On a 1920 by 1080 screen the room is 1904 by 1032, and a first opening at a normal font
    // gives 1713 by 825. A remembered size is kept within the least size and the room.
    const QSize wanted = remembered ? QSize(sizes[0], sizes[1]).expandedTo(least).boundedTo(room)
                         : large    ? room
                                    : QSize(room.width() * 9 / 10, room.height() * 8 / 10);
    // The wanted size serves as the least size while the base places and shows the window, then
    // the least size drops back to 320 by 240 so the user can shrink it.
    setMinimumSize(wanted);
    NuvDialog::setVisible(true);
    setMinimumSize(least);
    const int w = m_panes->width();
    const int h = m_thread->height();
    // The tree wide enough for a forum's name at its font, within a quarter to two fifths.
    const int tree = std::clamp(m_tree->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 20,
                                w / 4, w * 2 / 5);
    m_panes->setSizes(remembered ? sizes.mid(2, 2) : QList<int>{tree, w - tree});
    // A thread height of 800 splits into 320 for the list and 480 for the text.
    m_thread->setSizes(remembered ? sizes.mid(4, 2) : QList<int>{h * 2 / 5, h - h * 2 / 5});
    // The message list's rows and columns by the list's font, which the base put on it.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    const int ch = m_list->fontMetrics().horizontalAdvance(QStringLiteral("0"));
    // The last column stretches and is skipped. A 番号 column of 4 characters with a '0' of 8 pixels
    // gets 48 pixels.
    for (int c = 0; c + 1 < m_rows->columnCount(); ++c)
        m_list->setColumnWidth(c, m_rows->widthChars(c) * ch + ch * 2);
    // The current row is kept in view after the resizing.
    if (const int row = m_list->currentIndex().row(); row >= 0)
        m_list->scrollTo(m_rows->index(row, 0));
}

void FrmreadingDialog::showEvent(QShowEvent *e)
{
    NuvDialog::showEvent(e);
    // Focus goes back to the window so that the reader keys work at once.
    setFocus();
}

void FrmreadingDialog::keyPressEvent(QKeyEvent *e)
{
    void (FrmreadingDialog::*action)() = nullptr;
    // Shift is allowed as well, so N and Shift+N do the same. Any other modifier, such as Alt for
    // the labels' keys, goes to the base.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::ShiftModifier) {
        switch (e->key()) {
        case Qt::Key_Space:
            action = &FrmreadingDialog::pageOrNextUnread;
            break;
        case Qt::Key_N:
            action = &FrmreadingDialog::next;
            break;
        case Qt::Key_P:
            action = &FrmreadingDialog::previous;
            break;
        case Qt::Key_U:
            action = &FrmreadingDialog::toggleUnread;
            break;
        case Qt::Key_R:
            action = &FrmreadingDialog::respond;
            break;
        case Qt::Key_M:
            action = &FrmreadingDialog::mail;
            break;
        default:
            break;
        }
    }
    if (!action) {
        NuvDialog::keyPressEvent(e);
        return;
    }
    e->accept();
    // The key is accepted first, then the action runs guarded by the context.
    RunGuarded(m_ctx, [&] { (this->*action)(); });
}

void FrmreadingDialog::done(int result)
{
    // The pending save is replaced by an immediate one, and the layout is saved with it.
    m_save->stop();
    m_model.saveMarks();
    saveLayout();
    NuvDialog::done(result);
}

void FrmreadingDialog::buildTree()
{
    // m_following is set during the rebuild because clear and the new items can change the current
    // item, and chooseInTree must not move the model meanwhile.
    m_following = true;
    m_tree->clear();
    for (int f = 0; f < m_model.forums.size(); ++f) {
        const ReadingForm::Forum &forum = m_model.forums[f];
        auto *item = new QTreeWidgetItem(m_tree);
        item->setData(0, kForumRole, f);
        // -1 marks a forum item, which chooseInTree ignores.
        item->setData(0, kThreadRole, -1);
        QList<QTreeWidgetItem *> children;
        children.reserve(forum.threads.size());
        for (int t = 0; t < forum.threads.size(); ++t) {
            auto *child = new QTreeWidgetItem;
            child->setData(0, kForumRole, f);
            child->setData(0, kThreadRole, t);
            children << child;
        }
        item->addChildren(children);
    }
    m_following = false;
    // The new items have no text until refreshCounts fills it in.
    refreshCounts();
}

void FrmreadingDialog::refreshCounts(int onlyForum, int onlyThread)
{
    for (int f = 0; f < m_tree->topLevelItemCount(); ++f) {
        // With onlyForum set, only that forum's item and its child onlyThread are relabelled; a
        // negative onlyForum relabels every item.
        if (onlyForum >= 0 && f != onlyForum)
            continue;
        QTreeWidgetItem *item = m_tree->topLevelItem(f);
        const ReadingForm::Forum &forum = m_model.forums[f];
        // Code "ab", name "X" and 2 unread give "(ab)X（未読2）".
        item->setText(0, CountedText(QLatin1Char('(') + forum.code + QLatin1Char(')') + forum.name,
                                     forum.unread));
        for (int t = 0; t < item->childCount(); ++t) {
            if (onlyForum >= 0 && t != onlyThread)
                continue;
            const NoteThread &thread = forum.threads[t];
            item->child(t)->setText(
                0, CountedText(QString::number(thread.note) + QLatin1Char(' ') + thread.title,
                               thread.unread));
        }
    }
    // The total unread count is added to the model's status text, or shown alone when the status
    // is empty.
    m_status->setText(m_model.status.isEmpty()
                          ? QStringLiteral("未読 %1件").arg(m_model.unreadTotal())
                          : m_model.status +
                                QStringLiteral("（未読 %1件）").arg(m_model.unreadTotal()));
}

void FrmreadingDialog::showThread(int forum, int thread)
{
    // The same thread keeps its rows, so the list's sort order and selection stay as they are.
    if (forum == m_shownForum && thread == m_shownThread)
        return;
    m_shownForum = forum;
    m_shownThread = thread;
    QList<int> rows;
    if (forum >= 0 && thread >= 0) {
        // The author matches an ID regardless of case or a handle exactly; an empty box keeps
        // every message.
        const QString author = m_author->text().trimmed();
        const QList<ThreadMessage> &messages = m_model.forums[forum].threads[thread].messages;
        for (int i = 0; i < messages.size(); ++i)
            if (author.isEmpty() ||
                messages[i].authorId.compare(author, Qt::CaseInsensitive) == 0 ||
                messages[i].handle == author)
                rows << i;
    }
    m_rows->setRows(rows);
}

void FrmreadingDialog::showPosition(bool allCounts)
{
    m_following = true;
    const ReadingForm::Position p = m_model.position;
    // With no forum in the position, nothing is shown and only the counts are refreshed.
    if (p.forum >= 0) {
        QTreeWidgetItem *forumItem = m_tree->topLevelItem(p.forum);
        QTreeWidgetItem *item = forumItem ? forumItem->child(p.thread) : nullptr;
        if (item) {
            forumItem->setExpanded(true);
            m_tree->setCurrentItem(item);
            m_tree->scrollToItem(item);
        }
        showThread(p.forum, p.thread);
        // The rows' unread marks may have changed.
        if (m_rows->rowCount() > 0)
            Q_EMIT m_rows->dataChanged(m_rows->index(0, 0),
                                       m_rows->index(m_rows->rowCount() - 1, 0));
        const QList<int> &rows = m_rows->rows();
        // The position's message is an index into the thread. A message hidden by the author box
        // has no row, so the selection is cleared while its text is still shown.
        const int row = int(rows.indexOf(p.message));
        if (row >= 0) {
            m_list->selectRow(row);
            m_list->scrollTo(m_rows->index(row, 0));
        } else {
            m_list->clearSelection();
        }
        m_text->setPlainText(m_model.text);
    }
    m_following = false;
    // A step changes the marks of the message shown only: its note and forum are counted anew.
    if (allCounts || p.forum < 0)
        refreshCounts();
    else
        refreshCounts(p.forum, p.thread);
    scheduleSave();
}

void FrmreadingDialog::scheduleSave()
{
    m_save->start();
}

void FrmreadingDialog::chooseInTree(QTreeWidgetItem *item)
{
    // Changes made while following the model, a null item and forum items are all ignored.
    if (m_following || !item)
        return;
    const int f = item->data(0, kForumRole).toInt();
    const int t = item->data(0, kThreadRole).toInt();
    if (t < 0)
        return;
    // A note chosen: its first unread message, or its first.
    const NoteThread &thread = m_model.forums[f].threads[t];
    // This falls back to message 0 when no message is unread.
    int m = 0;
    for (int i = 0; i < thread.messages.size(); ++i)
        if (thread.messages[i].unread) {
            m = i;
            break;
        }
    m_model.moveTo({f, t, m});
    showPosition();
}

void FrmreadingDialog::chooseInList()
{
    if (m_following)
        return;
    // With no current row there is nothing to move to.
    const int *row = m_rows->rowAt(m_list->currentIndex());
    if (!row)
        return;
    m_model.moveTo({m_shownForum, m_shownThread, *row});
    showPosition();
}

void FrmreadingDialog::pageOrNextUnread()
{
    QScrollBar *bar = m_text->verticalScrollBar();
    // Space pages down through the text until its end, and only then moves to the next unread
    // message.
    if (bar->value() < bar->maximum()) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    }
    m_model.nextUnread();
    showPosition();
}

void FrmreadingDialog::next()
{
    m_model.next();
    showPosition();
}

void FrmreadingDialog::previous()
{
    m_model.previous();
    showPosition();
}

void FrmreadingDialog::toggleUnread()
{
    m_model.toggleUnread();
    showPosition();
}

void FrmreadingDialog::respond()
{
    m_model.respond();
}

void FrmreadingDialog::mail()
{
    m_model.mail();
}

void FrmreadingDialog::markThreadRead()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    const int f = item->data(0, kForumRole).toInt();
    const int t = item->data(0, kThreadRole).toInt();
    // With a forum item current, the whole forum is marked read.
    if (t < 0)
        m_model.markForumRead(f);
    else
        m_model.markThreadRead(f, t);
    // Many marks may have changed, so every count is refreshed.
    showPosition(true);
}

void FrmreadingDialog::markForumRead()
{
    if (QTreeWidgetItem *item = m_tree->currentItem())
        m_model.markForumRead(item->data(0, kForumRole).toInt());
    showPosition(true);
}

bool FrmreadingDialog::prepareIndex()
{
    if (m_model.indexReady())
        return true;
    // The first narrowing by words may have to build the index or bring it up to date, which
    // takes long on a large store. It runs off the window's thread behind an application-modal
    // wait: every window paints and can be moved, none takes input, so neither the main window
    // (a filing, a forum deletion) nor this one (closed, and deleted) can change what the job
    // reads while it runs.
    IndexWait wait(this);
    wait.show();
    bool ready = false;
    // The job runs guarded, so a failure inside it is handled by the context, after which ready
    // stays false.
    RunGuarded(m_ctx,
               [&] { RunOffWindowThread([&] { ready = m_model.prepareIndex(wait.progress); }); });
    // The stopped text appears only after a requested stop; any other failure leaves the status as
    // it was.
    if (!ready && wait.progress.stopRequested())
        m_status->setText(kIndexStoppedText);
    return ready;
}

void FrmreadingDialog::filter()
{
    // The shown forum is narrowed, or the first forum when none is shown.
    const int f = m_shownForum >= 0 ? m_shownForum : 0;
    QTreeWidgetItem *forumItem = m_tree->topLevelItem(f);
    if (!forumItem)
        return;
    std::optional<QSet<int>> notes;
    // Words narrow the notes only when the box holds text and the index is ready. Otherwise notes
    // stays empty and every note is shown.
    if (!m_search->text().trimmed().isEmpty() && prepareIndex())
        notes = m_model.notesHolding(f, m_search->text());
    int shown = 0;
    for (int t = 0; t < forumItem->childCount(); ++t) {
        const bool show = !notes || notes->contains(m_model.forums[f].threads[t].note);
        forumItem->child(t)->setHidden(!show);
        shown += show ? 1 : 0;
    }
    forumItem->setExpanded(true);
    if (notes)
        m_status->setText(
            QStringLiteral("「%1」を含むノート %2件").arg(m_search->text().trimmed()).arg(shown));
    // The author box narrows the thread's list.
    const int thread = m_shownThread;
    // Resetting the shown thread forces showThread to rebuild the rows with the current author
    // box.
    m_shownThread = -1;
    showThread(f, thread);
    // Selecting the position's row is held as following, so chooseInList does not move the model.
    m_following = true;
    const int row = int(m_rows->rows().indexOf(m_model.position.message));
    if (row >= 0)
        m_list->selectRow(row);
    m_following = false;
}

} // namespace nuv
