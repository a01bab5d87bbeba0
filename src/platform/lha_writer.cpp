/*
 * Writes LHA archives without an outside tool. LhaCompressLh5 runs the Matcher's LZSS parse, then
 * sendBlock emits each run of up to 16384 tokens through BitWriter as a -lh5- block coded with
 * that block's own Huffman tables. LhaAddFile reads any existing archive with scanArchive and
 * keeps every entry whose name differs from the new file's, ignoring ASCII case. It then appends
 * one level-2 entry from makeEntry and an end mark, and writes the result back in a single commit.
 * ProbeLhaWriter runs that whole path on a throwaway file in a given directory.
 */
#include "platform/lha_writer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <queue>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"

namespace nuv
{
namespace
{

// -lh5- parameters: an 8 KiB window, matches of 3 to 256 bytes.
constexpr int kDicBits = 13;
// 8192 bytes of history: distances 1 to 8192 are stored as offsets 0 to 8191, which need 13 bits.
constexpr int kDicSize = 1 << kDicBits;
constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
// Symbol 256 stands for a 3-byte match and 509 for a 256-byte one: 256 + 256 - 3 + 1 = 510
// symbols.
constexpr int kNC = 256 + kMaxMatch - kThreshold + 1; // literals and match lengths: 510
// An offset is sent as its bit length (0 to 13, so 14 symbols) followed by the bits below its top
// bit.
constexpr int kNP = kDicBits + 1;                     // offset bit lengths 0..13
constexpr int kNT = 16 + 3;                           // code lengths 0..16 plus three run codes
// Widths of the symbol counts written in front of each length table: 9 bits hold up to 510, 4 bits
// up to 14, 5 bits up to 19.
constexpr int kCBit = 9;
constexpr int kPBit = 4;
constexpr int kTBit = 5;
constexpr int kMaxCodeLength = 16;
// sendBlock writes the count with put(16, ...), so 16384 fits.
constexpr int kBlockTokens = 16384; // codes per Huffman block (the block header holds 16 bits)

// Three bytes hash into 32768 chains, and at most 256 candidates are compared per position, which
// bounds the time spent on long runs of one byte.
constexpr int kHashBits = 15;
constexpr int kMaxChain = 256;
constexpr int kGoodEnough = 64; // stop searching (and skip the lazy look-ahead) at this length

struct Token {
    quint16 c; // 0..255 literal, 256.. match length - 3 + 256
    quint16 p; // match offset (distance - 1)
};

// Packs values into bytes most significant bit first. Fewer than 8 bits wait in m_buf between
// calls, and no width passed in this file exceeds 16, so the 64-bit buffer never fills.
class BitWriter
{
public:
    void put(int n, quint32 v)
    {
        if (n <= 0)
            return;
        // Only the low n bits of v are kept: put(3, 5) adds the bits 101.
        m_buf = (m_buf << n) | (v & ((1u << n) - 1u));
        m_bits += n;
        while (m_bits >= 8) {
            m_bits -= 8;
            m_out.append(static_cast<char>((m_buf >> m_bits) & 0xFF));
        }
        // Bytes already appended are dropped from the buffer, so it holds exactly m_bits bits.
        m_buf &= (1ull << m_bits) - 1ull;
    }
    QByteArray finish()
    {
        // The last partial byte is padded on the right with zeros: three pending bits 101 become
        // 10100000.
        if (m_bits > 0)
            m_out.append(static_cast<char>((m_buf << (8 - m_bits)) & 0xFF));
        m_bits = 0;
        m_buf = 0;
        return m_out;
    }

private:
    QByteArray m_out;
    quint64 m_buf = 0;
    int m_bits = 0;
};

// Huffman code lengths (at most kMaxCodeLength) and canonical codes for one alphabet.
struct HuffmanCode {
    std::vector<quint8> len;
    std::vector<quint16> code;
    // When single is set, the block's table sends just this symbol, and the symbol then costs no
    // bits per use.
    int single = -1; // the only symbol when fewer than two are used (0 when none is)
    bool isTree() const { return single < 0; }
};

// Computes Huffman lengths capped at 16 bits and the matching canonical codes. An alphabet with at
// most one used symbol gets no lengths and only single.
HuffmanCode makeCode(const std::vector<quint32> &freq)
{
    const int n = static_cast<int>(freq.size());
    HuffmanCode hc;
    hc.len.assign(n, 0);
    hc.code.assign(n, 0);
    std::vector<int> used;
    for (int i = 0; i < n; ++i)
        if (freq[i] > 0)
            used.push_back(i);
    // A tree needs two leaves; with none used, symbol 0 is named so the writer still has something
    // to send.
    if (used.size() < 2) {
        hc.single = used.empty() ? 0 : used.front();
        return hc;
    }

    // Plain Huffman tree over the used symbols; leaves 0..m-1, inner nodes after them.
    const int m = static_cast<int>(used.size());
    std::vector<quint64> weight(2 * m);
    std::vector<int> parent(2 * m, -1);
    using Item = std::pair<quint64, int>;
    // Min-heap on (weight, index), so equal weights merge lower indices first and the same input
    // always builds the same tree.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    for (int i = 0; i < m; ++i) {
        weight[i] = freq[used[i]];
        heap.push({weight[i], i});
    }
    int next = m;
    // Merges the two lightest nodes; m leaves give m - 1 inner nodes at indices m to 2m - 2,
    // inside the 2m slots.
    while (heap.size() > 1) {
        const Item a = heap.top();
        heap.pop();
        const Item b = heap.top();
        heap.pop();
        weight[next] = a.first + b.first;
        parent[a.second] = next;
        parent[b.second] = next;
        heap.push({weight[next], next});
        ++next;
    }
    std::vector<int> depth(m, 0);
    std::array<int, 64> count{};
    for (int i = 0; i < m; ++i) {
        int d = 0;
        // A leaf's depth, counted by walking parents to the root, is its code length.
        for (int p = parent[i]; p >= 0; p = parent[p])
            ++d;
        depth[i] = d;
        // Depths past 16 are counted at 16 for now; the Kraft sum then exceeds 2^16, and the loop
        // below repairs that.
        ++count[static_cast<size_t>(std::min(d, kMaxCodeLength))];
    }

