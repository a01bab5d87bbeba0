/*
 * Lists the characters of typed texts that UnencodableCharacters reports, as lines for a message,
 * and either asks whether to save anyway or refuses. ConfirmEncodable and RefuseUnencodable build
 * the same list, so both show the same wording and the same limit.
 */
#include "app/unencodable_text.h"

#include "app/app_context.h"
#include "app/app_messages.h"
#include "platform/text_codec.h"

namespace nuv
{

namespace
{

// A long text full of emoji would give a box taller than the screen: the first ones are
// enough to show what to change.
constexpr int kListedAtMost = 20;

QString characterText(char32_t u)
{
    // The code point is shown in upper-case hex padded to four digits: 0xA9 gives U+00A9, 0x1F600
    // gives U+1F600.
    return QStringLiteral("「") + QString::fromUcs4(&u, 1) + QStringLiteral("」(U+") +
           QString::number(quint32(u), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
           QLatin1Char(')');
}

} // namespace

QString UnencodableList(const QList<TypedText> &texts)
{
    QStringList lines;
    qsizetype total = 0;
    for (const TypedText &t : texts) {
        const QList<UnencodableChar> found = UnencodableCharacters(t.text);
        const bool severalLines =
            t.text.contains(QLatin1Char('\n')) || t.text.contains(QLatin1Char('\r'));
        for (const UnencodableChar &c : found) {
            // Counting goes on past the limit so that the last line can say how many more there
            // are: 23 characters list 20 and end with "ほか3文字".
            if (++total > kListedAtMost)
                continue;
            QString where = t.name + QLatin1Char(' ');
            // The line number is given only for a text with a line break; a one-line text gives
            // just the column.
            if (severalLines)
                where += QString::number(c.line) + QStringLiteral("行目 ");
            where += QString::number(c.column) + QStringLiteral("文字目 ");
            lines << where + characterText(c.codePoint);
        }
    }
    if (total > kListedAtMost)
        lines << QStringLiteral("ほか%1文字").arg(total - kListedAtMost);
    // Lines are joined by '\r', as the program's message texts break lines.
    return lines.join(QLatin1Char('\r'));
}

bool ConfirmEncodable(AppContext &ctx, const QList<TypedText> &texts)
{
    const QString list = UnencodableList(texts);
    // An empty list means no character is lost, and saving goes on without a question.
    if (list.isEmpty())
        return true;
    return Ask(ctx, {kUnencodableHead + list + kUnencodableSaveAnyway, Icon::Exclamation,
                     Buttons::YesNo, kTitleWarning}) == Answer::Yes;
}

bool RefuseUnencodable(AppContext &ctx, const QList<TypedText> &texts)
{
    const QString list = UnencodableList(texts);
    if (list.isEmpty())
        return true;
    Tell(ctx, {kUnencodableHead + list + kUnencodableChange, Icon::Exclamation, kTitleWarning});
    return false;
}

} // namespace nuv
