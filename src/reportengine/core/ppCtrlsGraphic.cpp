// TppCustomGraphic, TppShape and TppLine.
#include "reportengine/core/ppCtrlsGraphic.h"

#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppTypesTexts.h"

#include <algorithm>
#include <cmath>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::kHorizontal;
using reportengine::kVertical;

namespace {

// Registers both classes and unregisters them in reverse order.
struct GraphicClassRegistration {
    GraphicClassRegistration() {
        reportengine::RegisterClass(TppShape::StaticClass());
        reportengine::RegisterClass(TppLine::StaticClass());
    }
    ~GraphicClassRegistration() {
        reportengine::UnregisterClass(TppLine::StaticClass());
        reportengine::UnregisterClass(TppShape::StaticClass());
    }
};
const GraphicClassRegistration graphicClassRegistration;

// Default sizes are in screen pixels. The default line weight is in points, at 72 points per inch.
constexpr int kDefaultGraphicPixels = 50;
constexpr int kDefaultLineHeightPixels = 15;
constexpr float kDefaultLineWeight = 0.75f;
constexpr double kPointsPerInch = 72.0;
// Versions (times 1000) below which a line's weight comes from its pen.
constexpr int kVersionLineWeight = 3000;

// Converts pixels along the given axis to thousandths of a millimetre.
qint32 GraphicPixelsToMM(int pixels, int axis) {
    return ConvertToMMThousandths(utScreenPixels, axis, nullptr, float(pixels));
}

// The int cast truncates any fraction of a pixel.
int GraphicMMToPixels(qint32 value, int axis) { return int(ConvertFromMMThousandths(value, utScreenPixels, axis)); }

}  // namespace

// ---- TppCustomGraphic

const EngineClass& TppCustomGraphic::StaticClass() {
    // Built once. Each Default call sets the default of the property just before it, so Visible
    // defaults to 1 and the other flags default to 0.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCustomGraphic"), &TppCustomComponent::StaticClass());
        using G = TppCustomGraphic;
        reportengine::ClassBuilder<G>(info)
            .Property(QStringLiteral("Brush"), &G::BrushObject, &G::SetBrushObject)
            .Property(QStringLiteral("Pen"), &G::PenObject, &G::SetPenObject)
            .Property(QStringLiteral("ParentHeight"), &G::ParentHeight, &G::SetParentHeight)
            .Default(0)
            .Property(QStringLiteral("ParentWidth"), &G::ParentWidth, &G::SetParentWidth)
            .Default(0)
            .Property(QStringLiteral("ReprintOnOverFlow"), &G::ReprintOnOverFlow, &G::SetReprintOnOverFlow)
            .Default(0)
            .Property(QStringLiteral("ShiftWithParent"), &G::ShiftWithParent, &G::SetShiftWithParent)
            .Default(0)
            .Property(QStringLiteral("StretchWithParent"), &G::StretchWithParent, &G::SetStretchWithParent)
            .Default(0)
            .Property(QStringLiteral("Visible"), &G::Visible, &G::SetVisible)
            .Default(1);
        return info;
    }();
    return cls;
}

// brush_ and pen_ are declared before the wrapper objects, so they are already constructed when
// the wrappers take references to them. Changes made through either wrapper run GraphicChanged.
TppCustomGraphic::TppCustomGraphic(EngineComponent* owner)
    : TppCustomComponent(owner),
      brushObject_(new TppBrush(brush_, [this] { GraphicChanged(); })),
      penObject_(new TppPen(pen_, [this] { GraphicChanged(); })) {
    SetspWidth(kDefaultGraphicPixels);
    SetspHeight(kDefaultGraphicPixels);
}

TppCustomGraphic::~TppCustomGraphic() = default;

void TppCustomGraphic::SetBrush(const TppDrawBrush& value) {
    brush_ = value;
    GraphicChanged();
}

void TppCustomGraphic::SetPen(const TppDrawPen& value) {
    pen_ = value;
    GraphicChanged();
}

void TppCustomGraphic::GraphicChanged() {
    // No notifications while reading or loading; otherwise a property change, then a layout
    // change.
    if (IsReadingOrLoading()) return;
    PropertyChange();
    LayoutChanged();
}

void TppCustomGraphic::GetBackgroundColor(quint32& aColor, bool& aTransparent) const {
    aColor = brush_.Color;
    aTransparent = brush_.Style == TppBrushStyle::Clear;
}

