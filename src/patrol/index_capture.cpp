/*
 * Turns captured INDEX listings into each forum's base-note index and serves the base-note choice
 * built on those captures. ProcessIndexCapture feeds the capture line by line to an
 * IndexListingScanner and, for every forum title it reports, registers the forum if needed and
 * opens one IndexApplier. The applier holds that forum's B.dat in memory, takes every listed row
 * and writes the file once when the listing ends. The choice functions read the index plan's
 * request pairs, the capture B.ini, and the saved B.jnk/B.tst lists. WriteSecondStepPlan turns the
 * saved B.jnk lists into the forum plan file for the next session.
 */
#include "patrol/index_capture.h"

#include "patrol/patrol_plan.h"

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/message.h"
#include "app/number_text.h"
#include "app/text_cleanup.h"
#include "app/titles.h"
#include "app/yield.h"
#include "forumlog/log_format.h"
#include "forumlog/note_store.h"
#include "patrol/patrol_messages.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "registry/forum_table.h"

namespace nuv
{
namespace
{

// The rows of one forum's listing applied in memory, written once.
class IndexApplier
{
public:
    // The index is loaded once here; m_exists stays false when B.dat is missing or damaged, which
    // turns apply and finish into no-ops, so a partly readable file is never rewritten with its
    // unreadable rows lost.
    IndexApplier(AppContext &ctx, QString code) : m_ctx(ctx), m_code(std::move(code))
    {
        m_path = BaseNoteIndex::pathFor(ctx, m_code);
        m_exists = m_index.load(m_path);
        if (const QString damage = BaseNoteIndexDamage(m_path); m_exists && !damage.isEmpty()) {
            // Rewritten from what could be read, the index would lose the rest for good.
            TellDamaged(ctx, kDerivedFileDamaged, m_path, damage);
            m_exists = false;
        }
        if (m_exists) {
            // A row whose number reads as 0 is no base note.
            m_index.rows.removeIf([](const BaseNoteRow &r) { return r.number == 0; });
        }
    }

    // Only the first row with the same number is updated, in place and keeping its position; an
    // unknown number is appended at the end. Double quotes in the title become spaces before the
    // comparison, so a title differing only in quotes does not count as changed.
    void apply(int number, const QString &title, const QString &flag, const QString &creator)
    {
        if (!m_exists)
            return;
        const QString cleanTitle = QuotesToSpaces(title);
        // Set even when the row turns out identical: any applied row makes finish rewrite the
        // file.
        m_dirty = true;
        for (BaseNoteRow &r : m_index.rows) {
            if (r.number == number) {
                if (r.title != cleanTitle)
                    m_changed.append(number);
                r.title = cleanTitle;
                r.mark = flag;
                r.creator = creator;
                return;
            }
        }
        m_index.rows.append({number, cleanTitle, flag, creator});
    }

