// The daily list and reminder list over the layout database: the lines it makes, printed through the print
// dialog to the test catalogue's printer and read back from the PDF, its titles, empty days, page breaks,
// footer, the empty list, the preview, and lists of many resources.
#include "LayoutPrint.h"

#include "core/util/DvLists.h"
#include "data/module/DatabaseSettings.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/Connection.h"
#include "platform/sql/EngineError.h"
#include "reportengine/support/PageDump.h"
#include "reportengine/support/TemplateText.h"
#include "reportengine/viewer/ppViewr.h"
#include "reports/RBClientUse.h"
#include "reports/RBDailyList.h"
#include "reports/RBDurationList.h"
#include "reports/RBFindList.h"
#include "reports/RBPrintPreview.h"
#include "reports/RvPreview.h"
#include "support/PdfReadBack.h"
#include "support/SmallFileSystem.h"

#include <malloc.h>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <memory>
#include <set>

using layout_test::At;
using layout_test::Joined;
using layout_test::Monday;

namespace {

class RBDailyListTest : public layout_test::AllRoomsPrintTest {
protected:
    // A layout over Monday to the given day, all day (the window ends at 00:00 of the day after).
    TRBDailyListForm& Layout(int lastDayOffset, bool reminders = false, TDateTime start = 0, TDateTime end = 0) {
        form.emplace(db.connection);
        Prepare(*form);
        form->SetResources(&resources);
        form->SetStartDate(Monday() + 0.4);
        form->SetStartTime(start);
        form->SetEndDate(end == 0 ? Monday() + lastDayOffset + 1 : Monday() + lastDayOffset);
        form->SetEndTime(end);
        form->SetReminderList(reminders);
        form->LoadBookings();
        return *form;
    }

    QList<QStringList> Print() { return LayoutPrintTest::Print(*form); }

    // Thirty bookings a day over the ten days from Monday, ids 1000 + 100 day + i: the client "C<id>" names the
    // booking, whose times (00:10 + 30 i minutes, twenty minutes long) and room (A, B, C in turn) follow from it.
    void AddThirtyADay() {
        for (int day = 0; day < 10; ++day)
            for (int i = 0; i < 30; ++i) {
                const int id = 1000 + day * 100 + i;
                db.Add({id,
                        1 + i % 3,
                        At(day, 0) + (10 + 30 * i) / 1440.0,
                        At(day, 0) + (30 + 30 * i) / 1440.0,
                        QStringLiteral("C%1").arg(id),
                        {}});
            }
    }

    // The layout previewed without waiting for the window (a registration of the program's preview must live).
    TRBPrintPreviewWindow* OpenPreview(TRBLayoutForm& layout) {
        layout.SetDeviceName(QStringLiteral("Screen"));
        layout.Report->SetModalPreview(false);
        layout.PrintReport();
        auto* previewer = dynamic_cast<TRBPrintPreview*>(layout.Report->PreviewForm());
        EXPECT_NE(previewer, nullptr);
        return previewer ? previewer->FormWindow() : nullptr;
    }

    static void ClosePreview(TRBPrintPreviewWindow* window) {
        window->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::optional<TRBDailyListForm> form;
};

TEST_F(RBDailyListTest, TheListLoadedFromItsOwnTemplatePrintsTheSamePages) {
    AddThirtyADay();
    Layout(6);
    layout_test::ExpectSamePagesThroughTemplates(*form->Report, output.path());
}

// A template edited by hand that lacks a component the list's code holds (a label of the frame, a text of the list, a
// band with its texts) or has it as another class is refused with a message, and the list prints and previews as
// before.
TEST_F(RBDailyListTest, ATemplateLackingAComponentOfTheListIsRefusedAndTheListPrintsAsBefore) {
    using reportengine::testing::WithObjectClass;
    using reportengine::testing::WithoutObject;
    AddThirtyADay();
    RBPrintPreviewRegistration registration;
    Layout(2);
    const QStringList built = layout_test::RecordedPages(*form->Report);
    const QByteArray text =
        layout_test::SavedTemplateText(*form->Report, QDir(output.path()).filePath(QStringLiteral("list.rtm")));
    const std::pair<QByteArray, QString> refused[] = {
        {WithoutObject(text, "HeaderLeftLabel"), "TppLabel named \"HeaderLeftLabel\""},
        {WithoutObject(text, "StartDateText"), "TppDBText named \"StartDateText\""},
        {WithoutObject(text, "GroupHeaderBand"), "TppGroupHeaderBand named \"GroupHeaderBand\""},
        {WithObjectClass(text, "FooterBand", "TppFooterBand", "TppSummaryBand"), "TppFooterBand named \"FooterBand\""}};
    for (const auto& [edited, named] : refused) {
        SCOPED_TRACE(named.toStdString());
        layout_test::LoadTemplateText(*form->Report, edited);
        const std::vector<QString> shown = messages->Texts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].contains(named)) << qPrintable(shown[0]);
        messages->Clear();
        EXPECT_EQ(layout_test::RecordedPages(*form->Report).join(u'\n').toStdString(), built.join(u'\n').toStdString());
        TRBPrintPreviewWindow* window = OpenPreview(*form);
        ASSERT_NE(window, nullptr);
        ClosePreview(window);
    }
}

