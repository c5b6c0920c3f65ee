// Bookings whose texts are what a careless or hostile user may type or paste (words longer than a page, thousands
// of characters, line breaks, tabs, control characters, right-to-left and combining text, emoji) printed by every
// layout over the layout database: each prints its pages, keeps its plain rows, and ends.
#include "LayoutPrint.h"

#include "booking/BookingInfoList.h"
#include "core/util/DvLists.h"
#include "data/bookings/ResourceBookings.h"
#include "data/module/DatabaseSettings.h"
#include "platform/db/ADODataSet.h"
#include "reports/RBBookingDetails.h"
#include "reports/RBClientUse.h"
#include "reports/RBDailyList.h"
#include "reports/RBDayView.h"
#include "reports/RBDurationList.h"
#include "reports/RBFindList.h"
#include "reports/RBGroupDayView.h"
#include "reports/RBTaskList.h"
#include "reports/RBUtilization.h"
#include "reports/RBWeekView.h"

#include <gtest/gtest.h>

using layout_test::At;
using layout_test::Joined;
using layout_test::Monday;

namespace {

// Texts for every text column, one booking each.
QStringList HostileTexts() {
    // Appends "wordN " until the text holds 10000 characters or more. Words 0 to 999 take 7890
    // characters, so 235 more nine-character words are needed, ending at word1234 with 10005
    // characters.
    QString description;
    for (int word = 0; description.size() < 10000; ++word) description += QStringLiteral("word%1 ").arg(word);
    // Seven texts. The test relies on their order: the second is the long description, and the
    // fifth also names a resource.
    return {
        QString(3000, QLatin1Char('W')),
        description,
        QStringLiteral("first line\nsecond line\r\nthird\rfourth\ttabbed\t\tend"),
        QStringLiteral("bell\x07 escape\x1b[31m red\x01\x02\x7f del \u0085 next \u2028 sep"),
        QStringLiteral(
            "\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 e\u0301\u0301\u0301\u0301 \u202eevil\u202c"),
        QStringLiteral("\U0001F600\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F3F3\uFE0F\u200D\U0001F308"),
        QStringLiteral("\u00ff\u00fe\u00fd\uFFFD\uFEFF\u200B\u00a0\u00ad%1").arg(QString(200, QChar(0x2588))),
    };
}

class HostileTextsTest : public layout_test::AllRoomsPrintTest {
protected:
    HostileTextsTest() {
        const QStringList texts = HostileTexts();
        for (int i = 0; i < texts.size(); ++i) {
            // Booking ids run from 300 to 306, and resources cycle 1, 2, 3.
            const int id = 300 + i;
            db.Add({id, 1 + i % 3, At(1, 9 + i), At(1, 9 + i, 45), QStringLiteral("client%1").arg(id), {}});
            // :T appears four times, while the five distinct names are bound at positions 0 to 4
            // in the order they first appear. Position 3 fills all four :T columns.
            auto update = db.connection.Engine().Prepare(
                QStringLiteral("UPDATE Bookings SET Client = :C, Phone = :P, Email = :E, Description = :T, "
                               "Address = :T, Notes = :T, Reminder = :T WHERE BookingId = :Id"));
            // The sized columns take what fits, as the booking window's edits do.
            update->Bind(0, texts[i].left(30));
            update->Bind(1, texts[i].left(20));
            update->Bind(2, texts[i].left(50));
            update->Bind(3, texts[i]);
            // The booking id goes last, to the WHERE clause.
            update->Bind(4, id);
            update->Step();
        }
        // The fifth text, cut to 40 characters, names resource 4 in the database and in the
        // printed resource list.
        booking_db::AddResource(db.connection, 4, texts[4].left(40));
        resources.Add(texts[4].left(40), 4, {});
        // A plain booking on that resource on the same day. Its client is the row every layout
        // must still print.
        db.Add({310, 4, At(1, 10), At(1, 11), QStringLiteral("Plain"), {}});
    }

