#pragma once

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "service_store.h"
#include "session.h"
#include "stand_in_config.h"

namespace nuv::test
{

// A terminal setup over temporary directories: the Windows directory with hideterm.ini, the log,
// upload, download and terminal directories, and an empty service with a few members. The
// service's clock is pinned to 2026-12-13 10:00:00.
struct StandIn {
    StandIn();

    QTemporaryDir root;
    QString windows, log, upload, download, terminal, service;
    QProcessEnvironment env; // what the session is started with (faults, clock)

    static inline const QString kUser = QStringLiteral("nuv00001");

    standin::ServiceStore store() const { return standin::ServiceStore(service); }
    void addMember(const QString &id, const QString &handle, const QString &flags = {});
    standin::Forum addForum(const QString &code, const QString &name);
    // A base note with responses, dated as given ("yyyy-mm-dd hh:mm"); gives its number.
    int addThread(const standin::Forum &forum, const QString &author, const QString &date,
                  const QString &title, const QStringList &responders);

    // Writes a file of the service directory, making its folders (CP932, CR LF).
    void writeService(const QString &relative, const QStringList &lines) const;
    // Writes a file of the upload directory (CP932, CR LF).
    void writeUpload(const QString &name, const QStringList &lines) const;
    // A file's lines (decoded, split at CR LF); empty when missing.
    QStringList lines(const QString &path) const;
    QString logPath(const QString &name) const;
    QString uploadPath(const QString &name) const;

    // Runs one session in this process; gives the exit status.
    int runSession(QStringList *report = nullptr) const;
    // Runs the built program with WINDIR and env; gives the exit status (-1 when it did not end
    // within the wait).
    int runProgram(const QStringList &args = {QStringLiteral("nuvascii")}) const;
};

// A message as the program's header recognisers read it from a capture.
struct SeenMessage {
    int note = 0;
    int response = 0;
    QString code;
    QString forumTitle;
    QString title;
    QString author;
    QString handle;
    QString date;
    qint64 bytes = 0;
};
QList<SeenMessage> RecognisedMessages(const QStringList &captureLines);

} // namespace nuv::test
