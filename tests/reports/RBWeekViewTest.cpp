// The week view over the layout database, loaded over whole weeks as the report chooser loads it, printed through
// the print dialog to the test catalogue's printer and read back from the PDF: the day columns in either week
// order, the day-of-week filter, several weeks and resources, cell colours and texts, row heights, shrinking the
// fonts, the field names, and what it says when there is nothing to print.
#include "LayoutPrint.h"

#include "data/bookings/ResourceBookings.h"
#include "grids/BookingGrid.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reportengine/support/PageDump.h"
#include "reportengine/viewer/ppViewr.h"
#include "reports/RBPrintPreview.h"
#include "reports/RBWeekView.h"
#include "reports/ReportSetup.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QImage>

using layout_test::At;
using layout_test::Monday;
using testing_env::PdfWord;

// Named: the test programs are built as unity sources.
namespace week_view_test {

constexpr double kPoints = 72;
constexpr double kPixels = 96;
// The design's quarter-inch margins, in points.
constexpr double kMargin = 18;

class RBWeekViewTest : public layout_test::LayoutPrintTest {
protected:
    RBWeekViewTest() {
        layout_test::LayoutDatabase::Rooms(resources, {1, 2});
        bookings.SetConnection(&db.connection);
    }

    // Loads the weeks that hold first and last on a grid whose weeks begin on firstDayOfWeek, from 08:00 to
    // 14:00 in slots of slotMinutes, as the chooser does, and makes the layout over them.
    TRBWeekViewForm& Layout(int firstDayOfWeek, TDateTime first, TDateTime last, int slotMinutes = 30,
                            TDateTime start = EncodeTime(8, 0, 0, 0), TDateTime end = EncodeTime(14, 0, 0, 0)) {
        TWeekGridInfo from;
        TWeekGridInfo to;
        from.SetFirstDayOfWeek(firstDayOfWeek);
        to.SetFirstDayOfWeek(firstDayOfWeek);
        from.ComputeWeekRange(first);
        to.ComputeWeekRange(last);
        return LayoutOver(firstDayOfWeek, from.FirstDate, to.LastDate, slotMinutes, start, end);
    }

    TRBWeekViewForm& LayoutOver(int firstDayOfWeek, TDateTime first, TDateTime last, int slotMinutes, TDateTime start,
                                TDateTime end) {
        const bool loaded = bookings.LoadDays(resources, slotMinutes, first, last, start, end);
        if (resources.GetCount() > 0) {
            EXPECT_TRUE(loaded);
        }
        form.emplace();
        Prepare(*form);
        form->SetBookings(&bookings);
        form->SetFirstDayOfWeek(firstDayOfWeek);
        return *form;
    }

    QList<QStringList> Print() { return LayoutPrintTest::Print(*form); }

    // The left and right edge of the day column at the position, in points on the page.
    std::pair<double, double> ColumnEdges(size_t position) const {
        const TppShape& border = *form->DayTextBorders[position];
        const double left = kMargin + border.spLeft() * kPoints / kPixels;
        return {left, left + border.spWidth() * kPoints / kPixels};
    }

    static QRectF Find(const QList<PdfWord>& words, const QString& text) {
        for (const PdfWord& word : words)
            if (word.text == text) return word.box;
        ADD_FAILURE() << "no word " << text.toStdString();
        return {};
    }

