// TppPrinterSetup: how a report is to be printed (printer, paper, margins, orientation, bin, copies, duplex),
// its lengths kept in thousandths of a millimetre and its papers resolved against the chosen printer.
#pragma once

#include "platform/printcatalog/PrinterOrientation.h"
#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppRTTITable.h"
#include "reportengine/core/ppTypes.h"
#include "reportengine/core/ppUtilsUnits.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class TppPrinterInfo;

class TppPrinterSetup : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppPrinterSetup)
public:
    // Supplies the printer whose resolution converts printer pixels; leaving it none means the screen's.
    using TppGetPrinterEvent =
        std::function<void(TppPrinterSetup* Sender, const reportengine::PrinterResolution*& Printer)>;
    using TppValidatePageDefEvent = std::function<void(TppPrinterSetup* Sender, TppPageDef* PageDef, bool& Valid)>;
    using TppSetupNotifyEvent = std::function<void(TppPrinterSetup* Sender)>;

    // The owner's loading and reading states suspend the notifications; it is not owned.
    explicit TppPrinterSetup(reportengine::EngineComponent* owner);

    // Takes another setup's settings with the printer resolved again, no pending paper code and no callback;
    // any other source raises the assignment error.
    void Assign(reportengine::EnginePersistent* source) override;
    // Assign, keeping the source's pending paper code as well.
    void AssignWithPaperCode(TppPrinterSetup* source);
    // Called by the owning report and pages when they finish loading.
    virtual void Loaded() {}
    // The page definition in thousandths of a millimetre and the paper code (ppPrintrSetupStream.cpp).
    void DefineProperties(reportengine::Filer& filer) override;

    bool IsEqual(const TppPrinterSetup& other) const;
    bool IsSamePaper(const TppPrinterSetup& other) const;

    // The paper's device-mode code: 0 without a printer, 256 for a paper the printer does not know.
    int GetPaperCode() const;
    // Empty and false when the printer has no paper of that code.
    bool PaperNameForCode(int code, QString& name) const;
    // The name of the printer's first paper within 1 mm of the size (in Units), "Custom" when none is; the
    // current name without a printer.
    QString PaperNameForSize(float height, float width) const;
    // The named paper's size in Units, the right way round for the orientation; unchanged for a name the
    // printer does not know.
    void GetPaperSizeForName(const QString& name, float& width, float& height) const;

    bool NotificationsEnabled() const;
    // The printer switches the notifications off around its own writes.
    void SetNotificationsEnabled(bool enabled);
    bool ValidatePageDef(TppPageDef& candidate);
    void DoPageDefChange();
    void DoSettingsChange();
    // The printer for printer-pixel lengths; none (the screen) for every other unit.
    const reportengine::PrinterResolution* GetConversionPrinter() const;

    // Published.
    QString BinName() const;
    void SetBinName(const QString& value);
    bool Collation() const;
    void SetCollation(bool value);
    int Copies() const;
    void SetCopies(int value);
    QString DocumentName() const;
    void SetDocumentName(const QString& value);
    TppDuplexType Duplex() const;
    void SetDuplex(TppDuplexType value);
    float MarginBottom() const;
    void SetMarginBottom(float value);
    float MarginLeft() const;
    void SetMarginLeft(float value);
    float MarginRight() const;
    void SetMarginRight(float value);
    float MarginTop() const;
    void SetMarginTop(float value);
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation value);
    float PaperHeight() const;
    void SetPaperHeight(float value);
    // Resolves a pending paper code, and a "Custom" paper from its size, before answering.
    QString PaperName() const;
    void SetPaperName(const QString& value);
    float PaperWidth() const;
    void SetPaperWidth(float value);
    QString PrinterName() const;
    void SetPrinterName(const QString& value);

    // Run-time.
    TppUnitType Units() const;
    void SetUnits(TppUnitType value);
    QStringList PrinterNames() const;
    QStringList PaperNames() const;
    QStringList BinNames() const;
    // None when no printer could be resolved.
    TppPrinterInfo* PrinterInfo() const;
    TppPageDef PageDef() const;
    float PrintableHeight() const;
    float PrintableWidth() const;
    // The printer's list name, the default printer's for "Default".
    QString PrinterDescription() const;
    bool Active() const { return NotificationsEnabled(); }
    QString OutputFileName() const;
    void SetOutputFileName(const QString& value);
    bool DelegateCopies() const;
    void SetDelegateCopies(bool value);

    // Reading a stream: the paper code waits for the next PaperName read; PaperHeight and PaperWidth of older
    // streams, parked while the owner reads, are converted in the Units the report then sets.
    int PendingPaperCode() const;
    void SetPendingPaperCode(int code);
    void ApplyLoadedPaperSize();

    TppGetPrinterEvent OnGetPrinter;
    TppValidatePageDefEvent OnValidatePageDef;
    TppSetupNotifyEvent OnPageDefChange;
    TppSetupNotifyEvent OnSettingsChange;

private:
    template <class T>
    T Locked(const T& field) const {
        const std::lock_guard guard(lock_);
        return field;
    }
    // Stores a changed setting and announces it.
    template <class T>
    void ChangeSetting(T& field, const T& value);
    float Length(qint32 TppPageDef::*field, int axis) const;
    void SetMargin(qint32 TppPageDef::*field, float value, int axis);
    void SetPaperLength(qint32 TppPageDef::*field, float& parked, float value, int axis);
    bool OwnerReading() const;
    float FromPageDef(qint32 value, int axis) const;
    qint32 ToPageDef(float value, int axis) const;
    // Offers the page definition with one length changed and commits it when accepted; false when vetoed.
    bool OfferLength(qint32 TppPageDef::*field, float value, int axis);
    // The capabilities' lists of the setup's printer, or of the no-printer stand-in.
    TppPrinterInfo& InfoOrNoPrinter() const;
    void CopyFrom(const TppPrinterSetup& source);

    reportengine::EngineComponent* owner_;
    mutable std::recursive_mutex lock_;
    bool notificationsEnabled_ = true;
    QString binName_;
    bool collation_ = true;
    int copies_ = 1;
    QString documentName_;
    TppDuplexType duplex_ = dpNone;
    QString outputFileName_;
    TppPageDef scratch_;
    TPrinterOrientation orientation_ = poPortrait;
    TppPageDef pageDef_;
    // Reading the name settles a pending code and a "Custom" name.
    mutable QString paperName_;
    QString printerName_;
    std::shared_ptr<TppPrinterInfo> printerInfo_;
    TppUnitType units_ = utInches;
    bool delegateCopies_ = false;
    mutable int pendingPaperCode_ = 0;
    float parkedHeight_ = 0;
    float parkedWidth_ = 0;
};

// The setup's names for tools that reach it by name: its lengths in its Units, the lists of its printer, the
// page definition; writes go through the setters.
class TraTppPrinterSetupRTTI : public TraTableDescription<TraTppPrinterSetupRTTI, TraTPersistentRTTI, TppPrinterSetup> {
public:
    static const reportengine::DescriptionTable<TppPrinterSetup>& Table();
};
