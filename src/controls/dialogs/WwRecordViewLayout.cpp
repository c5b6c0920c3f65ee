// The record view window's making: which fields show, the control of each, and the column and rows layouts.
#include "controls/dialogs/WwDBNavigator.h"
#include "controls/dialogs/WwRecordViewControls.h"
#include "controls/dialogs/WwRecordViewDialog.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwCheckBox.h"
#include "controls/edit/WwDBCustomCombo.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwProps.h"
#include "controls/edit/WwWindows.h"
#include "controls/grid/WwControlTypeLines.h"
#include "controls/grid/WwSelectedList.h"
#include "controls/grid/Wwdblook.h"
#include "controls/richedit/WwDBRichEdit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// The dialog frame's thickness the OK/Cancel bar is measured by.
constexpr int kDialogFrame = 3;
// The default height of a panel, kept by the navigator's panel unless the navigator is flat.
constexpr int kPanelHeight = 41;
constexpr int kNavigatorButtonWidth = 25;

// A '~' in a title shows as a space.
QString LabelText(const QString& title) { return QString(title).replace(u'~', u' '); }

bool IsDateTimeField(const TField& field) {
    const TFieldType type = field.DataType();
    return type == ftDate || type == ftTime || type == ftDateTime;
}

// Used in the rows view to let memo, blob and graphic fields take a whole row with
// rvoMaximizeMemoWidth.
bool IsBlobField(const TField& field) {
    const TFieldType type = field.DataType();
    return type == ftBlob || type == ftMemo || type == ftGraphic;
}

template <class Control>
Control* Bound(Control* control, TDataSource* source, const QString& fieldName) {
    control->SetDataSource(source);
    control->SetDataField(fieldName);
    return control;
}

// The scroll bar's thickness in the widget's style, added to the width or height where a bar
// appears.
int ScrollThumb(const QWidget& widget) { return widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

}  // namespace

struct TwwRecordViewDialog::Entry {
    // Null for a Selected line naming no field of the dataset.
    TField* field = nullptr;
    // A display width in characters, turned into pixels by EstimatedWidth.
    int width = 0;
    QString title;
    bool readOnly = false;
};

struct TwwRecordViewDialog::Placed {
    TControl* control = nullptr;
    TLabel* label = nullptr;
    bool checkBox = false;
    // Takes a whole row in the rows view with rvoMaximizeMemoWidth.
    bool wide = false;
};

// Selected lines give the field, width, title and read-only flag; with no lines every dataset
// field shows with its own display width, label and read-only state.
std::vector<TwwRecordViewDialog::Entry> TwwRecordViewDialog::ShownEntries(TDataSet& dataSet) {
    using controls::SelectedPart;
    std::vector<Entry> entries;
    if (Selected.Count() > 0) {
        for (int i = 0; i < Selected.Count(); ++i) {
            const QString line = Selected[i];
            Entry entry;
            entry.field = dataSet.FindField(controls::SelectedLinePart(line, SelectedPart::Field));
            // A width that does not parse as a number becomes 0.
            entry.width = controls::SelectedLinePart(line, SelectedPart::Width).toInt();
            entry.title = controls::SelectedLinePart(line, SelectedPart::Title);
            entry.readOnly = controls::IsSelectedLineReadOnly(line);
            entries.push_back(entry);
        }
    } else {
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            TField* field = dataSet.Fields()[i];
            entries.push_back({field, field->DisplayWidth(), field->DisplayLabel(), field->ReadOnly()});
        }
    }
    std::vector<Entry> shown;
    for (Entry& entry : entries) {
        if (entry.field) {
            // A field the dataset will not write stays read-only whatever the list says.
            entry.readOnly = entry.readOnly || entry.field->ReadOnly();
            // The hide options apply only to found fields; null entries always stay, and the rows
            // view treats them as row breaks.
            if (entry.readOnly && Options.Contains(rvoHideReadOnly)) continue;
            if (entry.field->Calculated() && Options.Contains(rvoHideCalculated)) continue;
        }
        shown.push_back(entry);
    }
    return shown;
}

