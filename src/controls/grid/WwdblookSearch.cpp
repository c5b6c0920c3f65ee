// The lookup combo's search while the user types: one locate of the lookup table after the search delay,
// the found record cached as the value, and the completion of the typed text.
#include "controls/grid/Wwdblook.h"

#include "controls/edit/WwIntl.h"
#include "controls/edit/WwLibraryDataSets.h"
#include "controls/edit/WwLocate.h"
#include "controls/edit/WwStrings.h"
#include "controls/edit/WwValueChecks.h"
#include "platform/db/DBTables.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Timer.h"

void TwwDBCustomLookupCombo::DoPerformCustomSearch(const QString& searchField, const QString& searchValue,
                                                   bool performLookup, bool& found) {
    // Without a handler, found is left unchanged.
    if (OnPerformCustomSearch)
        OnPerformCustomSearch(this, LookupTable(), searchField, searchValue, performLookup, found);
}

bool TwwDBCustomLookupCombo::RunCustomSearch(const QString& searchField, const QString& searchValue,
                                             bool performLookup) {
    // found starts false, so a handler that leaves it alone reports a miss.
    bool found = false;
    // The handler's own moves of the lookup table are no changes of the value, nor can it search again.
    internalChange_ = customSearch_ = true;
    try {
        DoPerformCustomSearch(searchField, searchValue, performLookup, found);
    } catch (...) {
        // Both flags are cleared on an exception too, before it is rethrown.
        internalChange_ = customSearch_ = false;
        throw;
    }
    internalChange_ = customSearch_ = false;
    return found;
}

bool TwwDBCustomLookupCombo::NeedsSequentialSearch() const {
    auto* table = dynamic_cast<TTable*>(LookupTable());
    // Sequential search is used unless the lookup table is a library TTable with no custom handler
    // that has both index definitions and a current index field.
    if (!table || !controls::AsLibraryTable(table) || OnPerformCustomSearch) return true;
    return table->IndexDefs.Count() == 0 || table->IndexFieldCount() == 0;
}

void TwwDBCustomLookupCombo::AddSelectedLine(const TField* field) {
    // Each line is name, width and label separated by tabs, e.g. "CustName\t30\tCustomer". A null
    // field adds nothing.
    if (field)
        Selected().Add(field->FieldName() + QLatin1Char('\t') + QString::number(field->DisplayWidth()) +
                       QLatin1Char('\t') + field->DisplayLabel());
}

int TwwDBCustomLookupCombo::SearchFieldIndexPosition() const {
    auto* table = dynamic_cast<TTable*>(LookupTable());
    // -1 when the table is not a library TTable or has no index field, and an empty search field
    // means the first index field. Names compare without case: index fields [Region, Name] and
    // search field "name" give 1.
    if (!table || !controls::AsLibraryTable(table) || table->IndexFieldCount() == 0) return -1;
    if (searchField_.isEmpty()) return 0;
    const QStringList fields = table->IndexFieldList();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].toLower() == searchField_.toLower()) return i;
    return -1;
}

void TwwDBCustomLookupCombo::SetSearchOrder(bool displayOrder) {
    // Other datasets keep the order they were given.
    auto* table = dynamic_cast<TTable*>(LookupTable());
    controls::LibraryTable* library = controls::AsLibraryTable(table);
    // Query-backed library tables and closed or non-TTable tables keep their order.
    if (!table || !table->Active() || (library && library->HasQuery())) return;
    const bool detail = table->MasterSource() != nullptr;
    const auto textOf = [table](const QString& name) {
        const TField* field = table->FindField(name);
        return field ? field->AsString() : QString();
    };
    if (!displayOrder) {
        // For a detail table the search field is the last part of the lookup field list, so
        // "CustNo;Region" gives "Region". Its current text is read before the index changes and
        // sought again after, which keeps the table on the same record.
        if (detail) {
            const QStringList parts = LookupField().split(QLatin1Char(';'), Qt::SkipEmptyParts);
            searchField_ = parts.isEmpty() ? QString() : parts.last();
            const QString current = textOf(searchField_);
            if (library) library->SelectIndexForFields(LookupField());
            if (!searchField_.isEmpty()) FindRecord(current, searchField_, false);
        } else if (library) {
            library->SelectIndexForFields(LookupField());
        } else {
            table->SetIndexFieldNames(LookupField());
        }
        return;
    }
    // Display order applies only when OrderByDisplay is set.
    if (!OrderByDisplay) return;
    QString target, current;
    // With no Selected line, one is added for the shown field, which is the first lookup field
    // unless the combo is bound to a lookup field; current stays empty then.
    if (Selected().Count() == 0) {
        const QString first = LookupField().section(QLatin1Char(';'), 0, 0);
        TField* display = IsBoundToLookupField() ? list_->DisplayField() : table->FindField(first);
        AddSelectedLine(display);
        target = first;
    } else {
        target = Selected().Strings(0).section(QLatin1Char('\t'), 0, 0);
        current = textOf(target);
    }
    if (library) library->SelectIndexForSelected(Selected());
    else SetTableIndexForFields(*table, target);
    // A detail table is brought back to the record whose shown text was read before the index
    // change.
    if (detail && Selected().Count() > 0) {
        searchField_ = Selected().Strings(0).section(QLatin1Char('\t'), 0, 0);
        FindRecord(current, searchField_, false);
    }
}

