// TppForm: the base of the engine's dialogs (notification callbacks, the report they work for, the language of
// their texts), the abstract dialog classes the engine asks for, and TppUpDown, the spin control set inside
// the right end of a number edit.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/UpDown.h"

#include <QPointer>
#include <functional>
#include <vector>

class TEdit;
class TppPrinterSetup;
class TppPageRequest;
class TppBackgroundPrintSettings;

class TppForm : public TForm {
public:
    explicit TppForm(QWidget* owner = nullptr);
    ~TppForm() override;

    TNotifyEvent ActivateNotify;
    TNotifyEvent CancelNotify;
    // Called on every close request, also one the form then refuses.
    TNotifyEvent CloseNotify;
    TNotifyEvent DestroyNotify;

    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int index);
    // The report or producer the form works for; not owned.
    QObject* Report() const { return report_; }
    void SetReport(QObject* report);

    virtual void DoCancel();

    // Where the form stands centred on the screen.
    QPoint GetCenteredPosition() const;
    // Design pixels (96 per inch) to the screen's, and back; halves round to even.
    int ScaleToScreen(int n) const;
    int ScaleFromScreen(int n) const;

protected:
    // Each showing; ActivateNotify follows.
    virtual void Activate();
    virtual void LanguageChanged() {}
    virtual void ReportChanged() {}
    virtual void Shown() {}
    virtual void Hidden() {}

private:
    int languageIndex_ = 0;
    QObject* report_ = nullptr;
};

class TppUpDown : public TUpDown {
public:
    // From -100, as the engine makes it.
    explicit TppUpDown(QWidget* parent);
    // Placed inside the edit's right end; it leaves the edit's text to its owner.
    static TppUpDown* CreateForEdit(TEdit& edit);

    TEdit* Edit() const { return edit_; }

private:
    TEdit* edit_ = nullptr;
};

// The data the producer exchanges with a print dialog. Printer stands for the printer's setup: the dialog edits
// its printer name, copies and collation directly.
class TppCustomPrintDialog : public TppForm {
public:
    using TppForm::TppForm;

    // A file output the dialog offers: a registered file device's name, its description in the dialog's
    // language, its default extension and its save-dialog filter.
    struct FileType {
        QString deviceName;
        QString description;
        QString defaultExtension;
        QString fileFilter;
        bool archive = false;
    };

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

private:
    TppPageRequest* pageRequest_ = nullptr;
};

// The printing status with its Cancel button; shown modally it starts the job itself, 10 ms after it shows,
// so that the job runs inside its modal loop.
class TTimer;
class TppCustomCancelDialog : public TppForm {
public:
    explicit TppCustomCancelDialog(QWidget* owner = nullptr);
    ~TppCustomCancelDialog() override;

    bool AllowCancel = false;
    TNotifyEvent OnStartPrinting;

    bool ModalRun() const { return modalRun_; }
    QString StatusText() const { return statusText_; }
    void SetStatusText(const QString& text);
    TTimer& Timer() const { return *timer_; }
    int ShowModalAndRun();

protected:
    virtual void StatusTextChanged() {}
    void Shown() override;
    void Hidden() override;

private:
    void TimerFired();
    void RestoreActiveForm();

    QPointer<TForm> rememberedForm_;
    bool modalRun_ = false;
    QString statusText_;
    TTimer* timer_;
};

class TppCustomNoDataDialog : public TppCustomCancelDialog {
public:
    using TppCustomCancelDialog::TppCustomCancelDialog;
};
