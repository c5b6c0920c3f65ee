// The page generator: a list report over a handler-fed pipeline through the recording device: pages, page
// limit, two passes, single page requests and the cache, master and detail, no data, failures and cancel.
#include "EngineTestFixture.h"

namespace {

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
