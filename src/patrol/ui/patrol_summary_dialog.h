#pragma once

#include "app/ui/nuv_dialog.h"
#include "patrol/patrol_summary.h"

class QPlainTextEdit;

namespace nuv
{

// The summary of the patrol that has just ended: one line per forum, mail and what was sent,
// then what went wrong, and OK.
class PatrolsummaryDialog : public NuvDialog
{
    Q_OBJECT
public:
    PatrolsummaryDialog(AppContext &ctx, const PatrolSummary &summary, QWidget *parent = nullptr);
    std::optional<Done> formResult() const { return Done{}; }
    QString text() const;

private:
    QPlainTextEdit *m_text;
};

} // namespace nuv