    // Too deep: shorten to the limit and repair the Kraft sum by pushing leaves down one level.
    quint32 total = 0;
    for (int l = 1; l <= kMaxCodeLength; ++l)
        total += static_cast<quint32>(count[static_cast<size_t>(l)]) << (kMaxCodeLength - l);
    // Each pass moves one leaf from level 16 to level l + 1, beside a leaf taken down from the
    // deepest shorter level l. Leaf count is unchanged and the sum drops by exactly one unit, e.g.
    // for l = 15: -2 + 1 = -1. The loop stops at 65536.
    while (total > (1u << kMaxCodeLength)) {
        --count[kMaxCodeLength];
        for (int l = kMaxCodeLength - 1; l > 0; --l) {
            if (count[static_cast<size_t>(l)] > 0) {
                --count[static_cast<size_t>(l)];
                count[static_cast<size_t>(l + 1)] += 2;
                break;
            }
        }
        --total;
    }
    // Hand the lengths out again, shortest to the most frequent symbols.
    std::vector<int> order(m);
    std::iota(order.begin(), order.end(), 0);
    // Leaves are ordered by their tree depth, heavier first among equals. The repaired lengths are
    // handed out shortest first in that order, so frequent symbols keep short codes.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return depth[a] != depth[b] ? depth[a] < depth[b] : weight[a] > weight[b];
    });
    int k = 0;
    for (int l = 1; l <= kMaxCodeLength; ++l)
        for (int c = 0; c < count[static_cast<size_t>(l)]; ++c)
            hc.len[used[order[k++]]] = static_cast<quint8>(l);

    // Canonical codes in symbol order, as the decoder rebuilds them.
    std::array<quint32, kMaxCodeLength + 2> start{};
    std::array<int, kMaxCodeLength + 1> lenCount{};
    for (int i = 0; i < n; ++i)
        ++lenCount[hc.len[i]];
    // Codes of length l start at start[l]; for lengths A=1, B=2, C=2 this gives start[2] = 2, so
    // A=0, B=10, C=11. lenCount[0] counts unused symbols and is ignored.
    start[1] = 0;
    for (int l = 1; l <= kMaxCodeLength; ++l)
        start[l + 1] = (start[l] + lenCount[l]) << 1;
    for (int i = 0; i < n; ++i)
        if (hc.len[i] > 0)
            hc.code[i] = static_cast<quint16>(start[hc.len[i]]++);
    return hc;
}

