// The producer's run-time description.
#include "reportengine/core/ppProd.h"

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

// A namespace-scope object, so it is constructed during static initialization, before any call
// into this file's description.
const TraUnitRegistration<TraTppProducerRTTI> producerUnitRegistration;

// Names match regardless of case, so "showprintdialog" finds "ShowPrintDialog"; compare answers 0
// only for equal strings.
bool ProducerNameIs(const QString& name, const char* described) {
    return name.compare(QLatin1String(described), Qt::CaseInsensitive) == 0;
}

// Pairs a described event name with the id that GetPropRec hands to EventToRec for it.
struct ProducerEventName {
    const char* name;
    int eventId;
};

// Searched linearly and case-insensitively by GetPropRec and GetParams; the names differ, so at
// most one entry matches. OnPageRequest and OnPrintingComplete are not listed, so those names
// reach the base description.
const ProducerEventName producerEvents[] = {{"AfterPrint", 0},
                                            {"BeforePrint", 1},
                                            {"OnCancel", 2},
                                            {"OnCancelDialogCreate", 3},
                                            {"OnCancelDialogClose", 4},
                                            {"OnPreviewFormCreate", 5},
                                            {"OnPreviewFormClose", 6},
                                            {"OnPrintDialogCreate", 7},
                                            {"OnPrintDialogClose", 8},
                                            {"OnSaveText", 9},
                                            {"OnAssignPreviewFormSettings", 105}};

// Boolean settings written through their accessors.
struct ProducerFlag {
    // Reads and writes go through the producer's accessors rather than its fields, so whatever a
    // setter does beyond storing the value also happens for writes by name.
    const char* name;
    bool (TppProducer::*get)() const;
    void (TppProducer::*set)(bool);
};

// The six flags that GetPropRec, GetPropValue and SetPropValue all resolve through
// FindProducerFlag before trying their other names.
const ProducerFlag producerFlags[] = {
    {"AllowPrintToArchive", &TppProducer::AllowPrintToArchive, &TppProducer::SetAllowPrintToArchive},
    {"AllowPrintToFile", &TppProducer::AllowPrintToFile, &TppProducer::SetAllowPrintToFile},
    {"ModalCancelDialog", &TppProducer::ModalCancelDialog, &TppProducer::SetModalCancelDialog},
    {"ModalPreview", &TppProducer::ModalPreview, &TppProducer::SetModalPreview},
    {"ShowCancelDialog", &TppProducer::ShowCancelDialog, &TppProducer::SetShowCancelDialog},
    {"ShowPrintDialog", &TppProducer::ShowPrintDialog, &TppProducer::SetShowPrintDialog}};

// Answers nullptr when no flag has the name, letting callers fall through to their chain of other
// names.
const ProducerFlag* FindProducerFlag(const QString& name) {
    for (const ProducerFlag& flag : producerFlags)
        if (ProducerNameIs(name, flag.name)) return &flag;
    return nullptr;
}

}  // namespace

// The class whose names this description answers; the base description covers the names inherited
// from TppRelative.
const EngineClass& TraTppProducerRTTI::GetRefClass() const { return TppProducer::StaticClass(); }

