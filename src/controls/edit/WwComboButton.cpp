// The library's graphic button: states, grouping, flat hot tracking, glyph strips and its drawing.
#include "controls/edit/WwComboButton.h"

#include "controls/edit/WwDrawing.h"
#include "controls/edit/WwWindows.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// Takes hold of the shared glyph cache for the glyph's lifetime; the destructor lets go of it
// again.
TwwComboButtonGlyph::TwwComboButtonGlyph() : cache_(controls::HoldGlyphCache()) {}

TwwComboButtonGlyph::~TwwComboButtonGlyph() {
    // The list goes back to the cache before the hold taken in the constructor is let go.
    ReleaseImages();
    controls::LetGoOfGlyphCache();
}

void TwwComboButtonGlyph::SetGlyph(const TBitmap& glyph) {
    glyph_.SetImage(glyph.Image());
    // Derives the image count from the strip's shape: a 64×16 strip gives 4 images, an 80×16 one
    // gives 5 and so falls back to 1, and a 20×16 strip, not a whole multiple, keeps the count set
    // before.
    if (glyph_.Height() > 0 && glyph_.Width() % glyph_.Height() == 0) {
        const int count = glyph_.Width() / glyph_.Height();
        numGlyphs_ = count < 5 ? count : 1;
    }
    // Images cut from the old strip would be stale, so they are dropped and the owner is told.
    Invalidate();
}

void TwwComboButtonGlyph::SetNumGlyphs(int count) {
    // Values outside 1 to 4 are clamped, so Cut never divides by zero: 0 becomes 1 and 7 becomes
    // 4.
    numGlyphs_ = qBound(1, count, 4);
    Invalidate();
}

void TwwComboButtonGlyph::ReleaseImages() {
    // Nothing was made yet, so there is nothing to free.
    if (!list_) return;
    // Each state's slot in the shared list is deleted and marked -1, so ImageFor cuts it again.
    for (int& index : indexes_) {
        list_->Delete(index);
        index = -1;
    }
    cache_.ReturnList(list_);
    list_ = nullptr;
}

void TwwComboButtonGlyph::Invalidate() {
    ReleaseImages();
    if (OnChange) OnChange();
}

QPixmap TwwComboButtonGlyph::Cut(int index) const {
    // Every image is an equal share of the strip's width: in a 64×16 strip of 4, image 2 starts at
    // x 32 and is 16 wide.
    const int width = glyph_.Width() / numGlyphs_;
    return QPixmap::fromImage(glyph_.Image().copy(index * width, 0, width, glyph_.Height()));
}

QPixmap TwwComboButtonGlyph::ImageFor(TButtonState state) {
    if (IsEmpty()) return {};
    // A reference, so the slot written below is the one kept for this state.
    int& index = indexes_[size_t(state)];
    // Already made: served from the cache's list without cutting again.
    if (index >= 0) return list_->Image(index);
    const QPixmap image = Make(state);
    // The list is taken for the size of the first image made; later images share that size, as Cut
    // gives equal widths and the disabled image keeps the source size.
    if (!list_) list_ = cache_.GetList(image.width(), image.height());
    index = list_->Add(image);
    return image;
}

QPixmap TwwComboButtonGlyph::Make(TButtonState state) const {
    int index = int(state);
    // The down state has its own image only in a strip of three or more.
    if (state == bsDown && numGlyphs_ < 3) index = 0;
    // States past the strip's end use the first image: with two images, bsExclusive (3) falls back
    // to image 0, while bsDisabled (1) takes image 1.
    if (index >= numGlyphs_) index = 0;
    const QPixmap source = Cut(index);
    // The shape: the opaque pixels, or those unlike the strip's transparent colour (its bottom-left pixel).
    const QBitmap shape =
        source.hasAlphaChannel()
            ? source.mask()
            : source.createMaskFromColor(source.toImage().pixelColor(0, source.height() - 1), Qt::MaskInColor);
    if (state != bsDisabled) {
        // An image with alpha already carries its transparency and is shown as cut.
        if (source.hasAlphaChannel()) return source;
        QPixmap shown = source;
        shown.setMask(shape);
        return shown;
    }
    // Disabled: the shape in the highlight colour one pixel right and down, then in the shadow colour, at the
    // image's own size so that all four images share one list.
    QPixmap result(source.size());
    // Starts clear so only the two shape layers show.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    const QPalette palette = QApplication::palette();
    // Fills a source-sized layer with one colour and masks it to the shape, giving a silhouette of
    // the glyph.
    auto paintShape = [&](int offset, const QColor& colour) {
        QPixmap layer(source.size());
        layer.fill(colour);
        layer.setMask(shape);
        painter.drawPixmap(offset, offset, layer);
    };
    // The highlight copy goes first so the shadow copy drawn over it at offset 0 leaves only a
    // one-pixel highlight edge at right and bottom.
    paintShape(1, palette.color(QPalette::Light));
    paintShape(0, palette.color(QPalette::Dark));
    painter.end();
    return result;
}

