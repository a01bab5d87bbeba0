// The fields of the command line's --format tsv and json: nothing inside a field may split a
// line or a field, or reach a terminal as a control sequence.

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "search/hit_texts.h"
#include "support/test_support.h"

namespace nuv
{
namespace
{

using test::S;

TEST(HitOutput, FieldsAreEscapedForTsvAndJson)
{
    struct Case {
        QString text;
        QString tsv;
        QString json;
    };
    const Case cases[] = {
        {S("栗ご飯"), S("栗ご飯"), S("\"栗ご飯\"")},
        {S("C:\\NUV\\a.log"), S("C:\\\\NUV\\\\a.log"), S("\"C:\\\\NUV\\\\a.log\"")},
        {S("a\tb\nc\rd"), S("a\\tb\\nc\\rd"), S("\"a\\tb\\nc\\rd\"")},
        {S("say \"hi\""), S("say \"hi\""), S("\"say \\\"hi\\\"\"")},
        // An escape sequence, a bell, DEL and a C1 CSI from a capture.
        {S("\x1b[2J\x07") + QChar(0x7F) + QChar(0x9B), S("\\x1b[2J\\x07\\x7f\\x9b"),
         S("\"\\u001b[2J\\u0007\\u007f\\u009b\"")},
        {QString(), QString(), S("\"\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TsvEscaped(c.text), c.tsv);
        EXPECT_EQ(JsonQuoted(c.text), c.json);
        // What a JSON reader makes of it is the text itself.
        const QJsonDocument doc =
            QJsonDocument::fromJson((S("{\"v\":") + c.json + S("}")).toUtf8());
        EXPECT_EQ(doc.object().value(S("v")).toString(), c.text);
    }
}

TEST(HitOutput, ALineHoldsEveryFieldOfTheHit)
{
    SearchHit hit;
    hit.kind = StoreKind::Forum;
    hit.forumCode = S("ryori");
    hit.source = S("料理\tフォーラム");
    hit.note = 12;
    hit.response = 3;
    hit.date = S("2026-09-07");
    hit.authorId = S("sak40400");
    hit.handle = S("さくら");
    hit.title = S("栗ご飯\\の話");
    hit.path = S("/store/ryori/%2609.log");
    hit.line = 41;
    const QString snippet = S("…【栗ご飯】を炊きました");

    const QStringList header = HitTsvHeader().split(QLatin1Char('\t'));
    const QStringList fields = HitTsvLine(hit, snippet).split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), header.size());
    EXPECT_EQ(fields,
              (QStringList{S("sak40400"), S("さくら"), S("ryori"), S("料理\\tフォーラム"), S("12"),
                           S("3"), S("2026-09-07"), S("栗ご飯\\\\の話"), snippet}));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(HitJsonLine(hit, snippet).toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject o = doc.object();
    // The JSON keys are the TSV header's names, and a few more.
    for (const QString &name : header)
        EXPECT_TRUE(o.contains(name)) << name.toStdString();
    EXPECT_EQ(o.value(S("kind")).toString(), S("forum"));
    EXPECT_EQ(o.value(S("forum_name")).toString(), hit.source);
    EXPECT_EQ(o.value(S("title")).toString(), hit.title);
    EXPECT_EQ(o.value(S("note")).toInt(), 12);
    EXPECT_EQ(o.value(S("response")).toInt(), 3);
    EXPECT_EQ(o.value(S("path")).toString(), hit.path);
    EXPECT_EQ(o.value(S("line")).toInt(), 41);
}

} // namespace
} // namespace nuv
