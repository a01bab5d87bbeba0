#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace nuv
{

// The keys of the search index. A word is made of characters up to a blank or a control
// character, ASCII letters made small. A text's keys are its words' pairs of neighbouring
// characters, and each word's last character paired with the end of the word; so every
// character of a word starts a pair. A word of two characters or more is found by the keys of
// its pairs, a word of one character by all pairs it starts.
using GramKey = quint64;

// Keys from `from` to `to`, both included.
struct KeyRange {
    GramKey from = 0;
    GramKey to = 0;
};

// Whether a character ends a word (blanks of any width, line ends, control characters).
// Inline: it is asked for every character indexed.
inline bool EndsWord(char16_t c)
{
    if (c < 128)
        return c <= u' ' || c == 127;
    // The blanks outside ASCII (QChar::isSpace), the common letters first out.
    if (c > 0x3000)
        return false;
    if (c < 0x2000)
        return c == 0x85 || c == 0xA0 || c == 0x1680;
    return c <= 0x200A || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
// The key ranges of a word: one key for each pair, or the range of a single character.
QList<KeyRange> WordKeys(QStringView word);
// The key of an author's ID or handle (ASCII letters made small). Names may share a key; the
// messages it gives must be checked.
GramKey NameKey(QStringView name);
// Whether a text holding all of a word's keys surely holds the word: a word of one or two
// characters. A longer word may be spread over its pairs: the pairs' places in the text tell.
bool KeysDecide(QStringView word);
// The key of each pair of a word of two characters or more, in the word's order (a pair that
// comes twice is there twice): the pair that starts at the word's character i is the i-th.
std::vector<GramKey> PairKeys(QStringView word);
// Whether a text holds a word of three characters or more, told by where the word's pairs stand
// in it: places[i] holds the places (ascending) of the word's pair i (see PairKeys).
bool PairsMakeWord(const std::vector<std::span<const quint32>> &places);

// The postings being gathered: for every key, the ids of the messages holding it, ascending,
// stored as the first id and the differences to the ones after it (seven bits a byte). The key
// of a pair within a word also keeps where in each message's text the pair stands (the place of
// its first character), so that a longer word is told from its pairs alone.
class GramPostings
{
public:
    GramPostings();

    // Adds the keys of a message's text, and those of its author's ID and handle. Ids must come
    // in ascending order.
    void add(qint64 id, QStringView text, QStringView authorId, QStringView handle);
    // The memory the postings take, roughly.
    qint64 memoryBytes() const { return m_memory; }
    void clear();

    struct List {
        GramKey key = 0;
        qint64 first = 0;
        QByteArrayView deltas;    // the ids after the first
        QByteArrayView positions; // the places, for each id in turn (see PositionReader); empty
                                  // for the keys that keep none
    };
    // Every list, in key order.
    void forEach(const std::function<void(const List &)> &f) const;

private:
    qint32 listOf(GramKey key);
    qint32 newList(GramKey key);
    // True when the id is new to the list.
    bool post(qint32 list, qint64 id);
    void postAt(qint32 list, qint64 id, quint32 position);

    // A list's parts side by side, so that the check "already posted for this message" reads
    // only its last id.
    std::vector<qint64> m_last; // 0: empty
    std::vector<qint64> m_first;
    std::vector<std::string> m_deltas; // short lists stay within the string
    std::vector<std::string> m_positions;
    std::vector<quint32> m_lastPosition; // of the last id
    std::vector<quint32> m_placesFrom;   // where the last id's places start in m_positions
    std::vector<quint32> m_placeCount;   // of the last id
    std::vector<GramKey> m_keys;
    struct Slot {
        GramKey key = 0; // 0: free
        qint32 list = -1;
    };
    std::vector<Slot> m_slots; // open addressing over the keys
    qsizetype m_used = 0;
    qint64 m_memory = 0;
};

// Calls f(id) for each id of a stored list (its first id and the differences after it); false
// when the bytes are cut short.
template <typename F> bool ForEachPosting(qint64 first, QByteArrayView deltas, F &&f)
{
    qint64 id = first;
    f(id);
    quint64 v = 0;
    int shift = 0;
    for (const char ch : deltas) {
        const auto b = quint8(ch);
        if (shift > 63)
            return false;
        v |= quint64(b & 0x7F) << shift;
        if (b & 0x80) {
            shift += 7;
            continue;
        }
        id += qint64(v);
        f(id);
        v = 0;
        shift = 0;
    }
    return shift == 0;
}
// The ids of a stored list appended to out; false when the bytes are cut short.
bool DecodePostings(qint64 first, QByteArrayView deltas, std::vector<qint64> &out);

// Reads a list's places id by id. An id's places are its first place and the distance of each
// further one to the one before; a text is mostly shorter than 254 characters, so each is a byte
// below 0xFE, or 0xFF and the number in seven bits a byte. Several places of one id follow 0xFE
// and their count (seven bits a byte).
class PositionReader
{
public:
    explicit PositionReader(QByteArrayView bytes) : m_bytes(bytes) {}
    // The places of the list's next id (ascending) appended to out, or passed over when out is
    // null; false when there is none or the bytes are broken.
    bool next(std::vector<quint32> *out);

private:
    bool number(quint64 &v); // seven bits a byte
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace nuv
