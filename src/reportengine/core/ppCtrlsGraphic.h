// The graphic components: TppCustomGraphic (pen and brush), TppShape (rectangles, ellipses and their square
// kinds) and TppLine (a rule along one edge of its rectangle, single or double, with a weight in points).
#pragma once

#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppGraphicProperties.h"

class TppCustomGraphic : public TppCustomComponent {
    REPORTENGINE_CLASS(TppCustomGraphic)
public:
    explicit TppCustomGraphic(reportengine::EngineComponent* owner);

    const TppDrawBrush& Brush() const { return brush_; }
    virtual void SetBrush(const TppDrawBrush& value);
    const TppDrawPen& Pen() const { return pen_; }
    virtual void SetPen(const TppDrawPen& value);
    virtual void GraphicChanged();
    // The published pen and brush: views over the component's own, whose changes run GraphicChanged.
    TppBrush* BrushObject() const { return brushObject_.get(); }
    void SetBrushObject(TppBrush* value) { brushObject_->Assign(value); }
    TppPen* PenObject() const { return penObject_.get(); }
    void SetPenObject(TppPen* value) { penObject_->Assign(value); }

    // The brush is the background, the pen the foreground.
    void GetBackgroundColor(quint32& aColor, bool& aTransparent) const override;
    void SetBackgroundColor(quint32 aColor, bool aTransparent) override;
    void GetFontColor(quint32& aColor, bool& aTransparent) const override;
    void SetFontColor(quint32 aColor, bool aClear) override;
    void SetPenWidth(int aWidth) override;
    bool SupportsFontColor() const override { return false; }

protected:
    ~TppCustomGraphic() override;

private:
    TppDrawBrush brush_;
    TppDrawPen pen_;
    reportengine::EnginePtr<TppBrush> brushObject_;
    reportengine::EnginePtr<TppPen> penObject_;
};

// A shape's figure inside its rectangle, in screen pixels: the corners inset by half the pen, the square kinds
// centred, and the corner rounding.
struct TppShapeGeometry {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    int CornerRound = 0;
};

class TppShape : public TppCustomGraphic {
    REPORTENGINE_CLASS(TppShape)
public:
    explicit TppShape(reportengine::EngineComponent* owner);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType value);
    // A clear brush makes the shape transparent and a filled one opaque.
    void GraphicChanged() override;
    // A definition keeps the brush, not the transparency that follows it.
    void Loaded() override;
    QString GetDefaultPropHint() override;
    TppShapeGeometry CalcGeometry(int width, int height) const;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;

protected:
    ~TppShape() override;

private:
    TShapeType shape_ = stRectangle;
};

class TppLine : public TppCustomGraphic {
    REPORTENGINE_CLASS(TppLine)
public:
    explicit TppLine(reportengine::EngineComponent* owner);

    TppLinePositionType Position() const { return position_; }
    void SetPosition(TppLinePositionType value);
    TppLineStyleType Style() const { return style_; }
    void SetStyle(TppLineStyleType value);
    // Points; the pen follows in whole screen pixels, and a pen width set otherwise gives the weight back.
    float Weight() const { return weight_; }
    void SetWeight(float points);
    void GraphicChanged() override;
    bool SupportsColor() const override { return false; }
    QString GetDefaultPropHint() override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;
    // Older definitions kept only the pen width.
    void ConvertVersion(int aVersion) override;

protected:
    ~TppLine() override;

private:
    int oldPenWidth_ = 0;
    TppLinePositionType position_ = lpTop;
    bool settingWeight_ = false;
    TppLineStyleType style_ = lsSingle;
    float weight_ = 0.75f;
};

// The run-time descriptions of the graphics: pen and brush, a shape's kind, a line's position and style.
class TraTppCustomGraphicRTTI
    : public TraTableDescription<TraTppCustomGraphicRTTI, TraTppComponentRTTI, TppCustomGraphic> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    static const reportengine::DescriptionTable<TppCustomGraphic>& Table();
};

class TraTppShapeRTTI : public TraTableDescription<TraTppShapeRTTI, TraTppCustomGraphicRTTI, TppShape> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    static const reportengine::DescriptionTable<TppShape>& Table();
};

class TraTppLineRTTI : public TraTableDescription<TraTppLineRTTI, TraTppCustomGraphicRTTI, TppLine> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    static const reportengine::DescriptionTable<TppLine>& Table();
};
