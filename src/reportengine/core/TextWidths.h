// TextWidths: the widths of texts in one font, kept by text.
#pragma once

#include <QHash>
#include <QString>

namespace reportengine {

// Kept up to a bound: past it the table starts again, since texts that never come back (titles, values) would
// only grow it. The font is the owner's: a table serves one font at one resolution.
class TextWidths {
public:
    explicit TextWidths(qsizetype most) : most_(most) {}

    // The text's width, measured by measure(text) when the table lacks it.
    template <class Measure>
    int Get(const QString& text, Measure&& measure) {
        if (const auto known = widths_.constFind(text); known != widths_.cend()) return *known;
        if (widths_.size() >= most_) widths_.clear();
        const int width = measure(text);
        widths_.insert(text, width);
        return width;
    }

private:
    qsizetype most_;
    QHash<QString, int> widths_;
};

}  // namespace reportengine
