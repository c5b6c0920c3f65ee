// The print system's document side: a document opened on a printer with a device mode, its pages painted
// through a QPainter in printer pixels. Kept apart from the widget toolkit; the program's start-up installs
// the system's driver.
#pragma once

#include "platform/printcatalog/DeviceMode.h"
#include "platform/rtl/ServiceSlot.h"

#include <QString>
#include <memory>

class QPainter;

namespace prn {

// One document. Every failure answers the print system's reason; an empty text means it went well.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // Begins a page laid out by the mode; the first page also begins the painting of the document.
    virtual QString StartPage(const DeviceMode& mode) = 0;
    virtual void EndPage() = 0;
    // Hands the document to the print system.
    virtual QString EndDocument() = 0;
    // Drops the document; nothing reaches the print system.
    virtual void Abort() = 0;
    // The page in progress; valid between StartPage and EndPage.
    virtual QPainter& Painter() = 0;
    // The page StartPage began, measured before anything was painted on it.
    virtual PageMetrics Metrics() const = 0;
};

class PrintDriver {
public:
    virtual ~PrintDriver() = default;
    // Opens a document on the mode's printer; none, with the reason, when the print system refuses it. An
    // output file name makes the document a file of that name in place of a print job.
    virtual std::unique_ptr<PrintJob> StartDocument(const DeviceMode& mode, const QString& documentName,
                                                    const QString& outputFileName, QString& reason) = 0;
    // Lets the user change paper, orientation and source; true, with the mode changed, when confirmed.
    virtual bool ShowPropertiesDialog(DeviceMode& mode) = 0;
    // Why the printer cannot take a document now, naming it and the print system's reason; empty when it can.
    virtual QString PrinterProblem(const QString& /*printerName*/) { return {}; }
};

// Why a job whose choice of pages names none of its pages prints nothing.
QString NoPageChosenText();

// The driver in use; until one is installed no document can be opened.
rtl::ServiceSlot<PrintDriver>& PrintDriverSlot();
inline PrintDriver& CurrentPrintDriver() { return PrintDriverSlot().Current(); }

}  // namespace prn
