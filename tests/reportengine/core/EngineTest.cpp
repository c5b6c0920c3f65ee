// The page generator: a list report over a handler-fed pipeline through the recording device: pages, page
// limit, two passes, single page requests and the cache, master and detail, no data, failures and cancel.
#include "platform/rtl/Clock.h"
#include "reportengine/core/ppDBField.h"
#include "reportengine/core/ppDBPipe.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/support/EngineTestFixture.h"
#include "reportengine/support/ScopedFormClass.h"
#include "reportengine/support/ScreenPreviewer.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>
#include <optional>

namespace {

using reportengine::EnginePtr;

// 100 records at 48 detail bands a page split 48, 48 and 4, so the third page holds records 97 to
// 100 and nothing else of the body.
TEST_F(EngineFixture, AListOfAHundredRecordsFillsThreePages) {
    BuildList(100);
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(Count(pages[0], QStringLiteral("band=Detail")), 48);
    EXPECT_EQ(Count(pages[1], QStringLiteral("band=Detail")), 48);
    const QString font = QStringLiteral(" font=\"Arial\"/10/-/$000000 align=taLeftJustified color=$FFFFFF\n");
    // Builds one expected text line of the recording. Each detail sits 5000 below the one before
    // it, so record 97 at 19050 is followed by 98 at 24050.
    const auto line = [&font](const char* band, int top, const char* text) -> QString {
        return QStringLiteral("Text band=%1 L=6350 T=%2 W=50800 H=5000 text=\"%3\"")
                   .arg(QLatin1String(band))
                   .arg(top)
                   .arg(QLatin1String(text)) +
               font;
    };
    // The last page of a one-pass run knows its own number is the total, so it reads "3/3" and
    // "Page 3 of 3". Its outline is complete and lists all three pages.
    const QString golden = QStringLiteral("page 3 no 3/3 final 1 first 0 last 1\n") +
                           line("Header", 6350, "Page 3 of 3") + line("Detail", 19050, "97") +
                           line("Detail", 24050, "98") + line("Detail", 29050, "99") + line("Detail", 34050, "100") +
                           line("Footer", 260351, "Page 3 of 3") +
                           "TppOutlineDrawCommand band=- L=0 T=0 W=0 H=0 complete=1 "
                           "\"Main\"@1{\"Page 1\"@1 \"Page 2\"@2 \"Page 3\"@3}\n";
    EXPECT_EQ(pages[2].toStdString(), golden.toStdString());
    // Page 1 was drawn before any later page existed, so its outline was still incomplete.
    EXPECT_TRUE(pages[0].endsWith("TppOutlineDrawCommand band=- L=0 T=0 W=0 H=0 complete=0 \"Main\"@1{\"Page 1\"@1}\n"))
        << "the first page's outline knows only itself, more is to come";
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("page 1 no 1/1 final 1 first 1 last 0\n")));
    // The 48th detail's top is 19050 + 47 × 5000 = 254050, the last slot above the footer at
    // 260351.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("T=254050 W=50800 H=5000 text=\"48\"")));
}

// Without the limit, 500 records would need 11 pages (500 / 48 rounds up to 11). The limit makes
// page 3 final and marks it as last.
TEST_F(EngineFixture, APageLimitEndsTheReportAtThatPage) {
    BuildList(500);
    report_->SetPageLimit(3);
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].startsWith(QStringLiteral("page 3 no 3/3 final 1 first 0 last 1\n")));
}

// With two passes the first pass counts the pages and the second draws them. Header and footer
// then both print "Page k of 3", which is why each page's text appears twice.
TEST_F(EngineFixture, TwoPassesShowThePageCountOnEveryPageAndBeforeTheHeaderPrints) {
    BuildList(100);
    report_->SetPassSetting(psTwoPass);
    QStringList seen;
    header_->BeforePrint = [&](reportengine::EngineObject*) {
        // Only the second pass is recorded, so each header sees the count that the first pass
        // found.
        if (report_->SecondPass()) seen << PageText();
    };
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(pages[k - 1].startsWith(QStringLiteral("page %1 no %1/3 final 1").arg(k))) << k;
        EXPECT_EQ(Count(pages[k - 1], QStringLiteral("\"Page %1 of 3\"").arg(k)), 2) << k;
    }
    EXPECT_EQ(seen, QStringList({"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"}));
}

