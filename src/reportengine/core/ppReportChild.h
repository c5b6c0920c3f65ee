// TppChildReport: the report a subreport prints inside its parent report. It has no output of its own: its
// status, resets and cancels go to the report that prints it, and while its subreport generates it lays its
// pages out on the area the subreport gives it.
#pragma once

#include "reportengine/core/ppReportComponent.h"

#include <optional>

class TppSubReport;

class TppChildReport : public TppBandedReport {
    REPORTENGINE_CLASS(TppChildReport)
public:
    explicit TppChildReport(reportengine::EngineComponent* owner);

    // The subreport the report sits in (its parent); none outside one.
    TppSubReport* SubReport() const;
    // Moving to another subreport makes it that subreport's report.
    void SetParent(TppRelative* parent) override;
    QString GetReportPath() const override;
    // The subreport's; empty outside one.
    QString GetDescription() const override;

    // The area the subreport lays the report out on while it generates; outside that, the printer setup's page.
    const TppPageDef& ReportPageDef() const override;
    void SetGenerationPageDef(const std::optional<TppPageDef>& pageDef) { generationPageDef_ = pageDef; }

    // Printing state belongs to the report that prints the subreport.
    void Reset() override;
    void Cancel() override;
    void SetModified(bool value) override;
    void PrinterSetupChanged() override;
    void TakeChildrenFrom(TppRelative* source) override;

protected:
    ~TppChildReport() override = default;

private:
    // A printer setup of its own switches the subreport's ParentPrinterSetup off.
    void CheckParentPrinterSetup();

    std::optional<TppPageDef> generationPageDef_;
    mutable TppPageDef pageDefAnswer_;
};
