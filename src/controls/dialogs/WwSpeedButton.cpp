// The speed button: state, mouse tracking and the themed, flat or standard drawing of glyph and caption.
#include "controls/dialogs/WwSpeedButton.h"

#include "controls/dialogs/WwEdges.h"
#include "controls/edit/WwProps.h"
#include "controls/edit/WwWindows.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/ImageList.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOption>

// Tells the button of every change of its action.
class TwwSpeedButtonActionLink : public TActionLink {
public:
    // The button owns this link through a unique_ptr, so the reference never outlives the button.
    explicit TwwSpeedButtonActionLink(TwwSpeedButton& button) : button_(button) {}

protected:
    void ActionChanged() override { button_.ActionChange(); }

private:
    TwwSpeedButton& button_;
};

// Buttons start at 25×25 pixels. Mouse tracking delivers moves even with no button held, which
// keeps the hot state current for drawing.
TwwSpeedButton::TwwSpeedButton(QWidget* parent)
    : ControlOf<QWidget>(parent), actionLink_(std::make_unique<TwwSpeedButtonActionLink>(*this)) {
    resize(25, 25);
    setMouseTracking(true);
}

TwwSpeedButton::~TwwSpeedButton() = default;

// Values are stored and repainted only on a real change; setting the same value again costs no
// repaint.
template <class T>
void TwwSpeedButton::Store(T& member, T value) {
    if (member == value) return;
    member = value;
    update();
}

void TwwSpeedButton::SetCaption(const QString& caption) { Store(caption_, caption); }
void TwwSpeedButton::SetImageIndex(int index) { Store(imageIndex_, index); }
void TwwSpeedButton::SetMargin(int margin) { Store(margin_, margin); }
void TwwSpeedButton::SetNumGlyphs(int count) { Store(numGlyphs_, count); }
void TwwSpeedButton::SetShowText(bool show) { Store(showText_, show); }
void TwwSpeedButton::SetSpacing(int spacing) { Store(spacing_, spacing); }
void TwwSpeedButton::SetFlat(bool flat) { Store(flat_, flat); }
void TwwSpeedButton::SetImages(TImageList* images) { Store(images_, images); }

// A transparent button leaves its background unfilled so the parent shows through.
void TwwSpeedButton::SetTransparent(bool transparent) {
    if (transparent_ == transparent) return;
    transparent_ = transparent;
    // The opaque style: the button paints its own background.
    setAutoFillBackground(!transparent);
    update();
}

TCustomAction* TwwSpeedButton::Action() const { return actionLink_->Action(); }

// ActionChange is called straight away so the button takes the new action's caption, enabled state
// and image without waiting for the action to change.
void TwwSpeedButton::SetAction(TCustomAction* action) {
    actionLink_->SetAction(action);
    ActionChange();
}

// With no action, the button keeps its own settings. The image index is taken only when the
// action's list shares the button's image list and the index is in range: with 4 images, index 4
// is ignored. The repaint at the end happens even when nothing changed.
void TwwSpeedButton::ActionChange() {
    const TCustomAction* action = Action();
    if (!action) return;
    SetCaption(action->Caption());
    setEnabled(action->Enabled());
    const TActionList* list = action->ActionList();
    if (list && images_ && list->Images == images_ && action->ImageIndex() >= 0 &&
        action->ImageIndex() < images_->Count())
        SetImageIndex(action->ImageIndex());
    update();
}

// An OnClick handler, or the lack of an action, sends the click to the base class; only otherwise
// does the action's Execute run here.
void TwwSpeedButton::Click() {
    if (OnClick || !Action()) TControl::Click();
    else Action()->Execute();
}

// Theming follows the parent control, and a transparent parent turns it off.
bool TwwSpeedButton::ThemedNow() const {
    const TControl* parent = FindControl(parentWidget());
    return ThemesEnabledFor(parent) && !(parent && GetTransparentProp(parent));
}

// The image list holds up to four glyphs in a row starting at imageIndex_: normal, disabled, down
// and hot, checked in that order. For example, with imageIndex_ 8 and four glyphs, a disabled
// button shows 9 and an enabled pressed one shows 10; with one glyph it always shows 8.
int TwwSpeedButton::GlyphIndexNow() const {
    if (imageIndex_ == -1) return -1;
    if (!isEnabled() && numGlyphs_ > 1) return imageIndex_ + 1;
    if (IsDown() && numGlyphs_ > 2) return imageIndex_ + 2;
    if (mouseInControl_ && isEnabled() && numGlyphs_ > 3) return imageIndex_ + 3;
    return imageIndex_;
}

void TwwSpeedButton::paintEvent(QPaintEvent*) {
    ui::Dispatch(this, [this] {
        QPainter painter(this);
        TCanvas canvas(painter);
        Paint(canvas);
    });
}

