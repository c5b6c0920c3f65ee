// A page as canonical text for golden comparisons: a header line with the page's numbers and flags, then one
// line per draw command in page order with what a device would draw.
#pragma once

#include "reportengine/core/ppPage.h"

#include <QString>

namespace reportengine::testing {

// Header: "page <absolute no> no <PageNo>/<PageCount>" and the flags final, first, last as 0 or 1. Each command:
// its kind, band, bounds in thousandths of a mm, then the kind's drawing fields. Lines end with "\n".
QString DumpPage(const TppPage& page);
QString DumpDrawCommand(const TppDrawCommand& command);

}  // namespace reportengine::testing
