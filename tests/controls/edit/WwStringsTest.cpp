// The library's text routines: separated lists, filter tokens, trimming and file names.
#include "controls/edit/WwStrings.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

namespace {

// A text, its delimiter and every token expected, in order.
struct TokenRun {
    QString text;
    QString delimiter;
    QStringList tokens;
};

// Positions are 1-based. GetToken sets the position to -1 after the last token, which ends the
// loop, and empty tokens are collected too.
QStringList AllTokens(const QString& text, const QString& delimiter) {
    QStringList tokens;
    int position = 1;
    while (position != -1) tokens << GetToken(text, delimiter, position);
    return tokens;
}

}  // namespace

// Empty parts between and after delimiters are kept. The word "and" splits "x AND y" into trimmed
// tokens but does not split inside "land", and the delimiter "a" leaves "A;b" whole.
TEST(GetToken, ReadsEveryPartOfASeparatedList) {
    const TokenRun runs[] = {
        {"a;;b", ";", {"a", "", "b"}}, {"x AND y", "and", {"x", "y"}}, {"land and sea", "and", {"land", "sea"}},
        {"a;b;", ";", {"a", "b", ""}}, {"A;b", "a", {"A;b"}},
    };
    for (const TokenRun& run : runs)
        EXPECT_EQ(AllTokens(run.text, run.delimiter), run.tokens) << run.text.toStdString();
}

// After "Name" the position is 6, just past the tab at 5. Once it is -1, each further call returns
// empty text, and a start of 0 returns empty text without moving.
TEST(GetToken, LeavesThePositionWhereTheNextCallStarts) {
    const QString text = QStringLiteral("Name\tMask");
    int position = 1;
    EXPECT_EQ(GetToken(text, "\t", position), "Name");
    EXPECT_EQ(position, 6);
    EXPECT_EQ(GetToken(text, "\t", position), "Mask");
    EXPECT_EQ(position, -1);
    EXPECT_EQ(GetToken(text, "\t", position), "");
    EXPECT_EQ(position, -1);

    position = 0;
    EXPECT_EQ(GetToken(text, "\t", position), "");
    EXPECT_EQ(position, 0);
}

// The list's earlier "old" is replaced, a trailing empty part is kept, and empty text yields one
// empty item.
TEST(SplitToList, KeepsEmptyParts) {
    TStringList list;
    list.Add("old");
    SplitToList("a;b;", u';', list);
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "b", ""}));
    SplitToList("", u';', list);
    EXPECT_EQ(list.ToStringList(), QStringList({""}));
}

TEST(ScanToken, ReadsFilterTokens) {
    struct Row {
        QString text;
        int start;
        int options;
        QString token;
        int position;
    };
    // With options 1|2 a quoted token keeps its quotes, and adding 4 drops them. With no options,
    // a token ends at a space or at one of "=<>", and a leading "=" is its own token. With 8,
    // spaces stay inside the token. A start of 0 or past the end reads nothing and leaves the
    // position.
    const Row rows[] = {
        {R"(  "a b" x)", 1, 1 | 2, R"("a b")", 8},
        {R"(  "a b" x)", 1, 1 | 2 | 4, "a b", 8},
        {R"("open)", 1, 2 | 4, "open", 6},
        {"abc=1", 1, 0, "abc", 4},
        {"=1", 1, 0, "=", 2},
        {"a b", 1, 0, "a", 3},
        {"ab cd=", 1, 8, "ab cd", 6},
        {"x", 0, 0, "", 0},
        {"x", 2, 0, "", 2},
    };
    for (const Row& row : rows) {
        int position = row.start;
        EXPECT_EQ(ScanToken(row.text, position, row.options, "=<>"), row.token) << row.text.toStdString();
        EXPECT_EQ(position, row.position) << row.text.toStdString();
    }
}

TEST(ScanSQLToken, ReadsNamesAndLiteralsOfAnUpperCasedText) {
    struct Row {
        QString text;
        int start;
        QString token;
        int position;
    };
    // Quoted literals keep their quotes. Names are upper-case letters, including non-ASCII ones,
    // plus digits, dots, underscores and "$"; any other character is read alone. The position ends
    // just after the token, or past trailing spaces when nothing is read.
    const Row rows[] = {
        {"  'a b' x", 1, "'a b'", 8},
        {R"("A"",B)", 1, R"("A")", 4},
        {"ORDERS.ID_2$,X", 1, "ORDERS.ID_2$", 13},
        {"X,Y", 1, "X", 3},  // one character passes the one that ended it
        {",Y", 1, ",", 2},
        {"select", 1, "s", 2},  // a lower-case word is not a name
        {"BÜCHER B", 1, "BÜCHER", 7},
        {"  'open", 1, "", 3},  // an unclosed literal reads nothing
        {"X", 0, "", 0},
        {"X  ", 2, "", 4},
    };
    for (const Row& row : rows) {
        int position = row.start;
        EXPECT_EQ(ScanSQLToken(row.text, position), row.token) << row.text.toStdString();
        EXPECT_EQ(position, row.position) << row.text.toStdString();
    }
}

TEST(StringRoutines, EdgeRows) {
    // With no set given, TrimCharSet removes spaces and tabs from both ends; the left and right
    // forms remove only the given characters at their own end.
    QString text = " \t a b \t";
    TrimCharSet(text);
    EXPECT_EQ(text, "a b");
    text = "xxaxx";
    TrimLeftCharSet(text, "x");
    EXPECT_EQ(text, "axx");
    TrimRightCharSet(text, "x");
    EXPECT_EQ(text, "a");

    EXPECT_EQ(RemoveChar("a~b~", u'~'), "ab");
    EXPECT_EQ(ReplaceChar("a~b", u'~', u'-'), "a-b");
    EXPECT_EQ(ReplaceCharWithStr("a~b", u'~', "~~"), "a~~b");
    EXPECT_TRUE(SameTextUpper("Price", "PRICE"));
    EXPECT_FALSE(SameTextUpper("Price", "Prices"));
    EXPECT_EQ(CountChar("a;b;c", u';'), 2);
    // Text is split at the first occurrence of the character, and when the character is missing
    // both sides are empty.
    EXPECT_EQ(TextAfterChar("key=value=x", u'='), "value=x");
    EXPECT_EQ(TextAfterChar("abc", u'x'), "");
    EXPECT_EQ(TextBeforeChar("key=value", u'='), "key");
    EXPECT_EQ(TextBeforeChar("abc", u'x'), "");
    // The base name is the file name after the last slash, cut at its first dot.
    EXPECT_EQ(FileBaseName("/home/u/report.final.ini"), "report");
    EXPECT_EQ(FileBaseName("C:\\dir.x\\report"), "");
}
