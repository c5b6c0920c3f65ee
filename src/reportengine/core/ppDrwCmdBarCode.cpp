// The bar-code draw command: its settings, measuring and painting on the printer and the screen.
#include "reportengine/core/ppDrwCmdBarCode.h"

#include "platform/rtl/Messages.h"
#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppBarCodeSymbology.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppDrwCmdRotatedText.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppPrintrCanvas.h"
#include "reportengine/core/ppPrnDev.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::RoundHalfEven;

namespace {

// Dividing a length held in thousandths of a millimetre by this gives inches, which is how Paint
// reads BarWidth, Width and Height. CalcSize stores Width and Height in that unit, so a BarWidth
// of 254 is 0.01 inch, or 3 pixels at 300 pixels per inch.
constexpr double kDrawBarCodeMMPerInch = 25400.0;
// Bounds that keep a command from a damaged or hostile page within reach: a symbol side (pixels) and the
// starting size of the automatic font (points), which shrinks a point at a time.
constexpr qint64 kMaxSymbolPixels = 1 << 20;
// Paint never lets a size fall below 1, so the shrinking loop takes at most 999 steps.
constexpr int kMaxAutoFontPoints = 1000;

// A namespace-scope object, so it is constructed during static initialisation; nothing else in the
// file refers to it by name.
const reportengine::ClassRegistration<TppDrawBarCode> drawBarCodeRegistration;

// Non-finite input gives 0; otherwise the value is rounded to the nearest whole number and held
// within 0 to kMaxSymbolPixels. For example, -3.2 gives 0 and 1e9 gives 1048576, so later int
// arithmetic on pixel counts stays in range.
int ClampedPixels(double value) {
    if (!std::isfinite(value)) return 0;
    return int(std::clamp<double>(std::nearbyint(value), 0, double(kMaxSymbolPixels)));
}

// The left-to-right layout's rectangles, points and texts placed on the canvas by orientation.
class BarCodePlacement {
public:
    // x0 and y0 are the top-left of the placed area. placedWidth and placedHeight are already
    // swapped for the vertical orientations, so w_ and h_ are canvas extents.
    BarCodePlacement(TppBarCodeOrientation orientation, int x0, int y0, int placedWidth, int placedHeight)
        : o_(orientation), x0_(x0), y0_(y0), w_(placedWidth), h_(placedHeight) {}

    // The area between the two placed corners.
    QRect Rect(int l, int t, int r, int b) const {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Layout x runs along the symbol and layout y runs down its bars. For orTopToBottom with
        // w_ = 100, Rect(10, 0, 20, 50) gives corners (x0+100, y0+10) and (x0+50, y0+20), so
        // layout y becomes canvas x counted from the right edge. orBottomToTop subtracts one more
        // pixel from its canvas y.
        switch (o_) {
            case orLeftToRight: x1 = x0_ + l, y1 = y0_ + t, x2 = x0_ + r, y2 = y0_ + b; break;
            case orRightToLeft: x1 = x0_ + w_ - r, y1 = y0_ + h_ - b, x2 = x0_ + w_ - l, y2 = y0_ + h_ - t; break;
            case orTopToBottom: x1 = x0_ + w_ - t, y1 = y0_ + l, x2 = x0_ + w_ - b, y2 = y0_ + r; break;
            case orBottomToTop: x1 = x0_ + t, y1 = y0_ + h_ - l - 1, x2 = x0_ + b, y2 = y0_ + h_ - r - 1; break;
        }
        // Mirrored orientations give the corners in reverse order, so the rectangle is rebuilt
        // from the lesser corner and absolute extents. It always spans r-l by b-t pixels, whatever
        // the orientation.
        return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    }
    // Returns the canvas anchor for a layout point and sets angle to the rotation the caption is
    // drawn at, matching the quarter turn that Rect applies.
    QPoint Text(int x, int y, int& angle) const {
        switch (o_) {
            case orLeftToRight: angle = 0; return {x0_ + x, y0_ + y};
            case orRightToLeft: angle = 180; return {x0_ + w_ - x, y0_ + h_ - y};
            case orTopToBottom: angle = 270; return {x0_ + w_ - y, y0_ + x};
            case orBottomToTop: angle = 90; return {x0_ + y, y0_ + h_ - x};
        }
        // Reached only for a value outside the four orientations; the angle is then left as the
        // caller set it.
        return {};
    }

private:
    TppBarCodeOrientation o_;
    int x0_, y0_, w_, h_;
};

// The metrics are tied to the painter's device, so widths and heights are measured at that
// device's resolution and agree with what is drawn on it.
QFontMetrics BarCodeMetrics(const TppDrawFont& font, QPainter& painter) {
    return QFontMetrics(reportengine::ToQFont(font), painter.device());
}

}  // namespace