    // Clearing m_dirty makes a second call harmless; ProcessIndexCapture calls finish on an End
    // line and again at the next Start or at the end of the file.
    void finish()
    {
        if (!m_dirty)
            return;
        m_dirty = false;
        ReplaceFileAtomically(m_path, m_index.rewrittenBytes());
        if (m_changed.isEmpty())
            return;
        const QString nnn = NnnCheckPath(m_ctx, m_code);
        QList<NnnCheckRow> rows;
        // Damaged marks stay as they are: the patrol and the filing tell of them.
        if (NnnCheckDamage(nnn).isEmpty() && ReadNnnCheck(nnn, rows)) {
            for (NnnCheckRow &r : rows) {
                // A mark line matches when its note text starts with a changed number. Example:
                // the title of note 12 changed, so the line for "12" gets response 0 and date
                // 01/01/90.
                if (m_changed.contains(int(LeadingWhole(r.note)))) {
                    r.response = QStringLiteral("0");
                    r.date = QStringLiteral("01/01/90");
                }
            }
            WriteNnnCheck(nnn, rows);
        }
        m_changed.clear();
    }

private:
    AppContext &m_ctx;
    QString m_code;
    QString m_path;
    BaseNoteIndex m_index;
    // m_exists: B.dat was read and is not damaged. m_dirty: rows were applied since the last
    // write. m_changed: numbers whose title differed, collected for the nnncheck reset.
    bool m_exists = false;
    bool m_dirty = false;
    QList<int> m_changed;
};

QString programFile(const AppContext &ctx, const QString &name)
{
    return JoinPath(ctx.settings.programDir, name);
}

QString fileBase(const AppContext &ctx, const QString &code)
{
    return ForumFileBase(ctx, code);
}

// (code, capture name) lines of nuvinit.txt.
QList<QPair<QString, QString>> indexRequests(const AppContext &ctx)
{
    // Fields are read two at a time as code then capture name; a pair with an empty code is
    // dropped, and a missing file gives an empty list.
    QList<QPair<QString, QString>> out;
    FieldReader r(JoinPath(ctx.settings.uploadDir, kIndexPlanFile));
    if (!r.isOpen())
        return out;
    while (!r.atEnd()) {
        const QString code = r.readText();
        const QString capture = r.readText();
        if (!code.isEmpty())
            out.append({code, capture});
    }
    return out;
}

} // namespace

void ProcessIndexCapture(AppContext &ctx, const QString &capturePath)
{
    LineReader r;
    if (!FileExists(capturePath) || !r.open(capturePath))
        return;
    IndexListingScanner scanner;
    std::unique_ptr<IndexApplier> applier;
    QString line;
    int n = 0;
    while (r.readLine(line)) {
        YieldEvery(++n);
        const auto ev = scanner.feed(line);
        switch (ev.kind) {
        // Each Start closes the previous forum's applier first, so one forum's rows never go into
        // another forum's index.
        case IndexListingScanner::Kind::Start:
            if (applier)
                applier->finish();
            applier.reset();
            // A garbled title line names no forum: its rows belong to nobody.
            if (ev.code.isEmpty())
                break;
            // The forum named by the listing becomes the dialog's current forum before its rows
            // are applied.
            ctx.dialog.CurrentForumCode = ev.code;
            ctx.dialog.CurrentForumName = ev.name;
            if (!IsForumRegistered(ctx, ev.code))
                RegisterForum(ctx, ev.code, ev.name);
            applier = std::make_unique<IndexApplier>(ctx, ev.code);
            break;
        case IndexListingScanner::Kind::End:
            if (applier)
                applier->finish();
            break;
        case IndexListingScanner::Kind::Row:
            // Rows whose scan was not valid, and rows after a garbled title line (no applier), are
            // skipped; every applied row gets the mark "none".
            if (ev.validRow && applier)
                applier->apply(ev.row.number, ev.row.title, QStringLiteral("none"), ev.row.creator);
            break;
        case IndexListingScanner::Kind::Other:
            break;
        }
    }
    // A listing cut off without its End line is still written.
    if (applier)
        applier->finish();
}

void ApplyIndexRow(AppContext &ctx, const QString &code, int number, const QString &title,
                   const QString &flag, const QString &creator)
{
    // One row costs a full load and rewrite of B.dat.
    IndexApplier applier(ctx, code);
    applier.apply(number, title, flag, creator);
    applier.finish();
}

std::optional<QString> BaseNoteTitleOf(const AppContext &ctx, const QString &code, qint64 number)
{
    BaseNoteIndex index;
    // std::nullopt for number 0 or an unreadable B.dat; an empty title means B.dat was read but
    // has no such note.
    if (number == 0 || !index.load(BaseNoteIndex::pathFor(ctx, code)))
        return std::nullopt;
    for (const BaseNoteRow &r : index.rows) {
        if (r.number == number)
            return r.title;
    }
    return QString();
}

QList<ForumRef> BaseNoteChoiceForums(AppContext &ctx)
{
    QList<ForumRef> items;
    if (!FileExists(JoinPath(ctx.settings.uploadDir, kIndexPlanFile))) {
        ctx.prompter.tell(QStringLiteral("いぜん取得した巡回ベースノートがありません。"),
                          Icon::Exclamation, kTitleExplanation);
        return items;
    }
    for (const auto &[code, capture] : indexRequests(ctx)) {
        // A request is offered only while its capture still exists in the log directory.
        if (FileExists(JoinPath(ctx.settings.logDir, SafeFileName(capture))))
            items.append({code, ForumNameOf(ctx, code)});
    }
    return items;
}

QList<BaseNoteItem> BaseNoteChoiceItems(AppContext &ctx, const QString &code, QList<bool> &selected)
{
    QList<BaseNoteItem> items;
    selected.clear();
    const QString B = fileBase(ctx, code);
    LineReader r;
    if (!r.open(JoinPath(ctx.settings.logDir, B + QStringLiteral(".ini"))))
        return items;
    IndexListingScanner scanner;
    QString line;
    while (r.readLine(line)) {
        const auto ev = scanner.feed(line);
        // Column heading lines of the listing are not offered as items.
        if (ev.kind == IndexListingScanner::Kind::Row && !IsIndexColumnLine(ev.line))
            items.append({ev.line, NoteNumberOf(ev.line)});
    }
    selected = QList<bool>(items.size(), false);

    // Marks only the first item carrying the number and reports whether one was found.
    auto selectFirst = [&](qint64 n) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].number == n) {
                selected[i] = true;
                return true;
            }
        }
        return false;
    };
    const QStringList chosen = ReadLines(programFile(ctx, B + QStringLiteral(".jnk")));
    QStringList tested;
    const bool haveTst = ReadLines(programFile(ctx, B + QStringLiteral(".tst")), tested);
    for (const QString &jnk : chosen) {
        const qint64 n = LeadingWhole(jnk);
        // A number still listed is just selected; without a B.tst file an unlisted number is
        // dropped.
        if (selectFirst(n) || !haveTst)
            continue;
        // Chosen before but no longer listed: offer the row kept from then.
        for (const QString &t : tested) {
            if (LeadingWhole(QStringView(t).mid(6, 4)) == n) {
                // Every B.tst line matching the number is appended unselected; the selectFirst
                // after the loop then selects the first item with that number.
                items.append({t, n});
                selected << false;
            }
        }
        selectFirst(n);
    }
    return items;
}

