// The page viewer at 96 pixels per inch: where the page lies at each zoom, when the page is drawn, navigation over a
// canned report, its status texts, and printing from the preview through the test printer catalogue.
#include "CannedReport.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/viewer/ppViewr.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using reportengine::EnginePtr;
using viewer_testing::CannedReport;

namespace {

// Gives each test an 800 by 600 viewer on screen, the canned report with cached pages, and a log
// of every status text the viewer posts, in order.
class ViewerTest : public ::testing::Test {
protected:
    ViewerTest() {
        viewer.resize(800, 600);
        viewer.show();
        // Statuses are appended in the order they are posted, so tests can check the first one or
        // search the whole run.
        viewer.OnStatusChange = [this](TppViewer* sender) { statuses.append(sender->GetStatus()); };
        report->Publisher()->SetCachePages(true);
    }

    // Opens the report in the viewer and shows its first page.
    void Open() {
        // SetReport alone shows no page; RequestPages is what starts generation and brings page 1.
        viewer.SetReport(report.get());
        viewer.ScreenDevice().RequestPages();
    }

    TppScreenDevice& Device() { return viewer.ScreenDevice(); }

    // Declared before the viewer, so the report is destroyed after the viewer at the end of each
    // test.
    EnginePtr<CannedReport> report{new CannedReport(nullptr)};
    TppViewer viewer;
    QStringList statuses;
};

}  // namespace

TEST_F(ViewerTest, ZoomSettingsPlaceThePageInTheScrollBox) {
    // The report is set but no pages are requested; only the page's placement in the scroll box is
    // checked.
    viewer.SetReport(report.get());
    ASSERT_EQ(reportengine::ScreenPixelsPerInch(), 96);
    ASSERT_EQ(viewer.ScrollBoxSize(), QSize(800, 600));
    const TppPageDef def = report->PrinterSetup()->PageDef();
    // The page height at 100 percent, in screen pixels, rounded to a whole pixel.
    const double spH = std::nearbyint(ConvertFromMMThousandths(def.mmHeight, utScreenPixels, reportengine::kVertical));

    viewer.SetZoomSetting(zsWholePage);
    // A whole page fills the 600-pixel box less a 12-pixel margin above and below: 600 - 12 - 12 =
    // 576.
    EXPECT_EQ(Device().PageHeight(), 576);
    EXPECT_EQ(Device().PageTop(), 12);
    EXPECT_EQ(Device().ImageSize().height() - Device().PageTop() - Device().PageHeight(), 12);
    // Zoom is the whole-page height over the full-size height. For example, a full-size height of
    // 1056 pixels gives 576 / 1056 * 100 = 54.5, which rounds to 55.
    EXPECT_EQ(viewer.GetCalculatedZoom(), int(std::nearbyint(576 / spH * 100)));

    viewer.SetZoomSetting(zsPageWidth);
    EXPECT_EQ(Device().PageLeft(), 12);
    // Page width leaves 12 pixels on each side and 14 more for the vertical scroll bar, which is
    // always on at page width: 800 - 38 = 762.
    EXPECT_EQ(Device().PageWidth(), 800 - 12 - 12 - 14);

    viewer.SetZoomSetting(zs100Percent);
    EXPECT_EQ(viewer.GetCalculatedZoom(), 100);
    EXPECT_EQ(Device().PageHeight(), spH);

    // Requested percentages are held between 25 and 250. A request of 10 keeps 25, 400 keeps 250,
    // and 60 is kept as asked.
    const struct { int asked, kept; } percentages[] = {{10, 25}, {400, 250}, {60, 60}};
    for (const auto& p : percentages) {
        // Each round starts from whole page, to show that setting a percentage also switches the
        // setting to zsPercentage.
        viewer.SetZoomSetting(zsWholePage);
        viewer.SetZoomPercentage(p.asked);
        EXPECT_EQ(viewer.ZoomPercentage(), p.kept);
        EXPECT_EQ(viewer.ZoomSetting(), zsPercentage);
        EXPECT_EQ(viewer.GetCalculatedZoom(), p.kept);
    }
}

