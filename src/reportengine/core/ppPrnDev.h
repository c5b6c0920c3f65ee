// TppPrinterDevice: the output device that prints pages on paper through its own printer, each page under its
// own printer setup, its copies collated by whole passes or uncollated page by page.
#pragma once

#include "reportengine/core/PagePainting.h"
#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppDeviceOutput.h"
#include "reportengine/core/ppPrintrPrinter.h"

#include <functional>
#include <memory>
#include <optional>

class QPainter;

class TppPrinterDevice : public TppRasterDevice {
    REPORTENGINE_CLASS(TppPrinterDevice)
public:
    using TppPagePrintedEvent = std::function<void(TppPrinterDevice* Sender, TppPage* Page)>;

    explicit TppPrinterDevice(reportengine::EngineComponent* owner);

    static const TppDeviceClass& DeviceClass();
    QString DeviceName() const override { return DeviceClass().DeviceName(); }
    void Cancel() override;
    // Paints the standard kinds; false for any other.
    bool DrawCommand(TppDrawCommand* command) override;
    // Ends the document once the last collated pass is printed.
    void EndJob() override;
    void ReceivePage(TppPage& page) override;
    void StartJob() override;
    // False, asking for the pages again, while collated passes remain.
    virtual bool JobFinished();
    // The command's rectangle in printer pixels from the paper's corner.
    void CalcDrawRect(TppDrawCommand& command);

    TppPrinter& Printer() { return *printer_; }

    TppPagePrintedEvent OnEndPagePrinted;
    TppPagePrintedEvent OnStartPagePrinted;

protected:
    ~TppPrinterDevice() override;

private:
    void StartPagePrint(TppPage& page);
    void EndPagePrint(TppPage& page);
    void UpdateStatus(const TppPage* page);

    QPainter* canvas_ = nullptr;
    reportengine::PaintState paintState_;
    // The page's painter, resolution and colour, taken once a page: asking the printer for them at every command
    // locked it seven times a command.
    std::optional<reportengine::PaintSurface> surface_;
    // Whether the last command went through the shared painting, which tells the page state what it covers.
    bool paintedShared_ = false;
    int remainingPasses_ = 1;
    bool firstPageOfJob_ = true;
    int pageOffsetX_ = 0;
    int pageOffsetY_ = 0;
    std::unique_ptr<TppPrinter> printer_;
};