// The function-local static is built once, on first call. Font is published through its getter and
// setter because the font is held as an owned object, not as a plain field.
const EngineClass& TppDrawBarCode::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDrawBarCode"), &TppDrawCommand::StaticClass());
        reportengine::ClassBuilder<TppDrawBarCode>(info)
            .Creatable()
            .EnumMember(QStringLiteral("Alignment"), reportengine::AlignmentType(), &TppDrawBarCode::Alignment)
            .Member(QStringLiteral("AddOnCode"), &TppDrawBarCode::AddOnCode)
            .Member(QStringLiteral("AutoEncode"), &TppDrawBarCode::AutoEncode)
            .Member(QStringLiteral("AutoSize"), &TppDrawBarCode::AutoSize)
            .Member(QStringLiteral("AutoSizeFont"), &TppDrawBarCode::AutoSizeFont)
            .EnumMember(QStringLiteral("BarCodeType"), reportengine::EngineEnumType<TppBarCodeType>("TppBarCodeType"),
                        &TppDrawBarCode::BarCodeType)
            .Member(QStringLiteral("BarColor"), &TppDrawBarCode::BarColor)
            .Member(QStringLiteral("BarWidth"), &TppDrawBarCode::BarWidth)
            .Member(QStringLiteral("BearerBars"), &TppDrawBarCode::BearerBars)
            .Member(QStringLiteral("CalcCheckDigit"), &TppDrawBarCode::CalcCheckDigit)
            .Member(QStringLiteral("CodeOK"), &TppDrawBarCode::CodeOK)
            .Member(QStringLiteral("Color"), &TppDrawBarCode::Color)
            .Member(QStringLiteral("Data"), &TppDrawBarCode::Data)
            .Property(QStringLiteral("Font"), &TppDrawBarCode::Font, &TppDrawBarCode::SetFont)
            .EnumMember(QStringLiteral("Orientation"),
                        reportengine::EngineEnumType<TppBarCodeOrientation>("TppBarCodeOrientation"),
                        &TppDrawBarCode::Orientation)
            .Member(QStringLiteral("PrintHumanReadable"), &TppDrawBarCode::PrintHumanReadable)
            .Member(QStringLiteral("Transparent"), &TppDrawBarCode::Transparent)
            .Member(QStringLiteral("WideBarRatio"), &TppDrawBarCode::WideBarRatio);
        return info;
    }();
    return cls;
}

// The command owns its font object from construction on, so Assign and Paint may use font_ without
// a null check.
TppDrawBarCode::TppDrawBarCode(EngineComponent* owner) : TppDrawCommand(owner), font_(new TppFont()) {
    DataType = dtGraphic;
}

TppDrawBarCode::~TppDrawBarCode() = default;

// The base fields are copied first. A source that is not a bar code copies only those. The font's
// values are copied into this command's own font object, and the patterns and symbol sizes are not
// copied: the next EncodeFor and Paint rebuild them.
void TppDrawBarCode::Assign(reportengine::EnginePersistent* source) {
    TppDrawCommand::Assign(source);
    auto* other = dynamic_cast<TppDrawBarCode*>(source);
    if (!other) return;
    Alignment = other->Alignment;
    AddOnCode = other->AddOnCode;
    AutoEncode = other->AutoEncode;
    AutoSize = other->AutoSize;
    AutoSizeFont = other->AutoSizeFont;
    BarCodeType = other->BarCodeType;
    BarColor = other->BarColor;
    BarWidth = other->BarWidth;
    BearerBars = other->BearerBars;
    CalcCheckDigit = other->CalcCheckDigit;
    CodeOK = other->CodeOK;
    Color = other->Color;
    Data = other->Data;
    font_->Assign(other->font_.get());
    Orientation = other->Orientation;
    PrintHumanReadable = other->PrintHumanReadable;
    Transparent = other->Transparent;
    WideBarRatio = other->WideBarRatio;
}

// For a vertical symbol the length along the bars runs down the page, so the measured width and
// height trade places.
int TppDrawBarCode::PlacedWidth() const { return Vertical() ? symbolHeight_ : symbolWidth_; }
int TppDrawBarCode::PlacedHeight() const { return Vertical() ? symbolWidth_ : symbolHeight_; }

