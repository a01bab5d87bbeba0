#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <random>

#include "stand_in_config.h"

namespace nuv::standin
{

// Thrown when the stand-in plays a dropped line: the session ends at once.
struct LineDropped {
    QString where;
};

// Writes captures the way the terminal does: the service's text, line by line, in the code page
// with CR LF. It also plays the line faults: noise on a share of the lines, a pause after each
// line, and a cut in the middle of a line when the line drops.
class CaptureWriter
{
public:
    explicit CaptureWriter(const Faults &faults);

    // Starts a capture file: appended to when append is set and it exists, replaced otherwise.
    bool open(const QString &path, bool append, QString *error = nullptr);
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    void line(const QString &text);
    void lines(const QStringList &texts);

    // Writes only the first half of the line's bytes (a double-byte character may be cut in two)
    // and throws LineDropped.
    [[noreturn]] void dropInside(const QString &text, const QString &where);

    int garbledLines() const { return m_garbled; }

private:
    void writeBytes(const QByteArray &bytes);

    Faults m_faults;
    QFile m_file;
    std::mt19937 m_random;
    int m_garbled = 0;
};

} // namespace nuv::standin
