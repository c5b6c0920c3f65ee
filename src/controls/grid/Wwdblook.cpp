// The lookup combo's model: its owned list and timer, the binding modes, the value operations and the field
// link's events with the write-back of key values into the record.
#include "controls/grid/Wwdblook.h"

#include "controls/edit/WwCommon.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwLibraryDataSets.h"
#include "platform/db/DBTables.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/PopupTracker.h"
#include "platform/ui/Timer.h"

namespace {

// Two null pointers compare equal, so a list with neither key nor display field counts as
// key-is-display.
bool SameOrBothMissing(const TField* a, const TField* b) { return a == b; }

}  // namespace

TwwDBCustomLookupCombo::TwwDBCustomLookupCombo(QWidget* parent) : TwwDBCustomCombo(parent), list_(nullptr) {
    SetButtonStyle(cbsDownArrow);
    // The combo reacts to the field link opening or closing by deriving its lookup field and
    // reloading its value.
    DataLink().OnActiveChange = [this] { ActiveChange(); };
    // The popup list is created once, hidden, and reused for every drop-down.
    list_ = new TwwPopupGrid(this);
    list_->hide();
    list_->OnClick = [this](QObject*) { ListClick(); };
    list_->SetOptions({});
    resize(width(), 25);
    // The timer has no parent; searchTimer_ owns it, and it runs PerformSearch 200 ms after being
    // enabled.
    searchTimer_ = std::make_unique<TTimer>(nullptr);
    searchTimer_->SetInterval(200);
    searchTimer_->SetOnTimer([this](QObject*) { PerformSearch(); });
    searchTimer_->SetEnabled(false);
}

TwwDBCustomLookupCombo::~TwwDBCustomLookupCombo() {
    // The list is taken off the popup tracker before it is deleted at the end of the destructor.
    ui::PopupTracker::Instance().Unregister(list_);
    searchTimer_.reset();
    // The link callbacks are cleared so a late event cannot reach a combo being destroyed.
    DataLink().OnActiveChange = nullptr;
    DataLink().OnDataChange = nullptr;
    // The list goes while the combo it calls back is whole, not later among the widget's children.
    const std::unique_ptr<TwwPopupGrid> list(list_);
}

void TwwDBCustomLookupCombo::SetDataSource(TDataSource* source) {
    // A source whose dataset is the lookup table itself is refused; a null source, or one without
    // a dataset, is accepted.
    if (source && source->DataSet() && source->DataSet() == LookupTable())
        throw EInvalidOperation(lookup_combo::kDuplicateSource);
    TwwDBCustomCombo::SetDataSource(source);
}

void TwwDBCustomLookupCombo::SetDataField(const QString& name) {
    TwwDBCustomCombo::SetDataField(name);
    // The lookup field is derived after the base call so Field() already reflects the new name.
    DeriveLookupField();
}

void TwwDBCustomLookupCombo::SetLookupField(const QString& value) {
    list_->SetLookupField(value);
    list_->ResolveFields(true);
    // DataChange reloads the text through the newly resolved key and display fields.
    DataChange();
}

// ---- tests

bool TwwDBCustomLookupCombo::IsDroppedDown() const { return list_ && list_->isVisible(); }

// Typing is allowed while the list is open, in csDropDown style, or when AutoDropDown is set.
bool TwwDBCustomLookupCombo::AllowsTyping() const { return IsDroppedDown() || Style == csDropDown || AutoDropDown; }

bool TwwDBCustomLookupCombo::MouseActsAsEdit() const { return IsDroppedDown() || Style == csDropDown; }

bool TwwDBCustomLookupCombo::IsBoundToLookupField() const {
    TDataSource* source = DataSource();
    if (!source || !source->DataSet() || DataField().isEmpty() || !DataSetHasField(source->DataSet(), DataField()))
        return false;
    const TField* field = source->DataSet()->FindField(DataField());
    // Calculated fields count as lookup-bound as well as true lookup fields.
    return field && (field->Calculated() || field->Lookup());
}

bool TwwDBCustomLookupCombo::IsStandardLookupField() const { return IsBoundToLookupField() && Field()->Lookup(); }

