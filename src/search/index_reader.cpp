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
    : m_jobs(std::move(jobs)), m_done(m_jobs.size()), m_nextId(firstId)
{
    const size_t workers = workerCount(m_jobs.size());
    m_postingMemory = postingMemory / qint64(std::max<size_t>(1, workers));
    for (size_t w = 0; w < workers; ++w)
        m_postings.push_back(std::make_unique<GramPostings>());
    for (size_t w = 0; w < workers; ++w)
        m_threads.emplace_back([this, w] { work(w); });
}

IndexReader::~IndexReader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread &t : m_threads)
        t.join();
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

std::vector<std::unique_ptr<GramPostings>> IndexReader::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread &t : m_threads)
        t.join();
    m_threads.clear();
    return std::move(m_postings);
}

void IndexReader::work(size_t worker)
{
    GramPostings *postings = m_postings[worker].get();
    for (;;) {
        size_t i = 0;
        qint64 firstId = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] {
                return m_stop || m_next >= m_jobs.size() || m_next < m_taken + kAhead;
            });
            if (m_stop || m_next >= m_jobs.size())
                return;
            i = m_next++;
            // A message takes at least one byte, so a block of ids as large as the file's new
            // bytes is never short; handed out in the order of the jobs, it gives each message
            // the same id whatever thread reads it.
            firstId = m_nextId;
            m_nextId += m_jobs[i].length + 1;
        }
        auto file = std::make_unique<ReadFile>(read(m_jobs[i]));
        file->firstId = firstId;
        qint64 id = file->firstId;
        for (StoredMessage &m : file->messages) {
            postings->add(id++, m.searched, m.authorId, m.handle);
            m.searched = QString();
        }
        if (postings->memoryBytes() > m_postingMemory) {
            file->postings = std::exchange(m_postings[worker], std::make_unique<GramPostings>());
            postings = m_postings[worker].get();
        }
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
    QFile f(job.path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(job.from))
        return r;
    // What was added after the file was looked at is left for the next update.
    const QByteArray bytes = f.read(job.length);
    r.readable = true;
    r.bytes = bytes.size();
    r.after = job.before;
    ScanStoreBytes(job.kind, job.rel, bytes, job.from, r.after, [&](StoredMessage &&m) {
        if (qint64(r.messages.size()) <= job.length)
            r.messages.push_back(std::move(m));
    });
    // The tail hash from the bytes just read where they cover it.
    const qint64 end = job.from + r.bytes;
    if (r.bytes >= kTailBytes || job.from == 0)
        r.tail = TailHashOf(QByteArrayView(bytes).last(std::min(kTailBytes, r.bytes)));
    else
        TailHash(job.path, end, r.tail);
    return r;
}

} // namespace nuv
