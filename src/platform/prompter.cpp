/*
 * Decides what a prompt answers when nobody is asked, and provides the two prompters that show no
 * dialog. ConsolePrompter prints each prompt as one line through WriteConsoleLine and returns
 * AffirmativeAnswer or NegativeAnswer, depending on its fixed choice. ScriptedPrompter appends a
 * PromptRecord for every call before answering from its queues, and falls back to FirstAnswer or
 * the default text once they are empty.
 */
#include "platform/prompter.h"

#include "platform/text_codec.h"

namespace nuv
{

Answer FirstAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    }
    // Reached only for a value outside the enumerators, which gets OK.
    return Answer::Ok;
}

Answer AffirmativeAnswer(Buttons buttons)
{
    // Abort, Retry, Ignore is the one set whose "yes" is not its first button: it answers Retry,
    // while every other set answers as FirstAnswer does.
    return buttons == Buttons::AbortRetryIgnore ? Answer::Retry : FirstAnswer(buttons);
}

Answer NegativeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
    case Buttons::RetryCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::No;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    }
    return Answer::Ok;
}

QString ConsoleText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Tab and CR are escaped too, so a tab shows as \x09; base 16 in arg gives lowercase
        // digits, so ESC becomes \x1b.
        if ((u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void WriteConsoleLine(FILE *out, const QString &text)
{
    const QByteArray bytes = ConsoleText(text).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
    std::fflush(out);
}

Answer ConsolePrompter::message(const QString &text, Icon, Buttons buttons, const QString &title)
{
    const Answer a = m_yes ? AffirmativeAnswer(buttons) : NegativeAnswer(buttons);
    QString line = QLatin1Char('[') + title + QStringLiteral("] ") + text;
    // CR LF pairs become plain line ends first; otherwise ConsoleText would print each of those
    // CRs as \x0d.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // An OK-only box offers no choice, so only the other sets show which way they were answered.
    if (buttons != Buttons::Ok)
        line += m_yes ? QStringLiteral(" -> yes") : QStringLiteral(" -> no");
    WriteConsoleLine(m_out, line);
    return a;
}

QString ConsolePrompter::input(const QString &prompt, const QString &title,
                               const QString &defaultText, bool *ok)
{
    WriteConsoleLine(m_out, QLatin1Char('[') + title + QStringLiteral("] ") + prompt +
                                QStringLiteral(" -> ") + defaultText);
    if (ok)
        *ok = m_yes;
    // When the prompter answers no, the input counts as cancelled: *ok is false and the text is
    // null.
    return m_yes ? defaultText : QString();
}

Answer ScriptedPrompter::message(const QString &text, Icon icon, Buttons buttons,
                                 const QString &title)
{
    records.append({text, icon, buttons, title, false});
    // Queued answers are used first in, first out, whatever buttons the message has.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return FirstAnswer(buttons);
}

QString ScriptedPrompter::input(const QString &prompt, const QString &title,
                                const QString &defaultText, bool *ok)
{
    records.append({prompt, Icon::None, Buttons::OkCancel, title, true});
    QString answer = defaultText;
    if (!m_inputs.isEmpty())
        answer = m_inputs.takeFirst();
    // A null text means cancelled, whether it was queued or was a null default with the queue
    // empty; an empty but non-null text is a real, empty entry.
    if (ok)
        *ok = !answer.isNull();
    return answer.isNull() ? QString() : answer;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const auto &r : records)
        out << r.text;
    return out;
}

} // namespace nuv
