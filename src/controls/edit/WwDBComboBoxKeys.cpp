// The combo box's keys: stepping through items, keys handed to the open list, its incremental search,
// clearing with Delete, the history on Enter and on leaving.
#include "controls/edit/WwDBComboBox.h"

#include "controls/edit/WwParsing.h"
#include "controls/edit/WwValueChecks.h"
#include "controls/edit/WwWindows.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Dispatch.h"

namespace {

// Typed characters of an owner-drawn box's search belong together while they come this close.
constexpr quint32 kSearchPauseMs = 1500;

}  // namespace

// While the list is open, Enter and Escape are claimed by this control. Every other key, and these
// two when the list is closed, are left to the base class to decide.
bool TwwDBCustomComboBox::WantsKey(Word key, TShiftState shift) const {
    if (listShowing_ && (key == VK_RETURN || key == VK_ESCAPE)) return true;
    return TwwDBCustomCombo::WantsKey(key, shift);
}

// Clamps the index into the list's range. With 5 items, 7 becomes 4 and -3 becomes 0. A missing or
// empty list is left alone.
void TwwDBCustomComboBox::SelectInList(int index) {
    if (!list_ || list_->Count() == 0) return;
    list_->SetItemIndex(qBound(0, index, list_->Count() - 1));
}

// Nothing changes if the list has no selection, or if a bound field is not in edit mode. Otherwise
// the picked item becomes the text, itemIndex_ follows it, and the text is selected only when it
// can be edited.
void TwwDBCustomComboBox::CopySelectionToText() {
    const int selected = list_->ItemIndex();
    if (selected < 0) return;
    if (Field() && !IsEditing()) return;
    setText(list_->Item(selected));
    itemIndex_ = selected;
    SetModified(true);
    if (IsTextEditable()) SelectAll();
}

void TwwDBCustomComboBox::KeyDown(Word& key, TShiftState shift) {
    const bool alt = shift.Contains(ssAlt);
    if (listShowing_) {
        // A page is one less than DropDownCount, but at least 1. DropDownCount 8 gives a step of
        // 7, and 1 gives 1.
        const int page = qMax(1, DropDownCount - 1);
        int step = 0;
        if ((key == VK_UP || key == VK_DOWN) && !shift.Contains(ssShift) && !alt) step = key == VK_UP ? -1 : 1;
        else if (key == VK_PRIOR || key == VK_NEXT) step = key == VK_PRIOR ? -page : page;
        if (step != 0) {
            if (Field() && !IsEditing()) EnsureEditMode();
            const int current = list_->ItemIndex();
            // With nothing selected, a forward step starts at the first item and a backward step
            // at the last. Otherwise SelectInList clamps: from item 2, PageUp with a page of 7
            // gives -5, which lands on 0.
            SelectInList(current < 0 ? (step > 0 ? 0 : list_->Count() - 1) : current + step);
            CopySelectionToText();
            // Zeroing the key consumes it, so the base KeyDown never sees the arrow or page key.
            key = 0;
            return;
        }
        // Tab closes the open list, then goes on through the checks below.
        if (key == VK_TAB) CloseUp(true);
    }
    // Enter records the current text in the history whenever the history is enabled, whether or
    // not the list is open.
    if (key == VK_RETURN && history_.Enabled) AddHistoryItem(Text(), true);
    // openedByTyping_ is true only for the duration of this DropDown call. Backspace, Delete and
    // Alt combinations never open the list.
    if (AutoDropDown && IsEditingKey(key) && key != VK_BACK && key != VK_DELETE && !alt && !listShowing_) {
        openedByTyping_ = true;
        DropDown();
        openedByTyping_ = false;
    }
    // In a list-only box with ShowMatchText, Delete, Backspace and Ctrl+X are always consumed.
    // They clear the item only when AllowClearKey is set and the whole text is selected.
    if (ShowMatchText && style_ == csDropDownList &&
        (key == VK_DELETE || key == VK_BACK || (key == 'X' && shift.Contains(ssCtrl)))) {
        if (AllowClearKey && SelLength() == Text().length()) {
            if (Field()) EnsureEditMode();
            SetItemIndex(-1);
            SetModified(true);
        }
        key = 0;
        return;
    }
    if (!listShowing_ && !IsInGrid(this) && (key == VK_DOWN || key == VK_UP) && !alt) {
        EnsureList();
        if (itemsChanged_ || list_->Count() == 0) RebuildList();
        if (Field()) EnsureEditMode();
        if (!Field() || IsEditing()) {
            const int current = ItemIndex();
            // Down from -1 gives 0, and Up from -1 also gives 0. Up from 0 gives -1, and Down past
            // the last item is out of range, so the item stays put. The box is still marked
            // modified in that case.
            const int next = key == VK_DOWN ? current + 1 : (current < 0 ? 0 : current - 1);
            if (next >= 0 && next < list_->Count()) SetItemIndex(next);
            SetModified(true);
            SelectAll();
        }
        // The plain control's KeyDown is called, skipping the combo base, and the key is then
        // consumed.
        TControl::KeyDown(key, shift);
        key = 0;
        return;
    }
    // Only the first editing key after the list opens forces edit mode; the flag is cleared at
    // once.
    if (listShowing_ && firstKeyAfterDropDown_ && (style_ != csDropDown || AutoDropDown) && IsEditingKey(key)) {
        firstKeyAfterDropDown_ = false;
        EnsureEditMode();
    }
    TwwDBCustomCombo::KeyDown(key, shift);
}

