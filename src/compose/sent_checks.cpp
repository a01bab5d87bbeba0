/*
 * Converts sentchk.dat between its lines and SentCheck values, and turns one check into the words
 * of a history's check column. ReadSentChecks parses each line with SplitFields and sets aside
 * every non-empty line that is no record. WriteSentChecks rebuilds each record with RecordWriter
 * and writes the set-aside lines after all records.
 */
#include "compose/sent_checks.h"

#include "app/app_context.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"

namespace nuv
{
namespace
{

const QString kPostWord = QStringLiteral("post");
const QString kMailWord = QStringLiteral("mail");
const QString kSeenWord = QStringLiteral("seen");
const QString kNotSeenWord = QStringLiteral("unseen");
// A record has exactly ten fields; a line with any other count is kept as an other line.
constexpr qsizetype kFields = 10;

} // namespace

QString SentCheckText(const SentCheck &check)
{
    // An unseen check gets the fixed words whatever its kind; the seen fields are not looked at.
    if (!check.seen)
        return kSentNotSeenText;
    QString where;
    // Example: a post seen at note 1, response 3 gives "確認済み（1番の返答 3）"; response 0 gives
    // "確認済み（1番）". Mail seen anywhere but kSeenInMailbox reads as the read check.
    if (check.isPost()) {
        where = check.seenResponse == 0
                    ? QStringLiteral("%1番").arg(check.seenNote)
                    : QStringLiteral("%1番の返答 %2").arg(check.seenNote).arg(check.seenResponse);
    } else {
        where = check.seenIn == kSeenInMailbox ? QStringLiteral("受信メール")
                                               : QStringLiteral("開封確認");
    }
    return kSentSeenText + QStringLiteral("（") + where + QStringLiteral("）");
}

QString SentCheckPath(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, kSentCheckFile);
}

bool ReadSentChecks(const AppContext &ctx, QList<SentCheck> &checks, QStringList *otherLines)
{
    checks.clear();
    if (otherLines)
        otherLines->clear();
    const QString path = SentCheckPath(ctx);
    if (!FileExists(path))
        return true;
    QStringList lines;
    if (!ReadLines(path, lines))
        return false;
    for (const QString &line : std::as_const(lines)) {
        const QStringList f = SplitFields(line);
        // Besides ten fields, a record needs "post" or "mail" first and a non-empty key; empty
        // lines are dropped, not kept.
        if (f.size() != kFields || (f[0] != kPostWord && f[0] != kMailWord) || f[1].isEmpty()) {
            if (otherLines && !line.isEmpty())
                otherLines->append(line);
            continue;
        }
        SentCheck c;
        c.kind = f[0] == kPostWord ? SentCheck::Kind::Post : SentCheck::Kind::Mail;
        c.key = f[1];
        c.place = f[2];
        c.title = f[3];
        c.sentDate = f[4];
        c.note = LeadingInteger(f[5]);
        // Any word but "seen" reads as not seen, so "unseen" and a damaged word both give false.
        c.seen = f[6] == kSeenWord;
        c.seenNote = LeadingInteger(f[7]);
        c.seenResponse = LeadingInteger(f[8]);
        c.seenIn = f[9];
        checks.append(c);
    }
    return true;
}

bool WriteSentChecks(const AppContext &ctx, const QList<SentCheck> &checks,
                     const QStringList &otherLines, QString *error)
{
    QStringList lines;
    for (const SentCheck &c : checks) {
        lines << RecordWriter()
                     .text(c.isPost() ? kPostWord : kMailWord)
                     .text(c.key)
                     .text(c.place)
                     .text(c.title)
                     .text(c.sentDate)
                     .number(c.note)
                     .text(c.seen ? kSeenWord : kNotSeenWord)
                     .number(c.seenNote)
                     .number(c.seenResponse)
                     .text(c.seenIn)
                     .line();
    }
    // Kept lines move after all records, so a rewrite gathers them at the end of the file.
    return WriteLines(SentCheckPath(ctx), lines + otherLines, error);
}

} // namespace nuv
