// The producer: print jobs through the publisher, the preview, the job's clean-up and the print events.
#include "reportengine/core/ppProd.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Messages.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppTypesResourceManager.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtilsThreads.h"
#include "reportengine/core/ppViewerServices.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <algorithm>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EngineObject;

namespace {

// A namespace-scope constant, constructed during static initialisation.
const reportengine::ClassRegistration<TppProducer> producerClassRegistration;

bool IsScreenDeviceClass(const TppDeviceClass* deviceClass) {
    // A null device class, which means an unknown device type, counts as not a screen.
    return deviceClass && deviceClass->engineClass.InheritsFrom(TppScreenDevice::StaticClass());
}

// The conversion of an older definition waits this long for the bands' conversion timers.
constexpr quint32 kConversionWaitMs = 1000;

// The engine's language module is registered by the producers rather than at load time: its files are found
// beside the program, whose path is known only once the application object exists. A name already registered
// is left alone.
void RegisterLanguageModule() { GetResourceManager().AddModule(QStringLiteral("rbPrint")); }

}  // namespace

const EngineClass& TppProducer::StaticClass() {
    // The function-local static is built on the first call and shared afterwards.
    static const EngineClass cls(QStringLiteral("TppProducer"), &TppRelative::StaticClass());
    return cls;
}

TppProducer::TppProducer(EngineComponent* owner)
    : TppRelative(owner),
      backgroundPrintSettings_(new TppBackgroundPrintSettings()),
      previewFormSettings_(new TppPreviewFormSettings()),
      printerSetup_(new TppPrinterSetup(this)),
      textSearchSettings_(new TppTextSearchSettings()) {
    // The module is registered here rather than at load time because its files are found beside
    // the program, whose path is known only once the application object exists.
    RegisterLanguageModule();
    publisher_ = new TppPublisher(this);
    // Page needs go through PageRequest to DoPageRequest and then to OnPageRequest.
    publisher_->OnNeedPages = [this](TppPublisher* sender, TppPageRequest* request) { PageRequest(sender, request); };
    printerSetup_->OnGetPrinter = [this](TppPrinterSetup*, const reportengine::PrinterResolution*& printer) {
        // The setup gets its resolution from SupplyPrinter, which, unlike GetPrinter, copies no
        // setup into the printer.
        printer = SupplyPrinter();
    };
    printerSetup_->OnValidatePageDef = [this](TppPrinterSetup* sender, TppPageDef* pageDef, bool& valid) {
        ValidatePageDef(sender, pageDef, valid);
    };
    printerSetup_->OnPageDefChange = [this](TppPrinterSetup*) { PageDefChanged(); };
    printerSetup_->OnSettingsChange = [this](TppPrinterSetup*) { PrinterSetupChanged(); };
    previewFormSettings_->OnChange = [this](TppPreviewFormSettings*) { ApplyPreviewFormSettings(); };
}

TppProducer::~TppProducer() = default;

void TppProducer::Dismantle() {
    // The windows learn that their report goes before they are freed.
    const auto release = [](TppEngineForm* window) {
        if (!window) return;
        window->DestroyNotify = nullptr;
        window->CloseNotify = nullptr;
        window->SendMessage(reportengine::kReportDestroyedMessage, reportengine::kReportDestroyedParam);
        window->Free();
    };
    release(std::exchange(previewForm_, nullptr));
    release(std::exchange(cancelDialog_, nullptr));
    TppRelative::Dismantle();
}

bool TppProducer::IsReadingOrLoading() const {
    // True if either the reading flag or the loading flag is set.
    return ComponentState() & (reportengine::csReading | reportengine::csLoading);
}

void TppProducer::FireNotify(const TNotifyEvent& handler, int eventId) {
    // The handler runs first, and the event is broadcast even when there is no handler.
    if (handler) handler(this);
    BroadcastEvent(this, eventId, nullptr);
}