bool TwwDBCustomLookupCombo::IsTypingKey(Word key) {
    return key == VK_BACK || key == VK_SPACE || key == VK_DELETE || (key >= 48 && key <= 111) || key > 145;
}

bool TwwDBCustomLookupCombo::CanEdit() const {
    bool result = true;
    TDataSource* source = DataSource();
    if (source && !DataField().isEmpty() &&
        !(const_cast<TwwDBCustomLookupCombo*>(this)->DataLink().Editing() && AllowsTyping())) {
        const TDataSetState state = source->State();
        // Otherwise it needs a lookup-bound field in edit or insert state, or AutoEdit; a data
        // field in browse state without AutoEdit yields false.
        result = IsBoundToLookupField() && (state == dsEdit || state == dsInsert || source->AutoEdit);
    }
    // A closed csDropDownList combo is editable only with AutoDropDown.
    if (!IsDroppedDown() && Style == csDropDownList) result = result && AutoDropDown;
    return result && !ReadOnly();
}

// ---- values

void TwwDBCustomLookupCombo::SetLookupValue(const QString& value) {
    TDataSource* source = DataSource();
    // The duplicate-source check runs only while both the list and the field link are active.
    if (list_->DataLink().Active() && DataLink().Active() && source && LookupTable() &&
        source->DataSet() == LookupTable())
        throw EInvalidOperation(lookup_combo::kDuplicateSource);
    const bool keyIsDisplay = SameOrBothMissing(list_->KeyField(), list_->DisplayField());
    // The value is applied when the lookup value changes, when the text is empty but the value is
    // not, or when key and display are the same field and the text differs: with lookup value "A",
    // text "a" and value "A", it still applies.
    const bool act =
        GetLookupValue() != value || (Text().isEmpty() && !value.isEmpty()) || (keyIsDisplay && Text() != value);
    if (!act) return;
    if (list_->DataLink().Active()) {
        // While StoreLookupValues is running, the list's value is left as it is and only the text
        // is refreshed from it.
        if (!storing_) list_->SetLookupValue(value);
        setText(list_->GetDisplayValue());
        return;
    }
    TDataSet* table = LookupTable();
    // With neither a lookup field nor a table, the value is shown as plain text.
    if (LookupField().isEmpty() && !table) {
        setText(value);
    } else if (table && !table->Active()) {
        if (OnPerformCustomSearch) {
            // An inactive table is searched through OnPerformCustomSearch; when a match is found,
            // the display field's text is cached in the list.
            const bool found = RunCustomSearch(LookupField(), value, true);
            if (found && list_->DisplayField()) list_->SetCachedDisplayValue(list_->DisplayField()->AsString());
        } else {
            setText(value);
        }
    }
}

QString TwwDBCustomLookupCombo::GetSecondLookupValue() {
    TDataSource* source = DataSource();
    if (source && source->DataSet() && list_->SecondKeyField()) {
        // The record's field with the same name as the list's second key field supplies the value.
        if (TField* field = source->DataSet()->FindField(list_->SecondKeyField()->FieldName())) {
            const QString value = field->AsString();
            // A changed second value refreshes the text and cached display from the list's display
            // field.
            if (value != list_->GetSecondValue() && list_->DisplayField()) {
                setText(list_->DisplayField()->AsString());
                list_->SetCachedDisplayValue(Text());
            }
            // Only the second cached value is replaced; the first and third are carried over.
            list_->SetCachedValues(list_->GetLookupValue(), value, list_->GetThirdValue());
        }
    }
    return list_->GetSecondValue();
}

QString TwwDBCustomLookupCombo::GetThirdLookupValue() {
    TDataSource* source = DataSource();
    if (source && source->DataSet() && list_->ThirdKeyField())
        if (TField* field = source->DataSet()->FindField(list_->ThirdKeyField()->FieldName()))
            list_->SetCachedValues(list_->GetLookupValue(), list_->GetSecondValue(), field->AsString());
    return list_->GetThirdValue();
}

