// TwwSpeedButton: a button that draws one glyph of an image list and, optionally, its caption, with a themed,
// flat or standard frame and a hot look while the mouse is over it.
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

#include <QWidget>
#include <memory>

class TCanvas;
class TCustomAction;
class TImageList;
class TwwSpeedButtonActionLink;

// The two colours of a disabled caption: a highlight one pixel down and right, the shade on top.
struct TwwDisabledTextColors {
    TColor ShadeColor = TColor(0x808080);
    TColor HighlightColor = clBtnHighlight;
};

class TwwSpeedButton : public ui::ControlOf<QWidget> {
    Q_OBJECT
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
public:
    explicit TwwSpeedButton(QWidget* parent);
    ~TwwSpeedButton() override;

    QString Caption() const { return caption_; }
    virtual void SetCaption(const QString& caption);
    // -1: no glyph.
    virtual int ImageIndex() const { return imageIndex_; }
    virtual void SetImageIndex(int index);
    // -1 centres glyph and caption; otherwise the content starts Margin pixels in from the left and top.
    int Margin() const { return margin_; }
    void SetMargin(int margin);
    // Consecutive images of the button in Images: normal, disabled, down, hot.
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int count);
    bool ShowText() const { return showText_; }
    void SetShowText(bool show);
    // Pixels between glyph and caption.
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    // Opaque buttons fill their background; transparent ones let the parent show.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    TwwDisabledTextColors DisabledTextColors;
    bool MouseInControl() const { return mouseInControl_; }
    // The left button went down on the button and the mouse is over it.
    bool IsDown() const { return pressed_ && mouseInControl_; }
    // The left button went down on the button and has not come up.
    bool Pressed() const { return pressed_; }

    // The action the button follows: its caption and Enabled, and its image when the action's list has the
    // button's Images; a click without OnClick executes it.
    TCustomAction* Action() const;
    void SetAction(TCustomAction* action);
    void ActionChange();
    void Click() override;

    virtual void Paint(TCanvas& canvas);
    // The image number drawn in the present state; -1 for none.
    int GlyphIndexNow() const;

    bool ClicksOnMouseUp() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Hooks run after the button's own handling of each mouse step.
    virtual void MouseDown() {}
    virtual void MouseUp() {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void EnabledChanged() {}

private:
    template <class T>
    void Store(T& member, T value);
    // Themes apply and the parent does not paint transparently.
    bool ThemedNow() const;
    void SetMouseInControl(bool inside);
    void Press(const QMouseEvent& event);

    QString caption_;
    int imageIndex_ = -1;
    int margin_ = -1;
    int numGlyphs_ = 1;
    bool showText_ = false;
    int spacing_ = 4;
    bool flat_ = false;
    bool transparent_ = false;
    TImageList* images_ = nullptr;
    std::unique_ptr<TwwSpeedButtonActionLink> actionLink_;
    bool mouseInControl_ = false;
    bool pressed_ = false;
};
