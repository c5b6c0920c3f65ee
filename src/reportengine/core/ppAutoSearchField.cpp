// Auto-search criteria: their values, their sentence, and the groups the dialog shows them in.
#include "reportengine/core/ppAutoSearchField.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/WrittenDates.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"

#include <algorithm>
#include <cmath>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EngineObject;

namespace {

const reportengine::ClassRegistration<TppAutoSearchField> autoSearchFieldRegistration;
const reportengine::ClassRegistration<TppAutoSearchGroup> autoSearchGroupRegistration;
const reportengine::ClassRegistration<TppAutoSearchGroups> autoSearchGroupsRegistration;

bool IsDateType(TppDataType type) { return type == dtDate || type == dtTime || type == dtDateTime; }

// The group source's published property of that name, read or written; nothing when it has none.
QVariant GroupSourceValue(const EngineObject* source, const char* name) {
    // Reads the property by name through the source's class type. A null source or a missing
    // property gives an invalid QVariant, which callers turn into an empty string or 0.
    const auto* property = source ? source->ClassType().FindProperty(QLatin1String(name)) : nullptr;
    return property ? property->read(*source) : QVariant();
}

void SetGroupSourceValue(EngineObject* source, const char* name, const QVariant& value) {
    // Writes only when the property exists and is writable; otherwise the value is silently
    // dropped.
    const auto* property = source ? source->ClassType().FindProperty(QLatin1String(name)) : nullptr;
    if (property && property->Writable()) property->write(*source, value);
}

}  // namespace

// ---- TppAutoSearchField

const EngineClass& TppAutoSearchField::StaticClass() {
    // The class description is built once, on the first call, by the lambda that initialises a
    // function-local static. SearchOperator is written through SetSearchOperator, so streaming it
    // in also passes through DoChange.
    static const EngineClass& cls = []() -> const EngineClass& {
        using F = TppAutoSearchField;
        static EngineClass info(QStringLiteral("TppAutoSearchField"), &TppField::StaticClass());
        reportengine::ClassBuilder<F>(info)
            .Creatable()
            .Member(QStringLiteral("Delimiter"), &F::Delimiter)
            .EnumProperty(QStringLiteral("SearchOperator"),
                          reportengine::EngineEnumType<TppSearchOperatorType>("TppSearchOperatorType"),
                          &F::SearchOperator, &F::SetSearchOperator)
            .Default(soEqual)
            .Member(QStringLiteral("WildCard"), &F::WildCard);
        return info;
    }();
    return cls;
}

TppAutoSearchField::TppAutoSearchField(EngineComponent* owner) : TppField(owner) {}

TppAutoSearchField::~TppAutoSearchField() = default;

// OnChange is held back while the component is reading or loading, so streaming in each property
// does not fire it; OnChange may also be unset.
void TppAutoSearchField::DoChange() {
    if (ComponentState() & (reportengine::csReading | reportengine::csLoading)) return;
    if (OnChange) OnChange(this);
}

// Each setter fires DoChange after the base setter, even when the value did not change.
void TppAutoSearchField::SetFieldName(const QString& value) {
    TppField::SetFieldName(value);
    DoChange();
}

void TppAutoSearchField::SetMandatory(bool value) {
    TppField::SetMandatory(value);
    DoChange();
}

void TppAutoSearchField::SetShowAllValues(bool value) {
    TppField::SetShowAllValues(value);
    DoChange();
}

void TppAutoSearchField::SetSearchExpression(const QString& value) {
    TppField::SetSearchExpression(value);
    DoChange();
}

void TppAutoSearchField::SetSearchOperator(TppSearchOperatorType value) {
    searchOperator_ = value;
    DoChange();
}

void TppAutoSearchField::SetDataPipelineName(const QString& value) {
    dataPipelineName_ = value;
    DoChange();
}

void TppAutoSearchField::DisableCriteria() {
    criteriaEnabled_ = false;
    DoChange();
}

// Counts the comma-separated pieces of SearchExpression; Values splits the expression again on
// every call.
int TppAutoSearchField::ValueCount() const { return static_cast<int>(SplitCommaText(SearchExpression()).size()); }