TEST_F(EngineFixture, ASinglePageRequestAfterARunDrawsThatPageAsTheRunDid) {
    BuildList(100);
    // The same checks run in one-pass and two-pass mode. The page setting and the record are reset
    // first so that the earlier loop's requests and pages do not leak in.
    for (TppPassSettingType passes : {psOnePass, psTwoPass}) {
        report_->SetPassSetting(passes);
        device_->PageRequest().SetPageSetting(psAll);
        device_->ClearRecord();
        Print();
        const QStringList run = DrawnPages();
        ASSERT_EQ(run.size(), 3);
        // Pages are asked for out of order so that each request has to find its page rather than
        // follow on from the one before.
        for (int k : {2, 1, 3}) {
            device_->ClearRecord();
            RequestSinglePage(k);
            const QStringList alone = DrawnPages();
            ASSERT_FALSE(alone.isEmpty()) << k;
            // The run's own page is the expected text, adjusted below for what the finished run
            // has learned since that page was drawn.
            QString expected = run[k - 1];
            // Any page made once the outline is complete carries all of it.
            static const QRegularExpression outline(QStringLiteral("TppOutlineDrawCommand[^\n]*\n"));
            expected.replace(outline, QStringLiteral("TppOutlineDrawCommand band=- L=0 T=0 W=0 H=0 complete=1 "
                                                     "\"Main\"@1{\"Page 1\"@1 \"Page 2\"@2 \"Page 3\"@3}\n"));
            // After one pass the count is known, where the run's own page could only count up to itself.
            if (passes == psOnePass)
                expected.replace(QStringLiteral("of %1\"").arg(k), QStringLiteral("of 3\""))
                    .replace(QStringLiteral("no %1/%1").arg(k), QStringLiteral("no %1/3").arg(k));
            // Only the last recorded page is compared, since a single page request may draw other
            // pages on its way.
            EXPECT_TRUE(alone.last() == expected) << "page " << k << " passes " << passes << "\n"
                                                  << alone.last().left(200).toStdString();
        }
    }
}

// 12 × 48 = 576 records fill exactly 12 pages, so page 50 lies beyond the end.
TEST_F(EngineFixture, RequestsBeyondTheEndOrForTheLastPageGetTheLastPage) {
    BuildList(12 * 48);
    RequestSinglePage(50);
    QStringList pages = DrawnPages();
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.last().startsWith(QStringLiteral("page 12 no 12/12 final 1 first 0 last 1")))
        << pages.last().left(60).toStdString();

    // Reset plus a cleared record make the last-page request start from scratch instead of reusing
    // the previous run.
    report_->Reset();
    device_->ClearRecord();
    device_->PageRequest().SetPageSetting(psLastPage);
    Print();
    pages = DrawnPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("page 12 no 12/12 final 1 first 0 last 1")));
}

// 4 × 48 records make 4 pages. The list asks for page 2 and then page 9, which does not exist, so
// exactly one page is drawn.
TEST_F(EngineFixture, APageListDrawsItsValidPagesAndEndsAtAnInvalidOne) {
    BuildList(4 * 48);
    Print();
    device_->ClearRecord();
    device_->PageRequest().SetPageSetting(psPageList);
    device_->PageRequest().PageList().Add(QStringLiteral("2"));
    device_->PageRequest().PageList().Add(QStringLiteral("9"));
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("page 2 no 2/4")));
}

// The handler starts a nested request only on the first detail; the counter keeps later details
// from trying again.
TEST_F(EngineFixture, ARequestArrivingWhileAnotherIsServedDoesNothing) {
    BuildList(100);
    int nested = 0;
    detail_->BeforePrint = [&](reportengine::EngineObject*) {
        if (nested++ > 0) return;
        EnginePtr<TppPageRequest> request(new TppPageRequest());
        request->SetPageSetting(psSinglePage);
        request->SetPageRequested(3);
        // The nested request for page 3 is ignored, so the outer run alone produces its normal
        // three pages.
        report_->Engine()->ServePageRequest(request.get());
    };
    Print();
    EXPECT_EQ(DrawnPages().size(), 3);
}

