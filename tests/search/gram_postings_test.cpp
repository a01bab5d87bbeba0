// The postings under the search index: which keys a text and a word give, and the lists of ids
// as they are gathered, written and read back.

#include <QChar>
#include <QMap>

#include <iterator>
#include <numeric>

#include <gtest/gtest.h>

#include "search/gram_postings.h"
#include "support/test_support.h"

namespace nuv
{
namespace
{

using test::S;

TEST(GramPostingsTest, WordsEndWhereTheQueryWordsEnd)
{
    // The query's words are split where a text's words end; a difference would lose hits.
    for (char32_t c = 0; c < 0x10000; ++c) {
        const bool expected = c < 128 ? c <= u' ' || c == 127 : QChar::isSpace(c);
        ASSERT_EQ(EndsWord(char16_t(c)), expected) << std::hex << quint32(c);
    }
}

TEST(GramPostingsTest, ListsHoldEachMessageOnceInOrderAndReadBack)
{
    // Ids far apart (several bytes a difference) and a key twice in one message.
    const struct {
        qint64 id;
        const char *text;
    } messages[] = {
        {1, "料理 ab"}, {2, "料理料理"}, {300, "AB 理"}, {70000, "x"}, {qint64(1) << 40, "料理"},
    };
    GramPostings postings;
    for (const auto &m : messages)
        postings.add(m.id, S(m.text), QStringLiteral("NET00001"), {});
    // Places past a byte's reach, and a pair in one text more often than a byte counts.
    const QString y = QStringLiteral("y");
    postings.add(qint64(1) << 41, y.repeated(253) + S("料理") + y.repeated(500) + S("料理"), {},
                 {});
    postings.add((qint64(1) << 41) + 1, y.repeated(254) + S("料理"), {}, {});
    postings.add((qint64(1) << 41) + 2, y.repeated(20000), {}, {});

    QMap<GramKey, std::vector<qint64>> lists;
    QMap<GramKey, std::vector<std::vector<quint32>>> places; // for each id of the list
    GramKey previous = 0;
    postings.forEach([&](const GramPostings::List &l) {
        EXPECT_LT(previous, l.key);
        previous = l.key;
        std::vector<qint64> ids;
        ASSERT_TRUE(DecodePostings(l.first, l.deltas, ids));
        lists.insert(l.key, ids);
        PositionReader reader(l.positions);
        std::vector<std::vector<quint32>> &at = places[l.key];
        for (std::vector<quint32> one; reader.next(&one); one.clear())
            at.push_back(one);
        EXPECT_TRUE(at.empty() || at.size() == ids.size());
    });
    // The list of a two-character word's one key.
    const auto ids = [&](const char16_t *word) {
        const QList<KeyRange> keys = WordKeys(word);
        EXPECT_EQ(keys.size(), 1);
        EXPECT_EQ(keys.value(0).from, keys.value(0).to);
        return lists.value(keys.value(0).from);
    };
    constexpr qint64 far = qint64(1) << 40;
    EXPECT_EQ(ids(u"Ab"), std::vector<qint64>({1, 300})); // ASCII letters in either case
    EXPECT_EQ(ids(u"理料"), std::vector<qint64>({2}));
    EXPECT_EQ(lists.value(NameKey(u"net00001")), std::vector<qint64>({1, 2, 300, 70000, far}));
    constexpr qint64 farther = qint64(1) << 41;
    EXPECT_EQ(ids(u"料理"), std::vector<qint64>({1, 2, far, farther, farther + 1}));
    // Where each pair stands in each message's text; a pair twice in a message, twice.
    using Places = std::vector<std::vector<quint32>>;
    const auto placesOf = [&](const char16_t *word) {
        return places.value(WordKeys(word).value(0).from);
    };
    EXPECT_EQ(placesOf(u"料理"), Places({{0}, {0, 2}, {0}, {253, 755}, {254}}));
    // A run of y: each pair of it but where 料理 breaks the run.
    std::vector<quint32> run(253), broken, longRun(19999);
    std::iota(run.begin(), run.end(), 0);
    std::iota(longRun.begin(), longRun.end(), 0);
    for (quint32 at = 0; at < 754; ++at)
        if (at < 252 || at >= 255)
            broken.push_back(at);
    EXPECT_EQ(placesOf(u"yy"), Places({broken, run, longRun}));
    EXPECT_EQ(placesOf(u"ab"), Places({{3}, {0}}));
    EXPECT_EQ(placesOf(u"理料"), Places({{1}}));
    EXPECT_EQ(places.value(NameKey(u"net00001")), Places()); // names keep no places
    // A single character: the range of the pairs it starts, its end of word among them.
    const KeyRange x = WordKeys(u"x").value(0);
    ASSERT_EQ(std::distance(lists.lowerBound(x.from), lists.upperBound(x.to)), 1);
    EXPECT_EQ(*lists.lowerBound(x.from), std::vector<qint64>({70000}));

    // A list cut short is told, not read as other ids or places.
    postings.clear();
    postings.add(1, S("料理"), {}, {});
    postings.add(1000, QString(300, QLatin1Char('x')) + S("料理"), {}, {});
    int cut = 0;
    postings.forEach([&](const GramPostings::List &l) {
        if (l.deltas.isEmpty())
            return; // one id alone
        std::vector<qint64> out;
        EXPECT_FALSE(DecodePostings(l.first, l.deltas.first(l.deltas.size() - 1), out));
        if (l.positions.isEmpty())
            return;
        PositionReader reader(l.positions.first(l.positions.size() - 1));
        std::vector<quint32> at;
        EXPECT_FALSE(reader.next(&at) && reader.next(&at));
        ++cut;
    });
    EXPECT_EQ(cut, 1); // the pair's list
}

} // namespace
} // namespace nuv
