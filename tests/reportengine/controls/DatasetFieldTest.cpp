// Text components over a dataset pipeline on a real database file: display formats, blank zeros of a currency
// column, a Null date, and a memo column in a DB memo.
#include "ControlsFixture.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/sql/Connection.h"
#include "reportengine/core/ppDBPipe.h"
#include "reportengine/core/ppMemo.h"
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
            "Start DATETIME, Notes MEMO)");
        connection.Execute(
            "INSERT INTO Bookings (Amount, Rate, Start, Notes) VALUES (0, 1234.5, NULL, "
            "'first line\r\nsecond line')");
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

TEST_F(DatasetFields, AMemoColumnFillsADBMemosLines) {
    auto* memo = new TppDBMemo(report.get());
    memo->SetDataPipeline(pipeline);
    memo->SetDataField("Notes");
    EXPECT_EQ(memo->GetLines().ToStringList(), (QStringList{"first line", "second line"}));
}

}  // namespace
