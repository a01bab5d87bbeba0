#pragma once

#include <QByteArray>
#include <QList>
#include <QStringView>

#include <functional>
#include <string>
#include <vector>

namespace nuv
{

// The keys of the search index. A word is made of characters up to a blank or a control
// character, ASCII letters made small. A text's keys are each of its characters outside ASCII
// alone and each two neighbouring characters of its words. A word of one character outside
// ASCII is found by that character's key, a longer word by the keys of its pairs.
using GramKey = quint64;

// Whether a character ends a word (blanks of any width, line ends, control characters).
bool EndsWord(char16_t c);
// The keys of a word; none for a single ASCII character.
QList<GramKey> WordKeys(QStringView word);
// The key of an author's ID or handle (ASCII letters made small). Names may share a key; the
// messages it gives must be checked.
GramKey NameKey(QStringView name);
// Whether a text holding all of a word's keys surely holds the word: a word of one character
// outside ASCII, or of two characters. A longer word may be spread over its pairs, and the text
// must be asked.
bool KeysDecide(QStringView word);

// The postings being gathered: for every key, the ids of the messages holding it, ascending,
// stored as the first id and the differences to the ones after it (seven bits a byte).
class GramPostings
{
public:
    GramPostings();

    // Adds the keys of a message's text, and those of its author's ID and handle. Ids must come
    // in ascending order.
    void add(qint64 id, QStringView text, QStringView authorId, QStringView handle);
    // The memory the postings take, roughly.
    qint64 memoryBytes() const { return m_memory; }
    bool isEmpty() const { return m_lists.empty(); }
    void clear();

    struct List {
        GramKey key = 0;
        qint64 first = 0;
        QByteArrayView deltas; // the ids after the first
    };
    // Every list, in key order.
    void forEach(const std::function<void(const List &)> &f) const;

private:
    struct Entry {
        qint64 first = 0;
        qint64 last = 0;
        std::string deltas; // short lists stay within the entry
    };
    Entry &entry(GramKey key);
    void post(Entry &e, qint64 id);

    std::vector<Entry> m_lists;
    std::vector<GramKey> m_keys;    // the key of each list
    std::vector<qint32> m_single;   // list of each character, -1: none yet
    std::vector<GramKey> m_slotKey; // open addressing over the other keys: key (0: free)
    std::vector<qint32> m_slotList; // and its list
    qsizetype m_used = 0;
    qint64 m_memory = 0;
};

// Appends v to out, seven bits a byte, low first.
void AppendVarint(QByteArray &out, quint64 v);
// The ids of a stored list (its first id and the differences after it) appended to out; false
// when the bytes are cut short.
bool DecodePostings(qint64 first, QByteArrayView deltas, std::vector<qint64> &out);

} // namespace nuv