bool TwwRecordViewDialog::IsCheckBoxField(const TField& field, QString& checked, QString& unchecked) const {
    if (!Options.Contains(rvoUseCustomControls)) return false;
    // The dataset's own control-type list replaces ControlType when ControlInfoInDataset is set
    // and the dataset has one.
    const TStrings* lines = &ControlType;
    if (ControlInfoInDataset)
        if (const TStrings* own = GetControlTypeProp(field.DataSet())) lines = own;
    return controls::GetCheckBoxValues(*lines, field.FieldName(), checked, unchecked);
}

int TwwRecordViewDialog::EstimatedWidth(int displayWidth) const {
    // One '0' per character plus one spare, plus 3 pixels. For example, a 7-pixel digit and a
    // display width of 10 give 7 * 11 + 3 = 80. This needs form_ to exist.
    return QFontMetrics(form_->Widget().font()).horizontalAdvance(QLatin1Char('0')) * (displayWidth + 1) + 3;
}

int TwwRecordViewDialog::AvailableWidth() const {
    // labelColumn_ must already be set by the layout. For example, client width 342, label column
    // 100 and no right margin leave 222.
    return form_->ClientWidth() - labelColumn_ - Margin.RightOffset - 20;
}

void TwwRecordViewDialog::ApplyWidthRules(TControl& control, const Entry& entry, int available, bool rows) {
    int width = control.Width();
    // rvoShortenEditBox caps the width at the available room and rvoConsistentEditWidth raises it
    // to that room; with both set the width becomes exactly the room.
    if (Options.Contains(rvoShortenEditBox)) width = std::min(width, available);
    if (Options.Contains(rvoConsistentEditWidth)) width = std::max(width, available);
    // In rows, the control is at least as wide as its label text, so the next field does not
    // overlap the label.
    if (rows && Options.Contains(rvoSetControlMinWidth))
        width = std::max(width, QFontMetrics(LabelFont.ToQFont()).horizontalAdvance(LabelText(entry.title)) + 1);
    control.SetWidth(width);
}

