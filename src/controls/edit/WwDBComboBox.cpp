// The combo box: items and value maps, the set-value step, the list's rebuilding, drop-down and close-up.
#include "controls/edit/WwDBComboBox.h"

#include "controls/edit/WwCommon.h"
#include "controls/edit/WwWindows.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/CaseFold.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/PopupTracker.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

// An item's display part (before the first TAB) and value part (after it).
QString DisplayPart(const QString& item) {
    // Splits at the first TAB only: "Open\tO\tx" has display "Open" and value "O\tx"; an item
    // without a TAB is all display.
    const qsizetype tab = item.indexOf(u'\t');
    return tab < 0 ? item : item.left(tab);
}

QString ValuePart(const QString& item) {
    const qsizetype tab = item.indexOf(u'\t');
    // An item without a TAB has an empty value.
    return tab < 0 ? QString() : item.mid(tab + 1);
}

// Without case as the user means it: the Turkish dotted and dotless i are i.
bool SameText(const QString& a, const QString& b) { return rtl::SameTextFolded(a, b); }

}  // namespace

int TwwComboStringList::Add(const QString& text) {
    const int index = TStringList::Add(text);
    // Each list change tells the combo through ItemsChanged, after the base list has changed.
    combo_.ItemsChanged();
    return index;
}

int TwwComboStringList::AddObject(const QString& text, void* object) {
    const int index = TStringList::AddObject(text, object);
    combo_.ItemsChanged();
    return index;
}

void TwwComboStringList::Clear() {
    TStringList::Clear();
    combo_.ItemsChanged();
}

void TwwComboStringList::Delete(int index) {
    TStringList::Delete(index);
    combo_.ItemsChanged();
}

void TwwComboStringList::Exchange(int index1, int index2) {
    TStringList::Exchange(index1, index2);
    combo_.ItemsChanged();
}

void TwwComboStringList::Insert(int index, const QString& text) {
    TStringList::Insert(index, text);
    combo_.ItemsChanged();
}

void TwwComboStringList::Sort() {
    TStringList::Sort();
    // Sorting reports through ItemsSorted instead of ItemsChanged.
    combo_.ItemsSorted();
}

// Combo boxes start with the down-arrow button.
TwwDBCustomComboBox::TwwDBCustomComboBox(QWidget* parent) : TwwDBCustomCombo(parent) { SetButtonStyle(cbsDownArrow); }

TwwDBCustomComboBox::~TwwDBCustomComboBox() {
    // Set first so that DataChange, if reached during teardown, does nothing.
    destroying_ = true;
    // The list registered with the popup tracker in DropDown is taken out again here.
    if (list_) ui::PopupTracker::Instance().Unregister(list_);
    // Only a history that was loaded is saved.
    if (history_.IsLoaded()) {
        try {
            history_.Save();
        } catch (...) {
            // A history that cannot be written is not worth a message while the window closes.
        }
    }
}

void TwwDBCustomComboBox::SetMapList(bool mapList) {
    mapList_ = mapList;
    // The list is rebuilt on the next SetItemIndex or DataChange.
    itemsChanged_ = true;
}

void TwwDBCustomComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    // csSimple has no drop-down list, so it shows no button.
    SetShowButton(style != csSimple);
    update();
}

void TwwDBCustomComboBox::SetSorted(bool sorted) {
    items_.SetSorted(sorted);
    // RebuildList sorts the list's texts itself, so the list must be rebuilt.
    itemsChanged_ = true;
}

void TwwDBCustomComboBox::ItemsSorted() {
    // A list not built yet is sorted when it is first built.
    if (list_) RebuildList();
}

QString TwwDBCustomComboBox::ListText(const QString& item) const {
    // Example for "Open\tO": with MapList the list shows "Open", without it "O"; an item without a
    // value shows its display part either way.
    if (mapList_) return DisplayPart(item);
    const QString after = ValuePart(item);
    return after.isEmpty() ? DisplayPart(item) : after;
}

