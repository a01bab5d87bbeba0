#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The simulated service: a directory of plain files (code page CP932, CR LF) that the stand-in
// serves from and writes back to. The layout is described in README.md beside this file.
namespace nuv::standin
{

// A message file: "Key: value" lines, an empty line, then the body.
struct MessageFile {
    QHash<QString, QString> fields; // keys in lower case
    QStringList body;
    QString field(const char *key) const { return fields.value(QString::fromLatin1(key)); }
};
bool ReadMessageFile(const QString &path, MessageFile &out);
// Writes through an atomic replace; field order as given.
bool WriteMessageFile(const QString &path, const QList<std::pair<QString, QString>> &fields,
                      const QStringList &body, QString *error = nullptr);

struct Forum {
    QString code;
    QString name;
    QString dir; // its directory under forums/
};

struct ForumMessage {
    int note = 0;
    int response = 0; // 0 for the base note
    qint64 seq = 0;
    QString author;
    QString handle;
    QDateTime date;
    QString title; // the base note's title (responses carry it too)
    bool readOnly = false;
    QStringList body;
};

struct Mail {
    QString path;
    qint64 seq = 0;
    QString from;
    QStringList to;
    QString subject;
    QDateTime date;
    QDateTime read; // invalid while unread
    QStringList body;
};

struct Notice {
    qint64 seq = 0;
    QString title;
    QDateTime date;
    QStringList body;
};

struct LibraryFile {
    int number = 0;
    QString name;
    QString type;
    QString author;
    QDate date;
    int access = 0;
    QString kind;
    QString description;
    qint64 bytes = 0;
};

struct LibraryKind {
    int number = 0;
    QString code;
    QString name;
};

class ServiceStore
{
public:
    explicit ServiceStore(QString dir);

    QString dir() const { return m_dir; }
    QString name() const;
    QString defaultUser() const;
    // The member who answers the user's posts and mail, when the service has one.
    QString echoMember() const;

    // Members: ID -> handle, and flags such as "autoread" (reads its mail at once).
    bool isMember(const QString &id) const;
    QString handleOf(const QString &id) const;
    bool memberHas(const QString &id, const QString &flag) const;

    // Forums.
    QList<Forum> forums() const;
    // Exact code first, then without regard to case.
    std::optional<Forum> findForum(const QString &code) const;
    // Every message of the forum in reading order (note, then response).
    QList<ForumMessage> messages(const Forum &forum) const;
    // New base note; gives its number (0 on failure).
    int postBaseNote(const Forum &forum, const QString &author, const QString &title, bool readOnly,
                     const QStringList &body, const QDateTime &when, QString *error = nullptr);
    // New response to a base note; gives its number (0 when refused, with the reason).
    int postResponse(const Forum &forum, int note, const QString &author, const QStringList &body,
                     const QDateTime &when, QString *error = nullptr);

    // Mail.
    QList<Mail> mailbox(const QString &id) const;
    bool markRead(const Mail &mail, const QDateTime &when);
    // Delivers one mail to every recipient's mailbox; unknown recipients get the sender a
    // returned-mail notice. False only when a file could not be written.
    bool deliverMail(const QString &from, const QStringList &to, const QString &subject,
                     const QStringList &body, const QDateTime &when, QString *error = nullptr);
    // Every copy of mail sent by a user, one per recipient mailbox.
    QList<Mail> sentBy(const QString &id) const;

    // Information notices in order.
    QList<Notice> notices() const;

    // Profiles as the service prints them (empty when the ID is unknown).
    QStringList profileLines(const QString &id) const;
    bool storeProfile(const QString &id, const QStringList &proffile, const QStringList &profshow,
                      const QStringList &selfprof);

    // Libraries.
    QStringList libraries() const;
    QStringList libraryInfo(const QString &library) const;
    QList<LibraryKind> libraryKinds(const QString &library) const;
    QList<LibraryFile> libraryFiles(const QString &library) const;
    QString libraryFilePath(const QString &library, const QString &fileName) const;
    void countAccess(const QString &library, int number);

    // The user's account state (read marks, last session, password hash).
    QString accountValue(const QString &user, const QString &section, const QString &key) const;
    bool setAccountValue(const QString &user, const QString &section, const QString &key,
                         const QString &value);

    // The service's running message number: every new message gets the next one, so that
    // "unread since the last session" is a comparison of numbers.
    qint64 nextSeq();

    // Appends a line to the service's session log.
    void note(const QString &line) const;

private:
    QString forumDir(const Forum &forum) const;
    QString accountPath(const QString &user) const;
    void loadMembers() const;

    QString m_dir;
    mutable bool m_membersLoaded = false;
    mutable QHash<QString, std::pair<QString, QStringList>> m_members;
};

// "yyyy-MM-dd HH:mm" (seconds optional) as stored in the service's files.
QDateTime ParseServiceDate(const QString &text);
QString ServiceDateText(const QDateTime &at);

} // namespace nuv::standin