TwwRecordViewDialog::Placed TwwRecordViewDialog::CreateFieldControls(const Entry& entry) {
    TwwRecordViewForm& form = *form_;
    TField& field = *entry.field;
    bool accept = true;
    DoBeforeCreateControl(form, field, accept);
    // A refused field gets no control and no label, and nothing is added to controls_ or labels_.
    if (!accept) return {};

    QWidget* parent = form.Fields;
    TDataSource* source = DataSource();
    const QString name = field.FieldName();
    const bool readOnly = entry.readOnly;
    const bool calculated = field.Calculated();
    Placed placed;
    QString checked, unchecked;
    // Check boxes come first, then a control borrowed from the owner form, and last a control made
    // for the field's type.
    if (IsCheckBoxField(field, checked, unchecked)) {
        auto* box = Bound(new TwwCheckBox(parent), source, name);
        box->SetCaption(QString());
        box->SetValueChecked(checked);
        box->SetValueUnchecked(unchecked);
        box->SetWidth(17);
        box->SetHeight(std::max(17, box->Widget().sizeHint().height()));
        if (readOnly || calculated) box->SetTabStop(false);
        if (readOnly) box->SetReadOnly(true);
        placed.control = box;
        placed.checkBox = true;
        // Check boxes get a TwwLabel, which draws its focus frame while the box has the focus.
        placed.label = new TwwLabel(parent);
    } else if (TControl* borrowed = BorrowControl(field)) {
        const bool rich = dynamic_cast<TwwCustomRichEdit*>(borrowed) != nullptr;
        int width = EstimatedWidth(entry.width);
        // A borrowed rich edit in the column view takes the whole available width.
        if (rich && Style == rvsVertical) width = AvailableWidth();
        if (Options.Contains(rvoSetControlMinWidth))
            width = std::max(width, QFontMetrics(LabelFont.ToQFont()).horizontalAdvance(LabelText(entry.title)) + 1);
        borrowed->SetWidth(width);
        if (Style == rvsVertical) ApplyWidthRules(*borrowed, entry, AvailableWidth(), false);
        placed.control = borrowed;
        placed.wide = rich;
        placed.label = new TLabel(parent);
    } else {
        // Only the column view uses the available width; the rows view applies its own row limit
        // later.
        const int available = Style == rvsVertical ? AvailableWidth() : 0;
        TControl* control;
        int width = EstimatedWidth(entry.width);
        if (IsDateTimeField(field) && Options.Contains(rvoUseDateTimePicker)) {
            auto* picker = Bound(new TwwDBDateTimePicker(parent), source, name);
            // The picker's drop-down button adds to the text width.
            width += picker->ButtonWidth();
            control = picker;
        } else if (IsRichTextField(field, true)) {
            control = Bound(new TwwDBRichEdit(parent), source, name);
        } else if (field.DataType() == ftMemo && EditFrame.Enabled()) {
            // The dialog's frame belongs to no control: it is in effect when enabled.
            auto* memo = Bound(new TwwDBEditMemo(parent), source, name);
            // With Enter as Tab the memo does not take returns, so Enter moves the focus.
            if (Options.Contains(rvoEnterToTab)) memo->SetWantReturns(false);
            control = memo;
        } else if (field.DataType() == ftMemo) {
            auto* memo = Bound(new TwwDBMemo(parent), source, name);
            if (Options.Contains(rvoEnterToTab)) memo->SetWantReturns(false);
            control = memo;
        } else if (field.DataType() == ftGraphic) {
            control = Bound(new TDBImage(parent), source, name);
        } else {
            auto* edit = Bound(new TwwDBEdit(parent), source, name);
            // The length limit is applied only when there is no edit mask.
            if (field.DataType() == ftString && field.EditMask().isEmpty()) edit->SetMaxLength(field.Size());
            control = edit;
        }
        // Calculated fields are tinted and skipped by Tab but stay enabled; only read-only ones
        // are disabled.
        if (readOnly || calculated) {
            control->SetColor(ReadOnlyColor);
            control->SetTabStop(false);
        }
        if (readOnly) control->SetEnabled(false);
        const bool singleLine = IsSingleLineControl(*control);
        // A one-line control keeps at least its size hint; any other control is the font's line
        // height times LinesPerMemoControl plus 8. For example, 16 * 2 + 8 = 40.
        const int height = singleLine ? std::max(control->Height(), control->Widget().sizeHint().height())
                                      : QFontMetrics(form.Widget().font()).height() * LinesPerMemoControl + 8;
        control->SetWidth(width);
        control->SetHeight(height);
        if (auto* edit = dynamic_cast<TwwDBCustomEdit*>(control)) {
            const TStrings* masks = &PictureMasks;
            // The dataset's own picture-mask list replaces PictureMasks when
            // PictureMaskFromDataSet is set and the dataset has one.
            if (PictureMaskFromDataSet)
                if (const TStrings* own = GetPictureMasksProp(field.DataSet())) masks = own;
            QString mask;
            bool autoFill = true, flag = true;
            GetFieldPictureMask(*masks, name, mask, autoFill, flag);
            // The mask found here is set on the edit with the dataset lookup turned off, so the
            // edit keeps this mask.
            edit->Picture().PictureMaskFromDataSet = false;
            edit->Picture().SetPictureMask(mask);
            edit->Picture().SetAutoFill(autoFill);
            edit->Picture().SetAllowInvalidExit(false);
        }
        if (Style == rvsVertical) ApplyWidthRules(*control, entry, available, false);
        placed.control = control;
        placed.wide = !IsSingleLineControl(*control);
        placed.label = new TLabel(parent);
    }
    TLabel& label = *placed.label;
    label.Font().Assign(LabelFont);
    label.SetCaption(LabelText(entry.title));
    // The label's focus control is what TwwLabel checks when it draws its frame.
    label.SetFocusControl(placed.control);
    label.SetTransparent(ControlOptions.Contains(rvcTransparentLabels));
    controls_.push_back(placed.control);
    labels_.push_back(placed.label);
    return placed;
}

