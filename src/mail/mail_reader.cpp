/*
 * Holds the window-free logic of the mail and notice readers, all sharing ctx.reader. MonthChoice
 * lists a directory's month files and, once one is chosen, stores its path in ReaderLogPath.
 * MailChoice builds ReceivedMailList from that file and makes the chosen entry current before
 * opening the display form. MailDisplay copies the current entry of the same list and moves its
 * 1-based position. Notices use the same ReceivedMailList, filled by BuildNoticeList instead of
 * BuildReceivedMailList.
 */
#include "mail/mail_reader.h"

#include "app/app_context.h"
#include "mail/info_log.h"
#include "mail/mail_log.h"

namespace nuv
{

namespace
{

// The newest file of the mail (notice) directory becomes ReaderLogPath; with `display`, its
// entries are listed and the last one is current.
NoInput StandaloneReader(AppContext &ctx, bool mail, bool display)
{
    const QString dir = mail ? MailDirectory(ctx) : InfoDirectory(ctx);
    const QString latest = mail ? kMailCaptureName : kInfoCaptureName;
    const QList<MonthEntry> months = MonthList(dir, latest);
    // With no month file at all, ReaderLogPath keeps whatever it held before.
    if (!months.isEmpty())
        ctx.reader.ReaderLogPath = months.last().path;
    if (display) {
        if (mail)
            BuildReceivedMailList(ctx);
        else
            BuildNoticeList(ctx);
    }
    // current is 1-based, so count() makes the last entry current; an empty list gives 0, which
    // MailDisplay treats as no entry shown. Without display the list is not rebuilt here, so
    // count() is that of the list already held.
    ctx.reader.ReceivedMailList.current = ctx.reader.ReceivedMailList.count();
    return {};
}

} // namespace

NoInput FormIo<Form::mailsel>::standalone(AppContext &ctx)
{
    return StandaloneReader(ctx, true, false);
}

NoInput FormIo<Form::syssel>::standalone(AppContext &ctx)
{
    return StandaloneReader(ctx, false, false);
}

NoInput FormIo<Form::mailshow>::standalone(AppContext &ctx)
{
    return StandaloneReader(ctx, true, true);
}

NoInput FormIo<Form::sysshow>::standalone(AppContext &ctx)
{
    return StandaloneReader(ctx, false, true);
}

MonthChoice::MonthChoice(AppContext &ctx, QString dir, QString latestFileName)
    : m_ctx(ctx), m_dir(std::move(dir)), m_latest(std::move(latestFileName))
{
    for (const MonthEntry &month : MonthList(m_dir, m_latest)) {
        items << month.item;
        m_paths << month.path;
    }
    // An empty listing gives -1, meaning no row is selected.
    selected = int(items.size()) - 1;
}

MonthChoice MonthChoice::forMail(AppContext &ctx)
{
    return MonthChoice(ctx, MailDirectory(ctx), kMailCaptureName);
}

MonthChoice MonthChoice::forNotices(AppContext &ctx)
{
    return MonthChoice(ctx, InfoDirectory(ctx), kInfoCaptureName);
}

bool MonthChoice::choose(int index)
{
    // QList::value yields an empty path for -1 or any index out of range, which ChooseMonthFile
    // answers with its message and false.
    if (!ChooseMonthFile(m_ctx, m_paths.value(index)))
        return false;
    chosen = Done{};
    return true;
}

MailChoice::MailChoice(AppContext &ctx, Kind kind) : m_ctx(ctx), m_kind(kind)
{
}

void MailChoice::load()
{
    MailList &list = m_ctx.reader.ReceivedMailList;
    if (m_kind == Kind::ReceivedMail) {
        BuildReceivedMailList(m_ctx);
        items = MailListItems(list);
    } else {
        BuildNoticeList(m_ctx);
        items = NoticeListItems(list);
    }
    selected = int(items.size()) - 1;
}

bool MailChoice::choose(int index)
{
    const bool chosen =
        m_kind == Kind::ReceivedMail ? ChooseMail(m_ctx, index) : ChooseNotice(m_ctx, index);
    if (!chosen)
        return false;
    if (m_kind == Kind::ReceivedMail)
        OpenForm<Form::mailshow>(m_ctx);
    else
        OpenForm<Form::sysshow>(m_ctx);
    return true;
}

MailDisplay::MailDisplay(AppContext &ctx) : m_ctx(ctx)
{
    refresh();
}

void MailDisplay::refresh()
{
    const MailList &list = m_ctx.reader.ReceivedMailList;
    // Only a current inside 1..count() is read; anything else clears every field and disables all
    // three buttons.
    const bool shown = list.current >= 1 && list.current <= list.count();
    if (shown) {
        const MailEntry &e = list.at(list.current);
        subject = e.subject;
        senderId = e.senderId;
        senderName = e.senderName;
        body = e.body;
    } else {
        subject.clear();
        senderId.clear();
        senderName.clear();
        body.clear();
    }
    canGoBack = shown && HasPreviousMail(list);
    canGoForward = shown && HasNextMail(list);
    canReply = shown && m_ctx.hasForm(Form::mailmake);
}

void MailDisplay::back()
{
    // The flags set by the last refresh keep current inside the list, so it never steps below the
    // first mail or past the last.
    if (!canGoBack)
        return;
    --m_ctx.reader.ReceivedMailList.current;
    refresh();
}

void MailDisplay::next()
{
    if (!canGoForward)
        return;
    ++m_ctx.reader.ReceivedMailList.current;
    refresh();
}

void MailDisplay::reply()
{
    if (!canReply)
        return;
    // Without a current mail the composer opens empty, as a new mail.
    OpenForm<Form::mailmake>(m_ctx, MailReplyRequest(m_ctx).value_or(MailRequest{}));
}

} // namespace nuv
