/*
 * Keeps the forum schedule window's state apart from its widgets: the sorted forum list, the
 * schedule shown for the current forum, and which frames are enabled. open() resets everything and
 * loads the forums. selectForum() saves the shown schedule before show() loads the next one. Each
 * choice handler changes `shown` and then calls recompute(). The method frame is enabled only when
 * a forum is shown, the day frame only when the method is not None, and the list only when the day
 * frame is enabled and has items.
 */
#include "schedule/schedule_setting.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/forms.h"

namespace nuv
{

ScheduleSetting::ScheduleSetting(AppContext &ctx) : m_ctx(ctx)
{
}

bool ScheduleSetting::open()
{
    // Every field is reset, so a reopened dialog keeps nothing from an earlier run, and the early
    // returns below leave this empty state in place.
    forums.clear();
    forumRefs.clear();
    current = -1;
    shown = ShownSchedule{};
    methodEnabled = dayRuleEnabled = listEnabled = false;
    listItems.clear();
    listSelected.clear();
    if (!CheckScheduleForums(m_ctx)) {
        m_ctx.openForm(Form::forumtoroku);
        return false;
    }
    // The combo box lists its items sorted by their text.
    forumRefs = ScheduleForums(m_ctx);
    // The sort is stable, so forums with equal text keep the order ScheduleForums gave them.
    // `forums` and `forumRefs` must stay index-aligned, because show() looks up the ref by the
    // combo index.
    std::stable_sort(forumRefs.begin(), forumRefs.end(),
                     [](const ForumRef &a, const ForumRef &b) { return a.shown() < b.shown(); });
    for (const ForumRef &f : std::as_const(forumRefs))
        forums.append(f.shown());
    if (forums.isEmpty())
        return false;
    // shown.code is still empty here, so selectForum saves nothing before showing the first forum.
    selectForum(0);
    return true;
}

void ScheduleSetting::selectForum(int index)
{
    // Before the first forum is shown there is nothing on screen to save.
    if (!shown.code.isEmpty())
        save();
    show(index);
}

void ScheduleSetting::show(int index)
{
    current = index;
    shown = ShownSchedule{};
    dayRuleEnabled = listEnabled = false;
    listItems.clear();
    listSelected.clear();
    // An out-of-range index or a failed load leaves an empty schedule with every frame disabled.
    if (index < 0 || index >= forums.size() || !ShowForumItem(m_ctx, forumRefs.at(index), shown)) {
        shown = ShownSchedule{};
        methodEnabled = false;
        return;
    }
    methodEnabled = true;
    dayRuleEnabled = shown.method != AccessMethod::None;
    fillList();
    // The day flags are 1-based: list row 0 reads weekdays[1] (or monthDays[1]), so row i reads
    // element i + 1.
    if (shown.kind == DayKind::Weekly) {
        for (int i = 0; i < listSelected.size(); ++i)
            listSelected[i] = shown.weekdays[i + 1];
    } else if (shown.kind == DayKind::Monthly) {
        for (int i = 0; i < listSelected.size(); ++i)
            listSelected[i] = shown.monthDays[i + 1];
    }
}

void ScheduleSetting::fillList()
{
    switch (shown.kind) {
    case DayKind::Weekly:
        listItems = WeekdayListItems();
        break;
    case DayKind::Monthly:
        listItems = MonthDayListItems();
        break;
    default:
        listItems.clear();
        break;
    }
    // A new list starts with nothing selected. show() copies the stored flags in afterwards, while
    // chooseKind leaves them clear.
    listSelected = QList<bool>(listItems.size(), false);
    listEnabled = dayRuleEnabled && !listItems.isEmpty();
}

void ScheduleSetting::recompute()
{
    // The flags are rebuilt from scratch so that a deselected row clears its day. The bound checks
    // skip any row that has no array element.
    shown.weekdays = {};
    shown.monthDays = {};
    for (int i = 0; i < listSelected.size(); ++i) {
        if (!listSelected.at(i))
            continue;
        if (shown.kind == DayKind::Weekly && i + 1 < int(shown.weekdays.size()))
            shown.weekdays[i + 1] = true;
        else if (shown.kind == DayKind::Monthly && i + 1 < int(shown.monthDays.size()))
            shown.monthDays[i + 1] = true;
    }
    // The next date is recomputed against today's date after every change, so the frame always
    // shows the rule being edited.
    shown.nextDate = DialogNextDate(shown, m_ctx.clock.today());
}

void ScheduleSetting::chooseMethod(AccessMethod method)
{
    if (!methodEnabled)
        return;
    shown.method = method;
    dayRuleEnabled = method != AccessMethod::None;
    // Daily has no list, so the list stays disabled even when a method is chosen.
    listEnabled = dayRuleEnabled && !listItems.isEmpty() && shown.kind != DayKind::Daily;
    recompute();
}

void ScheduleSetting::chooseKind(DayKind kind)
{
    if (!dayRuleEnabled)
        return;
    shown.kind = kind;
    fillList();
    recompute();
}

void ScheduleSetting::setListItem(int index, bool selected)
{
    if (!listEnabled || index < 0 || index >= listSelected.size())
        return;
    listSelected[index] = selected;
    recompute();
}

bool ScheduleSetting::save()
{
    // With nothing shown (no forum, or a failed load), the save counts as done, so switching
    // forums and closing can proceed.
    if (shown.code.isEmpty())
        return true;
    return SaveShownSchedule(m_ctx, shown, m_savedOnce);
}

bool ScheduleSetting::finish()
{
    return save();
}

} // namespace nuv
