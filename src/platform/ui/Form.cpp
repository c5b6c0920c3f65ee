// TForm's window handling: position, border, modal loop and the one close route.
#include "platform/ui/Form.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

namespace {

// The client area lays out its aligned controls whenever it changes size.
class ClientAreaWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        ui::Dispatch(this, [this] { ui::ArrangeAlignedChildren(*this); });
    }
};

bool IsFixedSize(TFormBorderStyle style) {
    return style == bsNone || style == bsSingle || style == bsDialog || style == bsToolWindow;
}

TButton* FindButton(TForm& form, const std::function<bool(TButton&)>& wanted) {
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (auto* button = dynamic_cast<TButton*>(b);
            button && button->isVisibleTo(&form) && button->isEnabled() && wanted(*button))
            return button;
    return nullptr;
}

}  // namespace

namespace ui {

QRect FitFrameInto(const QRect& frame, const QRect& area) {
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (fitted.right() > area.right()) fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom()) fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left()) fitted.moveLeft(area.left());
    if (fitted.top() < area.top()) fitted.moveTop(area.top());
    return fitted;
}

std::optional<QRect>& FittingAreaOverride() {
    static std::optional<QRect> area;
    return area;
}

bool HoldsCommands(QWidget& control) {
    if (dynamic_cast<TButton*>(&control)) return true;
    if (!dynamic_cast<TPanel*>(&control)) return false;
    for (QPushButton* b : control.findChildren<QPushButton*>())
        if (dynamic_cast<TButton*>(b)) return true;
    return false;
}

}  // namespace ui

TForm::TForm(QWidget* owner) : ControlOf<QWidget>(owner), client_(new ClientAreaWidget(this)) {
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose, false);
    SetColor(clBtnFace);
    resize(320, 240);
    LayoutClient();
}

TForm::~TForm() { ui::Fire(OnDestroy, this); }

void TForm::MissingControl(const QString& name) const {
    throw Exception(objectName() + QStringLiteral(" has no control ") + name + QStringLiteral(" of that class"));
}

QString TForm::Caption() const { return windowTitle(); }
void TForm::SetCaption(const QString& caption) { setWindowTitle(caption); }

void TForm::EmbedIn(QWidget* parent, int left, int top) {
    setParent(parent);
    setWindowFlags(Qt::Widget);
    move(left, top);
    show();
}

// A scrolling client's design coordinates go on across its command band.
int TForm::ClientWidth() const { return scroller_ ? client_->width() : width(); }

int TForm::ClientHeight() const {
    if (!scroller_) return height() - MenuHeight();
    return band_.edge == ui::BandEdge::Bottom ? bandLayer_->height() : client_->height();
}

// A scrolling client's design changes size instead of the window; its command band keeps its depth.
void TForm::SetClientWidth(int width) {
    if (scroller_) {
        if (band_.edge == ui::BandEdge::Right) band_.cut += width - design_.width();
        design_.setWidth(width);
        scrolled_.setWidth(width);
    } else {
        SetBounds(Left(), Top(), width, height());
    }
    LayoutClient();
    FitAgain();
}

void TForm::SetClientHeight(int height) {
    if (scroller_) {
        if (band_.edge == ui::BandEdge::Bottom) band_.cut += height - design_.height();
        design_.setHeight(height);
        scrolled_.setHeight(band_.edge == ui::BandEdge::Bottom ? band_.cut : height);
    } else {
        SetBounds(Left(), Top(), width(), height + MenuHeight());
    }
    LayoutClient();
    FitAgain();
}

void TForm::FitAgain() {
    if (fitted_ && isVisible()) FitToScreen();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    Qt::WindowFlags flags = Qt::Window;
    switch (style) {
        case bsNone: flags |= Qt::FramelessWindowHint; break;
        // A dialog offers only its system menu and close box: no minimise or maximise.
        case bsDialog:
            flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowCloseButtonHint;
            break;
        case bsToolWindow:
        case bsSizeToolWin: flags = Qt::Tool; break;
        default: break;
    }
    if (formStyle_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible) show();
}

void TForm::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    SetBorderStyle(borderStyle_);
}

