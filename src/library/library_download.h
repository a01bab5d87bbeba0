#pragma once

#include <QList>
#include <QStringList>

#include "library/library_files.h"
#include "library/library_session.h"

namespace nuv
{

struct AppContext;

// libdownlist "ライブラリー情報" without its widgets: the files of a library's file list and the
// download session for the chosen ones.
class LibraryDownload
{
public:
    explicit LibraryDownload(AppContext &ctx) : m_ctx(ctx) {}

    // False (after the message) when there is no pool list: the dialog closes.
    bool load();

    QStringList libraries; // cmbpool (sorted)
    int current = -1;
    QList<LibraryEntry> files; // lstliblist
    QStringList items() const;

    // Picks a library of cmbpool and reads its file list.
    void choose(int index);

    // swok "ASCII netに接続(&A)" with the chosen rows of lstliblist. `chosen` keeps the rows
    // that are still chosen afterwards (the files that did not arrive). True when the dialog
    // closes (everything arrived).
    bool download(QList<int> &chosen);

    BusyHook busy;

private:
    AppContext &m_ctx;
};

} // namespace nuv
