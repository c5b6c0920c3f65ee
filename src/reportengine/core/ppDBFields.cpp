// TppCustomDataPipeline: its field list, built from the source or defined in code, and its children.
#include "platform/rtl/StringList.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBField.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppUtils.h"

#include <algorithm>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Integer, double and longint fields get right justification; DefineField and CreateDefaultFields
// both choose the alignment here.
bool IsRightAlignedType(TppDataType dataType) {
    return dataType == dtInteger || dataType == dtDouble || dataType == dtLongint;
}

// MakeField sets both Searchable and Sortable from this result, so BLOB, memo, graphic and unknown
// fields can be neither searched nor sorted.
bool IsSearchableType(TppDataType dataType) {
    return dataType != dtBLOB && dataType != dtMemo && dataType != dtGraphic && dataType != dtNotKnown;
}

}  // namespace

// The class record is built once, on the first call, and names TppDataPipeline as its parent
// class.
const EngineClass& TppCustomDataPipeline::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomDataPipeline"), &TppDataPipeline::StaticClass());
    return cls;
}

TppCustomDataPipeline::TppCustomDataPipeline(EngineComponent* owner) : TppDataPipeline(owner) {
    SetOrderedChildren(true);
}

TppCustomDataPipeline::~TppCustomDataPipeline() = default;

// Links are freed before the fields, and currentField_ is cleared so that it does not point at a
// freed field while the base class dismantles.
void TppCustomDataPipeline::Dismantle() {
    FreeLinks();
    FreeChildren();
    currentField_ = nullptr;
    TppDataPipeline::Dismantle();
}

void TppCustomDataPipeline::Loaded() {
    TppDataPipeline::Loaded();
    // Fields read from the stream stay; they are not rebuilt from the source.
    if (autoCreateFields_ && GetChildCount() > 0) rebuildFields_ = false;
}

// While the pipeline streams, is destroyed, frees its children or builds its default fields,
// FieldsRecreated sends nothing, so a batch of changes does not notify once per field.
bool TppCustomDataPipeline::QuietTime() const {
    return ReadingOrLoading() || Destroying() || FreeingChildren() || creatingFields_;
}

// Listeners are told through a direct notification first and then through a broadcast event.
void TppCustomDataPipeline::FieldsRecreated() {
    if (QuietTime()) return;
    SendNotify(this, reportengine::kNotifyFieldsRecreated);
    BroadcastEvent(this, reportengine::kEventFieldsRecreated, nullptr);
}

// ---- children: fields in the child list, links in the link list

void TppCustomDataPipeline::AdoptChild(TppRelative* child) {
    // The child is moved only when its owner differs from ChildOwner().
    EngineComponent* owner = ChildOwner();
    if (child->Owner() != owner) child->ChangeOwner(owner);
}

// Links go into links_ and never into the child list, so GetChildCount and the field indexes count
// fields only. Any change to the links clears the link state, and each addition ends in
// DataChange.
void TppCustomDataPipeline::AddChild(TppRelative* child) {
    AdoptChild(child);
    if (auto* link = dynamic_cast<TppMasterFieldLink*>(child)) {
        links_.push_back(link);
        ClearLinkState();
    } else {
        TppDataPipeline::AddChild(child);
    }
    DataChange();
}

void TppCustomDataPipeline::InsertChild(int index, TppRelative* child) {
    AdoptChild(child);
    if (auto* link = dynamic_cast<TppMasterFieldLink*>(child)) {
        // An out-of-range index is pinned to the ends: with 3 links, index 7 appends at 3 and
        // index -2 inserts at 0.
        index = std::clamp(index, 0, GetLinkCount());
        links_.insert(links_.begin() + index, link);
        ClearLinkState();
    } else {
        TppDataPipeline::InsertChild(index, child);
    }
    DataChange();
}

// A link's index is its place in links_ and is independent of the field indexes; -1 means the link
// is not held.
int TppCustomDataPipeline::IndexOfChild(TppRelative* child) const {
    if (auto* link = dynamic_cast<TppMasterFieldLink*>(child)) {
        auto found = std::find(links_.begin(), links_.end(), link);
        return found == links_.end() ? -1 : static_cast<int>(found - links_.begin());
    }
    return TppDataPipeline::IndexOfChild(child);
}

// Returns the removed position or -1. Removing the current field clears currentField_ so no
// pointer to the departed field remains. DataChange runs even when nothing was found.
int TppCustomDataPipeline::RemoveChild(TppRelative* child) {
    int index = -1;
    if (auto* link = dynamic_cast<TppMasterFieldLink*>(child)) {
        index = IndexOfChild(link);
        if (index >= 0) links_.erase(links_.begin() + index);
        ClearLinkState();
    } else {
        index = TppDataPipeline::RemoveChild(child);
        if (child == currentField_) currentField_ = nullptr;
    }
    DataChange();
    return index;
}

