// The SQL query tool over a real file: the read-only window refuses writes, the full one reports rows, Jet
// SQL selects, saved queries with quotes kept, the overwrite question, the result's export and the commands'
// states.
#include "AdminFixture.h"

#include "admin/DataQuery.h"
#include "controls/grid/Wwdbgrid.h"
#include "core/util/VersionHistory.h"
#include "data/module/LookupQueries.h"
#include "platform/sql/EngineError.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>

using namespace admin_test;

namespace {

const QString kNotPermitted = QStringLiteral("Queries which modify the database are not permitted.");
// Jet syntax with a bracketed table, a double-quoted string and a #date#. Read as January 2, it
// keeps the Smith bookings of 2024-01-02 and 2024-06-01 and drops 2024-01-01. That gives the 2
// records the tests expect.
const QString kSmithQuery =
    QStringLiteral("SELECT * FROM [Bookings] WHERE Client = \"Smith\" AND BookingStart >= #1/2/2024#");

class DataQuery : public AdminTest {
protected:
    QString path = data_test::DbPath(QStringLiteral("query.tvd"));

    // Four bookings with ids 1 to 4: three for Smith and one for Jones, all on one room. Each has
    // notes with a comma and a line break.
    void SetUp() override {
        CreateVersionHistory();
        ASSERT_TRUE(TData().CreateDatabase(path, false));
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        data.ADOConnection.Execute(
            QStringLiteral("insert into Resources (ResourceName, MaxBookDays) values ('Room', 0)"));
        const std::pair<const char*, TDateTime> bookings[] = {{"Smith", EncodeDate(2024, 1, 1)},
                                                              {"Smith", EncodeDate(2024, 1, 2)},
                                                              {"Smith", EncodeDate(2024, 6, 1)},
                                                              {"Jones", EncodeDate(2024, 6, 1)}};
        int id = 0;
        for (const auto& [client, start] : bookings)
            data::ExecuteWith(data.ADOConnection,
                              QStringLiteral("insert into Bookings (BookingId, ResourceId, BookingStart, BookingEnd, "
                                             "Client, Notes, Trans) values (:i, 1, :s, :s, :c, :n, 0)"),
                              {{QStringLiteral("i"), ++id},
                               {QStringLiteral("s"), start},
                               {QStringLiteral("c"), QString::fromLatin1(client)},
                               {QStringLiteral("n"), QStringLiteral("a, b\nc")}});
    }

    // ReadOnly is set before ShowModal. After the action, Close is clicked so ShowModal returns.
    void Run(bool readOnly, const std::function<void(TDataQueryForm&)>& action) {
        runner->OnShown<TDataQueryForm>(QStringLiteral("DataQueryForm"), [action](TDataQueryForm& form) {
            action(form);
            form.CloseButton->Click();
        });
        TDataQueryForm form(data);
        form.ReadOnly = readOnly;
        form.ShowModal();
    }

    static void Execute(TDataQueryForm& form, const QString& text) {
        form.SQLMemo->SetText(text);
        form.ExecuteQueryButton->Click();
    }

    // Counts through the data module's own connection, so it sees what the window changed.
    int Bookings() { return data::CountRows(data.ADOConnection, QStringLiteral("select * from Bookings")); }
};

// A write gets kNotPermitted. A missing table gets the engine's own non-empty message. Blank text
// gets "No query was specified". Bookings stays at 4.
TEST_F(DataQuery, TheReadOnlyWindowRefusesWritesAndShowsOtherFailuresAsThemselves) {
    Run(true, [&](TDataQueryForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("SQL Query (Read-Only)"));
        EXPECT_FALSE(form.ExecuteQueryButton->Enabled());
        EXPECT_FALSE(form.ExportButton->Enabled());
        EXPECT_FALSE(form.ExportItem->Enabled());
        Execute(form, QStringLiteral("delete from Bookings"));
        Execute(form, QStringLiteral("select * from [Nowhere]"));
        Execute(form, QStringLiteral("   \n"));
        EXPECT_FALSE(form.ExportButton->Enabled()) << "no query ran";
    });
    const std::vector<QString> shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], kNotPermitted);
    EXPECT_NE(shown[1], kNotPermitted);
    EXPECT_FALSE(shown[1].isEmpty());
    EXPECT_EQ(shown[2], QStringLiteral("No query was specified"));
    EXPECT_EQ(Bookings(), 4);
}

// The select shows no message. The Jones delete reports one row, which leaves three bookings.
TEST_F(DataQuery, TheFullWindowReportsTheRowsAStatementChanged) {
    Run(false, [&](TDataQueryForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("SQL Query"));
        Execute(form, kSmithQuery);
        Execute(form, QStringLiteral("delete from Bookings where Client = \"Jones\""));
        EXPECT_FALSE(form.ExportButton->Enabled()) << "a command leaves no result";
    });
    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("1 rows affected")});
    EXPECT_EQ(Bookings(), 3);
}

