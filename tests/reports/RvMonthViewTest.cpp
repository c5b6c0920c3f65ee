// The month view printed to PDF through the fake printer over a real database file and read back with poppler:
// columns of the filtered weekdays, "<more>" and rows continued on a new page, a bar over two week rows with its
// times, header and footer codes over two months, the empty filter, and the preview and Print dialog runs.
#include "data/bookings/ResourceDateBookings.h"
#include "data/support/BookingDatabaseFixture.h"
#include "grids/MonthGrid.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/print/RvRenderPreview.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ModalRunner.h"
#include "reports/RavePrinterSetupDialog.h"
#include "reports/ReportSetup.h"
#include "reports/RvMonthView.h"
#include "reports/RvPreview.h"
#include "reports/RvPreviewForm.h"
#include "reports/RvPrinterSetup.h"
#include "support/PdfReadBack.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using testing_env::PdfWord;

// Points per inch. Inch margins and paper sizes convert to the point coordinates of the PDF word
// boxes; for example, a 0.5 inch margin is 36 points.
constexpr double kPoints = 72;

// Each test fills setup and the database, calls Run, and reads the one PDF the fake printer
// catalog wrote into the temporary folder. Members are built in declaration order, so folder
// exists before the constructor points the catalog at it.
class RvMonthViewTest : public ::testing::Test {
protected:
    // Creates the database with one resource, id 1 named "Room A", and a Letter portrait setup. It
    // has 0.75 inch top and bottom margins and 0.5 inch side margins. The tests' geometry rests on
    // these values, such as a printable width of 8.5 - 1.0 = 7.5 inches.
    RvMonthViewTest() {
        catalog->SetOutputFolder(folder.path());
        booking_db::Create(connection, QDir(testing_env::TempDir()).filePath(QStringLiteral("month.tvd")));
        booking_db::AddResource(connection, 1, QStringLiteral("Room A"));
        setup.Font = setup.TitleFont = setup.HeaderFooter.HeaderFont = QStringLiteral("Arial");
        setup.FontSize = setup.HeaderFooter.HeaderFontSize = 10;
        setup.TitleFontSize = 14;
        setup.PaperSetup.PaperName = QStringLiteral("Letter");
        setup.PaperSetup.Orientation = poPortrait;
        setup.PaperSetup.MarginTop = setup.PaperSetup.MarginBottom = 0.75;
        setup.PaperSetup.MarginLeft = setup.PaperSetup.MarginRight = 0.5;
    }

    // Adds one booking on resource 1 through a fresh writer. The expected page texts show it as
    // "client" followed by its id.
    void Add(int id, TDateTime start, TDateTime end) {
        booking_db::BookingWriter writer(connection);
        writer.Add({id, 1, start, end});
    }

    // Prints the months of first..last (any dates in them) at the destination.
    void Run(int firstDayOfWeek, TDateTime first, TDateTime last, TReportDest destination = rdPrinter) {
        // Both layouts use the same first weekday, so from.FirstShownDate and to.LastShownDate
        // bound every date drawn on the grids. FirstShownDate may fall in the month before; for
        // February 2009 with Monday first it is Monday 26 January. Bookings are loaded over that
        // whole range.
        TMonthGridInfo from;
        TMonthGridInfo to;
        from.SetFirstDayOfWeek(firstDayOfWeek);
        to.SetFirstDayOfWeek(firstDayOfWeek);
        from.ComputeMonthLayout(first);
        to.ComputeMonthLayout(last);
        TResourceList resources;
        resources.Add(QStringLiteral("Room A"), 1, QStringLiteral("about Room A"));
        TResourceDateBookings bookings;
        bookings.SetConnection(&connection);
        ASSERT_TRUE(
            bookings.LoadBookings(resources, data::DateListMode::MonthCells, from.FirstShownDate, to.LastShownDate));
        // The view is given month starts, not the dates passed in, so any day inside a month
        // selects the whole month.
        TRvMonthView view;
        view.System = &system;
        view.SetReportSetup(setup);
        view.SetFirstDayOfWeek(firstDayOfWeek);
        view.FirstMonth = from.MonthStart;
        view.LastMonth = to.MonthStart;
        view.Bookings = &bookings;
        // An empty timeFormat keeps the view's own format, which prints times like "12:10 am" in
        // the other tests.
        if (!timeFormat.isEmpty()) view.TimeFormat = timeFormat;
        view.SetDestination(destination);
        // refused is reset on every run. An EAbort from Print marks a run that stopped after its
        // message; the tests check this flag with the message log instead of failing on the
        // exception.
        refused = false;
        try {
            view.Print();
        } catch (const EAbort&) {
            refused = true;
        }
        // Checked after every run, whether it printed or was refused.
        EXPECT_EQ(system.OnPrint, nullptr) << "the events are unbound after the run";
    }