TControl* TwwRecordViewDialog::BorrowControl(TField& field) {
    // Borrowing only happens with rvoUseCustomControls.
    if (!Options.Contains(rvoUseCustomControls)) return nullptr;
    const TForm* owner = FindOwnerForm(this);
    TControl* control = nullptr;
    if (!owner || !FindFieldEditControl(this, *owner, field, control)) return nullptr;
    QWidget& widget = control->Widget();
    // The parent, geometry and visibility are recorded before anything changes, so
    // ReturnBorrowedControls can restore them.
    const TwwCustomControlItem item{&widget, widget.parentWidget(), widget.geometry(),
                                    widget.isVisibleTo(widget.parentWidget())};
    // Bound before it moves: a control the field cannot be given to stays on its form as it was.
    TDataSource* formerSource = GetDataSourceProp(control);
    if (!SetDataSourceProp(control, DataSource())) return nullptr;
    if (!SetDataFieldProp(control, field.FieldName())) {
        // The control is bound back to its former source when the field name is refused.
        SetDataSourceProp(control, formerSource);
        return nullptr;
    }
    // Only a control that was bound successfully is recorded, so only moved controls are returned.
    borrowed_.push_back(item);
    // A lookup combo on a field of its own shows the record's value, found while it is still shown on its form.
    if (auto* combo = dynamic_cast<TwwDBCustomLookupCombo*>(control); combo && !field.Calculated() && !field.Lookup())
        combo->LoadFromCurrentRecord();
    // Without a frame of its own the control keeps a plain border in the window.
    if (auto* edit = dynamic_cast<TwwCustomMaskEdit*>(control); !edit || !edit->Frame().Enabled())
        SetBorderStyleProp(control, true);
    // The control moves into the window's fields; BuildWindow's layout then sets its place.
    widget.setParent(form_->Fields);
    control->Show();
    return control;
}

void TwwRecordViewDialog::ReturnBorrowedControls() {
    for (const TwwCustomControlItem& item : borrowed_) {
        // Controls that were destroyed, or that no longer sit inside the window's fields, are left
        // where they are.
        if (!item.control || (form_ && !form_->Fields->isAncestorOf(item.control))) continue;
        item.control->hide();
        // A parent that went away leaves the control to the dialog's owner form.
        QWidget* parent = item.parent;
        if (!parent)
            if (TForm* owner = FindOwnerForm(this)) parent = owner->ClientArea();
        item.control->setParent(parent);
        item.control->setGeometry(item.bounds);
        item.control->setVisible(item.visible);
    }
    // Emptied so that a second call, or the next BuildWindow, starts with no controls to return.
    borrowed_.clear();
}

void TwwRecordViewDialog::AfterCreate(TField& field, TControl& control, TLabel& label) {
    TwwEditFrame* frame = nullptr;
    // Only mask edits, rich edits and check boxes have a frame; other controls skip EditFrame and
    // the OnSetControlEffects handler.
    if (auto* edit = dynamic_cast<TwwCustomMaskEdit*>(&control)) frame = &edit->Frame();
    else if (auto* rich = dynamic_cast<TwwCustomRichEdit*>(&control)) frame = &rich->Frame();
    else if (auto* box = dynamic_cast<TwwCustomCheckBox*>(&control)) frame = &box->Frame();
    TwwButtonEffects* buttonEffects = nullptr;
    // Only combos get the transparent and flat button options.
    if (auto* combo = dynamic_cast<TwwDBCustomCombo*>(&control)) buttonEffects = &combo->ButtonEffects();
    if (buttonEffects) {
        buttonEffects->SetTransparent(ControlOptions.Contains(rvcTransparentButtons));
        buttonEffects->SetFlat(ControlOptions.Contains(rvcFlatButtons));
    }
    if (frame) {
        frame->Assign(EditFrame);
        DoSetControlEffects(*form_, field, control, *frame, buttonEffects);
    }
    // The OnAfterCreateControl handler runs for every control, framed or not.
    DoAfterCreateControl(*form_, field, control);
    if (Style == rvsHorizontal && Options.Contains(rvoLabelsBeneathControl)) {
        // With labels beneath controls in the rows view, the control moves up to the label's row
        // and the label goes under it.
        control.SetTop(label.Top());
        label.SetTop(control.Top() + control.Height() + EditSpacing.HorizontalView.BetweenLabelEdit - 1);
    }
}

