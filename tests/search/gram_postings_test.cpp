// The postings under the search index: which keys a text and a word give, and the lists of ids
// as they are gathered, written and read back.

#include <QChar>
#include <QMap>

#include <iterator>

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

    QMap<GramKey, std::vector<qint64>> lists;
    GramKey previous = 0;
    postings.forEach([&](const GramPostings::List &l) {
        EXPECT_LT(previous, l.key);
        previous = l.key;
        std::vector<qint64> ids;
        ASSERT_TRUE(DecodePostings(l.first, l.deltas, ids));
        lists.insert(l.key, ids);
    });
    // The list of a two-character word's one key.
    const auto ids = [&](const char16_t *word) {
        const QList<KeyRange> keys = WordKeys(word);
        EXPECT_EQ(keys.size(), 1);
        EXPECT_EQ(keys.value(0).from, keys.value(0).to);
        return lists.value(keys.value(0).from);
    };
    constexpr qint64 far = qint64(1) << 40;
    EXPECT_EQ(ids(u"料理"), std::vector<qint64>({1, 2, far}));
    EXPECT_EQ(ids(u"Ab"), std::vector<qint64>({1, 300})); // ASCII letters in either case
    EXPECT_EQ(ids(u"理料"), std::vector<qint64>({2}));
    EXPECT_EQ(lists.value(NameKey(u"net00001")), std::vector<qint64>({1, 2, 300, 70000, far}));
    // A single character: the range of the pairs it starts, its end of word among them.
    const KeyRange x = WordKeys(u"x").value(0);
    ASSERT_EQ(std::distance(lists.lowerBound(x.from), lists.upperBound(x.to)), 1);
    EXPECT_EQ(*lists.lowerBound(x.from), std::vector<qint64>({70000}));

    // A list cut short is told, not read as other ids.
    postings.clear();
    postings.add(1, S("料"), {}, {});
    postings.add(1000, S("料"), {}, {});
    postings.forEach([&](const GramPostings::List &l) {
        std::vector<qint64> out;
        EXPECT_FALSE(DecodePostings(l.first, l.deltas.first(l.deltas.size() - 1), out));
    });
}

} // namespace
} // namespace nuv