    // The one printed file; empty when nothing was printed.
    QString Printed() const {
        // Tests that print more than once clear the folder or remove the file first, because a
        // second PDF would fail this check.
        const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
        EXPECT_LE(files.size(), 1);
        return files.isEmpty() ? QString() : QDir(folder.path()).filePath(files.first());
    }

    // With TAVORIN_UI_SHOTS=<folder>, keeps a picture of the page there.
    static void SavePagePicture(const QString& pdf, int page, const QString& name) {
        // pdftoppm renders only the chosen page at 80 dpi. Its result is not checked, so a missing
        // tool only loses the picture.
        const QString shots = qEnvironmentVariable("TAVORIN_UI_SHOTS");
        if (shots.isEmpty()) return;
        QProcess keep;
        keep.start("pdftoppm", {"-r", "80", "-png", "-singlefile", "-f", QString::number(page), "-l",
                                QString::number(page), pdf, QDir(shots).filePath(name)});
        keep.waitForFinished(60000);
    }

    // Returns every word on the page whose text equals text exactly. The number of matches tells
    // how often a label was printed.
    static QList<PdfWord> Words(const QString& pdf, int page, const QString& text) {
        QList<PdfWord> found;
        for (const PdfWord& word : testing_env::PdfPageWords(pdf, page))
            if (word.text == text) found << word;
        return found;
    }

    QTemporaryDir folder;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    rtl::ScopedService<prn::RvPrinterDevice> device{prn::RvPrinterSlot(), std::make_shared<prn::RvPrinterDevice>()};
    TADOConnection connection;
    TReportSetup setup;
    // The chooser's format when set.
    QString timeFormat;
    // The run's system. Run binds it to each view, and the tests read PageCount, PageStore and the
    // hooks from it after the run.
    TRvSystem system;
    // The last run ended silently after its message.
    bool refused = false;
};

// With Monday first and only Monday to Friday allowed, the 7.5 inch printable width splits into
// five columns of 1.5 inches, 108 points. The i-th header is expected centred at 36 + (i + 0.5) *
// 108 points; for example, Wed lands at 36 + 270 = 306.
TEST_F(RvMonthViewTest, FilteredWeekendLeavesFiveEqualColumnsMondayToFriday) {
    setup.DowFilter = true;
    setup.DowFilterMon = setup.DowFilterTue = setup.DowFilterWed = setup.DowFilterThr = setup.DowFilterFri = true;
    Run(1, EncodeDate(2009, 2, 1), EncodeDate(2009, 2, 1));
    const QString pdf = Printed();
    ASSERT_EQ(testing_env::ReadPdfInfo(pdf).pages, 1);
    const double width = (8.5 - 1.0) / 5 * kPoints;
    const char* const names[] = {"Mon", "Tue", "Wed", "Thr", "Fri"};
    for (int i = 0; i < 5; ++i) {
        const QList<PdfWord> found = Words(pdf, 1, QString::fromLatin1(names[i]));
        ASSERT_EQ(found.size(), 1) << names[i];
        EXPECT_NEAR(found[0].box.center().x(), 0.5 * kPoints + (i + 0.5) * width, 1.0) << names[i];
    }
    EXPECT_TRUE(Words(pdf, 1, "Sat").isEmpty());
    EXPECT_TRUE(Words(pdf, 1, "Sun").isEmpty());
    // Monday 26 January opens the first row; Sunday 1 February is not printed.
    EXPECT_TRUE(testing_env::PdfPageText(pdf, 1).startsWith("February 2009 Mon Tue Wed Thr Fri 26 27 28 29 30 2"));
}