void TwwRecordViewDialog::BuildWindow() {
    auto* form = new TwwRecordViewForm(nullptr, *this);
    form_ = form;
    form->SetBorderStyle(BorderStyle);
    form->SetCaption(Caption);
    form->Font().Assign(Font);
    // Key preview lets the form's KeyDown see keys before the focused control, which Ctrl+Enter
    // needs.
    form->SetKeyPreview(true);
    form->OnShow = [this](QObject*) { DialogFormShow(); };
    form->OnClose = [this](QObject*, TCloseAction& action) { DialogFormClose(action); };
    form->OnCloseQuery = [this](QObject*, bool& canClose) { DialogFormCloseQuery(canClose); };
    // State from an earlier run is cleared before new controls are collected.
    controls_.clear();
    labels_.clear();
    borrowed_.clear();
    navigatorParent_ = nullptr;

    if (!Options.Contains(rvoHideNavigator)) {
        form->TopPanel = new TPanel(form);
        form->TopPanel->SetAlign(alTop);
        form->TopPanel->SetHeight(kPanelHeight);
        TwwDBNavigator* navigator = navigator_;
        if (navigator) {
            // The navigator's former parent is kept so the navigator can go back there when the
            // window closes.
            navigatorParent_ = navigator->Widget().parentWidget();
            navigator->Widget().setParent(&form->TopPanel->Widget());
            navigator->Show();
        } else {
            navigator = new TwwDBNavigator(&form->TopPanel->Widget());
            navigator->SetAutosizeStyle(asNone);
            navigator->SetShowHint(true);
            navigator->SetFlat(NavigatorFlat);
            navigator->SetVisibleStyles(NavigatorButtons);
            // The width is 25 pixels per visible button; for example, 14 buttons make 350.
            navigator->SetWidth(navigator->Buttons().VisibleCount() * kNavigatorButtonWidth);
        }
        navigator->SetBounds(8, 8, navigator->Width(), 25);
        navigator->SetDataSource(DataSource());
        // A flat navigator sits 1 pixel from the top and the panel shrinks to fit it; otherwise
        // the panel keeps 41.
        if (navigator->Flat()) {
            navigator->SetTop(1);
            form->TopPanel->SetHeight(navigator->Height() + 2);
        }
        form->Navigator = navigator;
    }
    if (OKCancelOptions.Contains(rvokShowOKCancel)) {
        form->OKCancelPanel = new TPanel(form);
        form->OKCancelPanel->SetName(QStringLiteral("UserPanel"));
        form->OKCancelPanel->SetAlign(alBottom);
        for (const TwwDialogButtonKind kind : {dbkOK, dbkCancel}) {
            TButton* button = CreateDialogButton(*form, kind);
            button->Widget().setParent(&form->OKCancelPanel->Widget());
            button->SetTabStop(false);
            // The buttons close nothing themselves; their clicks go through CloseWithOK and
            // CloseWithCancel, and Escape is handled by DialogKey.
            button->SetModalResult(mrNone);
            button->SetCancel(false);
            button->SetTop(kDialogFrame + 5);
            button->Show();
            (kind == dbkOK ? form->OKButton : form->CancelButton) = button;
        }
        form->OKButton->SetName(QStringLiteral("OKBtn"));
        form->CancelButton->SetName(QStringLiteral("CancelBtn"));
        // OK is the default button only when Enter is not turned into Tab.
        form->OKButton->SetDefault(!Options.Contains(rvoEnterToTab));
        form->OKButton->OnClick = [this](QObject*) { CloseWithOK(); };
        form->CancelButton->OnClick = [this](QObject*) { CloseWithCancel(); };
        // For example, a 25-high button makes the panel 2 * 3 + 25 + 10 = 41.
        form->OKCancelPanel->SetHeight(2 * kDialogFrame + form->OKButton->Height() + 10);
    }
    form->RecordPanel = new TPanel(form);
    form->RecordPanel->SetName(QStringLiteral("RecordPanel"));
    form->RecordPanel->SetBevelOuter(bvLowered);
    form->RecordPanel->SetBorderWidth(4);
    form->RecordPanel->SetAlign(alClient);
    form->ScrollBox = new TScrollBox(&form->RecordPanel->Widget());
    form->ScrollBox->SetAlign(alClient);
    form->ScrollBox->setFrameShape(QFrame::NoFrame);
    // The scroll box does not resize Fields; SetWindowSize sizes it, and the scroll bars appear
    // when it is larger than the view.
    form->ScrollBox->setWidgetResizable(false);
    form->Fields = new QWidget;
    form->Fields->setObjectName(QStringLiteral("Fields"));
    form->ScrollBox->setWidget(form->Fields);

    if (Style == rvsVertical) LayoutColumn();
    else LayoutRows();
    // Values loaded during layout must not count as typing in the close question.
    for (TControl* control : controls_) MarkNotModified(*control);

    const TRect work = Screen->WorkAreaRect();
    const int frameWidth = form->frameGeometry().width() - form->width();
    const int frameHeight = form->frameGeometry().height() - form->height();
    // FormPosition values of 1 or more are used as they are; anything else centres the window on
    // the work area. For example, a 1920-wide area, a 400-wide window and a 16-pixel frame give a
    // left of 752.
    const int left = FormPosition.Left >= 1 ? FormPosition.Left
                                            : work.Left + (work.Right - work.Left - form->width() - frameWidth) / 2;
    const int top = FormPosition.Top >= 1 ? FormPosition.Top
                                          : work.Top + (work.Bottom - work.Top - form->height() - frameHeight) / 2;
    form->move(left, top);
    form->SetPosition(poDesigned);
    if (form->Navigator) form->Navigator->SetWidth(form->ClientWidth() - 10);
    // The handler runs only while the window exists.
    form->OnResize = [this](QObject*) {
        if (form_) DialogFormResize();
    };
    // The first resize places OK and Cancel and applies the consistent edit width.
    DialogFormResize();
}