    // Every page printed, and the plain booking of the same day printed too.
    void ExpectPrinted(const QList<QStringList>& pages, const QString& plain) {
        ASSERT_FALSE(pages.isEmpty());
        // Fewer than 200 pages bounds how far long texts may spread, so a layout that never
        // finishes fails here.
        EXPECT_LT(pages.size(), 200);
        const QStringList lines = Joined(pages);
        // On failure, the first 40 printed lines are shown.
        EXPECT_FALSE(lines.filter(plain).isEmpty()) << qPrintable(lines.mid(0, 40).join('\n'));
    }

    TDatabaseSettings settings;
};

TEST_F(HostileTextsTest, TheListLayoutsPrintThemAndTheirPlainRows) {
    {
        SCOPED_TRACE("daily list");
        TRBDailyListForm form(db.connection);
        Prepare(form);
        form.SetResources(&resources);
        form.SetStartDate(Monday() + 1);
        form.SetEndDate(Monday() + 2);
        form.LoadBookings();
        ExpectPrinted(Print(form), QStringLiteral("Plain"));
        // The reminder list is checked for a row other than the plain booking.
        form.SetReminderList(true);
        form.LoadBookings();
        ExpectPrinted(Print(form), QStringLiteral("Call ahead"));
    }
    {
        SCOPED_TRACE("duration list");
        TRBDurationListForm form(db.connection);
        form.SetResources(&resources);
        form.SetStartDate(Monday() + 1);
        form.SetStartTime(0);
        form.SetEndDate(Monday() + 2);
        form.SetEndTime(0);
        Prepare(form);
        // The duration layout prints through its own PrintReport, and the printed pages are
        // collected by PrintWith.
        ExpectPrinted(PrintWith([&form] { form.PrintReport(); }), QStringLiteral("Plain"));
    }
    {
        SCOPED_TRACE("client use");
        TRBClientUseForm form(db.connection, &settings);
        form.SetResources(&resources);
        form.SetStartDateTime(Monday() + 1);
        form.SetEndDateTime(Monday() + 2);
        Prepare(form);
        form.LoadData();
        ExpectPrinted(PrintWith([&form] { form.PrintReport(); }), QStringLiteral("Plain"));
    }
    {
        SCOPED_TRACE("utilization");
        TRBUtilizationForm form(db.connection, &settings);
        form.SetResources(&resources);
        form.SetStartDate(Monday() + 1);
        form.SetEndDate(Monday() + 2);
        form.SetStartTime(0);
        form.SetEndTime(0);
        Prepare(form);
        form.LoadStatistics();
        // The utilization layout is checked for a resource name, not for a booking's client.
        ExpectPrinted(PrintWith([&form] { form.PrintReport(); }), QStringLiteral("Room A"));
    }
}

TEST_F(HostileTextsTest, TheTimeGridsPrintThemAndTheirPlainBookings) {
    TResourceBookings bookings;
    bookings.SetConnection(&db.connection);
    // Bookings are loaded for the one day that holds all the hostile bookings, within the 8:00 to
    // 18:00 window.
    ASSERT_TRUE(
        bookings.LoadDays(resources, 30, Monday() + 1, Monday() + 1, EncodeTime(8, 0, 0, 0), EncodeTime(18, 0, 0, 0)));
    {
        SCOPED_TRACE("day view");
        TRBDayViewForm form;
        Prepare(form);
        form.SetBookings(&bookings);
        form.SetDates({Monday() + 1});
        ExpectPrinted(Print(form), QStringLiteral("Plain"));
    }
    {
        SCOPED_TRACE("group day view");
        TRBGroupDayViewForm form;
        Prepare(form);
        form.SetBookings(&bookings);
        form.SetDates({Monday() + 1});
        form.SetGroupName(QStringLiteral("Everyone"));
        ExpectPrinted(Print(form), QStringLiteral("Plain"));
    }
    {
        SCOPED_TRACE("week view");
        TResourceBookings week;
        week.SetConnection(&db.connection);
        // The week view needs all seven days from Monday loaded.
        ASSERT_TRUE(
            week.LoadDays(resources, 30, Monday(), Monday() + 6, EncodeTime(8, 0, 0, 0), EncodeTime(18, 0, 0, 0)));
        TRBWeekViewForm form;
        Prepare(form);
        form.SetBookings(&week);
        form.SetFirstDayOfWeek(2);
        ExpectPrinted(Print(form), QStringLiteral("Plain"));
    }
}

TEST_F(HostileTextsTest, TheDetailsSearchResultsAndTaskListPrintThemWhole) {
    {
        SCOPED_TRACE("booking details");
        TBookingInfoList list(db.connection, nullptr, nullptr);
        // Only the hostile bookings are loaded, one query per id. The plain booking 310 is not
        // among them, so the check looks for a description word instead.
        for (int id = 300; id < 300 + HostileTexts().size(); ++id) {
            TADOQuery row;
            row.SetConnection(&db.connection);
            row.SQL.SetText(QStringLiteral("SELECT * FROM Bookings WHERE BookingId = %1").arg(id));
            row.Open();
            list.LoadFromDataSet(row);
        }
        TRBBookingDetailsForm layout(nullptr, nullptr);
        layout.SetList(&list);
        layout.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        // The printer name and device are set before Print, so output goes to the test printer
        // rather than the screen.
        layout.Report->SetDeviceType(QStringLiteral("Printer"));
        const QList<QStringList> pages = PrintWith([&layout] { layout.Report->Print(); });
        // word1234 is the description's last word, as worked out where the description is built.
        ExpectPrinted(pages, QStringLiteral("word1234"));
        // The description's last word, past the first pages, is there too.
        EXPECT_FALSE(
            Joined(pages)
                .filter(QStringLiteral("word%1").arg(HostileTexts()[1].split(' ', Qt::SkipEmptyParts).size() - 1))
                .isEmpty());
    }
    {
        SCOPED_TRACE("search results");
        TDvIntegerList ids;
        for (int id = 300; id < 300 + HostileTexts().size(); ++id) ids.Add(id);
        // The plain booking is added after the seven hostile ids, so the search list holds eight
        // bookings.
        ids.Add(310);
        TRBFindListForm layout(db.connection);
        layout.SetBookingIds(&ids);
        layout.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        layout.SetDeviceType(QStringLiteral("Printer"));
        ExpectPrinted(PrintWith([&layout] { layout.PrintReport(); }), QStringLiteral("Plain"));
    }
    {
        SCOPED_TRACE("task list");
        for (const QString& text : HostileTexts()) {
            auto insert =
                db.connection.Engine().Prepare(QStringLiteral("INSERT INTO Tasks (PercentCompleted, Priority, Subject, "
                                                              "Assignee, Description) VALUES (50, 2, :S, :A, :D)"));
            // Subject and assignee are cut to 50 and 20 characters; the description is stored
            // whole.
            insert->Bind(0, text.left(50));
            insert->Bind(1, text.left(20));
            insert->Bind(2, text);
            insert->Step();
        }
        db.connection.Execute(QStringLiteral(
            "INSERT INTO Tasks (PercentCompleted, Priority, Subject, Assignee) VALUES (100, 1, 'Plain task', 'Kim')"));
        TRBTaskListForm layout;
        layout.ADOQuery.SetConnection(&db.connection);
        // Ordering by TaskId puts the plain task after all the hostile ones.
        layout.ADOQuery.SQL.SetText(QStringLiteral("select * from Tasks order by TaskId"));
        layout.ADOQuery.Open();
        layout.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        layout.Report->SetDeviceType(QStringLiteral("Printer"));
        ExpectPrinted(PrintWith([&layout] { layout.PrintReport(); }), QStringLiteral("Plain task"));
    }
}

}  // namespace