// ---- print jobs

void TppProducer::Print() {
    if (convertedFromPre40_) {
        // WaitForConversion holds printing_ during its wait, so a Print reached from its event
        // loop returns here instead of nesting.
        if (printing_) return;
        WaitForConversion();
    }
    producing_ = true;
    // Device types are compared by name; the screen type means a preview.
    if (deviceType_ == TppScreenDevice::DeviceClass().DeviceName()) ShowPreview();
    else PrintToPrinter();
}

void TppProducer::PrintToPrinter() {
    // A job is running already (Print may be called again while the application handles its events).
    if (cancelDialog_ || printerDevice_) return;
    // An unknown device type produces nothing.
    if (!GetDeviceClass()) {
        producing_ = false;
        return;
    }
    resetAfterJob_ = false;
    // The setup is copied before the dialog can change it. It is used to detect a paper change
    // and, unless SavePrinterSetup is set, to restore the setup once the job is freed.
    printerSetupBeforeJob_.reset(new TppPrinterSetup(nullptr));
    printerSetupBeforeJob_->Assign(printerSetup_.get());
    try {
        // A false result (dialog cancelled or printer problem) and an exception both free the
        // job's objects.
        if (!PrepareJob()) {
            FreePrintObjects();
            return;
        }
    } catch (...) {
        FreePrintObjects();
        throw;
    }
    if (cancelDialog_) {
        PrintUnderCancelDialog();
        return;
    }
    // A foreground job is freed by EndJob inside PrintToDevices, while the background path is
    // freed here.
    if (!backgroundPrintSettings_->Active()) {
        PrintToDevices();
        return;
    }
    try {
        PrintInBackground();
    } catch (...) {
        FreePrintObjects();
        throw;
    }
    FreePrintObjects();
}

bool TppProducer::PrepareJob() {
    // The print system may have changed since the last job: queues added, a queue back after a failure.
    GlobalPrinterList().Refresh();
    printerDevice_ = new TppPrinterDevice(this);
    printerDevice_->SetStacked(true);
    printerDevice_->LanguageIndex = languageIndex_;
    // The dialog edits the device printer's copy of the setup, not the producer's own.
    printerDevice_->Printer().SetPrinterSetup(*printerSetup_);

    CreatePrintDialog();
    DoPrintDialogCreate();
    if (!RunPrintDialog()) return false;

    if (!backgroundPrintSettings_->Active()) {
        TppDevice* fileDevice = CreateFileDevice(printDialog_);
        // Only one file device may exist. The new one is freed before throwing, so it does not
        // leak.
        if (fileDevice && fileDevice_) {
            FreeObject(fileDevice);
            throw EVediduRizererError(
                QStringLiteral("TppProducer.PrintToPrinter: The file device has already been created."));
        }
        fileDevice_ = fileDevice;
    }
    // The printer's problem is checked, and the dialog's page request used, only when the printer
    // itself is the output.
    if (!fileDevice_) {
        // A printer the print system cannot reach, or that refuses jobs, is named with the reason before any
        // page is made, below the engine's own warning.
        if (const QString problem = printerDevice_->Printer().Problem(); !problem.isEmpty()) {
            MessageDlg(EngineText(1020) + QStringLiteral("\n\n") + problem, mtWarning, {mbOK});
            return false;
        }
        if (printDialog_) printerDevice_->AssignPageRequest(*printDialog_->PageRequest());
    }
    TppDevice* outputDevice = fileDevice_ ? fileDevice_ : printerDevice_;
    outputDevice->SetPublisher(publisher_);
    DeviceCreated(outputDevice);

    // The job's printer carries the job's choices; the report takes them for the job.
    SetPrinterSetup(&printerDevice_->Printer().GetPrinterSetup());
    // If the paper changed, the publisher and the report are reset now, with producing_ off.
    // resetAfterJob_ makes FreePrintObjects reset them again after the job.
    if (!printerDevice_->Printer().GetPrinterSetup().IsSamePaper(*printerSetupBeforeJob_)) {
        resetAfterJob_ = true;
        producing_ = false;
        publisher_->Reset();
        Reset();
        producing_ = true;
    }

    CreateCancelDialog();
    outputDevice->CancelDialog = cancelDialog_;
    DoCancelDialogCreate();
    return true;
}

