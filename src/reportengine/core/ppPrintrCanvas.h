// TppPrinterCanvas: a printer's drawing surface. Its fonts keep their point size at the printer's resolution, and
// on a printer without colour every font colour but black and white becomes black. Texts measured on it measure
// as the printer prints them.
#pragma once

#include "reportengine/core/ppPlainText.h"

#include <memory>

class QPainter;
class TppCustomPrinter;

class TppPrinterCanvas : public reportengine::TextCanvas {
public:
    explicit TppPrinterCanvas(TppCustomPrinter& printer);

    int PixelsPerInch(int axis) const override;
    void SetFont(const TppDrawFont& font) override;
    // The font as the printer takes it.
    const TppDrawFont& Font() const { return font_; }
    int TextWidth(const QString& text) const override;
    int FontHeight() const override;
    int AverageCharWidth() const override;
    // The painter of the printer's open page; none outside a page.
    QPainter* Painter() const;

private:
    // Takes the font again at the printer's current resolution and colours.
    void UpdateFont();

    TppCustomPrinter& printer_;
    TppDrawFont font_;
    std::unique_ptr<reportengine::ImageTextCanvas> measuring_;
};
