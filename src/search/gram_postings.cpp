/*
 * Gathers the search index's postings in memory. add splits a message's text into words and turns
 * each pair of neighbouring characters into a key. listOf maps the key through an open-addressed
 * table to a list number that indexes parallel vectors. post appends the id as a seven-bit delta,
 * and postAt also records where the pair stands. m_memory grows by string capacity changes and
 * fixed per-list costs. The free functions build query keys with the same folding and pairing.
 * PairsMakeWord and PositionReader read the recorded places back.
 */
#include "search/gram_postings.h"

#include <QChar>

#include <algorithm>
#include <numeric>

namespace nuv
{
namespace
{

// Bit 32 marks pair keys and bit 33 marks name keys, so the two kinds never share a key. Every key
// is also nonzero, which the slot table relies on, since 0 marks a free slot.
constexpr GramKey kPairKey = GramKey(1) << 32;
constexpr GramKey kNameKey = GramKey(2) << 32;

char16_t folded(char16_t c)
{
    // Only ASCII A to Z are folded: 'Q' (0x51) becomes 'q' (0x71). Other letters keep their case.
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

quint32 pairOf(char16_t a, char16_t b)
{
    // The first character goes in the high 16 bits. A second character of 0 stands for the end of
    // the word.
    return (quint32(a) << 16) | b;
}

quint32 slotOf(GramKey key, quint32 mask)
{
    // The key is multiplied by a constant, its bits from 32 up are taken and then masked, so the
    // mask must be one less than a power of two.
    return quint32((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

} // namespace

QList<KeyRange> WordKeys(QStringView word)
{
    QList<KeyRange> keys;
    if (word.size() == 1) {
        // For a one-character word, the range runs from (c, 0) to (c, 0xFFFF) and so covers every
        // pair that c starts, the end-of-word pair included. For "a" this is 0x1_0061_0000 to
        // 0x1_0061_FFFF.
        const GramKey start = kPairKey | pairOf(folded(word.at(0).unicode()), 0);
        keys.append({start, start | 0xFFFF});
    }
    for (qsizetype i = 1; i < word.size(); ++i) {
        const GramKey k =
            kPairKey | pairOf(folded(word.at(i - 1).unicode()), folded(word.at(i).unicode()));
        // A pair that repeats is kept only once: "abab" gives ab and ba.
        if (std::none_of(keys.begin(), keys.end(), [k](const KeyRange &r) { return r.from == k; }))
            keys.append({k, k});
    }
    return keys;
}

GramKey NameKey(QStringView name)
{
    // The hash runs over the folded units, so names that differ only in ASCII case share a key.
    quint32 h = 2166136261u;
    for (QChar c : name) {
        h ^= folded(c.unicode());
        h *= 16777619u;
    }
    return kNameKey | h;
}

bool KeysDecide(QStringView word)
{
    return word.size() <= 2;
}

std::vector<GramKey> PairKeys(QStringView word)
{
    std::vector<GramKey> keys;
    // Unlike WordKeys, repeats are kept, because PairsMakeWord matches pair i to word place i.
    for (qsizetype i = 1; i < word.size(); ++i)
        keys.push_back(kPairKey |
                       pairOf(folded(word.at(i - 1).unicode()), folded(word.at(i).unicode())));
    return keys;
}

bool PairsMakeWord(const std::vector<std::span<const quint32>> &places)
{
    if (places.empty())
        return false;
    // Each place of the pair with the fewest tells where the word would start; there every
    // pair must follow on.
    size_t fewest = 0;
    // Anchoring on the shortest place list keeps the number of binary searches lowest.
    for (size_t i = 1; i < places.size(); ++i)
        if (places[i].size() < places[fewest].size())
            fewest = i;
    for (const quint32 at : places[fewest]) {
        // A place before index fewest would put the word's start before the text's start.
        if (at < fewest)
            continue;
        // For "abcd" the pairs are ab, bc and cd. If bc is the anchor and stands at place 7, the
        // start is 6, so ab must be at 6 and cd at 8.
        const quint64 start = at - fewest;
        bool whole = true;
        for (size_t i = 0; i < places.size() && whole; ++i)
            whole =
                i == fewest || std::binary_search(places[i].begin(), places[i].end(), start + i);
        if (whole)
            return true;
    }
    return false;
}

// The table starts with 65536 slots, a power of two as slotOf's mask requires.
GramPostings::GramPostings() : m_slots(1 << 16)
{
}

void GramPostings::clear()
{
    m_last.clear();
    m_first.clear();
    m_deltas.clear();
    m_positions.clear();
    m_lastPosition.clear();
    m_placesFrom.clear();
    m_placeCount.clear();
    m_keys.clear();
    // The slots are emptied but keep their grown size.
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_used = 0;
    m_memory = 0;
}

qint32 GramPostings::newList(GramKey key)
{
    m_last.push_back(0);
    m_first.push_back(0);
    m_deltas.emplace_back();
    m_positions.emplace_back();
    m_lastPosition.push_back(0);
    m_placesFrom.push_back(0);
    m_placeCount.push_back(0);
    m_keys.push_back(key);
    // This is the fixed cost of one list's entries across the parallel vectors. The strings' own
    // heap growth is counted separately where bytes are appended.
    m_memory += qint64(3 * sizeof(qint64) + 2 * sizeof(std::string) + 3 * sizeof(quint32));
    return qint32(m_keys.size() - 1);
}

namespace
{

// Appends v in seven bits a byte; gives the bytes the string took on.
qint64 appendNumber(std::string &d, quint64 v)
{
    // Only capacity growth is counted as memory. For example, 300 is written as 0xAC 0x02.
    const size_t before = d.capacity();
    while (v >= 0x80) {
        d += char((v & 0x7F) | 0x80);
        v >>= 7;
    }
    d += char(v);
    return qint64(d.capacity() - before);
}

// Writes v in seven bits a byte over the bytes from `at` on.
void putNumber(std::string &d, size_t at, quint64 v)
{
    // The bytes from `at` on must already have room for the whole encoding of v.
    while (v >= 0x80) {
        d[at++] = char((v & 0x7F) | 0x80);
        v >>= 7;
    }
    d[at] = char(v);
}

// A place byte is below 0xFE. 0xFE opens a count of places, and 0xFF opens a long place.
constexpr quint8 kSeveralPlaces = 0xFE;
constexpr quint8 kLongPlace = 0xFF;

int numberBytes(quint64 v)
{
    // 127 takes one byte, 128 takes two.
    int n = 1;
    for (; v >= 0x80; v >>= 7)
        ++n;
    return n;
}

} // namespace

inline bool GramPostings::post(qint32 list, qint64 id)
{
    qint64 &last = m_last[size_t(list)];
    // Ids come in ascending order, so comparing with the last id is enough to post each id once
    // per list.
    if (last == id)
        return false;
    // A last id of 0 marks an empty list. The first id is stored whole, and each later one as its
    // difference to the one before.
    if (last == 0) {
        m_first[size_t(list)] = id;
    } else {
        m_memory += appendNumber(m_deltas[size_t(list)], quint64(id - last));
    }
    last = id;
    return true;
}

inline void GramPostings::postAt(qint32 list, qint64 id, quint32 position)
{
    const size_t l = size_t(list);
    std::string &d = m_positions[l];
    const size_t before = d.capacity();
    quint32 value = position;
    if (post(list, id)) {
        // A new id's places start at the current end of the string, and its first place is written
        // as it is.
        m_placesFrom[l] = quint32(d.size());
        m_placeCount[l] = 1;
    } else {
        // One more place of the id: its count before its places, written over in place; the
        // places move only when the count takes a byte more (a text of one character over and
        // over must not move them at every place).
        value = position - m_lastPosition[l];
        const quint32 count = ++m_placeCount[l];
        const size_t from = m_placesFrom[l];
        if (count == 2)
            d.insert(from, 2, char(kSeveralPlaces));
        else if (numberBytes(count) != numberBytes(count - 1))
            d.insert(from + 1, 1, char(0));
        putNumber(d, from + 1, count);
    }
    // A value below 0xFE takes one byte. A larger one takes 0xFF followed by its seven-bit
    // encoding, so 300 is written as 0xFF 0xAC 0x02.
    if (value < kSeveralPlaces) {
        d += char(value);
    } else {
        d += char(kLongPlace);
        appendNumber(d, value);
    }
    m_lastPosition[l] = position;
    m_memory += qint64(d.capacity() - before);
}

inline qint32 GramPostings::listOf(GramKey key)
{
    // Probing is linear and wraps through the mask.
    quint32 mask = quint32(m_slots.size() - 1);
    quint32 s = slotOf(key, mask);
    while (m_slots[s].key != 0) {
        if (m_slots[s].key == key)
            return m_slots[s].list;
        s = (s + 1) & mask;
    }
    // The table doubles before it would become more than half full. With 65536 slots, that happens
    // when the 32769th key arrives.
    if ((m_used + 1) * 2 > qsizetype(m_slots.size())) {
        // Twice the room, every key placed again.
        std::vector<Slot> slots(m_slots.size() * 2);
        mask = quint32(slots.size() - 1);
        for (const Slot &old : m_slots) {
            if (old.key == 0)
                continue;
            quint32 t = slotOf(old.key, mask);
            while (slots[t].key != 0)
                t = (t + 1) & mask;
            slots[t] = old;
        }
        // The added memory is the old table's size, which is the difference between the new table
        // and the old one.
        m_memory += qint64(m_slots.size() * sizeof(Slot));
        m_slots.swap(slots);
        // The slot has to be found again in the new table, since the mask has changed.
        s = slotOf(key, mask);
        while (m_slots[s].key != 0)
            s = (s + 1) & mask;
    }
    ++m_used;
    m_slots[s] = {key, newList(key)};
    return m_slots[s].list;
}

void GramPostings::add(qint64 id, QStringView text, QStringView authorId, QStringView handle)
{
    for (QStringView name : {authorId, handle})
        if (!name.isEmpty())
            post(listOf(NameKey(name)), id);
    // A real character is never 0, because 0 counts as a word end, so 0 can safely mean "no
    // previous character".
    char16_t prev = 0; // 0: at the start of a word
    quint32 at = 0;    // the place of c in the text
    for (QChar q : text) {
        const char16_t c = folded(q.unicode());
        if (EndsWord(c)) {
            // The end-of-word pair is posted without a place, so its list keeps no positions.
            if (prev)
                post(listOf(kPairKey | pairOf(prev, 0)), id);
            prev = 0;
            ++at;
            continue;
        }
        if (prev)
            postAt(listOf(kPairKey | pairOf(prev, c)), id, at - 1);
        prev = c;
        ++at;
    }
    if (prev)
        post(listOf(kPairKey | pairOf(prev, 0)), id);
}

void GramPostings::forEach(const std::function<void(const List &)> &f) const
{
    std::vector<qint32> order(m_keys.size());
    std::iota(order.begin(), order.end(), 0);
    // The lists are sorted by key here, because they are created in the order keys are first met.
    std::sort(order.begin(), order.end(),
              [&](qint32 a, qint32 b) { return m_keys[a] < m_keys[b]; });
    for (qint32 i : order) {
        const std::string &d = m_deltas[size_t(i)];
        const std::string &p = m_positions[size_t(i)];
        f({m_keys[i], m_first[size_t(i)], QByteArrayView(d.data(), qsizetype(d.size())),
           QByteArrayView(p.data(), qsizetype(p.size()))});
    }
}

bool DecodePostings(qint64 first, QByteArrayView deltas, std::vector<qint64> &out)
{
    return ForEachPosting(first, deltas, [&](qint64 id) { out.push_back(id); });
}

bool PositionReader::number(quint64 &v)
{
    v = 0;
    // A number may take at most ten bytes. Running out of bytes, or a longer number, gives false.
    for (int shift = 0; m_at < m_bytes.size() && shift <= 63; shift += 7) {
        const auto b = quint8(m_bytes[m_at++]);
        v |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

bool PositionReader::next(std::vector<quint32> *out)
{
    if (m_at >= m_bytes.size())
        return false;
    quint64 count = 1;
    if (quint8(m_bytes[m_at]) == kSeveralPlaces) {
        ++m_at;
        // Each place takes a byte at least.
        if (!number(count) || count < 2 || count > quint64(m_bytes.size() - m_at))
            return false;
    }
    quint64 at = 0;
    for (quint64 i = 0; i < count; ++i) {
        if (m_at >= m_bytes.size())
            return false;
        quint64 v = quint8(m_bytes[m_at++]);
        // 0xFE cannot stand as a place byte, and 0xFF has to be followed by a complete number.
        if (v == kSeveralPlaces || (v == kLongPlace && !number(v)))
            return false;
        // The first place is taken as it is; each later one adds its distance to the one before.
        at = i == 0 ? v : at + v;
        // A place that does not fit in 32 bits means the bytes are broken.
        if (at > 0xFFFFFFFFu)
            return false;
        if (out)
            out->push_back(quint32(at));
    }
    return true;
}

} // namespace nuv
