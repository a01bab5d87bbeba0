#pragma once

#include <QList>
#include <QStringList>

#include "library/library_session.h"

namespace nuv
{

struct AppContext;

// frmlibenv "ライブラリ環境設定" without its widgets: the pool list session (optliball) and the
// information session for the chosen libraries (optlibsel).
class LibraryEnvironment
{
public:
    explicit LibraryEnvironment(AppContext &ctx) : m_ctx(ctx) {}

    // Fills the list from pool.txt and chooses optlibsel.
    void load();

    QStringList libraries;   // lstlib (sorted)
    bool poolChosen = false; // optliball; false: optlibsel
    bool listEnabled() const { return !poolChosen; }

    // swlinlistasc "ASCII netに接続(&A)" with the chosen rows of lstlib. True when the dialog
    // closes (the information was taken over and frmlibsel was shown).
    bool connect(const QList<int> &chosenRows);

    BusyHook busy;

    // At most this many libraries go into one information request, and this many results are
    // taken over from one session.
    static constexpr int kMaxRequested = 99;
    static constexpr int kMaxTakenOver = 999;

private:
    void fetchPool();
    bool fetchInformation(const QList<int> &chosenRows);
    void setBusy(bool on)
    {
        if (busy)
            busy(on);
    }

    AppContext &m_ctx;
};

} // namespace nuv
