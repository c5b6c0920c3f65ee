// Components over a dataset pipeline on a real database file: display formats, blank zeros of a currency
// column, a Null date, a memo column in a DB memo, and JPEG pictures of a binary column in a DB image.
#include "ControlsFixture.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/sql/Connection.h"
#include "reportengine/core/ppCtrlsImage.h"
#include "reportengine/core/ppDBPipe.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppTypesResourceManager.h"
#include "reportengine/support/EngineTestFixture.h"
#include "support/JpegBytes.h"
#include "support/ScopedLocale.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using reportengine::EnginePtr;

namespace {

struct DatasetFields : ::testing::Test {
    QTemporaryDir folder;
    TADOConnection connection;
    TADOQuery query;
    TDataSource source;
    EnginePtr<ControlsReport> report{new ControlsReport(nullptr)};
    TppDBPipeline* pipeline = new TppDBPipeline(report.get());

    void SetUp() override {
        const QString path = QDir(folder.path()).filePath("bookings.tvd");
        sql::Connection::CreateDatabase({path, {}});
        connection.ConnectionString = "Data Source=" + path;
        connection.Open();
        connection.Execute(
            "CREATE TABLE Bookings (Seq COUNTER PRIMARY KEY, Amount CURRENCY, Rate DOUBLE, "
            "Start DATETIME, Notes MEMO, Photo LONGBINARY)");
        connection.Execute(
            "INSERT INTO Bookings (Amount, Rate, Start, Notes) VALUES (0, 1234.5, NULL, "
            "'first line\r\nsecond line')");
        TADOCommand insert;
        insert.Connection = &connection;
        insert.SetCommandText("INSERT INTO Bookings (Photo) VALUES (:P)");
        insert.Parameters.ParamByName("P").SetValue(testing_env::EncodeJpeg(24, 16));
        insert.Execute();
        insert.Parameters.ParamByName("P").SetValue(QByteArray("no picture at all"));
        insert.Execute();
        query.SetConnection(&connection);
        query.SQL.SetText("SELECT * FROM Bookings");
        source.SetDataSet(&query);
        pipeline->SetDataSource(&source);
        pipeline->Open();
        pipeline->First();
    }
    void TearDown() override { report.reset(); }

    TppDBText* Text(const QString& field) {
        auto* text = new TppDBText(report.get());
        text->SetDataPipeline(pipeline);
        text->SetDataField(field);
        return text;
    }
};

TEST_F(DatasetFields, ColumnsPrintThroughTheirDisplayFormats) {
    TppDBText* amount = Text("Amount");
    EXPECT_EQ(amount->GetText(), "0");
    amount->SetBlankWhenZero(true);
    EXPECT_EQ(amount->GetText(), "");
    TppDBText* rate = Text("Rate");
    rate->SetDisplayFormat("#,##0.00");
    EXPECT_EQ(rate->GetText(), "1,234.50");
    rate->OnFormat = [](reportengine::EngineObject*, const QString& format, TppDataType type, const QVariant& value,
                        QString& text) { text = format + QStringLiteral("|") + value.toString(); };
    EXPECT_EQ(rate->GetText(), "#,##0.00|1234.5");
    EXPECT_EQ(Text("Start")->GetText(), "");
}

// While printing a text is made once per record and kept: moving the dataset without the pipeline, moving the
// pipeline, editing the field in place or changing the format makes it anew.
TEST_F(DatasetFields, WhilePrintingATextFollowsTheRecordWhoeverMovesTheDataAndItsFormat) {
    auto* band = new ControlsBand(report.get());
    band->SetReport(report.get());
    report->printing = true;
    TppDBText* seq = Text("Seq");
    seq->SetBand(band);
    EXPECT_EQ(seq->GetText(), "1");
    query.Next();
    EXPECT_EQ(seq->GetText(), "2");
    pipeline->Next();
    EXPECT_EQ(seq->GetText(), "3");
    seq->SetDisplayFormat("0.00");
    EXPECT_EQ(seq->GetText(), "3.00");
    query.First();
    EXPECT_EQ(seq->GetText(), "1.00");
    TppDBText* rate = Text("Rate");
    rate->SetBand(band);
    EXPECT_EQ(rate->GetText(), "1234.5");
    query.Edit();
    query.FieldByName("Rate").SetAsFloat(2.5);
    EXPECT_EQ(rate->GetText(), "2.5");
    query.FieldByName("Rate").SetAsFloat(3.5);
    EXPECT_EQ(rate->GetText(), "3.5");
}

// A printing date text formats each date once in a run: records of the same date show the same text, another date
// its own, a new display format its own, and the next run follows the settings of the locale as they are then.
TEST_F(DatasetFields, APrintingDateTextFollowsItsValueItsFormatAndTheSettingsOfTheNextRun) {
    connection.Execute("UPDATE Bookings SET Start = #2026-12-07 09:30# WHERE Seq <> 2");
    connection.Execute("UPDATE Bookings SET Start = #2026-12-08 09:30# WHERE Seq = 2");
    query.Close();
    query.Open();
    auto* band = new ControlsBand(report.get());
    band->SetReport(report.get());
    report->printing = true;
    TppDBText* start = Text("Start");
    start->SetBand(band);
    start->SetDisplayFormat("mmm d");
    QStringList shown;
    for (pipeline->First(); !query.Eof(); pipeline->Next()) shown << start->GetText();
    EXPECT_EQ(shown, (QStringList{"Dec 7", "Dec 8", "Dec 7"}));
    pipeline->First();
    start->SetDisplayFormat("d mmmm");
    EXPECT_EQ(start->GetText(), "7 December");
    {
        const testing_env::ScopedLocale german("de_DE");
        start->ResetOverFlow();
        EXPECT_EQ(start->GetText(), "7 Dezember");
    }
    start->ResetOverFlow();
    EXPECT_EQ(start->GetText(), "7 December");
}

// The type a printing text's draw command carries is the one read with the record's text, and follows the field
// and the columns of the query opened again.
TEST_F(DatasetFields, WhilePrintingADrawCommandCarriesTheTypeOfTheFieldAsItIsNow) {
    auto* band = new ControlsBand(report.get());
    band->SetReport(report.get());
    report->printing = true;
    TppDBText* text = Text("Rate");
    text->SetBand(band);
    const auto expectDrawn = [text](const QString& shown, TppDataType type) {
        EnginePtr<TppPage> page{new TppPage(nullptr)};
        text->SetDrawComponent(true);
        text->Generate(page.get());
        ASSERT_EQ(page->GetDrawCommandCount(), 1);
        const auto* command = dynamic_cast<const TppDrawText*>(page->GetDrawCommand(0));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->Text, shown);
        EXPECT_EQ(command->DataType, type);
    };
    expectDrawn("1234.5", dtDouble);
    expectDrawn("1234.5", dtDouble);
    text->SetDataField("Start");
    expectDrawn("", dtDateTime);
    pipeline->Close();
    query.Close();
    query.SQL.SetText("SELECT Seq, Notes AS Start FROM Bookings");
    pipeline->Open();
    pipeline->First();
    expectDrawn("first line\r\nsecond line", dtMemo);
}