// Number of significant bits: 0 for 0, 3 for 5.
int bitLength(unsigned v)
{
    int c = 0;
    while (v) {
        v >>= 1;
        ++c;
    }
    return c;
}

// Writes the lengths of a small table, the code-length code or the offset code. First comes the
// count in nbit bits, then each length. Lengths 0 to 6 take 3 bits. Longer ones are 111 followed
// by more ones and a closing zero: 7 is 1110, 8 is 11110.
void writePtLen(BitWriter &bw, const HuffmanCode &hc, int n, int nbit, int special)
{
    // Trailing unused symbols are not sent; the count tells the reader where the table ends.
    while (n > 0 && hc.len[n - 1] == 0)
        --n;
    bw.put(nbit, n);
    int i = 0;
    while (i < n) {
        const int k = hc.len[i++];
        if (k <= 6)
            bw.put(3, k);
        else
            bw.put(k - 3, (1u << (k - 3)) - 2);
        // After the third length (special = 3), a 2-bit count skips zero lengths at positions 3 to
        // 5: if 3 and 4 are zero and 5 is not, 2 is written. The offset table passes -1 and never
        // gets this field.
        if (i == special) {
            while (i < 6 && hc.len[i] == 0)
                ++i;
            bw.put(2, (i - 3) & 3);
        }
    }
}

// Number of C symbols up to and including the last one with a code.
int trimmedCount(const HuffmanCode &c)
{
    int n = kNC;
    while (n > 0 && c.len[n - 1] == 0)
        --n;
    return n;
}

// Counts each T symbol exactly as writeCLen will emit it, so the T code built from these counts
// has a code for every symbol written.
std::vector<quint32> countTFreq(const HuffmanCode &c)
{
    std::vector<quint32> t(kNT, 0);
    const int n = trimmedCount(c);
    int i = 0;
    while (i < n) {
        const int k = c.len[i++];
        if (k == 0) {
            int count = 1;
            while (i < n && c.len[i] == 0) {
                ++i;
                ++count;
            }
            // Zero runs of 1 or 2 become plain 0 symbols. Runs of 3 to 18 become symbol 1 plus a
            // 4-bit extra. A run of 19 becomes 0, then 1 with extra 15 (one zero plus 18). Runs of
            // 20 or more become symbol 2 plus a 9-bit count minus 20. A nonzero length k is symbol
            // k + 2.
            if (count <= 2)
                t[0] += count;
            else if (count <= 18)
                t[1]++;
            else if (count == 19) {
                t[0]++;
                t[1]++;
            } else
                t[2]++;
        } else {
            t[k + 2]++;
        }
    }
    return t;
}

void writeCLen(BitWriter &bw, const HuffmanCode &c, const HuffmanCode &t)
{
    const int n = trimmedCount(c);
    bw.put(kCBit, n);
    auto putT = [&](int s) { bw.put(t.len[s], t.code[s]); };
    int i = 0;
    while (i < n) {
        const int k = c.len[i++];
        if (k == 0) {
            int count = 1;
            while (i < n && c.len[i] == 0) {
                ++i;
                ++count;
            }
            if (count <= 2) {
                for (int j = 0; j < count; ++j)
                    putT(0);
            } else if (count <= 18) {
                putT(1);
                bw.put(4, count - 3);
            } else if (count == 19) {
                putT(0);
                putT(1);
                bw.put(4, 15);
            } else {
                putT(2);
                // The longest possible run, 510 zeros, gives 490, which fits 9 bits.
                bw.put(kCBit, count - 20);
            }
        } else {
            putT(k + 2);
        }
    }
}

