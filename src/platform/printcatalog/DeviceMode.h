// DeviceMode: a printer driver's settings block as a plain value, with the field bits and codes drivers use,
// and what the engine measures of a page from it.
#pragma once

#include "platform/printcatalog/PrinterCatalog.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace prn {

// Bits of dmFields: which settings the block holds.
inline constexpr quint32 DM_ORIENTATION = 0x1;
inline constexpr quint32 DM_PAPERSIZE = 0x2;
inline constexpr quint32 DM_PAPERLENGTH = 0x4;
inline constexpr quint32 DM_PAPERWIDTH = 0x8;
inline constexpr quint32 DM_COPIES = 0x100;
inline constexpr quint32 DM_DEFAULTSOURCE = 0x200;
inline constexpr quint32 DM_DUPLEX = 0x1000;

inline constexpr int DMORIENT_PORTRAIT = 1;
inline constexpr int DMORIENT_LANDSCAPE = 2;
// Duplex: 1 one-sided, 2 turned on the long edge, 3 turned on the short edge.
inline constexpr int DMDUP_SIMPLEX = 1;
inline constexpr int DMDUP_VERTICAL = 2;
inline constexpr int DMDUP_HORIZONTAL = 3;
// The paper code of a size the printer has no name for.
inline constexpr int DMPAPER_USER = 256;

struct DeviceMode {
    QString PrinterName;
    quint32 dmFields = 0;
    int dmOrientation = DMORIENT_PORTRAIT;
    int dmPaperSize = 0;
    int dmPaperLength = 0;  // tenths of a millimetre, portrait-wise
    int dmPaperWidth = 0;   // tenths of a millimetre, portrait-wise
    int dmCopies = 1;
    int dmDefaultSource = 0;
    int dmDuplex = DMDUP_SIMPLEX;
    QString dmFormName;
    // Settings of the back end that the engine carries along without reading them.
    QByteArray BackEndOptions;

    bool operator==(const DeviceMode&) const = default;
};

// A page as a printer gives it, in printer pixels. Every document prints the full page, so the printable area
// is the paper and the offsets are 0.
struct PageMetrics {
    int PixelsPerInchX = 0;
    int PixelsPerInchY = 0;
    int PhysicalWidth = 0;
    int PhysicalHeight = 0;
    bool Colour = true;
    bool operator==(const PageMetrics&) const = default;
};

// The driver's settings for a printer of the catalogue in use: its default paper, orientation and bin (else its
// first paper, portrait, its first bin), one copy, one-sided. None when the printer cannot be reached.
std::optional<DeviceMode> DefaultDeviceMode(const QString& printerName);

// The settings for another printer: its own, keeping the orientation of those before and, where it has it, their
// paper. A printer that cannot be reached gets its name and the orientation.
DeviceMode ModeOnPrinter(const DeviceMode& previous, const QString& printerName);

// The paper of the block in tenths of a millimetre, portrait-wise: the width and length when its fields name
// them, else the printer's size for its code, else the width and length it holds. Empty when none is known.
QSize PaperSizeTenths(const DeviceMode& mode, const DriverCapabilities& capabilities);

// The page the block describes on a printer of that resolution, turned for landscape.
PageMetrics MeasurePage(const DeviceMode& mode, const DriverCapabilities& capabilities);

}  // namespace prn
