#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace nuv
{

// --- crash points -------------------------------------------------------------------------

// A test of what a kill leaves behind needs the kill at a known place. With NUV_CRASH_AT=k in
// the environment the program ends itself (exit status kCrashStatus, no clean-up, like a kill)
// at the k-th change it makes to a file: a twin written, a rename, an append (which then stops
// half-way), a removal, a journal record. Without the variable CrashPoint() does nothing.
inline constexpr int kCrashStatus = 86;
void CrashPoint();
// True when the next CrashPoint() ends the process; an append then writes half its bytes first.
bool CrashPointIsNext();
// How many changes were counted so far. NUV_CRASH_COUNT=file writes it there at exit, followed
// by the count when the first journal opened (-1 when none did): the changes after that one are
// the filing's.
long long CrashPointsCounted();

// --- the filing journal ------------------------------------------------------------------------

// Filing a capture changes many files: note logs grow, B.dat, nnncheck.dat, userid.dat and the
// forum table are replaced, the capture is removed. The journal makes each such step
// all-or-nothing as the next run sees it. Before the first change of a file in a step it
// records, durably, how to undo it: an appended file's length, a copy of a replaced or removed
// file (a hard link where one can be made), or that the file was not there. A step that ends
// drops its records. A run that finds records rolls the files back to the start of the step.
//
//   FileJournal journal(FileJournal::pathIn(programDir));
//   journal.open();        // from now on the file operations report to it
//   ... one step ...
//   journal.commitStep();  // the step's changes are kept
//   journal.finish();      // the journal goes
//
// The journal file stays between the steps: its presence tells the next run that the work it
// guards was cut short.
class FileJournal
{
public:
    static QString pathIn(const QString &dir);

    explicit FileJournal(QString path);
    ~FileJournal();
    FileJournal(const FileJournal &) = delete;
    FileJournal &operator=(const FileJournal &) = delete;

    // Creates (or empties) the journal and makes it the one the file operations report to.
    bool open();
    bool commitStep();
    // Ends the last step and removes the journal.
    bool finish();

    // Called by the file operations of this folder before they change a file; false when the
    // record could not be written (the change must then not be made). Without an open journal
    // they do nothing.
    static bool beforeAppend(const QString &path);
    static bool beforeReplace(const QString &path); // also before a removal

    // Undoes the records of a journal left behind. The journal stays (emptied) as the sign
    // that its work is to be done again. False when there is no journal.
    static bool rollBack(const QString &path, QString *error = nullptr);
    // True while another run holds the journal open (it is filing right now).
    static bool isBusy(const QString &path);

private:
    bool record(const QByteArray &line);
    bool noteChange(const QString &path, bool append);
    void dropBackups();

    QString m_path;
    int m_fd = -1;
    QHash<QString, qint64> m_seen; // files recorded in this step: length before the
                                   // step's appends, or -1 once a copy is kept
    QStringList m_appended;        // made durable when the step ends
    QStringList m_backups;
};

// Removes what a killed run leaves in a directory besides the store: ".new" twins of its data
// files (in the directory and its subdirectories one level down), the probe files of the
// archive check, and unreferenced journal copies. Never touches anything else.
void RemoveLeftoverFiles(const QString &programDir);

} // namespace nuv