// Two passes are needed so that the engine knows which page is last while it lays that page out.
TEST_F(EngineFixture, AHeaderLeftOffTheLastPageLetsTheBodyMoveUp) {
    BuildList(100);
    static_cast<TppPageBand*>(header_)->SetPrintOnLastPage(false);
    report_->SetPassSetting(psTwoPass);
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("band=Header")));
    EXPECT_FALSE(pages[2].contains(QStringLiteral("band=Header")));
    // With no header on page 3, record 97 moves up to 6350, the header's own top, instead of
    // 19050.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("T=6350 W=50800 H=5000 text=\"97\""))) << pages[2].toStdString();
}

// With two columns a page holds 96 records, so 100 records fill one full page and 4 records on the
// next.
TEST_F(EngineFixture, RecordsRunDownOneColumnAndThenTheNext) {
    BuildList(100);
    report_->SetColumns(2);
    int columns = 0;
    report_->OnEndColumn = [&](reportengine::EngineObject*) { ++columns; };
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 2);
    // Record 48 ends the first column at the usual bottom slot. Record 49 restarts at the top of
    // the second column, which sits 101600 to the right.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("L=6350 T=254050 W=50800 H=5000 text=\"48\"")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("L=107950 T=19050 W=50800 H=5000 text=\"49\"")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("L=107950 T=254050 W=50800 H=5000 text=\"96\"")));
    EXPECT_EQ(Count(pages[1], QStringLiteral("band=Detail")), 4);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("L=6350 T=19050 W=50800 H=5000 text=\"97\"")));
    // Three column ends: both columns of page 1 and the single column of page 2.
    EXPECT_EQ(columns, 3);
}

// Ten records fit on one page, so the two bands with a new page each add a page of their own,
// giving three in all.
TEST_F(EngineFixture, ATitleAndASummaryWithNewPageTakePagesOfTheirOwn) {
    BuildList(10);
    auto* title = AddBand<TppTitleBand>(20000);
    auto* summary = AddBand<TppSummaryBand>(20000);
    title->SetNewPage(true);
    summary->SetNewPage(true);
    AddEngineTestText(title, QStringLiteral("Title"), 5000, [] { return QStringLiteral("Numbers"); });
    AddEngineTestText(summary, QStringLiteral("Summary"), 5000, [] { return QStringLiteral("Total"); });
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 3);
    // The page ends right after the title, before the page headers that follow a title.
    EXPECT_EQ(Text(Lines(pages[0])), Text({"Title Numbers", "Footer Page 1 of 1"}));
    EXPECT_EQ(Count(pages[1], QStringLiteral("band=Detail")), 10);
    EXPECT_EQ(Text(Lines(pages[2])), Text({"Header Page 3 of 3", "Summary Total", "Footer Page 3 of 3"}));
}

// With cached pages, a second request for page 2 must be answered from the cache. The counter
// installed afterwards proves that no detail band is generated again.
TEST_F(EngineFixture, WithCachedPagesAPageIsServedAgainWithoutGenerating) {
    BuildList(100);
    report_->SetCachePages(true);
    Print();
    int generated = 0;
    detail_->BeforePrint = [&](reportengine::EngineObject*) { ++generated; };
    device_->ClearRecord();
    RequestSinglePage(2);
    EXPECT_EQ(generated, 0);
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("page 2 no 2/3")));
}

// The scoped form class swaps in the test screen previewer for the custom previewer class while
// the optional holds it. Resetting the optional removes that registration.
TEST_F(EngineFixture, AModalPreviewShowsItsFirstPageAndEndsThePrintWhenItCloses) {
    std::optional<ScopedFormClass> previewer(std::in_place, TppCustomPreviewer::StaticClass(),
                                             reportengine::testing::ScreenPreviewer::StaticClass());
    BuildList(100);
    report_->SetDeviceType(QStringLiteral("Screen"));
    // Without a publisher the screen device feeds only the preview form, not the recording.
    device_->SetPublisher(nullptr);
    QStringList log;
    EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
    listener->EventMask().set();
    // The listener has every event enabled but logs just two ids, so the order of requests, the
    // preview close and AfterPrint can be checked.
    listener->OnEventNotify = [&](TppCommunicator*, TppCommunicator*, int id, TraParamList*) {
        if (id == 1 || id == 98) log << QString::number(id);
    };
    report_->AddEventListener(listener.get());
    // The screen belongs to the preview form, which exists only once the form is created. The
    // listener is attached to the screen at that point.
    report_->OnPreviewFormCreate = [&](reportengine::EngineObject*) {
        static_cast<reportengine::testing::ScreenPreviewer*>(report_->PreviewForm())
            ->Screen()
            ->AddEventListener(listener.get());
    };
    report_->AfterPrint = [&](reportengine::EngineObject*) { log << QStringLiteral("AfterPrint"); };
    report_->Print();
    previewer.reset();
    // Once the modal preview has closed, the report no longer holds its form.
    EXPECT_EQ(report_->PreviewForm(), nullptr);
    // Before printing, the pages the screen asked for (the first; the viewer asks for more as the user pages),
    // then the close of the preview.
    EXPECT_EQ(log.first(), QStringLiteral("1"));
    EXPECT_EQ(log.count(QStringLiteral("1")), 1);
    EXPECT_GE(log.count(QStringLiteral("98")), 1);
    EXPECT_EQ(log.last(), QStringLiteral("AfterPrint"));
}