TWindowState TForm::WindowState() const {
    if (windowState() & Qt::WindowMinimized) return wsMinimized;
    if (windowState() & Qt::WindowMaximized) return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
    setWindowState(state == wsMinimized   ? Qt::WindowMinimized
                   : state == wsMaximized ? Qt::WindowMaximized
                                          : Qt::WindowNoState);
}

void TForm::SetMenu(TMainMenu* menu) {
    // The client area keeps its size; the window grows or shrinks by the menu bar.
    const int clientHeight = ClientHeight();
    if (menu_) menu_->Bar()->hide();
    menu_ = menu;
    if (menu_) {
        menu_->Bar()->setParent(this);
        menu_->Bar()->show();
    }
    menuHeight_ = menu_ ? menu_->Bar()->sizeHint().height() : 0;
    SetClientHeight(clientHeight);
}

void TForm::SyncMenuHeight() {
    const int height = menu_ ? menu_->Bar()->sizeHint().height() : 0;
    if (height == menuHeight_) return;
    const int clientHeight = ClientHeight();
    menuHeight_ = height;
    SetClientHeight(clientHeight);
}

TControl* TForm::ActiveControl() const {
    QWidget* widget = activeControl_ ? activeControl_.data() : focusWidget();
    TControl* control = widget ? FindControl(widget) : nullptr;
    return control == this ? nullptr : control;
}

void TForm::SetActiveControl(TControl* control) {
    if (!control) {
        if (TControl* active = ActiveControl()) active->HandleExit();
        if (QWidget* focused = focusWidget()) focused->clearFocus();
        activeControl_ = nullptr;
        return;
    }
    activeControl_ = &control->Widget();
    control->Widget().setFocus(Qt::OtherFocusReason);
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    // Checked after the running handler returns, as the framework's modal loop does.
    if (modal_ && result != mrNone) {
        const auto closeModal = [this] { ui::Dispatch(this, [this] { CloseModal(); }); };
        QMetaObject::invokeMethod(this, closeModal, Qt::QueuedConnection);
    }
}

int TForm::ShowModal() {
    if (modal_ || isVisible()) throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    // A close that frees the form (caFree) frees it once the run and its runner are done with it.
    const ui::WindowHold hold(this);
    const QPointer<TForm> alive(this);
    const ui::ModalRun run{*this, objectName(), [this] { return RunModalLoop(); },
                           [this, alive](int result) {
                               if (alive) modalResult_ = result;
                           },
                           [this, alive] {
                               if (alive) modal_ = false;
                           }};
    return ui::CurrentModalRunner().Run(run);
}

int TForm::RunModalLoop() {
    modalResult_ = mrNone;
    modal_ = true;
    setWindowModality(Qt::ApplicationModal);
    Show();
    // The form may yet be deleted outright under the loop (its owner going): then it is not touched again.
    const QPointer<TForm> alive(this);
    QEventLoop loop;
    while (alive && modal_) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        if (alive && Application->Terminated()) {
            modalResult_ = mrCancel;
            modal_ = false;
        }
    }
    if (!alive) return mrCancel;
    hide();
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::CloseModal() {
    if (!modal_ || modalResult_ == mrNone) return;
    const TCloseAction action = QueryClose();
    if (action == caNone) {
        modalResult_ = mrNone;
        return;
    }
    modal_ = false;
    if (action == caFree) Release();
}

TCloseAction TForm::QueryClose() {
    if (!CloseQuery()) return caNone;
    TCloseAction action = caHide;
    ui::Fire(OnClose, this, action);
    return action;
}

bool TForm::CloseQuery() {
    bool canClose = true;
    ui::Fire(OnCloseQuery, this, canClose);
    return canClose;
}

void TForm::Show() {
    if (!positioned_) ApplyPosition();
    show();
    raise();
    activateWindow();
}

void TForm::Hide() { hide(); }

void TForm::Close() {
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    const TCloseAction action = QueryClose();
    if (action == caNone) return;
    if (Application->MainForm() == this) Application->Terminate();
    switch (action) {
        case caMinimize: showMinimized(); break;
        case caFree: Release(); break;
        default: hide(); break;
    }
}