QVariant TppAutoSearchField::Values(int index) const {
    const QStringList pieces = SplitCommaText(SearchExpression());
    // An index out of range gives an empty string, not an invalid QVariant.
    if (index < 0 || index >= pieces.size()) return QString();
    const QString& piece = pieces[index];
    switch (DataType()) {
        case dtDate:
        case dtTime:
        case dtDateTime: return reportengine::DateVariant(rtl::ReadWrittenDateTime(piece));
        case dtInteger:
        case dtLongint: return StrToInt(piece);
        case dtSingle:
        case dtDouble:
        case dtExtended: return StrToFloat(piece);
        // Currency keeps four decimals: "12.34567" becomes 123456.7, is rounded to 123457, and
        // comes out as 12.3457.
        case dtCurrency: return reportengine::CurrencyVariant(std::round(StrToFloat(piece) * 10000) / 10000);
        case dtChar:
        case dtString:
        case dtMemo:
            // The wildcard is appended only when the piece lacks it: with WildCard "%", "Sm"
            // becomes "Sm%", while "S%m" stays as it is.
            if (!WildCard.isEmpty() && !piece.contains(WildCard)) return QString(piece + WildCard);
            return piece;
        default: return QString();
    }
}

QString TppAutoSearchField::OperatorText() const {
    // Per operator: the words for dates, times and date-times, then for every other type.
    static const int kTexts[][2] = {{92, 93},     {94, 95},     {96, 97},     {98, 99},     {100, 1000},
                                    {1001, 1002}, {1003, 1003}, {1004, 1004}, {1005, 1005}, {1006, 1006},
                                    {1007, 1007}, {1027, 1027}, {1008, 1008}, {1009, 1009}};
    // The row is the operator's enum value and the column depends on the field's type: for
    // operator 0, a dtDate field uses text 92 and any other type uses 93.
    return EngineText(kTexts[static_cast<int>(searchOperator_)][IsDateType(DataType()) ? 0 : 1]);
}

QString TppAutoSearchField::Description() const {
    // FirstCriteria picks the opening word; with ShowAllValues set, one text replaces both the
    // operator and the expression.
    const QString start = EngineText(FirstCriteria ? 54 : 55) + QLatin1Char(' ') + FieldAlias() + QLatin1Char(' ');
    if (ShowAllValues()) return start + EngineText(1036);
    return start + OperatorText() + QLatin1Char(' ') + SearchExpression();
}

void TppAutoSearchField::SetGroupSource(TppCommunicator* source) {
    // The old source is unlinked before it is replaced, and the new one is linked, so Notify can
    // clear groupSource_ when that source is destroyed.
    if (groupSource_) UnlinkNotify(groupSource_);
    groupSource_ = source;
    if (source) LinkNotify(source);
}

// Only Delimiter, the operator and WildCard are copied beyond the base. The operator is set
// directly, so no OnChange fires; the pipeline name is not copied here.
void TppAutoSearchField::Assign(reportengine::EnginePersistent* source) {
    TppField::Assign(source);
    if (auto* other = dynamic_cast<TppAutoSearchField*>(source)) {
        Delimiter = other->Delimiter;
        searchOperator_ = other->searchOperator_;
        WildCard = other->WildCard;
    }
}

bool TppAutoSearchField::CopyValues(const TppAutoSearchField& other) {
    // Answers false and sets nothing when both values already match. Otherwise both setters run,
    // so OnChange can fire twice.
    if (SearchExpression() == other.SearchExpression() && ShowAllValues() == other.ShowAllValues()) return false;
    SetSearchExpression(other.SearchExpression());
    SetShowAllValues(other.ShowAllValues());
    return true;
}

void TppAutoSearchField::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppField::Notify(aCommunicator, aOperation);
    // Clears the pointer so that a destroyed source is never used afterwards.
    if (aOperation == reportengine::kNotifyDestroying && aCommunicator == groupSource_) groupSource_ = nullptr;
}

// ---- TppAutoSearchGroup

const EngineClass& TppAutoSearchGroup::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppAutoSearchGroup"), &TppRelative::StaticClass());
        reportengine::ClassBuilder<TppAutoSearchGroup>(info)
            .Creatable()
            .Member(QStringLiteral("Description"), &TppAutoSearchGroup::Description)
            .Member(QStringLiteral("TabOrder"), &TppAutoSearchGroup::TabOrder);
        return info;
    }();
    return cls;
}

TppAutoSearchGroup::TppAutoSearchGroup(EngineComponent* owner) : TppRelative(owner) {}

TppAutoSearchGroup::~TppAutoSearchGroup() = default;

void TppAutoSearchGroup::Dismantle() {
    // Writes TabOrder back to the first field's source under the same name BuildFromFields reads
    // it from. This must happen before Clear empties fields_.
    if (!fields_.empty()) SetGroupSourceValue(fields_.front()->GroupSource(), "AutoSearchTabOrder", TabOrder);
    Clear();
    TppRelative::Dismantle();
}

