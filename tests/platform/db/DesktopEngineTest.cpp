// The desktop engine stand-in: expression blocks checked before use, callbacks, BCD numbers, statements, and
// TTable's index order, ranges, key searches and master fields on a real database file.
#include "AdoFixture.h"

#include "platform/db/DBTables.h"
#include "platform/db/DataSource.h"
#include "platform/db/DesktopFilterBlock.h"
#include "platform/rtl/Exceptions.h"

#include <QtEndian>

namespace {

using db_test::AdoTest;
using namespace db::desktop;

// "MaxBookDays = value" as the compiler writes it: the comparison, the field, the constant.
QByteArray EqualsBlock(qint32 value, const QByteArray& field = "MaxBookDays") {
    // The constant pool starts at 52: a 10-byte header followed by three 14-byte nodes.
    const int pool = 10 + 3 * 14;
    // The block is filled with zeros, so the byte after the copied name ends it. The extra 1000
    // bytes are spare room.
    QByteArray block(pool + 1000, '\0');
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, block.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, block.data() + at); };
    put16(0, 1);
    // The size stored at offset 2 runs to the end of the value. For "MaxBookDays" that is 52 + 11
    // + 1 + 4 = 68.
    put16(2, quint16(pool + field.size() + 1 + 4));
    // Offset 4 holds the node count, 3. Offset 8 holds the pool start, 52. The "no nodes" and
    // "pool start" cases below change these.
    put16(4, 3);
    put16(6, 10);
    put16(8, quint16(pool));
    // The nodes start at offsets 10, 24 and 38. The refusal cases show that offset 18 must not
    // refer back to its own node, and offset 20 must be an in-range, aligned slot.
    put32(10, 2), put32(14, 3), put16(18, 14), put16(20, 28);
    put32(24, 4), put32(28, 13), put16(32, 1), put16(34, 0);
    // Offset 48 holds the constant's size, 4, and offset 50 its place in the pool, which lies just
    // past the name and its terminator.
    put32(38, 5), put32(42, 14), put16(46, 6), put16(48, 4), put16(50, quint16(field.size() + 1));
    std::copy(field.begin(), field.end(), block.begin() + pool);
    // The 32-bit value is stored little-endian right after the name's zero byte.
    qToLittleEndian(value, block.data() + pool + field.size() + 1);
    return block;
}

TEST(DesktopFilterBlock, AWellFormedBlockBecomesOneConditionWithItsValue) {
    QString condition;
    QVariantHash binds;
    // The condition is built against the column list, and its binds are named by the prefix "p"
    // followed by a number.
    ASSERT_EQ(FilterBlockToSql(EqualsBlock(3), {"ResourceId", "MaxBookDays"}, "p", condition, binds), kOk);
    EXPECT_EQ(condition, QStringLiteral("([MaxBookDays] = :p1)"));
    // The 32-bit constant comes back bound as a qint64.
    EXPECT_EQ(binds.value("p1"), QVariant(qint64(3)));
}

TEST(DesktopFilterBlock, MalformedBlocksAreRefusedNotFollowed) {
    const QStringList columns{"MaxBookDays"};
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> spoil;
        Result expected;
    };
    // Each case corrupts one part of an otherwise valid block. A corrupted name is reported as an
    // unknown field, not as an invalid block.
    const Case cases[] = {
        {"short", [](QByteArray& b) { b.truncate(6); }, kErrInvalidBlock},
        {"version", [](QByteArray& b) { b[0] = 2; }, kErrInvalidBlock},
        {"no nodes", [](QByteArray& b) { b[4] = 0; }, kErrInvalidBlock},
        {"pool start", [](QByteArray& b) { b[8] = 9; }, kErrInvalidBlock},
        {"size past end", [](QByteArray& b) { qToLittleEndian(quint16(60000), b.data() + 2); }, kErrInvalidBlock},
        {"points to itself", [](QByteArray& b) { b[18] = 0; }, kErrInvalidBlock},
        {"slot out of range", [](QByteArray& b) { b[20] = 42; }, kErrInvalidBlock},
        {"misaligned slot", [](QByteArray& b) { b[20] = 29; }, kErrInvalidBlock},
        {"operator", [](QByteArray& b) { b[14] = 9; }, kErrInvalidBlock},
        {"constant past the pool", [](QByteArray& b) { b[50] = char(200); }, kErrInvalidBlock},
        {"constant size", [](QByteArray& b) { b[48] = 3; }, kErrInvalidBlock},
        {"unterminated name", [](QByteArray& b) { b[52 + 11] = 'x'; }, kErrUnknownField},
        {"unknown field", [](QByteArray& b) { b[52] = 'N'; }, kErrUnknownField},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh valid block, so no two corruptions combine.
        QByteArray block = EqualsBlock(3);
        c.spoil(block);
        QString condition;
        QVariantHash binds;
        EXPECT_EQ(FilterBlockToSql(block, columns, "p", condition, binds), c.expected) << c.what;
        // A refused block leaves no binds behind.
        EXPECT_TRUE(binds.isEmpty()) << c.what;
    }
}

