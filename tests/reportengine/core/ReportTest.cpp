// The report definition: band order, default bands, columns, no-data behaviours, its pipeline, the no-data event
// and the failure a report raises when generation breaks down.
#include "reportengine/core/PipelineTestSupport.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppReport.h"

#include <gtest/gtest.h>

using reportengine::EngineComponent;
using reportengine::EnginePtr;

namespace {

// The report is owned by form_, so freeing the form frees the report and every band and group
// created below.
class ReportFixture : public ::testing::Test {
protected:
    EnginePtr<TppCommunicator> form_{new TppCommunicator(nullptr)};
    TppCustomReport* report_ = new TppCustomReport(form_.get());

    // Each band is owned by the form but joins the report through SetReport.
    template <class Kind>
    Kind* AddBand() {
        auto* band = new Kind(form_.get());
        band->SetReport(report_);
        return band;
    }
    // The header and footer join the group through SetGroup, and their user names are derived from
    // the group name, such as "G0Header".
    TppGroup* AddGroup(const QString& name) {
        auto* group = new TppGroup(form_.get());
        group->SetName(name);
        group->SetReport(report_);
        auto* header = new TppGroupHeaderBand(form_.get());
        header->SetUserName(name + QStringLiteral("Header"));
        header->SetGroup(group);
        auto* footer = new TppGroupFooterBand(form_.get());
        footer->SetUserName(name + QStringLiteral("Footer"));
        footer->SetGroup(group);
        return group;
    }
    // Collects the user names in the report's band order. The expected lists show that a band's
    // default user name is its kind, such as "Detail".
    QStringList BandNames() const {
        QStringList names;
        for (int i = 0; i < report_->GetBandCount(); ++i) names << report_->GetBands(i)->GetUserName();
        return names;
    }
};

TEST_F(ReportFixture, BandsFollowTheirKindsWithGroupHeadersOuterFirstAndFootersInnerFirst) {
    AddBand<TppSummaryBand>();
    AddBand<TppPageStyle>();
    AddBand<TppFooterBand>();
    AddGroup(QStringLiteral("G0"));
    AddBand<TppDetailBand>();
    AddBand<TppColumnFooterBand>();
    AddGroup(QStringLiteral("G1"));
    AddBand<TppHeaderBand>();
    AddBand<TppColumnHeaderBand>();
    AddBand<TppTitleBand>();

    const QStringList body{"Title",    "Header",   "ColumnHeader", "G0Header", "G1Header", "Detail",
                           "G1Footer", "G0Footer", "ColumnFooter", "Footer",   "Summary"};
    // The bands were added out of order, yet they come back sorted by kind. Group headers run
    // outer first and footers inner first, and PageStyle comes last while the report is not
    // printing.
    EXPECT_EQ(BandNames(), body + QStringList{"PageStyle"});
    report_->SetPrinting(true);
    report_->SortBands();
    // While printing, SortBands moves PageStyle to the front.
    EXPECT_EQ(BandNames(), QStringList{"PageStyle"} + body);
    report_->SetPrinting(false);

    // A group that leaves renumbers the groups after it.
    report_->GetGroups(0)->Free();
    EXPECT_EQ(report_->GetGroupCount(), 1);
    EXPECT_EQ(report_->GetBand(TppBandType::GroupHeader, 0)->GetUserName(), QStringLiteral("G1Header"));
    EXPECT_EQ(report_->GetBand(TppBandType::GroupFooter, 1), nullptr);
    EXPECT_EQ(report_->GetBand(TppBandType::Detail)->GetUserName(), QStringLiteral("Detail"));
}

TEST_F(ReportFixture, DefaultBandsAreMadeOnlyForAReportWithoutBandsAndFollowTheColumns) {
    // With no bands, the report makes a header, detail and footer, marks itself modified, and
    // gives the bands to the form as owner.
    report_->CreateDefaultBands();
    EXPECT_EQ(BandNames(), QStringList({"Header", "Detail", "Footer"}));
    EXPECT_TRUE(report_->Modified());
    EXPECT_EQ(report_->GetBands(0)->Owner(), form_.get());

    report_->FreeBandsAndGroups();
    report_->SetColumns(2);
    // With two columns, the defaults also include a column header and a column footer.
    report_->CreateDefaultBands();
    EXPECT_EQ(BandNames(), QStringList({"Header", "ColumnHeader", "Detail", "ColumnFooter", "Footer"}));
    // A second call makes nothing, because the report already has bands.
    report_->CreateDefaultBands();
    EXPECT_EQ(report_->GetBandCount(), 5);
}

TEST_F(ReportFixture, ColumnsShareThePrintableWidth) {
    const qint32 printable = report_->PrinterSetup()->PageDef().GetPrintableWidth();
    AddBand<TppDetailBand>();
    report_->SetColumns(3);
    // The width is the printable width divided by the columns, using integer division.
    EXPECT_EQ(report_->mmColumnWidth(), printable / 3);
    // Going to several columns gives a report with bands its column header and footer.
    EXPECT_EQ(BandNames(), QStringList({"ColumnHeader", "Detail", "ColumnFooter"}));

    // Setting a column width sets the column count to what fits: half the printable width gives 2.
    report_->SetmmColumnWidth(printable / 2);
    EXPECT_EQ(report_->Columns(), 2);
    // A width wider than the printable width is cut down to it, which leaves one column.
    report_->SetmmColumnWidth(2 * printable);
    EXPECT_EQ(report_->mmColumnWidth(), printable);
    EXPECT_EQ(report_->Columns(), 1);
    // Zero columns is raised to 1.
    report_->SetColumns(0);
    EXPECT_EQ(report_->Columns(), 1);
}

TEST_F(ReportFixture, NoDataBehavioursKeepExactlyOneOfBlankPageAndBlankReport) {
    struct Case {
        TppNoDataBehaviors before;
        TppNoDataBehaviors set;
        TppNoDataBehaviors after;
    };
    // If the new set holds both blank flags, the one that was not set before wins. If it holds
    // only one, that one replaces the other. If it holds neither, the earlier value stays and
    // message flags given alone are dropped.
    const Case cases[] = {
        {{ndBlankPage}, {ndBlankReport}, {ndBlankReport}},
        {{ndBlankPage}, {ndBlankPage, ndBlankReport}, {ndBlankReport}},
        {{ndBlankReport}, {ndBlankPage, ndBlankReport}, {ndBlankPage}},
        {{ndBlankPage}, {ndMessageOnPage}, {ndBlankPage}},
        {{ndBlankPage}, {}, {ndBlankPage}},
        {{ndBlankPage}, {ndMessageOnPage, ndBlankReport}, {ndMessageOnPage, ndBlankReport}},
        {{ndBlankPage}, {ndMessageDialog, ndBlankPage}, {ndMessageDialog, ndBlankPage}},
    };
    for (const Case& c : cases) {
        // The before value is set first, so the second call has a known previous state to compare
        // against.
        report_->SetNoDataBehaviors(c.before);
        report_->SetNoDataBehaviors(c.set);
        EXPECT_EQ(report_->NoDataBehaviors().Bits(), c.after.Bits()) << "set " << c.set.Bits();
    }
}

TEST_F(ReportFixture, TheReportsPipelineReachesItsComponentsAndGroupsAndIsForgottenWhenFreed) {
    // The pipeline has one field, City, and a single row.
    TppDataPipeline* customers =
        pipeline_test::MakeTablePipeline(form_.get(), QStringLiteral("Customers"), {{"City"}, {{"Oslo"}}});
    TppGroup* byCity = AddGroup(QStringLiteral("G0"));
    byCity->SetBreakName(QStringLiteral("CITY"));
    TppGroup* byOther = AddGroup(QStringLiteral("G1"));
    byOther->SetBreakName(QStringLiteral("Country"));

    // The group breaking on "CITY" gets the pipeline even though the field is "City". The group
    // breaking on "Country", which is not a field, gets none. AutoStop stays false.
    report_->SetDataPipeline(customers);
    EXPECT_FALSE(report_->AutoStop);
    EXPECT_EQ(byCity->DataPipeline(), customers);
    EXPECT_EQ(byOther->DataPipeline(), nullptr);

    // Freeing the pipeline clears the report's reference to it and turns AutoStop on.
    customers->Free();
    EXPECT_EQ(report_->DataPipeline(), nullptr);
    EXPECT_TRUE(report_->AutoStop);
}

TEST_F(ReportFixture, ListenersOfTheNoDataEventMayChangeBothFlags) {
    EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
    listener->EventMask().set(reportengine::kEventNoData);
    listener->OnEventNotify = [](TppCommunicator*, TppCommunicator*, int, TraParamList* params) {
        // The parameter at index 1 reaches showDialog and the one at index 3 reaches addMessage,
        // as the values checked after DoNoData show.
        params->SetParamValue(1, false);
        params->SetParamValue(3, true);
    };
    report_->AddEventListener(listener.get());
    int handled = 0;
    report_->OnNoData = [&](reportengine::EngineObject*, reportengine::EngineObject*, bool& show,
                            reportengine::EngineObject*, bool&) {
        ++handled;
        // The report's own handler still sees show as true, so it runs before the listener changes
        // the flags.
        EXPECT_TRUE(show);
    };
    bool showDialog = true;
    bool addMessage = false;
    report_->DoNoData(nullptr, showDialog, nullptr, addMessage);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(showDialog);
    EXPECT_TRUE(addMessage);
}

TEST_F(ReportFixture, AFailureDuringGenerationStopsTheEngineAndNamesTheCause) {
    report_->Engine()->SetPrinting(true);
    try {
        // The conversion error is raised again as an EPrintError whose message adds the report's
        // heading before the cause.
        report_->HandlePrintException(EConvertError(QStringLiteral("bad value")));
        FAIL() << "no error";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot generate report.\r\n\r\nbad value"));
    }
    // The failure also stops the engine. Printing is switched off afterwards so the fixture can
    // free the report.
    EXPECT_TRUE(report_->Engine()->Stopped());
    report_->Engine()->SetPrinting(false);
}

TEST_F(ReportFixture, AnUnknownDeviceNameAtRunTimeKeepsTheOld) {
    // The name matches no device, so the device type stays "Screen".
    report_->SetDeviceType(QStringLiteral("Nowhere"));
    EXPECT_EQ(report_->DeviceType(), QStringLiteral("Screen"));
}

}  // namespace