    TResourceList resources;
    TResourceBookings bookings;
    std::optional<TRBWeekViewForm> form;
};

TEST_F(RBWeekViewTest, TheLayoutLoadedFromItsOwnTemplatePrintsTheSamePages) {
    Layout(1, Monday() + 2, Monday() + 9);
    layout_test::ExpectSamePagesThroughTemplates(*form->Report, output.path());
}

TEST_F(RBWeekViewTest, TheDayColumnsFollowTheWeekOrderOfTheGrid) {
    const struct {
        int firstDayOfWeek;
        const char* title;
        const char* headings;
        // Position of Monday's column, where Smith's 9:00 booking stands.
        size_t monday;
    } cases[] = {
        {1, "Room A Dec 07 - Dec 13 2026",
         "Time Mon Dec 07 Tue Dec 08 Wed Dec 09 Thr Dec 10 Fri Dec 11 Sat Dec 12 Sun Dec 13", 0},
        {7, "Room A Dec 06 - Dec 12 2026",
         "Time Sun Dec 06 Mon Dec 07 Tue Dec 08 Wed Dec 09 Thr Dec 10 Fri Dec 11 Sat Dec 12", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstDayOfWeek);
        Layout(c.firstDayOfWeek, Monday() + 2, Monday() + 2);
        const QList<QStringList> pages = Print();
        ASSERT_EQ(pages.size(), 2) << "one week of two rooms";
        const QStringList& lines = pages[0];
        ASSERT_GE(lines.size(), 14);
        EXPECT_EQ(lines[0], QLatin1String(c.title));
        EXPECT_EQ(lines[1], QLatin1String(c.headings));
        EXPECT_EQ(lines[2], QStringLiteral("8:00 am"));
        EXPECT_EQ(lines[4], QStringLiteral("9:00 Smith"));
        EXPECT_EQ(lines[10], QStringLiteral("12:00 pm"));
        EXPECT_EQ(lines.last(), QStringLiteral("1:30"));
        EXPECT_TRUE(pages[1][0].startsWith(QStringLiteral("Room B "))) << qPrintable(pages[1][0]);
        const QRectF smith = Find(testing_env::PdfPageWords(pdf, 1), QStringLiteral("Smith"));
        const auto [left, right] = ColumnEdges(c.monday);
        EXPECT_GT(smith.left(), left);
        EXPECT_LT(smith.right(), right);
    }
}

TEST_F(RBWeekViewTest, FilteredWeekdaysTakeNoRoomAndPrintNoBookings) {
    db.Add({7, 1, At(5, 10), At(5, 11), QStringLiteral("Weekend"), {}});
    Layout(1, Monday(), Monday());
    ASSERT_EQ(layout_test::Joined(Print()).filter(QStringLiteral("Weekend")).size(), 1);

    // The same form prints again with the filter on: its columns are reused, the weekend's hidden.
    setup.DowFilter = true;
    setup.DowFilterMon = setup.DowFilterTue = setup.DowFilterWed = setup.DowFilterThr = setup.DowFilterFri = true;
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0][1], QStringLiteral("Time Mon Dec 07 Tue Dec 08 Wed Dec 09 Thr Dec 10 Fri Dec 11"));
    EXPECT_EQ(layout_test::Joined(pages).filter(QStringLiteral("Weekend")).size(), 0);
    EXPECT_EQ(layout_test::Joined(pages).filter(QStringLiteral("Smith")).size(), 1) << "printed once, not twice";

    const int time = form->TimeLabelBorder->spWidth();
    const int printable = 8 * 96;
    const int column = qRound((printable - time) / 5.0) - 1;
    int x = time - 1;
    for (size_t p = 0; p < 5; ++p) {
        EXPECT_TRUE(form->DayTexts[p]->Visible());
        EXPECT_EQ(form->DayLabelBorders[p]->spLeft(), x);
        EXPECT_EQ(form->DayLabelBorders[p]->spWidth(), column + 1);
        EXPECT_EQ(form->DayTextBorders[p]->spWidth(), column + 1);
        x += column;
    }
    // Each column is a pixel short of its share, so that neighbours share their border line.
    EXPECT_LE(x + 1, printable);
    EXPECT_GE(x + 1, printable - 5 - 3) << "the five columns fill the width";
    for (size_t p = 5; p < 7; ++p) EXPECT_FALSE(form->DayLabelBorders[p]->Visible() || form->DayTexts[p]->Visible());
    const auto [left, right] = ColumnEdges(4);
    EXPECT_NEAR(right, kMargin + 8 * kPoints, 8 * kPoints / kPixels);
    EXPECT_GT(Find(testing_env::PdfPageWords(pdf, 1), QStringLiteral("Fri")).left(), left);
}

