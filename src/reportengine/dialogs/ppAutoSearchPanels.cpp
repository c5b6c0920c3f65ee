// The auto-search panels: layout by the operator, checking of entries, and storing them in the criterion.
#include "reportengine/dialogs/ppAutoSearchPanels.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/WrittenDates.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Shape.h"
#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"

#include <QStyle>
#include <algorithm>

namespace {

// Marks are 5 pixels wide and 7 high, drawn as circles in the bounds.
constexpr int kMarkWidth = 5;
constexpr int kMarkHeight = 7;

// Blank and not-blank need no value, so their panels hide the entry and skip its check.
bool IsBlankOperator(TppSearchOperatorType op) { return op == soBlank || op == soNotBlank; }

TShape* NewMark(QWidget* parent, TColor colour) {
    auto* mark = new TShape(parent);
    mark->SetCircle(true);
    mark->Pen().Color = colour;
    mark->Brush().Color = colour;
    mark->SetBounds(0, 0, kMarkWidth, kMarkHeight);
    return mark;
}

TLabel* NewLabel(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = new TLabel(parent);
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

TEdit* NewEdit(QWidget* parent, int left, int top, int width) {
    auto* edit = new TEdit(parent);
    // At least 21 pixels high, or taller when the style's hint for the font asks for more.
    edit->SetBounds(left, top, width, std::max(21, edit->sizeHint().height()));
    return edit;
}

int RightOf(const QWidget& widget) { return widget.x() + widget.width(); }
int BottomOf(const QWidget& widget) { return widget.y() + widget.height(); }

// The mark beside a control, at its top.
void PlaceBeside(QWidget& mark, const QWidget& control, int gap) { mark.move(RightOf(control) + gap, control.y()); }

}  // namespace

// Returns an empty string when the text is acceptable, otherwise the message to show. Empty text
// fails only for a mandatory field. Thousand separators are removed before numbers are parsed, so
// with ',' as the separator "1,234" is read as 1234.
QString CheckAutoSearchEntry(const QString& text, const TppAutoSearchField& field) {
    if (text.isEmpty()) return field.Mandatory() ? EngineText(61) : QString();
    const QString number = RemoveCharFromText(FormatSettings.ThousandSeparator, text);
    TDateTime date = 0;
    double real = 0;
    int whole = 0;
    switch (field.DataType()) {
        // Only the first character counts, in upper case: "yes" passes as Y, and "x" fails.
        case dtBoolean: return QStringLiteral("01FNTY").contains(text.at(0).toUpper()) ? QString() : EngineText(60);
        // What the program wrote by the user's patterns passes too, as the field's values read it back.
        case dtDate: return rtl::TryReadWrittenDate(text, date) ? QString() : text + QLatin1Char(' ') + EngineText(56);
        case dtTime: return rtl::TryReadWrittenTime(text, date) ? QString() : text + QLatin1Char(' ') + EngineText(57);
        case dtDateTime:
            return rtl::TryReadWrittenDateTime(text, date) ? QString() : text + QLatin1Char(' ') + EngineText(58);
        case dtInteger:
        // The integer check uses the separator-free copy but reports the text as typed. For
        // example, "12a" gives "12a " followed by text 59.
        case dtLongint: return TryStrToInt(number, whole) ? QString() : text + QLatin1Char(' ') + EngineText(59);
        case dtSingle:
        case dtDouble:
        case dtExtended:
        case dtCurrency: return TryStrToFloat(number, real) ? QString() : text + QLatin1Char(' ') + EngineText(59);
        // Other data types are not checked and always pass.
        default: return QString();
    }
}

// ---- TppAutoSearchPanel

TppAutoSearchPanel::TppAutoSearchPanel(QWidget* parent, TppAutoSearchField& field)
    : TPanel(parent),
      field_(field),
      showAll_(new TCheckBox(this)),
      sentenceLabel_(new TLabel(this)),
      fieldLabel_(new TLabel(this)),
      operatorLabel_(new TLabel(this)),
      errorMark_(NewMark(this, clRed)),
      errorLabel_(new TLabel(this)),
      mandatoryMark_(NewMark(this, clBlack)) {
    showAll_->SetName(QStringLiteral("ShowAll"));
    sentenceLabel_->SetName(QStringLiteral("Sentence"));
    fieldLabel_->SetName(QStringLiteral("FieldAlias"));
    operatorLabel_->SetName(QStringLiteral("Operator"));
    errorMark_->SetName(QStringLiteral("ErrorMark"));
    errorLabel_->SetName(QStringLiteral("Error"));
    mandatoryMark_->SetName(QStringLiteral("MandatoryMark"));
    // Clicking the panel over an entry's area unticks show-all, but only while it is ticked, that
    // is while the entries are disabled.
    OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int x, int y) {
        if (ShowAllTicked() && IsOverEntry(QPoint(x, y))) ClickOnPanel();
    };
}