TEST_F(ViewerTest, AWholePageNarrowsInSteps) {
    viewer.SetReport(report.get());
    viewer.resize(300, 600);
    viewer.SetZoomSetting(zsWholePage);
    // At 300 pixels wide, the page must shrink until its width fits the box.
    EXPECT_LT(Device().PageWidth(), 300);
    // The height drops from 576 in steps of 24 pixels, a quarter inch, and by fewer than ten
    // steps.
    EXPECT_EQ((576 - Device().PageHeight()) % 24, 0);
    EXPECT_GT(Device().PageHeight(), 576 - 24 * 10);
    // A box no more than half an inch wide does not shrink the page further.
    viewer.resize(40, 600);
    EXPECT_EQ(Device().PageHeight(), 576);
}

TEST_F(ViewerTest, DrawRectanglesFollowTheZoomAndThePageOffset) {
    viewer.SetReport(report.get());
    viewer.SetZoomPercentage(50);
    EnginePtr<TppDrawShape> shape(new TppDrawShape(nullptr));
    // At 50 percent each screen figure below is halved: left 48, top 96, width 24, height 48.
    shape->Left = 25400;     // 96 screen pixels
    shape->Top = 2 * 25400;  // 192
    shape->Width = 12700;    // 48
    shape->Height = 25400;   // 96
    Device().CalcDrawRect(*shape);
    const int left = Device().PageLeft(), top = Device().PageTop();
    EXPECT_EQ(shape->DrawRectLeft, left + 48);
    EXPECT_EQ(shape->DrawRectTop, top + 96);
    // Right is the left edge plus width: 48 + 24 = 72. Bottom is 96 + 48 = 144, both offset by the
    // page's place in the box.
    EXPECT_EQ(shape->DrawRectRight, left + 72);
    EXPECT_EQ(shape->DrawRectBottom, top + 144);
}

TEST_F(ViewerTest, StatusTextsFollowTheJobAndTheFirstPass) {
    // This test keeps the report's default pass setting; its statuses include the calculation of
    // page 3.
    Open();
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.first(), QStringLiteral("Accessing data..."));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Calculating page 3 for report Fixture")));
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 1);
    // The last status is the page shown out of the report's 12 pages.
    EXPECT_EQ(viewer.GetStatus(), QStringLiteral("Page 1 of 12"));
}

TEST_F(ViewerTest, NavigationStaysWithinTheReport) {
    int pageChanges = 0;
    viewer.OnPageChange = [&](TppViewer*) { ++pageChanges; };
    Open();
    // The counter is reset after Open, so only the moves below are counted.
    pageChanges = 0;

    viewer.PriorPage();
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 1);
    // Moving before page 1 stays put and fires no page change.
    EXPECT_EQ(pageChanges, 0);

    viewer.GotoPage(50);
    // A page past the end is clamped to the last page, 12.
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 12);
    EXPECT_TRUE(viewer.GetCurrentPage().LastPage);
    // Generations are taken at the last page, so every later move must come from the page cache.
    const int generations = report->generations;
    pageChanges = 0;
    viewer.NextPage();
    // Moving past the last page stays put without a page change.
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 12);
    EXPECT_EQ(pageChanges, 0);

    viewer.PriorPage();
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 11);
    viewer.FirstPage();
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 1);
    viewer.LastPage();
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 12);
    EXPECT_EQ(report->generations, generations) << "pages once generated come from the cache";
}

TEST_F(ViewerTest, RegenerateClearsThePagesAndShowsPageOneAgain) {
    Open();
    viewer.GotoPage(5);
    const int generations = report->generations;
    viewer.Regenerate();
    // Regenerate makes the pages once more and goes back to page 1, even from page 5.
    EXPECT_EQ(report->generations, generations + 1);
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 1);
}

TEST_F(ViewerTest, PrintingFromThePreviewWritesThePdfAndComesBackToTheScreen) {
    QTemporaryDir folder;
    // The printer catalogue, print driver and printer list are replaced by test services for this
    // test's scope. The catalogue writes its PDFs into the temporary folder.
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    catalog->SetOutputFolder(folder.path());
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    rtl::ScopedService<TppPrinterList> list(PrinterListSlot(), std::make_shared<TppPrinterList>());
    report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
    report->ShowAutoSearchDialog = true;
    // Single pass, so the print run makes each page once.
    report->twoPass = false;
    Open();
    viewer.GotoPage(3);
    int pageChanges = 0;
    // The handler is set after the move to page 3, so only changes caused by printing are counted.
    viewer.OnPageChange = [&](TppViewer*) { ++pageChanges; };

    viewer.Print();

    // The PDF is named after the chosen printer followed by " 1".
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("Office Laser 1.pdf"));
    EXPECT_EQ(testing_env::ReadPdfInfo(pdf).pages, 12);
    EXPECT_EQ(testing_env::PdfPageText(pdf, 3), QStringLiteral("Page3"));
    // After printing, the report is back on the page the preview showed, on the screen device,
    // with its auto search flag and publisher as they were.
    EXPECT_EQ(report->CurrentPage(), 3);
    EXPECT_EQ(report->DeviceType(), QStringLiteral("Screen"));
    EXPECT_TRUE(report->ShowAutoSearchDialog);
    EXPECT_EQ(Device().Publisher(), report->Publisher());
    // An unchanged setup brings no new page request to the preview.
    EXPECT_EQ(pageChanges, 0);

    // A print run that changed the setup has the preview ask for its page again.
    report->changeSetupWhilePrinting = true;
    viewer.Print();
    EXPECT_EQ(pageChanges, 1);
    // The page asked for again is still page 3.
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 3);
}