// What is typed may change rows, never the file: a new key, a journal switched off or a file attached there
// would lock every user out or damage it. Whatever the spelling, the statement is refused and the file still
// opens with its password.
TEST_F(DataQuery, StatementsThatWouldChangeTheFileItselfAreRefusedInBothWindows) {
    // A file with a password that a second plain connection can open on its own. The data module
    // reconnects to it.
    const QString locked = data_test::DbPath(QStringLiteral("locked.tvd"));
    const QString password = QStringLiteral("secret1");
    data_test::CreateDatabase(locked, password);
    data.DisconnectDatabase();
    ASSERT_TRUE(data.ConnectDatabase(locked, password));
    const QString refused[] = {
        QStringLiteral("PRAGMA rekey = 'other1'"),
        QStringLiteral("/* a comment first */ pragma MAIN.ReKey = \"other1\""),
        QStringLiteral("PRAGMA key = 'other1'"),
        QStringLiteral("PRAGMA cipher_page_size = 4096"),
        QStringLiteral("PRAGMA journal_mode = OFF"),
        QStringLiteral("PRAGMA synchronous = OFF"),
        QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"),
        QStringLiteral("PRAGMA writable_schema = 1"),
        QStringLiteral("PRAGMA foreign_keys = OFF"),
        QStringLiteral("ATTACH DATABASE '%1' AS other KEY ''").arg(data_test::DbPath(QStringLiteral("copy.tvd"))),
        QStringLiteral("DETACH DATABASE main"),
        QStringLiteral("BEGIN EXCLUSIVE TRANSACTION"),
        QStringLiteral("SAVEPOINT held"),
        QStringLiteral("select load_extension('libc.so.6')"),
        // Every kind of write to each of the engine's own tables, by any spelling of its name.
        QStringLiteral("update TvSysCounters set NextValue = 1"),
        QStringLiteral("insert into TvSysCounters select * from TvSysCounters"),
        QStringLiteral("delete from tvsyscounters"),
        QStringLiteral("update [TvSysTables] set Definition = ''"),
        QStringLiteral("insert into TVSYSTABLES select * from TvSysTables"),
        QStringLiteral("delete from TvSysTables where 1 = 1"),
    };
    // Each statement is tried in the full window first and then in the read-only one, each time
    // with an emptied message list. Exactly one message must appear, starting with
    // kStatementRefused.
    for (const bool readOnly : {false, true}) {
        Run(readOnly, [&](TDataQueryForm& form) {
            for (const QString& text : refused) {
                SCOPED_TRACE(text.toStdString() + (readOnly ? " read-only" : " full"));
                testing_env::Messages().Clear();
                Execute(form, text);
                ASSERT_EQ(Shown().size(), 1u);
                EXPECT_TRUE(Shown()[0].startsWith(sql::kStatementRefused)) << Shown()[0].toStdString();
                // Another user opens the file with its password while the window stays open.
                EXPECT_EQ(data_test::RowTexts(sql::Connection(data_test::Plain(locked, password)),
                                              QStringLiteral("select count(*) from Resources")),
                          QStringList{QStringLiteral("1")});
            }
            // Rows are still the window's to change.
            testing_env::Messages().Clear();
            // The locked file has no bookings, so the full window reports 0 rows. The read-only
            // window refuses the delete as a write.
            Execute(form, QStringLiteral("delete from Bookings"));
            EXPECT_EQ(Shown(), std::vector<QString>{readOnly ? kNotPermitted : QStringLiteral("0 rows affected")});
        });
    }
    data.DisconnectDatabase();
    // After both windows close, the file still opens with its original password, and the ATTACH
    // created no copy.
    EXPECT_NO_THROW(sql::Connection(data_test::Plain(locked, password)));
    EXPECT_FALSE(QFile::exists(data_test::DbPath(QStringLiteral("copy.tvd"))));
}

// Two Smith bookings match, which enables export, printing, preview and page setup in both the
// buttons and the menu.
TEST_F(DataQuery, AJetSelectFillsTheResultAndEnablesItsCommands) {
    Run(true, [&](TDataQueryForm& form) {
        Execute(form, kSmithQuery);
        EXPECT_EQ(form.ResultsGroupBox->Caption(), QStringLiteral("Results 2 records"));
        EXPECT_EQ(form.Query.RecordCount(), 2);
        EXPECT_TRUE(form.ExportButton->Enabled());
        EXPECT_TRUE(form.ExportItem->Enabled());
        EXPECT_TRUE(form.ResultsDBGrid->Enabled());
        for (TButton* button : {form.PrintButton, form.PreviewButton, form.PageSetupButton})
            EXPECT_TRUE(button->Enabled());
        for (TMenuItem* item : {form.PrintItem, form.PreviewItem, form.PageSetupItem}) EXPECT_TRUE(item->Enabled());
        // A text that starts with a line break is run as a command; in the read-only window that is refused.
        Execute(form, QStringLiteral("\nselect * from Bookings"));
    });
    // The single message is the refusal of the command that starts with a line break.
    EXPECT_EQ(Shown().size(), 1u);
}