QString TwwDBCustomComboBox::ValueToDisplayText(const QString& value) const {
    // Without MapList or two columns, values and texts are the same string.
    if (!mapList_ && !TwoColumnDisplay) return value;
    // Case-sensitive match on the value part; the first matching item wins, and no match gives an
    // empty text.
    for (int i = 0; i < items_.Count(); ++i)
        if (ValuePart(items_.Get(i)) == value) return DisplayPart(items_.Get(i));
    return {};
}

QString TwwDBCustomComboBox::DisplayTextToValue(const QString& text) const {
    if (!mapList_ && !TwoColumnDisplay) return text;
    // The display part matches without case; no match gives an empty value with MapList, else the
    // text itself.
    for (int i = 0; i < items_.Count(); ++i)
        if (SameText(DisplayPart(items_.Get(i)), text)) return ValuePart(items_.Get(i));
    return mapList_ ? QString() : text;
}

QString TwwDBCustomComboBox::GetValueText() const { return DisplayTextToValue(Text()); }

QString TwwDBCustomComboBox::GetValue() const {
    // An empty drop-down is empty without a lookup, which could otherwise match an item whose
    // display part is empty.
    if (style_ == csDropDown && Text().isEmpty()) return {};
    return DisplayTextToValue(Text());
}

bool TwwDBCustomComboBox::GetDisplayTextForValue(const QString& value, QString& displayText) const {
    // Without MapList, displayText is left untouched and the caller keeps its own text.
    if (!mapList_) return false;
    displayText = ValueToDisplayText(value);
    return true;
}

bool TwwDBCustomComboBox::IsTextEditable() const {
    // Owner-drawn boxes never edit text; a drop-down list does only with ShowMatchText set.
    return !IsOwnerDraw() && !(style_ == csDropDownList && !ShowMatchText);
}

// Unlike IsTextEditable, ShowMatchText does not make a drop-down list accept typing.
bool TwwDBCustomComboBox::AllowsTyping() const { return !IsOwnerDraw() && style_ != csDropDownList; }

// Once the list exists its selection is read; before that, the stored index.
int TwwDBCustomComboBox::ItemIndex() const { return list_ ? list_->ItemIndex() : itemIndex_; }

void TwwDBCustomComboBox::SetItemIndex(int index) {
    itemIndex_ = index;
    EnsureList();
    // A list that is stale or still empty is rebuilt so the index addresses current rows.
    if (itemsChanged_ || list_->Count() == 0) RebuildList();
    list_->SetItemIndex(index);
    // -1 clears the text; an index at or past the count leaves the text as it was.
    if (index == -1) setText(QString());
    else if (index < list_->Count()) setText(list_->Item(index));
}

int TwwDBCustomComboBox::FindItemIndex(const QString& text, int start) const {
    // Before the list has rows, the search falls back to the items themselves.
    if (!list_ || list_->Count() == 0) return items_.IndexOf(text);
    const int count = list_->Count();
    for (int k = 0; k < count; ++k) {
        // The search wraps from start: with 5 rows and start 3 it visits 3, 4, 0, 1, 2 and returns
        // the first match.
        const int i = start == 0 ? k : (start + k) % count;
        if (SameText(list_->Item(i), text)) return i;
    }
    return -1;
}

void TwwDBCustomComboBox::EnsureList() {
    if (list_) return;
    // Made on first need, hidden, and kept afterwards.
    list_ = new TwwPopupListbox(this);
    list_->hide();
    // A release on an item closes up accepting it.
    list_->OnReleaseInside = [this] { CloseUp(true); };
    // Rows are drawn through the combo, so owner draw, two columns and MRU separators apply.
    list_->DrawItem = [this](QPainter& painter, int index, const QRect& rect, TOwnerDrawState state) {
        return DrawListItem(painter, index, rect, state);
    };
}