// at() throws for a bad index; a negative index becomes a huge unsigned value and throws as well.
TppMasterFieldLink* TppCustomDataPipeline::GetLinks(int index) const { return links_.at(static_cast<size_t>(index)); }

void TppCustomDataPipeline::AddLink(TppMasterFieldLink* link) { link->SetParent(this); }

// ---- the field list

void TppCustomDataPipeline::SetAutoCreateFields(bool value) {
    // Setting the same value does nothing. Any change marks the list for rebuilding, and switching
    // on builds the fields at once. Switching off keeps the fields that already exist.
    if (autoCreateFields_ == value) return;
    autoCreateFields_ = value;
    rebuildFields_ = true;
    if (autoCreateFields_) CreateDefaultFields();
}

// Every field accessor first lets CreateDefaultFields rebuild a stale list, so counts and indexes
// refer to the current fields.
int TppCustomDataPipeline::GetFieldCount() {
    CreateDefaultFields();
    return GetChildCount();
}

TppField* TppCustomDataPipeline::GetFields(int index) {
    CreateDefaultFields();
    return dynamic_cast<TppField*>(GetChild(index));
}

// Only children that are TppField are listed. Inside CreateDefaultFields the creatingFields_ guard
// stops GetFieldCount from starting a second rebuild.
bool TppCustomDataPipeline::GetFieldNames(TStrings& list) {
    list.Clear();
    for (int i = 0; i < GetFieldCount(); ++i)
        if (TppField* field = GetFields(i)) list.Add(field->FieldName());
    return list.Count() > 0;
}

bool TppCustomDataPipeline::GetFieldAliases(TStrings& list) {
    list.Clear();
    for (int i = 0; i < GetFieldCount(); ++i)
        if (TppField* field = GetFields(i)) list.Add(field->FieldAlias());
    return list.Count() > 0;
}

TppField* TppCustomDataPipeline::GetFieldForName(const QString& fieldName) {
    // Components ask by the name as the field spells it, several times per value: answer that without the locale's
    // comparison, which folds both texts on every call, and look at each child once.
    const int count = GetFieldCount();
    for (int i = 0; i < count; ++i) {
        TppField* field = reportengine::ClassCast<TppField>(GetChild(i));
        if (field && field->FieldName() == fieldName) return field;
    }
    // This pass runs only when no field has the exact spelling. With fields "CustNo" and "CUSTNO",
    // asking for "CUSTNO" returns the second field, and asking for "custno" returns the first.
    for (int i = 0; i < count; ++i) {
        TppField* field = GetFields(i);
        if (field && TextEqualsIgnoreCase(field->FieldName(), fieldName)) return field;
    }
    return nullptr;
}

// The alias match ignores case, and the first matching field wins.
TppField* TppCustomDataPipeline::GetFieldForAlias(const QString& alias) {
    for (int i = 0; i < GetFieldCount(); ++i) {
        TppField* field = GetFields(i);
        if (field && TextEqualsIgnoreCase(field->FieldAlias(), alias)) return field;
    }
    return nullptr;
}

// Returns -1 when no field has that name, because IndexOfField maps a null field to -1.
int TppCustomDataPipeline::IndexOfFieldName(const QString& fieldName) {
    return IndexOfField(GetFieldForName(fieldName));
}

int TppCustomDataPipeline::IndexOfField(TppField* field) {
    CreateDefaultFields();
    return field ? IndexOfChild(field) : -1;
}

// The last lookup is kept in currentField_ for the getters below. Dismantle, RemoveChild and
// FreeFields clear it.
bool TppCustomDataPipeline::FindCurrentField(const QString& fieldName) {
    currentField_ = GetFieldForName(fieldName);
    return currentField_ != nullptr;
}

// When the name is unknown, the getters answer taLeftJustify, dtNotKnown, 0 and 0.
TAlignment TppCustomDataPipeline::GetFieldAlignment(const QString& fieldName) {
    return FindCurrentField(fieldName) ? currentField_->Alignment : taLeftJustify;
}

TppDataType TppCustomDataPipeline::GetFieldDataType(const QString& fieldName) {
    return FindCurrentField(fieldName) ? currentField_->DataType() : dtNotKnown;
}

int TppCustomDataPipeline::GetFieldDisplayWidth(const QString& fieldName) {
    return FindCurrentField(fieldName) ? currentField_->DisplayWidth : 0;
}