TEST_F(RvMonthViewTest, AFullCellPrintsMoreOrStretchesItsRowOntoAContinuedPage) {
    // A hundred ten-minute bookings on Tuesday 10 February 2009, in 8 points with their start times.
    setup.FontSize = 8;
    setup.PrintStartTime = true;
    const TDateTime day = EncodeDate(2009, 2, 10);
    const TDateTime step = EncodeTime(0, 10, 0, 0);
    // Booking i runs from i * 10 minutes to (i + 1) * 10 - 5 minutes past midnight. Booking 1 runs
    // 12:10 to 12:15 am and booking 11 from 1:50 to 1:55 am, so start order is client order.
    for (int i = 1; i <= 100; ++i) Add(i, day + i * step, day + (i + 1) * step - EncodeTime(0, 5, 0, 0));
    Run(1, day, day);
    QString pdf = Printed();
    ASSERT_EQ(testing_env::ReadPdfInfo(pdf).pages, 1);
    QString text = testing_env::PdfPageText(pdf, 1);
    // Without stretching, the Tuesday cell gets exactly one "<more>": client 11 is the last shown,
    // and client 12 onward is left out.
    EXPECT_EQ(text.count("<more>"), 1);
    EXPECT_TRUE(text.contains("12:10 am client 1 "));
    // "<more>" takes the place of the last line that fits the row.
    EXPECT_TRUE(text.endsWith("1:50 am client 11 <more>"));
    EXPECT_FALSE(text.contains("client 12 "));

    // Removing the file lets Printed find only the stretched run's PDF.
    QFile::remove(pdf);
    setup.StretchRows = true;
    Run(1, day, day);
    pdf = Printed();
    const QStringList pages = testing_env::PdfPageTexts(pdf);
    const QString all = pages.join(' ');
    EXPECT_FALSE(all.contains("<more>"));
    // The second week row fills the first page, goes on at the top of the second with its day numbers again, and
    // the later rows start a third.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].startsWith("February 2009 Mon"));
    // Client 40 ends the first page and client 41 opens the second, so no booking is split or
    // repeated across the break.
    EXPECT_TRUE(pages[0].endsWith("6:40 am client 40"));
    EXPECT_TRUE(pages[1].startsWith("February 2009 - Continued Mon Tue 9 Wed 10 6:50 am client 41"));
    EXPECT_TRUE(pages[1].endsWith("Sun 14 15"));
    EXPECT_TRUE(pages[2].startsWith("February 2009 - Continued Mon Tue Wed Thr Fri Sat Sun 16 17 18"));
    // The trailing blank keeps "client 1 " from also matching "client 10" to "client 19" and
    // "client 100". Each id must therefore appear exactly once over all pages.
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(all.count(QStringLiteral("client %1 ").arg(i)), 1) << "client " << i;
}

TEST_F(RvMonthViewTest, ADayLineShowsItsTimeClientAndDescriptionCutToTheCell) {
    booking_db::BookingWriter writer(connection);
    // The booking starts at 14:05 and ends at the day plus 0.75, which is 18:00.
    writer.Add({1, 1, EncodeDate(2009, 2, 10) + EncodeTime(14, 5, 0, 0), EncodeDate(2009, 2, 10) + 0.75});
    connection.Execute(QStringLiteral("UPDATE Bookings SET Description = 'long\r\nagenda of the afternoon'"));
    setup.FontSize = 7;
    setup.PrintStartTime = setup.PrintDescription = setup.BoldClient = true;
    timeFormat = QStringLiteral("hh:mm");
    Run(1, EncodeDate(2009, 2, 1), EncodeDate(2009, 2, 1));
    const QString pdf = Printed();
    // The description's line break became a blank, and it is cut at the cell's edge.
    EXPECT_TRUE(testing_env::PdfPageText(pdf, 1).contains(" 10 14:05 client 1 long a 11 "));
    // One column is 7.5 / 7 inches, about 77.14 points. Tuesday is column 1 with Monday first, so
    // its right edge is near 36 + 154.3 = 190.3 points. Every word on the client's line must end 3
    // points inside that edge, with half a point of slack.
    const double column = (8.5 - 1.0) / 7 * kPoints;
    const QList<PdfWord> words = testing_env::PdfPageWords(pdf, 1);
    const auto client = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "client"; });
    ASSERT_NE(client, words.end());
    for (const PdfWord& word : words)
        if (qAbs(word.box.center().y() - client->box.center().y()) < 1) {
            EXPECT_LE(word.box.right(), 0.5 * kPoints + 2 * column - 3 + 0.5) << word.text.toStdString();
        }
}

