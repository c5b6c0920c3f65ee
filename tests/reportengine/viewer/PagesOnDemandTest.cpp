// A two-pass report of 10,000 pages in the preview window, made on demand: page 1 shows before the rest is made,
// the last page asked for shows its "Page n of m", and the count made between the user's events reaches the
// page on display.
#include "reportengine/support/EngineTestFixture.h"
#include "reportengine/viewer/ppPrintPreview.h"
#include "reportengine/viewer/ppViewr.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int kPages = 10000;

class PagesOnDemandTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        pipeline_ = Records(QStringLiteral("Numbers"), kPages);
        report_->SetDataPipeline(pipeline_);
        report_->SetPassSetting(psTwoPass);
        report_->SetDeviceType(QStringLiteral("Screen"));
        device_->SetPublisher(nullptr);
        // One record fills a page's body.
        detail_ = AddBand<TppDetailBand>(200000);
        footer_ = AddBand<TppFooterBand>(12700);
        AddEngineTestText(detail_, QStringLiteral("Number"), 5000, [this] { return RecordText(pipeline_); });
        // The count is shown once it is known, as the layouts' footers do.
        AddEngineTestText(footer_, QStringLiteral("FooterText"), 5000, [this] {
            const bool known = report_->Engine()->FirstPassComplete();
            return QStringLiteral("Page %1 of %2")
                .arg(report_->GetPageNo())
                .arg(known ? QString::number(report_->GetPageCount()) : QStringLiteral("?"));
        });
        detail_->BeforePrint = [this](reportengine::EngineObject*) { ++detailsMade; };
        window = new TppPrintPreviewWindow();
        window->LanguageChanged();
        window->Show();
    }
    void TearDown() override {
        delete window.data();
        EngineFixture::TearDown();
    }
    void Open() {
        window->SetReport(report_);
        window->Init();
        report_->PrintToDevices();
    }
    TppViewer& Viewer() const { return window->Viewer(); }
    // The texts on the page on display: the record and the footer.
    QStringList Shown() const { return Lines(reportengine::testing::DumpPage(Viewer().GetCurrentPage())); }

    QPointer<TppPrintPreviewWindow> window;
    int detailsMade = 0;
};

// Page 1, then the last page, then page 1 again; without the option the count is made before page 1 shows: the
// reference for the same report.
class PagesOnDemandOptionTest : public PagesOnDemandTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PagesOnDemandOptionTest, PageOneShowsAndTheLastPageCarriesTheCount) {
    const bool onDemand = GetParam();
    report_->PagesOnDemand = onDemand;
    Open();
    ASSERT_EQ(Viewer().GetAbsolutePageNo(), 1);
    if (onDemand) {
        EXPECT_LT(detailsMade, 10) << "only the first pages are made";
        EXPECT_TRUE(report_->PageCountPending());
        EXPECT_EQ(Text(Shown()), "Detail 1 | Footer Page 1 of ?");
    } else {
        EXPECT_GE(detailsMade, kPages);
        EXPECT_FALSE(report_->PageCountPending());
        EXPECT_EQ(Text(Shown()), "Detail 1 | Footer Page 1 of 10000");
    }

    Viewer().LastPage();
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), kPages);
    EXPECT_TRUE(Viewer().GetCurrentPage().LastPage);
    EXPECT_EQ(Text(Shown()), "Detail 10000 | Footer Page 10000 of 10000");
    EXPECT_FALSE(report_->PageCountPending());
    // A page shown before the count was known is made again with it.
    Viewer().FirstPage();
    EXPECT_EQ(Text(Shown()), "Detail 1 | Footer Page 1 of 10000");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, PagesOnDemandOptionTest, ::testing::Bool());

TEST_F(PagesOnDemandTest, TheCountMadeBetweenEventsReachesThePageOnDisplay) {
    report_->PagesOnDemand = true;
    Open();
    ASSERT_TRUE(report_->PageCountPending());
    // Each slice is one pass of the event loop; the count needs at least a page per slice.
    for (int slice = 0; slice < 2 * kPages && report_->PageCountPending(); ++slice) QCoreApplication::processEvents();
    EXPECT_FALSE(report_->PageCountPending());
    EXPECT_EQ(report_->GetPageCount(), kPages);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(Shown()), "Detail 1 | Footer Page 1 of 10000");
}