// A hidden show-all box, as on mandatory fields, counts as unticked even if it was checked before.
bool TppAutoSearchPanel::ShowAllTicked() const { return showAll_->Visible() && showAll_->Checked(); }

// The caption is formatted with the field alias. For mandatory fields the box is hidden and its
// checked state is not loaded from the field.
void TppAutoSearchPanel::CreateControls(bool first) {
    showAll_->SetCaption(EngineTextFormat(1033, {field_.FieldAlias()}));
    showAll_->SetBounds(8, 5, Width(), showAll_->sizeHint().height());
    showAll_->SetVisible(!field_.Mandatory());
    if (!field_.Mandatory()) showAll_->SetChecked(field_.ShowAllValues());
    showAll_->OnClick = [this](QObject*) { ShowAllClicked(); };

    // Stores in the field whether it opens its container, and uses the matching sentence text (54
    // or 55).
    field_.FirstCriteria = first;
    sentenceLabel_->SetCaption(EngineText(first ? 54 : 55));
    // The sentence, alias and operator labels form one line at y 29, each 5 pixels right of the
    // one before.
    sentenceLabel_->move(8, 29);
    fieldLabel_->SetCaption(field_.FieldAlias());
    fieldLabel_->Font().SetColor(clBlue);
    fieldLabel_->move(RightOf(*sentenceLabel_) + 5, 29);
    operatorLabel_->SetCaption(field_.OperatorText());
    operatorLabel_->move(RightOf(*fieldLabel_) + 5, 29);
    errorMark_->SetVisible(false);
    errorLabel_->Font().SetColor(clRed);
    errorLabel_->SetVisible(false);
}

void TppAutoSearchPanel::PlaceShowAll(const QWidget& entry) {
    // Show-all goes 5 pixels under the entry, at least as wide as the entry. The panel height only
    // grows: an entry ending at 47 and a 17-high box give 47 + 5 + 17 + 4 = 73.
    showAll_->SetBounds(entry.x(), BottomOf(entry) + 5, std::max(entry.width(), showAll_->sizeHint().width()),
                        showAll_->sizeHint().height());
    panelHeight_ = std::max(panelHeight_, BottomOf(*showAll_) + 4);
    SetHeight(panelHeight_);
}

