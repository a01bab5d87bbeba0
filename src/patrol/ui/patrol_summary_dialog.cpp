#include "patrol/ui/patrol_summary_dialog.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace nuv
{

PatrolsummaryDialog::PatrolsummaryDialog(AppContext &ctx, const PatrolSummary &summary,
                                         QWidget *parent)
    : NuvDialog(ctx, parent, Form::patrolsummary, kPatrolSummaryCaption, 0)
{
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtsummary"));
    m_text->setReadOnly(true);
    // Each line says one thing; a wrapped line still reads as one.
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setPlainText(summary.lines().join(QLatin1Char('\n')));
    const QFontMetrics fm = settingsFontMetrics();
    const int lines = std::clamp(int(summary.lines().size()) + 1, 6, 16);
    // Never more than leaves the window room on a 1024x768 screen; longer lines wrap.
    m_text->setMinimumSize(std::min(fm.horizontalAdvance(QChar(0x3042)) * 34, 860),
                           std::min(fm.lineSpacing() * lines + 2 * m_text->frameWidth() + 8, 480));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(
        buttonRow({{QStringLiteral("swok"), QStringLiteral("OK"), Role::Accept, {}, true}}));
}

QString PatrolsummaryDialog::text() const
{
    return m_text->toPlainText();
}

} // namespace nuv
