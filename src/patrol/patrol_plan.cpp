#include "patrol/patrol_plan.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include "app/app_context.h"
#include "compose/mail_queue.h"
#include "compose/post_queue.h"
#include "patrol/patrol_messages.h"
#include "patrol/session.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"
#include "registry/forum_choice.h"
#include "registry/forum_table.h"
#include "schedule/calendar_choice.h"
#include "schedule/next_patrol_date.h"

namespace nuv
{
namespace
{

const QString kCommentDir = QStringLiteral("comment");

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Copies one queued text from the comment directory into the upload directory, replacing an
// older copy. A name that would leave the directory is not followed.
bool copyQueuedText(const AppContext &ctx, const QString &name, QString *error)
{
    if (name.isEmpty() || SafeFileName(name) != name)
        return true;
    const QString from = JoinPath(JoinPath(ctx.settings.programDir, kCommentDir), name);
    if (!FileExists(from))
        return true; // skipped silently; its queue line is still copied
    return CopyFileBytes(from, JoinPath(ctx.settings.uploadDir, name), error);
}

} // namespace

QString ForumListItem(const QString &code, const QString &name)
{
    return QLatin1Char('(') + code + QLatin1Char(')') + name;
}

DueForums CollectDueForums(const AppContext &ctx, int limit)
{
    DueForums due;
    ForumTable table;
    if (!table.load(ctx))
        return due;
    const QString today = ctx.clock.today();
    for (const ForumEntry &row : table.rows) {
        if (!IsForumDue(row.nextDate, today))
            continue;
        const int rule = row.scheduleValue();
        QStringList *list = rule < 0 ? &due.twoStep : rule > 0 ? &due.oneStep : nullptr;
        if (!list || (limit >= 0 && list->size() >= limit))
            continue;
        list->append(ForumListItem(row.code, row.name));
    }
    return due;
}

QString UnreadDateOf(const QString &item)
{
    // Positions from 1; 0 when absent.
    const qsizetype p = item.indexOf(QLatin1Char('<')) + 1;
    const qsizetype q = item.indexOf(QLatin1Char('>')) + 1;
    if (p < q - 1)
        return item.mid(p, q - p - 1);
    return {};
}

bool IsUnreadDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{2}$"));
    return re.match(text).hasMatch();
}

QString ForumPlanLine(const AppContext &ctx, const QString &item)
{
    const QString code = ForumCodeOf(item);
    const QString date = UnreadDateOf(item);
    // Only a real date goes into the -o option: a forum name holding "<...>" must not put
    // text of its own into the service command.
    const QString spec =
        IsUnreadDate(date) ? QStringLiteral("-o \"") + date + QStringLiteral("\" ") + code : code;
    return spec + QLatin1Char(',') + ForumFileBase(ctx, code) + QStringLiteral(".log");
}

bool WritePatrolPlan(AppContext &ctx, const QStringList &oneStep, const QStringList &twoStep,
                     bool readCheck, QString *error)
{
    const QString upload = ctx.settings.uploadDir;
    const QString forumPlan = JoinPath(upload, kForumPlanFile);
    const QString indexPlan = JoinPath(upload, kIndexPlanFile);

    // A plan file that the script finds always has work in it: an empty list removes it.
    if (oneStep.isEmpty()) {
        if (!RemoveFile(forumPlan)) {
            setError(error, forumPlan + QStringLiteral(": cannot be removed"));
            return false;
        }
    } else {
        QStringList lines;
        for (const QString &item : oneStep)
            lines << ForumPlanLine(ctx, item);
        lines << kPlanEndLine;
        if (!WriteLines(forumPlan, lines, error))
            return false;
    }

    if (twoStep.isEmpty()) {
        if (!RemoveFile(indexPlan)) {
            setError(error, indexPlan + QStringLiteral(": cannot be removed"));
            return false;
        }
    } else {
        QStringList lines;
        for (const QString &item : twoStep) {
            const QString code = ForumCodeOf(item);
            lines << code + QLatin1Char(',') + ForumFileBase(ctx, code) + QStringLiteral(".ini");
        }
        if (!WriteLines(indexPlan, lines, error))
            return false;
    }

    if (readCheck && !WriteLines(JoinPath(upload, kReadCheckFile), {kReadCheckLine}, error))
        return false;

    return CopySendQueues(ctx, error);
}

