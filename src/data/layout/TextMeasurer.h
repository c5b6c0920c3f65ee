// The width of a text as a canvas would draw it: what cell-text wrapping measures with.
#pragma once

#include <QString>

namespace data {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int TextWidth(const QString& text) = 0;
    // What the widths depend on (a font's family, size and style), equal for two measurers that measure alike;
    // empty when unknown, which nothing is kept by.
    virtual QString Key() { return {}; }
};

}  // namespace data
