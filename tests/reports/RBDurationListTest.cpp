// The duration list over the layout database, printed through the print dialog and read back from the PDF: one
// line per booking with its full start and end, the title, descriptions, and the empty list.
#include "LayoutPrint.h"

#include "platform/db/ADODataSet.h"
#include "reports/RBDurationList.h"

using layout_test::Monday;

namespace {

class RBDurationListTest : public layout_test::AllRoomsPrintTest {
protected:
    // All day from the first to the last day after Monday 7 December 2026.
    TRBDurationListForm& Layout(int firstDay, int lastDay) {
        form.emplace(db.connection);
        form->SetResources(&resources);
        form->SetStartDate(Monday() + firstDay + 0.3);
        form->SetStartTime(0);
        form->SetEndDate(Monday() + lastDay + 1);
        form->SetEndTime(0);
        Prepare(*form);
        return *form;
    }

    QList<QStringList> Print() {
        return PrintWith([this] { form->PrintReport(); });
    }

    std::optional<TRBDurationListForm> form;
};

TEST_F(RBDurationListTest, TheLayoutLoadedFromItsOwnTemplatePrintsTheSamePages) {
    Layout(1, 1);
    layout_test::ExpectSamePagesThroughTemplates(*form->Report, output.path());
}

TEST_F(RBDurationListTest, EachBookingIsOneLineWithItsFullStartAndEnd) {
    Layout(1, 1);
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 1);
    const QStringList expected{
        QStringLiteral("Duration Bookings for all resources, Dec 08 2026"),
        QStringLiteral("Start End Resource Client"),
        // From the day before the report to the day after it.
        QStringLiteral("Dec 07 26 10:00 pm Dec 09 26 2:00 am Room B smith"),
        // Within one day: the end is a time only.
        QStringLiteral("Dec 08 26 8:30 am 9:00 am Room C Jones"),
        QStringLiteral("Dec 08 26 8:00 pm Dec 09 26 12:00 am Room A O\"Neil"),
    };
    EXPECT_EQ(pages[0], expected);
    PagePicture(1, 80, QStringLiteral("duration-list-page"));
}

// The rows held for a print's two passes are not given to the next print: a booking changed in between prints
// changed.
TEST_F(RBDurationListTest, ABookingChangedAfterAPrintPrintsChangedTheNextTime) {
    Layout(1, 1);
    EXPECT_TRUE(Print().value(0).contains(QStringLiteral("Dec 08 26 8:30 am 9:00 am Room C Jones")));
    db.connection.Execute(QStringLiteral("UPDATE Bookings SET Client = \"Parker\" WHERE BookingId = 4"));
    const QStringList again = Print().value(0);
    EXPECT_TRUE(again.contains(QStringLiteral("Dec 08 26 8:30 am 9:00 am Room C Parker")))
        << qPrintable(again.join('\n'));
    EXPECT_EQ(again.filter(QStringLiteral("Jones")).size(), 0);
}

// Read a span of days at a time, the lines are those of one statement over the whole list: none lost at a span's
// edge or taken twice, the booking from before the list included once.
TEST_F(RBDurationListTest, ReadASpanAtATimeTheLinesAreThoseOfTheWholeList) {
    TRBDurationListForm& layout = Layout(-3, 9);
    QStringList spans;
    for (const TDurationRow& row : layout.Rows())
        spans << QStringLiteral("%1 %2 %3").arg(row.BookingStart).arg(row.ResourceName, row.Client);
    TADOQuery whole;
    whole.SetConnection(&db.connection);
    whole.ParamCheck = false;
    whole.SQL.SetText(layout.BookingsSql());
    whole.Open();
    QStringList once;
    for (; !whole.Eof(); whole.Next())
        once << QStringLiteral("%1 %2 %3")
                    .arg(whole.FieldByName(QStringLiteral("BookingStart")).AsDateTime())
                    .arg(whole.FieldByName(QStringLiteral("ResourceName")).AsString(),
                         whole.FieldByName(QStringLiteral("Client")).AsString());
    EXPECT_GE(once.size(), 3);
    EXPECT_EQ(spans, once);
}