TEST(DesktopEngine, BcdKeepsDigitsSignAndPlaces) {
    // Each value is converted to BCD with precision 32 and its places, then back. The BCD must
    // have the fixed size, byte 0 must hold the precision, and the low seven bits of byte 1 must
    // hold the places.
    for (const auto& [value, places] : {std::pair{1234.5678, 4}, {-0.05, 2}, {0.0, 4}, {99999999.0, 0}}) {
        QByteArray bcd;
        ASSERT_EQ(DoubleToBcd(value, 32, places, bcd), kOk) << value;
        ASSERT_EQ(bcd.size(), kBcdSize);
        EXPECT_EQ(quint8(bcd[0]), 32);
        EXPECT_EQ(quint8(bcd[1]) & 0x7F, places);
        // Starting at 1 means a conversion that never writes its result fails for the 0.0 case.
        double back = 1;
        ASSERT_EQ(BcdToDouble(bcd, back), kOk);
        EXPECT_DOUBLE_EQ(back, value);
    }
    QByteArray bcd;
    EXPECT_EQ(DoubleToBcd(1e40, 32, 4, bcd), kErrBcdOverflow);
    EXPECT_EQ(DoubleToBcd(std::nan(""), 32, 4, bcd), kErrInvalidParameter);
    // All bytes 0xFF do not form a valid BCD number, so the conversion must not return kOk.
    bcd = QByteArray(kBcdSize, '\xFF');
    double value = 0;
    EXPECT_NE(BcdToDouble(bcd, value), kOk);
}

// Each test binds a TTable to the fixture's connection and the Resources table. Judging by the
// tests, it holds Room A, Projector, room b and Van with ids 1 to 4.
class DesktopTableTest : public AdoTest {
protected:
    TTable table;
    void SetUp() override {
        AdoTest::SetUp();
        table.SetConnection(&connection);
        table.SetTableName("Resources");
    }
    // Collects every row's name from the first row onward, which leaves the table at Eof.
    QStringList Names() {
        QStringList names;
        for (table.First(); !table.Eof(); table.Next()) names << table.FieldByName("ResourceName").AsString();
        return names;
    }
};

TEST_F(DesktopTableTest, FiltersLiveOnTheCursorAndGoWithIt) {
    table.Open();
    EXPECT_EQ(table.FieldByName("ResourceName").DataType(), ftString);
    FilterHandle filter = 0;
    const QByteArray block = EqualsBlock(4);
    // Rows 2 and 4 (Projector and Van) are given the value that the block tests for.
    connection.Execute("UPDATE Resources SET MaxBookDays = 4 WHERE ResourceId IN (2, 4)");
    // A filter starts inactive, and the table only sees a change of filter after Refresh reads the
    // rows again.
    ASSERT_EQ(AddFilter(table.Handle(), nullptr, 1, false, &block, nullptr, filter), kOk);
    table.Refresh();
    EXPECT_EQ(table.RecordCount(), 4);  // added inactive
    ASSERT_EQ(ActivateFilter(table.Handle(), filter), kOk);
    table.Refresh();
    EXPECT_EQ(Names(), QStringList({"Projector", "Van"}));
    ASSERT_EQ(DeactivateFilter(table.Handle(), filter), kOk);
    table.Refresh();
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(DropFilter(table.Handle(), filter), kOk);
    // Dropping a filter frees its handle, so dropping it a second time is refused.
    EXPECT_EQ(DropFilter(table.Handle(), filter), kErrInvalidHandle);
    EXPECT_EQ(AddFilter(nullptr, nullptr, 1, false, &block, nullptr, filter), kErrInvalidHandle);
    // The failed AddFilter has set its output handle to 0, replacing the dropped one.
    EXPECT_EQ(filter, 0u);
    table.Close();
    EXPECT_EQ(table.Handle(), nullptr);
}

