// The background print snapshot and its definition and search-criteria helpers.
#include "reportengine/core/ppBackgroundPrintRequest.h"

#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/core/ppTemplate.h"

namespace {

// Every refusal carries the same prefix, so the caller can tell which step rejected the producer.
[[noreturn]] void RefuseRequest(const QString& text) {
    throw EBackgroundPrintError(QStringLiteral("TppBackgroundPrintRequest.Create: ") + text);
}

// Finds the template through the class's run-time description rather than a typed call. The result
// is null when there is no producer, the class has no description, the "Template" property cannot
// be read, or the value is not a TppReportTemplate.
TppReportTemplate* TemplateOf(reportengine::EngineObject* producer) {
    const TraRTTI* description = producer ? TraRTTIClassRegistry::FindRTTIClass(producer->ClassType()) : nullptr;
    QVariant value;
    if (!description || !description->GetPropValue(producer, QStringLiteral("Template"), value)) return nullptr;
    return dynamic_cast<TppReportTemplate*>(value.value<reportengine::EngineObject*>());
}

}  // namespace

TppBackgroundPrintRequest::TppBackgroundPrintRequest(reportengine::EngineObject* producer,
                                                     const TppPageRequest* pageRequest, const QString& textFileName,
                                                     const QString& archiveFileName, const QString& deviceType) {
    // The checks run in this order so that ClassName is only called on a non-null object, and
    // Owner only on an object known to be a TppProducer.
    if (!producer) RefuseRequest(QStringLiteral("Producer cannot be nil for background printing."));
    auto* report = dynamic_cast<TppProducer*>(producer);
    if (!report)
        RefuseRequest(QStringLiteral("Object passed as producer is not a TppProducer but rather a ") +
                      producer->ClassName());
    if (!report->Owner()) RefuseRequest(QStringLiteral("Owner of producer cannot be nil for background printing."));
    if (deviceType == TppScreenDevice::DeviceClass().DeviceName())
        RefuseRequest(QStringLiteral("The producer's device cannot be a screen device for background printing."));

    producerName_ = report->Name();
    deviceType_ = deviceType;
    // Only the owner's class is kept, not the owner itself.
    ownerClass_ = &report->Owner()->ClassType();
    // Assign takes a non-const pointer, hence the cast. The snapshot's own page request is only
    // overwritten when one is given.
    if (pageRequest) pageRequest_->Assign(const_cast<TppPageRequest*>(pageRequest));
    printerSetup_->Assign(report->PrinterSetup());
    archiveFileName_ = archiveFileName;
    textFileName_ = textFileName;
    // The template writes into a memory stream whose bytes become the stored definition. A
    // producer without a readable template writes nothing, which leaves the definition empty.
    TMemoryStream stream;
    TppReportTemplateRTTI::SaveReport(report, stream);
    reportDefinition_ = stream.Memory();
    // The else branch still empties the groups, so a report without criteria carries no search
    // values.
    if (TppAutoSearchRTTI::HasAutoSearchFields(report))
        TppAutoSearchRTTI::GetAutoSearchFields(report, *autoSearchGroups_);
    else autoSearchGroups_->FreeGroups();
}

bool TppAutoSearchRTTI::HasAutoSearchFields(reportengine::EngineObject* producer) {
    auto* report = dynamic_cast<TppReport*>(producer);
    // Only a TppReport with at least one criterion counts; any other producer gives false.
    return report && report->AutoSearchFieldCount() > 0;
}

void TppAutoSearchRTTI::GetAutoSearchFields(reportengine::EngineObject* producer, TppAutoSearchGroups& groups) {
    groups.FreeGroups();
    auto* report = dynamic_cast<TppReport*>(producer);
    // Because the groups were emptied above, a producer that is not a TppReport leaves them empty
    // rather than unchanged.
    if (!report) return;
    std::vector<TppAutoSearchField*> fields;
    for (int i = 0; i < report->AutoSearchFieldCount(); ++i) fields.push_back(report->AutoSearchFields(i));
    // Groups built from the fields only link them; assigning makes the copies the snapshot keeps.
    reportengine::EnginePtr<TppAutoSearchGroups> linked(new TppAutoSearchGroups(nullptr));
    linked->BuildFromFields(fields);
    groups.Assign(linked.get());
}

void TppAutoSearchRTTI::CopyAutoSearchFields(reportengine::EngineObject* producer, const TppAutoSearchGroups& groups) {
    auto* report = dynamic_cast<TppReport*>(producer);
    if (!report) return;
    const std::vector<TppAutoSearchField*> fields = groups.GetFields();
    // Existing criteria are matched to the groups' fields by position. The count is checked before
    // anything is assigned, so a mismatch leaves the report's criteria untouched.
    if (report->AutoSearchFieldCount() > 0) {
        if (report->AutoSearchFieldCount() != static_cast<int>(fields.size()))
            throw EBackgroundPrintError(
                QStringLiteral("TppAutoSearchRTTI.CopyAutoSearchFields: The report in the background thread has "
                               "different autosearch fields than the request."));
        for (int i = 0; i < report->AutoSearchFieldCount(); ++i) report->AutoSearchFields(i)->Assign(fields[size_t(i)]);
        return;
    }
    // A report with no criteria of its own gets one per field, created from that field's table,
    // field, alias, type, operator, expression and mandatory flag, and then given all of the
    // field's values.
    for (TppAutoSearchField* field : fields)
        report
            ->CreateAutoSearchCriteria(field->TableName, field->FieldName(), field->FieldAlias(), field->DataType(),
                                       field->SearchOperator(), field->SearchExpression(), field->Mandatory())
            ->Assign(field);
}

void TppReportTemplateRTTI::SaveReport(reportengine::EngineObject* producer, TStream& stream) {
    // A producer without a template writes nothing to the stream.
    if (TppReportTemplate* reportTemplate = TemplateOf(producer)) reportTemplate->WriteToStream(stream);
}

void TppReportTemplateRTTI::LoadReport(reportengine::EngineObject* producer, TStream& stream) {
    TppReportTemplate* reportTemplate = TemplateOf(producer);
    if (!reportTemplate) return;
    // The busy-cursor setting is restored on both paths, so a load that fails leaves the template
    // as it found it before the exception continues.
    const bool busyCursor = reportTemplate->ShowBusyCursor;
    reportTemplate->ShowBusyCursor = false;
    try {
        reportTemplate->ReadFromStream(stream);
    } catch (...) {
        reportTemplate->ShowBusyCursor = busyCursor;
        throw;
    }
    reportTemplate->ShowBusyCursor = busyCursor;
}
