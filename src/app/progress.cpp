#include "app/progress.h"

#include <unistd.h>

#include "platform/prompter.h"

namespace nuv
{

Progress &NoProgress()
{
    class None : public Progress
    {
    public:
        void stage(const QString &) override {}
        void step(qint64, qint64, ProgressUnit) override {}
    };
    static None none;
    return none;
}

QString ProgressCountText(qint64 done, qint64 total, ProgressUnit unit)
{
    switch (unit) {
    case ProgressUnit::Bytes: {
        // Whole megabytes, or kilobytes for what is smaller than a few megabytes.
        const bool large = total >= (qint64(4) << 20);
        const qint64 div = large ? (qint64(1) << 20) : 1024;
        const QString suffix = large ? QStringLiteral("MB") : QStringLiteral("KB");
        const auto in = [div](qint64 v) { return QString::number((v + div - 1) / div); };
        return total > 0 ? in(done) + QLatin1Char('/') + in(total) + suffix : in(done) + suffix;
    }
    case ProgressUnit::Files:
        return total > 0 ? QStringLiteral("%1/%2ファイル").arg(done).arg(total)
                         : QStringLiteral("%1ファイル").arg(done);
    case ProgressUnit::Items:
        break;
    }
    return total > 0 ? QStringLiteral("%1/%2").arg(done).arg(total) : QString::number(done);
}

ConsoleProgress::ConsoleProgress(QString caption, FILE *out)
    : m_caption(std::move(caption)), m_out(out), m_terminal(::isatty(::fileno(out)) == 1)
{
}

ConsoleProgress::~ConsoleProgress()
{
    endLine();
}

void ConsoleProgress::endLine()
{
    if (!m_lineOpen)
        return;
    std::fputc('\n', m_out);
    std::fflush(m_out);
    m_lineOpen = false;
}

void ConsoleProgress::stage(const QString &text)
{
    endLine();
    m_stage =
        m_caption.isEmpty() ? text : QLatin1Char('[') + m_caption + QStringLiteral("] ") + text;
    m_shown.clear();
    WriteConsoleLine(m_out, m_stage);
}

void ConsoleProgress::step(qint64 done, qint64 total, ProgressUnit unit)
{
    if (!m_terminal)
        return;
    const QString count = ProgressCountText(done, total, unit);
    if (count == m_shown)
        return; // a terminal is slow to write to: only a count that changed goes out
    m_shown = count;
    // The stage line stays; the count has a line of its own, rewritten in place (erased to its
    // end, as a shorter count would leave digits behind).
    const QByteArray line =
        "\r" + ConsoleText(m_stage + QLatin1Char(' ') + count).toUtf8() + "\x1b[K";
    std::fwrite(line.constData(), 1, size_t(line.size()), m_out);
    std::fflush(m_out);
    m_lineOpen = true;
}

void RunHere(const std::function<void()> &job)
{
    job();
}

} // namespace nuv