// clientData is the list that records each record number the callback sees. The callback returns 1
// to keep rows whose first column, the id, is odd.
int SkipEvenIds(void* clientData, const db::Row& record, int recordNumber) {
    auto* seen = static_cast<QList<int>*>(clientData);
    seen->append(recordNumber);
    return record[0].toInt() % 2 == 1 ? 1 : 0;
}

TEST_F(DesktopTableTest, ACallbackSeesEveryRecordAndRowsWriteThrough) {
    table.Open();
    QList<int> seen;
    FilterHandle filter = 0;
    ASSERT_EQ(AddFilter(table.Handle(), &seen, 1, false, nullptr, SkipEvenIds, filter), kOk);
    ActivateFilter(table.Handle(), filter);
    table.Refresh();
    // The callback sees all four records, numbered from 1, including those it rejects.
    EXPECT_EQ(seen, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(Names(), QStringList({"Room A", "room b"}));

    table.Last();
    table.Append();
    table.FieldByName("ResourceName").SetAsString("Hall");
    table.Post();  // kept in view until the rows are read again, as an edited row is
    EXPECT_EQ(Names(), QStringList({"Room A", "room b", "Hall"}));
    ASSERT_TRUE(table.Locate("ResourceName", "room b", {}));
    table.Delete();
    EXPECT_EQ(Names(), QStringList({"Room A", "Hall"}));
    // The count is back to four after one row was appended and one deleted, so both writes reached
    // the database.
    EXPECT_EQ(connection.Engine().Native().QueryValue("SELECT COUNT(*) FROM Resources").toInt(), 4);
    seen.clear();
    table.Refresh();
    EXPECT_EQ(Names(), QStringList({"Room A", "Hall"}));  // Hall got the odd id 5
}

TEST_F(DesktopTableTest, IndexOrderRangesAndKeySearches) {
    connection.Execute("CREATE INDEX NameDays ON Resources (ResourceName, MaxBookDays)");
    // Each row's MaxBookDays now equals its id: Room A 1, Projector 2, room b 3, Van 4.
    connection.Execute("UPDATE Resources SET MaxBookDays = ResourceId");
    table.Open();
    EXPECT_EQ(table.IndexFieldList(), QStringList({"ResourceId"}));  // the primary key without a named index
    table.SetIndexName("NameDays");
    // The named index orders names regardless of case, so "room b" follows "Room A".
    EXPECT_EQ(Names(), QStringList({"Projector", "Room A", "room b", "Van"}));
    EXPECT_EQ(table.IndexFieldCount(), 2);
    EXPECT_EQ(table.IndexFields(1), &table.FieldByName("MaxBookDays"));

    // The range gives keys for the first index field only.
    table.SetRange({"Room"}, {"Rz"});
    EXPECT_EQ(Names(), QStringList({"Room A", "room b"}));
    // The start key also compares MaxBookDays. Room A at 1 lies below the start, and clearing the
    // end leaves the range open to the last row.
    table.SetRangeStartValues({"room a", 2});
    table.ClearRangeEnd();
    EXPECT_FALSE(table.RangeEndEdited());
    table.ApplyRange();
    EXPECT_EQ(Names(), QStringList({"room b", "Van"}));  // Room A has 1 day: below the start key
    table.CancelRange();
    EXPECT_EQ(table.RecordCount(), 4);

    // FindKey matches the first index field regardless of case and lands on room b.
    EXPECT_TRUE(table.FindKey({"ROOM B"}));
    EXPECT_EQ(table.FieldByName("ResourceId").AsInteger(), 3);
    EXPECT_FALSE(table.FindKey({"Room B", 9}));
    // A failed FindKey leaves the cursor on the row it was on.
    EXPECT_EQ(table.FieldByName("ResourceId").AsInteger(), 3);
    // Three values for a two-field index are refused.
    EXPECT_THROW(table.FindKey({"a", 1, 2}), EDatabaseError);

    table.UpdateIndexDefs();
    // Find matches index names regardless of case.
    const TIndexDef* def = table.IndexDefs.Find("namedays");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->Fields, QStringLiteral("ResourceName;MaxBookDays"));
    EXPECT_TRUE(def->Options & ixCaseInsensitive);
    EXPECT_TRUE(table.IndexDefs.Find("PrimaryKey")->Options & ixPrimary);
}

