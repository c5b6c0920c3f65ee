// A navigator on a form over a real database file: a table of twelve rooms, opened through an ADO table.
#pragma once

#include "controls/dialogs/WwDBNavigator.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/sql/Connection.h"
#include "platform/ui/Form.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTest>

namespace navigator_test {

// Test base for the navigator tests. Each SetUp builds a database file in the test temp directory,
// fills a Rooms table with kRooms rows, opens an ADO table on it and binds it through source to a
// navigator owned by form; the form is not shown until a test calls Show.
class NavigatorFixture : public ::testing::Test {
protected:
    // Number of rows SetUp inserts; the RoomName values run from "Room 1" to "Room 12" in insert
    // order.
    static constexpr int kRooms = 12;

    TADOConnection connection;
    TADOTable table;
    TDataSource source;
    TForm form;
    TwwDBNavigator* navigator = nullptr;

    // The order matters: the connection must be open before the table is created and filled, and
    // the table is opened only after the inserts so that it sees all twelve rows.
    void SetUp() override {
        const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("navigator.tvd"));
        sql::Connection::CreateDatabase({path, {}});
        connection.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
        // Without this, Open would ask for a login before connecting.
        connection.LoginPrompt = false;
        connection.Open();
        connection.Execute(
            "CREATE TABLE Rooms (RoomId AUTOINCREMENT CONSTRAINT PrimaryKey PRIMARY KEY, "
            "RoomName TEXT(30) NOT NULL)");
        // RoomId is an autoincrement key, so only the name is inserted; i = 3 gives "Room 3".
        for (int i = 1; i <= kRooms; ++i)
            connection.Execute(QStringLiteral("INSERT INTO Rooms (RoomName) VALUES (\"Room %1\")").arg(i));
        table.SetConnection(&connection);
        table.TableName = QStringLiteral("Rooms");
        table.Open();
        source.SetDataSet(&table);
        form.SetClientWidth(420);
        form.SetClientHeight(120);
        // The form owns the navigator and frees it, so TearDown never deletes this pointer.
        navigator = new TwwDBNavigator(&form);
        navigator->SetLeft(8);
        navigator->SetTop(8);
        navigator->SetDataSource(&source);
    }

    // Detaches the navigator from source before the fixture members are destroyed.
    void TearDown() override { navigator->SetDataSource(nullptr); }

    // Shows the form: the navigator makes its default buttons.
    void Show() {
        form.Show();
        // A failed ASSERT here returns only from Show, not from the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Linear search over every button, hidden ones included; gives the first one with the style,
    // or nullptr if none has it.
    TwwNavButton* Button(TwwNavButtonStyle style) const {
        for (int i = 0; i < navigator->Buttons().Count(); ++i)
            if (navigator->Buttons().Buttons(i)->Style() == style) return navigator->Buttons().Buttons(i);
        return nullptr;
    }

    // A click as the user makes it: press and release over the button.
    void ClickButton(TwwNavButtonStyle style) {
        TwwNavButton* button = Button(style);
        ASSERT_NE(button, nullptr);
        // The position is the centre of the button in its own coordinates, so the press and
        // release both land on it.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // RoomName of the table's current record.
    QString Room() const { return table.FieldByName(QStringLiteral("RoomName")).AsString(); }
};

}  // namespace navigator_test