// Widths are kept by font within a run and not beyond it: the same view printed again in a larger font cuts the
// same description shorter.
TEST_F(RvMonthViewTest, PrintingAgainInALargerFontCutsTheDayLineShorter) {
    booking_db::BookingWriter writer(connection);
    writer.Add({1, 1, EncodeDate(2009, 2, 10) + EncodeTime(14, 5, 0, 0), EncodeDate(2009, 2, 10) + 0.75});
    connection.Execute(QStringLiteral("UPDATE Bookings SET Description = 'agenda of the long afternoon meeting'"));
    setup.PrintDescription = setup.BoldClient = true;
    TMonthGridInfo month;
    month.SetFirstDayOfWeek(1);
    month.ComputeMonthLayout(EncodeDate(2009, 2, 1));
    TResourceList resources;
    resources.Add(QStringLiteral("Room A"), 1, QString());
    TResourceDateBookings bookings;
    bookings.SetConnection(&connection);
    ASSERT_TRUE(
        bookings.LoadBookings(resources, data::DateListMode::MonthCells, month.FirstShownDate, month.LastShownDate));
    // One view is built once and printed twice, with only the setup changing between runs. A
    // shorter line at size 10 shows the widths measured at size 6 were not reused.
    TRvMonthView view;
    view.System = &system;
    view.SetFirstDayOfWeek(1);
    view.FirstMonth = view.LastMonth = month.MonthStart;
    view.Bookings = &bookings;
    view.SetDestination(rdPrinter);
    // Clears the folder so Printed finds this run's file, then prints at the given size. Returns
    // the text from "client 1" up to the next day number " 11 ", or an empty string when the
    // client is missing.
    const auto printedLine = [&](int size) {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        setup.FontSize = size;
        view.SetReportSetup(setup);
        view.Print();
        const QString page = testing_env::PdfPageText(Printed(), 1);
        const qsizetype from = page.indexOf(QStringLiteral("client 1"));
        return from < 0 ? QString() : page.mid(from, page.indexOf(QStringLiteral(" 11 "), from) - from);
    };
    const QString small = printedLine(6);
    const QString large = printedLine(10);
    EXPECT_TRUE(small.startsWith(QStringLiteral("client 1 agenda of the"))) << small.toStdString();
    EXPECT_TRUE(large.startsWith(QStringLiteral("client 1 ag"))) << large.toStdString();
    EXPECT_LT(large.size(), small.size()) << small.toStdString() << " / " << large.toStdString();
}

