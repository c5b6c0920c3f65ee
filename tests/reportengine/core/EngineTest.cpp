// The page generator: a list report over a handler-fed pipeline through the recording device: pages, page
// limit, two passes, single page requests, the cache, groups, master and detail, no data, failures and cancel.
#include "EngineTestText.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/support/PageDump.h"
#include "reportengine/support/RecordingDevice.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;
using reportengine::testing::DumpPage;
using reportengine::testing::RecordingDevice;

namespace {

const TppDeviceClass& EngineRecordingDeviceClass() {
    static const TppDeviceClass deviceClass{RecordingDevice::StaticClass(), QStringLiteral("Recording")};
    return deviceClass;
}

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDeviceClass(&EngineRecordingDeviceClass());
        // Letter with quarter-inch margins, whatever the locale's default paper.
        TppPrinterSetup* setup = report_->PrinterSetup();
        setup->SetUnits(utMMThousandths);
        setup->SetPaperWidth(215900);
        setup->SetPaperHeight(279401);
        report_->SetDeviceType(QStringLiteral("Recording"));
        device_->SetPublisher(report_->Publisher());
    }
    void TearDown() override { UnregisterDeviceClass(&EngineRecordingDeviceClass()); }

    TppJITPipeline* Records(const QString& name, int count) {
        auto* pipeline = new TppJITPipeline(form_.get());
        pipeline->SetName(name);
        pipeline->SetUserName(name);
        pipeline->RecordCount = count;
        pipeline->DefineField(QStringLiteral("No"), dtInteger, 0);
        pipeline->OnGetFieldValue = [pipeline](const QString&) -> QVariant { return pipeline->RecordIndex() + 1; };
        return pipeline;
    }
    QString PageText() const {
        return QStringLiteral("Page %1 of %2").arg(report_->GetPageNo()).arg(report_->GetPageCount());
    }
    // Header and footer of 12700 showing the page, and a static detail band of 5000 showing the record.
    void BuildList(int records) {
        pipeline_ = Records(QStringLiteral("Numbers"), records);
        report_->SetDataPipeline(pipeline_);
        header_ = AddBand<TppHeaderBand>(12700);
        detail_ = AddBand<TppDetailBand>(5000);
        footer_ = AddBand<TppFooterBand>(12700);
        AddEngineTestText(header_, QStringLiteral("HeaderText"), 5000, [this] { return PageText(); });
        AddEngineTestText(detail_, QStringLiteral("Number"), 5000, [this] { return RecordText(pipeline_); });
        AddEngineTestText(footer_, QStringLiteral("FooterText"), 5000, [this] { return PageText(); });
    }
    static QString RecordText(TppDataPipeline* pipeline) { return pipeline->GetFieldAsString(QStringLiteral("No")); }
    template <class Kind>
    Kind* AddBand(qint32 height) {
        auto* band = new Kind(form_.get());
        band->SetReport(report_);
        band->SetmmHeight(height);
        return band;
    }
    void Print() { report_->PrintToDevices(); }
    void RequestSinglePage(int page) {
        device_->PageRequest().SetPageSetting(psSinglePage);
        device_->PageRequest().SetPageRequested(page);
        Print();
    }
    // The drawn final pages the device received, as page dumps.
    QStringList DrawnPages() const {
        QStringList pages;
        for (const RecordingDevice::ReceivedPage& received : device_->Received())
            if (received.page->Final && !received.page->Calculation) pages << DumpPage(*received.page);
        return pages;
    }
    static int Count(const QString& dump, const QString& what) { return static_cast<int>(dump.count(what)); }

    EnginePtr<TppCommunicator> form_{new TppCommunicator(nullptr)};
    TppReport* report_ = new TppReport(form_.get());
    RecordingDevice* device_ = new RecordingDevice(form_.get());
    TppJITPipeline* pipeline_ = nullptr;
    TppBand* header_ = nullptr;
    TppBand* detail_ = nullptr;
    TppBand* footer_ = nullptr;
};

TEST_F(EngineFixture, AListOfAHundredRecordsFillsThreePages) {
    BuildList(100);
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(Count(pages[0], QStringLiteral("band=Detail")), 48);
    EXPECT_EQ(Count(pages[1], QStringLiteral("band=Detail")), 48);
    const QString font = QStringLiteral(" font=\"Arial\"/10/-/$000000 align=taLeftJustified color=$FFFFFF\n");
    const auto line = [&font](const char* band, int top, const char* text) -> QString {
        return QStringLiteral("Text band=%1 L=6350 T=%2 W=50800 H=5000 text=\"%3\"")
                   .arg(QLatin1String(band))
                   .arg(top)
                   .arg(QLatin1String(text)) +
               font;
    };
    const QString golden = QStringLiteral("page 3 no 3/3 final 1 first 0 last 1\n") +
                           line("Header", 6350, "Page 3 of 3") + line("Detail", 19050, "97") +
                           line("Detail", 24050, "98") + line("Detail", 29050, "99") + line("Detail", 34050, "100") +
                           line("Footer", 260351, "Page 3 of 3");
    EXPECT_EQ(pages[2].toStdString(), golden.toStdString());
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("page 1 no 1/1 final 1 first 1 last 0\n")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("T=254050 W=50800 H=5000 text=\"48\"")));
}

TEST_F(EngineFixture, APageLimitEndsTheReportAtThatPage) {
    BuildList(500);
    report_->SetPageLimit(3);
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].startsWith(QStringLiteral("page 3 no 3/3 final 1 first 0 last 1\n")));
}

TEST_F(EngineFixture, TwoPassesShowThePageCountOnEveryPageAndBeforeTheHeaderPrints) {
    BuildList(100);
    report_->SetPassSetting(psTwoPass);
    QStringList seen;
    header_->BeforePrint = [&](reportengine::EngineObject*) {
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
    for (TppPassSettingType passes : {psOnePass, psTwoPass}) {
        report_->SetPassSetting(passes);
        device_->PageRequest().SetPageSetting(psAll);
        device_->ClearRecord();
        Print();
        const QStringList run = DrawnPages();
        ASSERT_EQ(run.size(), 3);
        for (int k : {2, 1, 3}) {
            device_->ClearRecord();
            RequestSinglePage(k);
            const QStringList alone = DrawnPages();
            ASSERT_FALSE(alone.isEmpty()) << k;
            QString expected = run[k - 1];
            // After one pass the count is known, where the run's own page could only count up to itself.
            if (passes == psOnePass)
                expected.replace(QStringLiteral("of %1\"").arg(k), QStringLiteral("of 3\""))
                    .replace(QStringLiteral("no %1/%1").arg(k), QStringLiteral("no %1/3").arg(k));
            EXPECT_TRUE(alone.last() == expected) << "page " << k << " passes " << passes << "\n"
                                                  << alone.last().left(200).toStdString();
        }
    }
}

TEST_F(EngineFixture, RequestsBeyondTheEndOrForTheLastPageGetTheLastPage) {
    BuildList(12 * 48);
    RequestSinglePage(50);
    QStringList pages = DrawnPages();
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.last().startsWith(QStringLiteral("page 12 no 12/12 final 1 first 0 last 1")))
        << pages.last().left(60).toStdString();

    report_->Reset();
    device_->ClearRecord();
    device_->PageRequest().SetPageSetting(psLastPage);
    Print();
    pages = DrawnPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("page 12 no 12/12 final 1 first 0 last 1")));
}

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

}  // namespace
