// The filter compiler: the block's exact bytes, grouping and tokens, constants of every class, refused texts,
// and filters installed on a real table's cursor.
#include "DesktopTableFixture.h"

#include "controls/dialogs/WwFilterExpression.h"
#include "platform/rtl/Exceptions.h"

#include <QtEndian>

namespace {

using dialogs_test::DesktopTableTest;

// One 14-byte node of the compiled block, read little-endian: two 32-bit words, then three 16-bit
// words. What a, b and c mean depends on the node: child offsets for operators, a field number and
// name offset for fields, and a type, size and pool offset for constants.
struct Slot {
    quint32 nodeClass, code;
    quint16 a, b, c;
};

// Views a compiled filter block. The header is 16-bit words: U16(2) is the used length, U16(4) the
// node count, U16(6) the node start (10), and U16(8) the literal pool's offset. Node offsets are
// relative to byte 10, and literal offsets to the pool.
struct Block {
    QByteArray bytes;
    quint16 U16(int at) const { return qFromLittleEndian<quint16>(bytes.constData() + at); }
    int Count() const { return U16(4); }
    int Pool() const { return U16(8); }
    int Used() const { return U16(2); }
    Slot At(int offset) const {
        const char* p = bytes.constData() + 10 + offset;
        return {qFromLittleEndian<quint32>(p), qFromLittleEndian<quint32>(p + 4), qFromLittleEndian<quint16>(p + 8),
                qFromLittleEndian<quint16>(p + 10), qFromLittleEndian<quint16>(p + 12)};
    }
    QByteArray Literal(int offset, int size) const { return bytes.mid(Pool() + offset, size); }
    // A field node's name is a NUL-terminated string in the pool at offset b.
    QByteArray Name(const Slot& field) const { return QByteArray(bytes.constData() + Pool() + field.b); }
};

class FilterCompilerTest : public DesktopTableTest {
protected:
    TTable table;
    void SetUp() override {
        DesktopTableTest::SetUp();
        OpenTable(table);
    }
    // A text that fails to compile is reported with the text and yields an empty block, so the
    // test goes on to fail on its own checks.
    Block Compile(const QString& text) {
        const auto block = CompileFilterExpression(text, table);
        EXPECT_TRUE(block.has_value()) << text.toStdString();
        return {block.value_or(QByteArray())};
    }
};

TEST_F(FilterCompilerTest, TwoComparisonsJoinedByOrGiveTheBlockByteForByte) {
    const Block block = Compile(QStringLiteral("A = 1 OR B = 2"));
    // Seven nodes of 14 bytes follow the 10-byte header, so the pool starts at 10 + 98 = 108 and
    // 1000 pool bytes are reserved. Used is 108 + 12 for the literals "A\0", int 1, "B\0" and int
    // 2.
    ASSERT_EQ(block.bytes.size(), 10 + 14 * 7 + 1000);
    EXPECT_EQ(block.U16(0), 1);
    EXPECT_EQ(block.Used(), 120);
    EXPECT_EQ(block.Count(), 7);
    EXPECT_EQ(block.U16(6), 10);
    EXPECT_EQ(block.Pool(), 108);
    // Post-order from the last slot: A, 1, (A = 1), B, 2, (B = 2), OR in slot 0.
    const Slot root = block.At(0);
    EXPECT_EQ(root.nodeClass, 2u);
    EXPECT_EQ(root.code, 11u);
    // Child offsets are node offsets: the left comparison is node 4 (56 bytes) and the right is
    // node 1 (14), matching the post-order written from the end.
    EXPECT_EQ(root.a, 4 * 14);
    EXPECT_EQ(root.b, 1 * 14);
    EXPECT_EQ(root.c, 0);
    const Slot left = block.At(root.a);
    EXPECT_EQ(left.code, 3u);
    EXPECT_EQ(left.a, 6 * 14);
    EXPECT_EQ(left.b, 5 * 14);
    const Slot fieldA = block.At(left.a);
    EXPECT_EQ(fieldA.nodeClass, 4u);
    EXPECT_EQ(fieldA.code, 13u);
    // Field A is field number 1, and its name sits at pool offset 0.
    EXPECT_EQ(fieldA.a, 1);
    EXPECT_EQ(fieldA.b, 0);
    const Slot one = block.At(left.b);
    EXPECT_EQ(one.nodeClass, 5u);
    EXPECT_EQ(one.code, 14u);
    // The constant 1 has type 6, a 4-byte 32-bit integer, at pool offset 2, just after "A\0".
    EXPECT_EQ(one.a, 6);
    EXPECT_EQ(one.b, 4);
    EXPECT_EQ(one.c, 2);
    EXPECT_EQ(block.At(block.At(root.b).a).a, 2);  // the second field node is number 2
    EXPECT_EQ(block.Literal(0, 12), QByteArray("A\0\1\0\0\0B\0\2\0\0\0", 12));
}

TEST_F(FilterCompilerTest, LogicalOperatorsShareOnePrecedenceInAnyCase) {
    Block block = Compile(QStringLiteral("A = 1 OR B = 2 AND C = 3"));
    Slot root = block.At(0);
    // AND and OR are applied left to right at one level: "A = 1 OR B = 2 AND C = 3" puts AND (code
    // 10) at the root, with the OR as its left child.
    EXPECT_EQ(root.code, 10u);
    EXPECT_EQ(block.At(root.a).code, 11u);
    EXPECT_EQ(block.At(root.b).code, 3u);
    const std::pair<const char*, quint32> words[] = {{"AND", 10}, {"and", 10}, {"And", 10},
                                                     {"OR", 11},  {"or", 11},  {"oR", 11}};
    for (const auto& [word, code] : words) {
        EXPECT_EQ(Compile(QStringLiteral("A = 1 %1 B = 2").arg(QLatin1String(word))).At(0).code, code) << word;
    }

    block = Compile(QStringLiteral("State = \"CA\" or Amount > 100"));
    root = block.At(0);
    EXPECT_EQ(root.code, 11u);
    const Slot state = block.At(root.a);
    const Slot text = block.At(state.b);
    EXPECT_EQ(text.a, 1);
    // A quoted text constant is type 1, and its size counts the trailing NUL, so "CA" takes 3
    // bytes.
    EXPECT_EQ(block.Literal(text.c, text.b), QByteArray("CA", 3));
    const Slot amount = block.At(block.At(root.b).b);
    EXPECT_EQ(amount.a, 8);
    // The Amount field makes 100 a 34-byte BCD constant of type 8, not an integer.
    EXPECT_EQ(amount.b, 34);
    double value = 0;
    ASSERT_EQ(db::desktop::BcdToDouble(block.Literal(amount.c, 34), value), db::desktop::kOk);
    EXPECT_DOUBLE_EQ(value, 100);
    EXPECT_EQ(quint8(block.Literal(amount.c, 34)[1]), 4);  // the currency field's four decimal places
}

TEST_F(FilterCompilerTest, NamesRunOverBlanksAndOddOperatorsEndTheExpression) {
    Block block = Compile(QStringLiteral("Name = Smith AND City = Paris"));
    ASSERT_EQ(block.Count(), 3);
    const Slot value = block.At(block.At(0).b);
    // An unquoted value takes in the blanks and words after it, here "Smith AND City" plus its
    // NUL. The "=" that follows ends the expression, so only three nodes are made.
    EXPECT_EQ(block.Literal(value.c, value.b), QByteArray("Smith AND City", 15));

    block = Compile(QStringLiteral("Name = \"Smith\" AND City = \"Paris\""));
    EXPECT_EQ(block.Count(), 7);

    // After a bare field name, an unknown operator such as "==", or nothing at all, ends the
    // expression, leaving one field node.
    for (const char* single : {"Amount == 5", "Name", "  Name  "}) {
        block = Compile(QString::fromLatin1(single));
        ASSERT_EQ(block.Count(), 1) << single;
        EXPECT_EQ(block.At(0).nodeClass, 4u);
    }
    EXPECT_EQ(block.Name(block.At(0)), QByteArray("Name"));
}

TEST_F(FilterCompilerTest, ConstantsTakeTheTypeOfTheFieldOnTheLeft) {
    struct Case {
        const char* text;
        quint16 type;
        QByteArray value;
    };
    auto le = [](auto v) {
        QByteArray bytes(int(sizeof(v)), '\0');
        qToLittleEndian(v, bytes.data());
        return bytes;
    };
    // Dates are stored as milliseconds from day 1: 15 January 2024 is the day number times
    // 86400000. 10:30 adds 37800000 ms (10.5 × 3600000).
    const double day = 45306 + 693594;  // 15 January 2024 counted from 1 January of year 1
    // Booleans are 2 bytes, where true is all ones and "yes" reads as false. Qty takes 16-bit
    // integers, A takes 32-bit, and Price takes 8-byte doubles. Text keeps inner blanks, drops
    // trailing ones, and is stored as UTF-8 with a NUL.
    const Case cases[] = {
        {"Paid = true", 4, QByteArray("\xFF\xFF", 2)},
        {"Paid = yes", 4, QByteArray(2, '\0')},
        {"Paid = \"True\"", 4, QByteArray("\xFF\xFF", 2)},
        {"Qty >= 7", 5, le(qint16(7))},
        {"A <> 70000", 6, le(qint32(70000))},
        {"Price < 9.5", 7, le(9.5)},
        {"Placed = \"1/15/2024\"", 11, le(day * 86400000.0)},
        {"Placed = \"1/15/2024 10:30\"", 11, le(day * 86400000.0 + 37800000.0)},
        {"State = \"C A\"", 1, QByteArray("C A", 4)},
        {"State = CA  ", 1, QByteArray("CA", 3)},
        {"Name = Zoë", 1, QByteArray("Zo\xC3\xAB", 5)},
        // Letters past Latin-1 (a Turkish user's S with cedilla, dotless i) are name characters as well.
        {"Name = Şehir", 1,
         QByteArray("\xC5\x9E"
                    "ehir",
                    7)},
        {"Name = Diyarbakır", 1, QByteArray("Diyarbak\xC4\xB1r", 12)},
    };
    for (const Case& c : cases) {
        const Block block = Compile(QString::fromUtf8(c.text));
        const Slot constant = block.At(block.At(0).b);
        EXPECT_EQ(constant.a, c.type) << c.text;
        EXPECT_EQ(block.Literal(constant.c, constant.b), c.value) << c.text;
    }
}

TEST_F(FilterCompilerTest, AnUnknownNameOnTheRightIsAConstantOnTheLeftAWarning) {
    // On the right of a comparison an unknown word is kept as a constant without a warning. An
    // unknown field on the left shows one message and gives an empty result.
    const Block block = Compile(QStringLiteral("State = Nowhere"));
    EXPECT_EQ(block.Count(), 3);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());