TEST_F(RvMonthViewTest, ABarRunsFromThursdayAfternoonToTuesdayMorningWithItsTimes) {
    // The bar runs from Thursday 12 February at 14:00 to Tuesday 17 February at 10:00. With Monday
    // first, that crosses from the second week row into the third.
    Add(1, EncodeDate(2009, 2, 12) + EncodeTime(14, 0, 0, 0), EncodeDate(2009, 2, 17) + EncodeTime(10, 0, 0, 0));
    // One-day lines elsewhere, for the page's picture.
    int id = 1;
    // Bookings 2 to 6 fall on 3, 4, 4, 25 and 26 February, from 0.4 to 0.5 of the day, that is
    // 9:36 to 12:00.
    for (const int day : {3, 4, 4, 25, 26}) Add(++id, EncodeDate(2009, 2, day) + 0.4, EncodeDate(2009, 2, day) + 0.5);
    setup.HeaderFooter.PrintHeader = setup.HeaderFooter.PrintFooter = true;
    setup.HeaderFooter.Header = QStringLiteral("Room A;Month View");
    setup.HeaderFooter.Footer = QStringLiteral(";&page of &pages");
    Run(1, EncodeDate(2009, 2, 1), EncodeDate(2009, 2, 1));
    const QString pdf = Printed();
    SavePagePicture(pdf, 1, QStringLiteral("month-view-page"));
    const QList<PdfWord> page = testing_env::PdfPageWords(pdf, 1);
    // Returns the box of the first word with the text. If none exists, it records a failure and
    // returns an empty box so the later checks still run.
    const auto find = [&page](const QString& text) {
        for (const PdfWord& word : page)
            if (word.text == text) return word.box;
        ADD_FAILURE() << text.toStdString();
        return QRectF();
    };
    const QRectF start = find("2:00");
    const QRectF end = find("10:00");
    // Each suffix shares its time's row, so "2:00 pm" and "10:00 am" each stand whole at one end
    // of the bar.
    EXPECT_EQ(find("pm").top(), start.top());
    EXPECT_EQ(find("am").top(), end.top());
    const double column = (8.5 - 1.0) / 7 * kPoints;
    const auto left = [column](int col) { return 0.5 * kPoints + col * column; };
    // Thursday is column 3, Tuesday column 1 of the next row.
    // The times stand inside the bar's ends, at their share of the cell's width inside 4 pixels each side.
    const double inset = 3;
    const double pen = 0.75;
    // Worked: column is 77.14 and left(3) is 267.43. 14/24 of 77.14 - 6 is 41.5, so "2:00" should
    // start near 267.43 + 3 + 41.5 + 0.75 = 312.7 points. Likewise "am" should end near 113.14 + 3
    // + 29.64 - 0.75 = 145.0.
    EXPECT_NEAR(start.left(), left(3) + inset + (column - 2 * inset) * 14 / 24 + pen, 1.0);
    EXPECT_NEAR(find("am").right(), left(1) + inset + (column - 2 * inset) * 10 / 24 - pen, 1.0);
    EXPECT_GT(end.top(), start.top());

    // Rendering at 72 dpi makes one pixel one point, so the word boxes' coordinates index the
    // image directly.
    QProcess render;
    const QString stem = QDir(folder.path()).filePath("page");
    render.start("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, stem});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage shown(stem + ".png");
    ASSERT_FALSE(shown.isNull());
    const QRgb silver = qRgb(192, 192, 192);
    const auto at = [&shown](double x, double y) { return shown.pixel(qRound(x), qRound(y)); };
    // Samples 5 points above each time's centre, inside the bar's row. Silver is expected only
    // within the booked span: Thursday after 14:00 through Sunday, then Monday up to Tuesday
    // before 10:00.
    const double upper = start.center().y() - 5;
    const double lower = end.center().y() - 5;
    EXPECT_NE(at(left(3) + column / 4, upper), silver) << "Thursday morning";
    EXPECT_EQ(at(left(3) + column * 0.8, upper), silver) << "Thursday evening";
    EXPECT_EQ(at(left(6) + column * 0.9, upper), silver) << "Sunday's end";
    EXPECT_EQ(at(left(0) + column * 0.1, lower), silver) << "Monday's start";
    EXPECT_EQ(at(left(1) + column * 0.2, lower), silver) << "Tuesday morning";
    EXPECT_NE(at(left(1) + column * 0.8, lower), silver) << "Tuesday afternoon";
    EXPECT_NE(at(left(2) + column * 0.5, lower), silver) << "Wednesday";
}

TEST_F(RvMonthViewTest, TwoMonthsGiveTwoPagesEachWithHeaderAndCountedFooter) {
    setup.HeaderFooter.PrintHeader = setup.HeaderFooter.PrintFooter = true;
    // "&nosuch" is printed as it stands, as the expected texts show, while &page and &pages in the
    // footer become numbers.
    setup.HeaderFooter.Header = QStringLiteral("Bookings;Room A;&nosuch");
    setup.HeaderFooter.Footer = QStringLiteral(";&page of &pages");
    // Sunday first; 1 March and 30 April select March and April.
    Run(7, EncodeDate(2009, 3, 1), EncodeDate(2009, 4, 30));
    const QString pdf = Printed();
    const QStringList pages = testing_env::PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].startsWith("Bookings Room A &nosuch March 2009 Sun Mon"));
    EXPECT_TRUE(pages[1].startsWith("Bookings Room A &nosuch April 2009 Sun Mon"));
    EXPECT_TRUE(pages[0].endsWith("1 of 2"));
    EXPECT_TRUE(pages[1].endsWith("2 of 2"));
    // The footer sits below the grid, centred.
    const QList<PdfWord> of = Words(pdf, 2, "of");
    ASSERT_EQ(of.size(), 1);
    // The page centre is 4.25 inches, 306 points, with 12 points of slack. The bottom margin
    // begins at 10.25 inches, 738 points, and the footer must lie below it.
    EXPECT_NEAR(of[0].box.center().x(), 4.25 * kPoints, 12);
    EXPECT_GT(of[0].box.top(), (11 - 0.75) * kPoints);
}