TEST_F(RBDailyListTest, AMultiDayBookingPrintsALineForEveryDayItCovers) {
    Layout(2);
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 1);
    const QStringList& lines = pages[0];
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Bookings for all resources, Mon Dec 7 - Wed Dec 9")))
        << qPrintable(lines.join('\n'));
    const QStringList expected{
        QStringLiteral("Dec 7"),
        QStringLiteral("Start End Resource Client"),
        QStringLiteral("9:00 am 10:30 am Room A Smith"),
        QStringLiteral("10:00 pm midnight Room B smith"),
        QStringLiteral("Dec 8"),
        QStringLiteral("Start End Resource Client"),
        QStringLiteral("12:00 am midnight Room B smith"),
        QStringLiteral("8:30 am 9:00 am Room C Jones"),
        QStringLiteral("8:00 pm midnight Room A O\"Neil"),
        QStringLiteral("Dec 9"),
        QStringLiteral("Start End Resource Client"),
        QStringLiteral("12:00 am 2:00 am Room B smith"),
        QStringLiteral("1:00 pm 2:00 pm Room B Brown"),
    };
    EXPECT_EQ(lines.mid(1), expected) << "the booking ending at 00:00 gives Wednesday no line";
    EXPECT_EQ(testing_env::ReadPdfInfo(pdf).pages, 1);
    PagePicture(1, 80, QStringLiteral("daily-list-page"));
}

