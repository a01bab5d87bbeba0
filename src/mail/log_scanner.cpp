/*
 * Walks a capture of mail or notices with a four-line window to count and build the items, using
 * the callbacks of a CaptureItemKind. CaptureLines splits the bytes into decoded lines, and
 * CountCaptureItems counts the headers so the list can reserve room. BuildCaptureItemList then
 * adds each line to the body of its item three reads after the line arrives. Bodies are limited by
 * logmaxline through AppendBodyLine and stored at a fixed length by FixedBody.
 */
#include "mail/log_scanner.h"

#include "app/app_context.h"
#include "app/titles.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"

namespace nuv
{

namespace
{

const QString kCrLfText = QStringLiteral("\r\n");

// l3 is left as it is; the next read overwrites it.
void shift(CaptureWindow &w)
{
    w.l0 = w.l1;
    w.l1 = w.l2;
    w.l2 = w.l3;
}

} // namespace

QStringList CaptureLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    // For example, "a\r\nb\nc" gives "a", "b" and "c". A final "\n" adds no empty line, because
    // start then equals the size.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype stop = end;
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        lines.append(DecodeAnsi(QByteArrayView(bytes.constData() + start, stop - start)));
        start = next;
    }
    return lines;
}

int CountCaptureItems(const QStringList &lines, const CaptureItemKind &kind)
{
    int count = 0;
    CaptureWindow w;
    for (const QString &line : lines) {
        w.l3 = line;
        // The header test runs on the full window before the shift moves the new line down into
        // l2.
        if (kind.isHeader(w))
            ++count;
        shift(w);
    }
    return count;
}

bool CountCaptureItems(const QString &path, const CaptureItemKind &kind, int &count)
{
    count = 0;
    LineReader r;
    if (!r.open(path))
        return false;
    CaptureWindow w;
    while (r.readLine(w.l3)) {
        if (kind.isHeader(w))
            ++count;
        shift(w);
    }
    return true;
}

bool AppendBodyLine(AppContext &ctx, QString &body, const QString &line, bool &warned,
                    const QString &question)
{
    // The size is checked before appending, so a body can pass logmaxline by the length of one
    // line.
    if (body.size() < ctx.settings.logmaxline) {
        body += kCrLfText + line;
        return true;
    }
    // Once the question was asked, lines over the limit are dropped without asking again, and
    // reading goes on.
    if (warned)
        return true;
    warned = true;
    return ctx.prompter.message(question, Icon::Exclamation, Buttons::YesNo, kTitleCaution) !=
           Answer::No;
}

QString FixedBody(const QString &body)
{
    if (body.size() >= kMailBodyLength)
        return body.left(kMailBodyLength);
    // For example, a 10-character body is padded with kMailBodyLength − 10 blanks.
    return body + QString(kMailBodyLength - body.size(), QLatin1Char(' '));
}

void BuildCaptureItemList(AppContext &ctx, const CaptureItemKind &kind)
{
    MailList &list = ctx.reader.ReceivedMailList;
    list.clear();
    QByteArray bytes;
    // Both a missing file and a failed read give the same missing message, and the list stays
    // empty.
    if (!FileExists(ctx.reader.ReaderLogPath) || !ReadFileBytes(ctx.reader.ReaderLogPath, bytes)) {
        ctx.prompter.tell(kind.missingText, Icon::Exclamation, kTitleReport);
        return;
    }
    const QStringList lines = CaptureLines(bytes);
    const int count = CountCaptureItems(lines, kind);
    if (count == 0) {
        ctx.prompter.tell(kind.emptyText, Icon::Exclamation, kTitleReport);
        return;
    }
    list.entries.reserve(count);

    bool inItem = false;
    bool warned = false;
    bool stop = false;
    QString body;
    CaptureWindow w;
    const auto store = [&] { list.entries.last().body = FixedBody(body); };
    for (const QString &line : lines) {
        w.l3 = line;
        // Checked before this window's header test, so an entry appended in this pass gets its
        // subject from later lines only.
        if (inItem && list.entries.last().subject.isEmpty())
            list.entries.last().subject = kind.subjectOf(w.l3);
        if (kind.isHeader(w)) {
            if (inItem) {
                store();
                body.clear();
            }
            inItem = true;
            list.entries.append(kind.entryAt(w));
        }
        if (inItem)
            stop = !AppendBodyLine(ctx, body, w.l0, warned, kind.overLengthQuestion);
        if (stop)
            break;
        shift(w);
    }
    if (inItem) {
        // The file's last line belongs to no item; the two before it (l0 and l1 after the last
        // shift) close the last one.
        if (!stop)
            body += kCrLfText + w.l0 + kCrLfText + w.l1;
        store();
    }
}

bool ChooseListedItem(AppContext &ctx, int index, const QString &noneText)
{
    // Any index outside the list counts as no choice, whether it is -1 or past the end.
    if (index < 0 || index >= ctx.reader.ReceivedMailList.count()) {
        ctx.prompter.tell(noneText, Icon::Question, kTitlePointOut);
        return false;
    }
    // current counts from 1, so index 0 makes the first entry current.
    ctx.reader.ReceivedMailList.current = index + 1;
    return true;
}

} // namespace nuv
