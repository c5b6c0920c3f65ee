// TppProducer: the part of a report that runs print jobs: where output goes, its printer setup, publisher and
// settings objects, the preview found through the form registry, the job's steps and the report's print events.
#pragma once

#include "reportengine/core/ppBackgroundPrintSettings.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppForms.h"
#include "reportengine/core/ppPreviewFormSettings.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppPrnDev.h"
#include "reportengine/core/ppRelatv.h"
#include "reportengine/core/ppTextSearchSettings.h"
#include "reportengine/core/ppTypes.h"

#include <QIcon>
#include <functional>
#include <memory>
#include <optional>

struct TppDeviceClass;

class TppProducer : public TppRelative {
    REPORTENGINE_CLASS(TppProducer)
public:
    using TNotifyEvent = std::function<void(reportengine::EngineObject* Sender)>;

    explicit TppProducer(reportengine::EngineComponent* owner);

    // ---- print jobs
    virtual void Print();
    virtual void PrintToDevices();
    virtual void PrintInBackground();
    // Hands the job to the background print manager; the screen cannot be printed to in the background.
    virtual void InternalPrintInBackground(const TppPageRequest* aPageRequest, const QString& aDeviceType,
                                           const QString& aTextFileName, const QString& aArchiveFileName);
    virtual void StartJob();
    virtual void RequestPages();
    virtual void EndJob();
    virtual void Cancel();
    // The cancel of a report without data: Cancel, with the file devices keeping the files they made.
    void CancelWithoutData();
    // The dialogs' and the preview's cancel: Cancel, then the cancel events.
    void CancelPrint();
    // Unless printing, the publisher counts as not cleared for these results and no cancel is pending.
    virtual void Reset();
    // The publisher's OnNeedPages; a report generates the pages here.
    virtual void PageRequest(TppPublisher* Sender, TppPageRequest* aPageRequest);
    // An error stopped generation: the devices are cancelled.
    virtual void HandlePrintException(const std::exception& error);
    // A preview showed pages of a report whose page count is still to be made (see TppCustomReport::PagesOnDemand).
    virtual bool PageCountPending() const { return false; }
    // Makes up to `pages` more pages of that count, unseen; answers whether the count is known.
    virtual bool CalculatePagesAhead(int pages) { return true; }
    virtual bool EndsPrintJob();
    // Lets the user confirm the report's search values; true when generation may go on. A producer without
    // search criteria has nothing to ask.
    virtual bool DoAutoSearchDialog() { return true; }
    void ShowPreview();
    // Lets the application handle pending events between bands, when enabled: at most one pass of the event loop
    // every kEventPassIntervalMs by the program's clock.
    void ProcessMessages();
    // The same without waiting for the interval, between pages: each page's status reaches the windows.
    void ProcessMessagesNow();
    // The printer for this report with its setup applied: during a job the printer device's (its setup as the
    // job set it), else the shared printer (none while no printer is installed), or on a thread that is not the
    // main one a printer of this report's own.
    TppPrinter* GetPrinter() const;
    const TppDeviceClass* GetDeviceClass() const;

    virtual void NotifyAfterPrint();
    virtual void NotifyBeforePrint();
    virtual void NotifyReportStart();
    virtual void NotifyReportEnd();

