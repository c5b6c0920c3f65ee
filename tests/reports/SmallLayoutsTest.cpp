// The layouts other windows print through, over the layout database, printed to the test catalogue's printer and
// read back from the PDF: the booking details of one booking and of merged group bookings with their switches
// and custom-field labels, and the search results' statement.
#include "LayoutPrint.h"

#include "booking/BookingInfoList.h"
#include "core/util/DvLists.h"
#include "data/bookings/UDFField.h"
#include "platform/db/ADODataSet.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/viewer/ppViewr.h"
#include "reports/RBBookingDetails.h"
#include "reports/RBFindList.h"
#include "reports/RBPrintPreview.h"

#include <gtest/gtest.h>

using layout_test::At;

namespace {

class SmallLayoutsTest : public layout_test::LayoutPrintTest {
protected:
    SmallLayoutsTest() {
        // Bookings 7 and 8: the same details on two days, as a repeated group booking holds them.
        for (int id : {7, 8}) db.Add({id, 2, At(id - 6, 9), At(id - 6, 10), QStringLiteral("Choir"), {}});
        db.connection.Execute(
            QStringLiteral("UPDATE Bookings SET Description = 'Rehearsal', Phone = '555 0101', Notes = 'Piano' "
                           "WHERE BookingId IN (7, 8)"));
    }

    // The list of the bookings, in the order given.
    void Fill(TBookingInfoList& list, std::initializer_list<int> ids) {
        for (int id : ids) {
            TADOQuery row;
            row.SetConnection(&db.connection);
            row.SQL.SetText(QStringLiteral("SELECT * FROM Bookings WHERE BookingId = %1").arg(id));
            row.Open();
            list.LoadFromDataSet(row);
        }
    }

    // The lines of the report printed on the catalogue's printer.
    QStringList Print(TppReport& report) {
        report.PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        report.SetDeviceType(QStringLiteral("Printer"));
        return layout_test::Joined(PrintWith([&report] { report.Print(); }));
    }
};

TEST_F(SmallLayoutsTest, MergedGroupBookingsPrintTheirDatesAndIdsUnderTheGroupId) {
    TBookingInfoList list(db.connection, nullptr, nullptr);
    Fill(list, {7, 8});
    ASSERT_EQ(list.Count(), 1);
    TRBBookingDetailsForm layout(nullptr, nullptr);
    layout.SetList(&list);
    layout.GroupBookingId = 7;
    const QStringList lines = Print(*layout.Report);
    const QString text = lines.join('\n');
    // Without custom fields both custom-field labels are empty, and their rows print nothing.
    const QStringList expected{"Booking Details Group Id: 7",
                               "Resource: Room B - about Room B",
                               "Dates: Dec 08 2026, 9:00 am to 10:00 am Id: 7",
                               "Dec 09 2026, 9:00 am to 10:00 am Id: 8",
                               "Client: Choir",
                               "Phone: 555 0101",
                               "Description: Rehearsal",
                               "Notes: Piano",
                               "Reminder:",
                               "Resource: Notes:",
                               "Resource: Features:"};
    EXPECT_EQ(lines, expected) << qPrintable(text);
    EXPECT_EQ(layout.UDF1Label->Caption(), QString());
    EXPECT_EQ(layout.UDF2Label->Caption(), QString());
}

TEST_F(SmallLayoutsTest, TheDetailsLoadedFromTheirOwnTemplatePrintTheSamePages) {
    TBookingInfoList list(db.connection, nullptr, nullptr);
    Fill(list, {7, 8});
    TRBBookingDetailsForm layout(nullptr, nullptr);
    layout.SetList(&list);
    layout.GroupBookingId = 7;
    layout_test::ExpectSamePagesThroughTemplates(*layout.Report, output.path());
}

TEST_F(SmallLayoutsTest, TheLastShownDetailPrintsAllItsLinesAsTheOnesAboveDo) {
    db.connection.Execute(
        QStringLiteral("UPDATE Bookings SET Description = 'Rehearsal' || char(13) || char(10) || 'Concert', "
                       "Notes = 'Piano' || char(13) || char(10) || 'Chairs' || char(13) || char(10) || 'Stands' "
                       "WHERE BookingId = 7"));
    TBookingInfoList list(db.connection, nullptr, nullptr);
    Fill(list, {7});
    TRBBookingDetailsForm layout(nullptr, nullptr);
    layout.SetList(&list);
    layout.SetShowReminder(false);
    layout.SetShowResourceNotes(false);
    layout.SetShowResourceFeatures(false);
    const QStringList lines = Print(*layout.Report);
    // Notes is the last region shown: nothing shifts below it, and it still grows with its lines.
    EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("Description: Rehearsal"))),
              (QStringList{"Description: Rehearsal", "Concert", "Notes: Piano", "Chairs", "Stands"}))
        << qPrintable(lines.join('\n'));
}

