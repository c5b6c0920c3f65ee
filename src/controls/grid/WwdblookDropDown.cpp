// Dropping the lookup list down (its height, width and place on the screen) and closing it, with what the
// close writes into the record and reports.
#include "controls/grid/Wwdblook.h"

#include "controls/edit/WwCommon.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwWindows.h"
#include "platform/db/Field.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PopupTracker.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>

namespace {

// Measures the text on a throwaway 1×1 image canvas with the font assigned, so a width is had
// without a shown widget.
int TextWidthIn(const TFont& font, const QString& text) {
    QImage image(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&image);
    canvas.Font().Assign(font);
    return canvas.TextWidth(text);
}

// The grid measures its rows from its viewport, which a window lays out only once shown: the list is shown
// as soon as it has its size, before its rows are counted.
void SetListGeometry(QWidget& list, const QRect& rect) {
    list.setGeometry(rect);
    if (list.isHidden()) list.show();
}

}  // namespace

// Each title row counts TitleLines lines, and each line is a row height plus 1 px when row lines
// show; 3 px per title row and 2 px of border come on top. Example: 1 title row of 1 line, 8 rows,
// row height 18, row lines on: (1+8)×19 + 3 + 2 = 176.
int TwwDBCustomLookupCombo::ListHeightFor(int rows) const {
    const int titles = list_->TitleRowCount();
    const int line = Options().Contains(loRowLines) ? 1 : 0;
    return (titles * list_->TitleLines() + rows) * (list_->DefaultRowHeight() + line) + 3 * titles + 2;
}

int TwwDBCustomLookupCombo::ColumnsWidth(int skipLast) {
    const int zero = TextWidthIn(list_->Font(), QStringLiteral("0"));
    const bool titles = Options().Contains(loTitles);
    TDataSet* table = LookupTable();
    int sum = VerticalScrollBarWidth() + 1;
    const auto column = [&](int displayWidth, const QString& label) {
        int width = zero * displayWidth + list_->GridLineWidth();
        if (titles) width = qMax(width, TextWidthIn(list_->TitleFont(), label));
        sum += width;
    };
    if (UseTFields()) {
        const int count = list_->DataLink().MappedCount();
        for (int i = 0; i < count - skipLast; ++i)
            if (TField* field = list_->DataLink().GetMappedField(i))
                column(field->DisplayWidth(), field->DisplayLabel());
    } else {
        for (int i = 0; i < Selected().Count() - skipLast; ++i) {
            // A Selected line is field name, tab, width in characters, and an optional tab and
            // title. A missing width reads as 0, so only the grid line and title count; a missing
            // title falls back to the field's DisplayLabel, or the raw name when the table lacks
            // the field.
            const QStringList parts = Selected().Strings(i).split(QLatin1Char('\t'));
            TField* field = table ? table->FindField(parts.value(0)) : nullptr;
            column(parts.value(1).toInt(), parts.size() > 2 ? parts[2] : (field ? field->DisplayLabel() : parts[0]));
        }
    }
    return sum;
}