TwwComboButton::TwwComboButton(QWidget* parent) : ControlOf<QWidget>(parent) {
    resize(22, 23);
    // Mouse moves arrive without a pressed button, which the flat look's hot tracking in
    // mouseMoveEvent needs.
    setMouseTracking(true);
    // Never focused, not even by a click: a press leaves the focus in the combo's edit.
    setFocusPolicy(Qt::NoFocus);
    // Any glyph or image-count change repaints the button.
    glyph_.OnChange = [this] { update(); };
}

void TwwComboButton::SetGlyph(const TBitmap& glyph) { glyph_.SetGlyph(glyph); }

void TwwComboButton::SetNumGlyphs(int count) { glyph_.SetNumGlyphs(count); }

QList<TwwComboButton*> TwwComboButton::Siblings() const {
    QList<TwwComboButton*> siblings;
    // A parentless button has no group mates.
    if (!parentWidget()) return siblings;
    // Only direct children of the parent count, so buttons nested deeper are never grouped with
    // this one.
    for (auto* button : ui::ChildControls<TwwComboButton>(*parentWidget(), Qt::FindDirectChildrenOnly))
        if (button != this) siblings << button;
    return siblings;
}

void TwwComboButton::SetGroupIndex(int index) {
    groupIndex_ = index;
    // A latched button joining a group raises whichever button of that group was down, through
    // each sibling's GroupDown.
    if (down_ && index > 0)
        for (TwwComboButton* sibling : Siblings()) sibling->GroupDown(*this);
}

void TwwComboButton::SetDown(bool down) {
    // Ungrouped buttons never latch, so any request becomes up.
    if (groupIndex_ == 0) down = false;
    if (down == down_) return;
    // Without AllowAllUp a latched button cannot be raised on its own; it goes up only when
    // another of its group goes down. Example: group 1, down, AllowAllUp off: SetDown(false)
    // returns and the button stays latched.
    if (down_ && !allowAllUp_) return;
    down_ = down;
    // bsExclusive is the latched face; Paint presses it in and dithers it.
    SetState(down ? bsExclusive : bsUp);
    if (down)
        for (TwwComboButton* sibling : Siblings()) sibling->GroupDown(*this);
}

void TwwComboButton::GroupDown(TwwComboButton& sender) {
    // Only a sender of the same nonzero group affects this button.
    if (sender.groupIndex_ != groupIndex_ || groupIndex_ == 0) return;
    // Both down: this one gives way, and its action's Checked follows so action and button agree.
    if (sender.down_ && down_) {
        down_ = false;
        SetState(bsUp);
        if (TCustomAction* action = Action()) action->SetChecked(false);
    }
    // Every same-group notice also copies the sender's AllowAllUp, keeping the group on one
    // setting.
    allowAllUp_ = sender.allowAllUp_;
}

void TwwComboButton::Click() {
    // An OnClick handler takes precedence; the action runs only when there is none.
    if (!OnClick && Action()) Action()->Execute();
    else ControlOf::Click();
}

void TwwComboButton::SetAction(TCustomAction* action) {
    actionLink_.SetAction(action);
    // Assigning takes over the action's values at once; a null action leaves the button's values
    // as they are.
    if (action) ActionChange(false);
}

void TwwComboButton::ActionChange(bool checkDefaults) {
    TCustomAction* action = Action();
    if (!action) return;
    // With checkDefaults false every value is taken; with it true only values still at their
    // defaults (empty caption, enabled, not down) are overwritten.
    if (!checkDefaults || caption_.isEmpty()) SetCaption(action->Caption());
    if (!checkDefaults || Enabled()) SetEnabled(action->Enabled());
    // GroupIndex is taken whenever checkDefaults is true, and otherwise only when the button has
    // no group yet.
    if (checkDefaults || groupIndex_ == 0) SetGroupIndex(action->GroupIndex());
    if (!checkDefaults || !down_) SetDown(action->Checked());
    const TActionList* list = action->ActionList();
    const TImageList* images = list ? list->Images : nullptr;
    // The action's image becomes the glyph only when the button has none and the index lies inside
    // the action list's images.
    if (glyph_.IsEmpty() && images && action->ImageIndex() >= 0 && action->ImageIndex() < images->Count()) {
        TBitmap glyph;
        glyph.SetSize(images->Width(), images->Height());
        // Make keeps a strip with an alpha channel as it is; one without takes its bottom-left
        // pixel's colour as transparent, which is this fuchsia ground wherever the image leaves
        // that corner uncovered.
        glyph.Canvas().Brush().Color = clFuchsia;
        glyph.Canvas().FillRect({0, 0, images->Width(), images->Height()});
        images->Draw(glyph.Canvas(), 0, 0, action->ImageIndex());
        SetGlyph(glyph);
    }
    // The values just taken are the ones ActionChanged later compares the button's values against.
    actionLink_.Remember();
}