void TwwSpeedButton::Paint(TCanvas& canvas) {
    QPainter& painter = canvas.Painter();
    const bool enabled = isEnabled();
    const bool down = IsDown();
    const bool hot = mouseInControl_ && enabled;
    const bool themed = ThemedNow();
    QRect content = rect();
    // This is how far the content moves when the button is pressed: 1 pixel for flat buttons, and
    // 2 for themed push buttons or the standard face.
    int offset = 1;
    const QColor highlight = ui::ToQColor(clBtnHighlight);
    const QColor shadow = ui::ToQColor(clBtnShadow);
    if (themed) {
        // Qt has painted the parent's background under the button already.
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rect();
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        if (hot) option.state |= QStyle::State_MouseOver;
        // A themed push button always has its panel, but a flat one gets a tool panel only while
        // hot or pressed.
        if (!flat_) style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
        else if (hot || down) style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        if (!flat_) offset = 2;
    } else if (flat_) {
        QRect edge = rect();
        // A flat unthemed button gets a one-pixel edge only while hot, with its two colours
        // swapped when it is pressed.
        if (hot) controls::Frame3D(painter, edge, down ? shadow : highlight, down ? highlight : shadow, 1);
    } else {
        // The push button: a two-pixel edge around its face, pressed in when down.
        const QColor dark = ui::ToQColor(clBlack);
        const QColor face = ui::ToQColor(clBtnFace);
        if (down) {
            controls::Frame3D(painter, content, dark, highlight, 1);
            controls::Frame3D(painter, content, shadow, face, 1);
        } else {
            controls::Frame3D(painter, content, highlight, dark, 1);
            controls::Frame3D(painter, content, face, shadow, 1);
        }
        painter.fillRect(content, face);
        offset = 2;
    }

    // A margin of -1 centres the glyph and caption; any other value insets the content at the left
    // and top by that margin.
    if (margin_ != -1) content.adjust(margin_, margin_, 0, 0);
    if (down) content.translate(offset, offset);

    const QFontMetrics metrics(font());
    const bool drawCaption = showText_ && !caption_.isEmpty();
    const bool drawGlyph = images_ && imageIndex_ != -1;
    const int textHeight = metrics.height();
    // With a text height of 16 and a spacing of 4, shift is 10: the glyph moves up 10 pixels and
    // the caption down 10, so the two stack about the centre.
    const int shift = textHeight / 2 + spacing_ / 2;

    QRect glyph = content;
    // The glyph is centred with integer division: a 24-pixel-wide content and 16-pixel images give
    // a left inset of 4. An odd width then nudges the glyph one pixel right, and every glyph moves
    // one pixel down.
    if (margin_ == -1 && images_)
        glyph = QRect(content.left() + (content.width() - images_->Width()) / 2,
                      content.top() + (content.height() - images_->Height()) / 2, images_->Width(), images_->Height());
    glyph.translate(glyph.width() % 2, 1);
    if (drawCaption) glyph.translate(0, -shift);

    QRect text = content;
    // When centring, the caption's box is sized to the measured text, so AlignCenter places it in
    // the middle of the content.
    if (margin_ == -1) {
        const int textWidth = metrics.horizontalAdvance(caption_);
        text = QRect(content.left() + (content.width() - textWidth) / 2,
                     content.top() + (content.height() - textHeight) / 2, textWidth, textHeight);
    }
    if (drawGlyph) text.translate(0, shift);

    if (drawGlyph) images_->Draw(canvas, glyph.left(), glyph.top(), GlyphIndexNow());
    if (!drawCaption) return;
    painter.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (enabled) {
        painter.setPen(ui::ToQColor(Font().Color()));
        painter.drawText(text, flags, caption_);
        return;
    }
    // Disabled text is embossed: the highlight colour is drawn one pixel down and to the right,
    // then the shade colour over it in place.
    painter.setPen(ui::ToQColor(DisabledTextColors.HighlightColor));
    painter.drawText(text.translated(1, 1), flags, caption_);
    painter.setPen(ui::ToQColor(DisabledTextColors.ShadeColor));
    painter.drawText(text, flags, caption_);
}

// The enter and leave hooks fire only on a real change of state, after the repaint has been
// requested.
void TwwSpeedButton::SetMouseInControl(bool inside) {
    if (mouseInControl_ == inside) return;
    mouseInControl_ = inside;
    update();
    if (inside) MouseEnter();
    else MouseLeave();
}

void TwwSpeedButton::mousePressEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] { Press(*event); });
}

// A double click is a second click.
void TwwSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] { Press(*event); });
}

// Only the left button presses the button, and the hot state is taken from where the press landed.
void TwwSpeedButton::Press(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return;
    pressed_ = true;
    mouseInControl_ = rect().contains(event.position().toPoint());
    update();
    MouseDown();
}

void TwwSpeedButton::mouseMoveEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] { SetMouseInControl(rect().contains(event->position().toPoint())); });
}

// The down state is read before pressed_ is cleared, and it decides whether this release counts as
// a click.
void TwwSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        if (event->button() != Qt::LeftButton || !pressed_) return;
        const bool clicked = IsDown();
        pressed_ = false;
        update();
        MouseUp();
        if (clicked) Click();
    });
}

void TwwSpeedButton::enterEvent(QEnterEvent*) {
    ui::Dispatch(this, [this] { SetMouseInControl(true); });
}

void TwwSpeedButton::leaveEvent(QEvent*) {
    ui::Dispatch(this, [this] { SetMouseInControl(false); });
}

// The base class handles every change event, after any repaint and notification for enabled
// changes.
void TwwSpeedButton::changeEvent(QEvent* event) {
    ui::Dispatch(this, [&] {
        if (event->type() == QEvent::EnabledChange) {
            update();
            EnabledChanged();
        }
    });
    QWidget::changeEvent(event);
}
