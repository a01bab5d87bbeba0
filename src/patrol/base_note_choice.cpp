#include "patrol/base_note_choice.h"

#include <QPair>

#include <algorithm>

#include "app/app_context.h"
#include "app/helpers.h"
#include "app/titles.h"
#include "forumlog/log_format.h"
#include "patrol/index_capture.h"
#include "patrol/patrol_messages.h"
#include "patrol/session.h"
#include "registry/forum_settings.h"
#include "registry/forum_table.h"

namespace nuv
{

// ---- junkaiset ----

void BaseNoteSelection::load()
{
    current.clear();
    shownForum = -1;
    items.clear();
    selected.clear();
    forums = BaseNoteChoiceForums(m_ctx);
    SortListItems(forums);
    if (forums.isEmpty())
        return;
    shownForum = 0;
    current = ForumCodeOf(forums.first());
    fill();
}

void BaseNoteSelection::fill()
{
    QList<bool> marks;
    const QStringList rows = BaseNoteChoiceItems(m_ctx, current, marks);
    QList<QPair<QString, bool>> pairs;
    for (qsizetype i = 0; i < rows.size(); ++i)
        pairs.append({rows[i], marks.value(i)});
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    items.clear();
    selected.clear();
    for (const auto &[text, on] : pairs) {
        items << text;
        selected << on;
    }
}

QStringList BaseNoteSelection::chosenItems() const
{
    QStringList chosen;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (selected.value(i))
            chosen << items[i];
    return chosen;
}

void BaseNoteSelection::save(bool jnkOnly)
{
    if (!current.isEmpty())
        SaveBaseNoteChoice(m_ctx, current, chosenItems(), jnkOnly);
}

void BaseNoteSelection::selectForum(int index)
{
    if (index < 0 || index >= forums.size())
        return;
    const QString code = ForumCodeOf(forums[index]);
    shownForum = index;
    if (current.isEmpty()) {
        current = code;
        return;
    }
    save(false);
    if (code != current) {
        current = code;
        fill();
    }
}

void BaseNoteSelection::setSelected(int row, bool on)
{
    if (row >= 0 && row < selected.size())
        selected[row] = on;
}

int BaseNoteSelection::chooseNumber()
{
    // Without a forum shown there is no listing to choose into.
    if (current.isEmpty())
        return -1;
    m_ctx.dialog.CurrentForumCode = current;
    m_ctx.dialog.StatusFlag = 0;
    m_ctx.openForm(Form::basenoset);
    if (m_ctx.dialog.StatusFlag != 0)
        return -1;
    const qint64 n = LeadingWhole(m_ctx.dialog.DialogArgs[1]);
    if (n <= 0)
        return -1;
    auto selectAll = [&] {
        int first = -1;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (NoteNumberOf(items[i]) == n) {
                selected[i] = true;
                if (first < 0)
                    first = static_cast<int>(i);
            }
        }
        return first;
    };
    int first = selectAll();
    if (first >= 0)
        return first;
    const QString typed = TypedBaseNoteItem(m_ctx, current, n);
    qsizetype at = 0;
    while (at < items.size() && QString::compare(items[at], typed, Qt::CaseInsensitive) <= 0)
        ++at;
    items.insert(at, typed);
    selected.insert(at, false);
    return selectAll();
}

bool BaseNoteSelection::access()
{
    save(false);
    if (!WriteSecondStepPlan(m_ctx, forums, current))
        return false;
    if (!StartTerminal(m_ctx)) {
        ShowTerminalStartFailure(m_ctx);
        return false;
    }
    return true;
}

void BaseNoteSelection::cancel()
{
    save(true);
}

// ---- basenoset ----

BaseNoteNumber::BaseNoteNumber(AppContext &ctx) : m_ctx(ctx), m_code(ctx.dialog.CurrentForumCode)
{
    QString name = ForumNameOf(ctx, m_code);
    if (name.isEmpty())
        name = QStringLiteral("フォーラム名　不明");
    forumText = name + QLatin1Char('(') + m_code + QLatin1Char(')');
}

void BaseNoteNumber::setText(const QString &text)
{
    m_ctx.dialog.StatusFlag = 0;
    m_number = LeadingWhole(text);
    const QString title = BaseNoteTitleOf(m_ctx, m_code, m_number);
    if (m_ctx.dialog.StatusFlag == 0)
        titleText = title.isEmpty() ? QStringLiteral("ﾍﾞｰｽﾉｰﾄ名　不明") : title;
    okEnabled = m_number > 0;
}

bool BaseNoteNumber::confirm()
{
    m_ctx.dialog.StatusFlag = 0;
    if (m_number > 0) {
        m_ctx.dialog.DialogArgs[1] = QString::number(m_number);
        return true;
    }
    Tell(m_ctx, kNoBaseNoteNumber);
    return false;
}

void BaseNoteNumber::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
}

} // namespace nuv