// Devices other than the printer and the screen draw nothing and report false.
bool TppDrawBarCode::Draw(TppDevice* device) {
    if (auto* printer = dynamic_cast<TppPrinterDevice*>(device)) return DrawToPrinter(*printer);
    if (auto* screen = dynamic_cast<TppScreenDevice*>(device)) return DrawToScreen(*screen);
    return false;
}

bool TppDrawBarCode::DrawToPrinter(TppPrinterDevice& device) {
    QPainter* canvas = device.Printer().GetCanvas().Painter();
    if (!canvas) return false;
    // While this flag is set, ShowMessage shows no dialog for an encoding failure. The scope
    // object below clears it on every way out of the function, including an exception.
    printing_ = true;
    struct PrintingScope {
        bool& flag;
        ~PrintingScope() { flag = false; }
    } scope{printing_};
    const int dx = device.Printer().PixelsPerInch(reportengine::kHorizontal);
    const int dy = device.Printer().PixelsPerInch(reportengine::kVertical);
    // The draw rectangle has to be known before painting, because its left and top are where the
    // symbol is placed.
    device.CalcDrawRect(*this);
    EncodeFor(dx, dy);
    reportengine::PaintSurface surface(*canvas, dx, dy, device.Printer().IsColorPrinter());
    canvas->save();
    Paint(&surface, DrawRectLeft, DrawRectTop, true);
    canvas->restore();
    return true;
}

// The first Paint only measures, filling in the symbol size at screen resolution. The second Paint
// draws at that resolution under a scale. If the placed area or the draw rectangle is empty,
// nothing is drawn, but the call still counts as a success.
bool TppDrawBarCode::DrawToScreen(TppScreenDevice& device) {
    QPainter* canvas = device.Canvas();
    if (!canvas) return false;
    const int d = reportengine::ScreenPixelsPerInch();
    EncodeFor(d, d);
    reportengine::PaintSurface surface(*canvas, d, d);
    Paint(&surface, 0, 0, false);
    device.CalcDrawRect(*this);
    const int width = PlacedWidth(), height = PlacedHeight();
    if (width <= 0 || height <= 0 || DrawRectRight <= DrawRectLeft || DrawRectBottom <= DrawRectTop) return true;
    // Painted at the screen's resolution and stretched into the rectangle at the viewer's zoom. A transparent
    // symbol paints no background, so only its bars darken the page.
    canvas->save();
    canvas->translate(DrawRectLeft, DrawRectTop);
    // For example, a symbol 200 pixels wide in a 100-pixel-wide rectangle is scaled by 0.5
    // horizontally.
    canvas->scale(double(DrawRectRight - DrawRectLeft) / width, double(DrawRectBottom - DrawRectTop) / height);
    Paint(&surface, 0, 0, true);
    canvas->restore();
    return true;
}

// With no printer given, the global printer's resolution is used. If there is none, the screen
// resolution is used and sizes are converted from screen pixels. For example, a placed width of
// 600 pixels at 300 per inch is 2 inches, which becomes 50800 thousandths of a millimetre.
void TppDrawBarCode::CalcSize(const reportengine::PrinterResolution* printer) {
    if (!printer) printer = GlobalPrinter();
    const int dx = printer ? printer->PixelsPerInch(reportengine::kHorizontal) : reportengine::ScreenPixelsPerInch();
    const int dy = printer ? printer->PixelsPerInch(reportengine::kVertical) : reportengine::ScreenPixelsPerInch();
    reportengine::MeasuringImage image(dx, dy);
    QPainter painter(&image.Image);
    reportengine::PaintSurface surface(painter, dx, dy);
    EncodeFor(dx, dy);
    Paint(&surface, 0, 0, false);
    const TppUnitType unit = printer ? utPrinterPixels : utScreenPixels;
    Width = ConvertToMMThousandths(unit, reportengine::kHorizontal, printer, float(PlacedWidth()));
    Height = ConvertToMMThousandths(unit, reportengine::kVertical, printer, float(PlacedHeight()));
}

// Both patterns are encoded at the resolution that lies along the symbol's length.
void TppDrawBarCode::EncodeFor(int dx, int dy) {
    const int d = Vertical() ? dy : dx;
    Encode(d);
    EncodeAddOn(d);
}

