#include "search/index_reader.h"

#include <algorithm>

#include "platform/line_file.h"

namespace nuv
{
namespace
{

// How far the workers may run ahead of the caller, in bytes of the store.
constexpr qint64 kAheadBytes = qint64(16) << 20;
// What a worker takes at a time: small files go in runs, so that the threads meet once per run
// rather than once per file.
constexpr qint64 kRunBytes = qint64(256) << 10;
constexpr size_t kRunFiles = 64;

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
    const qint64 from = std::max<qint64>(0, end - kTailBytes);
    QByteArray b;
    if (!ReadFileRange(path, from, end - from, b) || b.size() != end - from)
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
    m_room.notify_all();
    m_scannedReady.notify_all();
    m_doneReady.notify_all();
    for (std::thread &t : m_threads)
        t.join();
    m_threads.clear();
}

ReadFile IndexReader::take(size_t i)
{
    if (m_taking.empty() || m_takingFrom + m_taking.size() <= i) {
        // Every file done in a row from here on, in one go.
        m_taking.clear();
        m_takingFrom = i;
        std::unique_lock lock(m_mutex);
        m_doneReady.wait(lock, [&] { return m_done[i] != nullptr; });
        for (size_t j = i; j < m_jobs.size() && m_done[j]; ++j) {
            m_taking.push_back(std::move(m_done[j]));
            m_aheadBytes -= m_jobs[j].length;
        }
        m_taken = i + m_taking.size();
        const bool room = roomAhead();
        lock.unlock();
        if (room)
            m_room.notify_one();
    }
    return std::move(*m_taking[i - m_takingFrom]);
}

std::unique_ptr<GramPostings> IndexReader::finish()
{
    stop();
    return std::move(m_postings);
}

// Under the lock: whether a worker may take the next run. The file the caller waits for is
// always let through.
bool IndexReader::roomAhead() const
{
    return m_next < m_jobs.size() && (m_next == m_taken || m_aheadBytes < kAheadBytes);
}

void IndexReader::scan()
{
    for (;;) {
        size_t from = 0, to = 0;
        {
            std::unique_lock lock(m_mutex);
            m_room.wait(lock, [&] { return m_stop || m_next >= m_jobs.size() || roomAhead(); });
            if (m_stop || m_next >= m_jobs.size())
                return;
            from = to = m_next;
            qint64 bytes = 0;
            while (to < m_jobs.size() && to - from < kRunFiles && (to == from || bytes < kRunBytes))
                bytes += m_jobs[to++].length;
            m_next = to;
            m_aheadBytes += bytes;
            if (roomAhead())
                m_room.notify_one(); // the next run for another worker
        }
        std::vector<std::unique_ptr<ReadFile>> files;
        for (size_t i = from; i < to; ++i)
            files.push_back(std::make_unique<ReadFile>(read(m_jobs[i])));
        {
            const std::lock_guard lock(m_mutex);
            for (size_t i = from; i < to; ++i)
                m_scanned[i] = std::move(files[i - from]);
        }
        m_scannedReady.notify_one();
    }
}

void IndexReader::post()
{
    std::vector<std::unique_ptr<ReadFile>> files;
    for (size_t i = 0; i < m_jobs.size();) {
        {
            // Every file scanned in a row from here on.
            std::unique_lock lock(m_mutex);
            m_scannedReady.wait(lock, [&] { return m_stop || m_scanned[i] != nullptr; });
            if (m_stop)
                return;
            for (size_t j = i; j < m_jobs.size() && j - i < kRunFiles && m_scanned[j]; ++j)
                files.push_back(std::move(m_scanned[j]));
        }
        // One thread gives the ids, in the order of the files: the same index on every run,
        // and every key's list in ascending order.
        for (std::unique_ptr<ReadFile> &file : files) {
            file->firstId = m_nextId;
            for (StoredMessage &m : file->messages) {
                m_postings->add(m_nextId++, m.searched, m.authorId, m.handle);
                m.searched = QString();
            }
            if (m_postings->memoryBytes() > m_postingMemory)
                file->postings = std::exchange(m_postings, std::make_unique<GramPostings>());
        }
        {
            const std::lock_guard lock(m_mutex);
            for (std::unique_ptr<ReadFile> &file : files)
                m_done[i++] = std::move(file);
        }
        files.clear();
        m_doneReady.notify_one();
    }
}

ReadFile IndexReader::read(const IndexJob &job) const
{
    ReadFile r;
    try {
        // What was added after the file was looked at is left for the next update.
        QByteArray bytes;
        if (!ReadFileRange(job.path, job.from, job.length, bytes))
            return r;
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