bool SaveBaseNoteChoice(AppContext &ctx, const QString &code,
                        const QList<BaseNoteItem> &chosenItems, bool jnkOnly)
{
    const QString B = fileBase(ctx, code);
    QStringList numbers;
    QStringList texts;
    for (const BaseNoteItem &item : chosenItems) {
        // Each B.jnk line is the signed number text followed by one space.
        numbers << SignedNumberText(item.number) + QLatin1Char(' ');
        texts << item.text;
    }
    bool ok = WriteLines(programFile(ctx, B + QStringLiteral(".jnk")), numbers);
    if (!jnkOnly)
        ok = WriteLines(programFile(ctx, B + QStringLiteral(".tst")), texts) && ok;
    return ok;
}

BaseNoteItem TypedBaseNoteItem(AppContext &ctx, const QString &code, qint64 number)
{
    // The number's signed text is cut to its last four characters.
    return {QStringLiteral("_____") + SignedNumberText(number).right(4) +
                QStringLiteral("_____________") +
                BaseNoteTitleOf(ctx, code, number).value_or(QString()),
            number};
}

bool WriteSecondStepPlan(AppContext &ctx, const QList<ForumRef> &forums, const QString &current)
{
    const Message refusal{QStringLiteral("巡回ベースノートが分からないので、中止します。"),
                          Icon::Exclamation, kTitleExplanation};
    if (current.isEmpty()) {
        Tell(ctx, refusal);
        return false;
    }
    QStringList lines;
    for (const ForumRef &forum : forums) {
        const QString &code = forum.code;
        const QString B = fileBase(ctx, code);
        QStringList chosen;
        // A forum without a readable B.jnk contributes no lines.
        if (!ReadLines(programFile(ctx, B + QStringLiteral(".jnk")), chosen))
            continue;
        QList<NnnCheckRow> filed;
        ReadNnnCheck(NnnCheckPath(ctx, code), filed);
        for (const QString &s : chosen) {
            QString spec = QStringLiteral(" -s ") + s + QStringLiteral(" -e ") + s +
                           QStringLiteral(" -n ") + code;
            const qint64 n = LeadingWhole(s);
            for (const NnnCheckRow &row : filed) {
                if (LeadingWhole(row.note) == n) {
                    // The date came from a captured header: only a real MM/DD/YY goes into the
                    // service command (a comma would also split the instruction line).
                    const QString date = (QStringLiteral("00") + row.date.trimmed()).right(8);
                    if (IsUnreadDate(date))
                        spec = QStringLiteral(" -o \"") + date + QStringLiteral("\" ") + spec;
                    break;
                }
            }
            // Each line is the service command, a comma, then the forum's log file name.
            lines << spec + QLatin1Char(',') + B + QStringLiteral(".log");
        }
    }
    const QString plan = JoinPath(ctx.settings.uploadDir, kForumPlanFile);
    // Counted before "bye" is appended, so "bye" alone counts as nothing chosen.
    const int count = int(lines.size());
    lines << QStringLiteral("bye");
    QString error;
    if (!WriteLines(plan, lines, &error)) {
        ctx.prompter.tell(kPlanNotWritten + QStringLiteral("\r\n") + error, Icon::Critical,
                          kTitleScream);
        return false;
    }
    // These removals happen whenever the plan was written, also when nothing was chosen and the
    // plan itself is removed below.
    RemoveFile(JoinPath(ctx.settings.uploadDir, kIndexPlanFile));
    RemoveFile(JoinPath(ctx.settings.uploadDir, QStringLiteral("nuvscrpt.scr")));
    if (count == 0) {
        Tell(ctx, refusal);
        RemoveFile(plan);
        return false;
    }
    return true;
}

} // namespace nuv