QStringList UploadQueueFiles(const QStringList &uploadLines)
{
    // Read line by line, so that one short line cannot shift the fields of the lines after it.
    QStringList files;
    for (const QString &line : uploadLines) {
        const QStringList f = SplitFields(line);
        if (f.size() < 2)
            continue;
        const QString kind = f.at(1);
        if (kind == QLatin1String("B") || kind == QLatin1String("b")) {
            for (int i : {4, 5})
                if (i < f.size() && !f.at(i).isEmpty())
                    files << f.at(i);
        } else if (f.size() > 3 && !f.at(3).isEmpty()) {
            files << f.at(3);
        }
    }
    return files;
}

QStringList MailQueueFiles(const QStringList &sendmailLines)
{
    QStringList files;
    for (qsizetype i = 2; i < sendmailLines.size(); i += 3) {
        const QString name = sendmailLines.at(i).trimmed();
        if (!name.isEmpty())
            files << name;
    }
    return files;
}

void TellPlanNotWritten(AppContext &ctx, const QString &error)
{
    QString text = kPlanNotWritten;
    if (error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        text += kDiskFull;
    ctx.prompter.tell(text + QStringLiteral("\r\n") + error, Icon::Critical, kTitleScream);
}

bool CopySendQueues(AppContext &ctx, QString *error)
{
    const QString program = ctx.settings.programDir;
    const QString upload = ctx.settings.uploadDir;

    // The queued items move into the terminal's copies: appended there, then taken out of the
    // program directory, so that a session that never comes to its processing (a time-out, a
    // terminal that did not start) cannot leave them in both places and send them twice. The
    // texts are copied for every item of the copy, so a text that failed to copy last time is
    // copied now.
    struct Queue {
        const QString &name;
        QStringList (*texts)(const QStringList &);
    };
    for (const Queue q :
         {Queue{kPostQueueFile, UploadQueueFiles}, Queue{kMailQueueFile, MailQueueFiles}}) {
        const QString queued = JoinPath(program, q.name);
        const QString copy = JoinPath(upload, q.name);
        if (FileExists(queued)) {
            if (!AppendOrCopyFile(queued, copy, error))
                return false;
            RemoveFile(queued);
        }
        if (FileExists(copy)) {
            for (const QString &name : q.texts(ReadLines(copy)))
                if (!copyQueuedText(ctx, name, error))
                    return false;
        }
    }

    const QString profiles = JoinPath(program, kProfileRequestFile);
    if (FileExists(profiles) &&
        !CopyFileBytes(profiles, JoinPath(upload, kProfileRequestFile), error))
        return false;
    return true;
}

bool AppendOrCopyFile(const QString &source, const QString &target, QString *error)
{
    if (!FileExists(source))
        return true;
    if (!FileExists(target))
        return CopyFileBytes(source, target, error);

    QByteArray existing;
    if (!ReadFileBytes(target, existing)) {
        setError(error, target + QStringLiteral(": cannot be read"));
        return false;
    }
    LineReader reader;
    if (!reader.open(source)) {
        setError(error, source + QStringLiteral(": ") + reader.errorString());
        return false;
    }
    QByteArray added;
    QByteArray line;
    while (reader.readRawLine(line))
        added += line + kCrLf;
    if (added.isEmpty())
        return true;
    if (!existing.isEmpty() && !existing.endsWith('\n'))
        existing += kCrLf;
    return ReplaceFileAtomically(target, existing + added, error);
}

QString LastCallTime(const AppContext &ctx)
{
    const QString phone = JoinPath(ctx.settings.terminalDir, QStringLiteral("phone.txt"));
    if (!FileExists(phone))
        return QStringLiteral("未巡回");
    QString last;
    LineReader reader(phone);
    QString line;
    while (reader.readLine(line)) {
        const QString host = line.left(30).trimmed();
        if (host == QLatin1String("nuvascii") || host == QLatin1String("NUVASCII"))
            last = line.mid(30, 19);
    }
    return last;
}

int InsertSorted(QStringList &list, const QString &item)
{
    qsizetype at = 0;
    while (at < list.size() && QString::compare(list.at(at), item, Qt::CaseInsensitive) <= 0)
        ++at;
    list.insert(at, item);
    return static_cast<int>(at);
}

// ---- junkaicmnt ----

PatrolChoice::PatrolChoice(AppContext &ctx) : m_ctx(ctx)
{
}

bool PatrolChoice::load()
{
    lastCallText = LastCallTime(m_ctx);
    m_ctx.dialog.StatusFlag = 0;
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
    forums.clear();
    baseNotes.clear();
    for (const QString &item : due.oneStep)
        InsertSorted(forums, item);
    for (const QString &item : due.twoStep)
        InsertSorted(baseNotes, item);
    if (due.isEmpty())
        Tell(m_ctx, kNothingDue);
    return true;
}

bool PatrolChoice::listed(const QString &code) const
{
    for (const QStringList *list : {&forums, &baseNotes})
        for (const QString &item : *list)
            if (ForumCodeOf(item) == code)
                return true;
    return false;
}

int PatrolChoice::addTo(QStringList &list)
{
    if (!m_ctx.hasForm(Form::FRMSET))
        return -1;
    const std::optional<ForumRef> forum = OpenForm<Form::FRMSET>(m_ctx);
    if (!forum)
        return -1;
    m_ctx.dialog.setCurrentForum(*forum);
    if (listed(forum->code)) {
        m_ctx.prompter.tell(QStringLiteral("このフォーラムは既に巡回指定されています。"),
                            Icon::Information, kTitleRequest);
        return -1;
    }
    return InsertSorted(list, ForumListItem(forum->code, forum->name));
}

int PatrolChoice::addForum()
{
    return addTo(forums);
}

int PatrolChoice::addBaseNoteForum()
{
    return addTo(baseNotes);
}

bool PatrolChoice::removeFrom(QStringList &list, int selected)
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
    QString item = forums.takeAt(selected);
    if (!UnreadDateOf(item).isEmpty()) {
        item = item.left(item.indexOf(QLatin1Char('<')));
    } else if (const auto date = OpenForm<Form::scheduleshow>(m_ctx, m_ctx.clock.now().date())) {
        item += date->toString(QStringLiteral("<MM/dd/yy>"));
    }
    return InsertSorted(forums, item);
}

bool PatrolChoice::writePlan()
{
    QString error;
    if (WritePatrolPlan(m_ctx, forums, baseNotes, readCheck, &error))
        return true;
    // A half-written plan must not reach the terminal.
    TellPlanNotWritten(m_ctx, error);
    return false;
}

bool PatrolChoice::access()
{
    if (forums.isEmpty() && baseNotes.isEmpty()) {
        Tell(m_ctx, kNothingChosen);
        return false;
    }
    m_ctx.dialog.StatusFlag = 0;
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
    if (!baseNotes.isEmpty()) {
        m_ctx.prompter.tell(QStringLiteral("2ｽﾃｯﾌﾟｱｸｾｽは予約実行では使えません。"),
                            Icon::Information, kTitleComplaint);
        return false;
    }
    if (!writePlan())
        return false;
    m_ctx.session.markerWatch.reset();
    m_ctx.openForm(Form::starttime);
    // The sleeping window started the terminal at the set time (StartTerminal armed the watch).
    return m_ctx.session.markerWatch != nullptr;
}

void PatrolChoice::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
}

} // namespace nuv