bool TwwDBCustomLookupCombo::FindRecord(const QString& value, const QString& fieldName, bool partial) {
    auto* table = dynamic_cast<TTable*>(LookupTable());
    // Throws unless the lookup table is a TTable.
    if (!table) throw EInvalidOperation(QStringLiteral("Invalid class typecast"));
    controls::LibraryTable* library = controls::AsLibraryTable(table);
    const bool caseSensitive = SeqSearchOptions.Contains(ssoCaseSensitive);
    const QStringList indexFields = table->IndexFieldList();
    const bool detail = table->MasterSource() != nullptr;
    // Master fields are counted by their separators: "A;B" gives 2, so the index field after them
    // is at position 2.
    const int masters = int(table->MasterFields.count(QLatin1Char(';'))) + 1;
    // A detail table is located unless its index, past the master fields, continues with the
    // sought field. With MasterFields "A;B", index [A, B, Name] and fieldName Name, locate is
    // false and IncrementalFind searches from position 2.
    const bool locate = detail && (indexFields.size() <= masters || !SameTextUpper(indexFields[masters], fieldName));
    // An exact search whose field already holds the value, compared without case, counts as found
    // with no move.
    if (!partial && table->Active()) {
        const TField* field = table->FindField(fieldName);
        if (field && SameTextUpper(value, field->AsString())) return true;
    }
    if (library && locate) return library->LocateValue(fieldName, value, caseSensitive, partial);
    if (library && detail) return library->IncrementalFind(value, masters);
    const int position = SearchFieldIndexPosition();
    if (library && position >= 0) return library->IncrementalFind(value, position);
    return LookupDisplayValue(value, fieldName, partial, caseSensitive, false);
}

void TwwDBCustomLookupCombo::SearchAgain() {
    // Clearing the last text stops PerformSearch's unchanged-text return.
    lastSearchedText_.clear();
    PerformSearch();
}

bool TwwDBCustomLookupCombo::LookupDisplayValue(const QString& value, const QString& fieldName, bool partial,
                                                bool caseSensitive, bool performLookup) {
    // Inside a custom search nothing more is sought.
    if (customSearch_) return false;
    TDataSet* table = LookupTable();
    if (!table) return false;
    // A list of several fields has no single field, so the size, validity and calculated checks
    // below are skipped for it.
    TField* field = fieldName.contains(QLatin1Char(';')) ? nullptr : table->FindField(fieldName);
    // An empty value never counts as found, even over an empty field.
    if (value.isEmpty()) {
        list_->InvalidateGrid();
        return false;
    }
    bool found = false;
    QString sought = value;
    // The current record already holding the exact value counts as found with no move.
    if (field && table->Active() && field->AsString() == value) {
        found = true;
        list_->InvalidateGrid();
    } else {
        // A text field holds no more than its size: a longer typed text is sought by the part it could hold,
        // whether the field is a narrow or a wide (the engine's) string field.
        if (dynamic_cast<const TStringField*>(field) && field->Size() > 0 && Text().size() > field->Size())
            sought = sought.left(field->Size());
        // A custom handler gets the text only when it is valid for the field, and its answer takes
        // the place of every other search.
        if (OnPerformCustomSearch) {
            if (field && !IsValidSearchText(field, sought)) {
                list_->InvalidateGrid();
                return false;
            }
            found = RunCustomSearch(fieldName, sought, performLookup);
        } else if (!table->Active() || (field && !IsValidSearchText(field, sought))) {
            list_->InvalidateGrid();
            return false;
        } else if (!TwwIntl::Global().UseLocateMethodForSearch) {
            // Unless the global option asks for Locate, LocateFieldValue searches. Calculated and
            // lookup fields also use it, always without case.
            found = LocateFieldValue(*table, sought, fieldName, partial ? mtPartialMatchStart : mtExactMatch,
                                     caseSensitive);
        } else if (field && (field->Calculated() || field->Lookup())) {
            found = LocateFieldValue(*table, sought, fieldName, partial ? mtPartialMatchStart : mtExactMatch, false);
        } else {
            rtl::HourGlass hourGlass;
            TLocateOptions options;
            // A case-insensitive partial search, for example, gives {loCaseInsensitive,
            // loPartialKey}.
            if (caseSensitive) options = partial ? TLocateOptions{loPartialKey} : TLocateOptions{};
            else
                options = partial ? TLocateOptions{loCaseInsensitive, loPartialKey} : TLocateOptions{loCaseInsensitive};
            found = table->Locate(fieldName, sought, options);
        }
    }
    // A found record counts only when its text holds the value sought.
    if (found && table->Active()) {
        // The test is containment without case: "smith" is held in "Smithson", so a partial hit is
        // kept, while a record "Smyth" is dropped.
        TField* check = table->FindField(fieldName);
        if (!check || !check->AsString().toUpper().contains(sought.toUpper())) found = false;
    }
    return found;
}