void TppProducer::CreatePrintDialog() {
    // No print dialog is made unless one is asked for or the design state carries the printing
    // flag; RunPrintDialog then succeeds without one.
    if (!showPrintDialog_ && !(DesignState() & reportengine::kDesignPrinting)) return;
    printDialog_ = CreateRegisteredForm<TppCustomPrintDialog>(nullptr);
    if (!printDialog_) return;
    TppPrinter& printer = printerDevice_->Printer();
    printDialog_->SetReport(this);
    printDialog_->DeviceType = deviceType_;
    printDialog_->Printer = &printer.GetPrinterSetup();
    // The lambda holds a reference into printerDevice_. FreePrintObjects frees the dialog before
    // the device.
    printDialog_->ShowPrinterProperties = [&printer] { return printer.ShowPropertiesDialog(); };
    printDialog_->SetLanguageIndex(languageIndex_);
    printDialog_->AllowPrintToArchive = allowPrintToArchive_;
    printDialog_->AllowPrintToFile = allowPrintToFile_;
    printDialog_->ArchiveFileName = archiveFileName_;
    printDialog_->AssignBackgroundPrintSettings(backgroundPrintSettings_.get());
    printDialog_->TextFileName = textFileName_;
    printDialog_->FileTypes = FileDeviceTypes();
    printDialog_->PageRequest()->SetPageRequested(currentPage_);
    if (!icon_.isNull()) printDialog_->SetIcon(icon_);
    printDialog_->InitDialog();
}

bool TppProducer::RunPrintDialog() {
    // With no dialog the job goes ahead.
    if (!printDialog_) return true;
    const int result = printDialog_->ShowModal();
    DoPrintDialogClose();
    // The background choice is taken from the dialog even when the dialog was cancelled.
    backgroundPrintSettings_->SetActive(printDialog_->GetBackgroundPrintSettings().Active());
    return result == mrOk;
}

void TppProducer::CreateCancelDialog() {
    // A background job shows no cancel dialog.
    if (!showCancelDialog_ || backgroundPrintSettings_->Active()) return;
    cancelDialog_ = CreateRegisteredForm<TppCustomCancelDialog>(nullptr);
    if (!cancelDialog_) return;
    cancelDialog_->SetReport(this);
    cancelDialog_->SetLanguageIndex(languageIndex_);
    cancelDialog_->CancelNotify = [this](EngineObject*) { CancelPrint(); };
    cancelDialog_->CloseNotify = [this](EngineObject*) { CancelDialogClosing(); };
    cancelDialog_->AllowCancel = true;
    if (!icon_.isNull()) cancelDialog_->SetIcon(icon_);
}

void TppProducer::CancelDialogClosing() {
    DoCancelDialogClose();
    // The devices drop their pointer to the closing dialog so that they stop updating its status.
    for (TppDevice* device : {fileDevice_, static_cast<TppDevice*>(printerDevice_)})
        if (device) device->CancelDialog = nullptr;
}

