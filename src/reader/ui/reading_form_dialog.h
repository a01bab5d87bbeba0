#pragma once

#include <optional>

#include "app/ui/nuv_dialog.h"
#include "reader/reading_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace nuv
{

template <typename Row> class TableModel;

// frmreading "スレッドで読む": the forums and their notes, the note's messages as one thread,
// and the message; read by keys alone (Space, N, P, U, R, M).
class FrmreadingDialog : public NuvDialog
{
    Q_OBJECT
public:
    FrmreadingDialog(AppContext &ctx, const ReadingPlace &place, QWidget *parent = nullptr);
    ~FrmreadingDialog() override;

    std::optional<Done> formResult() const { return Done{}; }
    const ReadingForm &model() const { return m_model; }

public Q_SLOTS:
    void pageOrNextUnread(); // Space
    void next();             // N
    void previous();         // P
    void toggleUnread();     // U
    void respond();          // R
    void mail();             // M
    void markThreadRead();
    void markForumRead();
    void filter();       // the search box and the author box
    bool prepareIndex(); // for the search box: off the window's thread, behind a wait
    // The store changed under the window (a patrol filed): read it again where the reader is.
    void storeChanged();

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

public:
    void setVisible(bool visible) override;

private:
    void buildTree();
    // The tree, the list and the text follow the model's position; the tree's counts of every
    // note, or of the position's note and forum only.
    void showPosition(bool allCounts = false);
    void showThread(int forum, int thread);
    void refreshCounts(int onlyForum = -1, int onlyThread = -1);
    void chooseInTree(QTreeWidgetItem *item);
    void chooseInList();
    void scheduleSave();
    void saveLayout();

    ReadingForm m_model;
    QTreeWidget *m_tree = nullptr;
    QTableView *m_list = nullptr;
    TableModel<int> *m_rows = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLineEdit *m_search = nullptr;
    QLineEdit *m_author = nullptr;
    QLabel *m_status = nullptr;
    QCheckBox *m_afterPatrol = nullptr;
    QSplitter *m_panes = nullptr;  // the tree beside the thread
    QSplitter *m_thread = nullptr; // the thread's list over the message
    QTimer *m_save = nullptr;
    int m_shownForum = -1;
    int m_shownThread = -1;
    bool m_following = false; // the views are being set from the model
    bool m_sized = false;     // sized once, at the first showing
};

} // namespace nuv
