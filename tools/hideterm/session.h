#pragma once

#include <QString>
#include <QStringList>

#include "service_store.h"
#include "stand_in_config.h"

namespace nuv::standin
{

// Exit status of the stand-in.
enum ExitStatus {
    kExitDone = 0,         // session over (also when some items stayed unsent on request)
    kExitNoConnection = 1, // never connected: no marker was made
    kExitBadSetup = 2,     // hideterm.ini, the host entry or a directory is missing
    kExitAlreadyRunning = 3,
    kExitSessionFailed = 4, // connected, then failed (line dropped, login refused, gave up)
};

// What the service prints, line by line.
//
// The four header lines of a forum message followed by its body.
QStringList ForumMessageLines(const Forum &forum, const ForumMessage &message);
// The base-note index listing of a forum.
QStringList IndexListingLines(const Forum &forum, const QList<ForumMessage> &messages);
// "MM/DD/YY" of a date.
QString HeaderDate(const QDate &date);
// A date of the form MM/DD/YY (or M/D/YY) as the service reads it from an -o option; invalid
// when it cannot be read. Two-digit years are taken as 1950..2049.
QDate ParseHeaderDate(const QString &text);

// One line of nuvforum.txt taken apart.
struct ForumRequest {
    QString code;
    QString capture;
    QDate since;  // -o "MM/DD/YY"
    int from = 0; // -s
    int to = 0;   // -e
    bool valid = false;
};
ForumRequest ParseForumLine(const QString &line);

// The user IDs of a recipient text: 8-character IDs, one separator character between them.
QStringList RecipientIds(QString text);

// One session of the terminal against the simulated service, driven by the instruction files
// that the program left in the upload and download directories.
class Session
{
public:
    explicit Session(StandInConfig config);

    // Runs the whole session: connect, marker, the work, marker removed. Gives the exit status.
    int run();

    // What happened, one line per step (also written to the service's session.log).
    const QStringList &report() const { return m_report; }

private:
    void work();
    void patrol();
    void librarySession(const QString &commandFile);
    void downloadSession(const QString &requestFile);
    void accountSession();

    void fetchMail();
    void fetchInformation();
    void readForums();
    void fetchIndexes();
    void sendPosts();
    void sendMail();
    void readCheck();
    void fetchProfiles();

    QString upload(const QString &name) const;
    QString logFile(const QString &name) const;
    void say(const QString &line);

    StandInConfig m_config;
    ServiceStore m_store;
    QString m_user;
    QStringList m_report;
    bool m_dropDone = false;
    bool m_forumCaptured = false;
};

} // namespace nuv::standin
