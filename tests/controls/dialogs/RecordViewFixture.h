// A record view dialog over a real database file: a staff table with text, flag, date and memo columns, two rows,
// opened through an ADO table; the window's modal runs are scripted.
#pragma once

#include "controls/dialogs/WwRecordViewDialog.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/sql/Connection.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTest>

namespace record_view_test {

class RecordViewFixture : public ::testing::Test {
protected:
    QString path;
    TADOConnection connection;
    TADOTable table;
    TDataSource source;
    ui::ScopedScriptedRunner runner;

    void SetUp() override {
        path = QDir(testing_env::TempDir()).filePath(QStringLiteral("recordview.tvd"));
        QFile::remove(path);
        sql::Connection::CreateDatabase({path, {}});
        connection.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
        connection.LoginPrompt = false;
        connection.Open();
        connection.Execute(
            "CREATE TABLE Staff (StaffId AUTOINCREMENT CONSTRAINT PrimaryKey PRIMARY KEY, StaffName TEXT(20) NOT NULL, "
            "Code TEXT(4), Active TEXT(1), Started DATETIME, Notes MEMO)");
        connection.Execute("CREATE UNIQUE INDEX StaffNameIndex ON Staff (StaffName)");
        connection.Execute(
            "INSERT INTO Staff (StaffName, Code, Active, Notes) VALUES (\"Ada\", \"A1\", \"Y\", \"First line\")");
        connection.Execute("INSERT INTO Staff (StaffName, Code, Active) VALUES (\"Bea\", \"B2\", \"N\")");
        table.SetConnection(&connection);
        table.TableName = QStringLiteral("Staff");
        table.Open();
        source.SetDataSet(&table);
    }

    // The value the file holds, read through a connection of its own.
    QString Stored(const QString& column, int staffId = 1) const {
        const sql::Connection reader(sql::ConnectOptions{path, {}});
        const auto row =
            reader.Native().Prepare(QStringLiteral("SELECT %1 FROM Staff WHERE StaffId = %2").arg(column).arg(staffId));
        return row->Step() ? row->Value(0).toString() : QStringLiteral("<none>");
    }

    // Runs the dialog with action against its shown window; the answer of Execute.
    bool Run(TwwRecordViewDialog& dialog, std::function<void(TwwRecordViewForm&)> action) {
        runner->OnShown<TwwRecordViewForm>(QStringLiteral("wwRecordViewForm"), std::move(action));
        return dialog.Execute();
    }

    // The control labelled with the caption in the open window.
    template <class Control>
    static Control* ControlOf(const TwwRecordViewDialog& dialog, const QString& caption) {
        for (size_t i = 0; i < dialog.FieldLabels().size(); ++i)
            if (dialog.FieldLabels()[i]->Caption() == caption) return dynamic_cast<Control*>(dialog.FieldControls()[i]);
        return nullptr;
    }
};

}  // namespace record_view_test