void TwwDBCustomComboBox::RebuildList() {
    EnsureList();
    QStringList lines;
    for (int i = 0; i < items_.Count(); ++i) lines << ListText(items_.Get(i));
    if (history_.Enabled) {
        history_.Load();
        for (int i = 0; i < history_.Entries().Count(); ++i) {
            const QString entry = history_.Entries().Get(i);
            // History entries already present, compared without case, are not added twice.
            if (std::none_of(lines.begin(), lines.end(), [&](const QString& l) { return SameText(l, entry); }))
                lines << entry;
        }
    }
    // Stable case-insensitive sort over items and history together, done before the MRU block goes
    // on top so that block keeps its recency order.
    if (Sorted())
        std::stable_sort(lines.begin(), lines.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    if (history_.Enabled && history_.MRUEnabled) {
        // The newest entries on top, newest first; they stay in the list below as well.
        const TStringList& entries = history_.Entries();
        // Entries are appended as they are used, so the last is the newest: entries a, b, c with
        // MRUCount 2 put c then b on top.
        for (int k = 0; k < history_.MRUCount(); ++k) lines.insert(k, entries.Get(entries.Count() - 1 - k));
    }
    list_->clear();
    list_->addItems(lines);
    itemsChanged_ = false;
    // The stored index is applied to the new rows.
    list_->SetItemIndex(itemIndex_);
}

void TwwDBCustomComboBox::DataChange() {
    // A write during CloseUp or a change during teardown must not reload the value.
    if (closingUp_ || destroying_) return;
    // A value map or history needs a current list before the value is looked up in it.
    if (mapList_ || history_.Enabled) {
        EnsureList();
        if (list_->Count() == 0 || itemsChanged_) RebuildList();
    }
    if (mapList_) {
        // With MapList the field holds the value part; SetComboValue shows the matching display
        // part.
        SetComboValue(Field() ? Field()->AsString() : QString());
        // Loading from the field is not a user change.
        setModified(false);
        // The base DataChange is not run for value-mapped boxes.
        return;
    }
    SetComboValue(Field() ? Field()->DisplayText() : QString());
    if (IsOwnerDraw()) {
        // The owner-drawn edit area paints the item at ItemIndex (see PaintText), so the row is
        // found from the field's stored value and repainted.
        itemIndex_ = FindItemIndex(Field() ? Field()->AsString() : QString(), 0);
        update();
    }
    TwwDBCustomCombo::DataChange();
}

void TwwDBCustomComboBox::SetComboValue(const QString& value) {
    // Nothing to do when the value already shows, except an empty value with MapList, which still
    // runs so the text is cleared.
    if (GetValue() == value && !(value.isEmpty() && mapList_)) return;
    // Drop-down lists and value maps need the value to be one of the rows; a free drop-down just
    // shows it as text.
    if (style_ != csDropDown || mapList_) {
        int index = -1;
        QString text;
        if (mapList_) {
            // The first item whose value part matches gives the text; the row is then found by
            // that display text.
            for (int i = 0; i < items_.Count(); ++i)
                if (ValuePart(items_.Get(i)) == value) {
                    text = DisplayPart(items_.Get(i));
                    index = FindItemIndex(text, 0);
                    break;
                }
        } else if (!value.isEmpty()) {
            index = FindItemIndex(value, 0);
        }
        itemIndex_ = index;
        if (list_) list_->SetItemIndex(index);
        if (mapList_ && !text.isEmpty()) setText(text);
        // No row matched, so the text is emptied.
        if (index == -1 && ItemIndex() == -1) setText(QString());
        return;
    }
    // A free drop-down shows any value as text, with a row selected only when one matches.
    setText(value);
    itemIndex_ = FindItemIndex(value, 0);
}

void TwwDBCustomComboBox::DropDown() {
    // Already open, or a style with no list.
    if (listShowing_ || style_ == csSimple) return;
    update();
    // Rebuilt on each drop-down so items and history are current.
    RebuildList();
    list_->setFont(font());
    list_->setPalette(palette());
    // OnDropDown may change the items, so the list is rebuilt again after it.
    if (OnDropDown) {
        OnDropDown(this);
        RebuildList();
    }
    // The handler has run, but the list is not shown.
    if (DisableDropDownList) return;
    const bool mru = history_.Enabled && history_.MRUEnabled;
    // MRU separators and the two columns are drawn by DrawListItem, so those lists are owner-drawn
    // too.
    list_->OwnerDraw = IsOwnerDraw() || mru || TwoColumnDisplay;
    // Default row height is the font's line height plus 2, e.g. 15 + 2 = 17.
    const int itemHeight = ItemHeight > 0 ? ItemHeight : list_->fontMetrics().height() + 2;
    // Per-row heights only for csOwnerDrawVariable with an OnMeasureItem handler, which receives
    // the default height and may change it.
    const bool variable = style_ == csOwnerDrawVariable && OnMeasureItem;
    list_->SetVariableHeight(variable);
    if (variable)
        list_->MeasureItem = [this, itemHeight](int index) {
            int height = itemHeight;
            OnMeasureItem(this, index, height);
            return height;
        };
    else list_->MeasureItem = nullptr;
    list_->SetItemHeight(itemHeight);
    // An empty text opens with no row selected.
    if (Text().isEmpty()) list_->SetItemIndex(-1);
    PlaceList();
    list_->show();
    list_->raise();
    listShowing_ = true;
    firstKeyAfterDropDown_ = true;
    // Text the user is typing is not selected, so the next key does not replace it.
    if (!openedByTyping_ && IsTextEditable()) SelectAll();
    // Hints are off while the list is open; CloseUp restores both saved settings.
    savedShowHint_ = ShowHint();
    savedParentShowHint_ = ParentShowHint();
    SetShowHint(false);
    // CloseUp writes only when the choice differs from this text.
    textAtDropDown_ = Text();
    // The tracker's callback closes the list accepting its selection, if it is still open.
    ui::PopupTracker::Instance().Register(list_, this, [this] {
        if (listShowing_) CloseUp(true);
    });
}

void TwwDBCustomComboBox::PlaceList() {
    // The item count capped by DropDownCount, at least 1: 20 items, DropDownCount 8, row height 17
    // give 4 + 8×17 = 140.
    const int rows = qMax(1, qMin(list_->Count(), DropDownCount));
    int height = 4;
    for (int i = 0; i < rows; ++i)
        height += list_->MeasureItem && i < list_->Count() ? list_->MeasureItem(i) : list_->ItemHeight();
    // DropDownWidth, else one and a half times Column1Width, else the box's width.
    const int width = DropDownWidth > 0 ? DropDownWidth : (Column1Width > 0 ? Column1Width * 3 / 2 : this->width());
    const QPoint boxTop = mapToGlobal(QPoint(0, 0));
    // Below the box, one pixel up over its frame when it has one.
    int top = boxTop.y() + this->height() - (hasFrame() ? 1 : 0);
    int left = boxTop.x();
    const TRect work = GetWorkArea();
    // With an empty work area, the primary screen's height is used.
    const int workHeight = RectHeight(work) > 0 ? RectHeight(work) : QGuiApplication::primaryScreen()->size().height();
    // A list that would run past the work area's height opens above the box.
    if (top + height > workHeight) top = boxTop.y() - height;
    const int screenRight = QGuiApplication::primaryScreen()->geometry().right();
    // A list past the screen's right edge is right-aligned to the box: box at x 900, 120 wide,
    // list 300, right edge 1023 gives 900 + 120 - 1 - 300 = 719.
    if (left + width > screenRight) left = boxTop.x() + this->width() - 1 - width;
    list_->setGeometry(left, top, width, height);
}

void TwwDBCustomComboBox::CloseUp(bool accept) {
    // Unregistered on every call, shown or not.
    if (list_) ui::PopupTracker::Instance().Unregister(list_);
    if (!listShowing_) {
        // Closing a list that is not open only clears the selection of an empty, unmapped box.
        if (accept && Text().isEmpty() && !mapList_) SetItemIndex(-1);
        return;
    }
    // A grab still held by the list or its viewport is released so the hidden list does not keep
    // the mouse.
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber == list_ || grabber == list_->viewport())
        grabber->releaseMouse();
    const int selected = list_->ItemIndex();
    QString chosen = Text();
    // The selected row counts only when accepted and the box may change (bound to a field, or not
    // read-only); otherwise the text stays.
    if (accept && selected >= 0 && list_->Count() > 0 && (Field() || !ReadOnly())) chosen = list_->Item(selected);
    list_->hide();
    listShowing_ = false;
    // Nothing is written when the choice equals the text at drop-down.
    if (accept && (Field() || !ReadOnly()) && chosen != textAtDropDown_) {
        // Keeps DataChange, which putting the dataset in edit may fire, from reloading the old
        // value over the choice.
        closingUp_ = true;
        try {
            bool mayModify = true;
            // A bound box writes only when its data link could enter edit mode.
            if (Field()) mayModify = DataLink().Edit();
            else setReadOnly(false);
            if (mayModify) {
                setText(chosen);
                itemIndex_ = selected;
                SetModified(true);
                // The choice goes to the history as its newest entry and the history is saved.
                if (history_.Enabled && Modified()) {
                    AddHistoryItem(Text(), true);
                    history_.Save();
                }
            }
        } catch (...) {
            // The flag is cleared before the exception goes on, so later DataChange calls work
            // again.
            closingUp_ = false;
            throw;
        }
        closingUp_ = false;
    }
    update();
    SelectAll();
    // Fires after the list is gone and the text is set, whether accepted or not.
    if (FiresCloseUp() && OnCloseUp) OnCloseUp(this, accept);
    SetShowHint(savedShowHint_);
    SetParentShowHint(savedParentShowHint_);
}