// The pattern is cleared first, so blank data, a failed encoding or CodeOK already false all leave
// no bars. A failure sets CodeOK to false, and every later call then returns early until CodeOK is
// set again. The encoder may rewrite the data, and Data takes that result back; toLatin1 turns
// characters outside Latin-1 into '?'.
void TppDrawBarCode::Encode(int d) {
    barPattern_.clear();
    if (Data.trimmed().isEmpty() || !CodeOK) return;
    const reportengine::barcode::EncodeSettings settings{BarCodeType, CalcCheckDigit, AutoEncode, BarWidth,
                                                         WideBarRatio};
    QByteArray data = Data.toLatin1();
    QString message;
    if (!reportengine::barcode::Encode(settings, data, d, barPattern_, message)) {
        CodeOK = false;
        ShowMessage(message);
        return;
    }
    Data = QString::fromLatin1(data);
}

void TppDrawBarCode::EncodeAddOn(int d) {
    const reportengine::barcode::EncodeSettings settings{BarCodeType, CalcCheckDigit, AutoEncode, BarWidth,
                                                         WideBarRatio};
    // The add-on is encoded even when CodeOK is false; an empty AddOnCode gives an empty pattern.
    addOnPattern_ =
        AddOnCode.isEmpty() ? QByteArray() : reportengine::barcode::EncodeAddOn(settings, AddOnCode.toLatin1(), d);
}

void TppDrawBarCode::ShowMessage(const QString& text) const {
    if (!printing_ && !text.isEmpty()) ShowInformation(text);
}