void TwwDBCustomLookupCombo::PerformSearch() {
    // The timer is stopped first, so a pending delay cannot run the search again.
    searchTimer_->SetEnabled(false);
    TDataSet* table = LookupTable();
    // Unchanged text, a missing table, or a closed one with no custom handler ends the search.
    if (Text() == lastSearchedText_ || !table || (!table->Active() && !OnPerformCustomSearch)) return;
    bool openAfter = false;
    // A closed list with text may be put in display order, and with AutoDropDown it drops down
    // once the search ends.
    if (!IsDroppedDown() && !Text().isEmpty()) {
        if (!AutoDropDown && ShowMatchText && Style != csDropDownList) SetSearchOrder(true);
        else if (AutoDropDown) {
            SetSearchOrder(true);
            openAfter = true;
        }
    }
    // The drop-down happens only if typingDropDown_ is still set, and the flag is cleared
    // afterwards, on an exception too.
    const auto finish = [this, openAfter] {
        if (openAfter && typingDropDown_) {
            try {
                DropDown();
            } catch (...) {
                typingDropDown_ = false;
                throw;
            }
            typingDropDown_ = false;
        }
    };
    // Typed text is searched through the records, on every kind of table.
    TField* display = list_->DisplayField();
    if ((!SeqSearchOptions.Contains(ssoEnabled) && !OnPerformCustomSearch) || !display ||
        display->FieldName().isEmpty())
        return;
    // The search is partial while the list is open or opening, or while the user can edit with
    // match text shown.
    const bool partial = IsDroppedDown() || typingDropDown_ || (CanEdit() && ShowMatchText);
    found_ = LookupDisplayValue(GetSearchText(), display->FieldName(), partial,
                                SeqSearchOptions.Contains(ssoCaseSensitive), false);
    // A partial miss on a list whose key is its shown field clears only the key. It then returns
    // before the display, highlight, completion and last searched text are touched.
    if (partial && !found_ && list_->KeyField() == display) {
        list_->SetCachedValues({}, list_->GetSecondValue(), list_->GetThirdValue());
        return;
    }
    searchedText_ = Text();
    list_->SetCachedDisplayValue(display->AsString());
    // A typed text longer than the found display text is no match, e.g. when the search was cut to
    // the field's size.
    if (found_ && Text().size() > list_->GetDisplayValue().size()) found_ = false;

    TField* key = list_->KeyField();
    // Second and third values keep their cache when those key fields are missing.
    list_->SetCachedValues(key ? key->AsString() : QString(),
                           list_->SecondKeyField() ? list_->SecondKeyField()->AsString() : list_->GetSecondValue(),
                           list_->ThirdKeyField() ? list_->ThirdKeyField()->AsString() : list_->GetThirdValue());
    // The found record is the one the list marks, as its painting would find it.
    if (!IsDroppedDown()) list_->SetHighlightedRecord(-1);
    else list_->SetHighlightedRecord(found_ ? list_->DataLink().ActiveRecord() : -1);
    list_->InvalidateGrid();

    // The record's text completes the typed one. The part up to the cursor, or all of it with the
    // cursor at 0, stays unselected and the rest is selected, so "Smi" with the cursor at 3 over
    // "Smith" selects "th". Nothing is completed while lastSearchedText_ holds
    // lookup_combo::kNoCompletion.
    if (ShowMatchText && found_ && lastSearchedText_ != lookup_combo::kNoCompletion) {
        const QString prefix = cursorPosition() == 0 ? Text() : Text().left(cursorPosition());
        setText(display->AsString());
        setModified(true);
        setSelection(prefix.size(), Text().size() - prefix.size());
        if (!IsDroppedDown()) list_->SetHighlightedRecord(0);
    }
    // Remembered so the next call with the same text returns early.
    lastSearchedText_ = Text();
    finish();
}