TEST_F(DatasetFields, AMemoColumnFillsADBMemosLines) {
    auto* memo = new TppDBMemo(report.get());
    memo->SetDataPipeline(pipeline);
    memo->SetDataField("Notes");
    EXPECT_EQ(memo->GetLines().ToStringList(), (QStringList{"first line", "second line"}));
}

TEST_F(DatasetFields, AJpegColumnDecodesThroughLibjpegAndBadBytesLeaveThePictureEmpty) {
    auto* image = new TppDBImage(report.get());
    image->SetDataPipeline(pipeline);
    image->SetDataField("Photo");
    image->SetGraphicType("JPEG");
    pipeline->Next();
    EXPECT_EQ(image->GetPicture().size(), QSize(24, 16));
    pipeline->Next();
    EXPECT_TRUE(image->GetPicture().isNull());
}

// A printing report whose DB image meets bytes that are no picture ends with the reason.
class DatasetReport : public EngineFixture {
protected:
    QTemporaryDir folder;
    TADOConnection connection;
    TADOQuery query;
    TDataSource source;
};

TEST_F(DatasetReport, AnUnreadablePictureEndsThePrintingReportWithItsReason) {
    const QString path = QDir(folder.path()).filePath("rooms.tvd");
    sql::Connection::CreateDatabase({path, {}});
    connection.ConnectionString = "Data Source=" + path;
    connection.Open();
    connection.Execute("CREATE TABLE Rooms (Seq COUNTER PRIMARY KEY, Photo LONGBINARY)");
    TADOCommand insert;
    insert.Connection = &connection;
    insert.SetCommandText("INSERT INTO Rooms (Photo) VALUES (:P)");
    insert.Parameters.ParamByName("P").SetValue(QByteArray("no picture at all"));
    insert.Execute();
    query.SetConnection(&connection);
    query.SQL.SetText("SELECT * FROM Rooms");
    source.SetDataSet(&query);
    auto* pipeline = new TppDBPipeline(form_.get());
    pipeline->SetDataSource(&source);
    report_->SetDataPipeline(pipeline);
    detail_ = AddBand<TppDetailBand>(20000);
    auto* image = new TppDBImage(form_.get());
    image->SetBand(detail_);
    image->SetDataPipeline(pipeline);
    image->SetDataField("Photo");
    image->SetGraphicType("JPEG");
    // The engine's default texts beside the test program, where the picture failure's reason is.
    GetResourceManager().AddModule(QStringLiteral("rbPrint"));
    try {
        Print();
        ADD_FAILURE() << "the report printed";
    } catch (const EPrintError& error) {
        EXPECT_TRUE(error.Message().contains("A picture could not be read from its data field."))
            << error.Message().toStdString();
    }
    GetResourceManager().RemoveModule(QStringLiteral("rbPrint"));
}

}  // namespace