void TwwDBCustomLookupCombo::PositionDropDown() {
    // A combo 20 px wide or less leaves the list where it is.
    if (width() <= 20) return;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int listHeight = list_->height();
    // The list's top overlaps the combo's bottom frame by one pixel.
    int y = origin.y() + height() - (hasFrame() ? 1 : 0);
    const TRect work = GetWorkArea();
    // A work area of zero height falls back to the primary screen's height.
    const int workHeight = RectHeight(work) > 0 ? RectHeight(work) : QGuiApplication::primaryScreen()->size().height();
    // A list that would run past the bottom goes above the combo; if it would then start above the
    // screen, it goes back below.
    if (y + listHeight > workHeight) {
        y = origin.y() - listHeight + 1;
        if (y < 0) y = origin.y() + height() - 1;
    }
    const int columns = list_->ColCount();
    // Beyond the columns, the list needs a grid line per column and room for the button's width.
    const int lines = columns * list_->GridLineWidth() + GetButtonWidth();
    int w = DropDownWidth;
    // DropDownWidth 0 means the width comes from the columns.
    if (w == 0) w = ColumnsWidth(0) + lines;
    int x = origin.x();
    // Right-aligned lists end at the combo's right edge: at least the combo's width less 4, at
    // most what fits left of that edge. Example: combo at x 100, 150 wide, computed 400: w =
    // max(146, min(248, 400)) = 248, x = 100 + 1 + 150 − 248 = 3.
    if (DropDownAlignment == taRightJustify) {
        w = qMax(width() - 4, qMin(origin.x() + width() - 2, w));
        x = origin.x() + 1 + width() - w;
    } else {
        const int desktopWidth = QGuiApplication::primaryScreen()->geometry().width();
        // Left-aligned lists are kept from running past the primary screen's right edge.
        w = qMax(width() - 4, qMin(desktopWidth - origin.x() - 2, w));
    }
    int h = listHeight;
    if (w <= ColumnsWidth(1) + lines + 1 && dropRows_ > 0) {
        // A horizontal scroll bar will show under the rows.
        const int line = Options().Contains(loRowLines) ? 1 : 0;
        h = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
            (list_->DefaultRowHeight() + line) * (list_->TitleRowCount() + dropRows_) + 5 - 2 * line;
    }
    SetListGeometry(*list_, {x, y, w, h});
}

