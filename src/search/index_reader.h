#pragma once

#include <QByteArrayView>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "search/gram_postings.h"
#include "search/store_scan.h"

namespace nuv
{

// How many bytes at the end of what was read tell whether a file still starts as it did.
inline constexpr qint64 kTailBytes = 4096;
// The hash of a file's bytes just before `end`; false when they cannot be read.
bool TailHash(const QString &path, qint64 end, qint64 &hash);
qint64 TailHashOf(QByteArrayView bytes);

// A store file to read for the index: all of it, or the part appended since it was read.
struct IndexJob {
    QString path; // absolute
    QString rel;  // relative to the program directory
    StoreKind kind = StoreKind::Forum;
    qint64 from = 0;   // the byte to read from
    qint64 length = 0; // the bytes to read, as many as the file had when it was looked at
    ScanState before;  // lines and items before `from`
    // What the index knows of the file, for the caller: its record (0: none yet) and its time
    // as it was looked at.
    qint64 fileId = 0;
    qint64 mtime = 0;
};

// What was read of a job.
struct ReadFile {
    bool readable = false;
    qint64 bytes = 0;   // read from `from` on
    qint64 tail = 0;    // the tail hash at the end of what was read
    ScanState after;    // lines and items up to there
    qint64 firstId = 0; // the id of the first message; the others follow one by one
    std::vector<StoredMessage> messages; // without their searched text
    // Postings that reached their memory limit, to be written before the file is taken on.
    std::unique_ptr<GramPostings> postings;
};

// Reads and scans store files on worker threads, in runs of small files and some megabytes
// ahead of the caller, and gathers the postings of their messages on one more thread, which
// gives the ids in the order of the jobs. The caller takes the files one after another in that
// order.
class IndexReader
{
public:
    // postingMemory: what the postings may take before they are handed over.
    IndexReader(std::vector<IndexJob> jobs, qint64 firstId, qint64 postingMemory);
    // Stops the threads (also when the caller gave up half-way).
    ~IndexReader();
    IndexReader(const IndexReader &) = delete;
    IndexReader &operator=(const IndexReader &) = delete;

    size_t size() const { return m_jobs.size(); }
    const IndexJob &job(size_t i) const { return m_jobs[i]; }
    // Waits for job i, which must be the next one not taken yet.
    ReadFile take(size_t i);
    // Once every file is taken: the postings not handed over yet, and the next free id.
    std::unique_ptr<GramPostings> finish();
    qint64 nextId() const { return m_nextId; }

private:
    void stop();
    void scan();
    void post();
    bool roomAhead() const;
    ReadFile read(const IndexJob &job) const;

    std::vector<IndexJob> m_jobs;
    qint64 m_postingMemory;
    std::unique_ptr<GramPostings> m_postings;
    std::vector<std::thread> m_threads;

    std::mutex m_mutex;
    std::condition_variable m_room;         // scanners wait for room ahead of the caller
    std::condition_variable m_scannedReady; // the postings thread waits for the next scanned file
    std::condition_variable m_doneReady;    // the caller waits for the next file
    std::vector<std::unique_ptr<ReadFile>> m_scanned; // by job, until its postings are made
    std::vector<std::unique_ptr<ReadFile>> m_done;    // by job, until taken
    size_t m_next = 0;                                // the next job to scan
    size_t m_taken = 0;                               // jobs taken by the caller
    qint64 m_aheadBytes = 0;                          // of the jobs from m_taken up to m_next
    // Files handed over to the caller's thread, the first of them job m_takingFrom.
    std::vector<std::unique_ptr<ReadFile>> m_taking;
    size_t m_takingFrom = 0;
    qint64 m_nextId; // given by the postings thread; read once it has ended
    bool m_stop = false;
};

} // namespace nuv