// A modal dialog closed before its timer started the pages (Cancel at once) leaves a job that never ran; it
// is cleaned up like a cancelled one.
void TppProducer::PrintUnderCancelDialog() {
    bool started = false;
    const auto release = [this] {
        // The member is nulled and CloseNotify cleared before Free, so freeing the dialog does not
        // run CancelDialogClosing.
        TppCustomCancelDialog* dialog = std::exchange(cancelDialog_, nullptr);
        dialog->CloseNotify = nullptr;
        dialog->Free();
    };
    try {
        if (modalCancelDialog_) {
            // In a modal dialog the pages start from its OnStartPrinting; without that call,
            // started stays false.
            cancelDialog_->OnStartPrinting = [this, &started](EngineObject*) {
                started = true;
                PrintToDevices();
            };
            cancelDialog_->ShowModalAndRun();
        } else {
            cancelDialog_->Show();
            started = true;
            PrintToDevices();
        }
    } catch (...) {
        release();
        throw;
    }
    // A job that never started is treated like a cancelled one: the flag keeps the publisher from
    // clearing its results, and the job's objects are freed.
    if (!started) {
        cancelRequested_ = true;
        FreePrintObjects();
    }
    release();
}

TppPrinter* TppProducer::GetPrinter() const {
    // Order of choice: the producer's own printer, which gets the setup copied in on every call;
    // the running device's printer; and the shared printer. Off the main thread, a private printer
    // is made once and kept.
    if (printer_) {
        printer_->SetPrinterSetup(*printerSetup_);
        return printer_.get();
    }
    if (printerDevice_) return &printerDevice_->Printer();
    TppPrinter* shared = GlobalPrinter();
    if (IsMainThread() || !shared) {
        if (shared) shared->SetPrinterSetup(*printerSetup_);
        return shared;
    }
    printer_ = std::make_unique<TppPrinter>();
    printer_->SetPrinterSetup(*printerSetup_);
    return printer_.get();
}

const reportengine::PrinterResolution* TppProducer::SupplyPrinter() const {
    // The same order as GetPrinter, but nothing is created and no setup is copied.
    if (printer_) return printer_.get();
    if (printerDevice_) return &printerDevice_->Printer();
    return GlobalPrinter();
}

void TppProducer::WaitForConversion() {
    if (printing_) return;
    ShowMessage(QStringLiteral("This report will be converted to 4.0 format before printing."));
    printing_ = true;
    try {
        rtl::Clock& clock = rtl::CurrentClock();
        const quint32 start = clock.TickCount();
        // The unsigned subtraction gives the right elapsed time even when the 32-bit tick count
        // wraps. Events are processed about every 10 ms for 1000 ms.
        while (clock.TickCount() - start < kConversionWaitMs) {
            if (QCoreApplication::instance()) QCoreApplication::processEvents();
            clock.Sleep(10);
        }
    } catch (...) {
        printing_ = false;
        throw;
    }
    // The flag is cleared only after a complete wait; an exception leaves the report to be
    // converted next time.
    convertedFromPre40_ = false;
    printing_ = false;
}

void TppProducer::ShowPreview() {
    // Only one preview exists at a time.
    if (previewForm_) return;
    CreatePreviewForm();
    if (!previewForm_) {
        // Without a preview nothing is produced.
        producing_ = false;
        return;
    }
    DoAssignPreviewFormSettings();
    ApplyPreviewFormSettings();
    DoPreviewFormCreate();
    // A handler in DoPreviewFormCreate may have closed the form, and DestroyNotify then clears
    // previewForm_.
    if (!previewForm_) return;
    // A modal preview starts its pages when the form activates; a non-modal one starts them at
    // once.
    if (modalPreview_) {
        previewForm_->ActivateNotify = [this](EngineObject*) { PreviewFormActivate(); };
        previewForm_->ShowModal();
    } else {
        previewForm_->Show();
        PrintToDevices();
    }
    ProcessMessages();
}

void TppProducer::CreatePreviewForm() {
    auto* form = CreateRegisteredForm<TppCustomPreviewer>(this);
    if (!form) return;
    previewForm_ = form;
    form->CloseNotify = [this](EngineObject*) { PreviewFormClosing(); };
    form->DestroyNotify = [this](EngineObject*) { previewForm_ = nullptr; };
    form->CancelNotify = [this](EngineObject*) { CancelPrint(); };
    form->SetReport(this);
}