TEST_F(ViewerTest, AutoSearchMakesThePagesAfreshOnlyOnceTheSearchIsConfirmed) {
    report->twoPass = false;
    bool confirm = false;
    int asked = 0;
    // The callback counts each time the report is asked, and answers with confirm.
    report->autoSearch = [&] {
        ++asked;
        return confirm;
    };
    // Asked while the pages are being made, the viewer does not ask the report.
    report->onGenerationStart = [&] { viewer.AutoSearch(); };
    Open();
    EXPECT_EQ(asked, 0);
    report->onGenerationStart = nullptr;
    viewer.GotoPage(3);
    // Generations are taken on page 3 to tell whether a search made the pages again.
    const int generations = report->generations;

    viewer.AutoSearch();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 3) << "a cancelled search leaves the preview as it was";
    EXPECT_EQ(report->generations, generations);

    confirm = true;
    // Statuses are cleared so that index 0 is the new run's first status; value(0) gives an empty
    // text instead of failing if nothing was posted.
    statuses.clear();
    viewer.AutoSearch();
    EXPECT_EQ(asked, 2);
    // A confirmed search makes the pages again and shows page 1.
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 1);
    EXPECT_GT(report->generations, generations);
    EXPECT_EQ(statuses.value(0), QStringLiteral("Accessing data..."));
}

TEST_F(ViewerTest, AFailedPrintRunLeavesThePreviewAsItWas) {
    Open();
    report->ShowAutoSearchDialog = true;
    report->failPrinting = true;
    // The failing print run throws EPrintError out of Print.
    EXPECT_THROW(viewer.Print(), EPrintError);
    // Device type, auto search flag and publisher are restored even though the run threw.
    EXPECT_EQ(report->DeviceType(), QStringLiteral("Screen"));
    EXPECT_TRUE(report->ShowAutoSearchDialog);
    EXPECT_EQ(Device().Publisher(), report->Publisher());
    report->failPrinting = false;
    // With printing working again, navigation still works, so the preview is usable after the
    // failure.
    viewer.GotoPage(2);
    EXPECT_EQ(viewer.GetAbsolutePageNo(), 2);
}

