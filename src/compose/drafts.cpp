#include "compose/drafts.h"

#include <QCryptographicHash>
#include <QFile>

#include "app/app_context.h"
#include "app/message.h"
#include "compose/compose_messages.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace nuv
{

namespace
{

const QString kDraftFolder = QStringLiteral("draft");

// A draft is UTF-8, not the code page of the other files: it keeps every character typed,
// even one the code page lacks (the registration asks about those).
QByteArray DraftBytes(const DraftText &text)
{
    return (text.title + QLatin1Char('\n') + text.body).toUtf8();
}

std::optional<DraftText> ReadDraft(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString all = QString::fromUtf8(f.readAll());
    const qsizetype end = all.indexOf(QLatin1Char('\n'));
    if (end < 0)
        return std::nullopt; // not a draft this program wrote
    return DraftText{all.left(end), all.mid(end + 1)};
}

} // namespace

QString DraftDirectory(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, kDraftFolder);
}

ComposerDraft::ComposerDraft(AppContext &ctx, const QString &kind, const QString &key,
                             DraftText start)
    : m_ctx(ctx), m_start(std::move(start))
{
    // The key holds names from outside (forum codes, recipients): the file is named after its
    // digest, so any key gives one safe name.
    const QByteArray digest = QCryptographicHash::hash((kind + QLatin1Char('\n') + key).toUtf8(),
                                                       QCryptographicHash::Sha1)
                                  .toHex()
                                  .left(16);
    m_path =
        JoinPath(DraftDirectory(ctx), SafeFileName(kind) + QLatin1Char('-') +
                                          QString::fromLatin1(digest) + QStringLiteral(".txt"));
}

bool ComposerDraft::changed(const DraftText &text) const
{
    // Line ends as a text box gives them back: a start text with CR LF is not a change.
    const auto same = [](const QString &a, const QString &b) {
        return QString(a).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) ==
               QString(b).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    return !same(text.title, m_start.title) || !same(text.body, m_start.body);
}

std::optional<DraftText> ComposerDraft::offer()
{
    const std::optional<DraftText> kept = ReadDraft(m_path);
    if (!kept || !changed(*kept))
        return std::nullopt;
    if (Ask(m_ctx, kTakeUpDraft) == Answer::Yes)
        return kept;
    remove();
    return std::nullopt;
}

bool ComposerDraft::keep(const DraftText &text)
{
    if (m_done)
        return true;
    return write(text, !m_failureTold);
}

bool ComposerDraft::write(const DraftText &text, bool tell)
{
    if (!changed(text)) {
        remove();
        return true;
    }
    QString error = DraftDirectory(m_ctx);
    if (MakeDir(error) && ReplaceFileAtomically(m_path, DraftBytes(text), &error))
        return true;
    if (tell) {
        m_ctx.prompter.tell(QStringLiteral("下書きを保存できませんでした。\r") + error,
                            Icon::Critical, kTitleScream);
        m_failureTold = true;
    }
    return false;
}

bool ComposerDraft::mayClose(const DraftText &text)
{
    if (m_done)
        return true;
    bool closes = true;
    if (!changed(text)) {
        remove();
    } else {
        switch (Ask(m_ctx, kKeepDraft)) {
        case Answer::Yes:
            // A draft that could not be written keeps the window open, text and all.
            closes = write(text, true);
            break;
        case Answer::No:
            remove();
            break;
        default:
            closes = false;
        }
    }
    // Nothing more is written for a closed window (a keep still pending on its timer).
    m_done = closes;
    return closes;
}

void ComposerDraft::registered()
{
    remove();
    m_done = true;
}

void ComposerDraft::remove()
{
    RemoveFile(m_path);
}

} // namespace nuv
