#pragma once

#include <QList>
#include <QString>

namespace nuv
{

struct AppContext;

// One thing wrong with the store: the file and what is wrong with it.
struct StoreFinding {
    enum class Kind {
        Source,      // forum.dat or a monthly log: only the user can mend it
        NoteIndex,   // a forum's B.dat
        Marks,       // a forum's nnncheck.dat
        UserIds,     // userid.dat
        SearchIndex, // the search index
        Mode,        // a file or directory others may read
    };
    Kind kind = Kind::Source;
    QString path;
    QString problem;
    QString code = {}; // the forum of a note index or marks
};

// Verifies the store of the program directory without changing it: forum.dat and every
// monthly note log parse; each forum's B.dat, nnncheck.dat and userid.dat are whole and agree
// with the logs (every note filed has an index row, the newest response filed of every note is
// marked as filed, every author has an ID row); the search index opens and holds as many
// messages as the store; nothing in the program directory is open to others.
QList<StoreFinding> CheckStore(AppContext &ctx);

// What a repair did for one finding.
struct StoreRepair {
    bool done = false;
    QString text; // what was done, or why it was not
};

// Mends what can be mended from the monthly logs: B.dat, nnncheck.dat and userid.dat are
// rebuilt (the rows that are still whole kept, what the logs show added or raised), the search
// index is built anew, and modes wider than owner-only are narrowed. A replaced file is first
// copied beside itself as <name>.bak-yyyyMMdd-HHmmss. One entry per finding, in order.
QList<StoreRepair> RepairStore(AppContext &ctx, const QList<StoreFinding> &findings);

} // namespace nuv