// The bands pass the event loop now and then while they generate (here at every chance: the clock moves a second
// each time it is read). The user's "last page" made while a slice of the count was running must not reach the
// engine inside the slice, where it was dropped and the preview waited for its page for ever.
TEST_F(PagesOnDemandTest, TheLastPageAskedForDuringASliceOfTheCountIsShown) {
    class RunningClock : public rtl::FakeClock {
    public:
        quint32 TickCount() override {
            Advance(1000);
            return FakeClock::TickCount();
        }
    };
    rtl::ScopedService<rtl::Clock, RunningClock> clock{rtl::ClockSlot(), std::make_shared<RunningClock>()};
    report_->PagesOnDemand = true;
    Open();
    ASSERT_TRUE(report_->PageCountPending());
    ASSERT_LT(detailsMade, 5);
    // Asked for while the fifth record is made, in a slice after page 1: the next pass of the event loop takes it.
    bool asked = false;
    detail_->BeforePrint = [this, &asked](reportengine::EngineObject*) {
        if (++detailsMade != 5 || asked) return;
        asked = true;
        QTimer::singleShot(0, window, [this] { Viewer().LastPage(); });
    };
    for (int pass = 0; pass < 2 * kPages && Viewer().GetAbsolutePageNo() != kPages; ++pass)
        QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(Viewer().GetBusy());
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), kPages);
    EXPECT_EQ(Text(Shown()), "Detail 10000 | Footer Page 10000 of 10000");
}

// A page that fails to be made (another program holding the file, say) is told; the page on display stays, and each
// later request for a page, the last one too, tries again, so the pages come once the file is free, without
// reopening the preview.
TEST_F(PagesOnDemandTest, AFailedPageIsToldAndALaterRequestTriesAgain) {
    report_->PagesOnDemand = true;
    Open();
    ASSERT_EQ(Viewer().GetAbsolutePageNo(), 1);
    bool locked = true;
    detail_->BeforePrint = [this, &locked](reportengine::EngineObject*) {
        ++detailsMade;
        if (locked) throw EDatabaseError(QStringLiteral("The file is locked by another program."));
    };
    const auto failure = [](const std::function<void()>& request) {
        try {
            request();
        } catch (const Exception& error) {
            return error.Message();
        }
        return QString();
    };
    for (const auto& [name, request] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"next", [this] { Viewer().NextPage(); }}, {"last", [this] { Viewer().LastPage(); }}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(failure(request).contains(QStringLiteral("locked by another program")));
        EXPECT_FALSE(Viewer().GetBusy());
        EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);
        EXPECT_EQ(Text(Shown()), "Detail 1 | Footer Page 1 of ?");
    }
    locked = false;
    Viewer().LastPage();
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), kPages);
    EXPECT_EQ(Text(Shown()), "Detail 10000 | Footer Page 10000 of 10000");
}

// The same failure met while the count is made between the user's events: told once, and the last page asked for
// afterwards is made.
TEST_F(PagesOnDemandTest, AFailureWhileCountingIsToldAndTheLastPageIsMadeAfterwards) {
    report_->PagesOnDemand = true;
    Open();
    ASSERT_TRUE(report_->PageCountPending());
    bool locked = true;
    detail_->BeforePrint = [this, &locked](reportengine::EngineObject*) {
        ++detailsMade;
        if (locked) throw EDatabaseError(QStringLiteral("The file is locked by another program."));
    };
    testing_env::Messages().Clear();
    for (int pass = 0; pass < 10; ++pass) QCoreApplication::processEvents();
    ASSERT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_TRUE(testing_env::Messages().Texts()[0].contains(QStringLiteral("locked by another program")));
    EXPECT_EQ(Text(Shown()), "Detail 1 | Footer Page 1 of ?");
    locked = false;
    Viewer().LastPage();
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), kPages);
    EXPECT_EQ(Text(Shown()), "Detail 10000 | Footer Page 10000 of 10000");
    testing_env::Messages().Clear();
}

// A page made on demand before the count (the next one) serves its request: the preview is free again, counts
// between the user's events, and the last page comes.
TEST_F(PagesOnDemandTest, TheNextPageBeforeTheCountLeavesThePreviewFreeToCountAndGoToTheLast) {
    report_->PagesOnDemand = true;
    Open();
    Viewer().NextPage();
    EXPECT_EQ(Text(Shown()), "Detail 2 | Footer Page 2 of ?");
    EXPECT_FALSE(Viewer().GetBusy());
    for (int slice = 0; slice < 2 * kPages && report_->PageCountPending(); ++slice) QCoreApplication::processEvents();
    EXPECT_FALSE(report_->PageCountPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(Shown()), "Detail 2 | Footer Page 2 of 10000");
    Viewer().LastPage();
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), kPages);
}
}  // namespace