TEST_F(RBWeekViewTest, EveryResourceGetsAPageForEveryWeek) {
    // Ten days from a Wednesday: the chooser widens them to the Monday before and the Sunday after.
    Layout(1, Monday() + 2, Monday() + 11);
    int given = -1;
    form->Report->OnEndPage = [&](reportengine::EngineObject*) { given = form->Report->PageCountFirst(); };
    QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 4);
    EXPECT_EQ(given, 4) << "a page a resource and week, known before the run";
    const char* titles[] = {"Room A Dec 07 - Dec 13 2026", "Room A Dec 14 - Dec 20 2026", "Room B Dec 07 - Dec 13 2026",
                            "Room B Dec 14 - Dec 20 2026"};
    for (int page = 0; page < 4; ++page) EXPECT_EQ(pages[page][0], QLatin1String(titles[page]));
    EXPECT_EQ(pages[1][1], QStringLiteral("Time Mon Dec 14 Tue Dec 15 Wed Dec 16 Thr Dec 17 Fri Dec 18 Sat Dec 19 "
                                          "Sun Dec 20"));
    EXPECT_EQ(pages[1][2], QStringLiteral("8:00 am Night shift")) << "Tuesday of the night shift";
    EXPECT_EQ(pages[3].filter(QStringLiteral("Night shift")).size(), 0);

    // A window short of a whole week leaves the missing days' columns empty.
    LayoutOver(1, Monday(), Monday() + 5, 30, EncodeTime(8, 0, 0, 0), EncodeTime(14, 0, 0, 0));
    pages = Print();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0][1].endsWith(QStringLiteral("Sun Dec 13"))) << qPrintable(pages[0][1]);
}

TEST_F(RBWeekViewTest, NothingToPrintIsSaidAndNoJobIsMade) {
    const struct {
        const char* name;
        bool noResources;
        const char* message;
        int beeps;
    } cases[] = {
        {"all weekdays filtered", false, "There are no visible days of the week to print", 0},
        {"no resource", true, "There is nothing to print", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        beeps = 0;
        setup.DowFilter = !c.noResources;
        if (c.noResources) resources.Clear();
        Layout(1, Monday(), Monday());
        form->PrintReport();
        ASSERT_FALSE(messages->Requests().empty());
        EXPECT_EQ(messages->Requests().back().text, QLatin1String(c.message));
        EXPECT_EQ(messages->Requests().back().type, mtInformation);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_TRUE(runner->Runs().empty());
        EXPECT_TRUE(QDir(output.path()).entryList(QDir::Files).isEmpty());
    }
}

// A booking over four slots: the client in bold on a silver first slot, its description wrapped over the next
// three, the free slots white.
TEST_F(RBWeekViewTest, ABookingShowsItsClientThenItsDescriptionOnSilver) {
    const QString description =
        QStringLiteral("Quarterly planning with the whole department and guests from the regional office upstairs");
    db.Add({7, 1, At(3, 9), At(3, 11), QStringLiteral("Planning"), {}, description});
    setup.PrintDescription = true;
    setup.BoldClient = true;
    Layout(1, Monday(), Monday());
    const QStringList lines = Print().value(0);
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[4], QStringLiteral("9:00 Smith Planning"));
    QStringList pieces;
    for (int row = 5; row <= 7; ++row) {
        const QString text = lines[row].section(QLatin1Char(' '), 1);
        EXPECT_FALSE(text.isEmpty()) << row;
        pieces << text;
    }
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("9:30 booking 1 Quarterly"))) << qPrintable(lines[5]);
    const QString flowed =
        pieces.join(QLatin1Char(' ')).remove(QStringLiteral("booking 1 ")).remove(QStringLiteral(" ..."));
    EXPECT_TRUE(description.startsWith(flowed.section(QLatin1Char(' '), 0, -2))) << qPrintable(flowed);

    const QStringList bold = BoldWords();
    EXPECT_TRUE(bold.contains(QStringLiteral("Planning")) && bold.contains(QStringLiteral("Smith")))
        << qPrintable(bold.join(' '));
    EXPECT_FALSE(bold.contains(QStringLiteral("Quarterly")) || bold.contains(QStringLiteral("booking")))
        << "descriptions are plain";

    const QImage shown = PagePicture(1, 72, QStringLiteral("week-view-page"));
    ASSERT_FALSE(shown.isNull());
    const QList<PdfWord> words = testing_env::PdfPageWords(pdf, 1);
    const double nine = Find(words, QStringLiteral("9:00")).center().y();
    const double noon = Find(words, QStringLiteral("12:00")).center().y();
    const auto at = [&](size_t position, double y) {
        const auto [left, right] = ColumnEdges(position);
        return shown.pixel(qRound(right - 3), qRound(y));
    };
    const QRgb silver = qRgb(192, 192, 192);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(at(0, nine), silver) << "Monday 9:00";
    EXPECT_EQ(at(3, nine), silver) << "Thursday 9:00";
    EXPECT_EQ(at(0, noon), white) << "Monday noon";
    EXPECT_EQ(at(1, nine), white) << "Tuesday 9:00";
}