TEST_F(RvMonthViewTest, ContinuedPagesCountInTheFooterOfPagesPrintedAsTheyAreMade) {
    // A hundred ten-minute bookings on Tuesday 10 February 2009 stretch its row over pages, short pages too.
    const TDateTime day = EncodeDate(2009, 2, 10);
    const TDateTime step = EncodeTime(0, 10, 0, 0);
    for (int i = 1; i <= 100; ++i) Add(i, day + i * step, day + (i + 1) * step - EncodeTime(0, 5, 0, 0));
    setup.FontSize = 8;
    setup.StretchRows = true;
    setup.HeaderFooter.PrintFooter = true;
    // Margins of 4.6 inches leave 11 - 9.2 = 1.8 inches of height, so the continued pages are
    // short and many. The three footers put the count after the number, before it, or leave it
    // out.
    const struct {
        double marginTop;
        double marginBottom;
        QString footer;
    } cases[] = {
        {0.75, 0.75, ";&page of &pages"},
        {4.6, 4.6, "&pages;&page"},
        {0.75, 0.75, ";&page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.footer.toStdString() + " below a top margin of " + std::to_string(c.marginTop));
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        setup.PaperSetup.MarginTop = c.marginTop;
        setup.PaperSetup.MarginBottom = c.marginBottom;
        setup.HeaderFooter.Footer = c.footer;
        Run(1, EncodeDate(2009, 1, 1), EncodeDate(2009, 3, 1));
        const QString pdf = Printed();
        const int pages = testing_env::ReadPdfInfo(pdf).pages;
        // January, February and March give three pages, so more than four means February's
        // stretched row went on over further pages.
        ASSERT_GT(pages, 4) << "three months and the continued pages of February";
        EXPECT_EQ(system.PageCount(), pages);
        // An empty page store means no page was held back. Even so, the total in "&pages" on the
        // first page matched the final count.
        EXPECT_TRUE(system.PageStore()->pages.isEmpty()) << "each page went to the printer as it was made";
        for (int page = 1; page <= pages; ++page) {
            QStringList footer;
            for (const PdfWord& word : testing_env::PdfPageWords(pdf, page))
                if (word.box.top() > (11 - c.marginBottom) * kPoints) footer << word.text;
            const QString number = QString::number(page);
            const QString count = QString::number(pages);
            // ";&page" gives only the number, other footers opening with ';' give "n of N", and
            // "&pages;&page" gives the count and then the number.
            const QStringList expected = c.footer == ";&page"    ? QStringList{number}
                                         : c.footer.at(0) == ';' ? QStringList{number, "of", count}
                                                                 : QStringList{count, number};
            EXPECT_EQ(footer, expected) << "page " << page;
        }
    }
}

TEST_F(RvMonthViewTest, TheSetupsPaperOrientationMarginsAndBinApplyWithTheBinFallingBack) {
    const struct {
        QStringList bins;
        QList<int> codes;
        QString asked;
        int source;
    } cases[] = {
        {{"Tray 1", "Auto", "Default"}, {1, 7, 15}, "tray 1", 1},
        {{"Tray 1", "Auto", "Default"}, {1, 7, 15}, "Nowhere", 7},
        {{"Tray 1", "Default"}, {1, 15}, "Nowhere", 15},
    };
    setup.PaperSetup.PaperName = QStringLiteral("Legal");
    setup.PaperSetup.Orientation = poLandscape;
    setup.PaperSetup.MarginLeft = 1.0;
    for (const auto& c : cases) {
        // The fake printer offers Letter and Legal and the case's bins with their codes. The
        // expected sources show a bin matched whatever its letter case, "tray 1" giving 1. An
        // unknown name falls back to Auto's 7, or to Default's 15 when Auto is absent.
        catalog->SetPrinters({prn::FakePrinterCatalog::MakePrinter(
            "Office Laser", {"Letter", "Legal"}, {1, 5}, {QSize(2159, 2794), QSize(2159, 3556)}, c.bins, c.codes)});
        setup.PaperSetup.BinName = c.asked;
        Run(1, EncodeDate(2009, 2, 1), EncodeDate(2009, 2, 1));
        const QString pdf = Printed();
        EXPECT_EQ(system.PageStore()->mode.dmDefaultSource, c.source) << c.asked.toStdString();
        const testing_env::PdfInfo info = testing_env::ReadPdfInfo(pdf);
        ASSERT_EQ(info.pageSizes.size(), 1);
        // Legal in landscape is 14 by 8.5 inches.
        EXPECT_NEAR(info.pageSizes[0].width(), 14 * kPoints, 1);
        EXPECT_NEAR(info.pageSizes[0].height(), 8.5 * kPoints, 1);
        const QList<PdfWord> mon = Words(pdf, 1, "Mon");
        ASSERT_EQ(mon.size(), 1);
        // With a 1.0 inch left and 0.5 inch right margin the grid is 12.5 inches wide. Mon, the
        // first column, centres at 1.0 + 12.5 / 14 = 1.89 inches, about 136 points.
        EXPECT_NEAR(mon[0].box.center().x(), (1.0 + (14 - 1.5) / 7 / 2) * kPoints, 1);
        QFile::remove(pdf);
    }
}

// Margins that leave a day's cell no room for its number, down the page or across it, are refused with a message
// before a page is made; margins a little smaller print the days' numbers. Stepped across the edge both ways.
TEST_F(RvMonthViewTest, MarginsLeavingACellNoRoomForItsNumberAreRefusedBeforeAPageIsMade) {
    Add(1, EncodeDate(2009, 2, 10) + 0.4, EncodeDate(2009, 2, 10) + 0.5);
    setup.StretchRows = true;
    const QString refusal = QStringLiteral(
        "The margins leave no room on the page for the month's days. Make them smaller in Page Setup and print again.");
    const struct {
        const char* across;
        double* first;
        double* second;
        // Both margins on one axis step together by 0.02 inch over 0.2 inch from each start. The
        // starts lie close to the point where a cell loses room for its number.
        double from;
    } edges[] = {{"down", &setup.PaperSetup.MarginTop, &setup.PaperSetup.MarginBottom, 4.88},
                 {"across", &setup.PaperSetup.MarginLeft, &setup.PaperSetup.MarginRight, 3.48}};
    for (const auto& edge : edges) {
        int printed = 0;
        int refusals = 0;
        for (double margin = edge.from; margin < edge.from + 0.2; margin += 0.02) {
            SCOPED_TRACE(testing::Message() << edge.across << " " << margin);
            QDir(folder.path()).removeRecursively();
            QDir().mkpath(folder.path());
            testing_env::Messages().Clear();
            *edge.first = *edge.second = margin;
            Run(1, EncodeDate(2009, 2, 1), EncodeDate(2009, 2, 1));
            if (refused) {
                ++refusals;
                EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{refusal});
                EXPECT_EQ(testing_env::Messages().Requests()[0].type, mtError);
                EXPECT_TRUE(Printed().isEmpty());
                // A refused run leaves no page store and no file, so the refusal comes before any
                // page is made.
                EXPECT_EQ(system.PageStore(), nullptr);
                continue;
            }
            // Margins only grow within a loop. A print after a refusal would mean a larger margin
            // printed where a smaller one was refused.
            EXPECT_EQ(refusals, 0) << "smaller margins than one refused";
            ++printed;
            EXPECT_TRUE(testing_env::Messages().Texts().empty());
            const QString pdf = Printed();
            ASSERT_FALSE(pdf.isEmpty());
            EXPECT_TRUE(testing_env::PdfPageTexts(pdf).join(' ').contains(QStringLiteral("10"))) << "the numbers";
        }
        EXPECT_GT(printed, 0);
        EXPECT_GT(refusals, 0);
        *edge.first = *edge.second = 0.5;
    }
    // Margins larger than the page.
    setup.PaperSetup.MarginTop = setup.PaperSetup.MarginBottom = 6;
    testing_env::Messages().Clear();
    // Top and bottom margins of 6 inches each exceed the 11 inch page height.
    Run(1, EncodeDate(2009, 2, 1), EncodeDate(2009, 2, 1));
    EXPECT_TRUE(refused);
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{refusal});
}

