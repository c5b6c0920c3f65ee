// The booking import over a real file: the header rules, each row's checks and log texts, group numbers, dates by
// the chosen order, and Ok, Cancel, Stop, a failed Ok and a crash leaving the run all there or none of it.
#include "AdminFixture.h"

#include "admin/ImportData.h"
#include "data/module/SQLDataModule.h"
#include "data/support/SchemaFixtures.h"
#include "platform/sql/EngineError.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "support/CrashChild.h"
#include "support/FaultLoop.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>

using namespace admin_test;

namespace {

const QByteArray kImportHeader = "resourcename,CLIENT,bookingstart,BookingEnd,GroupBookingId,Colour\r\n";

QString ImportDatabase() { return data_test::DbPath(QStringLiteral("import.tvd")); }

// Imports the file and confirms with Ok, for the crash and fault tests.
void ImportAndConfirm(TData& data, const QString& csv) {
    // Builds its own TSQLData over the module it is given, because the fault and crash tests pass
    // a module of their own rather than the fixture's.
    TSQLData sqlData(data);
    ui::ScopedScriptedRunner runner;
    // The handler runs once the modal window shows. Start reads the whole file before returning,
    // so Ok confirms a finished run, and ShowModal returns when Ok closes the window.
    runner->OnShown<TImportForm>(QStringLiteral("ImportForm"), [&](TImportForm& form) {
        form.DataFilenameEdit->SetText(csv);
        form.StartButton->Click();
        form.OkButton->Click();
    });
    TImportForm(data, sqlData).ShowModal();
}

// The Bookings and History rows of a file: each booking's id with its History code, and no staged row.
void ExpectWholeRun(const QString& file, const std::string& where, int& bookings) {
    // Opens the file on a separate plain connection, so callers disconnect or release their own
    // module first and see only what reached the file.
    const sql::Connection engine(data_test::Plain(file));
    // A nonzero Trans marks a row that a run staged but Ok never confirmed; after an open or a
    // confirm, none may remain.
    EXPECT_TRUE(
        data_test::RowTexts(engine, QStringLiteral("select BookingId from Bookings where Trans <> 0")).isEmpty())
        << where;
    // Each confirmed booking carries a History row with code 4 (the Ok test counts one per
    // booking), so a booking without one means the run was written only in part.
    const QStringList orphans = data_test::RowTexts(
        engine, QStringLiteral("select BookingId from Bookings where BookingId not in (select BookingId from History "
                               "where HistoryCode = 4)"));
    EXPECT_TRUE(orphans.isEmpty()) << where;
    // Returns the full booking count through the out parameter, so each caller can require either
    // none or the whole run.
    bookings = static_cast<int>(data_test::RowTexts(engine, QStringLiteral("select BookingId from Bookings")).size());
}

class ImportData : public AdminTest {
protected:
    // Made in SetUp only after the connect succeeds, because TSQLData is built over the connected
    // module.
    std::unique_ptr<TSQLData> sqlData;
    QString csv = data_test::DbPath(QStringLiteral("bookings.csv"));
    // This is also the path the form proposes before any edit, which Run checks.
    QString logFile = data_test::DbPath(QStringLiteral("Input_log.txt"));
    // Panel 1 of the status bar is read straight after Start, before finish can click Ok or Cancel
    // and close the form.
    QString status;

    void SetUp() override {
        // Each test starts from a new rooms database at the same path, which the fault and kill
        // tests then copy.
        MakeRoomsDatabase(ImportDatabase());
        ASSERT_TRUE(data.ConnectDatabase(ImportDatabase(), {}));
        sqlData = std::make_unique<TSQLData>(data);
        // With no old log, a test's first run is not asked about overwriting it; later runs in a
        // loop are, hence the queued mrOk answers.
        QFile::remove(logFile);
    }

    void WriteCsv(const QByteArray& bytes) {
        // Truncate keeps a shorter file written later in a loop from keeping the tail of an
        // earlier one.
        QFile file(csv);
        // A failed ASSERT here only leaves this helper, so the test goes on unless a caller
        // checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Shows the window, starts a run of the file after prepare, and ends with finish (Cancel when none).
    void Run(const std::function<void(TImportForm&)>& prepare, const std::function<void(TImportForm&)>& finish = {}) {
        // The handler captures prepare and finish by reference; this is sound because it runs
        // inside ShowModal, while both are still alive.
        runner->OnShown<TImportForm>(QStringLiteral("ImportForm"), [&](TImportForm& form) {
            EXPECT_EQ(form.LogFilenameEdit->Text(), logFile);
            form.DataFilenameEdit->SetText(csv);
            if (prepare) prepare(form);
            form.StartButton->Click();
            status = form.StatusBar->PanelText(1);
            if (finish) finish(form);
            else form.CancelButton->Click();
        });
        TImportForm(data, *sqlData).ShowModal();
    }

    QStringList Log() const {
        // Every log line ends in CRLF, so splitting leaves one empty last piece, which is checked
        // and dropped: "a\r\nb\r\n" gives a and b, and an empty file gives no lines.
        QStringList lines = QString::fromUtf8(data_test::FileBytes(logFile)).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines.takeLast().isEmpty());
        return lines;
    }

