#include "patrol/ui/patrol_summary_dialog.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QScrollBar>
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
    // Never more than leaves the window room on a 1024x768 screen; longer lines wrap. The box is
    // as high as the wrapped lines need, so that the verdict, the last line, shows without a
    // scroll whenever the screen has the room.
    const int width = std::min(fm.horizontalAdvance(QChar(0x3042)) * 34, 860);
    const int textWidth = std::max(1, width - 2 * m_text->frameWidth() - 8 -
                                          m_text->verticalScrollBar()->sizeHint().width());
    int rows = 1;
    for (const QString &line : summary.lines())
        rows += std::max(1, (fm.horizontalAdvance(line) + textWidth - 1) / textWidth);
    rows = std::clamp(rows, 6, 24);
    m_text->setMinimumSize(width,
                           std::min(fm.lineSpacing() * rows + 2 * m_text->frameWidth() + 8, 600));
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
