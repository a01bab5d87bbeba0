#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "schedule/forum_schedule.h"

namespace nuv
{

struct AppContext;

// junkaisetting "巡回設定" without its widgets: a forum's access method and day rule.
class ScheduleSetting
{
public:
    explicit ScheduleSetting(AppContext &ctx);

    // Opening: with no forum registered, tells so and opens forumtoroku; the forum list then
    // stays empty and the method frame disabled. Otherwise fills the list and shows its first
    // forum. False when there is no forum to show.
    bool open();

    QStringList forums;          // cmbforum, sorted
    QList<ForumRef> forumRefs;   // the forum of each item of `forums`
    int current = -1;            // the forum shown
    ShownSchedule shown;         // what the frames show
    bool methodEnabled = false;  // frmhoho and its three options
    bool dayRuleEnabled = false; // frmsc's day options
    bool listEnabled = false;    // lstsc
    QStringList listItems;       // lstsc
    QList<bool> listSelected;    // lstsc, one per item

    // Choosing a forum in cmbforum: saves the rule on screen for the forum it was shown for,
    // then shows the chosen one.
    void selectForum(int index);
    // optall / optbase / optnone.
    void chooseMethod(AccessMethod method);
    // optdaily / optweekly / optmonthly; weekly and monthly refill the list, nothing selected.
    void chooseKind(DayKind kind);
    // A click in lstsc.
    void setListItem(int index, bool selected);
    // swok "終了(&E)": saves the shown rule; true when the dialog may close.
    bool finish();

private:
    bool save();
    void show(int index);
    void fillList();
    void recompute();

    AppContext &m_ctx;
    bool m_savedOnce = false;
};

} // namespace nuv
