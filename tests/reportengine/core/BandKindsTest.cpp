// The band kinds on the page: first- and last-page rules, group thresholds and reprints, the page style's pages,
// records printed several times, a limited number a page, once, or across columns.
#include "StreamTestClasses.h"
#include "StreamTestSupport.h"
#include "platform/rtl/ComponentStreamText.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/support/EngineTestFixture.h"
#include "reportengine/support/EngineTestStretchable.h"
#include "support/ScopedLocale.h"

namespace {

// Letter with quarter-inch margins: without page bands the body runs from 6350 to 273051.
class BandKindsFixture : public EngineFixture {
protected:
    // Numbered records and a static detail band of 5000 showing them, without page bands.
    void BuildDetail(int records, int groupSize = 1) {
        // The detail text is computed by RecordText when drawn, so each 5000-high band shows the
        // current record's number, as in "Detail 7".
        pipeline_ = Records(QStringLiteral("Numbers"), records, groupSize);
        report_->SetDataPipeline(pipeline_);
        detail_ = AddBand<TppDetailBand>(5000);
        AddEngineTestText(detail_, QStringLiteral("Number"), 5000, [this] { return RecordText(pipeline_); });
    }
    template <class Kind>
    Kind* AddTextBand(qint32 height, const QString& text) {
        auto* band = AddBand<Kind>(height);
        AddEngineTestText(band, text, height, [text] { return text; });
        return band;
    }
    // Every drawn page as "<band> <text> @<left>,<top>" lines joined by " | ".
    std::vector<std::string> Layout() const {
        // The pattern takes the band name, left, top and text from a drawn line and ignores width
        // and height. Lines without a drawn text are skipped, and a page with none gives an empty
        // string. For example, band=Detail L=6350 T=11350 ... text="2" becomes "Detail 2
        // @6350,11350".
        static const QRegularExpression pattern(
            QStringLiteral("band=(\\S+) L=(\\d+) T=(\\d+) W=\\d+ H=\\d+ text=\"([^\"]*)\""));
        std::vector<std::string> pages;
        for (const QString& dump : DrawnPages()) {
            QStringList lines;
            for (const QString& line : dump.split(QLatin1Char('\n'))) {
                const QRegularExpressionMatch match = pattern.match(line);
                if (match.hasMatch())
                    lines << QStringLiteral("%1 %2 @%3,%4")
                                 .arg(match.captured(1), match.captured(4), match.captured(2), match.captured(3));
            }
            pages.push_back(lines.join(QStringLiteral(" | ")).toStdString());
        }
        return pages;
    }
    // The number of drawn pages showing a text of the band.
    std::vector<int> PagesWith(const QString& band) const {
        // Pages are counted from 1. The space after the name keeps "Group" from matching
        // "band=GroupHeader ".
        std::vector<int> pages;
        const QStringList drawn = DrawnPages();
        for (int i = 0; i < drawn.size(); ++i)
            if (drawn[i].contains(QStringLiteral("band=") + band + QLatin1Char(' '))) pages.push_back(i + 1);
        return pages;
    }
};

TEST_F(BandKindsFixture, PageBandsSkipTheFirstPageOrLeaveTheLastOneClosingTheirGap) {
    // BuildList gives header_ and footer_ over three pages. Turning off the first page leaves both
    // on pages 2 and 3 only.
    BuildList(100);
    auto* header = static_cast<TppPageBand*>(header_);
    auto* footer = static_cast<TppPageBand*>(footer_);
    header->SetPrintOnFirstPage(false);
    footer->SetPrintOnFirstPage(false);
    Print();
    EXPECT_EQ(PagesWith(QStringLiteral("Header")), std::vector<int>({2, 3}));
    EXPECT_EQ(PagesWith(QStringLiteral("Footer")), std::vector<int>({2, 3}));

    header->SetPrintOnFirstPage(true);
    header->SetPrintOnLastPage(false);
    footer->SetPrintOnFirstPage(true);
    // The run that leaves the header off the last page uses two passes. The footer still sits at
    // 260351, its 12700 above the body bottom of 273051, while details 97 to 100 step down by 5000
    // from the top margin.
    report_->SetPassSetting(psTwoPass);
    device_->ClearRecord();
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 3U);
    // The last page's body moves up by the header's 12700.
    EXPECT_EQ(pages[2],
              "Detail 97 @6350,6350 | Detail 98 @6350,11350 | Detail 99 @6350,16350 | "
              "Detail 100 @6350,21350 | Footer Page 3 of 3 @6350,260351");
    EXPECT_EQ(PagesWith(QStringLiteral("Header")), std::vector<int>({1, 2}));
}

