// TppCustomPrinter and TppPrinter: the engine's handle on one printer, its settings block, its documents and
// pages over the print driver, and (TppPrinter) its own printer setup kept in step with that block.
#pragma once

#include "platform/printcatalog/PrintDriver.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppUtilsUnits.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QPainter;
class TppPrinterCanvas;

class TppCustomPrinter : public reportengine::PrinterResolution {
public:
    using TNotifyEvent = std::function<void(TppCustomPrinter* Sender)>;

    TppCustomPrinter();
    ~TppCustomPrinter() override;
    TppCustomPrinter(const TppCustomPrinter&) = delete;
    TppCustomPrinter& operator=(const TppCustomPrinter&) = delete;

    // The document cycle; each step is ignored in the wrong state. A document or page the print system
    // refuses raises EPrintError with its reason, and so does printing on the screen.
    void StartDocument();
    void EndDocument();
    void StartPage();
    void EndPage();
    // Makes the printer's context; false when none can be made (the printer cannot be reached now).
    bool GetDC();
    // Why a document cannot be printed on the printer now, naming it and the print system's reason; empty when
    // it can.
    QString Problem();
    // The printer's own canvas, made on first request.
    TppPrinterCanvas& GetCanvas();
    // A canvas of this printer for one measuring run of its own, so that measurers on two threads never share
    // a font.
    std::unique_ptr<TppPrinterCanvas> CreateCanvas() const;
    // The canvases measuring runs borrow at this printer's resolutions, kept while the printer lives.
    reportengine::MeasuringCanvasPool& MeasuringCanvases() const { return measuringCanvases_; }

    // The settings block, read from the driver on first request; none for a printer without one.
    std::optional<prn::DeviceMode> GetDevModeCopy();
    void SetDevMode(const prn::DeviceMode& mode);
    std::shared_ptr<TppPrinterInfo> GetPrinterInfo() const;
    QString GetPrinterName() const;
    void SetPrinterName(const QString& name);
    bool ShowPropertiesDialog();
    bool IsColorPrinter();
    // Left, top, right and bottom unprintable margins in printer pixels: always 0, documents print full-page.
    reportengine::Rect GetPageOffsets();
    int PixelsPerInch(int axis) const override;
    QSize GetPhysicalSize();
    // Custom papers need no form on this print system.
    void AddOrUpdateForm(const QString&, const QSize&, const QRect&) {}
    void ReleaseHandles();

    QString DocumentName;
    QString OutputFileName;
    TNotifyEvent OnDevModeChange;

    // The driver's own paper source, read with the settings block.
    int DefaultSource() const { return defaultSource_; }
    bool Printing() const { return printing_; }
    int PageNumber() const { return pageNumber_; }

protected:
    mutable std::recursive_mutex lock_;

private:
    friend class TppPrinterCanvas;
    // The painter of the open page; none outside a page.
    QPainter* PagePainter();
    void UpdateMetrics(const prn::PageMetrics& metrics);
    void EnsureDevMode();
    // What the printer holds of the print system is read anew after a failed job.
    void JobFailed();

    QString printerName_ = QStringLiteral("Default");
    std::shared_ptr<TppPrinterInfo> printerInfo_;
    std::optional<prn::DeviceMode> devMode_;
    bool devModeFetched_ = false;
    bool hasContext_ = false;
    int defaultSource_ = 0;
    bool printing_ = false;
    bool pageStarted_ = false;
    // A page of the document was refused: ending it drops the document rather than hand over a part.
    bool failed_ = false;
    int pageNumber_ = 0;
    prn::PageMetrics metrics_;
    // Read without the lock: a setup asks for the resolution while it holds its own lock.
    std::atomic<int> pixelsPerInchX_ = 0;
    std::atomic<int> pixelsPerInchY_ = 0;
    std::unique_ptr<prn::PrintJob> job_;
    std::unique_ptr<TppPrinterCanvas> canvas_;
    mutable reportengine::MeasuringCanvasPool measuringCanvases_;
};

class TppPrinter : public TppCustomPrinter {
public:
    TppPrinter();
    ~TppPrinter() override;

    // Takes over a setup that differs from the own one and writes it into the settings block.
    void SetPrinterSetup(TppPrinterSetup& setup);
    // The own setup after reading the settings block back into it.
    TppPrinterSetup& GetPrinterSetup();
    // Writes the own setup into the settings block.
    void ApplySetup();
    // The setup's paper in tenths of a millimetre, portrait-wise.
    QSize GetPaperSizeTenths();

private:
    // The setup's change callback: it runs under the setup's lock, so it must not wait for the printer's.
    void SetupChanged();
    void WriteSetup();
    void ApplyPendingSetup();

    reportengine::EnginePtr<TppPrinterSetup> setup_;
    // A change the setup announced while another thread held the printer; applied before the printer's lock
    // is next given up by ApplySetup, or at the next use of the setup.
    std::atomic<bool> applyPending_ = false;
};

// The shared printer for measuring; none while no printer is installed.
TppPrinter* GlobalPrinter();