    // Reads through the fixture's own connection; the expectations below show a row's columns
    // joined by '|'.
    QStringList Rows(const QString& sql) const { return data_test::RowTexts(data.ADOConnection.Engine(), sql); }
};

TEST_F(ImportData, OkCommitsEveryRowWithItsHistoryGroupsAndCustomColumn) {
    // Two rows share group 7 (one of them names its resource in lower case), one has group 0, and
    // one gives PM times.
    WriteCsv(kImportHeader +
             "Room A,Ann,3/5/2024 9:00,3/5/2024 10:00,7,red\r\n"
             "room b,Bob,3/5/2024 9:00,3/5/2024 10:00,7,\r\n"
             "Room A,Cy,3/6/2024 9:00,3/6/2024 10:00,0,\r\n"
             "Room A,Di,3/7/2024 9:00 PM,3/7/2024 11:00 PM,7,\r\n");
    // The recording viewer stands in the file viewer slot, so View records the path it was asked
    // to open.
    rtl::ScopedService viewer(util::FileViewerSlot(), std::make_shared<RecordingViewer>());
    Run({}, [](TImportForm& form) {
        EXPECT_TRUE(form.OkButton->Enabled());
        form.ViewButton->Click();
        form.OkButton->Click();
    });
    EXPECT_EQ(viewer->opened, QStringList{logFile});
    EXPECT_EQ(status, QStringLiteral("Records imported 4   Errors 0   Conflicts 0"));
    const QStringList bookings = Rows(QStringLiteral(
        "select Client, GroupBookingId, ResourceId, BookingStart, udf1Colour, Trans from Bookings order by BookingId"));
    ASSERT_EQ(bookings.size(), 4);
    // The run's first booking id gives group 7 its number: both rows of that group expect it,
    // while the group 0 row keeps 0.
    const QString head = Rows(QStringLiteral("select min(BookingId) from Bookings"))[0];
    // A date is stored as a day number plus the fraction of a day, printed to 12 significant
    // digits; 9:00 adds 0.375.
    const double march5 = EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0, 0);
    // Room A is resource 1 and "room b" resolves to resource 2, so resource names match whatever
    // their case; Trans is 0 once Ok has confirmed.
    EXPECT_EQ(bookings[0], QStringLiteral("Ann|%1|1|%2|red|0").arg(head, QString::number(march5, 'g', 12)));
    EXPECT_TRUE(bookings[1].startsWith(QStringLiteral("Bob|%1|2|").arg(head))) << bookings[1].toStdString();
    EXPECT_TRUE(bookings[2].startsWith(QStringLiteral("Cy|0|1|"))) << bookings[2].toStdString();
    // 9 PM is 21 hours, 21/24 = 0.875 of a day.
    EXPECT_TRUE(bookings[3].startsWith(
        QStringLiteral("Di|%1|1|%2|").arg(head, QString::number(EncodeDate(2024, 3, 7) + 0.875, 'g', 12))))
        << bookings[3].toStdString();
    // Exactly one History row per booking: code 4, no description, confirmed.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from History where HistoryCode = 4 and Description is null and "
                                  "Trans = 0 and BookingId in (select BookingId from Bookings)")),
              QStringList{QStringLiteral("4")});
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 4);
    // With LogRecords left at its default, each imported row gets an "Added:" line quoting its raw
    // text.
    EXPECT_EQ(log[0], QStringLiteral("Added: Room A,Ann,3/5/2024 9:00,3/5/2024 10:00,7,red"));
}

// In a folder a group shares, the log is the group's, so that a colleague's next import can overwrite it; a log
// that cannot be made is named with the cause.
TEST_F(ImportData, TheLogInAGroupsFolderIsTheGroupsAndOneThatCannotBeMadeIsNamedWithItsCause) {
    WriteCsv(kImportHeader + "Room A,Ann,3/5/2024 9:00,3/5/2024 10:00,0,\r\n");
    {
        // The folder stays shared by a group only inside this block, and the log written during it
        // must end up shared too.
        const ScopedGroupFolder shared(QFileInfo(logFile).absolutePath());
        Run({});
        EXPECT_TRUE(ScopedGroupFolder::Shared(logFile));
    }
    // A folder that does not exist, so creating the log must fail.
    const QString missing = data_test::DbPath(QStringLiteral("no such folder/Input_log.txt"));
    // Cleared so that the last message shown is the one about the log.
    testing_env::Messages().Clear();
    runner->OnShown<TImportForm>(QStringLiteral("ImportForm"), [&](TImportForm& form) {
        form.DataFilenameEdit->SetText(csv);
        form.LogFilenameEdit->SetText(missing);
        form.StartButton->Click();
        form.CancelButton->Click();
    });
    TImportForm(data, *sqlData).ShowModal();
    ASSERT_FALSE(Shown().empty());
    // The path is quoted and followed by two CRs; the cause comes after them, which the next check
    // requires to be present.
    const QString named = QStringLiteral("Could not create log file \"%1\"\r\r").arg(missing);
    EXPECT_TRUE(Shown().back().startsWith(named)) << Shown().back().toStdString();
    EXPECT_GT(Shown().back().size(), named.size()) << "no cause";
}

