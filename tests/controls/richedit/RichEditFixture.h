// A real database file with one table of notes (a title and an RTF memo), a query over it and a form with a
// field-bound rich edit.
#pragma once

#include "controls/richedit/WwDBRichEdit.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "support/NewDatabase.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

namespace richedit_test {

// Two paragraphs in RTF, "Hello bold" and "Second", with the second word in bold.
inline const QString kTwoParagraphs =
    QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Hello {\\b bold}\\par Second\\par}");

// Each test gets a new database file with a Notes table (auto-numbered key, 30-character title,
// memo body) and a form holding a field-bound rich edit and a second edit.
class RichEditTest : public ::testing::Test {
protected:
    TADOConnection connection;
    TADOQuery query;
    TDataSource source;
    TForm form;
    // A second control on the form, so focus has somewhere to go when it leaves the rich edit.
    TEdit* other = new TEdit(&form);
    TwwDBRichEdit* edit = new TwwDBRichEdit(&form);

    RichEditTest() {
        // The query text is set here, but the query is opened only in Bind, after a row exists.
        testing_env::OpenNewDatabase(connection, QStringLiteral("notes.tvd"));
        connection.Execute(
            "CREATE TABLE Notes (NoteId AUTOINCREMENT CONSTRAINT PrimaryKey PRIMARY KEY, "
            "Title TEXT(30), Body MEMO)");
        query.SetConnection(&connection);
        query.SQL.SetText(QStringLiteral("SELECT * FROM Notes"));
        other->SetBounds(10, 200, 100, 21);
        edit->SetBounds(10, 10, 300, 150);
    }

    // One row with this body; the edit bound to it and shown.
    void Bind(const QString& body, const QString& field = QStringLiteral("Body")) {
        // Inserts through a separate parameterised query so the body goes in as a value, then
        // opens the main query so it sees that row.
        TADOQuery insert;
        insert.SetConnection(&connection);
        insert.SQL.SetText(QStringLiteral("INSERT INTO Notes (Title, Body) VALUES (:Title, :Body)"));
        insert.Parameters.ParamByName(QStringLiteral("Title")).SetValue(QStringLiteral("First"));
        insert.Parameters.ParamByName(QStringLiteral("Body")).SetValue(body);
        insert.ExecSQL();
        query.Open();
        source.SetDataSet(&query);
        edit->SetDataSource(&source);
        edit->SetDataField(field);
        // Loaded comes after the data source and field are set.
        edit->Loaded();
        form.SetBounds(100, 100, 400, 300);
        form.Show();
        form.activateWindow();
        // Processing events lets the show and the activation take effect before the test acts.
        QApplication::processEvents();
    }

    // Reads the first row's body through a fresh query, so the result is what the database holds
    // rather than what the bound query has buffered.
    QString Stored() {
        TADOQuery fresh;
        fresh.SetConnection(&connection);
        fresh.SQL.SetText(QStringLiteral("SELECT Body FROM Notes"));
        fresh.Open();
        return fresh.Fields()[0]->AsString();
    }

    void Focus() {
        edit->SetFocus();
        // Events are processed so the focus change has happened when Focus returns.
        QApplication::processEvents();
    }
};

}  // namespace richedit_test