TEST_F(RBDailyListTest, SwitchesOfTheSetupShowInThePrintedLines) {
    const struct {
        const char* name;
        std::function<void(TReportSetup&)> change;
        int pages;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"24-hour times",
         [](TReportSetup& s) { s.DisplayAs24Hour = true; },
         1,
         {"22:00 24:00 Room B smith", "00:00 24:00 Room B smith", "00:00 02:00 Room B smith",
          "09:00 10:30 Room A Smith"},
         {"10:00 pm midnight Room B smith"}},
        {"one day per page",
         [](TReportSetup& s) { s.OneDayPerPage = true; },
         3,
         {"Bookings for all resources, Tue Dec 8", "12:00 am midnight Room B smith"},
         {"Dec 7", "Dec 9"}},
        {"resource order", [](TReportSetup& s) { s.SortBy = QStringLiteral("Resource"); }, 1, {}, {}},
        {"no Tuesdays",
         [](TReportSetup& s) {
             s.DowFilter = true;
             s.DowFilterSun = s.DowFilterMon = s.DowFilterWed = s.DowFilterThr = s.DowFilterFri = s.DowFilterSat = true;
         },
         1,
         {"Bookings for all resources, Mon Dec 7 - Wed Dec 9 (sm-wtfs)", "12:00 am 2:00 am Room B smith"},
         {"Dec 8", "12:00 am midnight Room B smith"}},
        {"description",
         [](TReportSetup& s) { s.PrintDescription = true; },
         1,
         {"Start End Resource Client Description", "9:00 am 10:30 am Room A Smith booking 1"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReportSetup saved;
        saved.Assign(setup);
        c.change(setup);
        Layout(2);
        const QList<QStringList> pages = Print();
        ASSERT_EQ(pages.size(), c.pages);
        const QString text = Joined(pages).join('\n');
        for (const char* line : c.present)
            EXPECT_TRUE(Joined(pages).contains(QLatin1String(line))) << line << "\n" << qPrintable(text);
        for (const char* line : c.absent) EXPECT_FALSE(Joined(pages).contains(QLatin1String(line))) << line;
        if (std::string(c.name) == "resource order") {
            const QStringList lines = Joined(pages);
            const qsizetype tuesday = lines.indexOf(QStringLiteral("Dec 8"));
            ASSERT_GE(tuesday, 0);
            EXPECT_EQ(lines.mid(tuesday + 2, 3),
                      (QStringList{"8:00 pm midnight Room A O\"Neil", "12:00 am midnight Room B smith",
                                   "8:30 am 9:00 am Room C Jones"}));
        }
        setup.Assign(saved);
    }
}

TEST_F(RBDailyListTest, EmptyDaysAndTheReminderList) {
    setup.ShowEmptyDates = true;
    Layout(3);
    QStringList lines = Joined(Print());
    qsizetype thursday = lines.indexOf(QStringLiteral("Dec 10"));
    ASSERT_GE(thursday, 0) << qPrintable(lines.join('\n'));
    EXPECT_EQ(lines.value(thursday + 1), QStringLiteral("No Bookings"));

    Layout(3, true);
    lines = Joined(Print());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Reminders for all resources, "))) << qPrintable(lines[0]);
    const QStringList expected{
        QStringLiteral("Dec 7"),
        QStringLiteral("No Reminders"),
        QStringLiteral("Dec 8"),
        QStringLiteral("Start End Resource Client Reminder"),
        QStringLiteral("8:30 am 9:00 am Room C Jones Call ahead"),
        QStringLiteral("Dec 9"),
        QStringLiteral("Start End Resource Client Reminder"),
        QStringLiteral("1:00 pm 2:00 pm Room B Brown Bring keys"),
        QStringLiteral("Dec 10"),
        QStringLiteral("No Reminders"),
    };
    EXPECT_EQ(lines.mid(1), expected);
}

TEST_F(RBDailyListTest, TheFooterCountsThePagesOnEveryPage) {
    setup.OneDayPerPage = true;
    setup.HeaderFooter.PrintFooter = true;
    setup.HeaderFooter.Footer = QStringLiteral("Page &page of &pages");
    setup.HeaderFooter.PrintHeader = true;
    setup.HeaderFooter.Header = QStringLiteral("Rooms");
    Layout(2);
    const QList<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 3);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(pages[page].first(), QStringLiteral("Rooms"));
        EXPECT_EQ(pages[page].last(), QStringLiteral("Page %1 of 3").arg(page + 1));
    }
}

TEST_F(RBDailyListTest, AnEmptyListBeepsSaysSoAndPrintsNothing) {
    resources.Clear();
    layout_test::LayoutDatabase::Rooms(resources, {3});
    Layout(0);
    EXPECT_TRUE(form->Entries().empty());
    form->PrintReport();
    ExpectNothingToPrint(beeps);
    EXPECT_TRUE(runner->Runs().empty());
}

// Margins that leave the Letter page no width or no height are refused before the print dialog, with a message;
// a sliver of width still prints.
TEST_F(RBDailyListTest, MarginsThatLeaveThePageNoRoomAreRefusedBeforeTheJob) {
    const struct {
        double left, right, top, bottom;
        bool prints;
    } cases[] = {{4.25, 4.25, 0.25, 0.25, false},
                 {5, 5, 0.25, 0.25, false},
                 {0.25, 0.25, 5.5, 5.5, false},
                 {4.2, 4.2, 0.25, 0.25, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.top << " " << c.bottom);
        messages->Clear();
        Layout(1);
        TPaperSetup paper;
        paper.PaperName = QStringLiteral("Letter");
        paper.MarginLeft = c.left;
        paper.MarginRight = c.right;
        paper.MarginTop = c.top;
        paper.MarginBottom = c.bottom;
        paper.ApplyToPrinterSetup(*form->Report->PrinterSetup());
        const QList<QStringList> pages = Print();
        EXPECT_EQ(!pages.isEmpty(), c.prints);
        if (c.prints) continue;
        ASSERT_EQ(messages->Requests().size(), 1u);
        EXPECT_EQ(messages->Requests()[0].text,
                  "The margins leave no room on the page for the report. Make them "
                  "smaller in Page Setup and print again.");
        EXPECT_EQ(messages->Requests()[0].type, mtError);
        EXPECT_EQ(beeps, 0);
    }
}

