// A canned report that is its own outline participant and builds its outline as it makes its pages.
#pragma once

#include "CannedReport.h"
#include "reportengine/core/ReportLink.h"
#include "reportengine/core/ppOutline.h"
#include "reportengine/core/ppOutlineReportSettings.h"

namespace viewer_testing {

class OutlinedReport : public CannedReport, public IppOutlineParticipant, public reportengine::ReportLink {
public:
    OutlinedReport() : CannedReport(nullptr), settings(new TppOutlineReportSettings(this)) {
        outline->SetReport(this);
        onGenerationStart = [this] { outline->Initialize(); };
        // pageNo is set before anything else, so AbsolutePageNo already answers with this page's
        // number while decorate and the listeners of both events run. The outline is added last,
        // after those events have gone out.
        onFinalPage = [this](TppPage& page) {
            pageNo = page.AbsolutePageNo;
            if (decorate) decorate(page);
            // The page-starting event goes out only once, on page 1; page 3, for example, sends
            // only kEventEndPage.
            if (pageNo == 1) BroadcastEvent(this, reportengine::kEventPageStarting, nullptr);
            BroadcastEvent(this, reportengine::kEventEndPage, nullptr);
            outline->AddToPage(page);
        };
    }
    TppOutlineSettings* GetOutlineSettings() override { return settings.get(); }
    void OutlineSettingsChanged() override {}
    TppCommunicator* ReportObject() override { return this; }
    TppUnitType ReportUnits() const override { return utInches; }
    const TppPageDef& ReportPageDef() const override { return pageDef; }
    int ReportColumns() const override { return 1; }
    qint32 ReportColumnWidth() const override { return 0; }
    const reportengine::PrinterResolution* ReportPrinter() const override { return nullptr; }
    int ReportLanguageIndex() const override { return 0; }
    bool MainReportPrinting() const override { return false; }
    TppDataPipeline* ReportDataPipeline() const override { return nullptr; }
    void Reset() override { CannedReport::Reset(); }
    void AddBand(TppBand*) override {}
    void RemoveBand(TppBand*) override {}
    int IndexOfBand(const TppBand*) const override { return -1; }
    void AddGroup(TppGroup*) override {}
    void RemoveGroup(TppGroup*) override {}
    int IndexOfGroup(const TppGroup*) const override { return -1; }
    // Holds the number of the last final page seen, or 0 before any page is made.
    int AbsolutePageNo() const override { return pageNo; }
    TppPage* EnginePage() override { return nullptr; }
    bool EnginePageHasContent() const override { return false; }
    TppGroup* KeepTogetherGroup() const override { return nullptr; }

    // Adds further commands to each final page.
    std::function<void(TppPage& page)> decorate;
    reportengine::EnginePtr<TppOutlineReportSettings> settings;
    reportengine::EnginePtr<TppOutline> outline{new TppOutline(nullptr)};
    TppPageDef pageDef;
    int pageNo = 0;

protected:
    // Clears the outline's report pointer so the outline is not left pointing at this report.
    // Because the destructor is protected, outside code can't delete the report directly; the
    // tests hold it in an EnginePtr.
    ~OutlinedReport() override { outline->SetReport(nullptr); }
};

}  // namespace viewer_testing