void TwwDBCustomLookupCombo::SetDisplayValue(const QString& text) {
    // Nothing happens when the text is already the list's display value or the list is not linked.
    if (list_->GetDisplayValue() == text || !list_->DataLink().Active()) return;
    list_->SetDisplayValue(text);
    setText(list_->GetDisplayValue());
}

QString TwwDBCustomLookupCombo::GetSearchText() const { return AllowsTyping() ? Text() : GetLookupValue(); }

void TwwDBCustomLookupCombo::AcceptListRecord() {
    // A pending search is run at once instead, and acceptance ends there.
    if (searchTimer_->Enabled()) {
        searchTimer_->SetEnabled(false);
        PerformSearch();
        return;
    }
    // An open list with no highlighted record accepts nothing.
    if (IsDroppedDown() && list_->HighlightedRecord() < 0) return;
    TDataSet* table = LookupTable();
    TField* display = list_->DisplayField();
    TField* key = list_->KeyField();
    if (!table || !table->Active() || !display || !key) return;
    const int highlighted = list_->HighlightedRecord();
    // The table is moved by the gap between the highlighted and active rows: highlighted 5 with
    // active 3 gives MoveBy(2).
    if (highlighted >= 0 && highlighted != list_->DataLink().ActiveRecord())
        table->MoveBy(highlighted - list_->DataLink().ActiveRecord());
    list_->SetCachedDisplayValue(display->AsString());
    // When key and display are one field, the display text is cached as the lookup value.
    const QString lookup = key == display ? display->AsString() : key->AsString();
    list_->SetCachedValues(lookup, list_->SecondKeyField() ? list_->SecondKeyField()->AsString() : QString(),
                           list_->ThirdKeyField() ? list_->ThirdKeyField()->AsString() : QString());
}

void TwwDBCustomLookupCombo::ListClick() {
    // found_ is set before any early return.
    found_ = true;
    TDataSource* source = DataSource();
    // A data-bound combo that is neither editing nor modified ignores the click.
    if (source && !DataLink().Editing() && !Modified()) return;
    DataLink().Edit();
    // When the record could not be put into edit, only a lookup-bound field carries on.
    if (source && !DataLink().Editing() && !IsBoundToLookupField()) return;
    if (ReadOnly()) return;
    // The link is marked modified before the text changes, so the change is written back later.
    if (DataLink().Editing()) DataLink().Modified();
    setText(list_->GetDisplayValue());
    setModified(true);
    SelectAllIfTyping();
    lastSearchedText_ = Text();
}

bool TwwDBCustomLookupCombo::ListRecordDiffers() const {
    if (!list_->KeyField()) return false;
    // Compares the list's current key fields with the cached values and returns true on the first
    // mismatch; a list without a key field never differs.
    if (list_->KeyField()->AsString() != GetLookupValue()) return true;
    if (list_->SecondKeyField() && list_->SecondKeyField()->AsString() != list_->GetSecondValue()) return true;
    return list_->ThirdKeyField() && list_->ThirdKeyField()->AsString() != list_->GetThirdValue();
}

void TwwDBCustomLookupCombo::EditField() {
    // internalChange_ makes DataChange return early for the change that Edit reports.
    internalChange_ = true;
    try {
        DataLink().Edit();
    } catch (...) {
        // The flag is reset before rethrowing, so later data changes are not ignored.
        internalChange_ = false;
        throw;
    }
    internalChange_ = false;
}

