// The library's check box: its state, values, keys, mouse and the field link.
#include "controls/edit/WwCheckBox.h"

#include "controls/edit/WwController.h"
#include "controls/edit/WwWindows.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/CaseFold.h"
#include "platform/ui/Dispatch.h"

#include <QMetaObject>
#include <QMouseEvent>

namespace {

// Whether the text equals one of the ";"-separated alternatives, in any case as the user means it (a Turkish
// "HAYIR" is "Hayır").
bool IsOneOf(const QString& text, const QString& alternatives) {
    // The text is compared, case-folded, with each alternative separated by ";".
    for (const QString& alternative : alternatives.split(u';'))
        if (rtl::SameTextFolded(text, alternative)) return true;
    return false;
}

// When a value is written back, the first alternative is the one stored.
QString FirstOf(const QString& alternatives) { return alternatives.section(u';', 0, 0); }

// The state cycles from unchecked to checked to grayed (when allowed), then back to unchecked. The
// final return covers values outside the three states.
TCheckBoxState NextState(TCheckBoxState state, bool allowGrayed) {
    switch (state) {
        case cbUnchecked: return cbChecked;
        case cbChecked: return allowGrayed ? cbGrayed : cbUnchecked;
        case cbGrayed: return cbUnchecked;
    }
    return cbUnchecked;
}

}  // namespace

// Each indent setter repaints the owning control, if it has one.
void TwwWinButtonIndents::Set(int& member, int value) {
    member = value;
    if (control_) control_->Invalidate();
}

// All four indents are copied before a single repaint.
void TwwWinButtonIndents::Assign(const TwwWinButtonIndents& source) {
    buttonX_ = source.buttonX_;
    buttonY_ = source.buttonY_;
    textX_ = source.textX_;
    textY_ = source.textY_;
    if (control_) control_->Invalidate();
}

// With strong focus the box takes focus by tab and by click. WA_Hover lets it repaint on hover.
TwwCustomCheckBox::TwwCustomCheckBox(QWidget* parent) : ControlOf<QWidget>(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

TwwCustomCheckBox::~TwwCustomCheckBox() {
    // Detaches this box from its controller before it goes away.
    if (controller_) AssignController(controller_, nullptr, this);
}

void TwwCustomCheckBox::SetController(TwwController* controller) {
    if (controller == controller_) return;
    AssignController(controller_, controller, this);
    // The frame settings are copied from the new controller, so later controller changes do not
    // reach this box until it is set again.
    if (controller_) frame_.Assign(controller_->Frame);
    update();
}

void TwwCustomCheckBox::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

// SetState fires Click, while LoadState does not. Data loading uses LoadState, so reading a field
// never counts as a user click.
void TwwCustomCheckBox::SetState(TCheckBoxState state) {
    if (state == state_) return;
    LoadState(state);
    Click();
}

void TwwCustomCheckBox::LoadState(TCheckBoxState state) {
    if (state == state_) return;
    state_ = state;
    StateChanged();
}

void TwwCustomCheckBox::StateChanged() {
    // A dynamic caption follows the state. A grayed box gets an empty caption.
    if (dynamicCaption_)
        caption_ = state_ == cbChecked     ? GetDisplayValueChecked()
                   : state_ == cbUnchecked ? GetDisplayValueUnchecked()
                                           : QString();
    update();
}

void TwwCustomCheckBox::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    update();
}

void TwwCustomCheckBox::SetAlwaysTransparent(bool value) {
    alwaysTransparent_ = value;
    update();
}

void TwwCustomCheckBox::SetDisableThemes(bool value) {
    disableThemes_ = value;
    update();
}

void TwwCustomCheckBox::SetDynamicCaption(bool value) {
    dynamicCaption_ = value;
    update();
}

void TwwCustomCheckBox::SetValueChecked(const QString& value) {
    valueChecked_ = value;
    // After the value changes, DataChange runs so the state can be read again against the new
    // values.
    DataChange();
}

void TwwCustomCheckBox::SetValueUnchecked(const QString& value) {
    valueUnchecked_ = value;
    DataChange();
}

QString TwwCustomCheckBox::GetDisplayValueChecked() const {
    // An empty display value falls back to the stored value.
    return DisplayValueChecked.isEmpty() ? valueChecked_ : DisplayValueChecked;
}

QString TwwCustomCheckBox::GetDisplayValueUnchecked() const {
    return DisplayValueUnchecked.isEmpty() ? valueUnchecked_ : DisplayValueUnchecked;
}

