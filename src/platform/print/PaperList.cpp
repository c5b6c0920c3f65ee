// The list of a printer's papers that the print windows offer.
#include "platform/print/PaperList.h"

#include "platform/ui/Lists.h"

#include <algorithm>

namespace prn {

QList<int> FillPaperList(TComboBox& box, const DriverCapabilities& capabilities, int paperCode) {
    box.Clear();
    // A driver's lists may disagree in length: a paper is offered only where both tell of it.
    const qsizetype count = std::min(capabilities.paperNames.size(), capabilities.paperCodes.size());
    for (qsizetype i = 0; i < count; ++i) box.Items().Add(capabilities.paperNames[i]);
    const QList<int> codes = capabilities.paperCodes.first(count);
    box.SetItemIndex(int(codes.indexOf(paperCode)));
    return codes;
}

}  // namespace prn
