#include "search/index_updates.h"

#include <QSet>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/app_context.h"
#include "platform/paths.h"
#include "search/search_flows.h"
#include "search/search_index.h"

namespace nuv
{

namespace
{

// The index of a program directory, open, when there is a usable one.
std::unique_ptr<SearchIndex> OpenReadyIndex(const QString &programDir)
{
    if (programDir.isEmpty() || !FileExists(SearchIndexPath(programDir)))
        return nullptr;
    auto index = std::make_unique<SearchIndex>(programDir);
    if (index->open() != SearchIndex::State::Ready)
        return nullptr;
    return index;
}

} // namespace

class SearchIndexUpdates::Background
{
public:
    ~Background()
    {
        finish({});
        if (m_thread.joinable())
            m_thread.join();
    }

    bool runningFor(const QString &programDir) const
    {
        return m_taking && programDir == m_programDir;
    }

    void add(const QString &programDir, const QStringList &paths)
    {
        if (m_taking && !runningFor(programDir))
            finish({});
        if (!m_taking) {
            if (m_thread.joinable())
                m_thread.join(); // the last update's log
            m_programDir = programDir;
            m_pending.clear();
            m_stop = m_written = false;
            m_taking = true;
            m_thread = std::thread([this] { work(); });
        }
        {
            const std::lock_guard lock(m_mutex);
            m_pending += paths;
        }
        m_changed.notify_all();
    }

    // Updates these paths last and returns when the update is written.
    void finish(const QStringList &paths)
    {
        if (!m_taking)
            return;
        m_taking = false;
        std::unique_lock lock(m_mutex);
        m_pending += paths;
        m_stop = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_written; });
    }

private:
    void work()
    {
        std::unique_ptr<SearchIndex> index = OpenReadyIndex(m_programDir);
        if (index)
            index->beginUpdate();
        for (;;) {
            QStringList paths; // whatever waits goes in one sync
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || !m_pending.isEmpty(); });
                if (m_pending.isEmpty())
                    break;
                paths.swap(m_pending);
            }
            paths.removeDuplicates();
            // A failed sync drops the update; the syncs after it go on their own, and the
            // filing's last notice names every directory it wrote.
            try {
                if (index)
                    index->sync(paths);
            } catch (...) {
                index.reset(); // nothing of this update is written; the next one catches up
            }
        }
        if (index)
            index->endUpdate();
        {
            const std::lock_guard lock(m_mutex);
            m_written = true;
        }
        m_changed.notify_all();
        if (index)
            index->checkpoint();
    }

    // Set by the caller's thread while no thread of this update runs.
    QString m_programDir;
    bool m_taking = false; // a thread takes paths
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_pending;
    bool m_stop = false;
    bool m_written = false;
};

SearchIndexUpdates::SearchIndexUpdates() : m_background(std::make_unique<Background>())
{
}

SearchIndexUpdates::~SearchIndexUpdates() = default;

void SearchIndexUpdates::storeGrowing(AppContext &ctx, const QStringList &paths)
{
    m_background->add(ctx.settings.programDir, paths);
}

void SearchIndexUpdates::storeChanged(AppContext &ctx, const QStringList &paths)
{
    if (m_background->runningFor(ctx.settings.programDir)) {
        m_background->finish(paths);
        return;
    }
    m_background->finish({});
    if (auto index = OpenReadyIndex(ctx.settings.programDir))
        index->sync(paths);
}

} // namespace nuv