void TForm::Release() {
    hide();
    if (holds_ > 0) releaseHeld_ = true;
    else deleteLater();
}

namespace ui {

WindowHold::WindowHold(QObject* object) {
    auto* widget = object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
    form_ = widget ? dynamic_cast<TForm*>(widget->window()) : nullptr;
    if (form_) ++form_->holds_;
}

WindowHold::~WindowHold() {
    if (!form_ || --form_->holds_ > 0 || !form_->releaseHeld_) return;
    form_->releaseHeld_ = false;
    form_->deleteLater();
}

}  // namespace ui

void TForm::Loaded() {
    // The menu bar has its items now: its height is counted before anyone sizes the window.
    SyncMenuHeight();
    ui::Fire(OnCreate, this);
}

bool TForm::IsShortCut(Word key, TShiftState shift, TControl& focused) {
    const TShortCut shortCut = ShortCut(key, shift);
    for (QWidget* w = &focused.Widget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto* control = dynamic_cast<TControl*>(w);
            control && control->PopupMenu() && control->PopupMenu()->IsShortCut(shortCut))
            return true;
    return menu_ && menu_->IsShortCut(shortCut);
}

bool TForm::DialogKey(Word key, TShiftState shift, TControl& focused) {
    if (shift.Contains(ssAlt) || shift.Contains(ssCtrl)) return false;
    switch (key) {
        case VK_TAB: return SelectNext(!shift.Contains(ssShift));
        case VK_LEFT:
        case VK_UP: return SelectNext(false);
        case VK_RIGHT:
        case VK_DOWN: return SelectNext(true);
        case VK_RETURN:
        case VK_ESCAPE: {
            if (!shift.IsEmpty()) return false;
            TButton* button =
                key == VK_ESCAPE ? FindButton(*this, [](TButton& b) { return b.Cancel(); }) : EnterButton(&focused);
            if (!button) return false;
            button->Click();
            return true;
        }
        default: return false;
    }
}

TButton* TForm::EnterButton(TControl* focused) {
    auto* focusedButton = dynamic_cast<TButton*>(focused);
    const bool usable = focusedButton && focusedButton->isVisibleTo(this) && focusedButton->isEnabled();
    // A button the window focused when it opened is not the user's choice: the default button, drawn as such,
    // stays what Enter means.
    if (usable && focusedButton->FocusChosen()) return focusedButton;
    if (TButton* button = FindButton(*this, [](TButton& b) { return b.Default(); })) return button;
    return usable ? focusedButton : nullptr;
}

void TForm::ShowEnterButton() {
    QWidget* focus = focusWidget();
    TButton* enter = EnterButton(focus ? FindControl(focus) : nullptr);
    for (QPushButton* b : findChildren<QPushButton*>())
        if (auto* button = dynamic_cast<TButton*>(b); button && button->isDefault() != (button == enter))
            button->setDefault(button == enter);
}

bool TForm::SelectNext(bool forward) {
    const bool moved = focusNextPrevChild(forward);
    // A client area larger than the screen scrolls to the control that has the focus now.
    if (QWidget* focus = focusWidget(); moved && scroller_ && focus && client_->isAncestorOf(focus))
        scroller_->ensureWidgetVisible(focus);
    return moved;
}

bool TForm::event(QEvent* e) {
    // Sizes set while the window is being shown are fitted once it is.
    if (e->type() == QEvent::Show && !e->spontaneous()) fitted_ = false;
    ui::Dispatch(this, [this, e] {
        switch (e->type()) {
            case QEvent::Show:
                if (!e->spontaneous()) ui::Fire(OnShow, this);
                break;
            case QEvent::Hide:
                if (!e->spontaneous()) ui::Fire(OnHide, this);
                break;
            case QEvent::WindowActivate: ui::Fire(OnActivate, this); break;
            case QEvent::WindowDeactivate: ui::Fire(OnDeactivate, this); break;
            case QEvent::LayoutRequest: SyncMenuHeight(); break;  // the menu bar's items changed
            default: break;
        }
    });
    // Fitted as OnShow left it (also when OnShow failed), before it is on the screen.
    if (e->type() == QEvent::Show && !e->spontaneous()) ui::Dispatch(this, [this] { FitToScreen(); });
    return ControlOf<QWidget>::event(e);
}