// Writes one block: the token count, the T and C tables, the offset table, then the tokens. Every
// table is built from this block's frequencies alone.
void sendBlock(BitWriter &bw, const Token *tok, int count)
{
    std::vector<quint32> cFreq(kNC, 0), pFreq(kNP, 0);
    for (int i = 0; i < count; ++i) {
        cFreq[tok[i].c]++;
        if (tok[i].c >= 256)
            pFreq[bitLength(tok[i].p)]++;
    }
    bw.put(16, static_cast<quint32>(count));

    const HuffmanCode c = makeCode(cFreq);
    if (c.isTree()) {
        const HuffmanCode t = makeCode(countTFreq(c));
        if (t.isTree()) {
            writePtLen(bw, t, kNT, kTBit, 3);
        } else {
            // One T symbol: a count of 0 followed by that symbol.
            bw.put(kTBit, 0);
            bw.put(kTBit, t.single);
        }
        writeCLen(bw, c, t);
    } else {
        // One C symbol: an empty T table (count 0, symbol 0), then a 9-bit zero count and the
        // symbol, so every token in the block costs no code bits.
        bw.put(kTBit, 0);
        bw.put(kTBit, 0);
        bw.put(kCBit, 0);
        bw.put(kCBit, c.single);
    }
    // A block of literals only has no offsets; makeCode then names symbol 0, and the table is
    // written as 0 and 0.
    const HuffmanCode p = makeCode(pFreq);
    if (p.isTree()) {
        writePtLen(bw, p, kNP, kPBit, -1);
    } else {
        bw.put(kPBit, 0);
        bw.put(kPBit, p.single);
    }

    for (int i = 0; i < count; ++i) {
        const Token &x = tok[i];
        bw.put(c.len[x.c], c.code[x.c]);
        if (x.c >= 256) {
            const int bits = bitLength(x.p);
            bw.put(p.len[bits], p.code[bits]);
            // After the class come the bits below the top bit: offset 5 sends class 3 and then 01.
            // Classes 0 and 1 fix the value, so they need no extra bits.
            if (bits > 1)
                bw.put(bits - 1, x.p & ((1u << (bits - 1)) - 1u));
        }
    }
}

// LZSS parse with hash chains and one step of lazy matching.
class Matcher
{
public:
    // m_head holds the newest position for each hash, and m_prev links each position to the
    // previous one with the same hash. Only a pointer into data is kept, so the array must outlive
    // the matcher.
    explicit Matcher(const QByteArray &data)
        : m_d(reinterpret_cast<const quint8 *>(data.constData())), m_n(data.size()),
          m_head(size_t(1) << kHashBits, -1), m_prev(kPrevSize, -1)
    {
    }

