#pragma once

#include "app/ui/job_thread.h"
#include "app/ui/nuv_dialog.h"
#include "search/search_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace nuv
{

template <typename Row> class TableModel;

// frmsearch "ログの検索": words, narrowing choices and the results of a search over every
// forum, mail and notice; a chosen result opens in its reader's message window.
class FrmsearchDialog : public NuvDialog
{
    Q_OBJECT
public:
    FrmsearchDialog(AppContext &ctx, const QString &query, QWidget *parent = nullptr);

    std::optional<Done> formResult() const { return Done{}; }

    const SearchForm &model() const { return m_model; }

public Q_SLOTS:
    void search();        // 検索(&S), Enter in the word box
    void openChosen();    // 開く(&O), a double click
    void openInThreads(); // スレッドで開く(&T)
    void rebuild();       // 索引再作成(&R)
    void reject() override;

private:
    int chosenRow() const; // the result selected, as an index of the model's results; -1: none
    void takeMore();       // the next results, while the search runs
    void readInputs();
    // Runs a job that may build the index on a worker thread; the window stays alive, its
    // controls wait, and the bar counts the files.
    void runJob(const std::function<void()> &job);
    void showCount(qint64 done, qint64 total, int unit);
    void stopJob(); // キャンセル: the build stops at its next file

    SearchForm m_model;
    QLineEdit *m_query = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_forum = nullptr;
    QLineEdit *m_author = nullptr;
    QLineEdit *m_since = nullptr;
    QLineEdit *m_until = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_status = nullptr;
    TableModel<SearchRow> *m_rows = nullptr;
    QTimer *m_more = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
    ProgressRelay m_progress;
    QString m_stage;
    bool m_busy = false;
    bool m_closeAfterJob = false; // closed while the job ran
};

} // namespace nuv