TEST_F(RBWeekViewTest, RowHeightsFollowTheSetup) {
    // Half-inch rows: the time texts stand half an inch apart, less the line neighbours share.
    setup.RowSizeType = 3;
    setup.RowInches = 0.5;
    Layout(1, Monday(), Monday());
    Print();
    const QList<PdfWord> words = testing_env::PdfPageWords(pdf, 1);
    EXPECT_NEAR(Find(words, QStringLiteral("9:30")).top() - Find(words, QStringLiteral("9:00")).top(),
                0.5 * kPoints - kPoints / kPixels, 0.5);

    // A long day in ten-minute slots runs over several pages unless the fonts shrink to fit it on one.
    const struct {
        int rowSizeType;
        bool onePagePerWeek;
    } cases[] = {{0, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowSizeType);
        setup.RowSizeType = c.rowSizeType;
        Layout(1, Monday(), Monday(), 10, EncodeTime(6, 0, 0, 0), EncodeTime(22, 0, 0, 0));
        Print();
        const int pages = testing_env::ReadPdfInfo(pdf).pages;
        if (c.onePagePerWeek) {
            EXPECT_EQ(pages, 2);
            const int body = form->DayTexts[0]->Font()->Size();
            EXPECT_LT(body, setup.FontSize);
            EXPECT_EQ(form->PageTitleText->Font()->Size(), setup.TitleFontSize - (setup.FontSize - body));
            EXPECT_EQ(form->TimeText->Font()->Size(), body);
            EXPECT_TRUE(testing_env::PdfPageTexts(pdf).value(0).contains(QStringLiteral("Smith")));
        } else {
            EXPECT_GT(pages, 2);
        }
    }
}

TEST_F(RBWeekViewTest, DayFieldsAreFoundWithoutRegardToCase) {
    Layout(1, Monday(), Monday());
    form->Report->BeforePrint(nullptr);
    form->Pipeline->OpenDataSet();
    form->Pipeline->GotoFirstRecord();
    form->Pipeline->TraverseBy(2);  // the 9:00 slot of Room A's first week
    EXPECT_EQ(form->FieldValue(QStringLiteral("TimeField")).toString(), QStringLiteral("9:00"));
    for (const char* name : {"FieldMon", "fieldmon", "FIELDMON"})
        EXPECT_EQ(form->FieldValue(QLatin1String(name)).toString(), QStringLiteral("Smith")) << name;
    EXPECT_EQ(form->FieldValue(QStringLiteral("FieldThr")).toString(), QString());
    EXPECT_EQ(form->FieldValue(QStringLiteral("timefield")).toString(), QString()) << "compared exactly";
    EXPECT_EQ(form->FieldValue(QStringLiteral("DateResourceField")).toString(), QStringLiteral("12/7/2026Room A"));
    setup.TitleDateTimeFormat = QStringLiteral("d/m");
    EXPECT_EQ(form->FieldValue(QStringLiteral("PageTitleField")).toString(), QStringLiteral("Room A   7/12 - 13/12"));
    EXPECT_EQ(form->DayLabels[3]->Caption(), QStringLiteral("Thr Dec 10"));
    form->Pipeline->CloseDataSet();
}

// The preview generates the same pages with the columns made at print time.
TEST_F(RBWeekViewTest, APreviewShowsAPageForEveryResourceAndWeek) {
    RBPrintPreviewRegistration registration;
    Layout(7, Monday(), Monday() + 7);
    form->SetDeviceName(QStringLiteral("Screen"));
    form->Report->SetModalPreview(false);
    form->PrintReport();
    auto* previewer = dynamic_cast<TRBPrintPreview*>(form->Report->PreviewForm());
    ASSERT_NE(previewer, nullptr);
    ASSERT_NE(previewer->FormWindow(), nullptr);
    // Each page heads its columns with its own week, whatever the pages made after it in the meantime.
    TppViewer& viewer = previewer->FormWindow()->Viewer();
    const auto shown = [&viewer] { return reportengine::testing::DumpPage(viewer.GetCurrentPage()); };
    EXPECT_TRUE(shown().contains(QStringLiteral("\"Sun Dec 06\""))) << qPrintable(shown());
    previewer->FormWindow()->spbPreviewLastClick();
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 4);
    EXPECT_EQ(form->Report->GetPageCount(), 4);
    EXPECT_TRUE(shown().contains(QStringLiteral("\"Sun Dec 13\""))) << qPrintable(shown());
    previewer->FormWindow()->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace week_view_test