    // Each position's best match is decided one step late. A match pending from i - 1 is taken
    // unless the match at i is longer; in that case the byte at i - 1 goes out as a literal and
    // i's match becomes pending. So a 4-byte match at i - 1 followed by a 6-byte match at i yields
    // a literal, then the 6 is weighed against i + 1.
    std::vector<Token> parse()
    {
        std::vector<Token> out;
        out.reserve(static_cast<size_t>(m_n / 2 + 16));
        qsizetype i = 0;
        int prevLen = 0;
        int prevDist = 0;
        bool pending = false; // a literal or match starting at i - 1 waits for its decision
        while (i < m_n) {
            int len = 0;
            int dist = 0;
            // A pending match of 64 or more is taken without searching, because len stays 0.
            if (!(pending && prevLen >= kGoodEnough))
                find(i, len, dist);
            // Inserted after the search, so a position never matches itself.
            insert(i);
            if (pending && prevLen >= kThreshold && len <= prevLen) {
                out.push_back(match(prevLen, prevDist));
                // The pending match began at i - 1; positions i + 1 up to its end are hashed so
                // later matches can point into it (i itself is already in).
                const qsizetype end = i - 1 + prevLen;
                for (qsizetype k = i + 1; k < end; ++k)
                    insert(k);
                i = end;
                pending = false;
                prevLen = 0;
                continue;
            }
            if (pending)
                out.push_back({m_d[i - 1], 0});
            prevLen = len;
            prevDist = dist;
            pending = true;
            ++i;
        }
        // At the end of the data, the choice still pending is emitted as it stands.
        if (pending) {
            if (prevLen >= kThreshold)
                out.push_back(match(prevLen, prevDist));
            else
                out.push_back({m_d[m_n - 1], 0});
        }
        return out;
    }

private:
    static Token match(int len, int dist)
    {
        return {static_cast<quint16>(len - kThreshold + 256), static_cast<quint16>(dist - 1)};
    }
    unsigned hash(qsizetype i) const
    {
        // Only reached with three bytes available, since both insert() and find() return early
        // otherwise.
        return ((unsigned(m_d[i]) << 10) ^ (unsigned(m_d[i + 1]) << 5) ^ m_d[i + 2]) &
               ((1u << kHashBits) - 1u);
    }
    void insert(qsizetype i)
    {
        // Fewer than three bytes remain, so no hash can be formed and no match can start here.
        if (i + kThreshold > m_n)
            return;
        const unsigned h = hash(i);
        m_prev[static_cast<size_t>(i) & (kPrevSize - 1)] = m_head[h];
        m_head[h] = static_cast<qint32>(i);
    }
    // Walks the chain newest first; only a strictly longer match replaces the best, so among equal
    // lengths the nearest one wins.
    void find(qsizetype i, int &bestLen, int &bestDist) const
    {
        bestLen = 0;
        bestDist = 0;
        if (i + kThreshold > m_n)
            return;
        const int maxLen = static_cast<int>(std::min<qsizetype>(kMaxMatch, m_n - i));
        qint32 cand = m_head[hash(i)];
        for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
            const qsizetype dist = i - cand;
            // The chain runs newest first, so once one candidate is beyond 8192 bytes every later
            // one is too.
            if (dist > kDicSize)
                break;
            // A candidate that differs at position bestLen cannot be longer than bestLen, so it is
            // rejected after one comparison.
            if (m_d[cand + bestLen] == m_d[i + bestLen]) {
                int l = 0;
                // The match may overlap position i: at distance 1, a run of one byte repeats
                // itself.
                while (l < maxLen && m_d[cand + l] == m_d[i + l])
                    ++l;
                if (l > bestLen) {
                    bestLen = l;
                    bestDist = static_cast<int>(dist);
                    // Stops at the longest possible match or at 128 bytes.
                    if (l >= maxLen || l >= kGoodEnough * 2)
                        break;
                }
            }
            // Still inside the window, so its slot of the ring was not reused yet.
            cand = m_prev[static_cast<size_t>(cand) & (kPrevSize - 1)];
        }
        // Hash collisions can yield 1 or 2 matching bytes; those count as no match.
        if (bestLen < kThreshold)
            bestLen = 0;
    }

    // Chain links for the last two windows' worth of positions; older ones are never followed.
    static constexpr size_t kPrevSize = size_t(2) * kDicSize;

    const quint8 *m_d;
    qsizetype m_n;
    std::vector<qint32> m_head;
    std::vector<qint32> m_prev;
};

void putLe16(QByteArray &b, quint32 v)
{
    // Low byte first: 0x1234 gives the bytes 34 12.
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}
void putLe32(QByteArray &b, quint32 v)
{
    putLe16(b, v & 0xFFFF);
    putLe16(b, v >> 16);
}
quint32 le16(const QByteArray &b, qsizetype at)
{
    return quint8(b[at]) | (quint32(quint8(b[at + 1])) << 8);
}
quint32 le32(const QByteArray &b, qsizetype at)
{
    return le16(b, at) | (le16(b, at + 2) << 16);
}

