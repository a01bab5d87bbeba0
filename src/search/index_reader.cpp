#include "search/index_reader.h"

#include <QFile>

#include <algorithm>

namespace nuv
{
namespace
{

// How far the workers may run ahead of the caller, in files.
constexpr size_t kAhead = 32;

size_t workerCount(size_t jobs)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({cores, size_t(4), jobs});
}

} // namespace

qint64 TailHashOf(QByteArrayView bytes)
{
    quint64 h = 1469598103934665603ULL;
    for (char c : bytes) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return qint64(h);
}

bool TailHash(const QString &path, qint64 end, qint64 &hash)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 from = std::max<qint64>(0, end - kTailBytes);
    if (!f.seek(from))
        return false;
    const QByteArray b = f.read(end - from);
    if (b.size() != end - from)
        return false;
    hash = TailHashOf(b);
    return true;
}

IndexReader::IndexReader(std::vector<IndexJob> jobs, qint64 firstId, qint64 postingMemory)
    : m_jobs(std::move(jobs)), m_postingMemory(postingMemory),
      m_postings(std::make_unique<GramPostings>()), m_scanned(m_jobs.size()), m_done(m_jobs.size()),
      m_nextId(firstId)
{
    if (m_jobs.empty())
        return;
    for (size_t w = 0; w < workerCount(m_jobs.size()); ++w)
        m_threads.emplace_back([this] { scan(); });
    m_threads.emplace_back([this] { post(); });
}

IndexReader::~IndexReader()
{
    stop();
}

void IndexReader::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread &t : m_threads)
        t.join();
    m_threads.clear();
}

ReadFile IndexReader::take(size_t i)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_done[i] != nullptr; });
    ReadFile f = std::move(*m_done[i]);
    m_done[i].reset();
    m_taken = i + 1;
    lock.unlock();
    m_changed.notify_all();
    return f;
}

std::unique_ptr<GramPostings> IndexReader::finish()
{
    stop();
    return std::move(m_postings);
}

void IndexReader::scan()
{
    for (;;) {
        size_t i = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] {
                return m_stop || m_next >= m_jobs.size() || m_next < m_taken + kAhead;
            });
            if (m_stop || m_next >= m_jobs.size())
                return;
            i = m_next++;
        }
        auto file = std::make_unique<ReadFile>(read(m_jobs[i]));
        {
            const std::lock_guard lock(m_mutex);
            m_scanned[i] = std::move(file);
        }
        m_changed.notify_all();
    }
}

void IndexReader::post()
{
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        std::unique_ptr<ReadFile> file;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || m_scanned[i] != nullptr; });
            if (m_stop)
                return;
            file = std::move(m_scanned[i]);
        }
        // One thread gives the ids, in the order of the files: the same index on every run,
        // and every key's list in ascending order.
        file->firstId = m_nextId;
        for (StoredMessage &m : file->messages) {
            m_postings->add(m_nextId++, m.searched, m.authorId, m.handle);
            m.searched = QString();
        }
        if (m_postings->memoryBytes() > m_postingMemory)
            file->postings = std::exchange(m_postings, std::make_unique<GramPostings>());
        {
            const std::lock_guard lock(m_mutex);
            m_done[i] = std::move(file);
        }
        m_changed.notify_all();
    }
}

ReadFile IndexReader::read(const IndexJob &job) const
{
    ReadFile r;
    try {
        QFile f(job.path);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(job.from))
            return r;
        // What was added after the file was looked at is left for the next update.
        const QByteArray bytes = f.read(job.length);
        r.bytes = bytes.size();
        r.after = job.before;
        ScanStoreBytes(job.kind, job.rel, bytes, job.from, r.after,
                       [&](StoredMessage &&m) { r.messages.push_back(std::move(m)); });
        // The tail hash from the bytes just read where they cover it.
        const qint64 end = job.from + r.bytes;
        if (r.bytes >= kTailBytes || job.from == 0)
            r.tail = TailHashOf(QByteArrayView(bytes).last(std::min(kTailBytes, r.bytes)));
        else
            TailHash(job.path, end, r.tail);
        r.readable = true;
    } catch (const std::bad_alloc &) {
        // Too large to hold now: left out like an unreadable file, and read at the next update.
        r = ReadFile();
    }
    return r;
}

} // namespace nuv
