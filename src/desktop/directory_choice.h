#pragma once

#include <QString>
#include <QStringList>

#include "app/chooser_forms.h"

namespace nuv
{

struct AppContext;
struct AppSettings;

// The family of small directory and file choosers (hidedirsel, logdirsel, maildirsel,
// downloaddirsel, filesellect, dirsellect, nuvdirsel, hidedirsel2). Each member is a form of its
// own; they differ only in caption, patterns, help and what "決定(&U)" does.
struct ChooserSpec {
    QString caption;
    QStringList patterns; // the drop-down's list
    QString shownPattern; // the pattern shown first
    int helpContext = 0;
    bool hasFiles = true; // dirsellect has no file list
    bool multiSelect = false;
};

ChooserSpec ChooserSpecFor(Form kind, const FilePatterns &files = {});

// The directory a chooser usually starts in: the one its setting names (the terminal's for
// hidedirsel and hidedirsel2, the logs' for logdirsel and filesellect, and so on); empty for
// the others, which start where the last choice left off.
QString UsualStartDirectory(const AppSettings &settings, Form kind);

// A name holding "*" or "?" becomes the file list's pattern.
bool IsWildcardName(const QString &name);

// A directory as the choosers give it: without a trailing separator except for the root.
QString ChooserDirectory(const QString &dir);

// What "決定(&U)" came to: the chooser stays open, or closes with what was chosen (the files of
// filesellect, the directory of dirsellect; nothing for the choosers that store a setting).
struct ChooserStep {
    bool close = false;
    QStringList chosen;
};

// "決定(&U)" (doubleClick false) or a double click on a file (true), after the wildcard case has
// been handled by the dialog. dir is the shown directory, fileName the file name box, selected
// the selected files of the list in list order. Shows its own messages.
ChooserStep ChooserAccept(AppContext &ctx, Form kind, const QString &dir, const QString &fileName,
                          const QStringList &selected, bool doubleClick);

// dirset: which of the five directories are valid (program, terminal, upload, log, download)
// (終了(&E) needs all of them); and which four agree with the terminal's settings (terminal,
// upload, log, download), whose "設定" buttons then have nothing to change.
struct DirsetState {
    bool valid[5] = {};
    bool agrees[4] = {};
    bool allValid() const { return valid[0] && valid[1] && valid[2] && valid[3] && valid[4]; }
    // Whether a row's "設定" button has something to do: the program directory always; another
    // row when it is invalid (so that no invalid row is left without a way to fix it) or when it
    // disagrees with the terminal.
    bool choosable(int row) const { return row == 0 || !valid[row] || !agrees[row - 1]; }
};
DirsetState CheckDirset(AppContext &ctx);

} // namespace nuv