    // ---- settings (refused while printing where noted)
    bool AllowPrintToArchive() const { return allowPrintToArchive_; }
    void SetAllowPrintToArchive(bool value);
    bool AllowPrintToFile() const { return allowPrintToFile_; }
    void SetAllowPrintToFile(bool value);
    const QString& ArchiveFileName() const { return archiveFileName_; }
    // Also resets the report and every device of the publisher.
    void SetArchiveFileName(const QString& value);
    bool ModalCancelDialog() const { return modalCancelDialog_; }
    void SetModalCancelDialog(bool value);
    bool ModalPreview() const { return modalPreview_; }
    void SetModalPreview(bool value);
    bool ShowCancelDialog() const { return showCancelDialog_; }
    void SetShowCancelDialog(bool value);
    bool ShowPrintDialog() const { return showPrintDialog_; }
    void SetShowPrintDialog(bool value);
    const QString& TextFileName() const { return textFileName_; }
    void SetTextFileName(const QString& value);
    TppFileType TextFileType() const { return textFileType_; }
    void SetTextFileType(TppFileType value);
    const QIcon& Icon() const { return icon_; }
    void SetIcon(const QIcon& value);
    const QString& DeviceType() const { return deviceType_; }
    // Outside reading and loading, a name no device class answers leaves the previous value.
    virtual void SetDeviceType(const QString& value);
    // 0 "Printer", 1 "Screen", 2 "TextFile", 3 "ArchiveFile".
    void SetDevice(int kind);
    TppLanguageType Language() const { return language_; }
    virtual void SetLanguage(TppLanguageType value);
    int LanguageIndex() const { return languageIndex_; }
    bool EnableProcessMessages() const { return enableProcessMessages_; }
    virtual void SetEnableProcessMessages(bool value) { enableProcessMessages_ = value; }
    // OnSaveText becomes the owner's published handler of that name, as older definitions named it.
    void BindOnSaveText(const QString& methodName);
    TppPrinterSetup* PrinterSetup() const { return printerSetup_.get(); }
    // Copies the setup and announces a changed page or other settings.
    void SetPrinterSetup(TppPrinterSetup* value);
    TppPreviewFormSettings* PreviewFormSettings() const { return previewFormSettings_.get(); }
    void SetPreviewFormSettings(TppPreviewFormSettings* value);
    TppTextSearchSettings* TextSearchSettings() const { return textSearchSettings_.get(); }
    void SetTextSearchSettings(TppTextSearchSettings* value);
    TppBackgroundPrintSettings* BackgroundPrintSettings() const { return backgroundPrintSettings_.get(); }
    void SetBackgroundPrintSettings(TppBackgroundPrintSettings* value);
    TppPublisher* Publisher() const { return publisher_; }
    TppCustomPreviewer* PreviewForm() const { return previewForm_; }
    TppCustomCancelDialog* CancelDialog() const { return cancelDialog_; }
    TppCustomPrintDialog* PrintDialog() const { return printDialog_; }
    TppDevice* FileDevice() const { return fileDevice_; }
    // The file device of a job (owned by the producer), from the print dialog's choice or, without one, from
    // DeviceType; none when the job prints on paper (ppProdFileDevice.cpp).
    TppDevice* CreateFileDevice(const TppCustomPrintDialog* dialog);
    // The registered file devices, each described in the report's language, for the print dialog's list.
    std::vector<TppCustomPrintDialog::FileType> FileDeviceTypes() const;
    TppPrinterDevice* PrinterDevice() const { return printerDevice_; }
    bool Printing() const { return printing_; }
    void SetPrinting(bool value) { printing_ = value; }
    bool Producing() const { return producing_; }
    bool CancelRequested() const { return cancelRequested_; }
    bool ResultsInitialized() const { return resultsInitialized_; }
    bool Converted() const { return converted_; }
    bool ConvertedFromPre40() const { return convertedFromPre40_; }
    int CurrentPage() const { return currentPage_; }
    void SetCurrentPage(int value) { currentPage_ = value; }
    const QString& Version() const { return version_; }
    int VersionNo() const { return versionNo_; }
    bool SavePrinterSetup = false;
    bool ShowAutoSearchDialog = false;

    void TakeChildrenFrom(TppRelative* source) override;
    // The stream's "Device" of older definitions and "Version"; after loading, definitions of older versions
    // are converted.
    void DefineProperties(reportengine::Filer& filer) override;
    void ReadState(reportengine::ComponentReader& reader) override;
    void Loaded() override;
    // Version numbers are the version times 1000.
    virtual void Convert(int aVersion);
    bool StoresDesignPosition() const override { return true; }

    TNotifyEvent AfterPrint;
    TNotifyEvent BeforePrint;
    TNotifyEvent OnCancel;
    TNotifyEvent OnCancelDialogCreate;
    TNotifyEvent OnCancelDialogClose;
    TppPageRequestEvent OnPageRequest;
    TNotifyEvent OnAssignPreviewFormSettings;
    TNotifyEvent OnPreviewFormCreate;
    TNotifyEvent OnPreviewFormClose;
    TNotifyEvent OnPrintDialogCreate;
    TNotifyEvent OnPrintDialogClose;
    TppSaveTextEvent OnSaveText;
    TNotifyEvent OnPrintingComplete;

protected:
    ~TppProducer() override;
    void Dismantle() override;

