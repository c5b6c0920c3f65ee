// The producer's settings: accessors refused while printing, the device type and language switches, the printer
// setup and taking over another producer's settings.
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppTypesResourceManager.h"

// Stores the producer's settings and hands them to the rest of the producer. The simple setters go
// through StoreUnlessPrinting, so a change made while a print job runs is dropped; the archive
// file name does the same check by hand and then also resets the producer and its publisher's
// devices. SetDevice maps a small integer onto a device name. SetDeviceType keeps a name only if a
// device class of that name exists, except while a definition is read or loaded. SetLanguage and
// SetPrinterSetup likewise only store while reading or loading, without raising their change
// notifications. TakeChildrenFrom copies settings and event handlers over from another producer.
void TppProducer::SetAllowPrintToArchive(bool value) { StoreUnlessPrinting(allowPrintToArchive_, value); }
void TppProducer::SetAllowPrintToFile(bool value) { StoreUnlessPrinting(allowPrintToFile_, value); }
void TppProducer::SetModalCancelDialog(bool value) { StoreUnlessPrinting(modalCancelDialog_, value); }
void TppProducer::SetModalPreview(bool value) { StoreUnlessPrinting(modalPreview_, value); }
void TppProducer::SetShowCancelDialog(bool value) { StoreUnlessPrinting(showCancelDialog_, value); }
void TppProducer::SetShowPrintDialog(bool value) { StoreUnlessPrinting(showPrintDialog_, value); }
void TppProducer::SetTextFileName(const QString& value) { StoreUnlessPrinting(textFileName_, value); }
void TppProducer::SetTextFileType(TppFileType value) { StoreUnlessPrinting(textFileType_, value); }
void TppProducer::SetIcon(const QIcon& value) { StoreUnlessPrinting(icon_, value); }

// Unlike the plain setters, a new archive name also resets the producer and, through the
// publisher, its devices.
void TppProducer::SetArchiveFileName(const QString& value) {
    if (printing_) return;
    archiveFileName_ = value;
    Reset();
    ResetDevices();
}

void TppProducer::ResetDevices() { publisher_->ResetDevices(); }

// Looks the name up among the owner's class methods and stores the bound handler only if it is a
// TppSaveTextEvent; with no owner, no such method or a handler of another type, OnSaveText keeps
// its old value.
void TppProducer::BindOnSaveText(const QString& methodName) {
    reportengine::EngineComponent* owner = Owner();
    const reportengine::MethodInfo* method = owner ? owner->ClassType().FindMethod(methodName) : nullptr;
    if (!method) return;
    const std::any handler = method->bind(*owner);
    if (const auto* event = std::any_cast<TppSaveTextEvent>(&handler)) OnSaveText = *event;
}

// The new name is stored before the check, so while reading or loading any name is kept; at other
// times a name with no device class puts the old one back.
void TppProducer::SetDeviceType(const QString& value) {
    const QString old = deviceType_;
    deviceType_ = value;
    if (!IsReadingOrLoading() && !FindDeviceClass(value)) deviceType_ = old;
}

void TppProducer::SetDevice(int kind) {
    static const char* const names[] = {"Printer", "Screen", "TextFile", "ArchiveFile"};
    // 0 is Printer, 1 Screen, 2 TextFile and 3 ArchiveFile; any other value is ignored.
    if (kind < 0 || kind > 3) return;
    const TppDeviceClass* deviceClass = FindDeviceClass(QLatin1String(names[kind]));
    // A found class passes its own DeviceName on; otherwise the plain name goes to SetDeviceType,
    // which keeps it only while reading or loading.
    SetDeviceType(deviceClass ? deviceClass->DeviceName() : QLatin1String(names[kind]));
}