TEST_F(ImportData, AHeaderWithoutRequiredColumnsImportsNothing) {
    // With no header at all, all four required names are listed, in this order.
    const QString all = QStringLiteral("ResourceName, Client, BookingStart, BookingEnd");
    const std::pair<QByteArray, QString> cases[] = {
        {"ResourceName,BookingStart\r\nRoom A,3/5/2024\r\n", "Client, BookingEnd"},
        {QByteArray(), all},
        // Fields are separated by commas whatever the locale's list separator: a semicolon file names none.
        {"ResourceName;Client;BookingStart;BookingEnd\r\nRoom A;Ann;3/5/2024 9:00;3/5/2024 10:00\r\n", all},
    };
    bool first = true;
    for (const auto& [header, missing] : cases) {
        testing_env::Messages().Clear();
        WriteCsv(header);
        bool okEnabled = false;
        Run({}, [&](TImportForm& form) {
            // Read before Cancel: Ok stays enabled even when nothing could be imported.
            okEnabled = form.OkButton->Enabled();
            form.CancelButton->Click();
        });
        ASSERT_EQ(Shown().size(), first ? 1u : 2u);  // later runs ask before overwriting the log
        first = false;
        EXPECT_EQ(Shown().back(), QStringLiteral("The import file does not have the required fields specified on the "
                                                 "first line of the file. Missing Fields: ") +
                                      missing);
        EXPECT_EQ(Log(), QStringList{QStringLiteral("Error - required fields not found: ") + missing});
        EXPECT_EQ(status, QStringLiteral("Records imported 0   Errors 0   Conflicts 0"));
        EXPECT_TRUE(okEnabled);
        // Answers the next pass's question about overwriting this pass's log.
        testing_env::Messages().QueueAnswer(mrOk);
    }
    EXPECT_TRUE(Rows(QStringLiteral("select BookingId from Bookings")).isEmpty());
}

// Column and resource names are compared as a user means them in any language: the Turkish dotted capital and
// dotless small i are i, so a sheet upper-cased by Turkish rules still names its columns and its resources.
TEST_F(ImportData, ColumnAndResourceNamesMatchTheTurkishIsInAnyCase) {
    // Disconnects so a plain connection can insert the resource directly; the reconnect that
    // follows sees it.
    data.DisconnectDatabase();
    sql::Connection(data_test::Plain(ImportDatabase()))
        .Execute(QStringLiteral(
            "insert into Resources (ResourceName, MaxBookDays, BookingRestrictMode) values ('İzmir', 0, 1)"));
    ASSERT_TRUE(data.ConnectDatabase(ImportDatabase(), {}));
    // The header and the four resource names are spelt with different forms of the letter i; all
    // four must resolve to the single resource inserted above.
    WriteCsv(
        "RESOURCENAME,CL\xc4\xb0\x45NT,BOOK\xc4\xb0NGSTART,BOOK\xc4\xb0NGEND\r\n"
        "izmir,Ann,3/5/2024 9:00,3/5/2024 10:00\r\n"
        "IZMIR,Bob,3/6/2024 9:00,3/6/2024 10:00\r\n"
        "\xc4\xb0ZM\xc4\xb0R,Cy,3/7/2024 9:00,3/7/2024 10:00\r\n"
        "\xc4\xb1zm\xc4\xb1r,Di,3/8/2024 9:00,3/8/2024 10:00\r\n");
    Run({}, [](TImportForm& form) { form.OkButton->Click(); });
    // On failure, prints the log so the refused rows can be seen.
    EXPECT_EQ(status, QStringLiteral("Records imported 4   Errors 0   Conflicts 0")) << Log().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from Bookings B inner join Resources R on R.ResourceId = "
                                  "B.ResourceId where R.ResourceName = 'İzmir'")),
              QStringList{QStringLiteral("4")});
}