void TppProducer::ApplyPreviewFormSettings() {
    if (!previewForm_) return;
    if (auto* viewer = dynamic_cast<IppPreviewViewer*>(previewForm_->Viewer())) {
        viewer->SetZoomSetting(previewFormSettings_->ZoomSetting());
        // The percentage is applied only when the zoom setting asks for one.
        if (previewFormSettings_->ZoomSetting() == zsPercentage)
            viewer->SetZoomPercentage(previewFormSettings_->ZoomPercentage());
    }
    previewForm_->SetWindowState(previewFormSettings_->WindowState());
    previewForm_->Init();
}

void TppProducer::PreviewFormActivate() {
    if (deviceType_ == TppScreenDevice::DeviceClass().DeviceName()) PrintToDevices();
}

void TppProducer::PreviewFormClosing() {
    producing_ = false;
    DoAfterPrint();
    DoPreviewFormClose();
}

void TppProducer::PrintToDevices() {
    // Background printing applies only to devices that are not screens.
    if (backgroundPrintSettings_->Active() && !IsScreenDeviceClass(GetDeviceClass())) {
        PrintInBackground();
        return;
    }
    try {
        StartJob();
        RequestPages();
    } catch (...) {
        // jobFailed_ makes EndJob skip DoPrintingComplete before the exception propagates.
        jobFailed_ = true;
        EndJob();
        throw;
    }
    EndJob();
}

void TppProducer::StartJob() {
    if (convertedFromPre40_) {
        // While printing_ is held by a conversion wait, a nested start does nothing.
        if (printing_) return;
        WaitForConversion();
        // The converted definition prints as one whole job.
        DoBeforePrint();
        if (!resultsInitialized_ && !cancelRequested_) publisher_->Clear();
        resultsInitialized_ = true;
        cancelRequested_ = false;
        publisher_->RequestPages();
        if (cancelRequested_) publisher_->Cancel();
        // The screen's preview stays open, so the print events fire only for other devices.
        if (!IsScreenDeviceClass(GetDeviceClass())) {
            DoAfterPrint();
            DoPrintingComplete();
        }
        return;
    }
    DoBeforePrint();
    // Clearing lastEventPass_ makes the first ProcessMessages of the job pass straight to the
    // event loop.
    lastEventPass_.reset();
    callsSinceClockRead_ = 0;
    callsPerClockRead_ = 1;
    // A cancelled job keeps its results until the next Reset.
    if (!resultsInitialized_ && !cancelRequested_) publisher_->Clear();
    resultsInitialized_ = true;
    cancelRequested_ = false;
    publisher_->StartJob();
}

void TppProducer::RequestPages() { publisher_->RequestPages(); }

// A job that failed, or that the print system would not take at its end, is not reported complete.
void TppProducer::EndJob() {
    // A cancelled job does not end the publisher's job.
    if (!cancelRequested_) {
        try {
            publisher_->EndJob();
        } catch (...) {
            // When the publisher fails, no after-print or complete events fire. A printer job is
            // still freed, so a later Print is not blocked by a stale device.
            jobFailed_ = false;
            if (EndsPrintJob()) FreePrintObjects();
            throw;
        }
    }
    // The flag is read and cleared in one step, ready for the next job.
    const bool failed = std::exchange(jobFailed_, false);
    // A screen job keeps its objects, because the preview still shows the pages.
    if (!EndsPrintJob()) return;
    DoAfterPrint();
    if (!failed) DoPrintingComplete();
    FreePrintObjects();
}

bool TppProducer::EndsPrintJob() { return !IsScreenDeviceClass(GetDeviceClass()); }