void TwwRecordViewDialog::SetWindowSize(int width, int top, int lastRowStep) {
    TwwRecordViewForm& form = *form_;
    const TRect work = Screen->WorkAreaRect();
    const int thumb = ScrollThumb(form.Widget());
    // The window's client area: the bars above and below the fields, the record panel's edges and the fields.
    const int topPanel = form.TopPanel ? form.TopPanel->Height() : 0;
    const int bottomPanel = form.OKCancelPanel ? form.OKCancelPanel->Height() : 0;
    // For example, a 27-high navigator panel, 300 pixels of fields and a 41-high button panel give
    // 27 + 300 + 41 + 13 = 381.
    desiredHeight_ = topPanel + top + bottomPanel + 13;
    int clientHeight = FormPosition.Height >= 1 ? std::min(FormPosition.Height, desiredHeight_) : desiredHeight_;
    // Room for the title bar and edges of the window, which the work area must hold too.
    const int maxHeight = work.Bottom - work.Top - 12 - 32;
    clientHeight = std::min(clientHeight, maxHeight);
    // A window shorter than its fields shows a vertical scroll bar, so the width grows by the
    // bar's thickness.
    const bool vertical = clientHeight < desiredHeight_;
    if (vertical) width += thumb;
    const int maxWidth = work.Right - work.Left - Margin.RightOffset - 14;
    // A window too wide for the work area is narrowed and shows a horizontal bar, so it gets the
    // bar's height as long as the work area holds it.
    if (width > maxWidth) {
        width = maxWidth;
        clientHeight = std::min(clientHeight + thumb, maxHeight);
    }
    form.SetClientWidth(width);
    form.SetClientHeight(clientHeight);

    int contentWidth = 0;
    // The fields' width is the farthest right edge of any control or label.
    for (size_t i = 0; i < controls_.size(); ++i)
        contentWidth = std::max(
            {contentWidth, controls_[i]->Left() + controls_[i]->Width(), labels_[i]->Left() + labels_[i]->Width()});
    form.Fields->resize(contentWidth + Margin.RightOffset, top);
    // One scroll step moves about one row.
    form.ScrollBox->verticalScrollBar()->setSingleStep(std::max(1, lastRowStep));
}

int TwwRecordViewDialog::AutomaticWidth(int contentWidth, int minimum) const {
    // For example, content 300 with a minimum of 191 and no set width gives 300, unless the work
    // area is narrower.
    const int width = FormPosition.Width < 1 ? std::max(contentWidth, minimum) : std::max(FormPosition.Width, minimum);
    const TRect work = Screen->WorkAreaRect();
    return std::min(width, work.Right - work.Left - Margin.RightOffset - 14);
}