// No band is added before printing; the report supplies header, detail and footer itself, and 3
// records fit on one page.
TEST_F(EngineFixture, APrintedReportWithoutBandsGetsTheDefaultBands) {
    pipeline_ = Records(QStringLiteral("Numbers"), 3);
    report_->SetDataPipeline(pipeline_);
    Print();
    QStringList names;
    for (int i = 0; i < report_->GetBandCount(); ++i) names << report_->GetBands(i)->GetUserName();
    EXPECT_EQ(Text(names), Text({"Header", "Detail", "Footer"}));
    EXPECT_EQ(DrawnPages().size(), 1);
}

TEST_F(EngineFixture, AMasterWithDetailsVisitsEveryDetailOfEveryMasterInOrder) {
    pipeline_ = Records(QStringLiteral("Masters"), 3);
    report_->SetDataPipeline(pipeline_);
    // Two details a master: "Group" numbers the master each detail belongs to.
    TppJITPipeline* details = Records(QStringLiteral("Details"), 6, 2);
    details->SetMasterDataPipeline(pipeline_);
    // The link matches each master's "No" against the details' "Group", so each master sees only
    // its own two details.
    auto* link = new TppMasterFieldLink(form_.get());
    link->MasterFieldName = QStringLiteral("No");
    link->DetailFieldName = QStringLiteral("Group");
    details->AddLink(link);
    auto* detail = AddBand<TppDetailBand>(5000);
    detail->SetDataPipeline(details);
    // Each line prints the current master's record, a slash and the current detail record, which
    // shows the pairing.
    AddEngineTestText(detail, QStringLiteral("Pair"), 5000, [this, details]() -> QString {
        return RecordText(pipeline_) + QLatin1Char('/') + RecordText(details);
    });
    Print();
    ASSERT_EQ(DrawnPages().size(), 1);
    EXPECT_EQ(Text(Lines(DrawnPages()[0])),
              Text({"Detail 1/1", "Detail 1/2", "Detail 2/3", "Detail 2/4", "Detail 3/5", "Detail 3/6"}));
}

// The pipeline has no data set to open, so generation fails, and the message carries the
// pipeline's user name.
TEST_F(EngineFixture, APipelineThatCannotOpenStopsTheReportNamingIt) {
    auto* bookings = new TppDBPipeline(form_.get());
    bookings->SetUserName(QStringLiteral("plBookings"));
    report_->SetDataPipeline(bookings);
    AddBand<TppDetailBand>(5000);
    try {
        Print();
        FAIL() << "no error";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Cannot generate report.\r\n\r\nCould not open DataSet.: plBookings"));
    }
    // Even after the failure, the device's job is closed.
    EXPECT_EQ(device_->Log().last(), QStringLiteral("EndJob"));
}

// Each pass setting is run with a fresh counter, so OnNoData must fire exactly once per print,
// including when there are two passes.
TEST_F(EngineFixture, NoRecordsWithABlankPageGiveNoPageAndTellItOnce) {
    BuildList(0);
    for (TppPassSettingType passes : {psOnePass, psTwoPass}) {
        report_->SetPassSetting(passes);
        int told = 0;
        report_->OnNoData = [&](reportengine::EngineObject*, reportengine::EngineObject*, bool&,
                                reportengine::EngineObject*, bool&) { ++told; };
        device_->ClearRecord();
        Print();
        EXPECT_TRUE(DrawnPages().isEmpty()) << passes;
        EXPECT_EQ(told, 1) << passes;
    }
}