TEST_F(BandKindsFixture, AGroupHeaderMovesToTheNextPageOnlyWhenTheRoomLeftIsBelowItsThreshold) {
    // The second group's header starts at 61350, leaving 211701 above the page bottom.
    struct Case {
        qint32 threshold;
        std::vector<int> pagesOfHeaders;
    };
    // Ten records make a group. An equal room of 211701 keeps the second header on page 1, while a
    // threshold one unit larger moves it to page 2. The units are set to thousandths of a
    // millimetre so the threshold is measured like the positions.
    BuildDetail(20, 10);
    TppGroup* group = AddGroup(QStringLiteral("Group"), 5000, 0);
    group->SetUnits(utMMThousandths);
    for (const Case& c : {Case{211701, {1}}, Case{211702, {1, 2}}}) {
        SCOPED_TRACE(c.threshold);
        group->SetNewPageThreshold(float(c.threshold));
        device_->ClearRecord();
        Print();
        EXPECT_EQ(PagesWith(QStringLiteral("GroupHeader")), c.pagesOfHeaders);
    }
}

TEST_F(BandKindsFixture, AGroupReprintsItsHeaderOnEveryPageItContinuesOn) {
    // With one group of 100 records, page 1 holds the header and (273051 - 11350) / 5000 rounded
    // down, which is 52 details. Page 2 then opens with the header again before detail 53.
    BuildDetail(100, 100);
    AddGroup(QStringLiteral("Group"), 5000, 0)->SetReprintOnSubsequentPage(true);
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(pages[1].substr(0, 62), "GroupHeader Group 1 @6350,6350 | Detail 53 @6350,11350 | Detai");
}

TEST_F(BandKindsFixture, ThePageStylePrintsOnThePagesItsSettingSelects) {
    // 250 records at 53 a page make five pages. Start, end and single page are set once, and the
    // setting alone picks among them.
    BuildDetail(250);
    auto* style = AddTextBand<TppPageStyle>(5000, QStringLiteral("Style"));
    struct Case {
        TppPageSettingType setting;
        std::vector<int> pages;
    };
    style->SetStartPage(2);
    style->SetEndPage(4);
    style->SetSinglePage(3);
    for (const Case& c : {Case{psPageRange, {2, 3, 4}}, Case{psSinglePage, {3}}, Case{psFirstPage, {1}},
                          Case{psAll, {1, 2, 3, 4, 5}}}) {
        SCOPED_TRACE(c.setting);
        style->SetPageSetting(c.setting);
        device_->ClearRecord();
        Print();
        EXPECT_EQ(PagesWith(QStringLiteral("PageStyle")), c.pages);
    }
    // The style lies behind the body: it takes no room from it.
    EXPECT_EQ(Layout()[0].substr(0, 56), "PageStyle Style @6350,6350 | Detail 1 @6350,6350 | Detai");
    // A valid-pages text switches the setting to a page list. The list is kept sorted ascending
    // and held as right-aligned strings eight wide.
    style->SetValidPages(QStringLiteral("5,1-2"));
    EXPECT_EQ(style->PageSetting(), psPageList);
    EXPECT_EQ(style->PageList().ToStringList(),
              QStringList({QStringLiteral("       1"), QStringLiteral("       2"), QStringLiteral("       5")}));
    device_->ClearRecord();
    Print();
    EXPECT_EQ(PagesWith(QStringLiteral("PageStyle")), std::vector<int>({1, 2, 5}));
}