    virtual void DoAfterPrint();
    virtual void DoBeforePrint();
    virtual void DoCancel();
    virtual void DoCancelDialogCreate();
    virtual void DoCancelDialogClose();
    virtual void DeviceCreated(TppDevice* aDevice) {}
    virtual void DoPageRequest(TppPublisher* Sender, TppPageRequest* aPageRequest);
    virtual void DoAssignPreviewFormSettings();
    virtual void DoPreviewFormCreate();
    virtual void DoPreviewFormClose();
    virtual void DoPrintDialogCreate();
    virtual void DoPrintDialogClose();
    virtual void DoPrintingComplete();
    virtual void DoSaveText(reportengine::EngineObject* Sender, QString& Text);
    virtual void LanguageChanged();
    virtual void PrinterSetupChanged() {}
    virtual void PageDefChanged() { PrinterSetupChanged(); }
    virtual void ValidatePageDef(TppPrinterSetup* Sender, TppPageDef* aPageDef, bool& aValid) {}
    void FreePrintObjects();
    bool IsReadingOrLoading() const;

private:
    void PrintToPrinter();
    // The job's printer device, dialogs and setup, up to the pages; false when the job is abandoned.
    bool PrepareJob();
    // The print dialog of the job, through the form-class registry: none unless ShowPrintDialog (or printing from
    // a designer) and a form is registered.
    void CreatePrintDialog();
    // Shows the print dialog, when the job has one; false when it was not closed with OK.
    bool RunPrintDialog();
    // The cancel dialog of the job: none unless ShowCancelDialog, no background printing and a registered form.
    void CreateCancelDialog();
    // The cancel dialog's close query: the device that was given it forgets it.
    void CancelDialogClosing();
    // Runs the pages under the cancel dialog (shown modally, it starts them itself) and frees it afterwards.
    void PrintUnderCancelDialog();
    // The printer for converting the setup's printer pixels: only the resolution counts there, so the setup is
    // not applied (the setup asks under its own lock, which must never be held while waiting for a printer's).
    const reportengine::PrinterResolution* SupplyPrinter() const;
    void WaitForConversion();
    void CreatePreviewForm();
    void ApplyPreviewFormSettings();
    void PreviewFormActivate();
    void PreviewFormClosing();
    void ResetDevices();
    void FireNotify(const TNotifyEvent& handler, int eventId);
    // Stores a setting unless printing.
    template <class T>
    void StoreUnlessPrinting(T& field, const T& value) {
        if (!printing_) field = value;
    }

    bool allowPrintToArchive_ = false;
    bool allowPrintToFile_ = false;
    QString archiveFileName_;
    reportengine::EnginePtr<TppBackgroundPrintSettings> backgroundPrintSettings_;
    bool beforePrintSent_ = false;
    TppCustomCancelDialog* cancelDialog_ = nullptr;
    bool converted_ = false;
    bool convertedFromPre40_ = false;
    int currentPage_ = 1;
    QString deviceType_ = QStringLiteral("Screen");
    bool enableProcessMessages_ = true;
    static constexpr quint32 kEventPassIntervalMs = 20;
    // The clock's ticks at this job's last pass of the event loop; none yet in this job.
    std::optional<quint32> lastEventPass_;
    // Reading the clock costs more than a band on some machines: while calls come far quicker than the interval
    // it is read at every callsPerClockRead_-th call, up to every kClockReadCalls-th.
    static constexpr quint32 kClockReadCalls = 16;
    quint32 callsSinceClockRead_ = 0;
    quint32 callsPerClockRead_ = 1;
    quint32 lastClockRead_ = 0;
    TppDevice* fileDevice_ = nullptr;
    QIcon icon_;
    bool resultsInitialized_ = false;
    TppLanguageType language_ = lgDefault;
    int languageIndex_ = 0;
    bool modalCancelDialog_ = true;
    bool modalPreview_ = true;
    reportengine::EnginePtr<TppPrinterSetup> printerSetupBeforeJob_;
    TppCustomPreviewer* previewForm_ = nullptr;
    reportengine::EnginePtr<TppPreviewFormSettings> previewFormSettings_;
    bool cancelRequested_ = false;
    // Set while CancelWithoutData runs.
    bool cancellingWithoutData_ = false;
    TppPrinterDevice* printerDevice_ = nullptr;
    // Made only for a report measured on a thread that is not the main one while a shared printer exists.
    mutable std::unique_ptr<TppPrinter> printer_;
    reportengine::EnginePtr<TppPrinterSetup> printerSetup_;
    TppCustomPrintDialog* printDialog_ = nullptr;
    bool printing_ = false;
    bool producing_ = false;
    TppPublisher* publisher_ = nullptr;
    bool resetAfterJob_ = false;
    // The job's start or its pages failed: its end does not report it complete.
    bool jobFailed_ = false;
    bool showCancelDialog_ = true;
    bool showPrintDialog_ = true;
    QString textFileName_;
    TppFileType textFileType_ = ftComma;
    reportengine::EnginePtr<TppTextSearchSettings> textSearchSettings_;
    QString version_ = QStringLiteral("1.0");
    bool readFromStream_ = false;
    int versionNo_ = 1000;
};

// Answers for the producer's names without listing them: its settings, its job objects, Cancel and its events.
class TraTppProducerRTTI : public TraDescription<TraTppProducerRTTI, TraTppRelativeRTTI> {
public:
    const reportengine::EngineClass& GetRefClass() const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};