int TwwRecordViewDialog::MinimumWidth() const {
    const TwwRecordViewForm& form = *form_;
    int minimum = 0;
    // The navigator's width plus the right margin plus 14.
    if (form.Navigator) minimum = form.Navigator->Width() + Margin.RightOffset + 14;
    // The OK and Cancel buttons side by side.
    if (form.OKButton) minimum = std::max(minimum, form.OKButton->Width() + form.CancelButton->Width() + 41);
    return minimum;
}

void TwwRecordViewDialog::SetMenuWhenItHasItems() {
    // A menu with no items is not shown.
    if (Menu && Menu->Items()->Count() > 0) form_->SetMenu(Menu);
}

void TwwRecordViewDialog::LayoutColumn() {
    TwwRecordViewForm& form = *form_;
    TDataSet& dataSet = *GetPrimaryDataSet();
    const std::vector<Entry> entries = ShownEntries(dataSet);
    const QFontMetrics labelMetrics(LabelFont.ToQFont());
    int top = Margin.TopOffset;
    int labelWidth = 0;
    int widest = 0;
    // The first pass measures the widest label and edit, because labelColumn_ must be fixed before
    // any control is made.
    for (const Entry& entry : entries) {
        if (!entry.field) continue;
        labelWidth = std::max(labelWidth, labelMetrics.horizontalAdvance(LabelText(entry.title)));
        widest = std::max(widest, EstimatedWidth(entry.width));
    }
    // A pixel of slack: a right-aligned text measured to the pixel must not lose its first one.
    labelWidth += 2;
    labelColumn_ = Margin.LeftOffset + labelWidth + EditSpacing.VerticalView.BetweenLabelEdit;
    // The content width is the label column, the widest estimated edit, the margins and some
    // slack, and it is at least the navigator or button row.
    const int width = AutomaticWidth(6 + labelColumn_ + widest + Margin.RightOffset + 14, MinimumWidth());
    // The client width is set before the controls are made, because AvailableWidth reads it.
    form.SetClientWidth(width);

    int lastHeight = 0;
    for (const Entry& entry : entries) {
        if (!entry.field) continue;
        const Placed placed = CreateFieldControls(entry);
        if (!placed.control) continue;
        TLabel& label = *placed.label;
        label.SetAutoSize(false);
        label.SetAlignment(taRightJustify);
        // Labels are right-aligned to the label column, 4 pixels below the row top, or 1 for a
        // check box.
        label.SetBounds(Margin.LeftOffset, top + (placed.checkBox ? 1 : 4), labelWidth, labelMetrics.height());
        TControl& control = *placed.control;
        control.SetLeft(labelColumn_);
        control.SetTop(top);
        AfterCreate(*entry.field, control, label);
        // The width rules are applied again after the frame and the handlers, which can change the
        // width; check boxes keep their fixed width.
        if (!placed.checkBox) ApplyWidthRules(control, entry, AvailableWidth(), false);
        // A label taller than its control (a check box) still keeps the rows apart.
        const int rowHeight = std::max(control.Height(), label.Top() - top + label.Height());
        top += rowHeight + EditSpacing.VerticalView.BetweenRow;
        lastHeight = rowHeight;
    }
    SetMenuWhenItHasItems();
    // The last row's trailing gap is replaced by the bottom margin. For example, top 8, two
    // 21-high rows and a gap of 4 end at 8 + 25 + 25 + bottom margin - 4.
    top += Margin.BottomOffset - EditSpacing.VerticalView.BetweenRow;
    SetWindowSize(width, top, EditSpacing.VerticalView.BetweenRow + lastHeight);
}