// The queued text answers the prompt for a name, which has an apostrophe and double quotes. On the
// second save, OK gives the same name and Cancel answers the overwrite question.
TEST_F(DataQuery, SavedQueriesKeepTheirQuotesAndOverwritingAsksFirst) {
    const QString text = QStringLiteral("select * from Bookings where Client = \"Smith\" or Client = 'O''Neil'");
    Run(true, [&](TDataQueryForm& form) {
        form.SQLMemo->SetText(text);
        testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("Smith's \"list\""));
        form.SaveQueryButton->Click();
        ASSERT_EQ(form.QueryNameListBox->Count(), 1);
        // The same name again: Cancel keeps the stored text.
        form.SQLMemo->SetText(QStringLiteral("select 1"));
        testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("Smith's \"list\""));
        testing_env::Messages().QueueAnswer(mrCancel);
        form.SaveQueryButton->Click();
    });
    EXPECT_EQ(Shown().back(), QStringLiteral("Query names already exists. Overwrite?"));
    // A second window lists the saved query. It opens with empty text and Delete disabled until a
    // name is clicked. The click loads the original text, so Cancel kept it.
    Run(true, [&](TDataQueryForm& form) {
        ASSERT_EQ(form.QueryNameListBox->Count(), 1);
        EXPECT_EQ(form.QueryNameListBox->Items()[0], QStringLiteral("Smith's \"list\""));
        EXPECT_TRUE(form.SQLMemo->Text().isEmpty());
        EXPECT_FALSE(form.DeleteButton->Enabled());
        form.QueryNameListBox->SetItemIndex(0);
        form.QueryNameListBox->OnClick(form.QueryNameListBox);
        EXPECT_EQ(form.SQLMemo->Text(), text);
        EXPECT_TRUE(form.DeleteButton->Enabled());
    });
}

// Clear removes the save prompts, so only the delete confirmations remain. Deleting B at index 1
// selects A at index 0 and loads its text. Deleting A leaves the list and text empty.
TEST_F(DataQuery, DeletingSelectsTheNewLastOrEmptiesTheText) {
    Run(false, [&](TDataQueryForm& form) {
        for (const char* name : {"A", "B"}) {
            form.SQLMemo->SetText(QStringLiteral("select %1").arg(QLatin1String(name)));
            testing_env::Messages().QueueAnswer(mrOk, QString::fromLatin1(name));
            form.SaveQueryButton->Click();
        }
        testing_env::Messages().Clear();
        form.QueryNameListBox->SetItemIndex(1);
        form.DeleteButton->Click();
        EXPECT_EQ(form.QueryNameListBox->ItemIndex(), 0);
        EXPECT_EQ(form.SQLMemo->Text(), QStringLiteral("select A"));
        form.DeleteButton->Click();
        EXPECT_EQ(form.QueryNameListBox->Count(), 0);
        EXPECT_TRUE(form.SQLMemo->Text().isEmpty());
        EXPECT_FALSE(form.DeleteButton->Enabled());
    });
    EXPECT_EQ(Shown(), (std::vector<QString>{QStringLiteral("Delete B"), QStringLiteral("Delete A")}));
}

TEST_F(DataQuery, AFileOpenedForReadingWithoutTheQueriesTableOpensWithNoSavedQueries) {
    // Reopens the same file with ";Mode=Read" added to the connection string. Selects must still
    // work, with no saved queries and no message.
    data.ADOConnection.Close();
    data.ADOConnection.ConnectionString += QStringLiteral(";Mode=Read");
    data.ADOConnection.Open();
    Run(true, [&](TDataQueryForm& form) {
        EXPECT_EQ(form.QueryNameListBox->Count(), 0);
        Execute(form, kSmithQuery);
        EXPECT_EQ(form.ResultsGroupBox->Caption(), QStringLiteral("Results 2 records"));
    });
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DataQuery, TheResultExportsAsOneLinePerRow) {
    const QString file = data_test::DbPath(QStringLiteral("result.csv"));
    QFile::remove(file);
    // The save dialog will return this path when the export asks for one.
    ChooseFile(file);
    Run(true, [&](TDataQueryForm& form) {
        Execute(form, QStringLiteral("select BookingId, Client, Notes from Bookings where Client = \"Smith\""));
        // Two clicks leave the quoting option as it started. Only Notes is quoted, because of its
        // comma, and its line break is written as a space, so each row stays on one CR LF line.
        form.AlwaysDelimitWithDoubleQuoteItem->Click();
        form.AlwaysDelimitWithDoubleQuoteItem->Click();
        form.ExportButton->Click();
    });
    EXPECT_EQ(
        QString::fromUtf8(data_test::FileBytes(file)),
        QStringLiteral("BookingId,Client,Notes\r\n1,Smith,\"a, b c\"\r\n2,Smith,\"a, b c\"\r\n3,Smith,\"a, b c\"\r\n"));
}

TEST_F(DataQuery, TextsAreWholeWithAResultAtEachFont) {
    // For each test font, a new read-only window runs the Smith query, and its texts are checked
    // with results shown.
    testing_env::AtEachTestFont([&] {
        Run(true, [&](TDataQueryForm& form) {
            form.SQLMemo->SetText(kSmithQuery);
            form.ExecuteQueryButton->Click();
            testing_env::ExpectTextsWhole(form);
        });
    });
}

}  // namespace