void TwwDBCustomComboBox::AddHistoryItem(const QString& text, bool move) {
    // Trailing spaces and TABs are trimmed: "abc \t" becomes "abc"; a text of only these adds
    // nothing.
    QString entry = text;
    while (!entry.isEmpty() && (entry.back() == u' ' || entry.back() == u'\t')) entry.chop(1);
    if (entry.isEmpty()) return;
    TStringList& entries = history_.Entries();
    const int existing = entries.IndexOf(entry);
    if (existing < 0) {
        bool accept = true;
        // Only new entries are offered to the handler, which may refuse them.
        if (OnAddHistoryItem) OnAddHistoryItem(this, entry, accept);
        if (!accept) return;
        entries.Add(entry);
    } else if (move) {
        // With move, an existing entry goes to the end, the newest place.
        entries.Delete(existing);
        entries.Add(entry);
    }
    // A new text is appended to the built list's rows without a rebuild, unsorted.
    if (list_ && FindItemIndex(entry, 0) < 0) list_->addItem(entry);
}

void TwwDBCustomComboBox::DeleteHistoryItem(const QString& text, bool fromHistory) {
    if (fromHistory) {
        const int index = history_.Entries().IndexOf(text);
        if (index >= 0) history_.Entries().Delete(index);
    }
    // Its copy on top and its place in the list.
    for (int pass = 0; pass < 2 && list_; ++pass) {
        // Each pass finds the first remaining row, so the MRU copy on top goes before its place
        // further down.
        const int index = FindItemIndex(text, 0);
        if (index < 0) break;
        delete list_->takeItem(index);
    }
}

