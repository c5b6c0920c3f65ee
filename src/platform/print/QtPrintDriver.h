// Documents printed through Qt's print support, painted full-page in printer pixels as PDF: handed to the print
// system's queue as a job when it ends (the queue's state checked first, the system's answer read after), or
// kept as a file when the catalogue names an output folder. A document on the catalogue's file printer asks for
// its file name first; Cancel there raises EAbort.
#pragma once

#include "platform/printcatalog/PrintDriver.h"

namespace prn {

class QtPrintDriver : public PrintDriver {
public:
    std::unique_ptr<PrintJob> StartDocument(const DeviceMode& mode, const QString& documentName,
                                            const QString& outputFileName, QString& reason) override;
    bool ShowPropertiesDialog(DeviceMode& mode) override;
    QString PrinterProblem(const QString& printerName) override;
};

}  // namespace prn
