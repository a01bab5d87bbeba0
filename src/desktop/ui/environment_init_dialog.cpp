/*
 * Shows the set-up status, computed once when the dialog opens, as one caption and status label
 * per step. Finished steps are greyed out, and an open step is shown bold in a fixed colour. The
 * check button shows the status's advice text through the prompter. The status is not recomputed
 * while the dialog is open.
 */
#include "desktop/ui/environment_init_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace nuv
{

EnvironmentInitDialog::EnvironmentInitDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmenvironmentinit, QStringLiteral("導入状況"), 3065)
{
    // The status is taken once; later changes do not show until the dialog is opened again.
    m_status = ComputeEnvironmentStatus(ctx);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmstatus"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < m_status.rows.size(); ++i) {
        const EnvironmentStatus::Row &row = m_status.rows.at(i);
        auto *caption = new QLabel(row.caption, frame);
        caption->setObjectName(QStringLiteral("lblstep%1").arg(i + 1));
        auto *state = new QLabel(row.status, frame);
        state->setObjectName(QStringLiteral("lblstate%1").arg(i + 1));
        state->setAlignment(Qt::AlignCenter);
        // Every status label is at least as wide as that status text plus 16 pixels, so the
        // centred column keeps one width.
        state->setMinimumWidth(state->fontMetrics().horizontalAdvance(QStringLiteral("未接続")) +
                               16);
        // Finished steps are disabled so the remaining ones stand out.
        const bool done = row.state == EnvironmentStatus::State::Done;
        caption->setEnabled(!done);
        state->setEnabled(!done);
        if (row.state == EnvironmentStatus::State::Open) {
            QFont f = state->font();
            f.setBold(true);
            state->setFont(f);
            state->setStyleSheet(QStringLiteral("color: #b00020;"));
        }
        grid->addWidget(caption, i, 0);
        grid->addWidget(state, i, 1);
    }
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(frame);
    lay->addLayout(
        buttonRow({{QStringLiteral("swcheck"), QStringLiteral("確認(&E)"), Role::Action,
                    [this] { showAdvice(); }, true},
                   {QStringLiteral("swcancel"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swhelp"), {}, Role::Help}}));
}

void EnvironmentInitDialog::showAdvice()
{
    // The advice comes from the status taken when the dialog opened.
    m_ctx.prompter.tell(m_status.advice, Icon::Information, QStringLiteral("NUVからの環境報告"));
}

} // namespace nuv
