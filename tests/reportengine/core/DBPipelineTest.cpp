// The dataset pipeline over a query of a real database file opened through the ADO layer: field types and
// values, display values, Locate, stale bookmarks, a missing data source, and opening and closing.
#include "PipelineTestSupport.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/sql/Connection.h"
#include "reportengine/core/ppDBField.h"
#include "reportengine/core/ppDBPipe.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using pipeline_test::WalkRecords;
using reportengine::EnginePtr;

namespace {

// Each test gets a new database file in its own temporary folder, a five-row Bookings table and a
// pipeline that reaches a query over that table through a data source.
struct DBPipelineFixture : ::testing::Test {
    QTemporaryDir folder;
    TADOConnection connection;
    TADOQuery query;
    TDataSource source;
    // The pipeline has no owner and is held by EnginePtr, so the fixture decides when it goes
    // away.
    EnginePtr<TppDBPipeline> pipeline{new TppDBPipeline(nullptr)};

    void SetUp() override {
        const QString path = QDir(folder.path()).filePath("bookings.tvd");
        sql::Connection::CreateDatabase({path, {}});
        connection.ConnectionString = "Data Source=" + path;
        connection.Open();
        // The table has one column for each type whose mapping is checked. Seq is a counter, so
        // the rows number 1 to 5 in insertion order. Photo is never filled, so it is null in every
        // row.
        connection.Execute(
            "CREATE TABLE Bookings (Seq COUNTER PRIMARY KEY, Client TEXT(8), Rooms BYTE, Guests SMALLINT, "
            "Paid BIT, Amount CURRENCY, Rate DOUBLE, Start DATETIME, Notes MEMO, Photo LONGBINARY)");
        // Row i gets Client "Client i", Rooms i, Guests 2i, Paid True only for odd i, Amount i.25,
        // Rate 0.5 and day i of the same month as Start. For example, row 3 is "Client 3", 3, 6,
        // True, 3.25.
        for (int i = 1; i <= 5; ++i)
            connection.Execute(QStringLiteral("INSERT INTO Bookings (Client, Rooms, Guests, Paid, Amount, Rate, "
                                              "Start, Notes) VALUES ('Client %1', %1, %2, %3, %1.25, 0.5, "
                                              "#2024-03-0%1#, 'note')")
                                   .arg(i)
                                   .arg(i * 2)
                                   .arg(i % 2 ? "True" : "False"));
        query.Name = "qryBookings";
        query.SetConnection(&connection);
        // Ordering by Seq keeps the walk in insertion order, so Seq() reads 1 to 5 in turn.
        query.SQL.SetText("SELECT * FROM Bookings ORDER BY Seq");
        source.SetDataSet(&query);
        pipeline->SetName("plBookings");
        pipeline->SetDataSource(&source);
    }
    // Releases the pipeline while the data source, query and connection it points at still exist.
    void TearDown() override { pipeline.reset(); }