// The filter is on with no weekday flag set. This is reported as information, unlike the error for
// the margins.
TEST_F(RvMonthViewTest, EveryWeekdayFilteredSaysSoAndPrintsNothing) {
    setup.DowFilter = true;
    Run(1, EncodeDate(2009, 2, 1), EncodeDate(2009, 2, 1));
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral("There are no visible days of the week to print")});
    EXPECT_EQ(testing_env::Messages().Requests()[0].type, mtInformation);
    EXPECT_TRUE(Printed().isEmpty());
    EXPECT_EQ(system.PageStore(), nullptr);
}

TEST_F(RvMonthViewTest, PreviewedAndPrintedThroughTheProgramsWindows) {
    ui::ScopedScriptedRunner runner;
    TRvPreview settings;
    TRvPrinterSetup printerSetup;
    // The hooks forward to the program's preview and printer setup handlers. The run then opens
    // the real preview form and setup dialog, which the scripted runner answers.
    system.OverridePreview = [&settings](TRvSystem& run, TOverrideMode mode, std::unique_ptr<QWidget>& form) {
        settings.OverridePreview(run, mode, form);
    };
    system.OverrideSetup = [&printerSetup](TRvSystem& run, TOverrideMode mode, std::unique_ptr<QWidget>& form) {
        printerSetup.OverrideSetup(run, mode, form);
    };
    // Previewing offers no setup, as the chooser does.
    system.SystemSetups = {};
    int previews = 0;
    // Two months give two preview pages. The handler checks the margin, applies the view's zoom
    // through OnPreviewShow, and closes the form so the run ends.
    runner->OnShown<TRvPreviewForm>(QStringLiteral("RvPreviewForm"), [this, &previews](TRvPreviewForm& form) {
        ++previews;
        TRvRenderPreview& preview = form.RenderPreview();
        EXPECT_EQ(preview.Pages(), 2);
        EXPECT_DOUBLE_EQ(preview.MarginPercent, 2.0);
        // The window applies the remembered zoom once shown; the month view's own rule is the page less a margin.
        ASSERT_NE(system.OnPreviewShow, nullptr);
        system.OnPreviewShow(preview);
        EXPECT_NEAR(preview.ZoomFactor(), preview.ZoomPageFactor() - (preview.ShadowDepth + 5) / 10.0, 1e-9);
        form.Close();
    });
    Run(1, EncodeDate(2009, 3, 1), EncodeDate(2009, 4, 1), rdPreview);
    EXPECT_EQ(previews, 1);
    // A preview writes no file.
    EXPECT_TRUE(Printed().isEmpty());

    // Allowing setup makes the printer run show the setup dialog, answered with OK. It prints two
    // pages without another preview.
    system.SystemSetups = {ssAllowSetup};
    int dialogs = 0;
    runner->OnShown<TRavePrinterSetupDialog>(QStringLiteral("RavePrinterSetupDialog"),
                                             [&dialogs](TRavePrinterSetupDialog& d) {
                                                 ++dialogs;
                                                 QTest::mouseClick(d.btnOK, Qt::LeftButton);
                                             });
    Run(1, EncodeDate(2009, 3, 1), EncodeDate(2009, 4, 1), rdPrinter);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(testing_env::ReadPdfInfo(Printed()).pages, 2);
}

}  // namespace