void TwwDBCustomComboBox::KeyPress(QChar& key) {
    EnsureList();
    if (itemsChanged_ || list_->Count() == 0) RebuildList();
    const bool printable = IsPrintableChar(key);
    const bool backspace = key == u'\b';
    // Backspace or character 0x18 with the list open is searched only in a list-only box, and is
    // always swallowed.
    if (listShowing_ && (backspace || key == QChar(0x18))) {
        if (style_ == csDropDownList) SearchList(key);
        key = QChar();
        return;
    }
    if (listShowing_ && printable) SearchList(key);
    // A completion that took the key ends the press here.
    if (ShowMatchText && printable && CompleteTypedText(key)) {
        key = QChar();
        return;
    }
    // With the list closed and text that cannot be edited, a printable key jumps to the next item
    // that begins with it.
    if (!listShowing_ && !IsTextEditable() && printable && list_->Count() > 0) {
        const int count = list_->Count();
        const int start = ItemIndex();
        for (int k = 1; k <= count; ++k) {
            // The search starts after the current item and wraps. With 4 items and start 2, the
            // order is 3, 0, 1, 2, so the current item is tried last. Start -1 gives 0 through 3.
            const int i = (start + k + count) % count;
            if (rtl::StartsWithFolded(list_->Item(i), key)) {
                if (Field()) EnsureEditMode();
                if (!Field() || IsEditing()) {
                    SetItemIndex(i);
                    SetModified(true);
                }
                break;
            }
        }
        // List-only and owner-drawn boxes swallow the key. Otherwise it still goes on to the edit.
        if (style_ == csDropDownList || IsOwnerDraw()) {
            key = QChar();
            return;
        }
    }
    const bool autoFillDate = AutoFillDate;
    // When mapList_ is set, AutoFillDate is off for the base KeyPress. It is restored afterwards,
    // even if that call throws.
    if (mapList_) AutoFillDate = false;
    const int caretBefore = SelStart();
    try {
        TwwDBCustomCombo::KeyPress(key);
    } catch (...) {
        AutoFillDate = autoFillDate;
        throw;
    }
    AutoFillDate = autoFillDate;
    // Browsing a field whose stored text differs from the one shown, the edit's handling may have put the
    // caret at the start.
    if (Field() && DataSource() && DataSource()->State() == dsBrowse && Field()->AsString() != Field()->DisplayText() &&
        SelStart() == 0 && caretBefore != 0)
        setCursorPosition(caretBefore);
    // A carriage return is dropped only after the base has handled it.
    if (key == u'\r') key = QChar();
}