// Events are tried first, then properties by kind, then Cancel. A name found here makes the method
// answer true with rec filled; any other name gets the base description's answer.
bool TraTppProducerRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    for (const ProducerEventName& event : producerEvents) {
        if (!ProducerNameIs(name, event.name)) continue;
        // The entry's own id is passed, e.g. 3 for OnCancelDialogCreate, so each event is
        // described with its id from the table.
        EventToRec(name, event.eventId, rec, true);
        return true;
    }
    // The flag table's six names and three more booleans share one kind of description.
    if (FindProducerFlag(name) || ProducerNameIs(name, "SavePrinterSetup") ||
        ProducerNameIs(name, "ShowAutoSearchDialog") || ProducerNameIs(name, "EnableProcessMessages"))
        InitPropRec(name, DataCode::Boolean, false, rec);
    else if (ProducerNameIs(name, "Converted") || ProducerNameIs(name, "ConvertedFromPre40") ||
             ProducerNameIs(name, "Printing") || ProducerNameIs(name, "Producing"))
        InitPropRec(name, DataCode::Boolean, true, rec);
    else if (ProducerNameIs(name, "ArchiveFileName") || ProducerNameIs(name, "DeviceType") ||
             ProducerNameIs(name, "TextFileName"))
        InitPropRec(name, DataCode::String, false, rec);
    else if (ProducerNameIs(name, "Version")) InitPropRec(name, DataCode::String, true, rec);
    else if (ProducerNameIs(name, "CurrentPage") || ProducerNameIs(name, "LanguageIndex") ||
             ProducerNameIs(name, "VersionNo"))
        InitPropRec(name, DataCode::Integer, true, rec);
    else if (ProducerNameIs(name, "Language")) EnumPropToRec(name, QStringLiteral("TppLanguageType"), rec, true);
    else if (ProducerNameIs(name, "TextFileType")) EnumPropToRec(name, QStringLiteral("TppFileType"), rec, false);
    else if (ProducerNameIs(name, "PreviewFormSettings"))
        ClassPropToRec(name, TppPreviewFormSettings::StaticClass(), rec, true);
    else if (ProducerNameIs(name, "TextSearchSettings"))
        ClassPropToRec(name, TppTextSearchSettings::StaticClass(), rec, true);
    else if (ProducerNameIs(name, "PrinterSetup")) ClassPropToRec(name, TppPrinterSetup::StaticClass(), rec, true);
    else if (ProducerNameIs(name, "Publisher")) ClassPropToRec(name, TppPublisher::StaticClass(), rec, true);
    else if (ProducerNameIs(name, "PreviewForm")) ClassPropToRec(name, TppCustomPreviewer::StaticClass(), rec, true);
    else if (ProducerNameIs(name, "Cancel")) MethodToRec(name, true, rec);
    else return TraTppRelativeRTTI::GetPropRec(cls, name, rec);
    // Reached only by the branches above that matched a name.
    return true;
}

// Only Cancel is handled, and only on a TppProducer; other objects, and other names on a producer,
// go to the base description.
bool TraTppProducerRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* producer = dynamic_cast<TppProducer*>(object);
    if (!producer || !ProducerNameIs(name, "Cancel")) return TraTppRelativeRTTI::CallMethod(object, name, params);
    // params is left untouched, because Cancel takes none; GetParams describes it with an empty
    // list.
    producer->Cancel();
    return true;
}

// OnSaveText must be checked before the event loop: it is in producerEvents too, and the loop
// would give it an empty list instead of its single String parameter "Text".
std::unique_ptr<TraParamList> TraTppProducerRTTI::GetParams(const QString& name) const {
    if (ProducerNameIs(name, "Cancel")) return std::make_unique<TraParamList>();
    if (ProducerNameIs(name, "OnSaveText")) {
        auto params = std::make_unique<TraParamList>();
        params->AddParam(QStringLiteral("Text"), DataCode::String, nullptr, QString(), false, true);
        return params;
    }
    for (const ProducerEventName& event : producerEvents)
        if (ProducerNameIs(name, event.name)) return std::make_unique<TraParamList>();
    return TraTppRelativeRTTI::GetParams(name);
}