TEST_F(BandKindsFixture, DetailBandsPrintPerRecordAsOftenAsAskedAndAsManyAPage) {
    // Three bands a record put every record three times in a row, so 7 records give 21 detail
    // bands on page 1.
    BuildDetail(7);
    auto* detail = static_cast<TppDetailBand*>(detail_);
    detail->SetBandsPerRecord(3);
    Print();
    EXPECT_EQ(Text(Lines(DrawnPages().value(0))).substr(0, 63),
              "Detail 1 | Detail 1 | Detail 1 | Detail 2 | Detail 2 | Detail 2");
    EXPECT_EQ(Count(DrawnPages().value(0), QStringLiteral("band=Detail")), 21);

    // A count of 0 is raised to 1. A print count of 5 caps the details a page, so records 6 and 7
    // go to the top of page 2.
    detail->SetBandsPerRecord(0);
    EXPECT_EQ(detail->BandsPerRecord(), 1);
    detail->SetPrintCount(5);
    device_->ClearRecord();
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(pages[1], "Detail 6 @6350,6350 | Detail 7 @6350,11350");
}

TEST_F(BandKindsFixture, OnlyThePagesFirstDetailBandGoesToItsPrintPosition) {
    // The print position places only each page's first detail at 50000, and the rest follow at
    // 5000 steps. (273051 - 50000) / 5000 rounded down gives 44 a page, so detail 45 opens page 2
    // at 50000 again.
    BuildDetail(60);
    detail_->SetUnits(utMMThousandths);
    detail_->SetPrintPosition(50000);
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(pages[0].substr(0, 46), "Detail 1 @6350,50000 | Detail 2 @6350,55000 | ");
    EXPECT_EQ(pages[1].substr(0, 48), "Detail 45 @6350,50000 | Detail 46 @6350,55000 | ");
}

TEST_F(BandKindsFixture, ABandPlacedAboveWhereEveryPageLetsItStartPrintsThereAndLeavesNoPageEmpty) {
    // The header, asked for 2000, starts at the top margin 6350. The detail, asked for 3000,
    // starts at the header's bottom 19050. At (273051 - 19050) / 5000 = 50 details a page, 120
    // records take three pages, each with details.
    BuildDetail(120);
    TppBand* header = AddTextBand<TppHeaderBand>(12700, QStringLiteral("Header"));
    // Above the top margin, and above the page header's bottom.
    for (const auto& [band, position] : {std::pair{header, 2000}, std::pair{detail_, 3000}}) {
        band->SetUnits(utMMThousandths);
        band->SetPrintPosition(float(position));
    }
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_EQ(pages[0].substr(0, 52), "Header Header @6350,6350 | Detail 1 @6350,19050 | De");
    for (const std::string& page : pages) EXPECT_NE(page.find("Detail"), std::string::npos) << page;
}

TEST_F(BandKindsFixture, ABandPassedByABandOfThisPageOnlyStillGoesToItsPositionOnTheNextPage) {
    // The 60000-high title ends at 66350, past the detail's 30000. Page 1 therefore holds only the
    // title, and the first detail takes its position on page 2.
    BuildDetail(10);
    AddTextBand<TppTitleBand>(60000, QStringLiteral("Title"));
    detail_->SetUnits(utMMThousandths);
    detail_->SetPrintPosition(30000);
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(pages[0], "Title Title @6350,6350");
    EXPECT_EQ(pages[1].substr(0, 23), "Detail 1 @6350,30000 | ");
}