TEST_F(ViewerTest, TheViewerAndItsDeviceBroadcastTheirEvents) {
    QList<int> events;
    EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
    // All events are let through, from both the viewer's notifier and its device.
    listener->EventMask().set();
    listener->OnEventNotify = [&](TppCommunicator*, TppCommunicator*, int id, TraParamList*) {
        // Status changes are left out of the list and counted through OnStatusChange, so the list
        // holds only the job, page and draw events in order.
        if (id != reportengine::kEventViewerStatusChange) events << id;
    };
    viewer.Notifier().AddEventListener(listener.get());
    Device().AddEventListener(listener.get());
    int statusEvents = 0;
    viewer.OnStatusChange = [&](TppViewer*) { ++statusEvents; };
    report->twoPass = false;
    Open();
    EXPECT_GT(statusEvents, 0);
    // The job starts (95), page 1 arrives (98), is drawn (92, 93) and shown (94); the job ends (95).
    EXPECT_EQ(events, QList<int>({95, 98, 92, 93, 94, 95}));
    events.clear();
    // The empty page a reset leaves is painted by the viewer, not drawn into the image.
    viewer.Reset();
    EXPECT_EQ(events, QList<int>({97}));
    events.clear();
    // A press on the page area posts exactly one event to the listener.
    QTest::mousePress(&viewer.PaintBox(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(events, QList<int>({113}));
    // The listener is removed from both senders before it is destroyed, since the fixture's viewer
    // outlives it.
    Device().RemoveEventListener(listener.get());
    viewer.Notifier().RemoveEventListener(listener.get());
}

TEST_F(ViewerTest, AClickableCommandShowsTheHandAndItsClickCanRedrawThePage) {
    int clicks = 0;
    report->twoPass = false;
    // Each final page gets a one-inch clickable shape two inches from the top and left.
    report->onFinalPage = [&](TppPage& page) {
        auto* link = new TppDrawShape(nullptr);
        link->Left = link->Top = 2 * 25400;
        link->Width = link->Height = 25400;
        link->Clickable = true;
        link->ClickHandler = [&](TppDrawCommand* command) {
            ++clicks;
            // RedrawPage makes the viewer ask for the page again after the click.
            command->RedrawPage = true;
        };
        link->SetPage(&page);
    };
    Open();
    TppDrawCommand* link = Device().Page().GetClickable(0);
    ASSERT_NE(link, nullptr);
    // The middle of the command's draw rectangle, in paint-box pixels.
    const QPoint inside((link->DrawRectLeft + link->DrawRectRight) / 2, (link->DrawRectTop + link->DrawRectBottom) / 2);
    EXPECT_EQ(Device().FindClickable(inside.x(), inside.y()), link);
    // One pixel past the right edge finds nothing, so the draw rectangle bounds the hit test.
    EXPECT_EQ(Device().FindClickable(link->DrawRectRight + 1, inside.y()), nullptr);

    QTest::mouseMove(&viewer.PaintBox(), inside);
    EXPECT_EQ(viewer.PaintBox().cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&viewer.PaintBox(), QPoint(2, 2));
    // Away from clickable commands, the cursor falls back to the arrow.
    EXPECT_EQ(viewer.PaintBox().cursor().shape(), Qt::ArrowCursor);

    int pageChanges = 0;
    viewer.OnPageChange = [&](TppViewer*) { ++pageChanges; };
    QTest::mouseClick(&viewer.PaintBox(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pageChanges, 1) << "the page was asked for again";
}

TEST_F(ViewerTest, TheViewersCursorShowsOutsideClickableCommands) {
    // The viewer's own cursor passes to the paint box before any report is open.
    viewer.setCursor(Qt::CrossCursor);
    EXPECT_EQ(viewer.PaintBox().cursor().shape(), Qt::CrossCursor);
    Open();
    QTest::mouseMove(&viewer.PaintBox(), QPoint(3, 3));
    // Outside clickable commands the paint box keeps the viewer's cross cursor, not an arrow.
    EXPECT_EQ(viewer.PaintBox().cursor().shape(), Qt::CrossCursor);
}

TEST_F(ViewerTest, ScrollBarsFollowTheImageAndScrollMovesByTheBox) {
    Open();
    viewer.SetZoomSetting(zsPageWidth);
    // At page width only the vertical bar is needed.
    EXPECT_EQ(viewer.ScrollBox().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(viewer.ScrollBox().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    viewer.SetZoomPercentage(250);
    // At 250 percent the image is wider than the box, so the horizontal bar turns on.
    EXPECT_EQ(viewer.ScrollBox().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    viewer.Scroll(1);
    // Scroll(1) moves the vertical bar down by one box height; Scroll(0) returns it to the top.
    EXPECT_EQ(viewer.ScrollBox().verticalScrollBar()->value(), viewer.ScrollBox().height());
    viewer.Scroll(0);
    EXPECT_EQ(viewer.ScrollBox().verticalScrollBar()->value(), 0);
    viewer.SetZoomSetting(zsWholePage);
    // A whole page fits the box, so the vertical bar turns off.
    EXPECT_EQ(viewer.ScrollBox().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(ViewerTest, TheReportsNoDataNoticeRendersThePageAgain) {
    Open();
    int drawn = 0;
    EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
    // Only the before-page-drawn event is let through.
    listener->EventMask().set(reportengine::kEventBeforePageDrawn);
    listener->OnEventNotify = [&](TppCommunicator*, TppCommunicator*, int, TraParamList*) { ++drawn; };
    Device().AddEventListener(listener.get());
    report->BroadcastEvent(report.get(), reportengine::kEventNoData, nullptr);
    // The report's no-data notice makes the device draw the shown page exactly once more.
    EXPECT_EQ(drawn, 1);
    Device().RemoveEventListener(listener.get());
}

TEST_F(ViewerTest, PagesNamingTheOldSystemFontShowInLiberationSans) {
    report->onFinalPage = [](TppPage& page) {
        // The cast is unchecked, so it relies on the canned page's first command being a text.
        static_cast<TppDrawText*>(page.GetDrawCommand(0))->Font.Name = QStringLiteral("MS Sans Serif");
    };
    Open();
    // The old family names must resolve to the substitute families on this platform.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Courier New"))).family(), QStringLiteral("Liberation Mono"));
}

// A viewer out of sight draws no page: resized and zoomed while hidden, it draws the page once it shows, at the
// size and zoom it has then; on screen every resize draws it again.
TEST_F(ViewerTest, AHiddenViewerDrawsItsPageOnceItShows) {
    Open();
    int drawn = 0;
    EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
    listener->EventMask().set(reportengine::kEventBeforePageDrawn);
    listener->OnEventNotify = [&](TppCommunicator*, TppCommunicator*, int, TraParamList*) {
        // Every draw must happen while the viewer is visible.
        EXPECT_TRUE(viewer.isVisible());
        ++drawn;
    };
    Device().AddEventListener(listener.get());
    viewer.hide();
    viewer.resize(400, 500);
    viewer.SetZoomSetting(zsPageWidth);
    viewer.GotoPage(2);
    // Resizing, zooming and moving while hidden draws nothing.
    EXPECT_EQ(drawn, 0);
    viewer.show();
    EXPECT_EQ(drawn, 1);
    // The single draw on show uses the width and zoom set while hidden: 400 - 38 = 362.
    EXPECT_EQ(Device().PageWidth(), 400 - 12 - 12 - 14);
    // The paint box is sized to the drawn image.
    EXPECT_EQ(viewer.PaintBox().size(), Device().Bitmap().size());
    viewer.resize(500, 500);
    EXPECT_EQ(drawn, 2);
    // A resize on screen draws again at the new width: 500 - 38 = 462.
    EXPECT_EQ(Device().PageWidth(), 500 - 12 - 12 - 14);
    Device().RemoveEventListener(listener.get());
}

// Until a page is there the viewer paints the empty page itself, as the image would show it, without filling an
// image for it; a reset paints it over the page shown before.
TEST_F(ViewerTest, TheEmptyPageIsPaintedWithoutAnImageAndAResetLeavesNothingOfThePageBefore) {
    viewer.SetReport(report.get());
    viewer.SetZoomSetting(zsWholePage);
    // With no pages requested, no image has been filled yet.
    EXPECT_TRUE(Device().Bitmap().isNull());
    const QRect page(Device().PageLeft(), Device().PageTop(), Device().PageWidth(), Device().PageHeight());
    const QRgb shadow = QGuiApplication::palette().color(QPalette::Dark).rgb();
    const QRgb paper = viewer.PageColor().rgb();
    // Shadow and paper colours must differ, or the checks below could not tell them apart.
    ASSERT_NE(shadow, paper);
    const auto inkOnPage = [&](const QImage& shown) {
        // Counts the pixels inside the page rectangle, edges included, that are not paper colour.
        int ink = 0;
        for (int y = page.top(); y <= page.bottom(); ++y)
            for (int x = page.left(); x <= page.right(); ++x) ink += shown.pixel(x, y) != paper;
        return ink;
    };
    const QImage empty = viewer.PaintBox().grab().toImage();
    ASSERT_EQ(empty.size(), Device().ImageSize());
    EXPECT_EQ(inkOnPage(empty), 0);
    // Each of the four pixels just outside the page's edges is shadow colour.
    EXPECT_EQ(empty.pixel(page.left() - 1, page.top()), shadow);
    EXPECT_EQ(empty.pixel(page.left(), page.top() - 1), shadow);
    EXPECT_EQ(empty.pixel(page.right() + 1, page.bottom()), shadow);
    EXPECT_EQ(empty.pixel(page.right(), page.bottom() + 1), shadow);

    viewer.ScreenDevice().RequestPages();
    const QImage first = viewer.PaintBox().grab().toImage();
    // After the first page arrives, its contents put ink on the page while the shadow stays.
    EXPECT_GT(inkOnPage(first), 0);
    EXPECT_EQ(first.pixel(page.left() - 1, page.top()), shadow);
    viewer.Reset();
    // After Reset, the empty page covers everything the first page drew.
    EXPECT_EQ(inkOnPage(viewer.PaintBox().grab().toImage()), 0);
}