// Every call recomputes the symbol size; the draw flag decides only whether anything is painted.
// Each byte of a pattern is one pixel column. m is one module in pixels. Q is the quiet zone: nine
// modules for UPC and EAN, measured with dx even when vertical, and 3% of the pattern for
// Interleaved 2 of 5. For example, with UPC, L = 285 and m = 3, Q is 27 and W is 285 + 54 = 339.
void TppDrawBarCode::Paint(reportengine::PaintSurface* surface, int x0, int y0, bool draw) {
    if (!surface) return;
    using reportengine::barcode::IsUpcOrEan;
    QPainter& painter = surface->Painter;
    const int dx = surface->PixelsPerInch(reportengine::kHorizontal);
    const int dy = surface->PixelsPerInch(reportengine::kVertical);
    const double inches = BarWidth / kDrawBarCodeMMPerInch;
    const int m = ClampedPixels(inches * (Vertical() ? dy : dx));
    const int L = int(barPattern_.size());
    const int A = int(addOnPattern_.size());
    const bool upcEan = IsUpcOrEan(BarCodeType);
    const int Q = upcEan ? ClampedPixels(inches * 9 * dx) : BarCodeType == bcInt2of5 ? ClampedPixels(L * 0.03) : 0;
    const int W = ClampedPixels(double(L) + (BarCodeType != bcPostnet ? 2.0 * Q : 0.0) + (A > 0 ? A + 9.0 * m : 0.0));

    // A fixed height comes from Height, or from Width when vertical, converted with dy. For an
    // automatic height each kind has its own rule: an EAN pattern of 285 columns gives 242 pixels,
    // and Code 128 is never shorter than a quarter inch at the global printer's resolution.
    int H = 0;
    if (!AutoSize) {
        H = ClampedPixels((Vertical() ? Width : Height) / kDrawBarCodeMMPerInch * dy);
    } else {
        switch (BarCodeType) {
            case bcUPC_A:
            case bcUPC_E: H = ClampedPixels(RoundHalfEven(BarWidth * 73.85) / kDrawBarCodeMMPerInch * dx); break;
            case bcEAN_13:
            case bcEAN_8: H = ClampedPixels(L * 0.85); break;
            case bcInt2of5: H = ClampedPixels(W * 0.6); break;
            case bcCode128: {
                const TppPrinter* printer = GlobalPrinter();
                const int axis = Vertical() ? reportengine::kVertical : reportengine::kHorizontal;
                const int ppi = printer ? printer->PixelsPerInch(axis) : reportengine::ScreenPixelsPerInch();
                H = std::max(ClampedPixels(W * 0.15), ClampedPixels(ppi * 0.25));
                break;
            }
            case bcCode39:
            case bcCodabar: H = ClampedPixels(W * 0.25); break;
            case bcPostnet: H = ClampedPixels(dy * 0.125); break;
            case bcFIM: H = ClampedPixels(20.0 * m); break;
            case bcMSI: H = ClampedPixels(W * 0.2); break;
        }
    }
    // The height is never less than five pixels, so the bar and text bands are not empty.
    H = std::max(H, 5);

    TppDrawFont font = font_->ToDrawFont();
    // c is the bar height converted to screen pixels, and the starting point size is a fixed share
    // of it. For example, H = 300 at 300 per inch with a 96-per-inch screen gives c = 96 and a
    // UPC-A start of 19 points. The size then drops a point at a time until the digits fit their
    // share of modules, and it is written back to the font, so it is kept afterwards.
    if (AutoSizeFont && CodeOK) {
        const int c = ClampedPixels(double(reportengine::ScreenPixelsPerInch()) / std::max(dy, 1) * H);
        const int length = int(Data.size());
        int size = font.Size;
        std::function<bool(const QFontMetrics&)> tooWide = [](const QFontMetrics&) { return false; };
        switch (BarCodeType) {
            case bcUPC_A:
                size = RoundHalfEven(0.2 * c);
                tooWide = [m](const QFontMetrics& f) { return 5 * f.horizontalAdvance('0') > 36 * m; };
                break;
            case bcUPC_E:
                size = RoundHalfEven(0.2 * c);
                tooWide = [m](const QFontMetrics& f) { return 6 * f.horizontalAdvance('0') > 42 * m; };
                break;
            case bcEAN_13:
                size = RoundHalfEven(0.2 * c);
                tooWide = [m](const QFontMetrics& f) { return f.horizontalAdvance(QStringLiteral("000000")) > 42 * m; };
                break;
            case bcEAN_8:
                size = RoundHalfEven(0.2 * c);
                tooWide = [m](const QFontMetrics& f) { return f.horizontalAdvance(QStringLiteral("0000")) > 28 * m; };
                break;
            case bcInt2of5:
                size = RoundHalfEven(0.15 * c);
                tooWide = [W, length](const QFontMetrics& f) { return qint64(f.horizontalAdvance('0')) * length > W; };
                break;
            case bcCode128:
            case bcCode39:
            case bcCodabar:
            case bcMSI:
                size = RoundHalfEven(0.25 * c);
                tooWide = [W, length](const QFontMetrics& f) { return qint64(f.horizontalAdvance('0')) * length > W; };
                break;
            case bcPostnet: size = c / 2; break;
            case bcFIM: break;
        }
        font.Size = std::clamp(size, 1, kMaxAutoFontPoints);
        while (font.Size > 1 && tooWide(BarCodeMetrics(font, painter))) --font.Size;
        font_->SetSize(font.Size);
    }
    // The text is always drawn in the bar colour, at a size of at least one point.
    font.Size = std::max(font.Size, 1);
    font.Color = BarColor;
    const QFontMetrics metrics = BarCodeMetrics(font, painter);
    const int textHeight = metrics.height();
    // B is where the bars end. With human-readable text, an automatic height grows by one text
    // line, while a fixed height shortens the bars to make room for the text and never goes below
    // zero.
    int B = H;
    if (PrintHumanReadable) {
        if (AutoSize) H += textHeight;
        else B = std::max(0, H - textHeight);
    }
    // These are stored before the draw check, so a measuring pass alone is enough for PlacedWidth
    // and PlacedHeight.
    symbolWidth_ = W;
    symbolHeight_ = H;
    if (!draw) return;

    const BarCodePlacement place(Orientation, x0, y0, PlacedWidth(), PlacedHeight());
    // The background is painted even when the code failed, so a failed symbol shows as an empty
    // box unless it is transparent.
    if (!Transparent) painter.fillRect(QRect(x0, y0, PlacedWidth(), PlacedHeight()), reportengine::PaintColour(Color));
    if (!CodeOK) return;
    const QColor bar = reportengine::PaintColour(BarColor);
    const auto fill = [&](int l, int t, int r, int b) { painter.fillRect(place.Rect(l, t, r, b), bar); };

    // Bars start after the quiet zone. Equal neighbouring columns are filled as one rectangle per
    // run, and the loop stops once x passes W. UPC and EAN bars reach halfway into the text band,
    // less one module.
    int x = Q;
    const int barLength = upcEan ? B + (H - B) / 2 - m : B;
    for (qsizetype i = 0; i < barPattern_.size() && x <= W;) {
        const char column = barPattern_[i];
        qsizetype run = 1;
        while (i + run < barPattern_.size() && barPattern_[i + run] == column) ++run;
        const int c = int(run);
        // A Postnet '2' is a full bar, and a '1' is the lowest 40% of one: with B = 50 it runs
        // from 30 to 50.
        if (BarCodeType == bcPostnet) {
            if (column == '2') fill(x, 0, x + c, B);
            else if (column == '1') fill(x, B - RoundHalfEven(B * 0.4), x + c, B);
        } else if (column == '1') {
            fill(x, 0, x + c, barLength);
        }
        x += c;
        i += run;
    }
    if (BearerBars) {
        // The bearer bars are three modules thick, at the top and bottom of the bar band, across
        // the whole width including the quiet zones.
        fill(0, 0, W, 3 * m);
        fill(0, B - 3 * m, W, B);
    }

    const auto text = [&](const TppDrawFont& f, int tx, int ty, const QString& value) {
        int angle = 0;
        const QPoint at = place.Text(tx, ty, angle);
        DrawCaptionText(painter, f, at.x(), at.y(), value, angle);
    };
    // Fills the background colour behind a digit group, blanking the bar ends that reach into the
    // text band.
    const auto box = [&](int l, int t, int r, int b) {
        painter.fillRect(place.Rect(l, t, r, b), reportengine::PaintColour(Color));
    };
    // Digit groups are placed by module offsets from the quiet zone. For UPC-A, digits 1 to 5 and
    // 6 to 10 sit in boxes, while the first and last digits are drawn two points smaller, outside
    // the bars.
    if (PrintHumanReadable) {
        const int th = textHeight;
        TppDrawFont small = font;
        small.Size = std::max(1, font.Size - 2);
        const QFontMetrics smallMetrics = BarCodeMetrics(small, painter);
        const int smallDigit = smallMetrics.horizontalAdvance('0');
        switch (BarCodeType) {
            case bcUPC_A:
                box(Q + 10 * m, B, Q + 45 * m, B + th);
                text(font, Q + 10 * m, B + m, Data.mid(1, 5));
                box(Q + 50 * m, B, Q + 85 * m, B + th);
                text(font, Q + 50 * m, B + m, Data.mid(6, 5));
                text(small, 1, B + smallMetrics.height() / 2, Data.left(1));
                text(small, Q + 95 * m + smallDigit, B + smallMetrics.height() / 2, Data.mid(11, 1));
                break;
            case bcUPC_E:
                box(Q + 3 * m, B, Q + 42 * m + 3, B + th);
                text(font, Q + 3 * m, B + m, Data.left(6));
                text(small, 1, B + smallMetrics.height() / 2, QStringLiteral("0"));
                text(small, Q + 51 * m + smallDigit, B + smallMetrics.height() / 2, Data.right(1));
                break;
            case bcEAN_13:
                box(Q + 3 * m, B, Q + 45 * m, B + th);
                text(font, Q + 3 * m, B, Data.mid(1, 6));
                box(Q + 50 * m, B, Q + 92 * m, B + th);
                text(font, Q + 50 * m, B, Data.mid(7, 6));
                text(font, 1, B, Data.left(1));
                break;
            case bcEAN_8:
                box(Q + 3 * m, B, Q + 31 * m, B + th);
                text(font, Q + 3 * m, B, Data.left(4));
                box(Q + 36 * m, B, Q + 64 * m, B + th);
                text(font, Q + 36 * m, B, Data.mid(4, 4));
                break;
            case bcFIM: break;
            default: {
                QString shown = Data;
                // Characters outside the printable ASCII range 32 to 126 are dropped from a Code
                // 128 caption, so control codes are not drawn as text.
                if (BarCodeType == bcCode128)
                    shown.removeIf([](QChar c) { return c.unicode() < 32 || c.unicode() > 126; });
                const int width = metrics.horizontalAdvance(shown);
                // The caption is aligned within the full symbol width W, quiet zones included.
                const int tx = Alignment == taRightJustify ? W - width : Alignment == taCenter ? (W - width) / 2 : 0;
                text(font, tx, B, shown);
                break;
            }
        }
    }
    // The add-on bars start nine modules past the main pattern and run from one text height down
    // to B, which leaves room above them for the add-on digits. Those digits end where the
    // add-on's bars end.
    if (A > 0) {
        const int top = textHeight;
        int ax = Q + L + 9 * m;
        for (char column : addOnPattern_) {
            if (column == '1') fill(ax, top, ax + 1, B);
            ++ax;
        }
        if (PrintHumanReadable)
            text(font, Q + L + 9 * m + A - metrics.horizontalAdvance(AddOnCode), top - textHeight, AddOnCode);
    }
}
