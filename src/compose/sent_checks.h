#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// Whether a post or mail that a patrol sent has been seen coming back from the service: the
// post in the forum's log under the user's own ID, the mail in the service's list of sent mail
// (the read check) or in the user's own mailbox. Kept in sentchk.dat beside comment.dat and
// email.dat, which keep their own formats.
struct SentCheck {
    enum class Kind { Post, Mail };
    Kind kind = Kind::Post;
    QString key;      // the text file, as comment.dat / email.dat name it
    QString place;    // the forum code (post) or the recipient text (mail)
    QString title;    // as queued
    QString sentDate; // yyyy-mm-dd of the session that sent it
    qint64 note = 0;  // a response's base note; 0 for a base note and for mail
    bool seen = false;
    // Where it was seen: for a post the note and response number (0: the base note itself);
    // for mail the source (kSeenInReadCheck or kSeenInMailbox).
    qint64 seenNote = 0;
    qint64 seenResponse = 0;
    QString seenIn;

    bool isPost() const { return kind == Kind::Post; }
};

inline const QString kSentCheckFile = QStringLiteral("sentchk.dat");
inline const QString kSeenInReadCheck = QStringLiteral("rcvchk");
inline const QString kSeenInMailbox = QStringLiteral("mailbox");

// The words of the two states.
inline const QString kSentSeenText = QStringLiteral("確認済み");
inline const QString kSentNotSeenText = QStringLiteral("まだ確認できません");

// "確認済み（4番）", "確認済み（1番の返答 3）" (the forum is told beside it),
// "確認済み（開封確認）" (the read check listed the mail), "確認済み（受信メール）" or
// "まだ確認できません".
QString SentCheckText(const SentCheck &check);

QString SentCheckPath(const AppContext &ctx);
// Every record of sentchk.dat in file order; a missing file is none. False when the file is
// there but cannot be read. A line that is no record goes to *otherLines, so that a rewrite can
// keep it.
bool ReadSentChecks(const AppContext &ctx, QList<SentCheck> &checks,
                    QStringList *otherLines = nullptr);
// Rewrites sentchk.dat through its twin: the records, then the other lines as they were read.
bool WriteSentChecks(const AppContext &ctx, const QList<SentCheck> &checks,
                     const QStringList &otherLines = {}, QString *error = nullptr);

} // namespace nuv