void TppCustomGraphic::SetBackgroundColor(quint32 aColor, bool aTransparent) {
    // Going transparent changes only the style and keeps the color. Going opaque sets the color
    // and turns a clear style into solid, while other styles are left as they are.
    if (aTransparent) {
        brush_.Style = TppBrushStyle::Clear;
    } else {
        brush_.Color = aColor;
        if (brush_.Style == TppBrushStyle::Clear) brush_.Style = TppBrushStyle::Solid;
    }
    GraphicChanged();
}

void TppCustomGraphic::GetFontColor(quint32& aColor, bool& aTransparent) const {
    aColor = pen_.Color;
    aTransparent = pen_.Style == TppPenStyle::Clear;
}

void TppCustomGraphic::SetFontColor(quint32 aColor, bool aClear) {
    // Same rules as the background, applied to the pen.
    if (aClear) {
        pen_.Style = TppPenStyle::Clear;
    } else {
        pen_.Color = aColor;
        if (pen_.Style == TppPenStyle::Clear) pen_.Style = TppPenStyle::Solid;
    }
    GraphicChanged();
}

void TppCustomGraphic::SetPenWidth(int aWidth) {
    pen_.Width = aWidth;
    GraphicChanged();
}

// ---- TppShape

const EngineClass& TppShape::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppShape"), &TppCustomGraphic::StaticClass());
        // The shape kind is an enumerated property whose default is stRectangle.
        reportengine::ClassBuilder<TppShape>(info)
            .Creatable()
            .EnumProperty(QStringLiteral("Shape"), reportengine::ShapeTypeType(), &TppShape::Shape, &TppShape::SetShape)
            .Default(stRectangle);
        return info;
    }();
    return cls;
}

TppShape::TppShape(EngineComponent* owner) : TppCustomGraphic(owner) {
    SetDrawCommandClass(&TppDrawShape::StaticClass());
    // Shape is the default property and is edited from a value list.
    SetDefaultProp(QStringLiteral("Shape"), reportengine::kPropEditValueList);
}

TppShape::~TppShape() = default;

void TppShape::SetShape(TShapeType value) {
    shape_ = value;
    GraphicChanged();
}

void TppShape::GraphicChanged() {
    TppCustomGraphic::GraphicChanged();
    // After the base notice, transparency is made to follow the brush, but not while loading.
    // Loaded makes the same adjustment once loading ends.
    if (IsReadingOrLoading()) return;
    const bool clear = Brush().Style == TppBrushStyle::Clear;
    if (clear != Transparent()) SetTransparent(clear);
}

void TppShape::Loaded() {
    TppCustomGraphic::Loaded();
    const bool clear = Brush().Style == TppBrushStyle::Clear;
    if (clear != Transparent()) SetTransparent(clear);
}

QString TppShape::GetDefaultPropHint() { return EngineText(118); }

TppShapeGeometry TppShape::CalcGeometry(int width, int height) const {
    // Insets by half the pen so the stroke stays inside the rectangle. For example, pen 3 with 100
    // by 60 gives 1,1 to 99,59. A square kind then uses side 60, dx 20 and dy 0, giving 21,1 to
    // 79,59. The rounding is a quarter of the smaller side, 15, for every kind.
    const int half = Pen().Width / 2;
    TppShapeGeometry geometry{half, half, half + width - 2 * half, half + height - 2 * half, 0};
    const int side = std::min(width, height);
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        const int dx = (width - side) / 2;
        const int dy = (height - side) / 2;
        geometry.X1 += dx;
        geometry.Y1 += dy;
        geometry.X2 -= dx;
        geometry.Y2 -= dy;
    }
    geometry.CornerRound = side / 4;
    return geometry;
}

void TppShape::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomGraphic::PropertiesToDrawCommand(aDrawCommand);
    auto* shape = reportengine::ClassCast<TppDrawShape>(aDrawCommand);
    if (!shape) return;
    const bool printing = IsReportPrinting();
    // While printing, the size comes from the print position converted to pixels; in design it is
    // the screen size.
    const int width = printing ? GraphicMMToPixels(PrintPosition.Right - PrintPosition.Left, kHorizontal) : spWidth();
    const int height = printing ? GraphicMMToPixels(PrintPosition.Bottom - PrintPosition.Top, kVertical) : spHeight();
    const TppShapeGeometry geometry = CalcGeometry(width, height);
    // The geometry goes back to thousandths of a millimetre, offset from the print position. The
    // width and height are the far corners minus the near ones.
    shape->Left = PrintPosition.Left + GraphicPixelsToMM(geometry.X1, kHorizontal);
    shape->Top = PrintPosition.Top + GraphicPixelsToMM(geometry.Y1, kVertical);
    shape->Width = PrintPosition.Left + GraphicPixelsToMM(geometry.X2, kHorizontal) - shape->Left;
    shape->Height = PrintPosition.Top + GraphicPixelsToMM(geometry.Y2, kVertical) - shape->Top;
    shape->Brush = Brush();
    shape->Pen = Pen();
    shape->XCornerRound = GraphicPixelsToMM(geometry.CornerRound, kHorizontal);
    shape->YCornerRound = GraphicPixelsToMM(geometry.CornerRound, kVertical);
    // The square kinds are sent as rectangle, rounded rectangle and ellipse, because the geometry
    // has already made them square.
    switch (shape_) {
        case stSquare: shape->ShapeType = stRectangle; break;
        case stRoundSquare: shape->ShapeType = stRoundRect; break;
        case stCircle: shape->ShapeType = stEllipse; break;
        default: shape->ShapeType = shape_; break;
    }
}