TEST_F(ImportData, RowsEndedByLfOrCrImportAsThoseEndedByCrLfAndAFileWithoutRowsSaysSo) {
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        SCOPED_TRACE(end.toHex().toStdString());
        testing_env::Messages().Clear();
        // The header's own CRLF is chopped off, so that the header ends with the same ending under
        // test as the rows.
        QByteArray header = kImportHeader;
        header.chop(2);
        // The rows give four fields under a six-column header and still import, so trailing
        // optional fields may be left out.
        WriteCsv(header + end + "Room A,Ann,3/5/2024 9:00,3/5/2024 10:00" + end +
                 "Room B,Bob,3/5/2024 9:00,3/5/2024 10:00" + end);
        Run({});
        EXPECT_EQ(status, QStringLiteral("Records imported 2   Errors 0   Conflicts 0"));
        EXPECT_EQ(Log().size(), 2);
        testing_env::Messages().QueueAnswer(mrOk);  // overwrite the log
    }
    const QString noRows = QStringLiteral("No bookings were found in the import file after its first line.");
    // Neither file has a booking row after its header; the check box is set only for the one that
    // starts with an extra line.
    for (const QByteArray& file : {kImportHeader, QByteArray(QByteArray("x\r\n") + kImportHeader)}) {
        testing_env::Messages().Clear();
        // Queued before the run for the question about overwriting the earlier pass's log.
        testing_env::Messages().QueueAnswer(mrOk);
        WriteCsv(file);
        Run([&](TImportForm& form) { form.IgnoreFirstLineCheckBox->SetChecked(file.startsWith("x")); });
        EXPECT_EQ(Shown().back(), noRows);
        EXPECT_EQ(Log(), QStringList{noRows});
        EXPECT_EQ(status, QStringLiteral("Records imported 0   Errors 0   Conflicts 0"));
    }
    EXPECT_TRUE(Rows(QStringLiteral("select BookingId from Bookings")).isEmpty());
}

TEST_F(ImportData, AConflictNamesTheFirstRowAndCancelLeavesTheTablesAsTheyWere) {
    WriteCsv(kImportHeader +
             "Room A,Ann,3/5/2024 9:00,3/5/2024 10:00\r\n"
             "Room A,Bob,3/5/2024 9:30,3/5/2024 11:00\r\n");
    QString firstId;
    Run({}, [&](TImportForm& form) {
        // Read while the run is still open: staged rows have a nonzero Trans, and only the first
        // row got that far.
        firstId = Rows(QStringLiteral("select BookingId from Bookings where Trans <> 0"))[0];
        form.CancelButton->Click();
    });
    EXPECT_EQ(status, QStringLiteral("Records imported 1   Errors 0   Conflicts 1"));
    // The conflict line names the id of the staged row it clashes with, not a stored one.
    EXPECT_EQ(Log(), QStringList({QStringLiteral("Added: Room A,Ann,3/5/2024 9:00,3/5/2024 10:00"),
                                  QStringLiteral("Conflict with ") + firstId +
                                      QStringLiteral(": Room A,Bob,3/5/2024 9:30,3/5/2024 11:00")}));
    // Cancel removes the staged bookings and their History rows together.
    EXPECT_TRUE(Rows(QStringLiteral("select BookingId from Bookings")).isEmpty());
    EXPECT_TRUE(Rows(QStringLiteral("select HistoryId from History")).isEmpty());
}

// A stored booking is overlapped by a group's member as by a single booking; one that only touches it is not.
TEST_F(ImportData, RowsOverlappingAStoredBookingConflictInAGroupOrAlone) {
    WriteCsv(kImportHeader + "Room A,Zed,3/5/2024 9:00,3/5/2024 10:00\r\n");
    // One confirmed booking, from 9:00 to 10:00 in Room A, for the next file's rows to meet.
    Run({}, [](TImportForm& form) { form.OkButton->Click(); });
    const QString stored = Rows(QStringLiteral("select BookingId from Bookings"))[0];
    // Row 0 is in another room; rows 1 and 2 overlap the stored hour by a minute at either end
    // (one as a group member, one alone); rows 3 and 4 only touch it at 10:00 and 9:00.
    const QByteArray rows[] = {"Room B,Ann,3/5/2024 9:00,3/5/2024 10:00,7", "Room A,Bob,3/5/2024 9:59,3/5/2024 10:30,7",
                               "Room A,Cy,3/5/2024 8:00,3/5/2024 9:01,0", "Room A,Di,3/5/2024 10:00,3/5/2024 11:00,7",
                               "Room A,Eve,3/5/2024 8:00,3/5/2024 9:00,0"};
    WriteCsv(kImportHeader + rows[0] + "\r\n" + rows[1] + "\r\n" + rows[2] + "\r\n" + rows[3] + "\r\n" + rows[4] +
             "\r\n");
    // The run ends with Cancel, so afterwards only the stored booking remains.
    Run({});
    EXPECT_EQ(status, QStringLiteral("Records imported 3   Errors 0   Conflicts 2"));
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 5);
    for (const int i : {1, 2}) {
        EXPECT_EQ(log[i], QStringLiteral("Conflict with %1: %2").arg(stored, QString::fromLatin1(rows[i])));
    }
    for (const int i : {0, 3, 4}) {
        EXPECT_EQ(log[i], QStringLiteral("Added: ") + QString::fromLatin1(rows[i]));
    }
    EXPECT_EQ(Rows(QStringLiteral("select BookingId from Bookings")), QStringList{stored});
}

