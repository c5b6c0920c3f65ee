// A database file in the test's folder with an Orders table of every type a filter constant can take.
#pragma once

#include "platform/db/ADOConnection.h"
#include "platform/db/DBTables.h"
#include "support/NewDatabase.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace dialogs_test {

// Base fixture for the filter tests. SetUp builds a fresh database file with the Orders table, and
// subclasses call DesktopTableTest::SetUp before binding their own datasets to the connection.
class DesktopTableTest : public ::testing::Test {
protected:
    TADOConnection connection;

    void SetUp() override {
        testing_env::OpenNewDatabase(connection, QStringLiteral("orders.tvd"));
        // OrderId is a counter and Notes is never filled, so the inserts below list only A through
        // City, and Notes stays null in every row.
        connection.Execute(
            "CREATE TABLE Orders (OrderId COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, A INTEGER, B INTEGER, "
            "C INTEGER, State TEXT(2), Amount CURRENCY, Price FLOAT, Qty SMALLINT, Paid YESNO, Placed DATETIME, "
            "Name TEXT(40), City TEXT(40), Notes MEMO)");
        // Two compound indexes over the same pair, one led by Name and one by City.
        connection.Execute("CREATE INDEX NameCity ON Orders (Name, City)");
        connection.Execute("CREATE INDEX CityName ON Orders (City, Name)");
        // Four rows. Name and City repeat (two Smith, two Paris) so that a single condition can
        // return more than one row. Tests count on exactly these four rows.
        const char* rows[] = {
            "1, 1, 1, \"CA\", 150, 12.5, 3, True, #1/15/2024#, \"Smith\", \"Paris\"",
            "1, 2, 3, \"NY\", 80, 9, 7, False, #1/16/2024 10:30#, \"Jones\", \"Rome\"",
            "2, 2, 3, \"CA\", 20, 30, 1, False, #2/1/2024#, \"Brown\", \"Paris\"",
            "3, 1, 2, \"TX\", 500, 11, 9, True, #3/5/2024#, \"Smith\", \"Oslo\"",
        };
        for (const char* values : rows)
            connection.Execute(
                QStringLiteral("INSERT INTO Orders (A, B, C, State, Amount, Price, Qty, Paid, Placed, Name, City) "
                               "VALUES (%1)")
                    .arg(QString::fromLatin1(values)));
    }

    // Needs SetUp to have run, since it uses the fixture's open connection. It leaves the table
    // open on Orders.
    void OpenTable(TTable& table) {
        table.SetConnection(&connection);
        table.SetTableName(QStringLiteral("Orders"));
        table.Open();
    }
};

}  // namespace dialogs_test