// ---- TppLine

const EngineClass& TppLine::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppLine"), &TppCustomGraphic::StaticClass());
        reportengine::ClassBuilder<TppLine>(info)
            .Creatable()
            .EnumProperty(QStringLiteral("Position"),
                          reportengine::EngineEnumType<TppLinePositionType>("TppLinePositionType"), &TppLine::Position,
                          &TppLine::SetPosition)
            .EnumProperty(QStringLiteral("Style"), reportengine::EngineEnumType<TppLineStyleType>("TppLineStyleType"),
                          &TppLine::Style, &TppLine::SetStyle)
            .Property(QStringLiteral("Weight"), &TppLine::Weight, &TppLine::SetWeight)
            .NoDefault();
        return info;
    }();
    return cls;
}

TppLine::TppLine(EngineComponent* owner) : TppCustomGraphic(owner) {
    // A line starts 50 by 15 pixels, transparent, with a weight of 0.75 points that also sets the
    // pen.
    SetDrawCommandClass(&TppDrawLine::StaticClass());
    SetspWidth(kDefaultGraphicPixels);
    SetspHeight(kDefaultLineHeightPixels);
    SetTransparent(true);
    SetDefaultProp(QStringLiteral("Position"), reportengine::kPropEditValueList);
    SetWeight(kDefaultLineWeight);
}

TppLine::~TppLine() = default;

void TppLine::SetPosition(TppLinePositionType value) {
    position_ = value;
    GraphicChanged();
}

void TppLine::SetStyle(TppLineStyleType value) {
    style_ = value;
    GraphicChanged();
}

void TppLine::SetWeight(float points) {
    // The flag keeps GraphicChanged from turning the rounded pen back into a weight. For example,
    // 1 point at 96 pixels per inch gives 1.33, a 1-pixel pen, and the weight stays 1.
    // oldPenWidth_ is stored before SetPen so that the later check sees no change.
    settingWeight_ = true;
    weight_ = points;
    TppDrawPen pen = Pen();
    pen.Width = int(std::nearbyint(points * reportengine::ScreenPixelsPerInch() / kPointsPerInch));
    oldPenWidth_ = pen.Width;
    SetPen(pen);
    settingWeight_ = false;
}

void TppLine::GraphicChanged() {
    TppCustomGraphic::GraphicChanged();
    // Only a pen width changed by other means, such as SetPenWidth or the Pen object, reaches this
    // point. For example, 2 pixels at 96 pixels per inch gives a weight of 1.5 points.
    if (IsReadingOrLoading() || settingWeight_ || Pen().Width == oldPenWidth_) return;
    oldPenWidth_ = Pen().Width;
    weight_ = float(Pen().Width / double(reportengine::ScreenPixelsPerInch()) * kPointsPerInch);
}

QString TppLine::GetDefaultPropHint() { return EngineText(117); }

void TppLine::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomGraphic::PropertiesToDrawCommand(aDrawCommand);
    auto* line = reportengine::ClassCast<TppDrawLine>(aDrawCommand);
    if (!line) return;
    // The line is given the whole print rectangle; its position picks the edge within it. The
    // weight in points is passed along with the pen.
    line->Left = PrintPosition.Left;
    line->Top = PrintPosition.Top;
    line->Width = PrintPosition.Right - PrintPosition.Left;
    line->Height = PrintPosition.Bottom - PrintPosition.Top;
    line->LinePosition = position_;
    line->LineStyle = style_;
    line->Pen = Pen();
    line->Weight = weight_;
}

void TppLine::ConvertVersion(int aVersion) {
    TppCustomGraphic::ConvertVersion(aVersion);
    // Definitions below version 3000 get their weight from the stored pen width.
    if (aVersion < kVersionLineWeight)
        weight_ = float(Pen().Width / double(reportengine::ScreenPixelsPerInch()) * kPointsPerInch);
}