TEST_F(ImportData, RefusedRowsAreLoggedWithTheirReasonAndDatesFollowTheChosenOrder) {
    WriteCsv(kImportHeader +
             "Room A,Ann,05/03/2024 9:00,05/03/2024 10:00\r\n"
             "Room B,Gus,07/03/24 9:00,07/03/24 10:00\r\n"
             "Room B,Hal,08/03 9:00,08/03 10:00\r\n"
             "Room A,Bob,06/03/2024 10:00,05/03/2024 9:00\r\n"
             "Room C,Cy,06/03/2024 10:00,06/03/2024 11:00\r\n"
             "Room A,Di,06/03/2024 10:00,06/03/2024 11:00,x\r\n"
             "Room A,Ed,31/31/2024,06/03/2024 11:00\r\n"
             "Room A,Fay,06/03/2024 10:00\r\n"
             "Room A,Ivy,06/03/1850 10:00,06/03/1850 11:00\r\n"
             "Room A,,06/03/2024 10:00,06/03/2024 11:00\r\n"
             "Room A,A client name longer than its column,06/03/2024 10:00,06/03/2024 11:00\r\n"
             "\r\n");
    Run(
        [](TImportForm& form) {
            // Unchecked, successful rows write no "Added:" line, so only refused rows are logged.
            form.LogRecords->SetChecked(false);
            // Day before month from here on: 05/03 reads as the fifth of March, and the 06/03 end
            // before a 05/03 start is refused.
            form.DateFormatComboBox->SetText(QStringLiteral("dd/mm/yyyy"));
        },
        [](TImportForm& form) { form.OkButton->Click(); });
    // Nine refusals: each later row, including the blank last line, which is logged with its empty
    // text and an empty resource name.
    EXPECT_EQ(status, QStringLiteral("Records imported 3   Errors 9   Conflicts 0"));
    EXPECT_EQ(Log(), QStringList({
                         "Error - Start dates exceeds end date: Room A,Bob,06/03/2024 10:00,05/03/2024 9:00",
                         "Error - resource Room C does not exist: Room C,Cy,06/03/2024 10:00,06/03/2024 11:00",
                         "Error - Field 5 is not an integer: Room A,Di,06/03/2024 10:00,06/03/2024 11:00,x",
                         "Error - Field 3 is not a valid date time: Room A,Ed,31/31/2024,06/03/2024 11:00",
                         "Error - BookingEnd was not found: Room A,Fay,06/03/2024 10:00",
                         "Error - outside the dates Dec 30 1899 to Dec 31 9999: Room A,Ivy,06/03/1850 10:00,"
                         "06/03/1850 11:00",
                         "Error - Client missing: Room A,,06/03/2024 10:00,06/03/2024 11:00",
                         "Error - unknown error during Post: Room A,A client name longer than its column,06/03/2024 "
                         "10:00,06/03/2024 11:00   Cause: " +
                             sql::kFieldTooSmall,
                         "Error - resource  does not exist: ",
                     }));
    // A year of two digits lies in the current century; a missing year is the current one.
    const auto nine = [](TDateTime date) { return QString::number(date + EncodeTime(9, 0, 0, 0), 'g', 12); };
    EXPECT_EQ(Rows(QStringLiteral("select Client, BookingStart from Bookings order by BookingStart")),
              QStringList({QStringLiteral("Ann|") + nine(EncodeDate(2024, 3, 5)),
                           QStringLiteral("Gus|") + nine(EncodeDate(2024, 3, 7)),
                           QStringLiteral("Hal|") + nine(EncodeDate(QDate::currentDate().year(), 3, 8))}));
}