void TwwDBCustomLookupCombo::DropDown() {
    // dropping_ blocks a nested drop-down from the events below; both exits clear it.
    if (dropping_) return;
    dropping_ = true;
    const auto run = [this] {
        const bool typed = typingDropDown_;
        // When the key field is the display field, text edited by hand goes to the field before
        // the list syncs to it.
        if (list_->KeyField() == list_->DisplayField() && !typed && DataLink().Active()) UpdateFieldData();
        if (OnPerformCustomSearch) {
            if (DataLink().Active()) UpdateFieldData();
            // A custom search can change the value while the list is open, so the values to
            // restore are saved first.
            SaveValues();
        }
        if (OnBeforeDropDown) OnBeforeDropDown(this);
        TDataSet* table = LookupTable();
        // With no lookup table there is a warning and the hook, and no list.
        if (!table) {
            MessageDlg(QStringLiteral("No lookup table specified!"), mtWarning, {mbOK});
            DropDownHook();
            return;
        }
        list_->SetColor(DropDownGridOptions.Color);
        list_->SetTitleLines(DropDownGridOptions.TitleLines);
        list_->SetTitleAlignment(DropDownGridOptions.TitleAlignment);
        // The grid options are applied even when nothing more happens here.
        if (IsDroppedDown() || width() <= 20) return;
        list_->SetHighlightedRecord(-1);
        // Without Selected lines the list shows one column: the display field, or else the first
        // of LookupField's ';'-separated names.
        if (Selected().Count() == 0) {
            TField* display = list_->DisplayField();
            if (!display) display = table->FindField(LookupField().section(QLatin1Char(';'), 0, 0));
            AddSelectedLine(display);
        }
        // A drop-down started by typing keeps the list on the searched record rather than moving
        // it to the stored lookup value.
        if (!typed) list_->SyncToLookupValue(true);
        // The fields' new order and visibility come to the list as a layout of its own: a dataset that had its
        // controls disabled meanwhile tells its links only of a data change.
        if (UseTFields() && table->Active()) ApplySelectedToFields(*table, &Selected());
        list_->RebuildLayout();
        if (OnDropDown) OnDropDown(this);

        // DropDownCount 0 still shows one row.
        dropRows_ = DropDownCount == 0 ? 1 : DropDownCount;
        list_->Sizing = true;
        savedShowHint_ = Application->ShowHint();
        // Hints are off while the list is open; FinishClose brings back the saved setting.
        Application->SetShowHint(false);
        // Sized first for the full row count and at least the combo's width, so the grid can count
        // its buffered records.
        SetListGeometry(*list_, {list_->x(), list_->y(), qMax(list_->width(), width()), ListHeightFor(dropRows_)});
        PositionDropDown();
        list_->UpdateRowCount();
        list_->Sizing = false;

        const int buffered = list_->DataLink().Active() ? list_->DataLink().RecordCount() : 0;
        // Fewer records than rows shrink the list unless loFixedDropDownHeight is set. Example:
        // DropDownCount 8 with 3 records gives dropRows_ 3 and no vertical scroll bar.
        if (!Options().Contains(loFixedDropDownHeight) && buffered < dropRows_) {
            dropRows_ = buffered;
            // Turning scroll bars on or off can change Text, so the text is kept and put back,
            // with the cursor at the end unless match text from typing is showing.
            const QString text = Text();
            internalChange_ = true;
            list_->SetShowVertScrollBar(false);
            list_->SetShowHorzScrollBar(ColumnsWidth(1) > list_->width());
            internalChange_ = false;
            list_->Sizing = true;
            SetListGeometry(*list_, {list_->x(), list_->y(), list_->width(), ListHeightFor(dropRows_)});
            PositionDropDown();
            list_->Sizing = false;
            if (Text() != text) {
                setText(text);
                if (!(typed && ShowMatchText)) setCursorPosition(text.size());
            }
        } else if (!list_->ShowVertScrollBar()) {
            internalChange_ = true;
            list_->SetShowVertScrollBar(true);
            internalChange_ = false;
        }
        // With no LookupField, the typed text stands as the list's display value.
        if (LookupField().isEmpty()) list_->SetCachedDisplayValue(Text());
        list_->SetColumnAttributes();
        list_->UpdateRowCount();
        list_->UpdateScrollBar();
        list_->show();
        // The shown display value is the baseline that later searches compare typed text with.
        lastSearchedText_ = list_->GetDisplayValue();
        if (QApplication::activeWindow() != window()) window()->activateWindow();
        SetFocus();
        setReadOnly(!CanEdit());
        // Everything is selected only when the drop-down did not come from typing and no
        // completion is shown after the cursor.
        if (!typed && AllowsTyping() && !(ShowMatchText && selectionStart() > 0)) SelectAll();
        update();
        // A press outside the combo and list comes in as CMCancelMode with a null sender, so it
        // passes the sender test and closes.
        ui::PopupTracker::Instance().Register(list_, this, [this] { CMCancelMode(nullptr); });
    };
    try {
        run();
    } catch (...) {
        // A failure clears the sizing flag and the re-entry guard before passing the exception on.
        list_->Sizing = false;
        dropping_ = false;
        throw;
    }
    dropping_ = false;
}

void TwwDBCustomLookupCombo::CMCancelMode(QObject* sender) {
    // Unfound typed text puts the field into edit and marks it modified, even for presses on the
    // combo's own parts.
    if (Modified() && !found_) {
        EditField();
        if (DataLink().Editing()) DataLink().Modified();
    }
    // Presses on the combo, its button, its holder or the list keep the list open.
    if (sender == this || sender == ButtonHolder() || sender == Button() || sender == list_) return;
    if (!IsDroppedDown()) return;
    // An outside press accepts the highlighted record; the list click runs only when it was found.
    AcceptListRecord();
    if (found_) ListClick();
    CloseUp(true);
}

void TwwDBCustomLookupCombo::HideList() {
    list_->hide();
    ui::PopupTracker::Instance().Unregister(list_);
}

void TwwDBCustomLookupCombo::FinishClose() {
    closing_ = false;
    ui::PopupTracker::Instance().Unregister(list_);
    Application->SetShowHint(savedShowHint_);
}

