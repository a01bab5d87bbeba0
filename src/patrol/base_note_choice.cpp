/*
 * Implements the base-note choice model and the base-note number model behind the basenoset form.
 * In BaseNoteSelection, forums, rows and selected are parallel lists. load sorts the forums and
 * shows the first, and fill rebuilds rows and selected together for the current forum. Every
 * switch of forum, access and cancel save the shown forum's choice before anything else happens.
 */
#include "patrol/base_note_choice.h"

#include <QPair>

#include <algorithm>

#include "app/app_context.h"
#include "app/number_text.h"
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
    // Everything is reset first, so an empty forum list leaves shownForum at -1 and current empty.
    // save and chooseNumber read that as no forum shown.
    current.clear();
    shownForum = -1;
    rows.clear();
    selected.clear();
    forums = BaseNoteChoiceForums(m_ctx);
    // In the order of the texts shown, as a sorted list box would have them.
    std::stable_sort(forums.begin(), forums.end(), [](const ForumRef &a, const ForumRef &b) {
        // The sort is stable, so forums whose shown texts differ only by case keep the order in
        // which BaseNoteChoiceForums returned them.
        return QString::compare(a.shown(), b.shown(), Qt::CaseInsensitive) < 0;
    });
    if (forums.isEmpty())
        return;
    shownForum = 0;
    current = forums.first().code;
    fill();
}

void BaseNoteSelection::fill()
{
    // BaseNoteChoiceItems fills marks alongside the rows it returns. marks.value(i) reads false
    // for any row beyond the end of marks.
    QList<bool> marks;
    const QList<BaseNoteItem> listed = BaseNoteChoiceItems(m_ctx, current, marks);
    // A row and its mark are sorted as one pair, so each mark stays with its own row.
    QList<QPair<BaseNoteItem, bool>> pairs;
    for (qsizetype i = 0; i < listed.size(); ++i)
        pairs.append({listed[i], marks.value(i)});
    // In the order of the texts shown, as a sorted list box would have them.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first.text, b.first.text, Qt::CaseInsensitive) < 0;
    });
    rows.clear();
    selected.clear();
    for (const auto &[row, on] : pairs) {
        rows << row;
        selected << on;
    }
}

QStringList BaseNoteSelection::items() const
{
    QStringList texts;
    for (const BaseNoteItem &row : rows)
        texts << row.text;
    return texts;
}

QStringList BaseNoteSelection::forumItems() const
{
    QStringList texts;
    for (const ForumRef &f : forums)
        texts << f.shown();
    return texts;
}

QList<BaseNoteItem> BaseNoteSelection::chosenRows() const
{
    QList<BaseNoteItem> chosen;
    // selected.value(i) reads false where selected is shorter than rows.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (selected.value(i))
            chosen << rows[i];
    return chosen;
}

QStringList BaseNoteSelection::chosenItems() const
{
    QStringList texts;
    for (const BaseNoteItem &row : chosenRows())
        texts << row.text;
    return texts;
}

void BaseNoteSelection::save(bool jnkOnly)
{
    // With no forum shown there is nothing to save.
    if (!current.isEmpty())
        SaveBaseNoteChoice(m_ctx, current, chosenRows(), jnkOnly);
}

void BaseNoteSelection::selectForum(int index)
{
    if (index < 0 || index >= forums.size())
        return;
    const QString code = forums[index].code;
    shownForum = index;
    // The first forum picked after an empty load is only recorded: nothing is saved and the
    // listing is not filled.
    if (current.isEmpty()) {
        current = code;
        return;
    }
    // This save runs even when the same forum is picked again. It has to come before fill, which
    // replaces selected.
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
    const std::optional<qint64> number = OpenForm<Form::basenoset>(m_ctx, current);
    if (!number || *number <= 0)
        return -1;
    const qint64 n = *number;
    // Selects every row carrying the number and returns the first index. Rows with numbers 5, 12,
    // 12 and n = 12 give rows 1 and 2 selected and a return of 1.
    auto selectAll = [&] {
        int first = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].number == n) {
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
    // The typed item goes after every row whose text compares lower or equal, case-insensitively,
    // so the listing stays sorted. Texts "a", "c" with a typed "b" give at = 1.
    const BaseNoteItem typed = TypedBaseNoteItem(m_ctx, current, n);
    qsizetype at = 0;
    while (at < rows.size() &&
           QString::compare(rows[at].text, typed.text, Qt::CaseInsensitive) <= 0)
        ++at;
    rows.insert(at, typed);
    selected.insert(at, false);
    return selectAll();
}

bool BaseNoteSelection::access()
{
    save(false);
    // The plan covers all listed forums. If it cannot be written, the terminal is not started.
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
    // Cancelling saves with jnkOnly set, unlike a switch of forum or access.
    save(true);
}

// ---- basenoset ----

QString FormIo<Form::basenoset>::standalone(AppContext &ctx)
{
    // An empty code comes back when the table fails to load or has no rows.
    ForumTable table;
    if (!table.load(ctx) || table.rows.isEmpty())
        return {};
    for (const ForumEntry &e : std::as_const(table.rows))
        if (e.scheduleValue() < 0)
            return e.code;
    return table.rows.first().code;
}

BaseNoteNumber::BaseNoteNumber(AppContext &ctx, const QString &code) : m_ctx(ctx), m_code(code)
{
    QString name = ForumNameOf(ctx, m_code);
    if (name.isEmpty())
        name = QStringLiteral("フォーラム名　不明");
    forumText = name + QLatin1Char('(') + m_code + QLatin1Char(')');
}

void BaseNoteNumber::setText(const QString &text)
{
    // Only the leading whole number of the text counts.
    m_number = LeadingWhole(text);
    // A number the index cannot answer for leaves the title shown before.
    if (const std::optional<QString> title = BaseNoteTitleOf(m_ctx, m_code, m_number))
        titleText = title->isEmpty() ? QStringLiteral("ﾍﾞｰｽﾉｰﾄ名　不明") : *title;
    // Anything that gives 0 or less, such as empty text, leaves the OK button disabled.
    okEnabled = m_number > 0;
}

bool BaseNoteNumber::confirm()
{
    if (m_number > 0) {
        chosen = m_number;
        return true;
    }
    Tell(m_ctx, kNoBaseNoteNumber);
    return false;
}

} // namespace nuv