    EXPECT_FALSE(CompileFilterExpression(QStringLiteral("Colour = 1"), table));
    const auto texts = testing_env::Messages().Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], QStringLiteral("Colour\rField not found in Table. "));
}

TEST_F(FilterCompilerTest, TextsThatDoNotParseOrFitAreRefusedQuietly) {
    // Every text below gives an empty result and no message: wrong quotes, an open quote or
    // parenthesis, a missing operand, empty or blank text, 5000-deep nesting, a chain of 200001
    // comparisons, and 201 string constants whose literals need over 8000 bytes.
    const QString deep = QString(5000, u'(') + QStringLiteral("A = 1") + QString(5000, u')');
    QString chain = QStringLiteral("A = 1");
    for (int i = 0; i < 200000; ++i) chain += QStringLiteral(" OR A = 1");
    QString strings = QStringLiteral("State = \"aa\"");
    for (int i = 0; i < 200; ++i) strings += QStringLiteral(" OR State = \"%1\"").arg(QString(40, u'x'));
    const QString refused[] = {
        QStringLiteral("State = 'CA'"),
        QStringLiteral("State = \"CA"),
        QStringLiteral("(A = 1"),
        QStringLiteral("A = "),
        QString(),
        QStringLiteral("   "),
        deep,
        chain,
        strings,
    };
    for (const QString& text : refused)
        EXPECT_FALSE(CompileFilterExpression(text, table)) << text.left(40).toStdString();
    EXPECT_TRUE(testing_env::Messages().Texts().empty());

    // Nesting within the bound compiles.
    EXPECT_TRUE(CompileFilterExpression(QString(60, u'(') + QStringLiteral("A = 1") + QString(60, u')'), table));
}