void TwwDBCustomLookupCombo::StoreLookupValues(TDataSet*, bool& modified) {
    // storing_ stops re-entry, and SetLookupValue checks it to leave the list's value alone while
    // values are stored.
    if (storing_ || !Field()) return;
    storing_ = true;
    // finish runs on both the normal and the exception path, clearing the flags and repainting.
    const auto finish = [this] {
        internalChange_ = false;
        update();
        storing_ = false;
    };
    try {
        QStringList keys;
        // Only a standard lookup field has key fields; "CustID;Region" gives two, and empty parts
        // are dropped.
        if (IsStandardLookupField()) keys = Field()->KeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        TDataSet* dataSet = DataSource()->DataSet();
        const QString values[3] = {GetLookupValue(), list_->GetSecondValue(), list_->GetThirdValue()};
        // The second and third values are compared only when the list has that key field.
        const int limits[3] = {1, list_->SecondKeyField() ? 1 : 0, list_->ThirdKeyField() ? 1 : 0};
        // With no key fields, modified is reported true but the loops write nothing.
        modified = keys.isEmpty();
        for (int i = 0; i < keys.size() && i < 3; ++i) {
            TField* field = dataSet->FindField(keys[i]);
            if (field && limits[i] && field->EditText() != values[i]) modified = true;
        }
        if (modified) {
            // internalChange_ keeps DataChange from reloading the combo while the key fields are
            // written.
            internalChange_ = true;
            // Writing happens only when the dataset can be modified, the combo is not read-only,
            // and Edit actually reached edit or insert state.
            if (dataSet->CanModify() && !ReadOnly()) {
                DataSource()->Edit();
                if (dataSet->State() == dsEdit || dataSet->State() == dsInsert)
                    for (int i = 0; i < keys.size() && i < 3; ++i) {
                        TField* field = dataSet->FindField(keys[i]);
                        if (field && field->EditText() != values[i]) field->SetEditText(values[i]);
                    }
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TwwDBCustomLookupCombo::DeriveLookupField() {
    TField* field = Field();
    if (DataField().isEmpty() || !field) return;
    // For a standard lookup field, its lookup key fields become the list's lookup field.
    if (field->Lookup() && !field->LookupKeyFields.isEmpty()) {
        list_->SetLookupField(field->LookupKeyFields);
        list_->ResolveFields(true);
    } else if (field->Calculated() && !GetLookupLinksForField(field->DataSet(), DataField()).isEmpty()) {
        // A library lookup field: its entry names the list's display and key fields.
        list_->LookupTableChanged();
    }
}

// ---- the field link's events

bool TwwDBCustomLookupCombo::IsDetailLookupTable() const {
    auto* table = dynamic_cast<TTable*>(LookupTable());
    // A detail table is a library table with a master source.
    return table && controls::AsLibraryTable(table) && table->MasterSource();
}

TTable* TwwDBCustomLookupCombo::GetLookupTwwTable() const {
    auto* table = dynamic_cast<TTable*>(LookupTable());
    // A missing lookup table, or one that is no library table, raises the exception.
    if (!controls::AsLibraryTable(table)) throw EInvalidOperation(QStringLiteral("Invalid class typecast"));
    return table;
}

void TwwDBCustomLookupCombo::LoadFromCurrentRecord() {
    // The current lookup value is kept, the value cleared so the list resyncs, then the kept value
    // cached again alongside the new display.
    const QString kept = GetLookupValue();
    SetLookupValue(QString());
    list_->SyncToLookupValue(false);
    // The display text is empty when the list found no match.
    const QString display = list_->Found() && list_->DisplayField() ? list_->DisplayField()->AsString() : QString();
    setText(display);
    list_->SetCachedDisplayValue(display);
    list_->SetCachedValues(kept, list_->GetSecondValue(), list_->GetThirdValue());
}

bool TwwDBCustomLookupCombo::DetailTableBehind() const {
    TTable* table = GetLookupTwwTable();
    // The check applies only to an active table whose master is this combo's source and which has
    // index fields.
    if (!table->Active() || table->MasterSource() != DataSource() || table->IndexFieldCount() == 0) return false;
    // Only the first master field is compared: "CustID;Region" gives "CustID".
    const TField* master = DataSource()->DataSet()->FindField(table->MasterFields.section(QLatin1Char(';'), 0, 0));
    if (!master) return false;
    // The table is behind when the master value and its first index field differ while the combo's
    // field holds a value.
    return master->AsString() != table->IndexFields(0)->AsString() && !Field()->IsNull();
}

void TwwDBCustomLookupCombo::DataChange() {
    // Changes raised by EditField and StoreLookupValues are ignored here.
    if (internalChange_) return;
    const bool detail = Field() && IsDetailLookupTable();
    // The detail-table shortcuts act only outside a nested pass, counted by NestedChange.
    if (detail && list_->NestedChange == 0 && IsBoundToLookupField()) {
        setText(Field()->AsString());
        return;
    }
    if (detail && list_->NestedChange == 0 && DetailTableBehind()) {
        // The detail table has not followed the record yet: its own change brings the combo back here.
        return;
    } else if (!Field()) {
        if (!OnPerformCustomSearch) setText(QString());
    } else {
        // NestedChange is raised for the pass and lowered on both paths, so changes the list
        // reports during it skip the detail shortcuts.
        ++list_->NestedChange;
        try {
            // With extra key fields, the list is synced first and its display text shown before
            // the value is set.
            if (list_->SecondKeyField() || list_->ThirdKeyField()) {
                list_->SyncToLookupValue(false);
                if (list_->DisplayField()) {
                    setText(list_->DisplayField()->AsString());
                    list_->SetCachedDisplayValue(Text());
                }
            }
            SetLookupValue(Field()->AsString());
            if (list_->SecondKeyField()) GetSecondLookupValue();
            if (list_->ThirdKeyField()) GetThirdLookupValue();
            // In browse state the shown values are saved so RestoreSavedValues can bring them
            // back.
            if (DataSource() && DataSource()->State() == dsBrowse) SaveValues();
            if (detail && IsBoundToLookupField()) setText(Field()->AsString());
        } catch (...) {
            --list_->NestedChange;
            throw;
        }
        --list_->NestedChange;
    }
    if (focused_) SelectAllIfTyping();
}

void TwwDBCustomLookupCombo::ActiveChange() {
    if (!DataSource()) return;
    if (DataLink().Active()) DeriveLookupField();
    if (DataLink().Active() && list_->DataLink().Active() && !customSearch_) {
        // Clearing the cached lookup value makes DataChange's SetLookupValue see a difference and
        // reload the record's value.
        list_->SetCachedValues({}, list_->GetSecondValue(), list_->GetThirdValue());
        DataChange();
    }
}

void TwwDBCustomLookupCombo::UpdateData() {
    TField* field = Field();
    if (!field) return;
    if (!forwarding_ && !Text().isEmpty() && !IsDroppedDown()) CloseUp(true);
    // For a lookup-bound field, key values are written only when a list record is highlighted.
    if (IsBoundToLookupField()) {
        if (list_->HighlightedRecord() >= 0) {
            bool modified = false;
            StoreLookupValues(LookupTable(), modified);
        }
        return;
    }
    // When key and display are one field, the typed text is the value: it goes to the field and,
    // unless typing in the drop-down, to the list.
    if (list_->KeyField() == list_->DisplayField()) {
        if (field->AsString() != Text()) field->SetEditText(Text());
        if (GetLookupValue() != Text() && !typingDropDown_) list_->SetLookupValue(Text());
    } else if (field->AsString() != GetLookupValue()) {
        field->SetAsString(GetLookupValue());
    }
    // Extra keys are copied into the record's same-named fields when a row is highlighted or
    // AlwaysCopyExtraKeys is set.
    if (list_->HighlightedRecord() >= 0 || AlwaysCopyExtraKeys()) {
        TDataSet* dataSet = field->DataSet();
        for (TField* key : {list_->SecondKeyField(), list_->ThirdKeyField()})
            if (key)
                if (TField* target = dataSet->FindField(key->FieldName())) target->SetAsString(key->AsString());
    }
}

void TwwDBCustomLookupCombo::Loaded() {
    TwwDBCustomCombo::Loaded();
    // The editor is made writable after streaming.
    setReadOnly(false);
}

void TwwDBCustomLookupCombo::SaveValues() {
    // The text and lookup value saved here are what RestoreSavedValues puts back.
    savedDisplayText_ = Text();
    savedLookupValue_ = GetLookupValue();
}

void TwwDBCustomLookupCombo::SelectAllIfTyping() {
    if (AllowsTyping()) SelectAll();
}

void TwwDBCustomLookupCombo::RestoreSavedValues() {
    // The second and third cached values stay as they are; only the display text and first value
    // are restored.
    list_->SetCachedDisplayValue(savedDisplayText_);
    setText(savedDisplayText_);
    list_->SetCachedValues(savedLookupValue_, list_->GetSecondValue(), list_->GetThirdValue());
}
