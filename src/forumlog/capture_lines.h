#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#ifndef Q_OS_WIN
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace nuv
{

// The capture's lines as raw bytes. The file is mapped (or read whole when it cannot be), so a
// line costs no copy and the filed text is exactly the captured bytes. The pages read are let
// go every few megabytes: a capture of any size holds little memory, and a line read before
// is still there (its pages come back from the file when looked at again).
class CaptureLines
{
public:
    bool open(const QString &path)
    {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        const qint64 size = m_file.size();
        if (size > 0) {
            if (uchar *p = m_file.map(0, size)) {
                m_data = QByteArrayView(reinterpret_cast<const char *>(p), size);
                m_mapped = true;
            } else {
                m_copy = m_file.readAll();
                m_data = m_copy;
            }
        }
        return true;
    }

    // The next line without its line end (LF or CR LF); false at the end.
    bool next(QByteArrayView &line)
    {
        if (m_pos >= m_data.size())
            return false;
        const QByteArrayView rest = m_data.sliced(m_pos);
        const qsizetype lf = rest.indexOf('\n');
        m_lastHadEnd = lf >= 0;
        if (lf < 0) {
            line = rest;
            m_pos = m_data.size();
        } else {
            line = rest.first(lf);
            m_pos += lf + 1;
            if (line.endsWith('\r'))
                line.chop(1);
        }
        if (m_mapped && m_pos - m_released >= kReleaseEvery)
            release();
        return true;
    }

    // Starts again at the first line.
    void rewind()
    {
        m_pos = 0;
        m_released = 0;
        m_lastHadEnd = true;
    }

    // Bytes read so far, and the size of the whole capture.
    qsizetype position() const { return m_pos; }
    qsizetype size() const { return m_data.size(); }
    // Whether the line last read ended with a line end (a capture cut off by a dropped line
    // ends inside a line).
    bool lastHadLineEnd() const { return m_lastHadEnd; }

private:
    static constexpr qsizetype kReleaseEvery = qsizetype(8) << 20;

    // Gives the pages before the current one back to the system.
    void release()
    {
#ifndef Q_OS_WIN
        static const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
        const auto base = reinterpret_cast<quintptr>(m_data.data());
        const quintptr from = (base + quintptr(m_released)) / page * page;
        const quintptr to = (base + quintptr(m_pos)) / page * page;
        if (to > from)
            ::madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
#endif
        m_released = m_pos;
    }

    QFile m_file;
    bool m_mapped = false;
    qsizetype m_released = 0;
    QByteArray m_copy;
    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_lastHadEnd = true;
};

struct RawWindow {
    QByteArrayView l1, l2, l3, l4;
    void push(QByteArrayView line)
    {
        l1 = l2;
        l2 = l3;
        l3 = l4;
        l4 = line;
    }
};

} // namespace nuv