void TppProducer::FreePrintObjects() {
    // A modal cancel dialog is ended by setting its modal result, which returns ShowModalAndRun.
    if (cancelDialog_) {
        if (modalCancelDialog_) cancelDialog_->SetModalResult(1);
        else cancelDialog_->Close();
    }
    if (resetAfterJob_) {
        producing_ = false;
        publisher_->Reset();
        Reset();
        producing_ = true;
    }
    if (!SavePrinterSetup && printerSetupBeforeJob_) {
        // Notifications are disabled around the restoring Assign and then enabled again.
        printerSetup_->SetNotificationsEnabled(false);
        printerSetup_->Assign(printerSetupBeforeJob_.get());
        printerSetup_->SetNotificationsEnabled(true);
    }
    // Each member is nulled before its object is freed. The dialog goes before the device whose
    // printer its lambda references.
    EngineObject::FreeObject(std::exchange(printDialog_, nullptr));
    printerSetupBeforeJob_.reset();
    EngineObject::FreeObject(std::exchange(fileDevice_, nullptr));
    EngineObject::FreeObject(std::exchange(printerDevice_, nullptr));
    producing_ = false;
    resetAfterJob_ = false;
    BroadcastEvent(this, reportengine::kEventPrintJobFreed, nullptr);
}

void TppProducer::Cancel() {
    cancelRequested_ = true;
    // The choice follows cancellingWithoutData_, which CancelWithoutData sets only for the length
    // of its call.
    if (cancellingWithoutData_) publisher_->CancelWithoutData();
    else publisher_->Cancel();
}

void TppProducer::CancelWithoutData() {
    // The rollback restores the previous value on return or exception.
    const QScopedValueRollback<bool> withoutData(cancellingWithoutData_, true);
    Cancel();
}

void TppProducer::CancelPrint() {
    Cancel();
    DoCancel();
}

void TppProducer::Reset() {
    // Reset is ignored while printing_ is set, so a conversion in progress keeps its results.
    if (printing_) return;
    resultsInitialized_ = false;
    cancelRequested_ = false;
}

void TppProducer::PageRequest(TppPublisher* sender, TppPageRequest* request) { DoPageRequest(sender, request); }

// Only the publisher is cancelled; the exception itself is not used.
void TppProducer::HandlePrintException(const std::exception&) { publisher_->Cancel(); }

void TppProducer::PrintInBackground() {
    InternalPrintInBackground(nullptr, deviceType_, textFileName_, archiveFileName_);
}

void TppProducer::InternalPrintInBackground(const TppPageRequest* request, const QString& deviceType,
                                            const QString& textFileName, const QString& archiveFileName) {
    // A screen device cannot print in the background, so it is refused with an exception.
    if (deviceType == TppScreenDevice::DeviceClass().DeviceName())
        throw EBackgroundPrintError(
            QStringLiteral("TppProducer.InternalPrintInBackground: Cannot print to the screen in the background."));
    CurrentBackgroundPrintManager().Print(this, request, textFileName, archiveFileName, deviceType);
}

void TppProducer::ProcessMessages() {
    // A pass of the event loop per band costs more than the band; a pass every few milliseconds keeps the window
    // painted and a cancel prompt. The first call of a job always passes, so a cancel already pending stops it at
    // once.
    if (lastEventPass_) {
        // Example: when calls arrive within a quarter interval of each other, callsPerClockRead_
        // goes 1, 2, 4 and so on up to kClockReadCalls. One slow gap puts it back to 1.
        if (++callsSinceClockRead_ < callsPerClockRead_) return;
        callsSinceClockRead_ = 0;
        const quint32 now = rtl::CurrentClock().TickCount();
        // Calls far quicker than the interval read the clock more and more rarely; a slow one has it read at
        // every call again, so that a slow band never holds the window up for more than itself.
        callsPerClockRead_ =
            now - lastClockRead_ < kEventPassIntervalMs / 4 ? std::min(2 * callsPerClockRead_, kClockReadCalls) : 1;
        lastClockRead_ = now;
        // The event loop runs only once a full interval has passed since the last pass.
        if (now - *lastEventPass_ < kEventPassIntervalMs) return;
    }
    ProcessMessagesNow();
}