QString TwwCustomCheckBox::GetDisplayText() const {
    // When painted in a grid with a dynamic caption, the text follows the data state rather than
    // the caption.
    if (dynamicCaption_ && IsPaintingInGrid(this)) {
        switch (GetDataState()) {
            case cbChecked: return GetDisplayValueChecked();
            case cbUnchecked: return GetDisplayValueUnchecked();
            case cbGrayed: return QString();
        }
    }
    return caption_;
}

bool TwwCustomCheckBox::IsMouseOver(bool testBox) const {
    // mouseOver_ is set by MouseEnter, so this still reports true between an enter and a leave.
    // With testBox the cursor must also be on the grown box.
    if (!underMouse() && !mouseOver_) return false;
    return !testBox || InGrownBox(mapFromGlobal(QCursor::pos()));
}

bool TwwCustomCheckBox::InGrownBox(QPoint point) const {
    const TRect box = GetButtonRect();
    // The grown box is 3 pixels larger on every side. Right and Bottom are exclusive.
    return point.x() >= box.Left - 3 && point.x() < box.Right + 3 && point.y() >= box.Top - 3 &&
           point.y() < box.Bottom + 3;
}

TRect TwwCustomCheckBox::GetButtonRect() const {
    const int size = 13;
    int offset = GetButtonOffset() + indents_.ButtonX() + 1;
    if (IsInGrid(this)) ++offset;
    // When a left border is drawn, the box stays at least 3 pixels from the edge.
    if (frame_.Enabled() && frame_.UsedBorders(hasFocus()).Contains(efLeftBorder)) offset = std::max(offset, 3);
    // Right-justified text puts the box on the left. Otherwise the box sits offset from the right
    // edge, 2 pixels further in.
    const int centreX = GetAlignment() == taRightJustify ? offset + size / 2 : ClientWidth() - offset - size / 2 - 2;
    const int centreY = Height() / 2 + indents_.ButtonY();
    // The box spans from the centre - 6 up to the exclusive centre + 7, which is 13 pixels each
    // way.
    return {centreX - size / 2, centreY - size / 2, centreX + size / 2 + 1, centreY + size / 2 + 1};
}

void TwwCustomCheckBox::Toggle() {
    if (!ReadOnly()) SetState(NextState(state_, allowGrayed_));
}

// The box claims the space key for itself.
bool TwwCustomCheckBox::WantsKey(Word key, TShiftState shift) const {
    return key == VK_SPACE || TControl::WantsKey(key, shift);
}

void TwwCustomCheckBox::KeyDown(Word& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    // Space only marks the press here. The toggle waits for KeyUp, so a held, repeating key does
    // not toggle over and over.
    if (key == VK_SPACE) {
        spacePressed_ = true;
        update();
    } else if (key == VK_ESCAPE && IsInGrid(this) && !modified_) {
        // The grid takes Esc from an unchanged box as its own.
        auto* grid = FindControl(parentWidget());
        grid->SetFocus();
        grid->KeyDown(key, shift);
        // Clearing the key stops any further handling of the Esc the grid has already taken.
        key = 0;
    }
}

void TwwCustomCheckBox::KeyUp(Word& key, TShiftState shift) {
    TControl::KeyUp(key, shift);
    if (key == VK_SPACE && spacePressed_) {
        spacePressed_ = false;
        Toggle();
        update();
    }
}

void TwwCustomCheckBox::DoEnter() {
    // A space pressed before focus arrived must not toggle the box when it is released.
    spacePressed_ = false;
    TControl::DoEnter();
}

void TwwCustomCheckBox::mousePressEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        if (event->button() != Qt::LeftButton) return;
        mouseDown_ = true;
        if (!hasFocus()) SetFocus();
        update();
    });
}

void TwwCustomCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        if (event->button() != Qt::LeftButton) return;
        mouseDown_ = false;
        update();
        const QPoint point = event->position().toPoint();
        // In a grid cell only the box itself (with 3 pixels around it) takes the click.
        if (IsInGrid(this) ? InGrownBox(point) : rect().contains(point)) Toggle();
    });
}

void TwwCustomCheckBox::enterEvent(QEnterEvent*) {
    ui::Dispatch(this, [&] { MouseEnter(); });
}

void TwwCustomCheckBox::leaveEvent(QEvent*) {
    ui::Dispatch(this, [&] { MouseLeave(); });
}

void TwwCustomCheckBox::MouseEnter() {
    mouseOver_ = true;
    if (OnMouseEnter) OnMouseEnter(this);
    update();
}

void TwwCustomCheckBox::MouseLeave() {
    mouseOver_ = false;
    if (OnMouseLeave) OnMouseLeave(this);
    update();
}