// Objects other than producers go to the base description. Enum values travel as ints, and owned
// objects travel as EngineObject* through objectValue, the same forms that SetPropValue reads
// back.
bool TraTppProducerRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* producer = dynamic_cast<TppProducer*>(object);
    if (!producer) return TraTppRelativeRTTI::GetPropValue(object, name, value);
    // Wrapping the pointer as EngineObject* lets callers read it back with value<EngineObject*>(),
    // whatever class the object has.
    auto objectValue = [](EngineObject* held) { return QVariant::fromValue(held); };
    // A flag name is answered through its getter in the table, e.g. "ModalPreview" through
    // ModalPreview(); the remaining names are tried in turn.
    if (const ProducerFlag* flag = FindProducerFlag(name)) value = (producer->*flag->get)();
    else if (ProducerNameIs(name, "ArchiveFileName")) value = producer->ArchiveFileName();
    else if (ProducerNameIs(name, "Converted")) value = producer->Converted();
    else if (ProducerNameIs(name, "ConvertedFromPre40")) value = producer->ConvertedFromPre40();
    else if (ProducerNameIs(name, "CurrentPage")) value = producer->CurrentPage();
    else if (ProducerNameIs(name, "DeviceType")) value = producer->DeviceType();
    else if (ProducerNameIs(name, "EnableProcessMessages")) value = producer->EnableProcessMessages();
    else if (ProducerNameIs(name, "Language")) value = static_cast<int>(producer->Language());
    else if (ProducerNameIs(name, "LanguageIndex")) value = producer->LanguageIndex();
    else if (ProducerNameIs(name, "PreviewForm")) value = objectValue(producer->PreviewForm());
    else if (ProducerNameIs(name, "PreviewFormSettings")) value = objectValue(producer->PreviewFormSettings());
    else if (ProducerNameIs(name, "PrinterSetup")) value = objectValue(producer->PrinterSetup());
    else if (ProducerNameIs(name, "Printing")) value = producer->Printing();
    else if (ProducerNameIs(name, "Producing")) value = producer->Producing();
    else if (ProducerNameIs(name, "Publisher")) value = objectValue(producer->Publisher());
    else if (ProducerNameIs(name, "SavePrinterSetup")) value = producer->SavePrinterSetup;
    else if (ProducerNameIs(name, "ShowAutoSearchDialog")) value = producer->ShowAutoSearchDialog;
    else if (ProducerNameIs(name, "TextFileName")) value = producer->TextFileName();
    else if (ProducerNameIs(name, "TextFileType")) value = static_cast<int>(producer->TextFileType());
    else if (ProducerNameIs(name, "TextSearchSettings")) value = objectValue(producer->TextSearchSettings());
    else if (ProducerNameIs(name, "Version")) value = producer->Version();
    else if (ProducerNameIs(name, "VersionNo")) value = producer->VersionNo();
    else return TraTppRelativeRTTI::GetPropValue(object, name, value);
    // Reached only when a branch above matched a name and set value.
    return true;
}

// Only names with a setter or a public field are written here. Converted, Printing, Producing,
// CurrentPage, Version and the other read-only names fall through to the base description.
bool TraTppProducerRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    auto* producer = dynamic_cast<TppProducer*>(object);
    if (!producer) return TraTppRelativeRTTI::SetPropValue(object, name, value);
    // Flags convert the variant with toBool, so a variant holding 0 or 1 also sets the flag.
    if (const ProducerFlag* flag = FindProducerFlag(name)) (producer->*flag->set)(value.toBool());
    else if (ProducerNameIs(name, "ArchiveFileName")) producer->SetArchiveFileName(value.toString());
    else if (ProducerNameIs(name, "DeviceType")) producer->SetDeviceType(value.toString());
    else if (ProducerNameIs(name, "Language")) producer->SetLanguage(static_cast<TppLanguageType>(value.toInt()));
    else if (ProducerNameIs(name, "PreviewFormSettings"))
        producer->SetPreviewFormSettings(dynamic_cast<TppPreviewFormSettings*>(value.value<EngineObject*>()));
    else if (ProducerNameIs(name, "SavePrinterSetup")) producer->SavePrinterSetup = value.toBool();
    else if (ProducerNameIs(name, "ShowAutoSearchDialog")) producer->ShowAutoSearchDialog = value.toBool();
    else if (ProducerNameIs(name, "TextFileName")) producer->SetTextFileName(value.toString());
    else if (ProducerNameIs(name, "TextFileType")) producer->SetTextFileType(static_cast<TppFileType>(value.toInt()));
    else if (ProducerNameIs(name, "TextSearchSettings"))
        producer->SetTextSearchSettings(dynamic_cast<TppTextSearchSettings*>(value.value<EngineObject*>()));
    else return TraTppRelativeRTTI::SetPropValue(object, name, value);
    // Reached only when a branch above matched a name and passed the value on.
    return true;
}