// A booking that already has the counter's next id (a file restored or changed elsewhere) costs no row: the
// draw moves past it, and a row that fails gives no id back for the next row to draw again.
TEST_F(ImportData, ABookingWithTheCountersNextIdStallsNothing) {
    // Inserts booking 1000 directly, as already confirmed (Trans 0); the 1001 expected below means
    // the run's first draw passed over this id.
    data::ExecuteWith(data.ADOConnection,
                      QStringLiteral("insert into Bookings (BookingId, ResourceId, BookingStart, BookingEnd, Client, "
                                     "Trans) values (1000, 2, 1, 2, 'Taken', 0)"));
    QByteArray rows = kImportHeader;
    // Row i runs from hour i/10, minute (i%10)*5, for four minutes: i=37 gives 3:35 to 3:39, so no
    // two rows overlap.
    for (int i = 0; i < 200; ++i) {
        rows += QStringLiteral("Room A,Client %1,3/5/2024 %2:%3,3/5/2024 %2:%4\r\n")
                    .arg(i)
                    .arg(i / 10)
                    .arg(i % 10 * 5, 2, 10, QLatin1Char('0'))
                    .arg(i % 10 * 5 + 4, 2, 10, QLatin1Char('0'))
                    .toLatin1();
        // A row whose value its column refuses, in the middle of the run.
        if (i == 100) rows += "Room A,A client name longer than its column,3/6/2024 9:00,3/6/2024 10:00\r\n";
    }
    WriteCsv(rows);
    Run([](TImportForm& form) { form.LogRecords->SetChecked(false); },
        [](TImportForm& form) { form.OkButton->Click(); });
    EXPECT_EQ(status, QStringLiteral("Records imported 200   Errors 1   Conflicts 0"));
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("   Cause: ") + sql::kFieldTooSmall)) << log[0].toStdString();
    // 200 distinct ids from 1001 on: neither the taken id nor the failed row made two rows draw
    // the same id.
    EXPECT_EQ(Rows(QStringLiteral("select count(*), count(distinct BookingId), min(BookingId) from Bookings where "
                                  "Client <> 'Taken'")),
              QStringList{QStringLiteral("200|200|1001")});
}

// The cut keeps whole characters: one whose second half would be the 1,024th goes whole.
TEST_F(ImportData, LogLinesAreCutTo1023Characters) {
    // 40 characters; the quoted row text below is also 40, so every line starts with 80 characters
    // before the tail.
    const QString prefix = QStringLiteral("Error - resource Room Z does not exist: ");
    const QString line = QStringLiteral("Room Z,Ann,3/5/2024 9:00,3/5/2024 10:00,");
    const QString emoji = QStringLiteral("\U0001F600");
    const std::pair<QString, QString> cases[] = {
        {QString(2000, u'x'), QString(prefix + line + QString(2000, u'x')).left(1023)},
        {QString(942, u'x') + emoji + u'y', prefix + line + QString(942, u'x')},
        {QString(941, u'x') + emoji + u'y', prefix + line + QString(941, u'x') + emoji},
    };
    for (const auto& [tail, expected] : cases) {
        // Removed each pass, so no question about overwriting the log comes up.
        QFile::remove(logFile);
        WriteCsv(kImportHeader + (line + tail).toUtf8() + "\r\n");
        Run({});
        const QStringList log = Log();
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0], expected);
    }
}

TEST_F(ImportData, StopRollsTheRunBackAndStartAgainOrClosingDropsAFinishedRun) {
    WriteCsv(kImportHeader +
             "Room A,Ann,3/5/2024 9:00,3/5/2024 10:00\r\n"
             "Room A,Bob,3/6/2024 9:00,3/6/2024 10:00\r\n");
    bool okEnabled = true;
    Run(
        [](TImportForm& form) {
            // The click waits in the queue until the run lets window messages through after its first row.
            const QPoint centre = form.StopButton->rect().center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    form.StopButton, new QMouseEvent(type, centre, form.StopButton->mapToGlobal(centre), Qt::LeftButton,
                                                     Qt::LeftButton, Qt::NoModifier));
        },
        [&](TImportForm& form) {
            // After Stop, Ok is disabled, since nothing is left to confirm.
            okEnabled = form.OkButton->Enabled();
            EXPECT_TRUE(Rows(QStringLiteral("select BookingId from Bookings")).isEmpty());
            // A finished run, then another: the first one's rows are not kept.
            testing_env::Messages().QueueAnswer(mrOk);
            form.StartButton->Click();
            testing_env::Messages().QueueAnswer(mrOk);
            form.StartButton->Click();
            // Two, not four: the second Start dropped the first run's staged rows before staging
            // its own.
            EXPECT_EQ(Rows(QStringLiteral("select count(*) from Bookings where Trans <> 0")),
                      QStringList{QStringLiteral("2")});
            // Closing without Ok drops the finished run just as Cancel does.
            form.Close();
        });
    // Unlike the message box text below, the status text starts with a space and ends with a full
    // stop.
    EXPECT_EQ(status, QStringLiteral(" Processing cancelled by user."));
    EXPECT_EQ(Shown().front(), QStringLiteral("Processing cancelled by user"));
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(Rows(QStringLiteral("select BookingId from Bookings")).isEmpty());
    EXPECT_TRUE(Rows(QStringLiteral("select HistoryId from History")).isEmpty());
}

