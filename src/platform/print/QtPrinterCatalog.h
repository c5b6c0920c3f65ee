// The system's printers as the print system reports them, with what Qt tells of each.
#pragma once

#include "platform/printcatalog/PrinterCatalog.h"

#include <QDeadlineTimer>
#include <QHash>
#include <mutex>

namespace prn {

// The system's queues, then the file printer "Print to PDF" unless a queue of that name exists already, so that a
// machine without any queue can still print. The file printer is the default when the system names none. The
// queues are listed by the print system itself, each question asked briefly; while it cannot be asked, what it told
// before stands (its default too), and Outage says so, so that no dialog offers the file printer in place of the
// user's printer without a word.
class QtPrinterCatalog : public PrinterCatalog {
public:
    QList<PrinterEntry> Printers() const override;
    QString DefaultPrinterName() const override;
    std::optional<DriverCapabilities> Capabilities(const QString& printerName) const override;
    std::optional<DeviceDefaults> Defaults(const QString& printerName) const override;
    bool IsFilePrinter(const QString& printerName) const override;
    QString Outage() const override;

private:
    // What the print system told last.
    struct Known {
        bool listed = false;
        QList<PrinterEntry> queues;
        QString defaultName;
        QHash<QString, DriverCapabilities> capabilities;
        QHash<QString, DeviceDefaults> defaults;
    };
    // Asks for the queues unless they were read a moment ago; false when the print system could not be asked.
    bool ReadQueues() const;
    bool IsQueue(const QString& name) const;

    mutable std::mutex lock_;
    mutable Known known_;
    mutable QDeadlineTimer fresh_;
};

// "Print to PDF".
QString FilePrinterName();

// Makes the system's printers the ones the program sees and prints on; run once at start-up.
void InstallSystemPrinterCatalog();

}  // namespace prn
