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

quint32 slotOf(GramKey key, qsizetype mask)
{
    return quint32((key * 0x9E3779B97F4A7C15ull) >> 40) & quint32(mask);
}

} // namespace

bool EndsWord(char16_t c)
{
    if (c < 128)
        return c <= u' ' || c == 127;
    // The blanks outside ASCII (QChar::isSpace), without a call for every character.
    if (c < 0x2000)
        return c == 0x85 || c == 0xA0 || c == 0x1680;
    return c <= 0x200A || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

QList<GramKey> WordKeys(QStringView word)
{
    // A word of two characters or more: its pairs, which tell more than its characters.
    QList<GramKey> keys;
    if (word.size() == 1 && word.at(0).unicode() >= 128)
        keys << GramKey(word.at(0).unicode());
    for (qsizetype i = 1; i < word.size(); ++i) {
        const GramKey k =
            kPairKey | pairOf(folded(word.at(i - 1).unicode()), folded(word.at(i).unicode()));
        if (!keys.contains(k))
            keys << k;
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
    return word.size() == 2 || (word.size() == 1 && word.at(0).unicode() >= 128);
}

GramPostings::GramPostings() : m_single(65536, -1)
{
    m_slotKey.assign(1 << 16, 0);
    m_slotList.assign(1 << 16, -1);
}

void GramPostings::clear()
{
    m_lists.clear();
    m_keys.clear();
    std::fill(m_single.begin(), m_single.end(), -1);
    std::fill(m_slotKey.begin(), m_slotKey.end(), 0);
    m_used = 0;
    m_memory = 0;
}

void GramPostings::post(Entry &e, qint64 id)
{
    if (e.last == id)
        return;
    if (e.first == 0) {
        e.first = id;
    } else {
        const size_t before = e.deltas.capacity();
        quint64 v = quint64(id - e.last);
        while (v >= 0x80) {
            e.deltas += char((v & 0x7F) | 0x80);
            v >>= 7;
        }
        e.deltas += char(v);
        m_memory += qint64(e.deltas.capacity() - before);
    }
    e.last = id;
}

GramPostings::Entry &GramPostings::entry(GramKey key)
{
    qsizetype mask = qsizetype(m_slotKey.size()) - 1;
    quint32 s = slotOf(key, mask);
    while (m_slotKey[s] != 0) {
        if (m_slotKey[s] == key)
            return m_lists[m_slotList[s]];
        s = (s + 1) & quint32(mask);
    }
    if ((m_used + 1) * 2 > qsizetype(m_slotKey.size())) {
        // Twice the room, every key placed again.
        std::vector<GramKey> keys(m_slotKey.size() * 2, 0);
        std::vector<qint32> lists(keys.size(), -1);
        mask = qsizetype(keys.size()) - 1;
        for (size_t i = 0; i < m_slotKey.size(); ++i) {
            if (m_slotKey[i] == 0)
                continue;
            quint32 t = slotOf(m_slotKey[i], mask);
            while (keys[t] != 0)
                t = (t + 1) & quint32(mask);
            keys[t] = m_slotKey[i];
            lists[t] = m_slotList[i];
        }
        m_memory += qint64(m_slotKey.size()) * 12;
        m_slotKey.swap(keys);
        m_slotList.swap(lists);
        s = slotOf(key, mask);
        while (m_slotKey[s] != 0)
            s = (s + 1) & quint32(mask);
    }
    m_slotKey[s] = key;
    m_slotList[s] = qint32(m_lists.size());
    ++m_used;
    m_lists.emplace_back();
    m_keys.push_back(key);
    m_memory += qint64(sizeof(Entry) + sizeof(GramKey));
    return m_lists.back();
}

void GramPostings::add(qint64 id, QStringView text, QStringView authorId, QStringView handle)
{
    for (QStringView name : {authorId, handle})
        if (!name.isEmpty())
            post(entry(NameKey(name)), id);
    char16_t prev = 0; // 0: at the start of a word
    for (QChar q : text) {
        const char16_t c = folded(q.unicode());
        if (EndsWord(c)) {
            prev = 0;
            continue;
        }
        if (c >= 128) {
            qint32 &single = m_single[c];
            if (single < 0) {
                single = qint32(m_lists.size());
                m_lists.emplace_back();
                m_keys.push_back(GramKey(c));
                m_memory += qint64(sizeof(Entry) + sizeof(GramKey));
            }
            post(m_lists[single], id);
        }
        if (prev)
            post(entry(kPairKey | pairOf(prev, c)), id);
        prev = c;
    }
}

void GramPostings::forEach(const std::function<void(const List &)> &f) const
{
    std::vector<qint32> order(m_lists.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qint32 a, qint32 b) { return m_keys[a] < m_keys[b]; });
    for (qint32 i : order) {
        const Entry &e = m_lists[i];
        f({m_keys[i], e.first, QByteArrayView(e.deltas.data(), qsizetype(e.deltas.size()))});
    }
}

void AppendVarint(QByteArray &out, quint64 v)
{
    while (v >= 0x80) {
        out += char((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += char(v);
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