void TwwComboButtonActionLink::Remember() {
    const TCustomAction* action = Action();
    // Without an action the previously remembered values stay.
    if (!action) return;
    caption_ = action->Caption();
    checked_ = action->Checked();
    enabled_ = action->Enabled();
    groupIndex_ = action->GroupIndex();
}

void TwwComboButtonActionLink::ActionChanged() {
    const TCustomAction* action = Action();
    // A value the button has changed on its own no longer follows the action.
    if (button_.Caption() == caption_) button_.SetCaption(action->Caption());
    if (button_.Enabled() == enabled_) button_.SetEnabled(action->Enabled());
    if (button_.GroupIndex() == groupIndex_) button_.SetGroupIndex(action->GroupIndex());
    // An ungrouped button never latches (SetDown forces it up), so its Down is not compared.
    if (button_.GroupIndex() != 0 && button_.Down() == checked_) button_.SetDown(action->Checked());
    // The new values become the baseline for the next change.
    Remember();
}

void TwwComboButton::SetAllowAllUp(bool allow) {
    allowAllUp_ = allow;
    // Only siblings in the same nonzero group take the new value; GroupDown spreads it again
    // whenever one of them goes down.
    for (TwwComboButton* sibling : Siblings())
        if (sibling->groupIndex_ == groupIndex_ && groupIndex_ != 0) sibling->allowAllUp_ = allow;
}

void TwwComboButton::SetTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

void TwwComboButton::SetFlat(bool flat) {
    flat_ = flat;
    update();
}

void TwwComboButton::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TwwComboButton::SetState(TButtonState state) {
    // Repeated states cost no repaint, which matters as mouseMoveEvent sets the state on every
    // move.
    if (state_ == state) return;
    state_ = state;
    update();
}

void TwwComboButton::mousePressEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        // Only the left button on an enabled button starts a press.
        if (event->button() == Qt::LeftButton && isEnabled()) {
            // A latched button keeps its exclusive face while pressed.
            if (!down_) SetState(bsDown);
            tracking_ = true;
            // Paints at once rather than on a later pass of the event loop, so the pressed face
            // shows immediately.
            repaint();
        }
    });
}

void TwwComboButton::mouseMoveEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        if (tracking_) {
            const bool inside = rect().contains(event->position().toPoint());
            // While tracking, leaving the button shows it up and coming back shows it pressed; a
            // latched button keeps bsExclusive either way.
            SetState(inside ? (down_ ? bsExclusive : bsDown) : (down_ ? bsExclusive : bsUp));
        } else if (flat_) {
            // Hot tracking of flat buttons only; a disabled button never becomes hot.
            const bool hot = isEnabled() && rect().contains(event->position().toPoint());
            if (hot != hot_) {
                hot_ = hot;
                update();
            }
        }
    });
}

void TwwComboButton::mouseReleaseEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        // A release without a press on this button, or of another mouse button, is ignored.
        if (!tracking_ || event->button() != Qt::LeftButton) return;
        tracking_ = false;
        const bool inside = rect().contains(event->position().toPoint());
        // Only grouped buttons toggle; a latched one with AllowAllUp off stays down, as SetDown
        // refuses.
        if (inside && groupIndex_ > 0) {
            SetDown(!down_);
            if (down_) SetState(bsExclusive);
        }
        // An ungrouped button, or one that went or stayed up, shows up again.
        if (!down_) SetState(bsUp);
        // The pointer may have left during the press, so the hot state is taken afresh.
        hot_ = flat_ && isEnabled() && underMouse();
        update();
        // Example: release inside on an up button of group 1: it latches as bsExclusive, raises
        // its group mates, then clicks; a release outside only restores the face, with no click.
        if (inside) Click();
    });
}

void TwwComboButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers this event in place of the second press, so without forwarding it tracking would
    // not start; for a latched button nothing is tracked and the next release is ignored.
    ui::Dispatch(this, [&] {
        // A second press on a latched button is its double click; on any other a press.
        if (!down_) mousePressEvent(event);
    });
}