TEST_F(SmallLayoutsTest, OneBookingPrintsItsIdAndTheSwitchesHideTheirRegions) {
    TUDFField colour;
    colour.Caption = QStringLiteral("Colour");
    TBookingInfoList list(db.connection, nullptr, nullptr);
    Fill(list, {7, 1});
    TRBBookingDetailsForm layout(&colour, nullptr);
    layout.SetList(&list);
    layout.SetShowPhone(false);
    layout.SetShowNotes(false);
    layout.SetShowReminder(true);
    const QStringList lines = Print(*layout.Report);
    const QString text = lines.join('\n');
    EXPECT_EQ(lines.value(0), QStringLiteral("Booking Details Id: 7")) << qPrintable(text);
    EXPECT_EQ(lines.filter(QStringLiteral("Booking Details Id: ")).size(), 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("Client: Choir"))) << qPrintable(text);
    EXPECT_TRUE(lines.contains(QStringLiteral("Description: Rehearsal")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Colour:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Reminder:")));
    EXPECT_TRUE(lines.filter(QStringLiteral("Phone")).isEmpty());
    EXPECT_FALSE(lines.contains(QStringLiteral("Notes: Piano")));
    EXPECT_TRUE(lines.filter(QStringLiteral("Piano")).isEmpty());
    // The right and bottom margins are an inch.
    EXPECT_NEAR(layout.HeaderBorder->Width(), 8.5 - 0.25 - 1, 0.01);
}

// No page of the details shows the page count: printed, they are laid out in one pass, page for page as two
// passes lay them out, while the preview still counts its pages first.
TEST_F(SmallLayoutsTest, PrintedDetailsAreLaidOutOnceAsTwoPassesLayThemOut) {
    TBookingInfoList list(db.connection, nullptr, nullptr);
    Fill(list, {1, 2, 3, 4, 7});
    TRBBookingDetailsForm layout(nullptr, nullptr);
    layout.SetList(&list);
    layout.SetNewPagePerBooking(true);
    layout.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
    layout.Report->SetDeviceType(QStringLiteral("Printer"));
    layout.Report->SetPassSetting(psTwoPass);
    const QList<QStringList> twoPasses = PrintWith([&layout] { layout.Report->Print(); });
    const QList<QStringList> printed = PrintWith([&layout] { layout.PrintReport(); });
    EXPECT_EQ(layout.Report->RunPassSetting(), psOnePass);
    ASSERT_EQ(printed.size(), 5);
    EXPECT_EQ(printed, twoPasses);

    RBPrintPreviewRegistration registration;
    layout.Report->SetDeviceType(QStringLiteral("Screen"));
    layout.Report->SetModalPreview(false);
    layout.PrintReport();
    auto* previewer = dynamic_cast<TRBPrintPreview*>(layout.Report->PreviewForm());
    ASSERT_NE(previewer, nullptr);
    EXPECT_EQ(layout.Report->RunPassSetting(), psTwoPass);
    previewer->FormWindow()->spbPreviewLastClick();
    EXPECT_EQ(previewer->FormWindow()->Viewer().GetAbsolutePageNo(), 5);
    EXPECT_EQ(layout.Report->GetPageCount(), 5);
    previewer->FormWindow()->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SmallLayoutsTest, TheSearchResultsReadTheBookingsOfTheirIds) {
    TDvIntegerList ids;
    for (int id : {4, 1}) ids.Add(id);
    TRBFindListForm layout(db.connection);
    layout.SetBookingIds(&ids);
    EXPECT_EQ(layout.BookingsSql().split(QStringLiteral("\r\n")),
              (QStringList{"select [Resources].ResourceName, [Resources].ResourceName, [Bookings].*",
                           "from [Resources], [Bookings]", "where [Resources].ResourceId = [Bookings].ResourceId",
                           "   and (", " [Bookings].BookingId = 4", "   or  [Bookings].BookingId = 1", "   )"}));
    layout.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
    layout.SetDeviceType(QStringLiteral("Printer"));
    const QList<QStringList> pages = PrintWith([&layout] { layout.PrintReport(); });
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].mid(0, 2), (QStringList{"Booking Summary", "Start End Resource Client Description"}));
    EXPECT_EQ(pages[0].size(), 4);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Dec 07 26 09:00 10:30 Room A Smith booking 1")))
        << qPrintable(pages[0].join('\n'));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Dec 08 26 08:30 09:00 Room C Jones booking 4")));
}

