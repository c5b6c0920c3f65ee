// Combo and list boxes over QComboBox and QListWidget.
#include "platform/ui/Lists.h"

#include "platform/rtl/CaseFold.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/KeyRouting.h"

#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace {

bool IsVerticalArrow(Word key) { return key == VK_UP || key == VK_DOWN; }

}  // namespace

// The line edit never adds its text as an item, and applying csDropDown through SetStyle makes the
// box editable and wires its edit. activated comes only from the user's pick, so code setting the
// index raises neither OnSelect nor OnChange.
TComboBox::TComboBox(QWidget* parent) : ControlOf<QComboBox>(parent) {
    setInsertPolicy(QComboBox::NoInsert);
    SetStyle(csDropDown);
    connect(this, &QComboBox::activated, this, [this] {
        ui::Dispatch(this, [this] {
            ui::Fire(OnSelect, this);
            ui::Fire(OnChange, this);
        });
    });
}

// Turning editable gives the box a line edit, and a later switch of style may give a new one, so
// wiredEdit_ lets each edit be wired only once. Owner-draw styles and csDropDownList stay
// uneditable. The length limit is applied again because a fresh edit does not carry it.
void TComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    setEditable(style == csDropDown || style == csSimple);
    if (QLineEdit* edit = lineEdit(); edit && edit != wiredEdit_) {
        wiredEdit_ = edit;
        ui::ForwardKeys(*edit, *this);
        connect(edit, &QLineEdit::textEdited, this,
                [this] { ui::Dispatch(this, [this] { ui::Fire(OnChange, this); }); });
    }
    SetMaxLength(maxLength_);
}

void TComboBox::SetMaxLength(int length) {
    maxLength_ = length;
    // A length of 0 or less means no limit and maps to 32767, the line edit's own default.
    if (QLineEdit* edit = lineEdit()) edit->setMaxLength(length > 0 ? length : 32767);
}

int TComboBox::WidthForItems() const {
    // Qt's own size hint is kept from before the items were added; the box's frame and arrow take what its text
    // field leaves of its width.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const int field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
    // For example, width 120, text field 90 and widest item 150 give 120 + 60 = 180. When every
    // item fits the field, the result is the current width.
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    return width() + std::max(0, widest - field);
}

void TComboBox::SetText(const QString& text) {
    // The first item of the text, letter case aside as the program compares names.
    int index = -1;
    // The loop stops at the first match. With no match the index becomes -1 and nothing is chosen,
    // while an editable box still shows the text as given, in its own case.
    for (int i = 0; i < count() && index < 0; ++i)
        if (rtl::SameTextFolded(itemText(i), text)) index = i;
    setCurrentIndex(index);
    if (isEditable()) setEditText(text);
}

// Up and Down step through the items in every style. Left and Right move the caret only when there
// is an edit, and Return and Escape are kept only while the list is open, so that they close it.
bool TComboBox::WantsKey(Word key, TShiftState) const {
    return IsVerticalArrow(key) || (isEditable() && (key == VK_LEFT || key == VK_RIGHT)) ||
           (droppedDown_ && (key == VK_RETURN || key == VK_ESCAPE));
}

void TComboBox::showPopup() {
    // OnDropDown runs before the list opens, so a handler can still fill or change the items it
    // will show.
    ui::Fire(OnDropDown, this);
    droppedDown_ = true;
    QComboBox::showPopup();
}

void TComboBox::hidePopup() {
    QComboBox::hidePopup();
    // The flag is cleared before OnCloseUp, so a handler reading DroppedDown sees the list closed.
    droppedDown_ = false;
    ui::Fire(OnCloseUp, this);
}

TListBox::TListBox(QWidget* parent) : ControlOf<QListWidget>(parent) {}

void TListBox::SetMultiSelect(bool multi) {
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// item returns null for an index out of range, which reads as not selected, just as SetSelected
// then does nothing.
bool TListBox::Selected(int index) const { return item(index) && item(index)->isSelected(); }

void TListBox::SetSelected(int index, bool selected) {
    if (QListWidgetItem* it = item(index)) it->setSelected(selected);
}

bool TListBox::WantsKey(Word key, TShiftState) const {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

// Making the strings checkable before any item is added gives every item a check box.
TCheckListBox::TCheckListBox(QWidget* parent) : TListBox(parent) { ItemStrings().SetCheckable(true); }

bool TCheckListBox::Checked(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked) {
    if (QListWidgetItem* it = item(index)) it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TCheckListBox::WantsKey(Word key, TShiftState shift) const {
    return key == VK_SPACE || TListBox::WantsKey(key, shift);
}
