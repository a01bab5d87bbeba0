/*
 * Holds the patrol choice's two lists, the one-step forums and the base-note (two-step) forums,
 * and turns them into a plan for the terminal. load() fills both lists from the forums the
 * schedule makes due. The add, remove and unread-date methods keep each list sorted through
 * InsertSorted and return the index the window should select. access() and timedStart() write the
 * plan through WritePatrolPlan and then start the terminal, either at once or through the
 * starttime form.
 */
#include "patrol/patrol_choice.h"

#include "app/app_context.h"
#include "app/message.h"
#include "app/titles.h"
#include "patrol/patrol_flows.h"
#include "patrol/patrol_messages.h"
#include "patrol/phone_book.h"
#include "patrol/session.h"
#include "platform/paths.h"
#include "registry/forum_choice.h"
#include "registry/forum_table.h"
#include "schedule/calendar_choice.h"
#include "schedule/start_time_choice.h"

namespace nuv
{

// A linear scan stops at the first item whose text compares greater, ignoring case, so a new item
// goes after any equal ones. For example, inserting "b" into ["A","B","c"] passes "A" and "B"
// (equal), stops at "c" and returns 2.
int InsertSorted(QList<PatrolForum> &list, const PatrolForum &forum)
{
    const QString text = forum.text();
    qsizetype at = 0;
    while (at < list.size() && QString::compare(list.at(at).text(), text, Qt::CaseInsensitive) <= 0)
        ++at;
    list.insert(at, forum);
    return static_cast<int>(at);
}

PatrolChoice::PatrolChoice(AppContext &ctx) : m_ctx(ctx)
{
}

bool PatrolChoice::load()
{
    lastCallText = LastCallTime(m_ctx);
    // Returns before the lists are cleared, so they keep whatever they held.
    if (!FileExists(ForumTable::path(m_ctx))) {
        m_ctx.prompter.tell(
            QStringLiteral("フォーラム情報がまだ登録されていません。「設定－フォーラム登録」で"
                           "フォーラム登録を行ってください。今はちょうど気分がいいから画面を出して"
                           "上げますね。"),
            Icon::Exclamation, kTitleKindness);
        m_ctx.openForm(Form::forumtoroku);
        return false;
    }
    const DueForums due = CollectDueForums(m_ctx);
    // Both lists are cleared first, so loading again does not duplicate items.
    forums.clear();
    baseNotes.clear();
    for (const PatrolForum &forum : due.oneStep)
        InsertSorted(forums, forum);
    for (const PatrolForum &forum : due.twoStep)
        InsertSorted(baseNotes, forum);
    if (due.isEmpty())
        Tell(m_ctx, kNothingDue);
    return true;
}

bool PatrolChoice::listed(const QString &code) const
{
    // A code counts as listed if it is in either list, so a forum cannot be both a one-step and a
    // two-step item.
    for (const QList<PatrolForum> *list : {&forums, &baseNotes})
        for (const PatrolForum &f : *list)
            if (f.forum.code == code)
                return true;
    return false;
}

int PatrolChoice::addTo(QList<PatrolForum> &list)
{
    if (!m_ctx.hasForm(Form::FRMSET))
        return -1;
    const std::optional<ForumRef> forum = OpenForm<Form::FRMSET>(m_ctx);
    if (!forum)
        return -1;
    // The chosen forum becomes the dialog's current forum even when it is then refused as already
    // listed.
    m_ctx.dialog.setCurrentForum(*forum);
    if (listed(forum->code)) {
        m_ctx.prompter.tell(QStringLiteral("このフォーラムは既に巡回指定されています。"),
                            Icon::Information, kTitleRequest);
        return -1;
    }
    // The added item starts with no unread date.
    return InsertSorted(list, {*forum, {}});
}

int PatrolChoice::addForum()
{
    return addTo(forums);
}

int PatrolChoice::addBaseNoteForum()
{
    return addTo(baseNotes);
}

bool PatrolChoice::removeFrom(QList<PatrolForum> &list, int selected)
{
    if (selected < 0 || selected >= list.size()) {
        m_ctx.prompter.tell(QStringLiteral("削除する巡回フォーラムが指定されていません。"),
                            Icon::Exclamation, kTitleComplaint);
        return false;
    }
    list.removeAt(selected);
    return true;
}

bool PatrolChoice::removeForum(int selected)
{
    return removeFrom(forums, selected);
}

bool PatrolChoice::removeBaseNoteForum(int selected)
{
    return removeFrom(baseNotes, selected);
}

int PatrolChoice::toggleUnreadDate(int selected)
{
    if (selected < 0 || selected >= forums.size()) {
        m_ctx.prompter.tell(QStringLiteral("フォーラムが指定されていません。"), Icon::Information,
                            kTitleComplaint);
        return -1;
    }
    // The item is taken out and reinserted because its text, which includes the date, decides its
    // place. A set date is cleared. With no date, scheduleshow is offered with today; if it
    // returns nothing, the item goes back unchanged.
    PatrolForum forum = forums.takeAt(selected);
    if (forum.unreadSince.isValid())
        forum.unreadSince = QDate();
    else if (const auto date = OpenForm<Form::scheduleshow>(m_ctx, m_ctx.clock.now().date()))
        forum.unreadSince = *date;
    return InsertSorted(forums, forum);
}

bool PatrolChoice::writePlan()
{
    QString error;
    // The plan holds both lists and the read-check request.
    if (WritePatrolPlan(m_ctx, forums, baseNotes, readCheck, &error))
        return true;
    // A half-written plan must not reach the terminal.
    TellPlanNotWritten(m_ctx, error);
    return false;
}

bool PatrolChoice::access()
{
    // Either list may be empty, but not both.
    if (forums.isEmpty() && baseNotes.isEmpty()) {
        Tell(m_ctx, kNothingChosen);
        return false;
    }
    if (!writePlan())
        return false;
    if (!StartTerminal(m_ctx)) {
        ShowTerminalStartFailure(m_ctx);
        return false;
    }
    return true;
}

bool PatrolChoice::timedStart()
{
    if (forums.isEmpty()) {
        Tell(m_ctx, kNothingChosen);
        return false;
    }
    // Any base-note forum refuses the timed start before anything is written.
    if (!baseNotes.isEmpty()) {
        m_ctx.prompter.tell(QStringLiteral("2ｽﾃｯﾌﾟｱｸｾｽは予約実行では使えません。"),
                            Icon::Information, kTitleComplaint);
        return false;
    }
    if (!writePlan())
        return false;
    // The sleeping window starts the terminal at the set time.
    return OpenHandingOverSession(m_ctx, [this] { OpenForm<Form::starttime>(m_ctx); });
}

} // namespace nuv