// One entry as it stands in an existing archive: its stored name and its whole byte range.
struct ArchiveEntry {
    QByteArray name;
    qsizetype start = 0;
    qsizetype length = 0;
};

// Walks the entries of an archive (header levels 0, 1 and 2). False with a reason when the
// bytes are not an archive we can safely rewrite.
bool scanArchive(const QByteArray &a, std::vector<ArchiveEntry> &entries, QString &why)
{
    // Appends each entry found to entries. Names are kept as the archive's raw bytes.
    qsizetype pos = 0;
    const qsizetype n = a.size();
    while (pos < n) {
        // A zero byte where a header would start is the end mark; anything after it is not looked
        // at.
        if (a[pos] == 0)
            return true; // end mark
        if (pos + 22 > n) {
            why = QStringLiteral("truncated header");
            return false;
        }
        // The header level sits at offset 20 in all three levels, and the method id "-l?-" at
        // offsets 2 to 6.
        const int level = quint8(a[pos + 20]);
        ArchiveEntry e;
        e.start = pos;
        if (a.mid(pos + 2, 2) != "-l" || a[pos + 6] != '-') {
            why = QStringLiteral("not an LHA header");
            return false;
        }
        const quint32 packed = le32(a, pos + 7);
        qsizetype headerLen = 0;
        if (level == 0 || level == 1) {
            // The first byte of a level 0 or 1 header counts the header without its first two
            // bytes: a value of 40 means 42 bytes before the packed data.
            headerLen = quint8(a[pos]) + 2;
            const int nameLen = quint8(a[pos + 21]);
            if (pos + 22 + nameLen > n || 22 + nameLen > headerLen) {
                why = QStringLiteral("bad header");
                return false;
            }
            e.name = a.mid(pos + 22, nameLen);
            // Level 1: the packed size counts the extended headers too, so the entry ends at
            // header + packed size either way; a file-name extension replaces the short name.
            qsizetype ext = pos + headerLen;
            // In level 1, the last two bytes of the base header hold the first extended header's
            // size. Each extended header ends with the size of the next one, and 0 ends the chain.
            quint32 extSize = level == 1 ? le16(a, pos + headerLen - 2) : 0;
            while (extSize != 0) {
                if (ext + qsizetype(extSize) > n || extSize < 3) {
                    why = QStringLiteral("bad extended header");
                    return false;
                }
                // Type 0x01 holds the file name; its data is the size minus the type byte and the
                // two size bytes.
                if (a[ext] == 0x01)
                    e.name = a.mid(ext + 1, extSize - 3);
                ext += extSize;
                extSize = le16(a, ext - 2);
            }
            e.length = headerLen + qsizetype(packed);
        } else if (level == 2) {
            // A level-2 header begins with a 16-bit total header length that includes its extended
            // headers; the first extended size is at offset 24.
            headerLen = le16(a, pos);
            if (headerLen < 26 || pos + headerLen > n) {
                why = QStringLiteral("bad header");
                return false;
            }
            QByteArray dir;
            qsizetype ext = pos + 24;
            quint32 extSize = le16(a, ext);
            ext += 2;
            while (extSize != 0) {
                if (extSize < 3 || ext + qsizetype(extSize) > pos + headerLen) {
                    why = QStringLiteral("bad extended header");
                    return false;
                }
                if (a[ext] == 0x01)
                    e.name = a.mid(ext + 1, extSize - 3);
                else if (a[ext] == 0x02)
                    dir = a.mid(ext + 1, extSize - 3);
                ext += extSize;
                extSize = le16(a, ext - 2);
            }
            // Directory parts are separated by 0xFF bytes and joined in front of the name, so the
            // directory "sub" with 0xFF followed by "a.txt" lists as "sub/a.txt".
            if (!dir.isEmpty())
                e.name = dir.replace('\xff', '/') + e.name;
            e.length = headerLen + qsizetype(packed);
        } else {
            why = QStringLiteral("unsupported header level %1").arg(level);
            return false;
        }
        // The entry must end inside the data.
        if (e.length <= 0 || pos + e.length > n) {
            why = QStringLiteral("truncated entry");
            return false;
        }
        entries.push_back(e);
        pos += e.length;
    }
    return true; // an archive without its end mark still lists its entries
}

