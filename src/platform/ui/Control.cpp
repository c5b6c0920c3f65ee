// The members every control shares and the event handling that gives them the framework's behaviour.
#include "platform/ui/Control.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/Form.h"
#include "platform/ui/KeyRouting.h"
#include "platform/ui/Menus.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// A system colour has its top bit set, so it is the only kind of TColor below zero; clNone and
// clDefault are positive.
bool IsSystemColor(TColor color) { return color < 0; }

// Applies a control's system colours again when the desktop's palette changes: they stand for other RGB values
// then, and a palette set on the widget keeps the old ones.
class PaletteFollower : public QObject {
public:
    // The follower is a child of the widget, so it is destroyed with it, and it filters the
    // widget's own events.
    explicit PaletteFollower(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }

    // There is one applier per part name, so setting the same part again replaces its applier
    // rather than adding one.
    std::map<QString, std::function<void()>> Appliers;

    // Only the desktop's change is followed, which a window hears of: the control's own palette changes as it
    // applies its colours, and following those would paint it again for nothing. The window's controls follow
    // with it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the widget handle the palette change too.
        if (event->type() == QEvent::ApplicationPaletteChange)
            ui::Dispatch(watched, [this, watched] {
                // findChildren searches all descendants, and this follower is one of them, so it
                // is skipped below after running here.
                Apply();
                // The follower has no meta-object of its own, so it is told from the other children by its type.
                for (QObject* child : watched->findChildren<QObject*>())
                    if (auto* inner = dynamic_cast<PaletteFollower*>(child); inner && inner != this) inner->Apply();
            });
        return false;
    }

    void Apply() const {
        // The appliers run from a copy because each one calls SetColor or ApplyFont, which assigns
        // a new applier for its part into the map while that one is running.
        const auto appliers = Appliers;
        for (const auto& [part, apply] : appliers) apply();
    }
};

// Has apply run at each palette change while the part's colour is a system colour.
void FollowPalette(QWidget& widget, const QString& part, TColor color, std::function<void()> apply) {
    // Only direct children are searched for a follower. A follower is made only when a part first
    // takes a system colour, and it stays once made even after its last applier is erased.
    PaletteFollower* follower = nullptr;
    for (QObject* child : widget.children())
        if (auto* found = dynamic_cast<PaletteFollower*>(child)) follower = found;
    if (!IsSystemColor(color)) {
        if (follower) follower->Appliers.erase(part);
        return;
    }
    if (!follower) follower = new PaletteFollower(widget);
    follower->Appliers[part] = std::move(apply);
}

}  // namespace

TControl::TControl(QWidget& widget) : widget_(widget), font_(widget.font()) {
    // font_ starts as the widget's font, and each change it reports sets the widget's font and
    // text colours anew.
    font_.OnChange = [this](QObject*) { ApplyFont(); };
}

TControl::~TControl() = default;

// For a control inside a form this is that form, and for a form it is the form itself. It is null
// when the top-level widget is not a TForm.
TForm* TControl::ParentForm() const { return dynamic_cast<TForm*>(widget_.window()); }

QString TControl::Name() const { return widget_.objectName(); }
void TControl::SetName(const QString& name) { widget_.setObjectName(name); }

int TControl::Left() const { return widget_.x(); }
int TControl::Top() const { return widget_.y(); }
int TControl::Width() const { return widget_.width(); }
int TControl::Height() const { return widget_.height(); }
void TControl::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
void TControl::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

void TControl::SetBounds(int left, int top, int width, int height) {
    // Negative sizes are clamped to 0 in both branches.
    if (widget_.isWindow()) {
        // A window's position is its frame's, as Left and Top read it; its size is the client's.
        // A border the user cannot drag does not stop code from sizing the window.
        widget_.move(left, top);
        // Equal minimum and maximum sizes mean a fixed size, which resize would not get past.
        // setFixedSize moves both limits, so the window stays fixed at its new size.
        if (widget_.minimumSize() == widget_.maximumSize())
            widget_.setFixedSize(std::max(0, width), std::max(0, height));
        else widget_.resize(std::max(0, width), std::max(0, height));
    } else {
        widget_.setGeometry(left, top, std::max(0, width), std::max(0, height));
    }
    // The control's own aligned children are laid out for the new size. For an aligned control the
    // parent is then re-arranged, which places it again by its alignment. Only the kept dimension
    // of the new bounds survives: height for alTop and alBottom, width for alLeft and alRight.
    ui::ArrangeAlignedChildren(widget_);
    if (align_ != alNone && widget_.parentWidget()) ui::ArrangeAlignedChildren(*widget_.parentWidget());
}