bool TwwDBCustomComboBox::CompleteTypedText(QChar key) {
    const QString text = Text();
    const int start = SelStart();
    const int end = start + SelLength();
    QString candidate = text;
    // The candidate is the text with the selection replaced by the key. For "ap" with the caret at
    // the end, 'p' gives "app". If the candidate equals the text, the key is not taken.
    candidate.replace(start, end - start, QString(key));
    if (candidate == text) return false;
    // Only a character typed at the end of the text completes it.
    int match = -1;
    const int count = list_->Count();
    // The search begins just past the MRU history entries and wraps, so those entries are tried
    // last. With 10 items and 3 MRU, the order is 3 to 9, then 0 to 2. qMin keeps the start inside
    // the list.
    const int first = history_.Enabled ? qMin(history_.MRUCount(), count) : 0;
    if (end == text.length())
        for (int k = 0; k < count && match < 0; ++k) {
            const int i = (first + k) % count;
            if (rtl::StartsWithFolded(list_->Item(i), candidate)) match = i;
        }
    // A list-only box takes no text that no item begins with.
    if (match < 0) return style_ == csDropDownList;
    TField* field = Field();
    if (field) {
        EnsureEditMode();
        if (!IsEditing()) {
            // A calculated field has no link that edits; its dataset is put into edit mode itself.
            if (!field->Calculated() || !field->DataSet() || !field->DataSet()->CanModify()) return true;
            field->DataSet()->Edit();
        }
    }
    SetItemIndex(match);
    SetModified(true);
    // The completed rest is selected, so that the next character replaces it.
    if (!field || IsEditing()) setSelection(Text().length(), int(candidate.length() - Text().length()));
    return true;
}

void TwwDBCustomComboBox::SearchList(QChar key) {
    QString search;
    if (IsOwnerDraw()) {
        const quint32 tick = GetTickCount();
        // An owner-drawn list collects typed characters into SearchText and starts afresh after a
        // longer pause. The unsigned subtraction still gives the elapsed time when the tick count
        // wraps.
        if (tick - list_->SearchTick > kSearchPauseMs) list_->SearchText.clear();
        list_->SearchTick = tick;
        if (key == u'\b') list_->SearchText.chop(1);
        else list_->SearchText += key;
        search = list_->SearchText;
    } else {
        // Otherwise the search text is the edit text with the key applied the way the edit would
        // apply it: Backspace removes the selection or the character before the caret.
        search = Text();
        const int start = SelStart();
        if (key == u'\b') {
            if (SelLength() > 0) search.remove(start, SelLength());
            else if (start > 0) search.remove(start - 1, 1);
        } else {
            search.replace(start, SelLength(), QString(key));
        }
    }
    search.truncate(255);
    // Items before MRUCount are never searched here, and unlike completion the search does not
    // wrap.
    const int first = history_.Enabled ? history_.MRUCount() : 0;
    int match = -1;
    for (int i = first; i < list_->Count() && match < 0; ++i)
        if (rtl::StartsWithFolded(list_->Item(i), search)) match = i;
    if (match >= 0) {
        list_->SetItemIndex(match);
        // On Backspace in editable text, the text becomes the shortened search. The list keeps its
        // highlight only if the item equals the search apart from case.
        if (key == u'\b' && IsTextEditable()) {
            setText(search);
            setCursorPosition(search.length());
            if (!rtl::SameTextFolded(list_->Item(match), search)) list_->SetItemIndex(-1);
        }
    } else if (IsTextEditable()) {
        list_->SetItemIndex(-1);
        if (key == u'\b') {
            setText(search);
            setCursorPosition(search.length());
        }
    }
}

void TwwDBCustomComboBox::KeyUp(Word& key, TShiftState shift) {
    TwwDBCustomCombo::KeyUp(key, shift);
    if (!AllowClearKey || (key != VK_DELETE && key != VK_BACK)) return;
    if (listShowing_) {
        // With the list open, clearing the text to empty deselects the item.
        if (Text().isEmpty()) SetItemIndex(-1);
    } else if (style_ == csDropDownList && !ShowMatchText) {
        if (Field()) EnsureEditMode();
        if (!Field() || IsEditing()) {
            SetItemIndex(-1);
            SetModified(true);
        }
    }
}

void TwwDBCustomComboBox::DoEnter() {
    TwwDBCustomCombo::DoEnter();
    // With history enabled, the list is rebuilt on every entry.
    if (history_.Enabled) RebuildList();
}

void TwwDBCustomComboBox::DoExit() {
    // The list is closed first. The text then joins the history, and the history is saved, only if
    // it was modified, before the base exit runs.
    if (listShowing_) CloseUp(true);
    if (history_.Enabled && Modified()) {
        AddHistoryItem(Text(), true);
        history_.Save();
    }
    TwwDBCustomCombo::DoExit();
}