void TForm::closeEvent(QCloseEvent* e) {
    // The close box and the window manager's close come here; they take the one close route.
    e->ignore();
    ui::Dispatch(this, [this] { Close(); });
}

void TForm::resizeEvent(QResizeEvent* e) {
    ControlOf<QWidget>::resizeEvent(e);
    ui::Dispatch(this, [this] { LayoutClient(); });
}

void TForm::ApplyPosition() {
    positioned_ = true;
    if (IsFixedSize(borderStyle_)) setFixedSize(size());
    QRect area;
    switch (position_) {
        case poScreenCenter:
        case poDesktopCenter:
            if (QScreen* s = screen()) area = s->availableGeometry();
            break;
        case poMainFormCenter:
        case poOwnerFormCenter: {
            QWidget* owner = position_ == poMainFormCenter && Application->MainForm() ? Application->MainForm()
                             : parentWidget()                                         ? parentWidget()->window()
                                                                                      : nullptr;
            if (owner && owner != this) area = owner->frameGeometry();
            else if (QScreen* s = screen()) area = s->availableGeometry();
            break;
        }
        default: return;
    }
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

QMargins TForm::FrameMargins() const {
    if (borderStyle_ == bsNone) return {};
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // Until the window manager has framed the window (and where a platform tells less), a title bar and thin
    // borders are allowed for.
    const int title =
        std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), fontMetrics().height() + 12);
    return {std::max(4, inner.left() - frame.left()), std::max(title, inner.top() - frame.top()),
            std::max(4, frame.right() - inner.right()), std::max(4, frame.bottom() - inner.bottom())};
}

void TForm::FitToScreen() {
    if (!isWindow() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    fitted_ = true;
    QRect area;
    if (ui::FittingAreaOverride()) area = *ui::FittingAreaOverride();
    else if (QScreen* s = screen()) area = s->availableGeometry();
    if (area.isEmpty()) return;
    // A window's position is its frame's.
    const QMargins margins = FrameMargins();
    const QRect frame(pos(), size().grownBy(margins));
    QRect fitted = ui::FitFrameInto(frame, area);
    QSize client = fitted.size().shrunkBy(margins);
    if (client != size()) {
        if (!scroller_ && (IsFixedSize(borderStyle_) || PlacedControlsBeyond(client))) ScrollClient();
        if (scroller_) {
            client = WithRoomForScrollBars(client).boundedTo(area.size().shrunkBy(margins));
            fitted = ui::FitFrameInto(QRect(fitted.topLeft(), client.grownBy(margins)), area);
        }
        if (IsFixedSize(borderStyle_)) {
            setFixedSize(client);
        } else {
            setMinimumSize(minimumSize().boundedTo(client));
            resize(client);
        }
        LayoutClient();
    }
    if (fitted.topLeft() != frame.topLeft()) move(fitted.topLeft());
}

QSize TForm::WithRoomForScrollBars(QSize client) const {
    const int bar = scroller_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_);
    const int row = band_.edge == ui::BandEdge::Bottom ? design_.height() - band_.cut : 0;
    const bool tall = scrolled_.height() > client.height() - MenuHeight() - row;
    if (tall) client.rwidth() += bar;
    if (scrolled_.width() > client.width() - (tall ? bar : 0)) client.rheight() += bar;
    return client;
}

bool TForm::PlacedControlsBeyond(QSize client) const {
    const QRect room(0, 0, client.width(), client.height() - MenuHeight());
    for (QObject* child : client_->children())
        if (auto* control = dynamic_cast<TControl*>(child); control && control->Align() == alNone &&
                                                            !control->Widget().isHidden() &&
                                                            !room.contains(control->Widget().geometry()))
            return true;
    return false;
}

