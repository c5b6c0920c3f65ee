// The engine's forms as the engine drives them, and the registry that names the form class standing in for each
// abstract form class. The windows themselves live in a library of their own, so generation needs no widgets.
#pragma once

#include "platform/rtl/WindowState.h"
#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppViewerServices.h"

#include <QIcon>
#include <functional>
#include <vector>

class TppBackgroundPrintSettings;
class TppPageRequest;
class TppPrinterSetup;
class TppProducer;

namespace reportengine {
// The message a form receives when the report it works for is going away.
inline constexpr int kReportDestroyedMessage = 1126;
inline constexpr int kReportDestroyedParam = 5050;
}  // namespace reportengine

// The engine's side of a form: the callbacks its caller binds, the report it works for and its language. The
// window operations are the form library's, whose `TppForm` windows stand behind it.
class TppEngineForm : public reportengine::EngineComponent {
    REPORTENGINE_CLASS(TppEngineForm)
public:
    using TNotifyEvent = std::function<void(reportengine::EngineObject* Sender)>;

    explicit TppEngineForm(reportengine::EngineComponent* owner);

    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int index);
    TppProducer* Report() const { return report_; }
    void SetReport(TppProducer* report);

    // Shows the window and returns at once.
    virtual void Show() = 0;
    // Shows the window and returns once it has closed, with its modal result.
    virtual int ShowModal() = 0;
    virtual void Close() = 0;
    // Ends a modal run with that result.
    virtual void SetModalResult(int result) = 0;
    virtual void SetIcon(const QIcon& icon) {}
    // A message sent to the window at once.
    virtual void SendMessage(int message, int param) {}
    virtual void DoCancel();
    // Every concrete form loads its captions from the engine texts here.
    virtual void LanguageChanged() {}
    virtual void ReportChanged() {}

    TNotifyEvent ActivateNotify;
    TNotifyEvent CancelNotify;
    TNotifyEvent CloseNotify;
    TNotifyEvent DestroyNotify;

protected:
    ~TppEngineForm() override;
    void Dismantle() override;

private:
    int languageIndex_ = 0;
    TppProducer* report_ = nullptr;
};

// The print preview window: its page viewer and how it opens.
class TppCustomPreviewer : public TppEngineForm {
    REPORTENGINE_CLASS(TppCustomPreviewer)
public:
    explicit TppCustomPreviewer(reportengine::EngineComponent* owner) : TppEngineForm(owner) {}

    // The viewer that shows the pages, as the producer sets its zoom; none in the abstract class.
    virtual IppPreviewViewer* Viewer() const { return nullptr; }
    virtual void SetWindowState(TWindowState state) {}
    // Shows the settings just applied.
    virtual void Init() {}

protected:
    ~TppCustomPreviewer() override = default;
};

// The data a producer exchanges with its print dialog. Printer stands for the printer's setup: the dialog edits its
// printer name, copies and collation directly, so they change at once, also when the dialog is then cancelled.
class TppCustomPrintDialog : public TppEngineForm {
    REPORTENGINE_CLASS(TppCustomPrintDialog)
public:
    // A file output the dialog offers: a registered file device's name, its description in the dialog's
    // language, its default extension and its save-dialog filter.
    struct FileType {
        QString deviceName;
        QString description;
        QString defaultExtension;
        QString fileFilter;
        bool archive = false;
    };

    explicit TppCustomPrintDialog(reportengine::EngineComponent* owner) : TppEngineForm(owner) {}

    bool AllowPrintToArchive = false;
    bool AllowPrintToFile = false;
    QString ArchiveFileName;
    QString DeviceType;
    QString TextFileName;
    TppPrinterSetup* Printer = nullptr;
    // The file outputs there are; those of a kind not allowed are not offered.
    std::vector<FileType> FileTypes;
    // The printer's driver properties; the button is disabled without it.
    std::function<bool()> ShowPrinterProperties;
    bool PrinterChanged = false;
    bool PrintToArchive = false;
    bool PrintToFile = false;
    bool Designing = false;

    TppPageRequest* PageRequest() const { return pageRequest_; }
    virtual void SetPageRequest(TppPageRequest* request) { pageRequest_ = request; }
    virtual TppBackgroundPrintSettings& GetBackgroundPrintSettings() = 0;
    virtual void SetBackgroundPrinting(bool value) = 0;
    virtual void AssignBackgroundPrintSettings(TppBackgroundPrintSettings* settings) = 0;
    virtual void InitDialog() = 0;

protected:
    ~TppCustomPrintDialog() override = default;

private:
    TppPageRequest* pageRequest_ = nullptr;
};

// The printing status with its Cancel button. Shown through ShowModalAndRun it starts the job itself
// (OnStartPrinting) about 10 ms into its modal loop, so that the job runs inside that loop.
class TppCustomCancelDialog : public TppEngineForm {
    REPORTENGINE_CLASS(TppCustomCancelDialog)
public:
    explicit TppCustomCancelDialog(reportengine::EngineComponent* owner) : TppEngineForm(owner) {}

    bool AllowCancel = false;
    TNotifyEvent OnStartPrinting;

    bool ModalRun() const { return modalRun_; }
    const QString& StatusText() const { return statusText_; }
    void SetStatusText(const QString& text);
    // Sets ModalRun, then shows the window modally with its start timer running.
    int ShowModalAndRun();

protected:
    ~TppCustomCancelDialog() override = default;
    virtual void StatusTextChanged() {}
    // Shows the window modally; OnStartPrinting is due once, 10 ms after it shows.
    virtual int RunModalWithStart() = 0;

private:
    bool modalRun_ = false;
    QString statusText_;
};

// The "no data" message; it shares the cancel dialog's mechanics.
class TppCustomNoDataDialog : public TppCustomCancelDialog {
    REPORTENGINE_CLASS(TppCustomNoDataDialog)
public:
    explicit TppCustomNoDataDialog(reportengine::EngineComponent* owner) : TppCustomCancelDialog(owner) {}

protected:
    ~TppCustomNoDataDialog() override = default;
};

// A later registration for the same abstract class replaces the earlier one; the form class is also
// registered for creation by name.
void RegisterFormClass(const reportengine::EngineClass& abstractClass, const reportengine::EngineClass& formClass);
// Nothing for none or a class that has no form registered.
void UnregisterFormClass(const reportengine::EngineClass* abstractClass);
// None when nothing is registered for the class; callers then leave the form out.
const reportengine::EngineClass* FindFormClass(const reportengine::EngineClass& abstractClass);

// A new form of the class registered for the abstract class (with the owner, none for the application); none when
// nothing is registered or the registered class is no form of that abstract class.
TppEngineForm* CreateRegisteredForm(const reportengine::EngineClass& abstractClass,
                                    reportengine::EngineComponent* owner);
template <class Abstract>
Abstract* CreateRegisteredForm(reportengine::EngineComponent* owner) {
    return dynamic_cast<Abstract*>(CreateRegisteredForm(Abstract::StaticClass(), owner));
}