// Only A to Z are changed, so bytes of multibyte ANSI names are compared exactly.
QByteArray asciiLower(QByteArray b)
{
    for (char &c : b)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return b;
}

// The entry for `data` under `name`: a level-2 header (MS-DOS system id, Unix time stamp,
// header CRC) followed by the packed bytes.
QByteArray makeEntry(const QByteArray &name, const QByteArray &data, qint64 mtime, bool *stored)
{
    // Stored as -lh0- when the data is empty or packing does not shrink it: 100 bytes that pack to
    // 100 or more go in as they are.
    QByteArray packed = data.isEmpty() ? QByteArray() : LhaCompressLh5(data);
    const bool store = data.isEmpty() || packed.size() >= data.size();
    if (store)
        packed = data;
    if (stored)
        *stored = store;

    QByteArray h;
    // Level-2 layout: size at 0, method at 2, packed and original sizes at 7 and 11, time at 15,
    // reserved byte at 19, level at 20, data CRC at 21, system id at 23, first extended size at
    // 24. This matches what scanArchive reads back.
    putLe16(h, 0); // total header size, filled in below
    h += store ? QByteArrayLiteral("-lh0-") : QByteArrayLiteral("-lh5-");
    putLe32(h, static_cast<quint32>(packed.size()));
    putLe32(h, static_cast<quint32>(data.size()));
    putLe32(h, static_cast<quint32>(std::max<qint64>(0, mtime)));
    h.append(char(0x20)); // reserved (the attribute byte of older levels)
    h.append(char(2));    // header level
    putLe16(h, LhaCrc16(data));
    h.append('M');
    // Extended headers: each is its size (counting type, data and the next size), type, data.
    putLe16(h, 5);
    h.append(char(0x00));
    const qsizetype crcAt = h.size();
    putLe16(h, 0); // header CRC, filled in below
    putLe16(h, static_cast<quint32>(name.size() + 3));
    h.append(char(0x01));
    h += name;
    putLe16(h, 0);
    // The size goes in before the CRC is computed, because the CRC covers the whole header with
    // only its own field still zero.
    const quint32 total = static_cast<quint32>(h.size());
    h[0] = static_cast<char>(total & 0xFF);
    h[1] = static_cast<char>(total >> 8);
    const quint16 crc = LhaCrc16(h);
    h[crcAt] = static_cast<char>(crc & 0xFF);
    h[crcAt + 1] = static_cast<char>(crc >> 8);
    return h + packed;
}

} // namespace

// Reflected, table-driven CRC-16 with polynomial 0xA001, processing one byte per step starting
// from the given crc.
quint16 LhaCrc16(const QByteArray &data, quint16 crc)
{
    static const std::array<quint16, 256> table = [] {
        std::array<quint16, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned r = i;
            for (int k = 0; k < 8; ++k)
                r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
            t[i] = static_cast<quint16>(r);
        }
        return t;
    }();
    for (char ch : data)
        crc = static_cast<quint16>(table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8));
    return crc;
}

// Empty data gives empty output; otherwise the tokens go out in blocks of up to 16384, all through
// one BitWriter, so only the last byte is padded.
QByteArray LhaCompressLh5(const QByteArray &data)
{
    BitWriter bw;
    if (data.isEmpty())
        return {};
    Matcher m(data);
    const std::vector<Token> tokens = m.parse();
    for (size_t at = 0; at < tokens.size(); at += kBlockTokens) {
        const int count = static_cast<int>(std::min<size_t>(kBlockTokens, tokens.size() - at));
        sendBlock(bw, tokens.data() + at, count);
    }
    return bw.finish();
}