// A body font whose one line is taller than the page leaves every record without room: the job ends with the
// engine's message instead of turning empty pages for ever, and nothing is printed.
TEST_F(RBDailyListTest, ARowTallerThanThePageEndsTheJobWithTheEnginesMessage) {
    for (const int size : {700, 2000}) {
        SCOPED_TRACE(size);
        setup.FontSize = size;
        Layout(1);
        QString error;
        try {
            EXPECT_TRUE(Print().isEmpty());
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_TRUE(error.endsWith("Band height cannot exceed page height.")) << error.toStdString();
        EXPECT_TRUE(QDir(output.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    }
    // A large font that still fits prints.
    setup.FontSize = 72;
    Layout(1);
    EXPECT_FALSE(Print().isEmpty());
}

// A booking over several days is kept when one of its days meets the daily window, though neither its start
// nor its end does.
TEST_F(RBDailyListTest, ALongBookingMeetsADailyWindowOnADayInBetween) {
    form.emplace(db.connection);
    form->SetReportSetup(&setup);
    form->SetResources(&resources);
    form->SetStartDate(Monday() + 7);
    form->SetStartTime(EncodeTime(8, 0, 0, 0));
    form->SetEndDate(Monday() + 9);
    form->SetEndTime(EncodeTime(17, 0, 0, 0));
    form->LoadBookings();
    ASSERT_EQ(form->Entries().size(), 3u);
    const TDateTime expected[][2] = {{EncodeTime(20, 0, 0, 0), 0}, {0, 0}, {0, EncodeTime(7, 0, 0, 0)}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(form->Entries()[i].StartDate, Monday() + 7 + double(i));
        EXPECT_NEAR(form->Entries()[i].StartTime, expected[i][0], 1e-9);
        EXPECT_NEAR(form->Entries()[i].EndTime, expected[i][1], 1e-9);
    }
    // The Part's rule still holds for a booking within a day: 9:00 to 10:30 misses 11:00 to 17:00.
    form->SetStartDate(Monday());
    form->SetEndDate(Monday());
    form->SetStartTime(EncodeTime(11, 0, 0, 0));
    form->LoadBookings();
    for (const auto& entry : form->Entries()) EXPECT_NE(entry.BookingId, 1);
}

// Spans read in order take the bookings that go on into them from the span before: their lines are those of one
// statement over all the days, for bookings ending on, before and after a span's first day, in either order and
// with a daily window that only some of a long booking's days meet.
TEST_F(RBDailyListTest, LinesReadASpanAtATimeAreThoseOfOneStatementOverAllTheDays) {
    AddThirtyADay();
    db.Add({20, 3, At(0, 23), At(1, 0), QStringLiteral("Ends as Tuesday starts"), {}});
    db.Add({21, 1, At(0, 6), At(9, 18), QStringLiteral("Across every span"), {}});
    db.Add({22, 2, At(7, 12), At(10, 0), QStringLiteral("Ends after the last day"), {}});
    db.Add({23, 3, At(8, 23, 30), At(9, 0, 15), QStringLiteral("Over a midnight"), {}});
    const struct {
        const char* sortBy;
        TDateTime start, end;
    } cases[] = {{"Time", 0, 0}, {"Resource", 0, 0}, {"Time", EncodeTime(8, 0, 0, 0), EncodeTime(17, 0, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sortBy) + (c.start == 0 ? " all day" : " 8 to 17"));
        setup.SortBy = QLatin1String(c.sortBy);
        Layout(9, false, c.start, c.end);
        const TDateDataList spans = form->Entries();
        form->ClearBookings();
        const TDateDataList whole = form->ReadDays(Monday(), Monday() + 9);
        ASSERT_GT(whole.size(), 150u);
        EXPECT_EQ(spans.size(), whole.size());
        EXPECT_TRUE(spans == whole);
        // Read again, as a new report: the same lines.
        form->LoadBookings();
        EXPECT_TRUE(form->Entries() == whole);
    }
}

TEST_F(RBDailyListTest, AListOfFifteenHundredResourcesPrints) {
    resources.Clear();
    for (int id = 1; id <= 1500; ++id) resources.Add(QStringLiteral("R%1").arg(id), id, {});
    Layout(2);
    EXPECT_EQ(form->Entries().size(), 7u);
    const QStringList lines = Joined(Print());
    EXPECT_TRUE(lines.contains(QStringLiteral("12:00 am 2:00 am Room B smith"))) << qPrintable(lines.join('\n'));
}

TEST_F(RBDailyListTest, APreviewShowsThePagesAndKeepsItsSettings) {
    RBPrintPreviewRegistration registration;
    TRvPreview settings;
    settings.Width = 640;
    settings.Height = 480;
    setup.OneDayPerPage = true;
    Layout(2);
    form->SetDeviceName(QStringLiteral("Screen"));
    form->SetPreviewSettings(&settings);
    form->Report->SetModalPreview(false);
    form->PrintReport();
    auto* previewer = dynamic_cast<TRBPrintPreview*>(form->Report->PreviewForm());
    ASSERT_NE(previewer, nullptr);
    TRBPrintPreviewWindow* window = previewer->FormWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Width(), 640);
    window->spbPreviewLastClick();
    EXPECT_EQ(window->Viewer().GetAbsolutePageNo(), 3);
    EXPECT_EQ(form->Report->GetPageCount(), 3);
    window->SetWidth(700);
    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(settings.Width, 700);
}

}  // namespace

namespace {

// The geometry the frame sets when printing starts, read from the components without printing.
TEST_F(RBDailyListTest, TheFrameLaysOutTitleHeaderAndRowsFromTheSetup) {
    const struct {
        const char* name;
        bool printHeader;
        const char* justify;
        int rowSizeType;
        TAlignment alignment;
    } cases[] = {
        {"header and left title", true, "Left", 0, taLeftJustify},
        {"no header, right title", false, "Right", 0, taRightJustify},
        {"lower-case left centres, half-inch rows", true, "left", 3, taCenter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setup.HeaderFooter.PrintHeader = c.printHeader;
        setup.TitleJustify = QLatin1String(c.justify);
        setup.RowSizeType = c.rowSizeType;
        setup.RowInches = 0.5;
        TRBDailyListForm& layout = Layout(2);
        layout.Report->BeforePrint(nullptr);
        EXPECT_EQ(layout.PageTitleLabel->Alignment(), c.alignment);
        EXPECT_EQ(layout.HeaderLeftLabel->Visible(), c.printHeader);
        EXPECT_FLOAT_EQ(layout.PageTitleLabel->Top(), c.printHeader ? 2 * layout.HeaderLeftLabel->Height() : 0.0f);
        EXPECT_NEAR(layout.PageTitleLabel->Width(), 8.0, 0.01) << "Letter less quarter-inch margins";
        if (c.rowSizeType == 3) EXPECT_NEAR(layout.StartTimeText->Height(), 0.5, 0.01);
        else EXPECT_EQ(layout.ClientText->spHeight(), layout.StartTimeText->spHeight());
        // Columns follow each other, a gap of the font size after each text.
        EXPECT_EQ(layout.EndTimeLabel->spLeft(), layout.StartTimeLabel->spLeft() + layout.StartTimeLabel->spWidth());
        EXPECT_EQ(layout.EndTimeText->spWidth(), layout.EndTimeLabel->spWidth() - setup.FontSize);
    }
}

}  // namespace

namespace {

// Another user deletes and adds bookings while the preview is open and its pages are made: paging back and forth to
// any page works, every row is a booking of its own (its times, room and client together, none made up), and none
// shows twice.
TEST_F(RBDailyListTest, BookingsChangedWhileThePreviewIsOpenShowEachRowAsItsOwnBooking) {
    AddThirtyADay();
    RBPrintPreviewRegistration registration;
    TRBPrintPreviewWindow* window = OpenPreview(Layout(9));
    ASSERT_NE(window, nullptr);
    TppViewer& viewer = window->Viewer();

    // The rows of the page shown: the detail texts by their top.
    const auto rows = [&viewer] {
        std::map<QString, QStringList> byTop;
        static const QRegularExpression detail(
            QStringLiteral("^Text band=Detail L=\\d+ T=(\\d+) .* text=\"([^\"]*)\""));
        for (const QString& line : reportengine::testing::DumpPage(viewer.GetCurrentPage()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = detail.match(line);
            if (match.hasMatch()) byTop[match.captured(1)] << match.captured(2);
        }
        return byTop;
    };
    ASSERT_FALSE(rows().empty());
    db.connection.Execute(
        QStringLiteral("DELETE FROM Bookings WHERE BookingId >= 1300 AND BookingId < 1700 AND BookingId % 2 = 0"));
    db.Add({5000, 1, At(8, 23), At(8, 23, 30), QStringLiteral("Added"), {}});

    window->spbPreviewLastClick();
    const int pages = form->Report->GetPageCount();
    ASSERT_GT(pages, 3);
    for (int page : {pages, 1, pages / 2, pages - 1, 2}) {
        viewer.GotoPage(page);
        EXPECT_FALSE(rows().empty()) << page;
    }
    std::set<QString> clients;
    for (int page = 1; page <= pages; ++page) {
        viewer.GotoPage(page);
        for (const auto& [top, texts] : rows()) {
            ASSERT_EQ(texts.size(), 4) << page << " " << qPrintable(texts.join(" | "));
            bool isNumber = false;
            const int id = texts[3].mid(1).toInt(&isNumber);
            if (!isNumber) continue;
            EXPECT_TRUE(clients.insert(texts[3]).second) << "twice: " << qPrintable(texts[3]);
            const int i = id % 100;
            const TDateTime start = (10 + 30 * i) / 1440.0;
            EXPECT_EQ(texts[0], FormatDateTime(QStringLiteral("h:nn am/pm"), start)) << id;
            EXPECT_EQ(texts[2], QStringLiteral("Room %1").arg(QLatin1Char(char('A' + i % 3)))) << id;
        }
    }
    EXPECT_GE(clients.size(), 200u) << "those deleted may show, as the pages were read before";
    ClosePreview(window);
}

}  // namespace
namespace {

// A layout let go while its preview is open, its page count not yet known (the first page of a long list shown):
// the report, freed after the layout's own rows, reads none of them. Freed memory is scribbled over, so that a read
// of it fails at once.
TEST_F(RBDailyListTest, ALayoutFreedWhileItsPreviewIsOpenReadsNoRowsItLetGo) {
    AddThirtyADay();
    TDvIntegerList ids;
    for (int day = 0; day < 10; ++day)
        for (int i = 0; i < 30; ++i) ids.Add(1000 + day * 100 + i);
    TDatabaseSettings settings;
    const std::function<std::unique_ptr<TRBLayoutForm>()> layouts[] = {
        [&] {
            auto layout = std::make_unique<TRBDailyListForm>(db.connection);
            Prepare(*layout);
            layout->SetResources(&resources);
            layout->SetStartDate(Monday());
            layout->SetEndDate(Monday() + 10);
            layout->LoadBookings();
            return std::unique_ptr<TRBLayoutForm>(std::move(layout));
        },
        [&] {
            auto layout = std::make_unique<TRBDurationListForm>(db.connection);
            layout->SetResources(&resources);
            layout->SetStartDate(Monday());
            layout->SetEndDate(Monday() + 10);
            Prepare(*layout);
            return std::unique_ptr<TRBLayoutForm>(std::move(layout));
        },
        [&] {
            auto layout = std::make_unique<TRBClientUseForm>(db.connection, &settings);
            layout->SetResources(&resources);
            layout->SetStartDateTime(Monday());
            layout->SetEndDateTime(Monday() + 10);
            Prepare(*layout);
            layout->LoadData();
            return std::unique_ptr<TRBLayoutForm>(std::move(layout));
        },
        [&] {
            auto layout = std::make_unique<TRBFindListForm>(db.connection);
            layout->SetBookingIds(&ids);
            Prepare(*layout);
            return std::unique_ptr<TRBLayoutForm>(std::move(layout));
        },
    };
    RBPrintPreviewRegistration registration;
    mallopt(M_PERTURB, 0xa5);
    for (const auto& make : layouts) {
        std::unique_ptr<TRBLayoutForm> layout = make();
        ASSERT_NE(OpenPreview(*layout), nullptr);
        EXPECT_LT(layout->Report->GetPageCount(), 2) << "the count is made later";
        layout.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    mallopt(M_PERTURB, 0);
}

}  // namespace

namespace {

// Another program holds the file while the preview makes its next pages: that step fails with the reason and ends
// the job, and once the file is free the preview made again shows every booking once.
TEST_F(RBDailyListTest, APreviewWhoseFileIsHeldByAnotherProgramFailsWithTheReasonAndRunsAgain) {
    AddThirtyADay();
    RBPrintPreviewRegistration registration;
    TRBPrintPreviewWindow* window = OpenPreview(Layout(9));
    ASSERT_NE(window, nullptr);
    {
        sql::Connection other(sql::ConnectOptions{db.folder.filePath(QStringLiteral("layouts.mdb")), {}});
        other.Native().Exec(QStringLiteral("BEGIN EXCLUSIVE"));
        // Waits briefly for the lock rather than the program's seconds.
        db.connection.Engine().Native().Exec(QStringLiteral("PRAGMA busy_timeout = 200"));
        try {
            window->spbPreviewLastClick();
            ADD_FAILURE() << "the last page was made from a file held by another program";
        } catch (const Exception& e) {
            EXPECT_TRUE(sql::IsFileInUse(e.Message()) || e.Message().contains(QStringLiteral("locked")))
                << e.Message().toStdString();
        }
        other.Native().Exec(QStringLiteral("ROLLBACK"));
    }
    ClosePreview(window);

    window = OpenPreview(*form);
    ASSERT_NE(window, nullptr);
    window->spbPreviewLastClick();
    TppViewer& viewer = window->Viewer();
    const int pages = form->Report->GetPageCount();
    ASSERT_GT(pages, 3);
    EXPECT_EQ(viewer.GetAbsolutePageNo(), pages);
    std::set<QString> clients;
    for (int page = 1; page <= pages; ++page) {
        viewer.GotoPage(page);
        static const QRegularExpression client(QStringLiteral("text=\"(C\\d+)\""));
        for (const auto& match : client.globalMatch(reportengine::testing::DumpPage(viewer.GetCurrentPage())))
            EXPECT_TRUE(clients.insert(match.captured(1)).second) << "twice: " << qPrintable(match.captured(1));
    }
    EXPECT_EQ(clients.size(), 300u);
    ClosePreview(window);
}

}  // namespace

namespace {

// A disk that is full as the list starts printing: the job fails naming the file and the disk, no document or part
// of one is left, and the list prints once there is room.
TEST_F(RBDailyListTest, ADiskFullAsTheListPrintsLeavesNoDocumentAndItPrintsOnceThereIsRoom) {
    AddThirtyADay();
    Layout(9);
    testing_env::SmallFileSystem disk(output.path());
    if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here";
    runner->Answer(QStringLiteral("ppPrintDialog"), mrOk);
    // Filled as the job starts, so that its pages meet a full disk.
    runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [&disk](TppCancelDialogWindow& d) {
        disk.Fill();
        QElapsedTimer clock;
        clock.start();
        while (d.ModalResult() == mrNone && clock.elapsed() < 60000) QCoreApplication::processEvents();
    });
    try {
        form->PrintReport();
        ADD_FAILURE() << "printed on a full disk";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Office Laser 1.pdf"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Is the disk full?"))) << e.Message().toStdString();
    }
    disk.Free();
    EXPECT_EQ(QDir(output.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The layout prints again once there is room.
    EXPECT_GT(Print().size(), 3);
}

}  // namespace

namespace {

// Printing again (as from the preview) lays the header and the headings out anew from the design, not on top of
// the last run's.
TEST_F(RBDailyListTest, ALayoutPrintedAgainKeepsItsRowsPerPage) {
    AddThirtyADay();
    Layout(9);
    const auto linesPerPage = [this] {
        std::vector<qsizetype> lines;
        for (const QStringList& page : Print()) lines.push_back(page.size());
        return lines;
    };
    const std::vector<qsizetype> first = linesPerPage();
    ASSERT_GT(first.size(), 3u);
    EXPECT_EQ(linesPerPage(), first);
}

}  // namespace

// A window up to the last day a date can have prints its bookings: the day after it, which no date literal names,
// bounds the statements by its number.
TEST_F(RBDailyListTest, ListsUpToTheLastDayADateCanHavePrintTheirBookings) {
    const TDateTime lastDay = EncodeDate(9999, 12, 31);
    db.Add({9001, 1, lastDay - 1 + 0.5, lastDay + 0.25, QStringLiteral("Lastday"), {}});

    form.emplace(db.connection);
    Prepare(*form);
    form->SetResources(&resources);
    form->SetStartDate(lastDay - 1);
    form->SetEndDate(lastDay);
    form->SetEndTime(0.99);
    form->LoadBookings();
    EXPECT_EQ(Joined(Print()).filter(QStringLiteral("Lastday")).size(), 2) << "a line on each of the two days";

    TRBDurationListForm duration(db.connection);
    duration.SetResources(&resources);
    duration.SetStartDate(lastDay - 1);
    duration.SetEndDate(lastDay);
    duration.SetEndTime(0.99);
    Prepare(duration);
    EXPECT_EQ(Joined(PrintWith([&] { duration.PrintReport(); })).filter(QStringLiteral("Lastday")).size(), 1);
}
