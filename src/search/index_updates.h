#pragma once

#include <QStringList>

#include <memory>

#include "app/store_updates.h"

namespace nuv
{

struct AppContext;

// The listener the program hangs on the context: whatever the filing, the forum deletion or
// the old-log handling changed in the store goes into the index right away, when there is an
// index (the first search builds it). What a filing has written while it goes on (each forum
// of a capture, every few megabytes) is taken up on a thread of its own, so that indexing and
// filing run side by side; the filing's end waits for it. A failure here is left to the next
// search to repair.
class SearchIndexUpdates : public StoreUpdates
{
public:
    SearchIndexUpdates();
    ~SearchIndexUpdates() override;
    SearchIndexUpdates(const SearchIndexUpdates &) = delete;
    SearchIndexUpdates &operator=(const SearchIndexUpdates &) = delete;

    void storeChanged(AppContext &ctx, const QStringList &paths) override;
    void storeGrowing(AppContext &ctx, const QStringList &paths) override;

private:
    class Background;
    std::unique_ptr<Background> m_background;
};

} // namespace nuv
