#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include "app/forum_ref.h"

namespace nuv
{

struct AppContext;

// A forum that a patrol on some day will visit.
struct PlannedForum {
    ForumRef forum;
    bool twoStep = false; // indexed first, its base notes chosen afterwards
};

// The patrols of one month as the schedule plans them, for the calendar.
struct PatrolMonth {
    int year = 0;
    int month = 0;
    // Day of the month -> the forums patrolled that day, in forum.dat order.
    QMap<int, QList<PlannedForum>> days;
    // The first day from today on that has a forum to patrol, wherever it falls; invalid when
    // no forum has a day.
    QDate nextPatrol;
};

// Walks each forum of forum.dat through its rule, the same arithmetic a patrol uses to advance
// it: a forum whose next date has come is due today, and every day its rule gives after that is
// a patrol day. Days before today are never planned (the past is what was patrolled, not what
// will be). A forum without a rule or a next date has no day; a monthly forum with its leftover
// schedule file only its next date, as a patrol would not move it. An unreadable forum.dat
// plans nothing.
PatrolMonth PlanPatrolMonth(const AppContext &ctx, int year, int month);

// The text that names a day's forums: "(code)name" joined by "、", two-step forums marked.
QString PlannedForumsText(const QList<PlannedForum> &forums);

} // namespace nuv