// Left and Top are the frame position for a window as well, so the rectangle agrees with them.
TRect TControl::BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }

void TControl::SetAlign(TAlign align) {
    align_ = align;
    // Only the parent's arrangement runs, so a control set back to alNone stays where it was last
    // put.
    if (widget_.parentWidget()) ui::ArrangeAlignedChildren(*widget_.parentWidget());
}

// isHidden reflects only this widget's own flag, so a control shown inside a hidden parent still
// reads as Visible.
bool TControl::Visible() const { return !widget_.isHidden(); }

void TControl::SetVisible(bool visible) {
    widget_.setVisible(visible);
    // ArrangeAlignedChildren skips hidden controls, so showing or hiding an aligned one reflows
    // its siblings.
    if (align_ != alNone && widget_.parentWidget()) ui::ArrangeAlignedChildren(*widget_.parentWidget());
}

bool TControl::Enabled() const { return widget_.isEnabled(); }
void TControl::SetEnabled(bool enabled) { widget_.setEnabled(enabled); }
// This is true for any policy that includes tab focus: TabFocus, StrongFocus or WheelFocus.
bool TControl::TabStop() const { return widget_.focusPolicy() & Qt::TabFocus; }

// Leaving the tab order keeps a control that never takes the focus (a button beside an edit) from taking it
// on a click.
void TControl::SetTabStop(bool tabStop) {
    // SetTabStop(false) leaves a NoFocus control as it is and turns any other into ClickFocus;
    // true always gives StrongFocus.
    if (!tabStop && widget_.focusPolicy() == Qt::NoFocus) return;
    widget_.setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TControl::Focused() const { return widget_.hasFocus(); }

bool TControl::CanFocus() const {
    // isVisible is false when any ancestor is hidden, unlike Visible.
    return widget_.isVisible() && widget_.isEnabled() && widget_.focusPolicy() != Qt::NoFocus;
}

void TControl::SetFocus() {
    // Outside a form the widget takes the focus directly.
    if (TForm* form = ParentForm()) form->SetActiveControl(this);
    else widget_.setFocus(Qt::OtherFocusReason);
}

void TControl::Repaint() { widget_.repaint(); }
void TControl::Invalidate() { widget_.update(); }

void TControl::SetColor(TColor color) {
    color_ = color;
    QPalette palette = widget_.palette();
    palette.setColor(BackgroundRole(), ui::ToQColor(color));
    widget_.setPalette(palette);
    // The widget fills its background from the palette only while autofill is on.
    widget_.setAutoFillBackground(true);
    // The applier calls SetColor with the stored color_, so the palette entry is worked out again
    // from the same TColor.
    FollowPalette(widget_, QStringLiteral("color"), color, [this] { SetColor(color_); });
}

bool TControl::ShowHint() const {
    // While parentShowHint_ is set, the answer comes from the nearest TControl ancestor, which may
    // ask its own parent in turn. With no such ancestor, the control's own showHint_ is used.
    if (!parentShowHint_) return showHint_;
    TControl* parent = widget_.parentWidget() ? FindControl(widget_.parentWidget()) : nullptr;
    return parent ? parent->ShowHint() : showHint_;
}

void TControl::SetShowHint(bool showHint) {
    showHint_ = showHint;
    // Setting the value stops the control inheriting it from its parent.
    parentShowHint_ = false;
}

// No key is wanted by default; TPageControl overrides this for the arrow keys.
bool TControl::WantsKey(Word, TShiftState) const { return false; }
void TControl::KeyDown(Word& key, TShiftState shift) { ui::Fire(OnKeyDown, &widget_, key, shift); }
void TControl::KeyPress(QChar& key) { ui::Fire(OnKeyPress, &widget_, key); }
void TControl::KeyUp(Word& key, TShiftState shift) { ui::Fire(OnKeyUp, &widget_, key, shift); }
void TControl::Click() { ui::Fire(OnClick, &widget_); }
void TControl::DoEnter() { ui::Fire(OnEnter, &widget_); }
void TControl::DoExit() { ui::Fire(OnExit, &widget_); }
QString TControl::HintAt(QPoint) const { return hint_; }

void TControl::FocusChanged(bool, Qt::FocusReason) {}

void TControl::HandleEnter() {
    // entered_ pairs enter with exit, so a second focus-in without a focus-out fires OnEnter only
    // once.
    if (entered_) return;
    entered_ = true;
    // A form is not noted as its own active control.
    if (TForm* form = ParentForm(); form && form != this) form->NoteActiveControl(this);
    DoEnter();
}

void TControl::HandleExit() {
    if (!entered_) return;
    entered_ = false;
    DoExit();
}

void TControl::ApplyFont() {
    widget_.setFont(font_.ToQFont());
    QPalette palette = widget_.palette();
    const QColor color = ui::ToQColor(font_.Color());
    // The same colour goes to all three text roles, so whichever of them the widget draws its text
    // with takes the font's colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget_.setPalette(palette);
    FollowPalette(widget_, QStringLiteral("font"), font_.Color(), [this] { ApplyFont(); });
}

TControl* FindControl(QWidget* widget) {
    // The search starts at the widget itself and walks up its parents, returning the nearest
    // TControl.
    for (; widget; widget = widget->parentWidget())
        if (auto* control = dynamic_cast<TControl*>(widget)) return control;
    return nullptr;
}

namespace ui {

TMouseButton MouseButtonOf(Qt::MouseButton button) {
    if (button == Qt::RightButton) return mbRight;
    if (button == Qt::MiddleButton) return mbMiddle;
    // Any other button, including extra buttons, is reported as left.
    return mbLeft;
}

namespace {

bool HandleMouse(TControl& control, QMouseEvent& e) {
    QWidget* sender = &control.Widget();
    const TShiftState shift = ShiftStateOf(e.modifiers(), e.buttons());
    const QPoint p = e.position().toPoint();
    switch (e.type()) {
        case QEvent::MouseButtonPress:
            // Coordinates are in the widget's own pixels.
            Fire(control.OnMouseDown, sender, MouseButtonOf(e.button()), shift, p.x(), p.y());
            break;
        case QEvent::MouseButtonRelease:
            Fire(control.OnMouseUp, sender, MouseButtonOf(e.button()), shift, p.x(), p.y());
            // Only a left-button release inside the widget's rect counts as a click; a press,
            // double-click or move never does.
            return e.button() == Qt::LeftButton && control.Widget().rect().contains(p);
        case QEvent::MouseButtonDblClick: Fire(control.OnDblClick, sender); break;
        case QEvent::MouseMove: Fire(control.OnMouseMove, sender, shift, p.x(), p.y()); break;
        default: break;
    }
    return false;
}

bool ShowHintFor(TControl& control, QHelpEvent& e) {
    // The tool-tip event is always taken as handled, and with hints off or an empty hint any tip
    // already shown is hidden.
    const QString text = control.ShowHint() ? control.HintAt(e.pos()) : QString();
    if (text.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(e.globalPos(), text, &control.Widget());
    return true;
}

}  // namespace

QWidget* ContainerOf(QWidget* parent) {
    // Controls placed on a form go into its client area rather than onto the form widget.
    if (auto* form = dynamic_cast<TForm*>(parent)) return form->ClientArea();
    return parent;
}

void ArrangeAlignedChildren(QWidget& container) {
    // Only direct children that are TControls, aligned and visible take part.
    std::vector<TControl*> aligned;
    for (QObject* child : container.children())
        if (auto* control = dynamic_cast<TControl*>(child); control && control->Align() != alNone && control->Visible())
            aligned.push_back(control);
    QRect area = container.contentsRect();
    // All alTop controls go first in child order, then alBottom, alLeft and alRight, and alClient
    // gets what is left. In a 200×100 area, a top bar 20 high lands at (0,0,200,20) and a bottom
    // bar 10 high at (0,90,200,10). A client control then fills (0,20,200,70).
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : aligned) {
            if (c->Align() != pass) continue;
            QWidget& w = c->Widget();
            switch (pass) {
                case alTop:
                    // Top and bottom controls keep their height and take the remaining width; left
                    // and right ones keep their width and take the remaining height.
                    w.setGeometry(area.left(), area.top(), area.width(), w.height());
                    area.setTop(area.top() + w.height());
                    break;
                case alBottom:
                    w.setGeometry(area.left(), area.bottom() + 1 - w.height(), area.width(), w.height());
                    area.setBottom(area.bottom() - w.height());
                    break;
                case alLeft:
                    w.setGeometry(area.left(), area.top(), w.width(), area.height());
                    area.setLeft(area.left() + w.width());
                    break;
                case alRight:
                    w.setGeometry(area.right() + 1 - w.width(), area.top(), w.width(), area.height());
                    area.setRight(area.right() - w.width());
                    break;
                default: w.setGeometry(area); break;
            }
            // A hidden window gets no resize events yet; its aligned controls are laid out now.
            ArrangeAlignedChildren(w);
        }
    }
}

namespace {

bool RouteControlEvent(TControl& control, QEvent* event, const std::function<bool(QEvent*)>& base) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A key already being delivered natively goes straight to base without routing.
            if (DeliveringNatively()) return base(event);
            auto& key = static_cast<QKeyEvent&>(*event);
            // The routing calls this when a key is to reach the widget's own handler.
            const NativeKeyHandler native = [&](QKeyEvent& e) { base(&e); };
            if (event->type() == QEvent::KeyPress) RouteKeyPress(control, key, native);
            else RouteKeyRelease(control, key, native);
            // Keys never travel on to the parent, as the framework's messages do not.
            event->accept();
            return true;
        }
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            control.FocusChanged(true, reason);
            // Focus coming back from a popup is not an enter, so closing a menu fires no OnEnter.
            if (reason != Qt::PopupFocusReason) control.HandleEnter();
            return base(event);
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            control.FocusChanged(false, reason);
            // Losing focus to a popup or to another window is not an exit, so the control stays
            // entered until focus leaves it for some other reason.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) control.HandleExit();
            return base(event);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            // Mouse handlers fire before the widget handles the event. Click fires after it, so
            // OnClick sees the widget's state after its own release handling.
            const bool clicked = HandleMouse(control, static_cast<QMouseEvent&>(*event));
            const bool result = base(event);
            if (clicked && control.ClicksOnMouseUp()) control.Click();
            return result;
        }
        case QEvent::ToolTip: return ShowHintFor(control, static_cast<QHelpEvent&>(*event));
        case QEvent::ContextMenu:
            // With a popup menu set, the menu opens at the event's screen position and base never
            // sees the event.
            if (TPopupMenu* menu = control.PopupMenu()) {
                menu->Popup(static_cast<QContextMenuEvent*>(event)->globalPos().x(),
                            static_cast<QContextMenuEvent*>(event)->globalPos().y());
                return true;
            }
            return base(event);
        case QEvent::Resize: {
            // The base resize runs first and aligned children are laid out next, so OnResize sees
            // them in their new places.
            const bool result = base(event);
            ArrangeAlignedChildren(control.Widget());
            Fire(control.OnResize, &control.Widget());
            return result;
        }
        default: return base(event);
    }
}

}  // namespace

bool HandleControlEvent(TControl& control, QEvent* event, const std::function<bool(QEvent*)>& base) {
    // The lambda stores the routing's result in handled, which is returned once Dispatch comes
    // back.
    bool handled = true;
    Dispatch(&control.Widget(), [&] { handled = RouteControlEvent(control, event, base); });
    return handled;
}

}  // namespace ui