void TppAutoSearchPanel::OrderTabs() {
    QWidget* previous = nullptr;
    // The tab chain runs through the entry controls in order and then to show-all.
    std::vector<QWidget*> order = EntryControls();
    order.push_back(showAll_);
    for (QWidget* control : order) {
        if (previous) QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void TppAutoSearchPanel::SetEntryEnabled(bool enabled) {
    // The sentence labels are greyed together with the entries; show-all itself stays enabled.
    for (TLabel* label : {sentenceLabel_, fieldLabel_, operatorLabel_}) label->SetEnabled(enabled);
    for (QWidget* control : EntryControls()) control->setEnabled(enabled);
}

void TppAutoSearchPanel::UpdateEnabled() { SetEntryEnabled(!ShowAllTicked()); }

void TppAutoSearchPanel::ShowAllClicked() {
    // Enables or disables the entries to match the box, then focuses the entry; FocusEntry does
    // nothing if the entry is disabled.
    UpdateEnabled();
    FocusEntry();
}

bool TppAutoSearchPanel::IsOverEntry(QPoint point) const {
    const std::vector<QWidget*> entries = EntryControls();
    return std::any_of(entries.begin(), entries.end(), [&](const QWidget* control) {
        const QRect area = control->geometry();
        // The bounds are inclusive of one pixel past the right and bottom edges: right() + 1
        // equals left + width.
        return point.x() >= area.left() && point.x() <= area.right() + 1 && point.y() >= area.top() &&
               point.y() <= area.bottom() + 1;
    });
}

void TppAutoSearchPanel::ClickOnPanel() { showAll_->SetChecked(false); }

// An empty error hides the label and the mark. The mark is still moved 3 pixels right of the given
// entry and raised above it.
void TppAutoSearchPanel::ShowError(const QString& error, const QWidget& entry, QPoint labelAt) {
    errorLabel_->SetCaption(error);
    errorLabel_->move(labelAt);
    errorLabel_->SetVisible(!error.isEmpty());
    PlaceBeside(*errorMark_, entry, 3);
    errorMark_->SetVisible(!error.isEmpty());
    errorMark_->BringToFront();
}

// ---- TppSimpleSearchPanel

bool TppSimpleSearchPanel::Blank() const { return IsBlankOperator(Field().SearchOperator()); }

void TppSimpleSearchPanel::CreateControls(bool first) {
    TppAutoSearchPanel::CreateControls(first);
    // The entry is 273 wide at y 26, 5 pixels right of the operator label, level with the labels
    // at y 29.
    edit_ = NewEdit(this, RightOf(OperatorLabel()) + 5, 26, 273);
    edit_->SetName(QStringLiteral("Entry"));
    edit_->SetText(Field().SearchExpression());
    edit_->OnKeyUp = [this](QObject*, Word& key, TShiftState) {
        // While show-all is visible, typing ticks it when the entry is empty and unticks it
        // otherwise. Releasing Tab is ignored, so tabbing into the entry leaves the box alone.
        if (key != VK_TAB && ShowAll().Visible()) ShowAll().SetChecked(edit_->Text().isEmpty());
    };
    // Errors are shown above the entry, at y 8, in line with its text.
    ErrorLabel().move(edit_->x() + 4, 8);
    PlaceShowAll(*edit_);
    // Blank operators need no value, so the entry is hidden and the operator text gets a full
    // stop.
    if (Blank()) {
        edit_->SetVisible(false);
        OperatorLabel().SetCaption(OperatorLabel().text() + QLatin1Char('.'));
        // Without an entry the box stands below the sentence.
        ShowAll().move(SentenceLabel().x(), ShowAll().y());
        ShowAll().SetWidth(ShowAll().sizeHint().width());
    }
    PlaceBeside(MandatoryMark(), *edit_, 3);
    MandatoryMark().SetVisible(Field().Mandatory());
    // The width is taken from the entry even when it is hidden; RequiredWidth measures blank
    // panels by the operator label instead.
    SetWidth(RightOf(*edit_) + 5);
}

std::vector<QWidget*> TppSimpleSearchPanel::EntryControls() const { return {edit_}; }

int TppSimpleSearchPanel::RequiredWidth() const {
    // Twenty pixels beyond the rightmost of the entry (or the operator label when blank) and
    // show-all. An entry ending at 400 gives 420 unless show-all reaches further.
    return std::max(RightOf(Blank() ? static_cast<const QWidget&>(OperatorLabel()) : *edit_), RightOf(ShowAll())) + 20;
}

void TppSimpleSearchPanel::FocusEntry() {
    // A disabled or hidden entry cannot take focus, so nothing happens.
    if (!edit_->isEnabled() || !edit_->isVisible()) return;
    edit_->SetFocus();
    edit_->SelectAll();
}

bool TppSimpleSearchPanel::Validate() {
    // A ticked show-all or a blank operator skips the check. Only a passing entry stores the
    // expression and the show-all state in the field.
    const QString error = ShowAllTicked() || Blank() ? QString() : CheckAutoSearchEntry(edit_->Text(), Field());
    ShowError(error, *edit_, QPoint(edit_->x() + 4, 8));
    if (!error.isEmpty()) return false;
    Field().SetSearchExpression(edit_->Text());
    Field().SetShowAllValues(ShowAllTicked());
    return true;
}

// ---- TppBetweenSearchPanel

void TppBetweenSearchPanel::CreateControls(bool first) {
    // Reuses the simple layout, then narrows the entry to 150 and adds "and" and a second 150-wide
    // entry 10 pixels to the right.
    TppSimpleSearchPanel::CreateControls(first);
    Edit().SetWidth(150);
    andLabel_ = NewLabel(this, EngineText(62), RightOf(Edit()) + 10, 29);
    andLabel_->SetName(QStringLiteral("And"));
    secondEdit_ = NewEdit(this, RightOf(*andLabel_) + 10, 26, 150);
    secondEdit_->SetName(QStringLiteral("SecondEntry"));
    // The expression is split at the comma: "1,5" gives "1" and "5". A missing piece becomes empty
    // through value().
    const QStringList pieces = SplitCommaText(Field().SearchExpression());
    Edit().SetText(pieces.value(0));
    secondEdit_->SetText(pieces.value(1));
    // The second entry uses the first entry's key handler, which tests the first entry's text.
    secondEdit_->OnKeyUp = Edit().OnKeyUp;
    PlaceBeside(ErrorMark(), *secondEdit_, 5);
    secondMandatoryMark_ = NewMark(this, clBlack);
    secondMandatoryMark_->SetName(QStringLiteral("SecondMandatoryMark"));
    PlaceBeside(*secondMandatoryMark_, *secondEdit_, 3);
    secondMandatoryMark_->SetVisible(Field().Mandatory());
    PlaceBeside(MandatoryMark(), Edit(), 3);
    PlaceShowAll(Edit());
    SetWidth(RightOf(*secondEdit_) + 5);
}

std::vector<QWidget*> TppBetweenSearchPanel::EntryControls() const { return {&Edit(), andLabel_, secondEdit_}; }

int TppBetweenSearchPanel::RequiredWidth() const { return std::max(RightOf(*secondEdit_), RightOf(ShowAll())) + 20; }

bool TppBetweenSearchPanel::Validate() {
    const bool showAll = ShowAllTicked();
    // The show-all state is stored and old errors are cleared first. With show-all ticked, the
    // entries are not checked and the expression is left as it was.
    Field().SetShowAllValues(showAll);
    ShowError(QString(), Edit(), QPoint());
    if (showAll) return true;
    // The entries are checked in order, and only the first failure is shown.
    for (TEdit* edit : {&Edit(), secondEdit_}) {
        const QString error = CheckAutoSearchEntry(edit->Text(), Field());
        if (error.isEmpty()) continue;
        ShowError(error, *edit, QPoint(edit->x() + 4, 8));
        return false;
    }
    const bool both = !Edit().Text().isEmpty() && !secondEdit_->Text().isEmpty();
    // The expression is stored only when both ends are filled. With one end empty on an optional
    // field, for example "1" and "", it is stored as empty.
    Field().SetSearchExpression(both ? Edit().Text() + QLatin1Char(',') + secondEdit_->Text() : QString());
    return true;
}

// ---- TppInListSearchPanel

void TppInListSearchPanel::CreateControls(bool first) {
    TppSimpleSearchPanel::CreateControls(first);
    TEdit& edit = Edit();
    // The entry moves below the sentence at y 53 and starts empty; the values themselves live in
    // the list.
    edit.SetBounds(SentenceLabel().x(), 53, 200, edit.height());
    edit.SetText(QString());
    ErrorLabel().move(edit.x() + 4, BottomOf(edit) + 4);
    PlaceBeside(ErrorMark(), edit, 5);
    OperatorLabel().SetCaption(OperatorLabel().text() + QLatin1Char(':'));
    const auto button = [this](int text, int left, int top) {
        auto* b = new TButton(this);
        b->SetName(text == 63 ? QStringLiteral("AddToList") : QStringLiteral("RemoveFromList"));
        b->SetCaption(EngineText(text));
        // The caption whole between the style's bevels, which the toolkit's own hint may leave short.
        const int bevels = 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        // The width is at least 95 pixels, the size hint, and the caption plus both button
        // margins.
        const int width = std::max({95, b->sizeHint().width(), b->fontMetrics().horizontalAdvance(b->text()) + bevels});
        b->SetBounds(left, top, width, std::max(25, b->sizeHint().height()));
        return b;
    };
    addButton_ = button(63, RightOf(edit) + 15, 53);
    // Remove sits at least 7 pixels under Add and no higher than y 85. Both buttons then take the
    // wider of their two widths.
    removeButton_ = button(64, addButton_->x(), std::max(85, BottomOf(*addButton_) + 7));
    const int buttonWidth = std::max(addButton_->width(), removeButton_->width());
    addButton_->SetWidth(buttonWidth);
    removeButton_->SetWidth(buttonWidth);
    addButton_->OnClick = [this](QObject*) { AddClick(); };
    removeButton_->OnClick = [this](QObject*) { RemoveClick(); };
    list_ = new TListBox(this);
    list_->SetName(QStringLiteral("Values"));
    // The list stands 10 pixels right of whichever reaches further, the buttons or the operator
    // label.
    list_->SetBounds(std::max(RightOf(*addButton_), RightOf(OperatorLabel())) + 10, 26, 200, 131);
    for (const QString& piece : SplitCommaText(Field().SearchExpression())) list_->Items().Add(piece);
    PlaceBeside(MandatoryMark(), *list_, 3);
    // Sets a floor of 183. PlaceShowAll only raises it, to the list's bottom at 157 plus 5, the
    // box height and 4.
    SetPanelHeight(183);
    PlaceShowAll(*list_);
    SetWidth(RightOf(*list_) + 5);
}

std::vector<QWidget*> TppInListSearchPanel::EntryControls() const {
    return {&Edit(), addButton_, removeButton_, list_};
}

int TppInListSearchPanel::RequiredWidth() const { return std::max(RightOf(*list_), RightOf(ShowAll())) + 20; }

void TppInListSearchPanel::AddClick() {
    const QString entry = Edit().Text();
    // An empty entry is neither checked nor added. An invalid entry shows its error under the
    // entry.
    const QString error = entry.isEmpty() ? QString() : CheckAutoSearchEntry(entry, Field());
    ShowError(error, Edit(), QPoint(Edit().x() + 4, BottomOf(Edit()) + 4));
    if (error.isEmpty() && !entry.isEmpty()) {
        bool listed = false;
        // A value already listed, compared ignoring case, is not added twice. A new one becomes
        // the selected item.
        for (int i = 0; i < list_->Items().Count() && !listed; ++i)
            listed = TextEqualsIgnoreCase(list_->Items()[i], entry);
        if (!listed) {
            list_->Items().Add(entry);
            list_->SetItemIndex(list_->Items().Count() - 1);
        }
    }
    // The entry is cleared and refocused in every case, also after an error.
    Edit().Clear();
    Edit().SetFocus();
}

void TppInListSearchPanel::RemoveClick() {
    const int index = list_->ItemIndex();
    if (index < 0) return;
    list_->Items().Delete(index);
    // Selection stays at the same position, or moves to the new last item. Emptying the list gives
    // min(0, -1) = -1, meaning no selection.
    list_->SetItemIndex(std::min(index, list_->Items().Count() - 1));
    list_->SetFocus();
}

bool TppInListSearchPanel::Validate() {
    const bool showAll = ShowAllTicked();
    // A mandatory field with an empty list fails and shows text 61 under the list; show-all is
    // hidden for mandatory fields.
    if (Field().Mandatory() && list_->Items().Count() == 0) {
        ShowError(EngineText(61), *list_, QPoint(list_->x() + 4, BottomOf(*list_) + 4));
        return false;
    }
    ShowError(QString(), *list_, QPoint());
    QStringList items;
    for (int i = 0; i < list_->Items().Count(); ++i) items << list_->Items()[i];
    // The list is stored comma-joined, so items A and B give "A,B".
    Field().SetSearchExpression(items.join(QLatin1Char(',')));
    Field().SetShowAllValues(showAll);
    return !(Field().Mandatory() && items.isEmpty() && !showAll);
}