void TwwComboButton::enterEvent(QEnterEvent*) {
    ui::Dispatch(this, [&] {
        // A flat button becomes hot on entry only when no press is under way, here or on another
        // widget holding the mouse grab.
        if (flat_ && isEnabled() && !tracking_ && QWidget::mouseGrabber() == nullptr) {
            hot_ = true;
            update();
        }
    });
}

void TwwComboButton::leaveEvent(QEvent*) {
    ui::Dispatch(this, [&] {
        // While tracking, going cold is left to the release, which recomputes hot_ itself.
        if (flat_ && !tracking_ && hot_) {
            hot_ = false;
            update();
        }
    });
}

void TwwComboButton::changeEvent(QEvent* event) {
    ui::Dispatch(this, [&] {
        // Enabling restores the latched or up face; disabling shows bsDisabled.
        if (event->type() == QEvent::EnabledChange) SetState(isEnabled() ? (down_ ? bsExclusive : bsUp) : bsDisabled);
        // The disabled image is painted in palette colours, so a palette change drops the cached
        // images.
        if (event->type() == QEvent::PaletteChange) glyph_.Invalidate();
        QWidget::changeEvent(event);
    });
}

void TwwComboButton::paintEvent(QPaintEvent*) {
    ui::Dispatch(this, [this] {
        TCanvas canvas(this);
        // Paint is virtual, so a spin button's override draws here.
        Paint(canvas);
    });
}

void TwwComboButton::Paint(TCanvas& canvas) {
    const TRect client{0, 0, width(), height()};
    // Both the press face and the latched face count as pressed for the frame and the glyph shift.
    const bool pressed = state_ == bsDown || state_ == bsExclusive;
    QPainter& painter = canvas.Painter();
    QStyle* style = QApplication::style();
    if (ThemesEnabledFor(this)) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rect();
        if (pressed) option.state |= QStyle::State_Sunken;
        else option.state |= QStyle::State_Raised;
        if (hot_) option.state |= QStyle::State_MouseOver;
        // The ellipsis look draws the themed panel plus its own face and ignores glyph and
        // caption.
        if (EllipsisLook) {
            style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
            DrawEllipsisButtonFace(canvas, client, pressed, false, true, true);
            return;
        }
        // A flat themed button shows its panel only while pressed or hot.
        if (!flat_ || pressed || hot_) style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
        // A button with neither glyph nor caption shows the style's down arrow.
        if (glyph_.IsEmpty() && caption_.isEmpty())
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter);
        // Under themes the glyph is not shifted when pressed.
        DrawGlyphAndCaption(canvas, rect(), false);
        return;
    }
    if (flat_) {
        // A transparent flat button leaves whatever is under it.
        if (!transparent_) {
            canvas.Brush().Color = Color();
            canvas.FillRect(client);
        }
        // A flat button gets a one-pixel sunken or raised frame only while pressed or hot.
        if (pressed || hot_) {
            QStyleOptionFrame frame;
            frame.rect = rect();
            frame.lineWidth = 1;
            frame.state = pressed ? QStyle::State_Sunken : QStyle::State_Raised;
            style->drawPrimitive(QStyle::PE_Frame, &frame, &painter);
        }
    } else {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rect();
        option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
    }
    // A latched button away from the mouse shows a dithered highlight pattern inside a one-pixel
    // border.
    if (state_ == bsExclusive && !hot_) {
        canvas.Painter().fillRect(rect().adjusted(1, 1, -1, -1),
                                  QBrush(QApplication::palette().color(QPalette::Light), Qt::Dense4Pattern));
    }
    // Pressed content moves one pixel right and down.
    DrawGlyphAndCaption(canvas, rect(), pressed);
}

