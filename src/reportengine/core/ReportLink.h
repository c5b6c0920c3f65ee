// What bands, groups and components ask of the report they belong to; the report definition implements it.
#pragma once

#include "reportengine/core/ppTypes.h"
#include "reportengine/core/ppUtilsUnits.h"

class TppBand;
class TppCommunicator;
class TppCustomReport;
class TppDataPipeline;
class TppGroup;
class TppPage;

namespace reportengine {

class ReportLink {
public:
    // The report as an engine object: the owner of what it holds, and where user names are made unique.
    virtual TppCommunicator* ReportObject() = 0;
    // The report definition behind the link, without a cross cast; none for other links.
    virtual TppCustomReport* LinkedReport() { return nullptr; }
    virtual TppUnitType ReportUnits() const = 0;
    virtual const TppPageDef& ReportPageDef() const = 0;
    virtual int ReportColumns() const = 0;
    virtual qint32 ReportColumnWidth() const = 0;
    virtual const PrinterResolution* ReportPrinter() const = 0;
    virtual int ReportLanguageIndex() const = 0;
    // The main report's Printing flag.
    virtual bool MainReportPrinting() const = 0;
    // The report's own pipeline, which most bands print from.
    virtual TppDataPipeline* ReportDataPipeline() const = 0;
    // Generation state is stale: the pages made so far are forgotten unless the report is read or producing.
    virtual void Reset() = 0;

    virtual void AddBand(TppBand* band) = 0;
    virtual void RemoveBand(TppBand* band) = 0;
    virtual int IndexOfBand(const TppBand* band) const = 0;
    // Groups in nesting order, index 0 outermost.
    virtual void AddGroup(TppGroup* group) = 0;
    virtual void RemoveGroup(TppGroup* group) = 0;
    virtual int IndexOfGroup(const TppGroup* group) const = 0;

    // The engine's state while it generates.
    virtual int AbsolutePageNo() const = 0;
    virtual TppPage* EnginePage() = 0;
    // Real content has been placed on the engine's page: page headers, titles and column headers are none.
    virtual bool EnginePageHasContent() const = 0;
    virtual TppGroup* KeepTogetherGroup() const = 0;
    // The engine as a sender of generation events (record changes); none while the report has no engine.
    virtual TppCommunicator* EngineCommunicator() const { return nullptr; }

protected:
    ~ReportLink() = default;
};

}  // namespace reportengine
