/*
 * Turns the HTML help file into a list of topics keyed by context number, using regular
 * expressions over the whole text. load() decodes the bytes and hands the text to parse(). parse()
 * discards the previous topics, style and title before filling them again. find() and
 * contentsHtml() then read that list.
 */
#include "platform/help_file.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include "platform/line_file.h"
#include "platform/text_codec.h"

namespace nuv
{

bool HelpFile::load(const QString &path)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    // Our help file is UTF-8; one saved in the program's code page reads as well.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A single invalid UTF-8 sequence makes the whole file decode again as the ANSI code page, so
    // a file is never read as a mix of the two encodings.
    if (utf8.hasError())
        text = DecodeAnsi(bytes);
    return parse(text);
}

bool HelpFile::parse(const QString &html)
{
    m_topics.clear();
    // The lazy bodies end each section at its first </section>, so sections cannot nest, and the
    // context must be a decimal number inside double quotes.
    static const QRegularExpression section(
        QStringLiteral("<section\\b[^>]*\\bdata-context\\s*=\\s*\"(\\d+)\"[^>]*>(.*?)</section>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression heading(QStringLiteral("<h[1-3][^>]*>(.*?)</h[1-3]>"),
                                            QRegularExpression::DotMatchesEverythingOption |
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression style(QStringLiteral("<style[^>]*>(.*?)</style>"),
                                          QRegularExpression::DotMatchesEverythingOption |
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::DotMatchesEverythingOption |
                                              QRegularExpression::CaseInsensitiveOption);
    const auto sm = style.match(html);
    m_style = sm.hasMatch() ? sm.captured(1) : QString();
    const auto tm = title.match(html);
    m_title = tm.hasMatch() ? tm.captured(1).trimmed() : QString();
    auto it = section.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        HelpTopic t;
        t.context = m.captured(1).toInt();
        t.html = m.captured(2);
        const auto h = heading.match(t.html);
        // Tags inside the heading are stripped, so <h2><b>Filing</b></h2> gives the title
        // "Filing"; a section without an h1 to h3 heading is titled by its number, for example
        // "3021".
        t.title = h.hasMatch() ? QString(h.captured(1)).remove(tags).trimmed()
                               : QString::number(t.context);
        m_topics.append(t);
    }
    return !m_topics.isEmpty();
}

const HelpTopic *HelpFile::find(int context) const
{
    // Linear scan that returns the first section with the number; a later section with the same
    // number is reachable only through topics(), and the pointer lasts until the next parse().
    for (const HelpTopic &t : m_topics) {
        if (t.context == context)
            return &t;
    }
    return nullptr;
}

QString HelpFile::contentsHtml() const
{
    QString out = QStringLiteral("<h1>") + (m_title.isEmpty() ? QStringLiteral("目次") : m_title) +
                  QStringLiteral("</h1><ul>");
    for (const HelpTopic &t : m_topics) {
        // Each link carries only the number, as in help:3021; titles are escaped here because tag
        // stripping left them as plain text.
        out += QStringLiteral("<li><a href=\"help:%1\">%2</a></li>")
                   .arg(t.context)
                   .arg(t.title.toHtmlEscaped());
    }
    out += QStringLiteral("</ul>");
    return out;
}

} // namespace nuv