TEST_F(DesktopTableTest, ADetailTableFollowsItsMaster) {
    connection.Execute(
        "CREATE TABLE Bookings (BookingId COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, "
        "ResourceId INTEGER, Client TEXT(20))");
    connection.Execute("CREATE INDEX ByResource ON Bookings (ResourceId)");
    connection.Execute("INSERT INTO Bookings (ResourceId, Client) VALUES (1, \"Ann\")");
    connection.Execute("INSERT INTO Bookings (ResourceId, Client) VALUES (2, \"Bo\")");
    connection.Execute("INSERT INTO Bookings (ResourceId, Client) VALUES (1, \"Cy\")");
    table.Open();
    TDataSource source;
    source.SetDataSet(&table);
    TTable detail;
    detail.SetConnection(&connection);
    detail.SetTableName("Bookings");
    detail.SetIndexName("ByResource");
    detail.SetMasterSource(&source);
    detail.MasterFields = "ResourceId";
    detail.Open();
    // The master starts on ResourceId 1, which has two bookings, Ann and Cy.
    EXPECT_EQ(detail.RecordCount(), 2);
    table.Next();
    // Moving the master to ResourceId 2 narrows the detail to Bo's booking.
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.FieldByName("Client").AsString(), QStringLiteral("Bo"));
    detail.SetMasterSource(nullptr);
}

TEST_F(DesktopTableTest, MissingTablesAndStatementsFailClearly) {
    table.SetTableName("Nowhere");
    EXPECT_THROW(table.Open(), EDatabaseError);
    // A failed Open leaves the table without a handle.
    EXPECT_EQ(table.Handle(), nullptr);

    std::unique_ptr<Statement> statement;
    ASSERT_EQ(AllocStatement(connection.Engine(), kLanguageQbe, statement), kOk);
    EXPECT_EQ(SetStatementProperty(statement.get(), kPropAuxiliaryTables, 0), kOk);
    // An unknown property number is refused.
    EXPECT_EQ(SetStatementProperty(statement.get(), 0x1234, 0), kErrInvalidParameter);
    // A QBE statement can be allocated but not prepared.
    EXPECT_EQ(PrepareStatement(statement.get(), "Query\r\nResources | ResourceName |"), kErrNotSupported);
    EXPECT_EQ(FreeStatement(statement), kOk);
    ASSERT_EQ(AllocStatement(connection.Engine(), kLanguageSql, statement), kOk);
    EXPECT_EQ(PrepareStatement(statement.get(), "SELEKT nothing"), kErrStatement);
    // The length 31 includes the NUL and the bytes after it. As the cursor's SelectSql shows, the
    // statement is read only up to the NUL.
    ASSERT_EQ(PrepareStatement(statement.get(), QByteArray("SELECT * FROM Resources\0garbage", 31)), kOk);
    std::unique_ptr<EngineCursor> cursor;
    ASSERT_EQ(ExecuteStatement(statement.get(), cursor), kOk);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->SelectSql(), QStringLiteral("SELECT * FROM Resources"));
    // Check turns a non-OK result into an EDatabaseError.
    EXPECT_THROW(Check(kErrNotSupported), EDatabaseError);
}

// A query's answer takes record callbacks, live or not and with a where clause or without; expression filters
// need a table whose columns they name.
TEST_F(DesktopTableTest, AQueryAnswerTakesCallbacksButNoExpressionFilter) {
    // Both a read-only and a live query answer are tested.
    for (const bool live : {false, true}) {
        TQuery query;
        query.SetConnection(&connection);
        query.RequestLive = live;
        query.SQL.SetText("SELECT * FROM Resources WHERE MaxBookDays = :Days");
        query.Params.ParamByName("Days").SetValue(3);
        query.Open();
        // All four rows match the parameter value 3.
        EXPECT_EQ(query.RecordCount(), 4);
        EXPECT_EQ(query.CanModify(), live);
        QList<int> seen;
        FilterHandle filter = 0;
        ASSERT_EQ(AddFilter(query.Handle(), &seen, 1, false, nullptr, SkipEvenIds, filter), kOk) << live;
        ASSERT_EQ(ActivateFilter(query.Handle(), filter), kOk);
        query.Refresh();
        EXPECT_EQ(seen.size(), 4) << live;
        // The callback sees all four rows and keeps the two with odd ids.
        EXPECT_EQ(query.RecordCount(), 2) << live;
        const QByteArray block = EqualsBlock(3);
        // An expression block is refused because the answer is not a table.
        EXPECT_EQ(AddFilter(query.Handle(), nullptr, 1, false, &block, nullptr, filter), kErrNotSupported);
    }
}

}  // namespace