TEST_F(FilterCompilerTest, AConstantTheFieldCannotTakeRaisesAConversionError) {
    // An unquoted date is read as its leading number.
    for (const char* text : {"A = abc", "Qty = 40000", "Placed = \"2/30/2024\"", "Placed = 1/15/2024", "Price > x"})
        EXPECT_THROW(CompileFilterExpression(QString::fromLatin1(text), table), EConvertError) << text;
}

// ---- installed on the cursor

QStringList Names(TTable& table) {
    QStringList names;
    for (table.First(); !table.Eof(); table.Next()) names << table.FieldByName("Name").AsString();
    return names;
}

TEST_F(FilterCompilerTest, AnInstalledExpressionFiltersTheRowsUntilRemoved) {
    db::desktop::FilterHandle handle = 0;
    // Installing a filter stores a nonzero handle in the caller's variable. Each later call with
    // the same handle replaces the filter, so each case sees only its own expression.
    EXPECT_TRUE(ApplyFilterExpression(QStringLiteral("State = \"ca\" AND Amount > 100"), table, handle, false));
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(Names(table), QStringList({"Smith"}));

    const std::pair<const char*, QStringList> cases[] = {
        {"Paid = true", {"Smith", "Smith"}},
        {"Placed >= \"1/16/2024 10:30\" AND Placed < \"2/2/2024\"", {"Jones", "Brown"}},
        {"(A = 1 OR A = 3) AND (B = 1)", {"Smith", "Smith"}},
        {"Qty <= 3 OR City = Oslo", {"Smith", "Brown", "Smith"}},
        {"Price > 10.5 AND Price < 12", {"Smith"}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_TRUE(ApplyFilterExpression(QString::fromLatin1(text), table, handle, false)) << text;
        EXPECT_EQ(Names(table), expected) << text;
    }

    // An empty text removes the filter, zeroes the handle and restores all four rows.
    EXPECT_TRUE(ApplyFilterExpression(QString(), table, handle, false));
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(table.RecordCount(), 4);
}

TEST_F(FilterCompilerTest, AFailedTextLeavesNoFilterInForce) {
    db::desktop::FilterHandle handle = 0;
    ASSERT_TRUE(ApplyFilterExpression(QStringLiteral("A = 1"), table, handle, false));
    ASSERT_EQ(table.RecordCount(), 2);
    // "Amount == 5" compiles to a field reference the engine takes; "= 5" names no field the engine knows.
    EXPECT_FALSE(ApplyFilterExpression(QStringLiteral("= 5"), table, handle, false));
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(table.RecordCount(), 4);
    ASSERT_TRUE(ApplyFilterExpression(QStringLiteral("A = 1"), table, handle, false));
    EXPECT_THROW(ApplyFilterExpression(QStringLiteral("A = x"), table, handle, false), EConvertError);
    EXPECT_EQ(table.RecordCount(), 4);
}

TEST_F(FilterCompilerTest, AClosedTableTakesNoFilterUnlessForced) {
    table.Close();
    // On a closed table an unforced call succeeds without installing anything and zeroes the
    // handle. A forced one fails.
    db::desktop::FilterHandle handle = 7;
    EXPECT_TRUE(ApplyFilterExpression(QStringLiteral("A = 1"), table, handle, false));
    EXPECT_EQ(handle, 0u);
    EXPECT_FALSE(ApplyFilterExpression(QStringLiteral("A = 1"), table, handle, true));  // no cursor to take it
}

// Row callback for the cursor: it reads Paid from the record and returns 1 to keep the row only
// when the value is present and true.
int KeepPaid(void* clientData, const db::Row& record, int) {
    auto& table = *static_cast<TTable*>(clientData);
    QVariant value;
    bool blank = false;
    db::desktop::ReadField(table.Handle(), table.FieldByName("Paid").FieldNo() + 1, record, value, blank);
    return !blank && value.toBool() ? 1 : 0;
}

TEST_F(FilterCompilerTest, ACallbackAndAnExpressionFilterTogether) {
    db::desktop::FilterHandle expression = 0, callback = 0;
    // The callback and the expression each hold their own handle, so both filters apply at once.
    // Clearing the callback with nullptr zeroes its handle and leaves the expression, so one row
    // remains.
    ASSERT_TRUE(SetFilterCallback(KeepPaid, table, callback));
    EXPECT_EQ(table.RecordCount(), 2);
    ASSERT_TRUE(ApplyFilterExpression(QStringLiteral("City = Oslo"), table, expression, false));
    EXPECT_EQ(Names(table), QStringList({"Smith"}));
    ASSERT_TRUE(SetFilterCallback(nullptr, table, callback));
    EXPECT_EQ(callback, 0u);
    EXPECT_EQ(table.RecordCount(), 1);
    table.Close();
    EXPECT_FALSE(SetFilterCallback(KeepPaid, table, callback));
}

}  // namespace
