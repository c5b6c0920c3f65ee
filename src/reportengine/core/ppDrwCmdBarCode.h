// TppDrawBarCode: a bar code on a page. It carries every setting of its symbol, encodes it at the resolution of
// the device it is drawn on (so that it prints sharp on paper and on the screen alike), measures it and paints
// bars, bearer bars, the human-readable text and the add-on in one of four orientations.
#pragma once

#include "reportengine/core/PagePainting.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppUtilsFont.h"

#include <QByteArray>

class TppCustomPrinter;
class TppPrinterDevice;
class TppScreenDevice;

class TppDrawBarCode : public TppDrawCommand {
    REPORTENGINE_CLASS(TppDrawBarCode)
public:
    explicit TppDrawBarCode(reportengine::EngineComponent* owner);

    // Copies every published setting, the ratio included.
    void Assign(reportengine::EnginePersistent* source) override;
    // The printer device by DrawToPrinter, the screen device by DrawToScreen; any other device gets nothing.
    bool Draw(TppDevice* device) override;
    virtual bool DrawToPrinter(TppPrinterDevice& device);
    virtual bool DrawToScreen(TppScreenDevice& device);
    // Measures (draw false) or paints the symbol with its top left at (x0, y0) in the surface's pixels, at the
    // surface's resolution. Without a surface nothing happens.
    virtual void Paint(reportengine::PaintSurface* surface, int x0, int y0, bool draw);

    // Measures for the printer (the shared one when none is given; the screen without any) and takes the
    // measured size as Width and Height.
    void CalcSize(const reportengine::PrinterResolution* printer);
    // The bar and add-on patterns at d pixels per inch; an encoding fault is shown and clears CodeOK.
    void Encode(int d);
    void EncodeAddOn(int d);
    // An information box, unless the command is being printed.
    void ShowMessage(const QString& text) const;
    // Set while the command is printed, or made while the report generates: no message boxes then.
    void SetPrinting(bool value) { printing_ = value; }

    TppFont* Font() const { return font_.get(); }
    void SetFont(TppFont* value) { font_->Assign(value); }

    TAlignment Alignment = taLeftJustify;
    QString AddOnCode;
    bool AutoEncode = false;
    bool AutoSize = true;
    bool AutoSizeFont = true;
    TppBarCodeType BarCodeType = bcUPC_A;
    quint32 BarColor = 0;
    // Thousandths of a millimetre.
    qint32 BarWidth = 254;
    bool BearerBars = false;
    bool CalcCheckDigit = true;
    bool CodeOK = true;
    quint32 Color = 0xFFFFFF;
    QString Data;
    TppBarCodeOrientation Orientation = orLeftToRight;
    bool PrintHumanReadable = true;
    bool Transparent = false;
    float WideBarRatio = 3.0f;

    // The last measurement: W along the bars' sequence, H across it with the text, in pixels.
    int SymbolWidth() const { return symbolWidth_; }
    int SymbolHeight() const { return symbolHeight_; }
    // As placed: exchanged for the vertical orientations.
    int PlacedWidth() const;
    int PlacedHeight() const;
    const QByteArray& BarPattern() const { return barPattern_; }
    const QByteArray& AddOnPattern() const { return addOnPattern_; }

protected:
    ~TppDrawBarCode() override;

private:
    bool Vertical() const { return Orientation == orTopToBottom || Orientation == orBottomToTop; }
    // Encodes both patterns at the resolution along the symbol.
    void EncodeFor(int dx, int dy);

    reportengine::EnginePtr<TppFont> font_;
    bool printing_ = false;
    int symbolWidth_ = 0;
    int symbolHeight_ = 0;
    QByteArray barPattern_;
    QByteArray addOnPattern_;
};