namespace {

// Booking texts of every kind a user may paste in the bookings and the header, over a year end, and margins that
// leave little room: the months print and end, counted right.
TEST_F(RvMonthViewTest, HostileTextsOverAYearEndPrintEveryBookingAndEnd) {
    // Builds a description of more than 10000 characters from numbered words.
    QString description;
    for (int word = 0; description.size() < 10000; ++word) description += QStringLiteral("word%1 ").arg(word);
    const QStringList texts{QString(3000, QLatin1Char('W')), description, QStringLiteral("first\nsecond\r\nthird\ttab"),
                            QStringLiteral("bell\x07 esc\x1b[31m \u202eevil\u202c \u05e9\u05dc\u05d5\u05dd"),
                            QStringLiteral("\U0001F600\U0001F468\u200D\U0001F469 e\u0301\u0301\u0301")};
    for (int i = 0; i < texts.size(); ++i) {
        // Each from 31 December into 1 January, and one within the last day.
        Add(i + 1, EncodeDate(2026, 12, 31) + EncodeTime(20 + i / 2, 0, 0, 0), EncodeDate(2027, 1, 1) + 0.1 * i);
        auto update =
            connection.Engine().Prepare(QStringLiteral("UPDATE Bookings SET Description = :D WHERE BookingId = :Id"));
        // Binds by position, the description first and then the id. Step runs the update once per
        // booking.
        update->Bind(0, texts[i]);
        update->Bind(1, i + 1);
        update->Step();
    }
    // Booking 10 stays within 31 December, from 12:00 to 14:24.
    Add(10, EncodeDate(2026, 12, 31) + 0.5, EncodeDate(2026, 12, 31) + 0.6);
    setup.PrintStartTime = setup.PrintDescription = true;
    setup.HeaderFooter.PrintHeader = setup.HeaderFooter.PrintFooter = true;
    setup.HeaderFooter.Header = texts[3] + QStringLiteral(";") + texts[4];
    setup.HeaderFooter.Footer = QStringLiteral(";&page of &pages");
    const struct {
        bool stretch;
        double margin;
    } cases[] = {{false, 0.75}, {true, 0.75}, {true, 4.2}, {false, 3.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stretch " << c.stretch << " margins " << c.margin);
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        setup.StretchRows = c.stretch;
        setup.PaperSetup.MarginTop = setup.PaperSetup.MarginBottom = c.margin;
        // December 2026 and January 2027.
        Run(1, EncodeDate(2026, 12, 1), EncodeDate(2027, 1, 1));
        const QString pdf = Printed();
        ASSERT_FALSE(pdf.isEmpty());
        const QStringList pages = testing_env::PdfPageTexts(pdf);
        EXPECT_GE(pages.size(), 2);
        // A ceiling of 40 pages makes a run that kept making pages fail here.
        EXPECT_LT(pages.size(), 40);
        EXPECT_EQ(system.PageCount(), pages.size());
        // The count the footers give is the pages printed.
        EXPECT_TRUE(pages.last().trimmed().endsWith(QStringLiteral("%1 of %1").arg(pages.size())));
        // Only with the 0.75 inch margins is booking 1's line expected in the text.
        if (c.margin < 1) {
            EXPECT_TRUE(pages.join(' ').contains(QStringLiteral("8:00 pm client 1 ")));
        }
    }
}

}  // namespace
