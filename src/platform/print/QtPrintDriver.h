// Documents printed through Qt's print support, painted full-page in printer pixels as PDF: handed to the print
// system's queue as a job when it ends (the queue's state checked first, the system's answer read after), or
// kept as a file when the catalogue names an output folder. A document on the catalogue's file printer asks for
// its file name first; Cancel there raises EAbort.
#pragma once

#include "platform/printcatalog/PrintDriver.h"

#include <memory>

namespace prn {

// Freed heap stays with the process while any document prints: the PDF writer takes and frees its page buffers at
// every page, and giving that memory back to the system each time, only to take it again for the next page, cost
// a third of a long printout's time. Held until the holder goes; the last one gives the memory back. Every job of
// the driver holds it from its start to its end.
std::shared_ptr<void> KeepHeapWhilePrinting();
bool HeapKeptForPrinting();

class QtPrintDriver : public PrintDriver {
public:
    std::unique_ptr<PrintJob> StartDocument(const DeviceMode& mode, const QString& documentName,
                                            const QString& outputFileName, QString& reason) override;
    bool ShowPropertiesDialog(DeviceMode& mode) override;
    QString PrinterProblem(const QString& printerName) override;
};

}  // namespace prn
