#include "search/gram_postings.h"

#include <QChar>

#include <algorithm>
#include <numeric>

namespace nuv
{
namespace
{

constexpr GramKey kPairKey = GramKey(1) << 32;
constexpr GramKey kNameKey = GramKey(2) << 32;

char16_t folded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

quint32 pairOf(char16_t a, char16_t b)
{
    return (quint32(a) << 16) | b;
}

quint32 slotOf(GramKey key, quint32 mask)
{
    return quint32((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

} // namespace

QList<KeyRange> WordKeys(QStringView word)
{
    QList<KeyRange> keys;
    if (word.size() == 1) {
        const GramKey start = kPairKey | pairOf(folded(word.at(0).unicode()), 0);
        keys.append({start, start | 0xFFFF});
    }
    for (qsizetype i = 1; i < word.size(); ++i) {
        const GramKey k =
            kPairKey | pairOf(folded(word.at(i - 1).unicode()), folded(word.at(i).unicode()));
        if (std::none_of(keys.begin(), keys.end(), [k](const KeyRange &r) { return r.from == k; }))
            keys.append({k, k});
    }
    return keys;
}

GramKey NameKey(QStringView name)
{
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

GramPostings::GramPostings() : m_slots(1 << 16)
{
}

void GramPostings::clear()
{
    m_last.clear();
    m_first.clear();
    m_deltas.clear();
    m_keys.clear();
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_used = 0;
    m_memory = 0;
}

qint32 GramPostings::newList(GramKey key)
{
    m_last.push_back(0);
    m_first.push_back(0);
    m_deltas.emplace_back();
    m_keys.push_back(key);
    m_memory += qint64(3 * sizeof(qint64) + sizeof(std::string));
    return qint32(m_keys.size() - 1);
}

inline void GramPostings::post(qint32 list, qint64 id)
{
    qint64 &last = m_last[size_t(list)];
    if (last == id)
        return;
    if (last == 0) {
        m_first[size_t(list)] = id;
    } else {
        std::string &d = m_deltas[size_t(list)];
        const size_t before = d.capacity();
        quint64 v = quint64(id - last);
        while (v >= 0x80) {
            d += char((v & 0x7F) | 0x80);
            v >>= 7;
        }
        d += char(v);
        m_memory += qint64(d.capacity() - before);
    }
    last = id;
}

inline qint32 GramPostings::listOf(GramKey key)
{
    quint32 mask = quint32(m_slots.size() - 1);
    quint32 s = slotOf(key, mask);
    while (m_slots[s].key != 0) {
        if (m_slots[s].key == key)
            return m_slots[s].list;
        s = (s + 1) & mask;
    }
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
        m_memory += qint64(m_slots.size() * sizeof(Slot));
        m_slots.swap(slots);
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
    char16_t prev = 0; // 0: at the start of a word
    for (QChar q : text) {
        const char16_t c = folded(q.unicode());
        if (EndsWord(c)) {
            if (prev)
                post(listOf(kPairKey | pairOf(prev, 0)), id);
            prev = 0;
            continue;
        }
        if (prev)
            post(listOf(kPairKey | pairOf(prev, c)), id);
        prev = c;
    }
    if (prev)
        post(listOf(kPairKey | pairOf(prev, 0)), id);
}

void GramPostings::forEach(const std::function<void(const List &)> &f) const
{
    std::vector<qint32> order(m_keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](qint32 a, qint32 b) { return m_keys[a] < m_keys[b]; });
    for (qint32 i : order) {
        const std::string &d = m_deltas[size_t(i)];
        f({m_keys[i], m_first[size_t(i)], QByteArrayView(d.data(), qsizetype(d.size()))});
    }
}

bool DecodePostings(qint64 first, QByteArrayView deltas, std::vector<qint64> &out)
{
    qint64 id = first;
    out.push_back(id);
    quint64 v = 0;
    int shift = 0;
    for (char ch : deltas) {
        const auto b = quint8(ch);
        if (shift > 63)
            return false;
        v |= quint64(b & 0x7F) << shift;
        if (b & 0x80) {
            shift += 7;
            continue;
        }
        id += qint64(v);
        out.push_back(id);
        v = 0;
        shift = 0;
    }
    return shift == 0;
}

} // namespace nuv
