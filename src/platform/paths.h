#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace nuv
{

// A name that came from outside (a forum code, a library or user ID, a file name read from a
// capture or a list) made safe to use as one file name inside a directory: path separators,
// "..", control characters and the characters no file name may hold (\ / : * ? " < > |) are
// replaced by '_'; leading and trailing dots and blanks are dropped. Never empty, never "." or
// "..": such a name becomes "_". A device name ("CON", "lpt1.txt") gets "_" after its stem.
QString SafeFileName(const QString &name);

// dir + separator + name, with exactly one separator between them.
QString JoinPath(const QString &dir, const QString &name);

bool FileExists(const QString &path);
bool DirExists(const QString &path);
// Creates the directory and its missing parents; true when it exists afterwards. What the
// program creates is its user's alone (the store holds private mail): a new directory is
// 0700 and a new file 0600, whatever the umask. What exists keeps its mode.
bool MakeDir(const QString &path);
// Opens a file with the given open(2) flags, creating it 0600 when it is missing. The
// descriptor (close-on-exec), or -1 with errno set.
int OpenPrivately(const QString &path, int flags);
bool RemoveFile(const QString &path); // true when it is gone afterwards

// A regular file's size and modification time (milliseconds since the epoch), in one look;
// nothing when the path is not a regular file. For code that looks at thousands of files.
struct FileStamp {
    qint64 size = 0;
    qint64 mtimeMs = 0;
};
std::optional<FileStamp> StampOfFile(const QString &path);

// The files of dir whose names match one of the wildcard patterns ("*.log;*.txt"), compared
// without regard to case; sorted by name.
QStringList FindFiles(const QString &dir, const QString &patterns);

// The directory that holds nuvkirmo.ini: $WINDIR when set (never created: the caller tells
// when it is missing), else $XDG_CONFIG_HOME/nuvkirmo (~/.config/nuvkirmo), created when
// missing.
QString WindowsDirectory();

// The user's own data directory of the program, where a first start puts the program
// directory: $XDG_DATA_HOME/nuvkirmo (~/.local/share/nuvkirmo). Not created here.
QString UserDataDirectory();

// The directories that may hold the files an installation copies, in the order they are
// looked at: beside the running program (a build folder), ../share/nuvkirmo from it (an
// installation under any prefix), and nuvkirmo under each of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share).
QStringList InstalledDataDirectories();

// True when the directory exists and this user may create files in it.
bool IsWritableDir(const QString &path);

// Name of an executable of ours in a directory ("nuvkirmo", "hideterm").
QString ExecutableName(const QString &base);

} // namespace nuv