int TppCustomDataPipeline::GetFieldSize(const QString& fieldName) {
    return FindCurrentField(fieldName) ? currentField_->FieldLength : 0;
}

// An inactive pipeline that builds its own fields returns the name unchanged and builds no fields.
// Otherwise the alias is returned, or the name itself when no field matches.
QString TppCustomDataPipeline::GetFieldAlias(const QString& fieldName) {
    if (!Active() && autoCreateFields_) return fieldName;
    TppField* field = GetFieldForName(fieldName);
    return field ? field->FieldAlias() : fieldName;
}

// Returns an empty string when no field has the alias.
QString TppCustomDataPipeline::GetFieldNameForAlias(const QString& alias) {
    TppField* field = GetFieldForAlias(alias);
    return field ? field->FieldName() : QString();
}

void TppCustomDataPipeline::AddField(TppField* field) { field->SetParent(this); }

// The field is attached first and then moved, so MoveTo places it within this pipeline's child
// list.
void TppCustomDataPipeline::InsertField(int index, TppField* field) {
    field->SetParent(this);
    field->MoveTo(index);
}

// A null field or a field of another pipeline is ignored.
void TppCustomDataPipeline::RemoveField(TppField* field) {
    if (field && field->Parent() == this) field->SetParent(nullptr);
}

// The list is marked stale, so the next accessor rebuilds it while auto-creation is on.
void TppCustomDataPipeline::FreeFields() {
    currentField_ = nullptr;
    FreeChildren();
    rebuildFields_ = true;
}

// An unsupported type throws before any field exists. When the pipeline owns its children, the
// field names itself; otherwise the name is made unique within the owner from the pipeline's name
// and the field's class name. If naming throws, the new field is freed before the exception passes
// on.
TppField* TppCustomDataPipeline::MakeField(const QString& fieldName, TppDataType dataType, int fieldLength,
                                           int displayWidth, TAlignment alignment) {
    if (!IsSupportedDataType(dataType))
        throw EInvalidPropertyError(QStringLiteral("DataType not supported by ") + ClassName());
    EngineComponent* owner = ChildOwner();
    auto* field = new TppField(owner);
    try {
        QString name;
        if (owner == this) field->CreateUniqueName(field, name);
        else name = GetUniqueComponentName(owner, Name() + ClassNameWithoutT(field), field);
        field->SetName(name);
    } catch (...) {
        field->Free();
        throw;
    }
    field->SetFieldName(fieldName);
    field->FieldLength = fieldLength;
    field->DisplayWidth = displayWidth;
    field->SetDataType(dataType);
    field->Alignment = alignment;
    field->SetParent(this);
    // The alias is set after the parent, explicitly to the field name.
    field->SetFieldAlias(fieldName);
    field->Searchable = IsSearchableType(dataType);
    // Sorting follows searchability, so both are false for the same types.
    field->Sortable = field->Searchable;
    return field;
}

// The size serves as both field length and display width. For example, DefineField("Amount",
// dtDouble, 12) gives a right-justified field of length 12 and width 12, and returns its index in
// the child list.
int TppCustomDataPipeline::DefineField(const QString& fieldName, TppDataType dataType, int size) {
    TppField* field =
        MakeField(fieldName, dataType, size, size, IsRightAlignedType(dataType) ? taRightJustify : taLeftJustify);
    return IndexOfChild(field);
}

void TppCustomDataPipeline::CreateDefaultFields() {
    // The creatingFields_ guard stops re-entry: GetFieldDataType, GetFieldSize and
    // GetFieldDisplayWidth look fields up through GetFieldCount, which calls back here.
    if (creatingFields_ || !autoCreateFields_ || !rebuildFields_ || ReadingOrLoading() || Destroying()) return;
    creatingFields_ = true;
    try {
        FreeFields();
        TStringList names;
        // With no names, rebuildFields_ stays true, so the next accessor tries again.
        if (!GetFieldNames(names)) {
            creatingFields_ = false;
            return;
        }
        for (int i = 0; i < names.Count(); ++i) {
            const QString name = names[i];
            const TppDataType dataType = GetFieldDataType(name);
            // Type, length and width come from the pipeline's own getters, one call each per name.
            MakeField(name, dataType, GetFieldSize(name), GetFieldDisplayWidth(name),
                      IsRightAlignedType(dataType) ? taRightJustify : taLeftJustify);
        }
    } catch (...) {
        // The flag is reset so later accesses are not locked out. rebuildFields_ stays true after
        // a failure.
        creatingFields_ = false;
        throw;
    }
    rebuildFields_ = false;
    creatingFields_ = false;
    // DataChange is sent once, after all fields exist.
    DataChange();
}
