#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// The files of the library sessions.
inline const QString kLibraryCommandFile = QStringLiteral("nuvscrpt.scr");  // program + upload dir
inline const QString kPoolCapture = QStringLiteral("nuvpool.txt");          // log, then program dir
inline const QString kPoolFile = QStringLiteral("pool.txt");                // program dir
inline const QString kDownloadRequestFile = QStringLiteral("downfile.txt"); // download dir
inline const QString kLibraryDirName = QStringLiteral("nuvlib");
inline const QString kUnusedCapture = QStringLiteral("dummy.txt");
inline const QString kInformationSuffix = QStringLiteral(".inf");
inline const QString kKindSuffix = QStringLiteral(".knd");
inline const QString kFileListSuffix = QStringLiteral(".lib");

// The library directory nuvlib under the program directory.
QString LibraryDirectory(const AppContext &ctx);
// The file of a library's result (".inf", ".knd", ".lib"): the library name comes from the
// service, so it becomes a file name only through the shared guard.
QString LibraryFileName(const QString &library, const QString &suffix);
QString LibraryFilePath(const AppContext &ctx, const QString &library, const QString &suffix);

// Whether a text can stand as one field of a command line: no field separator (comma), no
// control character. Any other text would change the commands the script sends.
bool FitsCommandField(const QString &text);
// A library name that can stand in a command line: not empty, and fits a command field.
bool UsableLibraryName(const QString &name);

// ---- the pool list ----

// pool.txt from the captured pool list: the lines after "Your available Libraries...", each
// cut into pieces of 8 characters, every piece trimmed on its own line ("MENU>> " skipped).
QStringList PoolLinesFromCapture(const QStringList &capture);
// The libraries of pool.txt that can be offered: the usable names, trimmed.
QStringList PoolLibraries(const AppContext &ctx);
bool PoolExists(const AppContext &ctx);

// ---- the command file lines ----

QStringList PoolListCommands();
// The five lines of one library's information request (without the closing line).
QStringList InformationCommands(const QString &library);
QString ClosingCommand(); // "menu,bye,dummy.txt"

// The conditions of a file list request.
struct FileListConditions {
    bool newOnly = false;  // Optnewlist
    QString kindCode;      // opttypeset: the code of the chosen kind; empty: no kind
    QStringList keywords;  // lstkeycmnt, in list order
    QStringList authors;   // lstid
    QStringList fileNames; // lstfilename
    int sizeCompare = 0;   // 1 at most, 2 equal, 3 at least; 0 none
    QString size;
    int dateCompare = 0;  // 1 before, 2 on, 3 after; 0 none
    QString date;         // lbldate ("97/ 3/ 5")
    int countCompare = 0; // 1 at most, 2 equal, 3 at least; 0 none
    QString count;
};
QStringList FileListCommands(const QString &library, const FileListConditions &c);

// Writes the command file in the program directory through its twin. False with the reason.
bool WriteCommandFile(const AppContext &ctx, const QStringList &lines, QString *error);

// ---- the information text ----

// The text shown for library N: N.inf's lines after the first, without the paging questions,
// up to "<リターンキーを押してください>", each followed by CR LF, then joined.
QString InformationText(const QStringList &infLines);
// Rejoins lines that the service wrapped: tabs go; a line break stays after a sentence end or a
// closing mark, before a list item or an indented line, and in a paragraph break (an empty
// line); any other line break joins the two lines (with one blank between two ASCII words).
QString JoinInformation(const QString &text);

// A kind of file of a library: its code and its name. Lists show it as "(code)name"; the code
// is never read back from that text.
struct LibraryKind {
    QString code;
    QString name;

    QString shown() const { return QLatin1Char('(') + code + QLatin1Char(')') + name; }
    bool operator==(const LibraryKind &) const = default;
};

// The kinds of a kind list N.knd, from both 38-character halves.
QList<LibraryKind> KindItems(const QStringList &kndLines);

// ---- the file list N.lib ----

// One file of a file list.
struct LibraryEntry {
    QString item; // the row of lstliblist
    QString number() const { return item.left(5); }
    // The file name as it appears in the list (characters 7-18, trailing blanks dropped).
    QString fileName() const;
};
struct LibraryListing {
    QList<LibraryEntry> entries; // at most kMaxListedFiles
    int total = 0;               // entries found in the file
};
inline constexpr int kMaxListedFiles = 511;
LibraryListing ParseLibraryList(const QStringList &lines);

// ---- taking over results ----

// Moves a result file into another directory: the target of the same name is replaced in one
// step (a twin renamed over it), then the source is deleted. False, with the source left where
// it was, when the copy failed.
bool MoveResultFile(const QString &from, const QString &toDir);

} // namespace nuv