TEST_F(SmallLayoutsTest, TheSearchResultsLoadedFromTheirOwnTemplatePrintTheSamePages) {
    TDvIntegerList ids;
    for (int id : {4, 1, 7}) ids.Add(id);
    TRBFindListForm layout(db.connection);
    layout.SetBookingIds(&ids);
    layout.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
    layout.SetDeviceType(QStringLiteral("Printer"));
    // The bookings are read when the layout prints.
    ASSERT_EQ(PrintWith([&layout] { layout.PrintReport(); }).size(), 1);
    layout_test::ExpectSamePagesThroughTemplates(*layout.Report, output.path());
}

// The bookings are read a span of ids at a time (one id, then eight): ids given out of order, twice, or of a booking
// that is gone print each booking there is once, in the order of the ids, across the spans' edges; ids given in
// order already, one twice, print the same, and so do ids in order each once, handed to the pages in batches that
// end inside a span, on the last id or past it.
TEST_F(SmallLayoutsTest, TheSearchResultsPrintEachFoundBookingOnceInTheOrderOfItsId) {
    const struct {
        std::vector<int> found;
        int batch;
    } cases[] = {
        {{8, 4, 99, 1, 4, 7, 2, 3, 5, 6}, 4096}, {{1, 2, 3, 4, 4, 5, 6, 7, 8, 99}, 4096},
        {{1, 2, 3, 4, 5, 6, 7, 8, 99}, 4096},    {{1, 2, 3, 4, 5, 6, 7, 8, 99}, 1},
        {{1, 2, 3, 4, 5, 6, 7, 8, 99}, 8},       {{1, 2, 3, 4, 5, 6, 7, 8, 99}, 9},
        {{1, 2, 3, 4, 5, 6, 7, 8, 99}, 10},      {{2, 1, 3, 4, 5, 6, 7, 8, 99}, 1},
    };
    for (const auto& c : cases) {
        TDvIntegerList ids;
        for (const int id : c.found) ids.Add(id);
        TRBFindListForm layout(db.connection);
        layout.SetBookingIds(&ids);
        layout.SetIdBatch(c.batch);
        layout.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        layout.SetDeviceType(QStringLiteral("Printer"));
        const QList<QStringList> pages = PrintWith([&layout] { layout.PrintReport(); });
        ASSERT_EQ(pages.size(), 1);
        const QStringList lines = pages[0].mid(2);
        const QStringList expected{"booking 1", "booking 2", "booking 3", "booking 4",
                                   "booking 5", "booking 6", "Rehearsal", "Rehearsal"};
        ASSERT_EQ(lines.size(), expected.size()) << c.batch << qPrintable(pages[0].join('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].endsWith(expected[i])) << c.batch << qPrintable(lines[i]);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Dec 07 26 22:00 Dec 09 26 02:00 Room B smith")))
            << qPrintable(lines[1]);
    }
}

TEST_F(SmallLayoutsTest, AStaticDetailBandOfTheSearchResultsKeepsItsHeightAndPrintsEachBookingOnItsOwnRow) {
    TDvIntegerList ids;
    for (int id : {4, 1}) ids.Add(id);
    TRBFindListForm layout(db.connection);
    layout.SetBookingIds(&ids);
    // Built in the layout's loading scope, the row height is still 0.21 inch.
    EXPECT_EQ(layout.DetailBand->mmHeight(), 5334);
    EXPECT_EQ(layout.FooterBand->mmHeight(), 7620);
    layout.DetailBand->SetPrintHeight(phStatic);
    layout.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
    layout.SetDeviceType(QStringLiteral("Printer"));
    const QList<QStringList> pages = PrintWith([&layout] { layout.PrintReport(); });
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].mid(2, 2), (QStringList{"Dec 07 26 09:00 10:30 Room A Smith booking 1",
                                               "Dec 08 26 08:30 09:00 Room C Jones booking 4"}))
        << qPrintable(pages[0].join('\n'));
}

}  // namespace