TEST_F(EngineFixture, NoRecordsWithABlankReportShowTheMessageOnEveryPage) {
    BuildList(0);
    // The blank report still makes a page, and the message setting puts the no-data text on it.
    report_->SetNoDataBehaviors({ndBlankReport, ndMessageOnPage});
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("text=\"No Data Found\""))) << pages[0].toStdString();
}

TEST_F(EngineFixture, ACancelWhileGeneratingEndsTheRunAtTheNextBand) {
    BuildList(500);
    int details = 0;
    detail_->AfterPrint = [&](reportengine::EngineObject*) { ++details; };
    // The cancel arrives as a pending event that generation lets through between bands.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { report_->Cancel(); });
    int afterPrint = 0;
    report_->AfterPrint = [&](reportengine::EngineObject*) { ++afterPrint; };
    Print();
    EXPECT_LE(details, 2);
    // A cancelled run draws no page, its device log ends with the cancel, and AfterPrint still
    // fires exactly once.
    EXPECT_TRUE(DrawnPages().isEmpty());
    EXPECT_EQ(device_->Log().last().toStdString(), "Cancel");
    EXPECT_EQ(afterPrint, 1);
}

// Between bands the event loop is passed only once the clock has moved on, yet a cancel still lands mid-page.
TEST_F(EngineFixture, ACancelArrivingWithinAPageEndsTheRunOnceTheEventIntervalHasPassed) {
    BuildList(500);
    // The fake clock replaces the real one, so time moves only when the test advances it.
    auto clock = std::make_shared<rtl::FakeClock>();
    rtl::ClockSlot().Install(clock);
    int details = 0;
    detail_->AfterPrint = [&](reportengine::EngineObject*) {
        if (++details != 5) return;
        QTimer::singleShot(0, QCoreApplication::instance(), [this] { report_->Cancel(); });
        // Advancing the clock by 1000 at the fifth detail passes the event interval, so the queued
        // cancel is let through within a few bands of the same page.
        clock->Advance(1000);
    };
    Print();
    EXPECT_GE(details, 5);
    EXPECT_LE(details, 7);
    EXPECT_TRUE(DrawnPages().isEmpty());
}

// Bands slower than the event interval pass the event loop at every band: a cancel lands at the next one.
TEST_F(EngineFixture, SlowBandsPassTheEventLoopAtEveryBand) {
    BuildList(500);
    auto clock = std::make_shared<rtl::FakeClock>();
    rtl::ClockSlot().Install(clock);
    int details = 0;
    detail_->AfterPrint = [&](reportengine::EngineObject*) {
        // Each band advances the clock by 25, so every band passes the interval and the event loop
        // runs each time. The cancel queued at band 40 stops the run by band 41.
        clock->Advance(25);
        if (++details == 40) QTimer::singleShot(0, QCoreApplication::instance(), [this] { report_->Cancel(); });
    };
    Print();
    EXPECT_GE(details, 40);
    EXPECT_LE(details, 41);
    EXPECT_TRUE(DrawnPages().isEmpty());
}

TEST_F(EngineFixture, ABandThatCanNeverFitStopsTheReport) {
    BuildList(3);
    // Taller than the room the page and its footer leave, though not than the page.
    detail_->SetmmHeight(255000);
    try {
        Print();
        FAIL() << "no error";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Cannot generate report.\r\n\r\nBand height cannot exceed page height."));
    }
}

TEST_F(EngineFixture, AFailureInAHandlerReachesTheCallerAsAGenerationFailure) {
    BuildList(100);
    // Any exception from a handler must come out of Print as an EPrintError that carries the
    // handler's message after the fixed prefix.
    detail_->BeforePrint = [](reportengine::EngineObject*) { throw EConvertError(QStringLiteral("bad value")); };
    try {
        Print();
        FAIL() << "no error";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot generate report.\r\n\r\nbad value"));
    }
    EXPECT_EQ(device_->Log().last(), QStringLiteral("EndJob"));
    // After the failure the job has ended and the engine is no longer printing, so a new print can
    // start.
    EXPECT_FALSE(report_->Engine()->Printing());
}

}  // namespace
