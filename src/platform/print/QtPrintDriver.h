// Documents printed through Qt's print support: a QPrinter over the print system, or a PDF file when the
// catalogue names an output folder, painted full-page in printer pixels. A document on the catalogue's file
// printer asks for its file name first; Cancel there raises EAbort.
#pragma once

#include "platform/printcatalog/PrintDriver.h"

namespace prn {

class QtPrintDriver : public PrintDriver {
public:
    std::unique_ptr<PrintJob> StartDocument(const DeviceMode& mode, const QString& documentName,
                                            const QString& outputFileName, QString& reason) override;
    bool ShowPropertiesDialog(DeviceMode& mode) override;
};

}  // namespace prn