void TppProducer::SetLanguage(TppLanguageType value) {
    if (printing_) return;
    TppResourceManager& manager = GetResourceManager();
    if (!manager.SetLanguage(value)) {
        // A definition being read takes the default language; otherwise the old one stays.
        if (!IsReadingOrLoading()) return;
        manager.SetLanguage(lgDefault);
        value = lgDefault;
    }
    // languageIndex_ is reset to 0 on every accepted call, and LanguageChanged fires only when the
    // value differs and no definition is being read.
    const bool changed = value != language_;
    language_ = value;
    languageIndex_ = 0;
    if (changed && !IsReadingOrLoading()) LanguageChanged();
}

// A null setup is ignored, and while reading or loading the setup is only copied.
void TppProducer::SetPrinterSetup(TppPrinterSetup* value) {
    if (!value) return;
    if (IsReadingOrLoading()) {
        printerSetup_->Assign(value);
        return;
    }
    // Page definition and orientation are saved before Assign so they can be compared afterwards:
    // when both are unchanged PrinterSetupChanged is raised, and any difference raises
    // PageDefChanged instead.
    const TppPageDef pageDef = printerSetup_->PageDef();
    const TPrinterOrientation orientation = printerSetup_->Orientation();
    printerSetup_->Assign(value);
    if (printerSetup_->PageDef().IsEqual(pageDef) && printerSetup_->Orientation() == orientation) PrinterSetupChanged();
    else PageDefChanged();
}

// A null preview settings object is ignored here; the text search and background print settings
// pass the pointer straight on to Assign.
void TppProducer::SetPreviewFormSettings(TppPreviewFormSettings* value) {
    if (value) previewFormSettings_->CopyValues(*value);
}

void TppProducer::SetTextSearchSettings(TppTextSearchSettings* value) { textSearchSettings_->Assign(value); }

void TppProducer::SetBackgroundPrintSettings(TppBackgroundPrintSettings* value) {
    backgroundPrintSettings_->Assign(value);
}

// Does nothing unless the source is a TppProducer. Fields are written directly rather than through
// the setters, so the printing check, the device type check and the change notifications do not
// apply. The printer setup is copied with its paper code.
void TppProducer::TakeChildrenFrom(TppRelative* source) {
    auto* producer = dynamic_cast<TppProducer*>(source);
    if (!producer) return;
    allowPrintToFile_ = producer->allowPrintToFile_;
    allowPrintToArchive_ = producer->allowPrintToArchive_;
    archiveFileName_ = producer->archiveFileName_;
    converted_ = producer->converted_;
    convertedFromPre40_ = producer->convertedFromPre40_;
    deviceType_ = producer->deviceType_;
    icon_ = producer->icon_;
    language_ = producer->language_;
    languageIndex_ = producer->languageIndex_;
    modalCancelDialog_ = producer->modalCancelDialog_;
    showCancelDialog_ = producer->showCancelDialog_;
    showPrintDialog_ = producer->showPrintDialog_;
    SetTag(producer->Tag());
    textFileName_ = producer->textFileName_;
    textFileType_ = producer->textFileType_;
    version_ = producer->version_;
    versionNo_ = producer->versionNo_;
    printerSetup_->AssignWithPaperCode(producer->printerSetup_.get());
    textSearchSettings_->Assign(producer->textSearchSettings_.get());
    AfterPrint = producer->AfterPrint;
    BeforePrint = producer->BeforePrint;
    OnCancel = producer->OnCancel;
    OnCancelDialogCreate = producer->OnCancelDialogCreate;
    OnCancelDialogClose = producer->OnCancelDialogClose;
    OnAssignPreviewFormSettings = producer->OnAssignPreviewFormSettings;
    OnPreviewFormCreate = producer->OnPreviewFormCreate;
    OnPreviewFormClose = producer->OnPreviewFormClose;
    OnPrintDialogCreate = producer->OnPrintDialogCreate;
    OnPrintDialogClose = producer->OnPrintDialogClose;
    OnPrintingComplete = producer->OnPrintingComplete;
    OnSaveText = producer->OnSaveText;
}