TEST_F(BandKindsFixture, WithoutAPipelineTheDetailBandPrintsOnceBeforeTheSummary) {
    // With no data pipeline set, the detail prints once, followed by the summary 5000 lower.
    detail_ = AddTextBand<TppDetailBand>(5000, QStringLiteral("Once"));
    AddTextBand<TppSummaryBand>(5000, QStringLiteral("Summary"));
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(pages[0], "Detail Once @6350,6350 | Summary Summary @6350,11350");
}

TEST_F(BandKindsFixture, RecordsRunLeftToRightInRowsWithAHeaderAndFooterForEveryStartedColumn) {
    report_->SetColumns(3);
    BuildDetail(8);
    // Records side by side keep the band's height.
    detail_->SetPrintHeight(phDynamic);
    static_cast<TppDetailBand*>(detail_)->SetColumnTraversal(ctLeftToRight);
    EXPECT_EQ(detail_->PrintHeight(), phStatic);
    detail_->SetPrintHeight(phDynamic);
    EXPECT_EQ(detail_->PrintHeight(), phStatic);
    // Both column bands show the current column number, so each label tells which column it was
    // printed for.
    for (TppBand* band : {static_cast<TppBand*>(AddBand<TppColumnHeaderBand>(4000)),
                          static_cast<TppBand*>(AddBand<TppColumnFooterBand>(4000))})
        AddEngineTestText(band, QStringLiteral("Column"), 4000,
                          [this] { return QString::number(report_->GetCurrentColumn()); });
    AddTextBand<TppSummaryBand>(5000, QStringLiteral("Summary"));
    // The Letter width 215900 less two 6350 margins gives (215900 - 12700) / 3 rounded down
    // columns, at lefts 6350, 74083 and 141816. Rows step by 5000 under the 4000-high headers, and
    // the footers sit at 273051 - 4000.
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 1U);
    // Columns 67733 wide; the summary follows the last row across the page.
    EXPECT_EQ(pages[0],
              "ColumnHeader 1 @6350,6350 | Detail 1 @6350,10350 | ColumnHeader 2 @74083,6350 | "
              "Detail 2 @74083,10350 | ColumnHeader 3 @141816,6350 | Detail 3 @141816,10350 | "
              "Detail 4 @6350,15350 | Detail 5 @74083,15350 | Detail 6 @141816,15350 | Detail 7 @6350,20350 | "
              "Detail 8 @74083,20350 | Summary Summary @6350,25350 | ColumnFooter 1 @6350,269051 | "
              "ColumnFooter 2 @74083,269051 | ColumnFooter 3 @141816,269051");
}

TEST_F(BandKindsFixture, LeftToRightRowsContinueOnTheNextPageUnderNewColumnHeaders) {
    // Rows run from 10350 down to the footers at 269051. (269051 - 10350) / 5000 rounded down is
    // 51 rows, or 153 records, so detail 153 sits in the last row at 260350 and detail 154 starts
    // page 2.
    report_->SetColumns(3);
    BuildDetail(170);
    static_cast<TppDetailBand*>(detail_)->SetColumnTraversal(ctLeftToRight);
    AddTextBand<TppColumnHeaderBand>(4000, QStringLiteral("Head"));
    AddTextBand<TppColumnFooterBand>(4000, QStringLiteral("Foot"));
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 2U);
    // 51 rows fill the first page; its last row makes every column's footer.
    EXPECT_NE(pages[0].find("ColumnFooter Foot @141816,269051 | Detail 153 @141816,260350"), std::string::npos);
    EXPECT_EQ(pages[1].substr(0, 59), "ColumnHeader Head @6350,6350 | Detail 154 @6350,10350 | Col");
    for (const QString& page : DrawnPages()) {
        EXPECT_EQ(Count(page, QStringLiteral("band=ColumnHeader")), 3);
        EXPECT_EQ(Count(page, QStringLiteral("band=ColumnFooter")), 3);
    }
}