// A long run writes its staged rows in parts: between them another user's write goes through without waiting,
// and sees none of the run's rows as stored; Ok then stores them all.
TEST_F(ImportData, ALongRunLetsAnotherUsersWriteThroughAndStaysAllOrNothing) {
    QByteArray rows = kImportHeader;
    const QDate first(2024, 1, 1);
    // One row per day, so the 250 rows never conflict with each other.
    constexpr int kRows = 250;
    for (int i = 0; i < kRows; ++i)
        rows += QStringLiteral("Room A,Client %1,%2 9:00,%2 10:00\r\n")
                    .arg(i)
                    .arg(first.addDays(i).toString(QStringLiteral("M/d/yyyy")))
                    .toUtf8();
    WriteCsv(rows);
    sql::Connection them(data_test::Plain(ImportDatabase()));
    // With a zero busy timeout, their BEGIN IMMEDIATE fails at once while the run holds the write
    // lock, and is counted as refused rather than waiting.
    them.Native().Exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    int written = 0;
    int refused = 0;
    QStringList storedMeanwhile;
    QTimer theirWrites;
    // A zero interval fires whenever the event loop runs, which during the run is between its
    // parts.
    theirWrites.setInterval(0);
    QObject::connect(&theirWrites, &QTimer::timeout, [&] {
        try {
            them.Native().Exec(QStringLiteral("BEGIN IMMEDIATE"));
            // Counts only confirmed bookings; every write that got through must see 0 of them.
            storedMeanwhile << data_test::RowTexts(them, QStringLiteral("select count(*) from Bookings where Trans = 0 "
                                                                        "or Trans is null"));
            them.Native().Exec(QStringLiteral("COMMIT"));
            ++written;
        } catch (const Exception&) {
            ++refused;
        }
    });
    Run([&](TImportForm&) { theirWrites.start(); },
        [&](TImportForm& form) {
            theirWrites.stop();
            form.OkButton->Click();
        });
    EXPECT_EQ(status, QStringLiteral("Records imported 250   Errors 0   Conflicts 0"));
    // At least one of their writes must get through for each full part the run writes.
    EXPECT_GE(written, kRows / kRowsPerPart);
    EXPECT_EQ(storedMeanwhile, QStringList(written, QStringLiteral("0")));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from Bookings where Trans = 0 or Trans is null")),
              QStringList{QString::number(kRows)});
}

TEST_F(ImportData, AFailedOkKeepsTheRunStagedAndTheWindowOpen) {
    WriteCsv(kImportHeader +
             "Room A,Ann,3/5/2024 9:00,3/5/2024 10:00\r\n"
             "Room A,Bob,3/6/2024 9:00,3/6/2024 10:00\r\n");
    bool stillOpen = false;
    Run({}, [&](TImportForm& form) {
        {
            // The fault is armed only inside this block, so the second Ok below runs without it.
            rtl::ScopedFault fault(1);
            EXPECT_THROW(form.OkButton->Click(), Exception);
        }
        stillOpen = form.isVisible();
        // The failed Ok left both rows staged, so the second Ok still has them to confirm.
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from Bookings where Trans <> 0")),
                  QStringList{QStringLiteral("2")});
        form.OkButton->Click();
    });
    EXPECT_TRUE(stillOpen);
    int bookings = 0;
    // The fixture's connection is closed first, so the plain connection reads the file on its own.
    data.DisconnectDatabase();
    ExpectWholeRun(ImportDatabase(), "after Ok", bookings);
    EXPECT_EQ(bookings, 2);
}

TEST_F(ImportData, ADiskErrorAnywhereInOkLeavesTheRunWholeOrAbsent) {
    // Closed so that the database file is copied while no connection holds it.
    data.DisconnectDatabase();
    WriteCsv(kImportHeader +
             "Room A,Ann,3/5/2024 9:00,3/5/2024 10:00\r\n"
             "Room A,Bob,3/6/2024 9:00,3/6/2024 10:00\r\n");
    const QString file = data_test::DbPath(QStringLiteral("faults.tvd"));
    std::unique_ptr<TData> module;
    testing_env::LoopOverFaults(
        [&] {
            // Each pass releases the previous module before replacing its file, then starts from a
            // fresh copy of the rooms database.
            module.reset();
            QFile::remove(file);
            ASSERT_TRUE(QFile::copy(ImportDatabase(), file));
            module = std::make_unique<TData>();
            ASSERT_TRUE(module->ConnectDatabase(file, {}));
        },
        [&] { ImportAndConfirm(*module, csv); },
        [&](int n) {
            // The faulted module is released first, so that the reopen below is the first to see
            // what it left in the file.
            module.reset();
            // Reopening clears what a failed run left staged.
            TData reopened;
            ASSERT_TRUE(reopened.ConnectDatabase(file, {}));
            reopened.DisconnectDatabase();
            int bookings = 0;
            ExpectWholeRun(file, "fault " + std::to_string(n), bookings);
            // Whichever step failed, the run is either absent or all stored.
            EXPECT_TRUE(bookings == 0 || bookings == 2) << n;
            testing_env::Messages().Clear();
        });
    module.reset();
    int bookings = 0;
    // On the pass that ran without a fault, Ok stored both rows.
    ExpectWholeRun(file, "no fault", bookings);
    EXPECT_EQ(bookings, 2);
}

