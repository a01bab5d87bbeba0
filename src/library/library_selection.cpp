/*
 * Backs the library selection dialog. `load` offers only the pool libraries whose .knd and .inf
 * files are both in the library directory and chooses the first. `choose` reads the chosen
 * library's information text, and `ok` opens frmlibtypesel for it. `current` is -1 when nothing is
 * chosen, and `ok` then refuses with a message.
 */
#include "library/library_selection.h"

#include <algorithm>

#include "app/app_context.h"
#include "library/file_list_request.h"
#include "library/library_files.h"
#include "library/library_messages.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

QStringList LibrariesWithFiles(const AppContext &ctx, const QStringList &suffixes)
{
    QStringList out;
    for (const QString &library : PoolLibraries(ctx)) {
        // With no suffixes `all_of` is true, so every pool library is returned.
        const bool all = std::all_of(suffixes.begin(), suffixes.end(), [&](const QString &s) {
            return FileExists(LibraryFilePath(ctx, library, s));
        });
        if (all)
            out << library;
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool LibrarySelection::load()
{
    if (!PoolExists(m_ctx)) {
        Tell(m_ctx, kNoLibraryInformation);
        return false;
    }
    libraries = LibrariesWithFiles(m_ctx, {kKindSuffix, kInformationSuffix});
    // The first library is chosen when there is any, so its information shows at once.
    choose(libraries.isEmpty() ? -1 : 0);
    return true;
}

void LibrarySelection::choose(int index)
{
    // An index outside the list leaves nothing chosen and the information empty.
    current = index >= 0 && index < libraries.size() ? index : -1;
    information.clear();
    if (current < 0)
        return;
    const QString path = LibraryFilePath(m_ctx, libraries[current], kInformationSuffix);
    // A missing .inf file leaves the information empty.
    if (FileExists(path))
        information = InformationText(ReadLines(path));
}

bool LibrarySelection::ok()
{
    if (current < 0) {
        Tell(m_ctx, kNoLibraryChosen);
        return false;
    }
    OpenForm<Form::frmlibtypesel>(m_ctx, libraries[current]);
    return true;
}

} // namespace nuv
