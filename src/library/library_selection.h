#pragma once

#include <QStringList>

namespace nuv
{

struct AppContext;

// frmlibsel "ライブラリーの指定" without its widgets: the libraries whose information and kinds
// were fetched, the information text of the chosen one, and the way to the file list request.
class LibrarySelection
{
public:
    explicit LibrarySelection(AppContext &ctx) : m_ctx(ctx) {}

    // False (after the message) when there is no pool list: the dialog closes.
    bool load();

    QStringList libraries; // cmblibraly (sorted)
    int current = -1;
    QString information; // txtlib

    // Picks a library of cmblibraly and shows its information.
    void choose(int index);
    // swok "決定(&S)": true when frmlibtypesel was opened for the chosen library and the dialog
    // closes.
    bool ok();

private:
    AppContext &m_ctx;
};

// The libraries of pool.txt whose files with all the given suffixes are in the library
// directory, sorted.
QStringList LibrariesWithFiles(const AppContext &ctx, const QStringList &suffixes);

} // namespace nuv