void TwwDBCustomComboBox::ClearHistory() {
    history_.Entries().Clear();
    // The built list keeps its rows until the next rebuild.
    history_.Save();
}

bool TwwDBCustomComboBox::DrawListItem(QPainter& painter, int index, const QRect& rect, TOwnerDrawState state) {
    if (IsOwnerDraw() && OnDrawItem) {
        TCanvas canvas(painter);
        // Set only for the handler's call, then cleared.
        drawingCanvas_ = &canvas;
        try {
            // The rect goes over as left, top, right and bottom with right and bottom exclusive.
            OnDrawItem(this, index, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, state);
        } catch (...) {
            // A failing handler leaves the item as it was cleared; the list goes on drawing.
        }
        drawingCanvas_ = nullptr;
        // Always reports the row as drawn.
        return true;
    }
    const QString text = list_->Item(index);
    if (TwoColumnDisplay) {
        // The first column takes Column1Width, else half the row.
        const int column1 = Column1Width > 0 ? Column1Width : rect.width() / 2;
        QString first = text;
        QString second;
        for (int i = 0; i < items_.Count(); ++i)
            if (ListText(items_.Get(i)) == text) {
                const QString item = items_.Get(i);
                // The first column always shows the row's own list text: "Open\tO" shows "Open |
                // O" with MapList and "O | Open" without.
                first = mapList_ ? DisplayPart(item) : ValuePart(item);
                second = mapList_ ? ValuePart(item) : DisplayPart(item);
                break;
            }
        // The first column is inset one pixel and clipped to its width.
        painter.drawText(rect.adjusted(1, 1, 0, 0).intersected(QRect(rect.left(), rect.top(), column1, rect.height())),
                         Qt::AlignLeft | Qt::AlignTop, first);
        painter.drawText(rect.adjusted(column1 + 1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, second);
    } else {
        painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    const int mruCount = history_.Enabled ? history_.MRUCount() : 0;
    // The MRU block's border: a line under its last row and over the first row below it; with
    // MRUCount 3 that is under row 2 and over row 3.
    if (mruCount > 0 && (index == mruCount - 1 || index == mruCount)) {
        painter.setPen(palette().color(QPalette::Dark));
        const int y = index == mruCount - 1 ? rect.bottom() : rect.top();
        painter.drawLine(rect.left(), y, rect.right(), y);
    }
    return true;
}

void TwwDBCustomComboBox::PaintText(TCanvas& canvas, const TRect& rect, const QString& text) {
    // The edit area is owner-drawn only while an item is selected; otherwise the plain text is
    // painted.
    if (IsOwnerDraw() && OnDrawItem && ItemIndex() >= 0) {
        drawingCanvas_ = &canvas;
        try {
            // odComboBoxEdit tells the handler it draws the edit area, not a list row.
            OnDrawItem(this, ItemIndex(), rect, TOwnerDrawState{odComboBoxEdit});
        } catch (...) {
            // As for the list's items.
        }
        drawingCanvas_ = nullptr;
        return;
    }
    TwwDBCustomCombo::PaintText(canvas, rect, text);
}

bool TwwDBCustomComboBox::IsEditing() const {
    // An unbound box may always edit; a bound one only while its dataset is in edit or insert
    // state.
    return !Field() || (DataSource() && (DataSource()->State() == dsEdit || DataSource()->State() == dsInsert));
}

TwwDBComboBox::TwwDBComboBox(QWidget* parent) : TwwDBCustomComboBox(parent) {}

QString RadioGroupValue(const TStrings& items, const TStrings& values, int index) {
    // Example: items Yes, No with values "Y", "": index 0 gives "Y", index 1 falls back to "No",
    // index 2 gives "".
    if (index >= 0 && index < values.Count() && !values.Get(index).isEmpty()) return values.Get(index);
    if (index >= 0 && index < items.Count()) return items.Get(index);
    return {};
}

QString RadioGroupDisplayText(const TStrings& items, const TStrings& values, const QStringList& captions,
                              const QString& value) {
    // The caption count bounds the search; the first caption whose value matches wins, and none
    // gives "".
    for (int i = 0; i < captions.size(); ++i)
        if (RadioGroupValue(items, values, i) == value) return captions.at(i);
    return {};
}
