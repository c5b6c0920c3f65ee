// The printer's canvas: measuring at the printer's resolution, the font's colour as the printer can print it.
#include "reportengine/core/ppPrintrCanvas.h"

#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppPrintrPrinter.h"

using reportengine::kHorizontal;
using reportengine::kVertical;

// Sets the font up at once, so measuring_ exists before the first measuring call.
TppPrinterCanvas::TppPrinterCanvas(TppCustomPrinter& printer) : printer_(printer) { UpdateFont(); }

int TppPrinterCanvas::PixelsPerInch(int axis) const { return measuring_->PixelsPerInch(axis); }

void TppPrinterCanvas::SetFont(const TppDrawFont& font) {
    font_ = font;
    UpdateFont();
}

void TppPrinterCanvas::UpdateFont() {
    const int x = printer_.PixelsPerInch(kHorizontal);
    const int y = printer_.PixelsPerInch(kVertical);
    // A new measuring canvas is made only when the printer's resolution changed, e.g. from 600 to
    // 300 pixels per inch; otherwise the existing one takes the new font.
    if (!measuring_ || measuring_->PixelsPerInch(kHorizontal) != x || measuring_->PixelsPerInch(kVertical) != y)
        measuring_ = std::make_unique<reportengine::ImageTextCanvas>(x, y);
    // Converted each time a font is taken, since the printer, and with it whether it prints
    // colour, can change between fonts.
    font_.Color = reportengine::PrintableColour(font_.Color, printer_.IsColorPrinter());
    measuring_->SetFont(font_);
}

int TppPrinterCanvas::TextWidth(const QString& text) const { return measuring_->TextWidth(text); }

int TppPrinterCanvas::FontHeight() const { return measuring_->FontHeight(); }

int TppPrinterCanvas::AverageCharWidth() const { return measuring_->AverageCharWidth(); }

QPainter* TppPrinterCanvas::Painter() const { return printer_.PagePainter(); }
