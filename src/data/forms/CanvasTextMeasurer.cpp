// Measuring booking texts with a canvas's font.
#include "data/forms/CanvasTextMeasurer.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

namespace data {

int CanvasTextMeasurer::TextWidth(const QString& text) { return canvas_.TextWidth(text); }

// What a width depends on, without making the QFont (which a key of its own would cost as much as a measure).
QString CanvasTextMeasurer::Key() {
    const TFont& font = canvas_.Font();
    TFontStyles bold = TFontStyles{fsBold, fsItalic} * font.Style();
    return font.Name() + u'/' + QString::number(font.Height()) + u'/' + QString::number(bold.Contains(fsBold)) +
           QString::number(bold.Contains(fsItalic));
}

}  // namespace data
