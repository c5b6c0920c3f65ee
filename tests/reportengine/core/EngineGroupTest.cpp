// The page generator's groups: new pages per value, one page for breaks together, keeping a group together,
// footers continued on a new page and page numbers that start again with a group.
#include "reportengine/support/EngineTestFixture.h"

namespace {

// Detail bands of 5000 over numbered records, without page bands: 48 rows fill the page below a 12700 header.
class EngineGroupFixture : public EngineFixture {
protected:
    void BuildDetail(int records, int groupSize, int subSize = 1) {
        pipeline_ = Records(QStringLiteral("Numbers"), records, groupSize, subSize);
        report_->SetDataPipeline(pipeline_);
        detail_ = AddBand<TppDetailBand>(5000);
        AddEngineTestText(detail_, QStringLiteral("Number"), 5000, [this] { return RecordText(pipeline_); });
    }
    // The first text line of every drawn page.
    QStringList FirstLines() const {
        QStringList first;
        for (const QString& page : DrawnPages()) first << Lines(page).value(0);
        return first;
    }
};

TEST_F(EngineGroupFixture, AGroupWithNewPageStartsEveryValueOnAPageOfItsOwn) {
    BuildDetail(15, 5);
    AddGroup(QStringLiteral("Group"), 5000, 5000)->SetNewPage(true);
    Print();
    EXPECT_EQ(Text(FirstLines()),
              Text(QStringList({"GroupHeader Group 1", "GroupHeader Group 2", "GroupHeader Group 3"})));
    const QStringList last = Lines(DrawnPages().value(0));
    // The footer shows the last record of the group that ended.
    EXPECT_EQ(last.value(last.size() - 2), QStringLiteral("Detail 5"));
    EXPECT_EQ(last.last(), QStringLiteral("GroupFooter Group 1"));
}

TEST_F(EngineGroupFixture, ANewPageHeaderWithoutRoomOnAFullPageLeavesNoBlankPage) {
    // A group fills the page so far that the next group's header does not fit below it.
    BuildDetail(92, 46);
    AddGroup(QStringLiteral("Group"), 20000, 0)->SetNewPage(true);
    Print();
    EXPECT_EQ(Text(FirstLines()), Text(QStringList({"GroupHeader Group 1", "GroupHeader Group 2"})));
}

TEST_F(EngineGroupFixture, NestedGroupsBreakingAtOneRecordMakeOneNewPage) {
    BuildDetail(20, 10, 5);
    for (const char* field : {"Group", "Sub"}) {
        TppGroup* group = AddGroup(QLatin1String(field), 5000, 0);
        group->SetNewPage(true);
        group->SetReprintOnSubsequentPage(false);
    }
    Print();
    EXPECT_EQ(Text(FirstLines()),
              Text(QStringList({"GroupHeader Group 1", "SubHeader Sub 2", "GroupHeader Group 2", "SubHeader Sub 4"})));
}

TEST_F(EngineGroupFixture, AKeptTogetherGroupThatDoesNotFitMovesWholeToTheNextPage) {
    BuildDetail(50, 10);
    AddBand<TppHeaderBand>(12700);
    AddGroup(QStringLiteral("Group"), 2000, 2000)->SetKeepTogether(true);
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(Lines(pages[0]).last(), QStringLiteral("GroupFooter Group 4"));
    EXPECT_EQ(Lines(pages[1]).value(0), QStringLiteral("GroupHeader Group 5"));
    EXPECT_EQ(Lines(pages[1]).count(), 12);
}

TEST_F(EngineGroupFixture, KeptTogetherGroupsLandAlikeInEitherPassAndOnAPageServedAgain) {
    BuildDetail(120, 13);
    header_ = AddBand<TppHeaderBand>(12700);
    AddEngineTestText(header_, QStringLiteral("Page"), 5000, [this] { return PageText(); });
    AddGroup(QStringLiteral("Group"), 5000, 5000)->SetKeepTogether(true);
    for (TppPassSettingType passes : {psOnePass, psTwoPass}) {
        SCOPED_TRACE(passes);
        report_->SetPassSetting(passes);
        device_->ClearRecord();
        device_->PageRequest().SetPageSetting(psAll);
        Print();
        const QStringList pages = DrawnPages();
        ASSERT_EQ(pages.size(), 3);
        // Three groups of fifteen bands fill a page; the fourth moves whole to the next one.
        EXPECT_EQ(Lines(pages[1]).value(1), QStringLiteral("GroupHeader Group 4"));
        EXPECT_EQ(Lines(pages[2]).value(1), QStringLiteral("GroupHeader Group 7"));
        EXPECT_EQ(Lines(pages[2]).last(), QStringLiteral("GroupFooter Group 10"));
        for (int page : {3, 2}) {
            device_->ClearRecord();
            RequestSinglePage(page);
            ASSERT_EQ(DrawnPages().size(), 1);
            EXPECT_EQ(Text(Lines(DrawnPages()[0]).mid(1)), Text(Lines(pages[page - 1]).mid(1))) << page;
        }
    }
}

TEST_F(EngineGroupFixture, AKeptTogetherGroupTallerThanAPageStartsOnTheFirstPageUnderItsHeader) {
    BuildDetail(120, 60);
    header_ = AddBand<TppHeaderBand>(12700);
    AddEngineTestText(header_, QStringLiteral("Page"), 5000, [this] { return PageText(); });
    AddGroup(QStringLiteral("Group"), 5000, 5000)->SetKeepTogether(true);
    Print();
    const QStringList pages = DrawnPages();
    ASSERT_EQ(pages.size(), 4);
    EXPECT_EQ(Lines(pages[0]).value(1), QStringLiteral("GroupHeader Group 1"));
    EXPECT_EQ(Lines(pages[2]).value(1), QStringLiteral("GroupHeader Group 2"));
}

// Two kept-together groups fill the room below the page header to the unit: a unit more in any of the group's
// bands, its header, its details or its footer, and the second group runs out of room there and moves whole.
TEST_F(EngineGroupFixture, AKeptTogetherGroupThatEndsOnThePageEdgeStaysAndOneAUnitTallerMoves) {
    // 259400 printable below margins of 10000, 246700 below the page header: two groups of 123350.
    constexpr qint32 kHalfRoom = 123350;
    constexpr qint32 kDetails = 20 * 5000;
    const struct Case {
        qint32 header, footer;
        const char* firstPageEnd;
        const char* secondPageStart;
    } cases[] = {
        {11675, 11675, "GroupFooter Group 2", "GroupHeader Group 3"},
        {11675, 11676, "GroupFooter Group 1", "GroupHeader Group 2"},
        {11676, 11675, "GroupFooter Group 1", "GroupHeader Group 2"},
        {11674, 11675, "GroupFooter Group 2", "GroupHeader Group 3"},
        {kHalfRoom - kDetails, 0, "Detail 40", "GroupHeader Group 3"},
        {kHalfRoom - kDetails + 1, 0, "Detail 20", "GroupHeader Group 2"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.header << " " << row.footer);
        form_.reset(new TppCommunicator(nullptr));
        report_ = new TppReport(form_.get());
        device_ = new reportengine::testing::RecordingDevice(form_.get());
        SetUp();
        TppPrinterSetup* setup = report_->PrinterSetup();
        setup->SetPaperHeight(279400);
        setup->SetMarginTop(10000);
        setup->SetMarginBottom(10000);
        BuildDetail(100, 20);
        AddBand<TppHeaderBand>(12700);
        AddGroup(QStringLiteral("Group"), row.header, row.footer)->SetKeepTogether(true);
        Print();
        const QStringList pages = DrawnPages();
        ASSERT_GE(pages.size(), 2);
        EXPECT_EQ(Lines(pages[0]).last(), QLatin1String(row.firstPageEnd));
        EXPECT_EQ(Lines(pages[1]).value(0), QLatin1String(row.secondPageStart));
    }
}

TEST_F(EngineGroupFixture, AFooterContinuedOnANewPageReprintsTheHeadersAboveIt) {
    for (bool ownHeader : {true, false}) {
        form_.reset(new TppCommunicator(nullptr));
        report_ = new TppReport(form_.get());
        device_ = new reportengine::testing::RecordingDevice(form_.get());
        SetUp();
        // The last detail fills the first page, so both footers go to the second.
        BuildDetail(48, 100, 100);
        AddBand<TppHeaderBand>(12700);
        AddGroup(QStringLiteral("Group"), 5000, 5000);
        AddGroup(QStringLiteral("Sub"), 5000, 5000)->SetHeaderForOrphanedFooter(ownHeader);
        Print();
        const QStringList pages = DrawnPages();
        ASSERT_EQ(pages.size(), 2) << ownHeader << Text(Lines(pages.value(0)).mid(40));
        const QStringList expected =
            ownHeader
                ? QStringList({"GroupHeader Group 1", "SubHeader Sub 1", "SubFooter Sub 1", "GroupFooter Group 1"})
                : QStringList({"GroupHeader Group 1", "SubFooter Sub 1", "GroupFooter Group 1"});
        EXPECT_EQ(Text(Lines(pages[1])), Text(expected)) << ownHeader;
        TearDown();
    }
}

TEST_F(EngineGroupFixture, PageNumbersStartAgainWithAGroupThatResetsThem) {
    BuildDetail(288, 144);
    header_ = AddBand<TppHeaderBand>(12700);
    AddEngineTestText(header_, QStringLiteral("Page"), 5000, [this] { return PageText(); });
    TppGroup* group = AddGroup(QStringLiteral("Group"), 0, 0);
    group->SetNewPage(true);
    group->SetResetPageNo(true);
    report_->SetPassSetting(psTwoPass);
    Print();
    QStringList numbers;
    for (const QString& page : DrawnPages()) numbers << Lines(page).value(0);
    EXPECT_EQ(Text(numbers), Text(QStringList({"Header Page 1 of 3", "Header Page 2 of 3", "Header Page 3 of 3",
                                               "Header Page 1 of 3", "Header Page 2 of 3", "Header Page 3 of 3"})));
    device_->ClearRecord();
    RequestSinglePage(5);
    ASSERT_EQ(DrawnPages().size(), 1);
    EXPECT_EQ(Lines(DrawnPages()[0]).value(0), QStringLiteral("Header Page 2 of 3"));
}

}  // namespace
