// The list of a printer's papers that the print windows offer: one name for each paper the driver gives a code.
#pragma once

#include "platform/printcatalog/PrinterCatalog.h"

#include <QList>

class TComboBox;

namespace prn {

// Fills the box with the printer's papers, a name for each paper that has both a name and a code, and selects the
// one of the given code (none when the printer does not list it). Answers the codes listed, entry i for item i.
QList<int> FillPaperList(TComboBox& box, const DriverCapabilities& capabilities, int paperCode);

}  // namespace prn