// Half the file's resources or more are read by one range of starts, fewer by a range for each resource: the lines
// are the same either way, ties in every key in the order of their ids, a span's edges and the booking from before
// the list kept.
TEST_F(RBDurationListTest, TheLinesAreTheSameWhicheverIndexReachesTheBookings) {
    resources.Clear();
    layout_test::LayoutDatabase::Rooms(resources, {1, 3});
    // Alike in start, end and resource, added in the reverse order of their ids; one ending as the list starts,
    // one starting as the day after it does.
    for (const int id : {12, 11, 10})
        db.Add({id, 3, layout_test::At(1, 9), layout_test::At(1, 10), QStringLiteral("Tie %1").arg(id), {}});
    db.Add({13, 1, layout_test::At(-1, 8), layout_test::At(0, 0), QStringLiteral("Ended"), {}});
    db.Add({14, 1, layout_test::At(3, 0), layout_test::At(3, 1), QStringLiteral("After"), {}});
    const auto lines = [this] {
        QStringList read;
        for (const TDurationRow& row : Layout(0, 2).Rows())
            read << QStringLiteral("%1 %2 %3").arg(row.BookingStart).arg(row.ResourceName, row.Client);
        return read;
    };
    // Two of four rooms: half the file's.
    booking_db::AddResource(db.connection, 4, QStringLiteral("Room D"));
    const QStringList byStarts = lines();
    EXPECT_TRUE(form->BookingsSql().contains(QStringLiteral("+[Bookings].ResourceId")));
    const QStringList ties{QStringLiteral("%1 Room C Tie 10").arg(layout_test::At(1, 9)),
                           QStringLiteral("%1 Room C Tie 11").arg(layout_test::At(1, 9)),
                           QStringLiteral("%1 Room C Tie 12").arg(layout_test::At(1, 9))};
    EXPECT_EQ(byStarts.mid(byStarts.indexOf(ties[0]), 3), ties) << qPrintable(byStarts.join('\n'));
    EXPECT_EQ(byStarts.filter(QStringLiteral("After")).size(), 0);
    EXPECT_EQ(byStarts.filter(QStringLiteral("Room B")).size(), 0);

    // One room more makes the two chosen fewer than half.
    booking_db::AddResource(db.connection, 5, QStringLiteral("Room E"));
    const QStringList byResources = lines();
    EXPECT_FALSE(form->BookingsSql().contains(QStringLiteral("+[Bookings].ResourceId")));
    EXPECT_EQ(byResources, byStarts);
}

TEST_F(RBDurationListTest, TitleTimesAndDescriptionsFollowTheSetup) {
    auto description =
        db.connection.Engine().Prepare(QStringLiteral("UPDATE Bookings SET Description = :Text WHERE BookingId = 4"));
    description->Bind(0, QStringLiteral("one\r\ntwo"));
    description->Step();
    setup.PrintDescription = true;
    setup.CompressDescription = true;
    setup.DisplayAs24Hour = true;
    setup.DateSettings.AllDay = false;
    setup.DateSettings.ToMidnight = true;
    setup.SortBy = QStringLiteral("Resource");
    Layout(0, 2).SetStartTime(EncodeTime(8, 0, 0, 0));
    const QStringList lines = layout_test::Joined(Print());
    EXPECT_EQ(lines.value(0),
              QStringLiteral("Duration Bookings for all resources, Dec 07 2026 to Dec 09 2026, 08:00 - 24:00"));
    EXPECT_EQ(lines.value(1), QStringLiteral("Start End Resource Client Description"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Dec 08 26 08:30 09:00 Room C Jones one two")))
        << qPrintable(lines.join('\n'));
    // By day, then resource.
    EXPECT_EQ(lines.mid(2, 2), (QStringList{"Dec 07 26 09:00 10:30 Room A Smith booking 1",
                                            "Dec 07 26 22:00 Dec 09 26 02:00 Room B smith booking 2"}));
}

TEST_F(RBDurationListTest, AnEmptyListPrintsNoBookingsOnlyWhenEmptyDatesAreShown) {
    resources.Clear();
    layout_test::LayoutDatabase::Rooms(resources, {3});
    Layout(7, 7);
    form->PrintReport();
    ExpectNothingToPrint(beeps);

    setup.ShowEmptyDates = true;
    Layout(7, 7);
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], (QStringList{"Duration Bookings for all resources, Dec 14 2026", "Start End Resource Client",
                                     "No Bookings"}));
}

TEST_F(RBDurationListTest, AListOfFifteenHundredResourcesPrints) {
    resources.Clear();
    for (int id = 1; id <= 1500; ++id) resources.Add(QStringLiteral("R%1").arg(id), id, {});
    Layout(7, 8);
    const QStringList lines = layout_test::Joined(Print());
    EXPECT_TRUE(lines.contains(QStringLiteral("Dec 14 26 8:00 pm Dec 16 26 7:00 am Room A Night shift")))
        << qPrintable(lines.join('\n'));
}

}  // namespace
