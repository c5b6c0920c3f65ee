// What a background print job takes along: a self-contained snapshot of a report made on the calling thread
// (its definition as a stream, printer setup, pages, search values and output names), and the helpers that save
// and load a definition and copy search criteria between a report and a snapshot.
#pragma once

#include "platform/rtl/Streams.h"
#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppPrintrSetup.h"

class TppProducer;

class TppBackgroundPrintRequest {
public:
    // Refuses, with EBackgroundPrintError, anything that is not a producer owned by a component, and the screen.
    // A missing page request asks for every page.
    TppBackgroundPrintRequest(reportengine::EngineObject* producer, const TppPageRequest* pageRequest,
                              const QString& textFileName, const QString& archiveFileName, const QString& deviceType);
    TppBackgroundPrintRequest(const TppBackgroundPrintRequest&) = delete;
    TppBackgroundPrintRequest& operator=(const TppBackgroundPrintRequest&) = delete;

    const QString& ProducerName() const { return producerName_; }
    const QString& DeviceType() const { return deviceType_; }
    // The class of the producer's owner, made afresh by the worker.
    const reportengine::EngineClass* OwnerClass() const { return ownerClass_; }
    const TppPageRequest& PageRequest() const { return *pageRequest_; }
    const TppPrinterSetup& PrinterSetup() const { return *printerSetup_; }
    const QString& ArchiveFileName() const { return archiveFileName_; }
    const QString& TextFileName() const { return textFileName_; }
    // The definition as the template writes it; read only, each reader through its own stream over the bytes.
    const QByteArray& ReportDefinition() const { return reportDefinition_; }
    TppAutoSearchGroups& AutoSearchGroups() const { return *autoSearchGroups_; }

private:
    QString producerName_;
    QString deviceType_;
    const reportengine::EngineClass* ownerClass_ = nullptr;
    reportengine::EnginePtr<TppPageRequest> pageRequest_{new TppPageRequest};
    reportengine::EnginePtr<TppPrinterSetup> printerSetup_{new TppPrinterSetup(nullptr)};
    QString archiveFileName_;
    QString textFileName_;
    QByteArray reportDefinition_;
    reportengine::EnginePtr<TppAutoSearchGroups> autoSearchGroups_{new TppAutoSearchGroups(nullptr)};
};

// Search criteria of a report that has them (a TppReport), copied into and out of groups.
class TppAutoSearchRTTI {
public:
    static bool HasAutoSearchFields(reportengine::EngineObject* producer);
    // Copies of the report's criteria, grouped as the dialog would group them; the groups are emptied first.
    static void GetAutoSearchFields(reportengine::EngineObject* producer, TppAutoSearchGroups& groups);
    // Gives the report's criteria the groups' values; a report without criteria gets new ones made from them. A
    // report with another number of criteria raises EBackgroundPrintError.
    static void CopyAutoSearchFields(reportengine::EngineObject* producer, const TppAutoSearchGroups& groups);
};

// A report's definition written and read through its run-time property "Template".
class TppReportTemplateRTTI {
public:
    static void SaveReport(reportengine::EngineObject* producer, TStream& stream);
    // Reads without the busy cursor: loading runs on the worker, which must not touch the screen.
    static void LoadReport(reportengine::EngineObject* producer, TStream& stream);
};