void TwwDBCustomLookupCombo::CloseUp(bool accept) {
    // closing_ stops a nested close from handlers; FinishClose clears it at the end of
    // CloseOpenList.
    if (closing_) return;
    // With the list closed, only the typed text is checked.
    if (!IsDroppedDown()) {
        ValidateClosedText();
        return;
    }
    closing_ = true;
    try {
        CloseOpenList(accept);
    } catch (...) {
        // On failure the list is hidden, the flags cleared and the close finished, then the
        // exception goes on.
        HideList();
        forwarding_ = storing_ = false;
        update();
        FinishClose();
        throw;
    }
}

void TwwDBCustomLookupCombo::ValidateClosedText() {
    // Without a display field there is no text to check.
    if (!list_->DisplayField()) return;
    const bool keyIsDisplay = list_->KeyField() == list_->DisplayField();
    // The restore keeps the cached second and third values and puts back the saved display text
    // and lookup value.
    const auto restore = [this] {
        SetDisplayValue(savedDisplayText_);
        list_->SetCachedValues(savedLookupValue_, list_->GetSecondValue(), list_->GetThirdValue());
        setText(savedDisplayText_);
        if (focused_) SelectAll();
    };
    if (OnNotInList) {
        // The handler is asked only for changed text outside a forwarded call, when the combo is
        // bound to a lookup field or the display field is not calculated.
        if (Text() == savedDisplayText_ || forwarding_ ||
            !(IsBoundToLookupField() || !list_->DisplayField()->Calculated()))
            return;
        SetSearchOrder(true);
        bool found = false;
        // Empty text counts as not found, yet the handler is not asked and the text stands.
        if (!Text().isEmpty()) {
            PerformSearch();
            found = found_;
        }
        if (!found) {
            bool accept = true;
            forwarding_ = true;
            try {
                if (!Text().isEmpty()) OnNotInList(this, LookupTable(), Text(), accept);
                if (!accept) restore();
            } catch (...) {
                forwarding_ = false;
                throw;
            }
            forwarding_ = false;
        }
        // Whatever stays becomes the new baseline.
        savedDisplayText_ = Text();
    } else if (Style == csDropDown && !keyIsDisplay && Text() != savedDisplayText_ && !forwarding_ && !found_) {
        restore();
    }
}

