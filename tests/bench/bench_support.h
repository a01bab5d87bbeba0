#pragma once

// What the benchmarks share: generated captures in the service's text format, and the
// process's memory figures.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <fstream>

#include "platform/text_codec.h"

namespace bench
{

inline QByteArray Ansi(const QString &s)
{
    return nuv::EncodeAnsi(s);
}

// The same pseudo-random numbers on every run, from 0 to 0xFFFFFF.
class Random
{
public:
    explicit Random(quint32 seed) : m_seed(seed) {}
    quint32 next()
    {
        m_seed = m_seed * 1103515245u + 12345u;
        return (m_seed >> 8) & 0xFFFFFF;
    }

private:
    quint32 m_seed;
};

// The lines message bodies are made of: Japanese and ASCII sentences.
inline const QList<QByteArray> &BodyLines()
{
    static const QList<QByteArray> lines = {
        Ansi(QStringLiteral("今度の集いは駅前の喫茶店で行います。皆さんふるってご参加ください。")),
        Ansi(QStringLiteral("参加します。当日はよろしくお願いします。楽しみにしています。")),
        Ansi(QStringLiteral("先日の件ですが、もう少し詳しく教えていただけますか。よろしく。")),
        Ansi(QStringLiteral("写真を何枚かライブラリに登録しました。ご覧になってください。")),
        Ansi(QStringLiteral("新しいモデムは２８８００ｂｐｓで、通信費がずいぶん安くなりました。")),
        Ansi(QStringLiteral("料理の話題なら、秋はやはりきのこの炊き込みご飯がおすすめです。")),
        QByteArray("The quick brown fox jumps over the lazy dog; 0123456789 abcdefghij."),
        QByteArray("Please see the attached notes about the new terminal settings, thanks."),
    };
    return lines;
}

// One message as a capture holds it: the note line, the base note or response line, the
// title, the line of size, author and date (mmddyy: "12/01/26"), the body's lines (each ended
// here) and an empty line.
inline void AppendMessage(QByteArray &block, const QByteArray &noteLine, int note, int response,
                          const QByteArray &title, int author, const QByteArray &mmddyy,
                          const QByteArray &body)
{
    static const QByteArray handle = Ansi(QStringLiteral("ハンドル"));
    const QByteArray crlf("\r\n");
    block += noteLine + crlf;
    block += (response == 0 ? QByteArray("[ BASENOTE ]")
                            : "[ RESPONSE: " + QByteArray::number(response) + " of " +
                                  QByteArray::number(note) + " ]") +
             crlf;
    block += "Title: " + title + crlf;
    block += "Bytes: " + QByteArray::number(body.size()) + " Author:net" +
             QByteArray::number(author).rightJustified(5, '0') + '(' + handle +
             QByteArray::number(author) + ")  Date :  Sun    " + mmddyy + " 21:05" + crlf;
    block += body + crlf;
}

// Writes a capture of one forum of about `bytes` bytes, its notes of `perNote` messages each (a
// base note and its responses), a megabyte at a time; gives its size. The same bytes on every
// call with the same arguments.
inline qint64 WriteForumCapture(const QString &path, const QByteArray &code, qint64 bytes,
                                int perNote = 200)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    const QByteArray noteTitle = Ansi(QStringLiteral("パソコン通信談話室"));
    QByteArray block = code + "> read new\r\n\r\n";
    qint64 written = 0;
    Random rnd(4711);
    for (int note = 1; written + block.size() < bytes; ++note) {
        const QByteArray noteLine =
            " Note " + QByteArray::number(note) + ' ' + noteTitle + '(' + code + ')';
        for (int m = 0; m < perNote && written + block.size() < bytes; ++m) {
            QByteArray body;
            for (int l = 4 + int(rnd.next() % 3); l > 0; --l)
                body += BodyLines()[rnd.next() % BodyLines().size()] + "\r\n";
            AppendMessage(
                block, noteLine, note, m, (m == 0 ? "" : "Re:") + noteTitle, int(rnd.next() % 1000),
                "12/" + QByteArray::number(1 + m % 12).rightJustified(2, '0') + "/26", body);
            if (block.size() > (1 << 20)) {
                written += f.write(block);
                block.clear();
            }
        }
    }
    block += code + ">> \r\n";
    written += f.write(block);
    return written;
}

// A "VmHWM:" (peak) or "VmRSS:" (now) figure of the process, in bytes.
inline qint64 StatusFigure(const QByteArray &key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray all = f.readAll();
    const qsizetype p = all.indexOf(key);
    if (p < 0)
        return 0;
    const qsizetype from = p + key.size();
    return all.mid(from, all.indexOf('\n', p) - from).trimmed().split(' ').first().toLongLong() *
           1024;
}

inline qint64 PeakRss()
{
    return StatusFigure("VmHWM:");
}

// Starts the peak figure afresh from the resident set now.
inline void ResetPeakRss()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace bench