// The child: imports the file the parent names into its database and confirms.
TEST(ImportChild, DISABLED_ImportsAndConfirms) {
    TData data;
    // The file and the CSV come from the environment the parent sets; being disabled, this test
    // runs only when the parent names it.
    ASSERT_TRUE(data.ConnectDatabase(qEnvironmentVariable("TAVORIN_CHILD_FILE"), {}));
    ImportAndConfirm(data, qEnvironmentVariable("TAVORIN_CHILD_CSV"));
}

// Killed before any begin or commit of the run or of Ok: after the next open the run is all there or none of it.
TEST_F(ImportData, AnImportKilledAtAnyPointLeavesAllOrNothing) {
    data.DisconnectDatabase();
    WriteCsv(kImportHeader +
             "Room A,Ann,3/5/2024 9:00,3/5/2024 10:00\r\n"
             "Room A,Bob,3/6/2024 9:00,3/6/2024 10:00\r\n"
             "Room B,Cy,3/6/2024 9:00,3/6/2024 10:00\r\n");
    bool finished = false;
    // A point the child ran past once (it has fewer passes) is not tried again: each try would run the whole import.
    bool rowsPassed = false;
    int kills = 0;
    // Passes go on until the child is no longer killed at a native-exec point, which means its
    // import ran to the end, with 59 passes at most.
    for (int pass = 1; pass < 60 && !finished; ++pass) {
        for (const char* point : {"native-exec", "import-row"}) {
            // Once a pass at import-row was not killed, the child has fewer row points than that
            // pass number, so higher passes would only rerun the whole import.
            if (rowsPassed && std::string(point) == "import-row") continue;
            const std::string where = std::string(point) + ":" + std::to_string(pass);
            const QString file = data_test::DbPath(QStringLiteral("killed.tvd"));
            QFile::remove(file);
            ASSERT_TRUE(QFile::copy(ImportDatabase(), file));
            QProcessEnvironment environment;
            environment.insert(QStringLiteral("TAVORIN_CHILD_FILE"), file);
            environment.insert(QStringLiteral("TAVORIN_CHILD_CSV"), csv);
            // The kill point is given as "point:pass", which is also the label on each failed
            // check.
            environment.insert(QStringLiteral("TAVORIN_KILL_AT"), QString::fromStdString(where));
            const testing_env::ChildResult result =
                testing_env::RunChildTest(QStringLiteral("ImportChild.DISABLED_ImportsAndConfirms"), environment);
            kills += result.killed ? 1 : 0;
            // Not killed at this native-exec pass means the child finished, so it must have exited
            // with code 0.
            if (!result.killed && std::string(point) == "native-exec") {
                finished = true;
                ASSERT_EQ(result.exitCode, 0) << where;
            }
            if (!result.killed && std::string(point) == "import-row") rowsPassed = true;
            {
                // Opening clears any staged rows; the module is destroyed at the end of this
                // block, before the plain connection reads the file.
                TData reopened;
                ASSERT_TRUE(reopened.ConnectDatabase(file, {})) << where;
            }
            int bookings = 0;
            ExpectWholeRun(file, where, bookings);
            EXPECT_TRUE(bookings == 0 || bookings == 3) << where;
            if (result.killed && std::string(point) == "import-row") {
                // A kill during the rows comes before Ok, so nothing may have been stored.
                EXPECT_EQ(bookings, 0) << where;
            }
        }
    }
    EXPECT_TRUE(finished);
    // At least six kills, so the loop reached points both in the run and in Ok.
    EXPECT_GE(kills, 6);
}

TEST_F(ImportData, TextsAreWholeAfterARunAtEachFont) {
    WriteCsv(kImportHeader + "Room A,Ann,3/5/2024 9:00,3/5/2024 10:00\r\n");
    // The whole run is repeated once for each test font.
    testing_env::AtEachTestFont([&] {
        Run({}, [](TImportForm& form) {
            // Checked after Start, while the status and counts are filled in and the window is
            // still open.
            testing_env::ExpectTextsWhole(form);
            form.CancelButton->Click();
        });
        // Answers the next font's question about overwriting this run's log.
        testing_env::Messages().QueueAnswer(mrOk);
    });
}

}  // namespace