// Adds or replaces one file in an archive, creating the archive when none exists. On failure,
// output gets "Error: " and a reason; on success it gets a summary line.
bool LhaAddFile(const QString &archivePath, const QString &sourcePath, QString *output)
{
    auto fail = [&](const QString &why) {
        if (output)
            *output = QStringLiteral("Error: ") + why;
        return false;
    };
    const QFileInfo src(sourcePath);
    if (!src.isFile())
        return fail(sourcePath + QStringLiteral(": no such file"));
    QByteArray data;
    if (!ReadFileBytes(sourcePath, data))
        return fail(sourcePath + QStringLiteral(": cannot read"));
    // Sizes are written as 32-bit header fields.
    if (data.size() > 0x7FFFFFFF)
        return fail(sourcePath + QStringLiteral(": too large"));

    QByteArray old;
    std::vector<ArchiveEntry> entries;
    if (QFileInfo::exists(archivePath)) {
        if (!ReadFileBytes(archivePath, old))
            return fail(archivePath + QStringLiteral(": cannot read"));
        QString why;
        // An archive that cannot be parsed is left alone rather than overwritten.
        if (!scanArchive(old, entries, why))
            return fail(archivePath + QStringLiteral(": ") + why +
                        QStringLiteral(", left as it was"));
    }

    // The stored name is the file name in the ANSI code page; adding NOTE.TXT to an archive
    // holding note.txt drops the old entry and puts the new one at the end.
    const QByteArray name = EncodeAnsi(src.fileName());
    const QByteArray key = asciiLower(name);
    QByteArray out;
    out.reserve(old.size() + data.size() / 2 + 64);
    bool replaced = false;
    for (const ArchiveEntry &e : entries) {
        if (asciiLower(e.name) == key) {
            replaced = true;
            continue;
        }
        // Entries kept are copied byte for byte, headers and packed data alike.
        out += old.mid(e.start, e.length);
    }
    bool stored = false;
    const QByteArray entry = makeEntry(name, data, src.lastModified().toSecsSinceEpoch(), &stored);
    out += entry;
    // The end mark that scanArchive stops at.
    out.append('\0');

    AtomicFile f(archivePath);
    if (!f.write(out) || !f.commit())
        return fail(f.errorString());
    if (output) {
        // For a frozen entry the ratio uses the entry including its header: 1000 bytes in an entry
        // of 400 bytes report 40%. A stored entry reports 100%.
        const qsizetype packed = stored ? data.size() : entry.size();
        const int ratio = data.isEmpty() ? 100 : int(packed * 100 / data.size());
        *output = src.fileName() + (replaced ? QStringLiteral(" - Replaced") : QString()) +
                  (stored ? QStringLiteral(" - Stored") : QStringLiteral(" - Frozen")) +
                  QStringLiteral("(%1%)").arg(ratio);
    }
    return true;
}

int ProbeLhaWriter(const QString &scratchDir)
{
    // The XXXXXX is replaced by unique characters, and the sample is deleted when it goes out of
    // scope.
    QTemporaryFile sample(JoinPath(scratchDir, QStringLiteral("dumXXXXXX.tmp")));
    if (!sample.open())
        return 0;
    QByteArray text;
    // About 2 KB cycling through seven lines, so packing shrinks it and the -lh5- path is the one
    // exercised.
    for (int i = 0; i < 64; ++i)
        text += "NUV Kirmo archive probe line " + QByteArray::number(i % 7) + "\r\n";
    if (sample.write(text) != text.size() || !sample.flush())
        return 0;
    sample.close();
    // Named after the sample, so that two runs probing at once never share an archive.
    QString archive = sample.fileName();
    // The last four characters ".tmp" become ".lzh".
    archive.replace(archive.size() - 4, 4, QStringLiteral(".lzh"));
    const bool added = LhaAddFile(archive, sample.fileName());
    const bool removed = QFile::remove(archive);
    // -1 means the archive could be both written and removed; 0 means either step failed.
    return added && removed ? -1 : 0;
}

} // namespace nuv