void TwwDBCustomLookupCombo::CloseOpenList(bool accept) {
    // Kept before found_ is set true for text accepted below.
    const bool wasFound = found_;
    bool notInListAccepted = false;
    const bool unbound = !DataSource() || !DataSource()->DataSet();
    const bool lookupBound = IsBoundToLookupField();
    const bool keyIsDisplay = list_->KeyField() == list_->DisplayField();
    // Values are written only while editing, when bound to a lookup field, or with no dataset.
    const bool mayWrite = DataLink().Editing() || lookupBound || unbound;
    bool modified = accept;

    // Accepting text the list did not find: the list goes first, and the handler or style decides
    // whether the text stands.
    if (!found_ && accept && mayWrite) {
        HideList();
        update();
        found_ = true;
        // A drop-down whose key is its display field takes free text; with a handler, the handler
        // decides, and empty text is taken without asking.
        if ((Style == csDropDown && keyIsDisplay) || OnNotInList) {
            notInListAccepted = true;
            if (OnNotInList && !Text().isEmpty()) {
                forwarding_ = true;
                try {
                    OnNotInList(this, LookupTable(), Text(), notInListAccepted);
                } catch (...) {
                    forwarding_ = false;
                    throw;
                }
            }
            if (notInListAccepted) savedDisplayText_ = Text();
            forwarding_ = false;
            // Rejected text brings back the saved values and ends the close with no OnCloseUp and
            // no change to Modified.
            if (!notInListAccepted) {
                SetDisplayValue(savedDisplayText_);
                if (Text() != savedDisplayText_) setText(savedDisplayText_);
                SetLookupValue(savedLookupValue_);
                FinishClose();
                return;
            }
            // When key and display are one field, the text is the value and is written to the
            // field.
            if (keyIsDisplay) {
                SetLookupValue(Text());
                SetDisplayValue(Text());
                if (Field() && Field()->AsString() != Text()) Field()->SetAsString(Text());
            } else if (!lookupBound) {
                list_->SetCachedValues(list_->KeyField() ? list_->KeyField()->AsString() : QString(),
                                       list_->GetSecondValue(), list_->GetThirdValue());
                if (unbound) setText(searchedText_);
            }
        } else if (Style == csDropDown && Text() != savedDisplayText_) {
            SetDisplayValue(savedDisplayText_);
            if (!lookupBound)
                list_->SetCachedValues(savedLookupValue_, list_->GetSecondValue(), list_->GetThirdValue());
            setText(savedDisplayText_);
        }
    }

    if (accept && mayWrite) {
        if (unbound) {
            if (wasFound && !notInListAccepted)
                setText(keyIsDisplay || !list_->DisplayField() ? GetLookupValue() : list_->DisplayField()->AsString());
            if (wasFound) {
                ListClick();
            } else if ((!notInListAccepted && Style == csDropDownList) || !keyIsDisplay) {
                // AllowClearKey empties the text and value instead of restoring them.
                if (AllowClearKey && !notInListAccepted) {
                    setText(QString());
                    list_->SetCachedValues({}, list_->GetSecondValue(), list_->GetThirdValue());
                } else if (!notInListAccepted) {
                    if (Style == csDropDownList && Text() != savedDisplayText_) setText(savedDisplayText_);
                    SetDisplayValue(savedDisplayText_);
                    SetLookupValue(savedLookupValue_);
                    // The restore shows what was shown, whether or not the table still finds it.
                    if (Style == csDropDownList && Text() != savedDisplayText_) setText(savedDisplayText_);
                }
            }
            // A value that was neither found nor accepted is no choice, though the close accepted.
            modified = wasFound || notInListAccepted;
        } else if (lookupBound) {
            update();
            HideList();
            // The lookup table gets the values; the text then shows the field's value.
            StoreLookupValues(LookupTable(), modified);
            setText(Field()->AsString());
            SelectAll();
        } else {
            // modified is worked out again here: it is true when a second or third key, copied
            // from the highlighted record into the same-named field, differs, or the field differs
            // from the lookup value.
            modified = false;
            TDataSet* dataSet = DataSource()->DataSet();
            if (list_->HighlightedRecord() >= 0)
                for (TField* key : {list_->SecondKeyField(), list_->ThirdKeyField()})
                    if (key)
                        if (TField* target = dataSet->FindField(key->FieldName())) {
                            if (target->AsString() != key->AsString()) modified = true;
                            target->SetAsString(key->AsString());
                        }
            if (TField* field = Field()) {
                if (field->AsString() != GetLookupValue()) modified = true;
                if (modified) {
                    storing_ = true;
                    if (Style == csDropDownList && !found_ && !keyIsDisplay) setText(list_->GetDisplayValue());
                    try {
                        field->SetAsString(GetLookupValue());
                    } catch (...) {
                        // A failed write brings back the saved values only once the combo has lost
                        // focus.
                        if (!hasFocus()) RestoreSavedValues();
                        update();
                        throw;
                    }
                } else if (Style == csDropDownList && !found_) {
                    list_->SetCachedDisplayValue(savedDisplayText_);
                    if (OnNotInList && !notInListAccepted)
                        list_->SetCachedValues(savedLookupValue_, list_->GetSecondValue(), list_->GetThirdValue());
                    setText(savedDisplayText_);
                }
                storing_ = false;
                update();
            }
        }
    } else {
        // A cancelled close, or one that may not write, changes nothing.
        modified = false;
    }

    HideList();
    update();
    if (modified) {
        // A change becomes the baseline for the next restore.
        savedDisplayText_ = Text();
        savedLookupValue_ = GetLookupValue();
    }
    setModified(modified);
    // The fill table is the data source's dataset, or null when there is none.
    if (OnCloseUp) OnCloseUp(this, LookupTable(), DataSource() ? DataSource()->DataSet() : nullptr, modified);
    FinishClose();
}
