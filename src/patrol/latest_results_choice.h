#pragma once

#include <QList>
#include <QString>

#include "app/forms.h"
#include "patrol/latest_results.h"

namespace nuv
{

struct AppContext;

// One row of frmnewrept's list: the source's key, its label (the forum's name, or the text of
// mail and information) and its kept file.
struct LatestResultRow {
    QString key;
    QString label;
    QString path;
    QString text; // as listed: "(" + key + ")" + forum name, or the text of mail / information
};

// How frmnewrept was left: by 取消 (or 指定 without a row), after which it is not shown
// again; or by closing the window, after which the caller shows it again.
enum class LatestResultsEnd { Left, Closed };

// frmnewrept "最新のアクセス結果を参照": the sources with captures not looked at yet.
class LatestResultsChoice
{
public:
    explicit LatestResultsChoice(AppContext &ctx);

    // Fills the list from newrept.dat (sorted); says so when there is nothing.
    void load();
    QList<LatestResultRow> lstnewrept;
    int current = -1; // the current row; -1: none

    // 指定 or a double click on `row`: false when no row is current (the list is left), and the
    // dialog closes; otherwise the source's values are set (CurrentForumCode, CurrentForumName,
    // ReaderLogPath) and the dialog is to hide while openChosen() runs.
    bool choose(int row);
    // Opens the chosen source's reader and takes its line off newrept.dat; the list is then
    // shown again.
    void openChosen();
    // 取消: the list is left.
    void cancel() { m_left = true; }
    // How the list ended: Left after cancel() or choose() without a row, else Closed.
    LatestResultsEnd result() const
    {
        return m_left ? LatestResultsEnd::Left : LatestResultsEnd::Closed;
    }

private:
    AppContext &m_ctx;
    QString m_key;
    bool m_left = false;
};

template <> struct FormIo<Form::frmnewrept> {
    using Input = NoInput;
    using Result = LatestResultsEnd;
};

} // namespace nuv