void TForm::ScrollClient() {
    design_ = client_->size();
    std::vector<QWidget*> controls;
    std::vector<ui::BandPiece> pieces;
    for (QObject* child : client_->children()) {
        auto* widget = child->isWidgetType() ? static_cast<QWidget*>(child) : nullptr;
        if (!widget || widget->isHidden() || !dynamic_cast<TControl*>(widget)) continue;
        controls.push_back(widget);
        pieces.push_back({widget->geometry(), ui::HoldsCommands(*widget)});
    }
    band_ = ui::FindCommandBand(pieces, design_);
    // A bottom row stands below the scroller; a right column over its top right corner, so that what lies
    // below the column may reach under it.
    scrolled_ = band_.edge == ui::BandEdge::Bottom ? QSize(design_.width(), band_.cut) : design_;
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidget(client_);
    client_->resize(scrolled_);
    scroller_->show();
    if (band_.edge == ui::BandEdge::None) return;
    bandArea_ = new QWidget(this);
    // A column stands over the scroller: it hides what scrolls under it.
    bandArea_->setAutoFillBackground(true);
    bandLayer_ = new ClientAreaWidget(bandArea_);
    bandLayer_->resize(design_);
    // The design places: the client's shrinking to the scrolled part has moved its bottom-aligned controls up.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
        const QRect place = pieces[i].rect;
        const bool inBand = band_.edge == ui::BandEdge::Bottom ? place.top() >= band_.cut : place.left() >= band_.cut;
        if (!inBand) continue;
        if (band_.edge == ui::BandEdge::Bottom && 2 * place.center().x() < design_.width() &&
            dynamic_cast<TControl*>(control)->Align() == alNone)
            rowStarts_.emplace_back(control, place.left());
        control->setParent(bandLayer_);
        control->setGeometry(place);
        control->show();
    }
    bandArea_->show();
}

int TForm::MenuHeight() const { return menuHeight_; }

void TForm::LayoutClient() {
    const int menuHeight = MenuHeight();
    if (menu_) menu_->Bar()->setGeometry(0, 0, width(), menuHeight);
    QRect inner(0, menuHeight, width(), std::max(0, height() - menuHeight));
    if (!scroller_) {
        client_->setGeometry(inner);
        // A hidden form gets its resize events only when shown; its aligned controls are laid out now.
        ui::ArrangeAlignedChildren(*client_);
        return;
    }
    if (band_.edge == ui::BandEdge::Bottom) {
        // The row keeps its design depth at the window's bottom edge.
        QRect row = inner;
        row.setTop(std::max(inner.top(), inner.bottom() + 1 - (design_.height() - band_.cut)));
        inner.setBottom(row.top() - 1);
        bandArea_->setGeometry(row);
    }
    scroller_->setGeometry(inner);
    // The client keeps the size of its design at the least and fills the view beyond it; a scroll bar takes
    // its breadth from the view.
    const int bar = scroller_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_);
    QSize view = inner.size();
    const bool wide = scrolled_.width() > view.width();
    const bool tall = scrolled_.height() > view.height() - (wide ? bar : 0);
    if (tall) view.rwidth() -= bar;
    if (scrolled_.width() > view.width()) view.rheight() -= bar;
    client_->resize(view.expandedTo(scrolled_));
    ui::ArrangeAlignedChildren(*client_);
    if (band_.edge == ui::BandEdge::Right) {
        // The column at the view's right edge, left of the scroll bar, as deep as its design.
        const int columnWidth = design_.width() - band_.cut;
        bandArea_->setGeometry(inner.left() + view.width() - columnWidth, inner.top(), columnWidth,
                               std::min(band_.depth, view.height()));
        bandArea_->raise();
    }
    if (bandLayer_) {
        // The layer sits as the band sat in the design: a bottom row to the window's right edge when the window
        // is narrower.
        if (band_.edge == ui::BandEdge::Bottom) {
            const int shift = std::min(0, bandArea_->width() - client_->width());
            bandLayer_->setGeometry(shift, -band_.cut, client_->width(), design_.height());
            // The row's start stays at the window's left edge.
            for (const auto& [control, left] : rowStarts_)
                if (control) control->move(left - shift, control->y());
        } else {
            bandLayer_->setGeometry(-band_.cut, 0, design_.width(), design_.height());
        }
        ui::ArrangeAlignedChildren(*bandLayer_);
    }
}