void TppAutoSearchGroup::AddField(TppAutoSearchField* field) {
    // Null and duplicate fields are ignored. Linking lets Notify drop the field from fields_ when
    // it is destroyed.
    if (!field || std::find(fields_.begin(), fields_.end(), field) != fields_.end()) return;
    fields_.push_back(field);
    LinkNotify(field);
}

void TppAutoSearchGroup::Assign(reportengine::EnginePersistent* source) {
    auto* other = dynamic_cast<TppAutoSearchGroup*>(source);
    if (!other) {
        TppRelative::Assign(source);
        return;
    }
    // Existing fields are released first, then every field of the other group is copied into a new
    // field parented to this group, so Clear later frees the copies.
    Clear();
    Description = other->Description;
    TabOrder = other->TabOrder;
    for (TppAutoSearchField* field : other->fields_) {
        auto* copy = new TppAutoSearchField(nullptr);
        copy->Assign(field);
        // The pipeline name is carried over separately because the field's Assign does not copy
        // it.
        copy->SetDataPipelineName(field->DataPipelineName());
        copy->SetParent(this);
        AddField(copy);
    }
}

void TppAutoSearchGroup::Clear() {
    // Each field is taken off the list before it is unlinked. Only fields whose parent is this
    // group are freed; fields parented elsewhere, such as those BuildFromFields adds, are only
    // forgotten.
    while (!fields_.empty()) {
        TppAutoSearchField* field = fields_.back();
        fields_.pop_back();
        UnlinkNotify(field);
        if (field->Parent() == this) field->Free();
    }
}

void TppAutoSearchGroup::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppRelative::Notify(aCommunicator, aOperation);
    // Any destroyed communicator is removed from fields_, whichever object it was linked through.
    if (aOperation == reportengine::kNotifyDestroying)
        fields_.erase(std::remove(fields_.begin(), fields_.end(), aCommunicator), fields_.end());
}

// ---- TppAutoSearchGroups

const EngineClass& TppAutoSearchGroups::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppAutoSearchGroups"), &TppRelative::StaticClass());
        reportengine::ClassBuilder<TppAutoSearchGroups>(info).Creatable();
        return info;
    }();
    return cls;
}

TppAutoSearchGroups::TppAutoSearchGroups(EngineComponent* owner) : TppRelative(owner) {}

TppAutoSearchGroup* TppAutoSearchGroups::GetGroup(int index) const {
    // Out of range gives null. The static_cast relies on every child being a group.
    return index >= 0 && index < GetChildCount() ? static_cast<TppAutoSearchGroup*>(GetChild(index)) : nullptr;
}

void TppAutoSearchGroups::FreeGroups() { FreeChildren(); }

// Fields are grouped by their source's Description. Fields without a source or without that
// property share the group whose description is empty.
void TppAutoSearchGroups::BuildFromFields(const std::vector<TppAutoSearchField*>& fields) {
    FreeGroups();
    for (TppAutoSearchField* field : fields) {
        const QString description = GroupSourceValue(field->GroupSource(), "Description").toString();
        TppAutoSearchGroup* group = nullptr;
        for (int i = 0; i < GroupCount() && !group; ++i)
            if (GetGroup(i)->Description == description) group = GetGroup(i);
        if (!group) {
            group = new TppAutoSearchGroup(nullptr);
            group->Description = description;
            group->SetParent(this);
        }
        // Every field added overwrites TabOrder, so the value from the last field placed in a
        // group is the one kept.
        group->TabOrder = GroupSourceValue(field->GroupSource(), "AutoSearchTabOrder").toInt();
        // The field is only linked to the group, not parented to it, so freeing the groups leaves
        // the fields alive.
        group->AddField(field);
    }
}

void TppAutoSearchGroups::Assign(reportengine::EnginePersistent* source) {
    auto* other = dynamic_cast<TppAutoSearchGroups*>(source);
    if (!other) {
        TppRelative::Assign(source);
        return;
    }
    // Existing groups are freed, then each of the other's groups is deep-copied into a new child,
    // which copies its fields too.
    FreeGroups();
    for (int i = 0; i < other->GroupCount(); ++i) {
        auto* group = new TppAutoSearchGroup(nullptr);
        group->Assign(other->GetGroup(i));
        group->SetParent(this);
    }
}

std::vector<TppAutoSearchField*> TppAutoSearchGroups::GetFields() const {
    // Flattens the fields in group order, then in each group's field order.
    std::vector<TppAutoSearchField*> fields;
    for (int i = 0; i < GroupCount(); ++i)
        for (int k = 0; k < GetGroup(i)->FieldCount(); ++k) fields.push_back(GetGroup(i)->Fields(k));
    return fields;
}
