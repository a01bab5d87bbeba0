#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/forms.h"
#include "patrol/patrol_plan.h"

namespace nuv
{

struct AppContext;

// junkaicmnt "今回巡回する内容" without its window. It opens forumtoroku (forum registration),
// FRMSET (the forum to add), scheduleshow (the unread day) and starttime (the timed start); a
// form the program does not have is skipped.
class PatrolChoice
{
public:
    explicit PatrolChoice(AppContext &ctx);

    // Loading: the last call time, the due forums. False when forum.dat is
    // missing (after the message and the registration dialog): the dialog stops loading.
    bool load();

    QString lastCallText;         // lblpastdate
    QList<PatrolForum> forums;    // lstforum, kept sorted by text
    QList<PatrolForum> baseNotes; // lstbasenote, kept sorted by text
    bool readCheck = false;       // swmail pressed (and disabled)

    // swaddfrm / swaddbase. The index of the added item, or -1.
    int addForum();
    int addBaseNoteForum();
    // swdeltfrm / swdeltbase with the selected row (-1: none). True when one was removed.
    bool removeForum(int selected);
    bool removeBaseNoteForum(int selected);
    // swdatefrm with the selected row of lstforum (-1: none). The item's new index, or -1.
    int toggleUnreadDate(int selected);
    // swmail.
    void requestReadCheck() { readCheck = true; }

    // swaccess: writes the plan and starts the terminal. True when the terminal runs: the
    // dialog then closes and the flow that opened it runs the session (RunPatrolFromMenu).
    // False keeps it open.
    bool access();
    // swaccesstime: writes the plan and opens the timed start. True when the timed start started
    // the terminal: the dialog then closes and the session follows, as after access(); false
    // keeps it open.
    bool timedStart();
    // swcan: the patrol is given up, and the latest results do not follow.
    void cancel() { m_cancelled = true; }
    // Done unless cancelled (the window's frame only closes it).
    std::optional<Done> result() const
    {
        return m_cancelled ? std::nullopt : std::optional<Done>(Done{});
    }

private:
    bool listed(const QString &code) const;
    int addTo(QList<PatrolForum> &list);
    bool removeFrom(QList<PatrolForum> &list, int selected);
    bool writePlan();

    AppContext &m_ctx;
    bool m_cancelled = false;
};

// Gone on (not cancelled): the latest results may follow.
template <> struct FormIo<Form::junkaicmnt> : GoesOnOrCancels {
};

// Inserts a forum into a list kept sorted by its text (in either case); its index.
int InsertSorted(QList<PatrolForum> &list, const PatrolForum &forum);

} // namespace nuv