TEST_F(BandKindsFixture, AGroupStartsANewColumnOrReprintsItsHeaderInEveryColumnItContinuesIn) {
    report_->SetColumns(3);
    // The callback replaces BuildDetail's values, using the zero-based index RecordIndex minus
    // InitialIndex. Group is index / groupSize + 1 and other fields are index + 1, so record 7 in
    // groups of three is in group 3.
    BuildDetail(0);
    int groupSize = 1;
    pipeline_->OnGetFieldValue = [&](const QString& field) -> QVariant {
        const int index = pipeline_->RecordIndex() - pipeline_->InitialIndex;
        return field == QLatin1String("Group") ? index / groupSize + 1 : index + 1;
    };
    TppGroup* group = AddGroup(QStringLiteral("Group"), 5000, 0);
    struct Case {
        int records, groupSize;
        bool newColumn;
        std::string headers;
    };
    // Twelve records in groups of three, each group in a new column: groups 1 to 3 fill the three
    // columns and group 4 opens page 2. One group of 120 without a new column runs through all
    // three columns with its header at the top of each. Headers are joined by " | " within a page
    // and " || " between pages.
    for (const Case& c : {Case{12, 3, true, "1 @6350,6350 | 2 @74083,6350 | 3 @141816,6350 || 4 @6350,6350"},
                          Case{120, 120, false, "1 @6350,6350 | 1 @74083,6350 | 1 @141816,6350"}}) {
        SCOPED_TRACE(c.records);
        pipeline_->RecordCount = c.records;
        groupSize = c.groupSize;
        group->SetNewColumn(c.newColumn);
        device_->ClearRecord();
        Print();
        QStringList pages;
        for (const std::string& page : Layout()) {
            QStringList headers;
            static const QRegularExpression header(QStringLiteral("GroupHeader Group (\\d+ @\\d+,\\d+)"));
            for (auto match = header.globalMatch(QString::fromStdString(page)); match.hasNext();)
                headers << match.next().captured(1);
            pages << headers.join(QStringLiteral(" | "));
        }
        EXPECT_EQ(pages.join(QStringLiteral(" || ")).toStdString(), c.headers);
    }
}

TEST_F(BandKindsFixture, ColumnsWiderThanHalfThePageEndEveryColumnWithItsPage) {
    // A 120000-wide column leaves no room for a second beside it. Each page ends after one column
    // of 53 details, and detail 54 opens page 2 at the left.
    report_->SetColumns(2);
    BuildDetail(100);
    report_->SetmmColumnWidth(120000);
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(pages[1].substr(0, 23), "Detail 54 @6350,6350 | ");
    EXPECT_EQ(Count(DrawnPages()[0], QStringLiteral("L=6350 ")), 53);
}

TEST_F(BandKindsFixture, ColumnPositionsAreReadAndShownWithTheLocalesDecimalSeparator) {
    // Positions are given in millimetres and stored in thousandths. "10,5" with the German comma
    // and "100.25" with a point both convert, to 10500 and 100250, and when written back they use
    // the comma.
    const testing_env::ScopedLocale german("de_DE");
    report_->SetUnits(utMillimeters);
    report_->SetColumns(2);
    BuildDetail(100);
    // As a German user types them, and as a definition written elsewhere holds them.
    TStringList positions;
    positions.SetStrings({QStringLiteral("10,5"), QStringLiteral("100.25")});
    report_->SetColumnPositions(positions);
    EXPECT_EQ(report_->mmColumnPositions()->Lines().ToStringList(), QStringList({"10500", "100250"}));
    report_->SetmmColumnPositions(report_->mmColumnPositions());
    EXPECT_EQ(report_->ColumnPositions().ToStringList(), QStringList({"10,5", "100,25"}));
    // The first column sits at 10500, and the second, which starts with detail 54, at 100250.
    Print();
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(pages[0].substr(0, 22), "Detail 1 @10500,6350 |");
    EXPECT_NE(pages[0].find("Detail 54 @100250,6350 "), std::string::npos);
}