void TwwRecordViewDialog::LayoutRows() {
    TwwRecordViewForm& form = *form_;
    const TwwHorzEditSpacing& spacing = EditSpacing.HorizontalView;
    TDataSet& dataSet = *GetPrimaryDataSet();
    const std::vector<Entry> entries = ShownEntries(dataSet);
    const QFontMetrics labelMetrics(LabelFont.ToQFont());
    int top = Margin.TopOffset;
    int widest = 0;
    for (const Entry& entry : entries)
        if (entry.field) widest = std::max(widest, EstimatedWidth(entry.width));
    // In rows the label sits above its control, so controls start at the left margin.
    labelColumn_ = Margin.LeftOffset;
    int width = AutomaticWidth(6 + labelColumn_ + widest + Margin.RightOffset + 14, MinimumWidth());
    // An automatic width is at least 400 in the rows view.
    if (FormPosition.Width < 1) width = std::max(width, 400);
    form.SetClientWidth(width);
    // The room one row's controls can take.
    const int rowLimit = width - 6 - labelColumn_ - Margin.RightOffset - 20;

    int x = 0;
    int rowHeight = 0;
    int labelHeight = 0;
    int widestRow = 0;
    // Moves past the current row's labels and controls. labelHeight keeps its largest value across
    // rows.
    const auto newRow = [&] {
        x = 0;
        top += spacing.BetweenLabelEdit + spacing.BetweenRow + rowHeight + labelHeight;
        rowHeight = 0;
    };
    for (const Entry& entry : entries) {
        if (!entry.field) {
            // A Selected line with no field ends a row that has anything in it.
            if (x > 0) newRow();
            continue;
        }
        const bool wide = Options.Contains(rvoMaximizeMemoWidth) && IsBlobField(*entry.field);
        // A wide blob estimates the whole row, so it starts a row of its own unless it is first.
        const int estimate = wide ? rowLimit : EstimatedWidth(entry.width);
        const int labelWidth = labelMetrics.horizontalAdvance(LabelText(entry.title)) + 2;
        // A field wraps when it would pass the row limit. For example, x 200, an estimate of 80
        // and a gap of 8 fit in a limit of 360.
        if (x > 0 && rowLimit < std::max(estimate, spacing.LabelIndent + labelWidth) + spacing.BetweenEditsInRow + x)
            newRow();
        const Placed placed = CreateFieldControls(entry);
        if (!placed.control) continue;
        TLabel& label = *placed.label;
        label.SetAutoSize(false);
        label.SetAlignment(taLeftJustify);
        label.SetBounds(Margin.LeftOffset + x + spacing.LabelIndent, top, labelWidth, labelMetrics.height());
        labelHeight = std::max(labelHeight, label.Height());
        TControl& control = *placed.control;
        control.SetLeft(labelColumn_ + x);
        control.SetTop(top + spacing.BetweenLabelEdit + label.Height());
        // A wide memo starts at the row's left edge and spans the row limit, or the widest
        // estimate when that is larger.
        if (placed.wide && Options.Contains(rvoMaximizeMemoWidth)) {
            control.SetLeft(labelColumn_);
            control.SetWidth(std::max(widest, rowLimit));
        }
        if (!placed.checkBox) ApplyWidthRules(control, entry, rowLimit, true);
        AfterCreate(*entry.field, control, label);
        // The width rules are applied again after the frame and the handlers, as in the column
        // view.
        if (!placed.checkBox) ApplyWidthRules(control, entry, rowLimit, true);
        // A check box after other fields in its row stretches to the row's height.
        if (placed.checkBox && rowHeight > 0) control.SetHeight(rowHeight);
        rowHeight = std::max(rowHeight, control.Height());
        // The next field starts after whichever is wider, the control or its indented label, plus
        // the gap.
        x = std::max(control.Width(), labelWidth + spacing.LabelIndent) + x + spacing.BetweenEditsInRow;
        widestRow = std::max(widestRow, x);
    }
    SetMenuWhenItHasItems();
    // The last row's labels, controls and the bottom margin.
    top += spacing.BetweenLabelEdit + rowHeight + labelHeight + Margin.BottomOffset;
    const int desiredWidth = labelColumn_ + 6 + widestRow + Margin.RightOffset + 14;
    const TRect work = Screen->WorkAreaRect();
    // When the widest row fits the work area, the window takes that width, though never less than
    // the button or navigator row, in place of the earlier width.
    if (desiredWidth <= work.Right - work.Left - Margin.RightOffset - 14)
        width = std::max(desiredWidth, MinimumWidth());
    SetWindowSize(width, top, rowHeight + spacing.BetweenRow);
}