    // Reads the current record's Seq, which is how the tests tell which row the pipeline stands
    // on.
    int Seq() { return pipeline->GetFieldValue("Seq").toInt(); }
};

TEST_F(DBPipelineFixture, QueryFieldsMapToTheirDataTypesAndValueTypes) {
    pipeline->Open();
    ASSERT_TRUE(pipeline->Active());
    // Rooms (BYTE) maps to dtLongint but Guests (SMALLINT) maps to dtInteger. The CURRENCY column
    // reaches the pipeline as dtDouble. A name the query lacks gives dtNotKnown rather than an
    // error.
    const std::pair<const char*, TppDataType> expected[] = {
        {"Seq", dtLongint},  {"Client", dtString}, {"Rooms", dtLongint},    {"Guests", dtInteger},
        {"Paid", dtBoolean}, {"Amount", dtDouble}, {"Rate", dtDouble},      {"Start", dtDateTime},
        {"Notes", dtMemo},   {"Photo", dtBLOB},    {"Missing", dtNotKnown},
    };
    for (const auto& [name, type] : expected) EXPECT_EQ(pipeline->GetFieldDataType(name), type) << name;
    // The field list is built from the dataset's fields.
    EXPECT_EQ(pipeline->GetFieldCount(), 10);
    // The integer field is right-justified, and the BLOB field is marked as not sortable.
    EXPECT_EQ(pipeline->GetFieldForName("Guests")->Alignment, taRightJustify);
    EXPECT_FALSE(pipeline->GetFieldForName("Photo")->Sortable);

    pipeline->First();
    EXPECT_TRUE(reportengine::VarIsDate(pipeline->GetFieldValue("Start")));
    // The date is compared as its serial number, for the first row.
    EXPECT_EQ(pipeline->GetFieldValue("Start").toDouble(), EncodeDate(2024, 3, 1));
    EXPECT_EQ(pipeline->GetFieldValue("Paid").typeId(), QMetaType::Bool);
    // The BYTE value compares equal to a plain int.
    EXPECT_EQ(pipeline->GetFieldValue("Rooms"), QVariant(1));
    EXPECT_EQ(pipeline->GetFieldValue("Client"), QVariant("Client 1"));
    EXPECT_DOUBLE_EQ(pipeline->GetFieldAsDouble("Amount"), 1.25);
    // Photo was never inserted, so it reads as null.
    EXPECT_TRUE(pipeline->GetFieldIsNull("Photo"));
    // An unknown field name gives an invalid QVariant rather than throwing.
    EXPECT_FALSE(pipeline->GetFieldValue("Missing").isValid());
    EXPECT_EQ(pipeline->GetDataSetName(), "qryBookings");

    // None of the table's columns produce these field types, so the mapping function is checked on
    // them directly.
    const std::pair<TFieldType, TppDataType> others[] = {
        {ftCurrency, dtCurrency}, {ftDate, dtDate}, {ftTime, dtTime}, {ftGraphic, dtGraphic}, {ftWideString, dtString}};
    for (const auto& [fieldType, dataType] : others) EXPECT_EQ(DataTypeOfFieldType(fieldType), dataType);
}

TEST_F(DBPipelineFixture, WalksEveryRowAndFollowsTheDatasetClosing) {
    pipeline->Open();
    EXPECT_EQ(WalkRecords(*pipeline, [this](TppDataPipeline&) { return Seq(); }), std::vector<int>({1, 2, 3, 4, 5}));
    // The query is closed from outside the pipeline. The pipeline follows it: it becomes inactive
    // and its state is emptied.
    query.Close();
    EXPECT_FALSE(pipeline->Active());
    EXPECT_TRUE(pipeline->State().IsEmpty());
}

TEST_F(DBPipelineFixture, ClosingTheDatasetItselfClosesThePipelineOnce) {
    int closes = 0;
    pipeline->OnClose = [&](reportengine::EngineObject*) { ++closes; };
    pipeline->Open();
    pipeline->Close();
    EXPECT_TRUE(query.Active());  // left open by default
    EXPECT_EQ(closes, 1);
    // With CloseDataSource set, the pipeline's Close also closes the query. OnClose still fires
    // once for each Close.
    pipeline->CloseDataSource = true;
    pipeline->Open();
    pipeline->Close();
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(closes, 2);
    // The handler refers to the local counter, so it is cleared before the counter goes out of
    // scope.
    pipeline->OnClose = nullptr;
}

TEST_F(DBPipelineFixture, AFreedDataSourceOrDatasetLeavesThePipelineClosedAndEmpty) {
    auto ownSource = std::make_unique<TDataSource>();
    ownSource->SetDataSet(&query);
    pipeline->SetDataSource(ownSource.get());
    pipeline->Open();
    EXPECT_EQ(pipeline->GetFieldAsString("Client"), "Client 1");
    // Destroying the data source while the pipeline is open closes the pipeline and clears its
    // data source pointer.
    ownSource.reset();
    EXPECT_FALSE(pipeline->Active());
    EXPECT_EQ(pipeline->DataSource(), nullptr);
    EXPECT_FALSE(pipeline->GetFieldValue("Client").isValid());

    auto ownQuery = std::make_unique<TADOQuery>();
    ownQuery->SetConnection(&connection);
    ownQuery->SQL.SetText("SELECT * FROM Bookings");
    TDataSource querySource;
    querySource.SetDataSet(ownQuery.get());
    pipeline->SetDataSource(&querySource);
    pipeline->Open();
    ASSERT_TRUE(pipeline->Active());
    // Destroying only the query behind a live source has the same effect. The pipeline drops the
    // dataset, reports EOF and answers dtNotKnown for field types.
    ownQuery.reset();
    EXPECT_FALSE(pipeline->Active());
    EXPECT_EQ(pipeline->DataSet(), nullptr);
    EXPECT_TRUE(pipeline->CheckEOF());
    EXPECT_EQ(pipeline->GetFieldDataType("Client"), dtNotKnown);
    // querySource is a local that dies at the end of the test, while the pipeline lives until
    // TearDown, so the pipeline is detached from it first.
    pipeline->SetDataSource(nullptr);
}

TEST_F(DBPipelineFixture, FieldsFoundByNameFollowTheDatasetReopenedWithOtherFields) {
    pipeline->Open();
    EXPECT_EQ(pipeline->GetFieldAsString("Client"), "Client 1");
    // Field lookup by name ignores case.
    EXPECT_EQ(pipeline->GetFieldAsString("client"), "Client 1");
    EXPECT_EQ(Seq(), 1);
    // Both the pipeline and the query are closed before the SQL changes.
    pipeline->Close();
    query.Close();
    // The old names now label other columns. Ordering by Guests descending puts row 5 first, so
    // Client reads its Guests value 10 and Seq reads "Client 5".
    query.SQL.SetText("SELECT Client AS Seq, Guests AS Client FROM Bookings ORDER BY Guests DESC");
    pipeline->Open();
    EXPECT_EQ(pipeline->GetFieldAsString("Client"), "10");
    EXPECT_EQ(pipeline->GetFieldAsString("client"), "10");
    EXPECT_EQ(pipeline->GetFieldAsString("Seq"), "Client 5");
    // The type now comes from the SMALLINT column, which shows the field list was rebuilt on
    // reopen.
    EXPECT_EQ(pipeline->GetFieldDataType("Client"), dtInteger);
    EXPECT_FALSE(pipeline->GetFieldValue("Rooms").isValid());
}

TEST_F(DBPipelineFixture, ABooleanFieldWithDisplayValuesGivesItsText) {
    pipeline->Open();
    // "Paid;Open" gives the text for true, then the text for false. Row 1 (Paid True) reads "Paid"
    // and row 2 reads "Open".
    static_cast<TBooleanField*>(query.FindField("Paid"))->DisplayValues = "Paid;Open";
    pipeline->First();
    EXPECT_EQ(pipeline->GetFieldValue("Paid"), QVariant("Paid"));
    pipeline->Next();
    EXPECT_EQ(pipeline->GetFieldValue("Paid"), QVariant("Open"));
}

TEST_F(DBPipelineFixture, LocateSearchesForTheFieldsSizeOfALongerText) {
    pipeline->Open();
    // Client is TEXT(8). The longer search text is expected to match "Client 3", exactly eight
    // characters, so only the field's size is compared.
    EXPECT_TRUE(pipeline->Locate("Client", QStringLiteral("Client 3 and more"), 0));
    EXPECT_EQ(Seq(), 3);
    EXPECT_TRUE(pipeline->Locate("Rooms", 4, 0));
    EXPECT_EQ(Seq(), 4);
    // A field the dataset lacks makes Locate return false.
    EXPECT_FALSE(pipeline->Locate("Nobody", QStringLiteral("x"), 0));
}

TEST_F(DBPipelineFixture, AStaleBookmarkGoesToTheFirstRecordAndAsManyOnAsTraversed) {
    pipeline->Open();
    pipeline->First();
    pipeline->Next();
    // The bookmark is taken on row 2, and the query's current row is then deleted, leaving rows 1,
    // 3, 4 and 5.
    const TppBookmark stale = pipeline->GetBookmark();
    query.Delete();
    EXPECT_FALSE(pipeline->IsValidBookmark(stale));

    // The pipeline counts three traversals from the first record. The query is then moved back to
    // the first row behind its back.
    pipeline->First();
    for (int i = 0; i < 3; ++i) pipeline->Next();
    query.First();
    int gotoEvents = 0, traversals = 0;
    pipeline->OnGotoBookmark = [&](reportengine::EngineObject*) { ++gotoEvents; };
    pipeline->OnTraversal = [&](reportengine::EngineObject*) { ++traversals; };
    pipeline->GotoBookmark(stale);
    // Rows 1, 3, 4, 5 are left: three on from the first is row 5.
    EXPECT_EQ(Seq(), 5);
    // One GotoBookmark fires exactly one goto event and one traversal event.
    EXPECT_EQ(gotoEvents, 1);
    EXPECT_EQ(traversals, 1);

    const TppBookmark valid = pipeline->GetBookmark();
    query.First();
    // A valid bookmark brings the pipeline back to row 5 even though the query was moved to the
    // first row.
    pipeline->GotoBookmark(valid);
    EXPECT_EQ(Seq(), 5);
    pipeline->FreeBookmark(valid);
    // A second free of the same bookmark is expected to pass without error.
    pipeline->FreeBookmark(valid);
}

TEST_F(DBPipelineFixture, WithoutDataSourceThereAreNoRecords) {
    pipeline->SetDataSource(nullptr);
    // With no data source, Open leaves the pipeline at both BOF and EOF, and every field and
    // Locate answer is empty or false.
    pipeline->Open();
    EXPECT_TRUE(pipeline->CheckBOF());
    EXPECT_TRUE(pipeline->CheckEOF());
    EXPECT_EQ(pipeline->GetDataSetName(), QString());
    EXPECT_FALSE(pipeline->GetFieldValue("Seq").isValid());
    EXPECT_FALSE(pipeline->Locate("Seq", 1, 0));
    EXPECT_TRUE(WalkRecords(*pipeline, [this](TppDataPipeline&) { return Seq(); }).empty());
    EXPECT_TRUE(pipeline->GetEOF());
}

TEST_F(DBPipelineFixture, AClosedDatasetStaysClosedWhenThePipelineMayNotOpenIt) {
    // The pipeline may not open a closed dataset, so Open does nothing and both stay inactive.
    pipeline->OpenDataSource = false;
    pipeline->Open();
    EXPECT_FALSE(pipeline->Active());
    EXPECT_FALSE(query.Active());
}

TEST_F(DBPipelineFixture, AnOpenFailureArrivesAsDataError) {
    // A query over a missing table makes Open throw EDataError with a message, and the pipeline
    // stays inactive.
    query.SQL.SetText("SELECT * FROM NoSuchTable");
    try {
        pipeline->Open();
        FAIL() << "the open should fail";
    } catch (const EDataError& error) {
        EXPECT_FALSE(error.Message().isEmpty());
    }
    EXPECT_FALSE(pipeline->Active());
    // Asking a field's type of a dataset that cannot open answers unknown instead of failing.
    EXPECT_EQ(pipeline->GetFieldDataType("Seq"), dtNotKnown);
}

TEST_F(DBPipelineFixture, ADetailQueryOnTheMastersSourceFollowsItsMaster) {
    // Only bookings 1 and 3 get a note line.
    connection.Execute("CREATE TABLE Notes (BookingSeq INTEGER, Line TEXT(20))");
    connection.Execute("INSERT INTO Notes VALUES (1, 'first')");
    connection.Execute("INSERT INTO Notes VALUES (3, 'third')");
    TADOQuery notes;
    notes.SetConnection(&connection);
    // The :Seq parameter is filled from the master's current record, because the notes query takes
    // the master's data source as its own.
    notes.SQL.SetText("SELECT * FROM Notes WHERE BookingSeq = :Seq");
    notes.SetDataSource(&source);
    TDataSource notesSource;
    notesSource.SetDataSet(&notes);
    EnginePtr<TppDBPipeline> detail(new TppDBPipeline(nullptr));
    detail->SetDataSource(&notesSource);
    // Keeps the detail from being skipped when it has no records. The walk instead reads its
    // NoRecords state.
    detail->SetSkipWhenNoRecords(false);

    const std::vector<TppDataPipeline*> pipelines{pipeline.get(), detail.get()};
    // Each pipeline is given the full list. The detail finds the booking pipeline as its master
    // through the shared source, though IsLinked stays false.
    for (TppDataPipeline* each : pipelines) each->ResetTraversal(pipelines);
    EXPECT_EQ(detail->MasterDataPipeline(), pipeline.get());
    EXPECT_FALSE(detail->IsLinked());
    pipeline->Open();
    detail->Open();
    QStringList lines;
    WalkRecords(*pipeline, [&](TppDataPipeline&) {
        // Calling First on each master row re-reads the notes for the current Seq. Rows without a
        // note give an empty text, such as "2:".
        detail->First();
        lines << QString::number(Seq()) + ":" +
                     (detail->StateContains(TppDataPipeline::NoRecords) ? QString() : detail->GetFieldAsString("Line"));
        return 0;
    });
    EXPECT_EQ(lines, QStringList({"1:first", "2:", "3:third", "4:", "5:"}));
    detail.reset();
}

}  // namespace