void SetCheckBoxChecked(TwwCustomCheckBox& checkBox, bool checked) {
    if (checkBox.Checked() == checked) return;
    QWidget* parent = checkBox.parentWidget();
    // Checking a box inside a TwwDBGrid first asks the grid, by method name, to place its custom
    // edit, and only then toggles.
    if (checked && InheritsFromClassName(parent, QStringLiteral("TwwDBGrid")))
        QMetaObject::invokeMethod(parent, "PlaceCustomEdit");
    checkBox.Toggle();
}

TwwDBCustomCheckBox::TwwDBCustomCheckBox(QWidget* parent) : TwwCustomCheckBox(parent) {
    // Data and active changes reload the state, and UpdateData writes it back to the field.
    dataLink_.OnDataChange = [this] { DataChange(); };
    dataLink_.OnUpdateData = [this] { UpdateData(); };
    dataLink_.OnActiveChange = [this] { DataChange(); };
}

TwwDBCustomCheckBox::~TwwDBCustomCheckBox() {
    // With the callbacks cleared, the link no longer calls back into this box.
    dataLink_.OnDataChange = nullptr;
    dataLink_.OnUpdateData = nullptr;
    dataLink_.OnActiveChange = nullptr;
}

void TwwDBCustomCheckBox::SetDataSource(TDataSource* source) {
    dataLink_.SetDataSource(source);
    DataChange();
}

void TwwDBCustomCheckBox::SetDataField(const QString& name) {
    dataLink_.SetFieldName(name);
    DataChange();
}

TCheckBoxState TwwDBCustomCheckBox::GetDataState() const {
    const TField* field = GetField();
    // With no field, a bound box shows the null state, while an unbound box keeps its own state.
    if (!field) return Bound() ? NullAndBlankState : State();
    if (field->IsNull()) return NullAndBlankState;
    // Boolean fields are read directly. Other fields are matched by text against the alternatives,
    // and text matching neither list shows as null.
    if (field->DataType() == ftBoolean) return field->AsBoolean() ? cbChecked : cbUnchecked;
    const QString text = field->Text();
    if (IsOneOf(text, ValueChecked())) return cbChecked;
    if (IsOneOf(text, ValueUnchecked())) return cbUnchecked;
    return NullAndBlankState;
}

void TwwDBCustomCheckBox::DataChange() {
    LoadState(GetDataState());
    const TDataSet* dataSet = dataLink_.DataSet();
    // A record loaded while the dataset is browsing is unchanged, so the modified flag is cleared.
    if (dataSet && dataSet->State() == dsBrowse) SetModified(false);
}

void TwwDBCustomCheckBox::UpdateData() {
    TField* field = GetField();
    if (!field) return;
    // Grayed stores null. Otherwise a boolean field stores a boolean, and any other field stores
    // the first alternative for the state.
    if (State() == cbGrayed) field->Clear();
    else if (field->DataType() == ftBoolean) field->SetAsBoolean(Checked());
    else field->SetEditText(FirstOf(Checked() ? ValueChecked() : ValueUnchecked()));
}

void TwwDBCustomCheckBox::Toggle() {
    if (!Bound()) {
        TwwCustomCheckBox::Toggle();
        return;
    }
    // A bound box changes only once the dataset enters edit. If that fails, the state stays as it
    // is.
    if (!dataLink_.Edit()) return;
    SetState(NextState(State(), AllowGrayed()));
    dataLink_.Modified();
    SetModified(true);
}

void TwwDBCustomCheckBox::KeyPress(QChar& key) {
    TwwCustomCheckBox::KeyPress(key);
    if (!Bound()) return;
    // Backspace or space starts editing the record. Esc discards the link's pending change and the
    // modified flag.
    if (key == QChar(VK_BACK) || key == QChar(u' ')) {
        dataLink_.Edit();
    } else if (key == QChar(VK_ESCAPE)) {
        dataLink_.Reset();
        SetModified(false);
    }
}

void TwwDBCustomCheckBox::DoEnter() {
    TwwCustomCheckBox::DoEnter();
    if (GetField()) SetModified(false);
}

void TwwDBCustomCheckBox::DoExit() {
    if (Bound()) {
        try {
            // The record is written when focus leaves. If that throws, focus returns and the base
            // DoExit is skipped.
            dataLink_.UpdateRecord();
        } catch (...) {
            // The box keeps the focus until its value can be written.
            SetFocus();
            throw;
        }
    }
    TwwCustomCheckBox::DoExit();
}