TEST_F(BandKindsFixture, ColumnPositionsPlaceTheColumnsAndAMissingOrBadOneStopsTheReport) {
    // There are three columns but only two positions, so each page stops after column 2. At 53
    // details a column that is 106 a page, so 200 records take two pages.
    report_->SetUnits(utMillimeters);
    report_->SetColumns(3);
    BuildDetail(200);
    TStringList positions;
    positions.SetStrings({QStringLiteral("10"), QStringLiteral("100")});
    report_->SetColumnPositions(positions);
    Print();
    // Column 3 has no position: every page ends after column 2.
    const std::vector<std::string> pages = Layout();
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(pages[0].substr(0, 21), "Detail 1 @10000,6350 ");
    EXPECT_NE(pages[0].find("Detail 54 @100000,6350 "), std::string::npos);

    struct Case {
        QStringList positions;
        qint32 text;
        QString column;
    };
    // Laid out left to right, a missing third position or the unreadable "x" for column 2 stops
    // the report with EPrintError. Its message holds the engine text numbered in the case, filled
    // in with that column.
    static_cast<TppDetailBand*>(detail_)->SetColumnTraversal(ctLeftToRight);
    for (const Case& c : {Case{{"10", "100"}, 43, "3"}, Case{{"10", "x", "150"}, 42, "2"}}) {
        SCOPED_TRACE(c.text);
        positions.SetStrings(c.positions);
        report_->SetColumnPositions(positions);
        device_->ClearRecord();
        try {
            Print();
            ADD_FAILURE() << "printed";
        } catch (const EPrintError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(EngineTextFormat(c.text, {c.column}))) << error.what();
        }
    }
}

}  // namespace

namespace {

// A band written alone and read into a band of the same kind on a second report.
class BandKindsStream : public ::testing::Test {
protected:
    // Makes a band of the given kind owned by the report's owner, names it Band1, Band2 and so on,
    // and attaches it to the report.
    template <class Kind>
    Kind* Band(TppReport* report) {
        auto* band = new Kind(report->Owner());
        band->SetName(QStringLiteral("Band%1").arg(++bands_));
        band->SetReport(report);
        return band;
    }
    // Text edits stand in for an older definition.
    template <class Kind>
    Kind* RoundTrip(Kind* band, const std::function<void(QByteArray&)>& edit = {}) {
        // Writes the band to a binary stream and turns it into text, which edit may change and
        // lastText_ keeps. It then reads the text into a fresh band of the same kind on the copy
        // report.
        QByteArray text = ObjectBinaryToText(WriteStream(form_.get(), band));
        if (edit) edit(text);
        lastText_ = text;
        Kind* copy = Band<Kind>(copyReport_);
        ReadStream(ObjectTextToBinary(text), copyForm_.get(), copy);
        return copy;
    }

