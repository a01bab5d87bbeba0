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
// by the count when the first journal opened and the count when the last one finished (-1 when
// none did): the changes between the two are the filing's.
long long CrashPointsCounted();

// A test of what a failing disk leaves behind: with NUV_FAIL_AT=k the k-th change and every one
// after it fail, as on a disk that has filled up, with the error NUV_FAIL_ERRNO names (ENOSPC,
// the default, or EIO). Called right after CrashPoint() by the same operations; returns the
// error to fail with, or 0.
int InjectedFault();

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
//
// A change that fails inside a step (a full disk, an I/O error) is reported to the journal by
// the file operations, and commitStep() then puts the step's files back as they were at its
// start, as a kill would have left them for the next run, and returns false: the caller stops
// and leaves the rest (the journal stays) to a later run.
//
// Paths inside the journal's directory are recorded relative to it, so that a copy of the
// program directory never rolls back the files of the original. Only one run may use a journal
// at a time (the program's writer lock sees to that).
class FileJournal
{
public:
    static QString pathIn(const QString &dir);

    explicit FileJournal(QString path);
    ~FileJournal();
    FileJournal(const FileJournal &) = delete;
    FileJournal &operator=(const FileJournal &) = delete;

    // Creates the journal and makes it the one the file operations report to. False when it
    // cannot be written, or when it still holds the records of a run cut short (roll those back
    // first).
    bool open();
    // Ends a step. When one of its changes failed, or its appends cannot be made durable, the
    // step is rolled back instead and the result is false; failure() tells which file and why.
    bool commitStep();
    // Ends the last step (as commitStep) and removes the journal.
    bool finish();

    // The change that made the last step fail (the first one of it that failed): the file and
    // the system's error number (0 when none failed). Also set when open() fails.
    struct Failure {
        QString path;
        int error = 0;
        bool rolledBack = true; // false when the step could not be put back either
    };
    const Failure &failure() const { return m_failure; }

    // Called by the file operations of this folder when a change failed; without an open journal
    // it does nothing.
    static void noteFailure(const QString &path, int error);
    // True when a change of the step under way has failed: the step will be rolled back, and
    // whoever ends it tells the user, so the code inside the step need not.
    static bool stepFailing();
    // A job the user stopped inside a step: the step's files go back to its start, as a kill
    // would have left them for the next run, and the journal stays for that run. Nothing is
    // recorded as failed. False when the files could not be put back (the next run tries
    // again); true also without an open journal.
    static bool abandonStep();

    // Called by the file operations of this folder before they change a file; false when the
    // record could not be written (the change must then not be made). Without an open journal
    // they do nothing.
    static bool beforeAppend(const QString &path);
    static bool beforeReplace(const QString &path); // also before a removal

    // Undoes the records of a journal left behind. The journal stays (emptied) as the sign
    // that its work is to be done again. False when there is no journal.
    static bool rollBack(const QString &path, QString *error = nullptr);

private:
    bool record(const QByteArray &line);
    bool noteChange(const QString &path, bool append);
    void dropBackups();
    bool rollBackStep();
    QByteArray field(const QString &path) const;

    QString m_path;
    QString m_dir; // the journal's directory, which relative records are taken from
    int m_fd = -1;
    QHash<QString, qint64> m_seen; // files recorded in this step: length before the
                                   // step's appends, or -1 once a copy is kept
    QStringList m_appended;        // made durable when the step ends
    QStringList m_backups;
    Failure m_failure;
    Failure m_stepFailure; // of the step under way
};

// Removes what a killed run leaves in a directory besides the store: ".new" twins of its data
// files (in the directory and its subdirectories one level down), the probe files of the
// archive check, and unreferenced journal copies. Never touches anything else.
void RemoveLeftoverFiles(const QString &programDir);

} // namespace nuv
