#include "stand_in_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "forumlog/log_format.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"
#include "registry/forum_table.h"
#include "support/test_support.h"

namespace nuv::test
{

StandIn::StandIn()
{
    // Each directory sits under the temporary root; mkpath also makes any missing parents. The
    // constructor makes all of them before writing any file into them.
    auto make = [&](const char *name) {
        const QString p = root.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(p);
        return p;
    };
    windows = make("windows");
    log = make("log");
    upload = make("upload");
    download = make("download");
    terminal = make("term");
    service = make("service");
    // The session finds the service through ServiceDir in the NuvStandIn section; the other
    // Settings keys send uploads, logs, downloads and the terminal's own files to the directories
    // made above.
    WriteLines(JoinPath(windows, QStringLiteral("hideterm.ini")),
               {QStringLiteral("[Settings]"), QStringLiteral("ExeDir=") + terminal,
                QStringLiteral("UploadPath=") + upload, QStringLiteral("LogPath=") + log,
                QStringLiteral("DownloadPath=") + download, QString(), QStringLiteral("[HostList]"),
                QStringLiteral("NUVASCII=1"), QString(), QStringLiteral("[NUVASCII]"),
                QStringLiteral("ScriptFile=NUVKRMO.SCR"), QString(), QStringLiteral("[NuvStandIn]"),
                QStringLiteral("ServiceDir=") + service});
    // variable.txt gives the terminal kUser as its ID, the same ID that service.ini names as
    // DefaultUser.
    WriteLines(JoinPath(terminal, QStringLiteral("variable.txt")),
               {QStringLiteral("ASCIINETID=") + kUser});
    WriteLines(JoinPath(service, QStringLiteral("service.ini")),
               {QStringLiteral("[Service]"), QStringLiteral("Name=test"),
                QStringLiteral("DefaultUser=") + kUser});
    addMember(kUser, QStringLiteral("ゆうき"));
    addMember(QStringLiteral("abc00001"), QStringLiteral("あおい(青)"));
    // xyz00002 carries the autoread flag; the mail read-check test relies on this member's mail
    // showing as read at once.
    addMember(QStringLiteral("xyz00002"), QStringLiteral("みどり"), QStringLiteral("autoread"));
    // env goes to LoadConfig in runSession and into the child's environment in runProgram, so the
    // pinned clock holds for both ways of running.
    env.insert(QStringLiteral("HIDETERM_NOW"), QStringLiteral("2026-12-13 10:00:00"));
}

void StandIn::addMember(const QString &id, const QString &handle, const QString &flags)
{
    // Each call appends one record line, so members accumulate in call order and a later call
    // never replaces an earlier one.
    AppendLines(JoinPath(service, QStringLiteral("members.txt")),
                {RecordWriter().text(id).text(handle).text(flags).line()});
}

standin::Forum StandIn::addForum(const QString &code, const QString &name)
{
    const QString dir = JoinPath(JoinPath(service, QStringLiteral("forums")), code);
    QDir().mkpath(dir);
    WriteLines(JoinPath(dir, QStringLiteral("forum.ini")),
               {QStringLiteral("[Forum]"), QStringLiteral("Code=") + code,
                QStringLiteral("Name=") + name});
    return {code, name, code};
}

int StandIn::addThread(const standin::Forum &forum, const QString &author, const QString &date,
                       const QString &title, const QStringList &responders)
{
    // store() builds a new ServiceStore over the service directory on each call.
    standin::ServiceStore s = store();
    QDateTime at = standin::ParseServiceDate(date);
    const int note = s.postBaseNote(
        forum, author, title, false,
        {title + QStringLiteral("について。"), QString(), QStringLiteral("二行目です。")}, at);
    for (const QString &r : responders) {
        // Each response comes 17 days after the one before it. A base note at 2026-09-10 20:00
        // gets responses on 09-27, 10-14 and 10-31.
        at = at.addDays(17); // responses run across months
        s.postResponse(forum, note, r, {QStringLiteral("%1の返事").arg(r)}, at);
    }
    return note;
}

void StandIn::writeService(const QString &relative, const QStringList &lines) const
{
    const QString path = JoinPath(service, relative);
    QDir().mkpath(QFileInfo(path).path());
    // A failed write stops writeService through ASSERT_TRUE and fails the running test.
    ASSERT_TRUE(WriteLines(path, lines));
}

void StandIn::writeUpload(const QString &name, const QStringList &lines) const
{
    // Unlike writeService, this makes no folders and does not check the write.
    WriteLines(JoinPath(upload, name), lines);
}

QStringList StandIn::lines(const QString &path) const
{
    QByteArray bytes;
    // A missing or unreadable file gives an empty list.
    if (!ReadFileBytes(path, bytes))
        return {};
    // The text is split only at CR LF. A final CR LF leaves an empty last piece, which the next
    // step drops, so "a\r\nb\r\n" gives {"a", "b"}.
    QStringList out = DecodeAnsi(bytes).split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QString StandIn::logPath(const QString &name) const
{
    return JoinPath(log, name);
}

QString StandIn::uploadPath(const QString &name) const
{
    return JoinPath(upload, name);
}

int StandIn::runSession(QStringList *report) const
{
    standin::StandInConfig config;
    QString error;
    // A configuration that cannot be loaded becomes a test failure carrying the loader's message.
    // The session is then never run, and kExitBadSetup is returned.
    if (!standin::LoadConfig(QStringLiteral("nuvascii"), windows, terminal, env, config, &error)) {
        ADD_FAILURE() << error.toStdString();
        return standin::kExitBadSetup;
    }
    standin::Session session(config);
    const int status = session.run();
    // The session's report is copied out only when the caller passes a list for it.
    if (report)
        *report = session.report();
    return status;
}

int StandIn::runProgram(const QStringList &args) const
{
    QProcess p;
    // The child gets the system environment plus WINDIR set to the windows directory, with env's
    // entries inserted over both.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("WINDIR"), windows);
    for (const QString &k : env.keys())
        e.insert(k, env.value(k));
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(terminal);
    p.start(HidetermPath(), args);
    // The wait is 60000 ms. On timeout the process is killed and reaped before returning -1. A
    // crash also gives -1; otherwise the result is the program's exit code.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QList<SeenMessage> RecognisedMessages(const QStringList &captureLines)
{
    QList<SeenMessage> out;
    HeaderWindow w;
    // Every capture line is pushed into the window, and a message is read only when IsHeader
    // accepts the window. Its fields come from the window's lines l1 to l4: note, code and forum
    // title from l1, the leading integer of l2's response number, the title from l3, and author,
    // handle, date and byte count from l4.
    for (const QString &line : captureLines) {
        w.push(line);
        if (!IsHeader(w))
            continue;
        SeenMessage m;
        m.note = NoteNumberOf(w.l1);
        m.response = int(LeadingInteger(ResponseNumberOf(w.l2)));
        m.code = ForumCodeOf(w.l1);
        m.forumTitle = ForumTitleOf(w.l1, m.code);
        m.title = TitleOf(w.l3);
        m.author = AuthorIdOf(w.l4);
        m.handle = ParenTextOf(w.l4);
        m.date = HeaderDateOf(w.l4);
        m.bytes = ByteCountOf(w.l4);
        out.append(m);
    }
    return out;
}

} // namespace nuv::test
