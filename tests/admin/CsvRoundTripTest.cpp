// The export read back by the import, both windows as they open, in the formats of several locales: the second
// database ends with the same bookings, values with quotes, commas and line breaks, custom column and group included.
#include "AdminFixture.h"

#include "admin/ExportData.h"
#include "admin/ImportData.h"
#include "core/util/VersionHistory.h"
#include "data/support/SchemaFixtures.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"

#include "support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLocale>

using namespace admin_test;

namespace {

// Each booking with its resource's name, its group head's client and every column a user sees; empty and null
// alike, as a file cannot tell them apart.
const QString kBookings = QStringLiteral(
    "select R.ResourceName, B.BookingStart, B.BookingEnd, B.Client, B.Phone, B.Email, B.Address, B.Description, "
    "B.Notes, B.Reminder, B.Owner, B.udf1Colour, H.Client from (Bookings B inner join Resources R on R.ResourceId = "
    "B.ResourceId) left join Bookings H on H.BookingId = B.GroupBookingId order by R.ResourceName, B.BookingStart");

class CsvRoundTrip : public AdminTest {
protected:
    // Each test works with two files in the test data directory: source is filled and exported,
    // and target receives the import. Each locale pass reuses both paths.
    QString source = data_test::DbPath(QStringLiteral("source.tvd"));
    QString target = data_test::DbPath(QStringLiteral("target.tvd"));

    // Runs once per test, before the locale loop, so all five passes share the same version
    // history.
    void SetUp() override { CreateVersionHistory(); }

    // A database with the two rooms and the custom column labelled Colour, open.
    void MakeDatabase(const QString& path) {
        // An ASSERT inside this void helper only leaves the helper. A failed connect still lets
        // the caller go on, but the test is already marked failed.
        MakeRoomsDatabase(path);
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
    }

    // Every booking gets the same phone, owner and description, and the description holds double
    // quotes and a comma. The custom column gets a value with a comma. A group of 0 stores a null
    // GroupBookingId. Any other group points at that booking id. For example, Book(2, ..., 2)
    // makes booking 2 its own group head, so the join in kBookings gives bookings 2 and 3 the head
    // client "\"The\" Club".
    void Book(int id, int resource, TDateTime start, TDateTime end, const QString& client, const QString& notes,
              int group = 0) {
        data::ExecuteWith(
            data.ADOConnection,
            QStringLiteral("insert into Bookings (BookingId, GroupBookingId, ResourceId, BookingStart, BookingEnd, "
                           "Client, Phone, Description, Notes, Owner, udf1Colour, Trans) values (:i, :g, :r, :s, :e, "
                           ":c, '555 0101', 'say \"hi\", then \"bye\"', :n, 'ann', 'red, green', 0)"),
            {{QStringLiteral("i"), id},
             {QStringLiteral("g"), group == 0 ? QVariant() : QVariant(group)},
             {QStringLiteral("r"), resource},
             {QStringLiteral("s"), start},
             {QStringLiteral("e"), end},
             {QStringLiteral("c"), client},
             {QStringLiteral("n"), notes}});
    }

    // Each "<null>" text that Rows puts in a row is turned into an empty string. Source and target
    // rows then compare equal whether the import wrote null or empty.
    QStringList Bookings(const QString& path) const {
        QStringList rows = Rows(path, kBookings);
        for (QString& row : rows) row.replace(QStringLiteral("<null>"), QString());
        return rows;
    }
};

TEST_F(CsvRoundTrip, TheImportReadsTheExportBackWithBothWindowsDefaults) {
    // The C locale and four named locales, each with its own date and number formats. Each pass
    // must round-trip under its own formats.
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::English, QLocale::UnitedKingdom),
                               QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Turkish, QLocale::Turkey)};
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        // Lives until the end of the iteration, so the export, the import and the comparison all
        // run under this locale.
        const testing_env::ScopedLocale formats(locale);
        MakeDatabase(source);
        // Adding a whole number to a TDateTime adds days, so booking 2 spans midnight of Dec 15 to
        // midnight of Dec 16. Booking 3 starts at 13:30:15, which checks that seconds survive the
        // file.
        const TDateTime dec14 = EncodeDate(2026, 12, 14);
        // The client holds a comma, and the notes hold a CR LF line break and double quotes. Both
        // fields must be quoted in the file to come back whole.
        Book(1, 1, dec14 + EncodeTime(9, 0, 0, 0), dec14 + EncodeTime(18, 0, 0, 0), QStringLiteral("Lee, Ann"),
             QStringLiteral("first line\r\nsecond \"line\""));
        Book(2, 2, dec14 + 1, dec14 + 2, QStringLiteral("\"The\" Club"), QStringLiteral("a,b\nc"), 2);
        Book(3, 2, dec14 + 3 + EncodeTime(13, 30, 15, 0), dec14 + 3 + EncodeTime(23, 0, 0, 0), QStringLiteral("Zoë"),
             QStringLiteral("x"), 2);
        // Rows come ordered by resource name and then start, so row 0 is booking 1 on resource 1.
        // The "|Lee, Ann|" check shows that the client arrived whole as one "|"-separated column.
        const QStringList before = Bookings(source);
        ASSERT_EQ(before.size(), 3);
        ASSERT_TRUE(before[0].contains(QStringLiteral("|Lee, Ann|"))) << before[0].toStdString();

        // The export form must offer this path by default. It is deleted first so a file left by
        // the previous locale cannot pass for this one.
        const QString file = data_test::DbPath(QStringLiteral("TavorinExport.csv"));
        QFile::remove(file);
        // The action is registered before ShowModal and runs once the form is shown. Start writes
        // the file, and Cancel closes the modal form.
        runner->OnShown<TExportForm>(QStringLiteral("ExportForm"), [&](TExportForm& form) {
            EXPECT_EQ(form.FilenameEdit->Text(), file);
            form.StartButton->Click();
            form.CancelButton->Click();
        });
        TExportForm(data, dec14).ShowModal();
        // Source is closed before the same data module connects to target.
        data.DisconnectDatabase();

        MakeDatabase(target);
        TSQLData targetLookups(data);
        // Deleted so a failure prints only this pass's import log.
        QFile::remove(data_test::DbPath(QStringLiteral("Input_log.txt")));
        QString status;
        runner->OnShown<TImportForm>(QStringLiteral("ImportForm"), [&](TImportForm& form) {
            // The import's date format defaults to the locale's short date, which is what lets it
            // read the export without any change by the user.
            EXPECT_EQ(form.DateFormatComboBox->Text(), FormatSettings.ShortDateFormat);
            form.DataFilenameEdit->SetText(file);
            form.StartButton->Click();
            // The status panel is read before OK closes the form.
            status = form.StatusBar->PanelText(1);
            form.OkButton->Click();
        });
        TImportForm(data, targetLookups).ShowModal();
        data.DisconnectDatabase();
        EXPECT_EQ(status, QStringLiteral("Records imported 3   Errors 0   Conflicts 0"))
            << data_test::FileBytes(data_test::DbPath(QStringLiteral("Input_log.txt"))).toStdString();
        EXPECT_EQ(Bookings(target), before);
        // Clears the messages of this pass so the next locale starts with none.
        testing_env::Messages().Clear();
    }
}

}  // namespace