    // Each report is owned by its own form, and the copy report receives every band read back.
    reportengine::EnginePtr<StreamForm> form_{new StreamForm(nullptr)};
    TppReport* report_ = new TppReport(form_.get());
    reportengine::EnginePtr<StreamForm> copyForm_{new StreamForm(nullptr)};
    TppReport* copyReport_ = new TppReport(copyForm_.get());
    QByteArray lastText_;
    int bands_ = 0;
};

TEST_F(BandKindsStream, KindsKeepTheirSettingsAndOlderPropertiesAreDropped) {
    // Header and title keep their first-page and new-page settings through the text.
    auto* header = Band<TppHeaderBand>(report_);
    header->SetPrintOnFirstPage(false);
    EXPECT_FALSE(RoundTrip(header)->PrintOnFirstPage());
    auto* title = Band<TppTitleBand>(report_);
    title->SetNewPage(true);
    EXPECT_TRUE(RoundTrip(title)->NewPage());

    auto* detail = Band<TppDetailBand>(report_);
    detail->SetPrintHeight(phDynamic);
    detail->SetBandsPerRecord(2);
    detail->SetPrintCount(4);
    // The edit inserts NoRecordsAction and SkipWhenNoRecords after the PrintHeight line, in the
    // text's two-space, CRLF-ended form. Reading them does not fail, and the band's own settings
    // still arrive.
    auto* readDetail = RoundTrip(detail, [](QByteArray& text) {
        text.replace("  PrintHeight = phDynamic\r\n",
                     "  PrintHeight = phDynamic\r\n  NoRecordsAction = naSkip\r\n  SkipWhenNoRecords = True\r\n");
    });
    EXPECT_TRUE(lastText_.contains("NoRecordsAction")) << lastText_.constData();
    EXPECT_EQ(readDetail->PrintHeight(), phDynamic);
    EXPECT_EQ(readDetail->BandsPerRecord(), 2);
    EXPECT_EQ(readDetail->PrintCount(), 4);

    auto* style = Band<TppPageStyle>(report_);
    style->SetPageSetting(psPageRange);
    style->SetEndPage(4);
    auto* readStyle = RoundTrip(style);
    // The page style writes SinglePage = 0 right after PageSetting, although only the end page was
    // set.
    EXPECT_TRUE(lastText_.contains("  PageSetting = psPageRange\r\n  SinglePage = 0\r\n")) << lastText_.constData();
    EXPECT_EQ(readStyle->PageSetting(), psPageRange);
    EXPECT_EQ(readStyle->EndPage(), 4);
}

}  // namespace

namespace {

TEST_F(BandKindsFixture, DescriptionsReachTheKindsAndStretchablesByName) {
    BuildDetail(3);
    auto* detail = static_cast<TppDetailBand*>(detail_);
    // Two stretchables share the detail band, so that one can be shifted relative to the other.
    auto* anchor = new EngineTestStretchable(form_.get());
    anchor->SetBand(detail);
    auto* shifter = new EngineTestStretchable(form_.get());
    shifter->SetBand(detail);
    const TraRTTI* bands = TraRTTIClassRegistry::FindRTTIClass(TppDetailBand::StaticClass());
    const TraRTTI* stretchables = TraRTTIClassRegistry::FindRTTIClass(EngineTestStretchable::StaticClass());
    ASSERT_TRUE(bands && stretchables);
    // Writes go through the setters and their rules.
    EXPECT_TRUE(bands->SetPropValue(detail, QStringLiteral("BandsPerRecord"), 0));
    EXPECT_EQ(detail->BandsPerRecord(), 1);
    // SpaceUsed cannot be written, so SetPropValue reports false. Linking shifter to anchor gives
    // anchor one shifter.
    EXPECT_FALSE(bands->SetPropValue(detail, QStringLiteral("SpaceUsed"), 5));
    EXPECT_TRUE(stretchables->SetPropValue(shifter, QStringLiteral("ShiftRelativeTo"),
                                           QVariant::fromValue(static_cast<reportengine::EngineObject*>(anchor))));
    struct Case {
        const TraRTTI* description;
        reportengine::EngineObject* object;
        const char* name;
        QVariant value;
    };
    Print();
    // After three records print, the read-only values give one band a record, Count 3, finished
    // generation, the anchor's one shifter and its stretch, and a shifter not kept together.
    for (const Case& c :
         {Case{bands, detail, "BandsPerRecordCount", 1}, Case{bands, detail, "Count", 3},
          Case{bands, detail, "GenerationComplete", true}, Case{stretchables, anchor, "ShifterCount", 1},
          Case{stretchables, anchor, "Stretch", true}, Case{stretchables, shifter, "KeptTogether", false}}) {
        SCOPED_TRACE(c.name);
        QVariant value;
        ASSERT_TRUE(c.description->GetPropValue(c.object, QLatin1String(c.name), value));
        EXPECT_EQ(value, c.value);
    }
}

}  // namespace
