// The CSV reader: how a line splits into fields, where records end, the first line skipped, the byte position
// and the text's character set; and what the writer writes reads back value for value.
#include "admin/CsvParser.h"
#include "admin/CsvText.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

struct SplitCase {
    const char* line;
    QStringList fields;
};

TEST(CsvParser, SplitsALineByTheStateTable) {
    const std::vector<SplitCase> cases = {
        {"a,b", {"a", "b"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {",a", {"", "a"}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"\"", {""}},
        {"a\"b", {"a\"b"}},
        {"\"ab", {}},
        {"x,\"", {"x"}},
        {"", {}},
        // After a closing quote that is not followed by the delimiter, text up to the next quote is dropped.
        {"\"a\"junk\"b\",c", {"a\"b", "c"}},
    };
    for (const SplitCase& c : cases) {
        QStringList fields;
        SplitCsvLine(QString::fromUtf8(c.line), fields, QLatin1Char(','));
        EXPECT_EQ(fields, c.fields) << c.line;
    }
    QStringList tabbed;
    SplitCsvLine(QStringLiteral("a,b\tc"), tabbed, QLatin1Char('\t'));
    EXPECT_EQ(tabbed, QStringList({"a,b", "c"}));
}

class CsvParserFile : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString Write(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Every record's raw line, with its fields after a bar.
    std::vector<QString> ReadAll(const QByteArray& bytes, bool skipFirstLine = false) {
        TwpsCsvParser parser;
        EXPECT_TRUE(parser.OpenFile(Write(bytes)));
        parser.SkipFirstLine = skipFirstLine;
        std::vector<QString> records;
        while (parser.ReadNextRecord()) records.push_back(parser.Line + u'|' + parser.Fields.join(u';'));
        EXPECT_EQ(parser.GetPosition(), parser.GetSize());
        return records;
    }
};

TEST_F(CsvParserFile, RecordsEndAtCrLfOrCrOrLfOutsideQuotes) {
    struct FileCase {
        QByteArray bytes;
        std::vector<QString> records;
    };
    const std::vector<FileCase> cases = {
        {"a,b\r\nc\rd", {"a,b|a;b", "c|c", "d|d"}},
        {"a,b\nc\nd\n", {"a,b|a;b", "c|c", "d|d"}},
        {"a\r\nb\r\n", {"a|a", "b|b"}},
        {"a\r\n\r\nb", {"a|a", "|", "b|b"}},
        {"a\n\nb", {"a|a", "|", "b|b"}},
        {"", {}},
        // Inside a quoted field a line end is the field's own, whichever it is.
        {"\"a\nb\",c\r\nd", {"\"a\nb\",c|a\nb;c", "d|d"}},
        {"x,\"1\r\n\"\"2\"\"\r3\"\ny", {"x,\"1\r\n\"\"2\"\"\r3\"|x;1\r\n\"2\"\r3", "y|y"}},
        {"\"\"\nb", {"\"\"|", "b|b"}},
        // A quote inside an unquoted field opens nothing; a quote that no later line closes is a stray one: its
        // field is lost and the lines after it are records of their own.
        {"a\"b\nc", {"a\"b|a\"b", "c|c"}},
        {"\"x\r", {"\"x|"}},
        {"a\n\"open\nb,c\n", {"a|a", "\"open|", "b,c|b;c"}},
        {"\"one\r\nb,\"\"\r\nc\r\n", {"\"one|", "b,\"\"|b;", "c|c"}},
        {"\"one\r\nb\r\nc,\"two\"\r\nd", {"\"one|", "b|b", "c,\"two\"|c;two", "d|d"}},
    };
    for (const FileCase& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.records) << c.bytes.toStdString();
}

TEST_F(CsvParserFile, WhatTheWriterWritesReadsBackValueForValue) {
    EXPECT_EQ(QuoteCsvValue(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(QuoteCsvValue(QStringLiteral("Lee, Ann")), QStringLiteral("\"Lee, Ann\""));
    EXPECT_EQ(QuoteCsvValue(QStringLiteral("say \"hi\"")), QStringLiteral("say \"hi\""));
    EXPECT_EQ(QuoteCsvValue(QStringLiteral("\"The\" Club")), QStringLiteral("\"\"\"The\"\" Club\""));
    EXPECT_EQ(QuoteCsvValue(QStringLiteral("Lee, \"Bo\"")), QStringLiteral("\"Lee, \"\"Bo\"\"\""));
    EXPECT_EQ(QuoteCsvValue(QStringLiteral("a\nb")), QStringLiteral("\"a\nb\""));
    const QStringList values = {"plain",   "",        "Lee, Ann",  "say \"hi\"", "\"",    "\"\"", "first\r\nsecond",
                                "a\nb\rc", "end\r\n", ",\"\r\n\"", " blank ",    "Zoë €", "last"};
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always ? "always quoted" : "quoted where needed");
        const QString text = admin::CsvLine(values, always, false) + admin::CsvLine({"next", "row"}, always, false);
        TwpsCsvParser parser;
        ASSERT_TRUE(parser.OpenFile(Write(text.toUtf8())));
        ASSERT_TRUE(parser.ReadNextRecord());
        EXPECT_EQ(parser.Fields, values);
        ASSERT_TRUE(parser.ReadNextRecord());
        EXPECT_EQ(parser.Fields, QStringList({"next", "row"}));
        EXPECT_FALSE(parser.ReadNextRecord());
    }
}

TEST_F(CsvParserFile, SkipsTheFirstLineOnlyOnce) {
    EXPECT_EQ(ReadAll("head\r\nx\r\ny", true), std::vector<QString>({"x|x", "y|y"}));
    EXPECT_TRUE(ReadAll("head\r\n", true).empty());
}

TEST_F(CsvParserFile, PositionCountsTheBytesConsumedAcrossBlocks) {
    // Lines longer than a read block, with a CR LF split across two blocks.
    const QByteArray longLine(64 * 1024 - 1, 'x');
    TwpsCsvParser parser;
    ASSERT_TRUE(parser.OpenFile(Write(longLine + "\r\nab\r\n")));
    EXPECT_EQ(parser.GetSize(), longLine.size() + 6);
    ASSERT_TRUE(parser.ReadNextRecord());
    EXPECT_EQ(parser.Line.size(), longLine.size());
    EXPECT_EQ(parser.GetPosition(), longLine.size() + 2);
    ASSERT_TRUE(parser.ReadNextRecord());
    EXPECT_EQ(parser.Line, QStringLiteral("ab"));
    EXPECT_FALSE(parser.ReadNextRecord());
    EXPECT_FALSE(parser.OpenFile(dir.filePath(QStringLiteral("missing.csv"))));
}

// The search for a stray quote's end runs over several read blocks and back again; a quoted field over two
// lines after it is still one record.
TEST_F(CsvParserFile, AStrayQuoteBeforeManyBlocksOfRowsLeavesEveryRowAfterIt) {
    QByteArray bytes = "head\r\n\"stray,1\r\n";
    for (int i = 0; i < 20000; ++i) bytes += "row " + QByteArray::number(i) + ",x\r\n";
    bytes += "\"two\r\nlines\",end\r\nlast";
    const std::vector<QString> records = ReadAll(bytes);
    ASSERT_EQ(records.size(), 20004u);
    EXPECT_EQ(records[1], QStringLiteral("\"stray,1|"));
    EXPECT_EQ(records[2], QStringLiteral("row 0,x|row 0;x"));
    EXPECT_EQ(records[20001], QStringLiteral("row 19999,x|row 19999;x"));
    EXPECT_EQ(records[20002], QStringLiteral("\"two\r\nlines\",end|two\r\nlines;end"));
    EXPECT_EQ(records[20003], QStringLiteral("last|last"));
}

TEST_F(CsvParserFile, ReadsUtf8AndFallsBackToWindows1252) {
    EXPECT_EQ(ReadAll("Zo\xc3\xab,\xe2\x82\xac"), std::vector<QString>({QStringLiteral("Zoë,€|Zoë;€")}));
    EXPECT_EQ(ReadAll("Zo\xeb,\x80"), std::vector<QString>({QStringLiteral("Zoë,€|Zoë;€")}));
    // A byte order mark opens the text, in whichever encoding the rest of its line turns out to be.
    EXPECT_EQ(ReadAll("\xef\xbb\xbfName,Zo\xc3\xab\r\nx"),
              std::vector<QString>({QStringLiteral("Name,Zoë|Name;Zoë"), QStringLiteral("x|x")}));
    EXPECT_EQ(ReadAll("\xef\xbb\xbfName,Zo\xeb"), std::vector<QString>({QStringLiteral("Name,Zoë|Name;Zoë")}));
    EXPECT_EQ(ReadAll("\xef\xbb\xbfhead\r\nrow", true), std::vector<QString>({QStringLiteral("row|row")}));
}

}  // namespace