void TppProducer::ProcessMessagesNow() {
    if (!enableProcessMessages_ || !QCoreApplication::instance()) return;
    // Setting both stamps starts the next interval from this pass.
    lastEventPass_ = lastClockRead_ = rtl::CurrentClock().TickCount();
    QCoreApplication::processEvents();
}

const TppDeviceClass* TppProducer::GetDeviceClass() const { return FindDeviceClass(deviceType_); }

// ---- events

void TppProducer::NotifyAfterPrint() {
    // AfterPrint is broadcast only after a matching BeforePrint, and only once for each.
    if (!beforePrintSent_) return;
    beforePrintSent_ = false;
    BroadcastEvent(this, reportengine::kEventAfterPrint, nullptr);
}

void TppProducer::NotifyBeforePrint() {
    if (beforePrintSent_) return;
    beforePrintSent_ = true;
    BroadcastEvent(this, reportengine::kEventBeforePrint, nullptr);
}

void TppProducer::NotifyReportStart() { BroadcastEvent(this, reportengine::kEventReportStart, nullptr); }

void TppProducer::NotifyReportEnd() { BroadcastEvent(this, reportengine::kEventReportEnd, nullptr); }

void TppProducer::DoAfterPrint() {
    // The broadcast goes before the AfterPrint handler.
    NotifyAfterPrint();
    if (AfterPrint) AfterPrint(this);
}

void TppProducer::DoBeforePrint() {
    if (BeforePrint) BeforePrint(this);
}

void TppProducer::DoCancel() { FireNotify(OnCancel, reportengine::kEventCancel); }

void TppProducer::DoCancelDialogCreate() { FireNotify(OnCancelDialogCreate, reportengine::kEventCancelDialogCreate); }

void TppProducer::DoCancelDialogClose() { FireNotify(OnCancelDialogClose, reportengine::kEventCancelDialogClose); }

void TppProducer::DoPageRequest(TppPublisher* sender, TppPageRequest* request) {
    if (OnPageRequest) OnPageRequest(sender, request);
}

void TppProducer::DoAssignPreviewFormSettings() {
    FireNotify(OnAssignPreviewFormSettings, reportengine::kEventAssignPreviewFormSettings);
}

void TppProducer::DoPreviewFormCreate() {
    if (previewForm_) {
        previewForm_->SetLanguageIndex(languageIndex_);
        if (!icon_.isNull()) previewForm_->SetIcon(icon_);
    }
    FireNotify(OnPreviewFormCreate, reportengine::kEventPreviewFormCreate);
}

void TppProducer::DoPreviewFormClose() {
    // Closing the preview cancels the job while printing_ is set.
    if (printing_) Cancel();
    FireNotify(OnPreviewFormClose, reportengine::kEventPreviewFormClose);
}

void TppProducer::DoPrintDialogCreate() { FireNotify(OnPrintDialogCreate, reportengine::kEventPrintDialogCreate); }

void TppProducer::DoPrintDialogClose() { FireNotify(OnPrintDialogClose, reportengine::kEventPrintDialogClose); }

void TppProducer::DoPrintingComplete() {
    if (OnPrintingComplete) OnPrintingComplete(this);
}

void TppProducer::DoSaveText(EngineObject* sender, QString& text) {
    // The handler may change the text first. The text is then handed to the broadcast as its one
    // parameter, Text.
    if (OnSaveText) OnSaveText(sender, text);
    TraParamList params;
    params.AddParam(QStringLiteral("Text"), reportengine::DataCode::String, nullptr, QString(), false, true);
    params.SetParamPointer(0, text);
    BroadcastEvent(this, reportengine::kEventSaveText, &params);
}

// A language change is passed on to the text search settings.
void TppProducer::LanguageChanged() { textSearchSettings_->LanguageChanged(); }
