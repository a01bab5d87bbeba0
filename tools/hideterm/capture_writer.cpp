#include "capture_writer.h"

#include <QThread>

#include "platform/text_codec.h"

namespace nuv::standin
{

CaptureWriter::CaptureWriter(const Faults &faults) : m_faults(faults), m_random(faults.seed)
{
}

bool CaptureWriter::open(const QString &path, bool append, QString *error)
{
    close();
    m_file.setFileName(path);
    const QIODevice::OpenMode mode = append ? QIODevice::WriteOnly | QIODevice::Append
                                            : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!m_file.open(mode)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    return true;
}

void CaptureWriter::close()
{
    if (m_file.isOpen()) {
        m_file.flush();
        m_file.close();
    }
}

void CaptureWriter::writeBytes(const QByteArray &bytes)
{
    m_file.write(bytes);
    m_file.flush();
}

void CaptureWriter::line(const QString &text)
{
    QByteArray bytes = EncodeAnsi(text);
    if (m_faults.garblePercent > 0 && int(m_random() % 100) < m_faults.garblePercent) {
        // Line noise: bytes that start no character of the code page, and a lead byte whose
        // partner never came. Put at the end of the line so that the line's known columns stay
        // where they were.
        static const char noise[][3] = {{'\xFF', '\x80', '\0'},
                                        {'\xFD', '\0', '\0'},
                                        {'\xA0', '\xFE', '\0'},
                                        {'\x82', '\0', '\0'}};
        bytes += noise[m_random() % 4];
        ++m_garbled;
    }
    writeBytes(bytes + QByteArrayLiteral("\r\n"));
    if (m_faults.lineDelayMs > 0)
        QThread::msleep(ulong(m_faults.lineDelayMs));
}

void CaptureWriter::lines(const QStringList &texts)
{
    for (const QString &t : texts)
        line(t);
}

void CaptureWriter::dropInside(const QString &text, const QString &where)
{
    const QByteArray bytes = EncodeAnsi(text);
    writeBytes(bytes.left(std::max<qsizetype>(1, bytes.size() / 2)));
    close();
    throw LineDropped{where};
}

} // namespace nuv::standin
