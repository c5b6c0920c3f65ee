// A report and a detail band standing in for the page generator: the band answers the generation state the test
// sets, so components place themselves as they would on a page.
#pragma once

#include "reportengine/core/ReportLink.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppComm.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppDBJIT.h"

#include <QVariant>
#include <vector>

// Answers the report link with fixed values: thousandths of a millimetre, one column, language 0,
// no data pipeline and no page, while band and group bookkeeping does nothing.
class ControlsReport : public TppCommunicator, public reportengine::ReportLink {
    REPORTENGINE_CLASS(ControlsReport)
public:
    using TppCommunicator::TppCommunicator;

    TppCommunicator* ReportObject() override { return this; }
    TppUnitType ReportUnits() const override { return utMMThousandths; }
    const TppPageDef& ReportPageDef() const override { return pageDef; }
    int ReportColumns() const override { return 1; }
    qint32 ReportColumnWidth() const override { return 0; }
    const reportengine::PrinterResolution* ReportPrinter() const override { return printer; }
    int ReportLanguageIndex() const override { return 0; }
    // Tests set printing to make components act as in a printing main report.
    bool MainReportPrinting() const override { return printing; }
    TppDataPipeline* ReportDataPipeline() const override { return nullptr; }
    void Reset() override {}
    void AddBand(TppBand*) override {}
    void RemoveBand(TppBand*) override {}
    int IndexOfBand(const TppBand*) const override { return 0; }
    void AddGroup(TppGroup*) override {}
    void RemoveGroup(TppGroup*) override {}
    // Groups are never found (-1), while every band answers index 0.
    int IndexOfGroup(const TppGroup*) const override { return -1; }
    int AbsolutePageNo() const override { return absolutePageNo; }
    TppPage* EnginePage() override { return nullptr; }
    bool EnginePageHasContent() const override { return false; }
    TppGroup* KeepTogetherGroup() const override { return nullptr; }

    // Letter, with quarter-inch margins.
    TppPageDef pageDef{279400, 215900, 6350, 6350, 6350, 6350};
    // Left null, so components measure at the screen's resolution, as the auto-size bar code test
    // expects.
    const reportengine::PrinterResolution* printer = nullptr;
    bool printing = false;
    int absolutePageNo = 1;
};

// Always reports itself as a detail band and hands components whatever generation state the test
// stored.
class ControlsBand : public TppBand, public reportengine::GenerationContainer {
    REPORTENGINE_CLASS(ControlsBand)
public:
    using TppBand::TppBand;
    bool GetBandType(TppBandType& aType) const override {
        aType = TppBandType::Detail;
        return true;
    }
    // Returns a copy, so later changes to the field show up in later calls.
    reportengine::ContainerGeneration GetContainerGeneration() const override { return generation; }

    reportengine::ContainerGeneration generation;
};

// A pipeline over rows of one typed field named "Value".
inline TppJITPipeline* MakeValuePipeline(reportengine::EngineComponent* owner, TppDataType type,
                                         std::vector<QVariant> rows) {
    auto* pipeline = new TppJITPipeline(owner);
    // The record count is the number of rows given.
    pipeline->RecordCount = static_cast<int>(rows.size());
    pipeline->DefineField(QStringLiteral("Value"), type, 20);
    // The rows are captured by value and the field name is ignored, since the pipeline has just
    // one field.
    pipeline->OnGetFieldValue = [pipeline, rows](const QString&) -> QVariant {
        // The row is the record index less InitialIndex; a row outside the list, as past the last
        // record, gives a null value.
        const int row = pipeline->RecordIndex() - pipeline->InitialIndex;
        return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : QVariant();
    };
    return pipeline;
}