void TwwComboButton::DrawGlyphAndCaption(TCanvas& canvas, QRect rect, bool shifted) {
    if (shifted) rect.translate(1, 1);
    // A disabled button always asks for the disabled image, whatever its state.
    const QPixmap image = glyph_.ImageFor(isEnabled() ? state_ : bsDisabled);
    QPainter& painter = canvas.Painter();
    painter.setFont(font());
    // TextShowMnemonic measures the caption as drawn, with an ampersand marking the underlined
    // letter.
    const QSize textSize = caption_.isEmpty() ? QSize() : painter.fontMetrics().size(Qt::TextShowMnemonic, caption_);
    const QSize glyphSize = image.isNull() ? QSize() : image.size();
    TButtonLayout layout = layout_;
    // Right-to-left layouts swap glyph-left and glyph-right; top and bottom are kept.
    if (layoutDirection() == Qt::RightToLeft) {
        if (layout == blGlyphLeft) layout = blGlyphRight;
        else if (layout == blGlyphRight) layout = blGlyphLeft;
    }
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    const int total = horizontal ? rect.width() : rect.height();
    const int glyphExtent = horizontal ? glyphSize.width() : glyphSize.height();
    const int textExtent = horizontal ? textSize.width() : textSize.height();
    // Spacing only applies between two pieces; with just a glyph or just a caption it is 0.
    int spacing = (glyphExtent == 0 || textExtent == 0) ? 0 : spacing_;
    int margin = margin_;
    // Example: total 100, glyph 16, caption 40, margin and spacing both -1: both become 44/3 = 14,
    // glyph at 14 and caption at 44; with spacing 4 instead, margin is (100-16-40-4)/2 = 20.
    if (margin == -1) {
        if (spacing == -1) {
            margin = (total - glyphExtent - textExtent) / 3;
            spacing = margin;
        } else {
            margin = (total - glyphExtent - textExtent - spacing) / 2;
        }
    } else if (spacing == -1) {
        // Example: margin 4, spacing -1, total 100, glyph 16, caption 40: spacing (100-8-56)/2 =
        // 18.
        spacing = (total - margin * 2 - glyphExtent - textExtent) / 2;
    }
    // Positions along the layout axis, from the start edge.
    const bool glyphFirst = layout == blGlyphLeft || layout == blGlyphTop;
    // Glyph-last layouts count from the far edge: total 100, margin and spacing 14, glyph 16 and
    // caption 40 put the glyph at 70 and the caption at 16.
    const int glyphPos = glyphFirst ? margin : total - margin - glyphExtent;
    const int textPos =
        glyphFirst ? margin + glyphExtent + spacing : total - margin - glyphExtent - spacing - textExtent;
    // Across the layout axis both pieces are centred in the rectangle.
    auto place = [&](QSize size, int pos) {
        return horizontal ? QPoint(rect.left() + pos, rect.top() + (rect.height() - size.height()) / 2)
                          : QPoint(rect.left() + (rect.width() - size.width()) / 2, rect.top() + pos);
    };
    if (!image.isNull()) painter.drawPixmap(place(glyphSize, glyphPos), image);
    if (!caption_.isEmpty()) {
        // The caption colour follows the enabled state, from the button's own palette.
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(QRect(place(textSize, textPos), textSize), Qt::TextShowMnemonic, caption_);
    }
}

void TwwSpinControlButton::Paint(TCanvas& canvas) {
    // Only directions 0 and 1 under themes get the themed spin face; others draw as an ordinary
    // combo button.
    if (SpinDirection > 1 || !ThemesEnabledFor(this)) {
        TwwComboButton::Paint(canvas);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    const bool pressed = State() == bsDown || State() == bsExclusive;
    option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    QStyle* style = QApplication::style();
    QStyleOptionButton panel;
    panel.initFrom(this);
    panel.state = option.state;
    // The bevel panel goes under the arrow; no glyph or caption is drawn.
    style->drawPrimitive(QStyle::PE_PanelButtonBevel, &panel, &canvas.Painter());
    style->drawPrimitive(SpinDirection == 0 ? QStyle::PE_IndicatorSpinUp : QStyle::PE_IndicatorSpinDown, &option,
                         &canvas.Painter());
}

TBtnWinControl::TBtnWinControl(QWidget* parent, TControl* control) : ControlOf<QWidget>(parent), control_(control) {
    // The holder never takes focus, so typing stays in the edit.
    setFocusPolicy(Qt::NoFocus);
    // Set here so the holder does not take the cursor of its parent edit.
    setCursor(Qt::ArrowCursor);
}

void TBtnWinControl::leaveEvent(QEvent*) {
    ui::Dispatch(this, [this] {
        // Forwarded only when a handler is set.
        if (OnMouseLeave) OnMouseLeave();
    });
}

TBitmap DropDownGlyph() {
    QImage image(7, 4, QImage::Format_ARGB32);
    // Every pixel outside the arrow stays fully transparent.
    image.fill(Qt::transparent);
    // Row r runs from x = r to x = 6 - r: 7, 5, 3 and 1 pixels, a downward-pointing triangle.
    for (int row = 0; row < 4; ++row)
        for (int x = row; x < 7 - row; ++x) image.setPixelColor(x, row, Qt::black);
    TBitmap glyph;
    glyph.SetImage(image);
    return glyph;
}

// Read from the current style each call, so it follows a change of application style.
int VerticalScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
