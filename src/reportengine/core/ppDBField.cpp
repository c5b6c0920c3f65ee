// TppField and TppMasterFieldLink.
#include "reportengine/core/ppDBField.h"

#include "reportengine/core/ppDB.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registers both classes with the engine during static initialization. It unregisters them in
// reverse order when static objects are destroyed.
struct FieldClassRegistration {
    FieldClassRegistration() {
        reportengine::RegisterClass(TppField::StaticClass());
        reportengine::RegisterClass(TppMasterFieldLink::StaticClass());
    }
    ~FieldClassRegistration() {
        reportengine::UnregisterClass(TppMasterFieldLink::StaticClass());
        reportengine::UnregisterClass(TppField::StaticClass());
    }
};
const FieldClassRegistration fieldClassRegistration;

}  // namespace

namespace reportengine {

// Built once on first call and shared afterwards. The three names, in this order, are the values
// offered for the Alignment member.
const EnumTypeInfo& AlignmentType() {
    static const EnumTypeInfo info{
        QStringLiteral("TAlignment"),
        {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"), QStringLiteral("taCenter")}};
    return info;
}

}  // namespace reportengine

// The lambda runs once, under thread-safe initialization of the function-local static. info is
// itself static, so the returned reference stays valid for the program's lifetime.
// TppRelative::StaticClass() is called first, so the parent description exists before this one is
// built.
const EngineClass& TppField::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppField"), &TppRelative::StaticClass());
        // Property entries bind getter/setter pairs, so FieldName, DataType, Mandatory, Position,
        // SearchExpression and ShowAllValues are written through their setters and keep those
        // setters' side effects. Member entries bind data members directly.
        reportengine::ClassBuilder<TppField>(info)
            .Creatable()
            .EnumMember(QStringLiteral("Alignment"), reportengine::AlignmentType(), &TppField::Alignment)
            .Default(taLeftJustify)
            .Property(QStringLiteral("FieldAlias"), &TppField::FieldAlias, &TppField::SetFieldAlias)
            .Property(QStringLiteral("FieldName"), &TppField::FieldName, &TppField::SetFieldName)
            .Member(QStringLiteral("FieldLength"), &TppField::FieldLength)
            .Member(QStringLiteral("IsDetail"), &TppField::IsDetail)
            .Default(0)
            .Member(QStringLiteral("Linkable"), &TppField::Linkable)
            .Default(1)
            .Member(QStringLiteral("GroupOrder"), &TppField::GroupOrder)
            .Default(-1)
            .EnumProperty(QStringLiteral("DataType"), reportengine::EngineEnumType<TppDataType>("TppDataType"),
                          &TppField::DataType, &TppField::SetDataType)
            .Default(dtString)
            .Member(QStringLiteral("DisplayFormat"), &TppField::DisplayFormat)
            .Member(QStringLiteral("DisplayWidth"), &TppField::DisplayWidth)
            .Property(QStringLiteral("Mandatory"), &TppField::Mandatory, &TppField::SetMandatory)
            .Default(0)
            .Property(QStringLiteral("Position"), &TppField::GetPosition, &TppField::SetPosition)
            .Default(-1)
            .Member(QStringLiteral("Selectable"), &TppField::Selectable)
            .Default(1)
            .Member(QStringLiteral("SelectOrder"), &TppField::SelectOrder)
            .Default(-1)
            .Member(QStringLiteral("Searchable"), &TppField::Searchable)
            .Default(1)
            .Member(QStringLiteral("Search"), &TppField::Search)
            .Default(0)
            .Property(QStringLiteral("SearchExpression"), &TppField::SearchExpression, &TppField::SetSearchExpression)
            .Member(QStringLiteral("SearchOrder"), &TppField::SearchOrder)
            .Default(-1)
            .Property(QStringLiteral("ShowAllValues"), &TppField::ShowAllValues, &TppField::SetShowAllValues)
            .Default(0)
            .Member(QStringLiteral("Sortable"), &TppField::Sortable)
            .Default(1)
            .Member(QStringLiteral("Sort"), &TppField::Sort)
            .Default(0)
            .Member(QStringLiteral("SortOrder"), &TppField::SortOrder)
            .Default(-1)
            .EnumMember(QStringLiteral("SortType"), reportengine::EngineEnumType<TppSortOrderType>("TppSortOrderType"),
                        &TppField::SortType)
            .Default(soAscending)
            .Member(QStringLiteral("SortExpression"), &TppField::SortExpression)
            .Member(QStringLiteral("TableAlias"), &TppField::TableAlias)
            .Member(QStringLiteral("TableName"), &TppField::TableName);
        return info;
    }();
    return cls;
}

TppField::TppField(EngineComponent* owner) : TppRelative(owner) {}

TppField::~TppField() = default;

// The field's pipeline is its parent. The result is null when there is no parent or the parent is
// not a TppDataPipeline.
TppDataPipeline* TppField::DataPipeline() const { return dynamic_cast<TppDataPipeline*>(Parent()); }

void TppField::SetDataPipeline(TppDataPipeline* pipeline) { SetParent(pipeline); }

// Like the other value accessors, this reads through the pipeline by fieldName_, not by alias.
// Without a pipeline it returns a neutral value instead of failing: 0 here, nullptr, an empty
// string, true for IsNull and a null QVariant.
double TppField::AsDouble() const {
    TppDataPipeline* pipeline = DataPipeline();
    return pipeline ? pipeline->GetFieldAsDouble(fieldName_) : 0;
}

TPicture* TppField::AsPicture() const {
    TppDataPipeline* pipeline = DataPipeline();
    return pipeline ? pipeline->GetFieldAsPicture(fieldName_) : nullptr;
}

QString TppField::AsString() const {
    TppDataPipeline* pipeline = DataPipeline();
    return pipeline ? pipeline->GetFieldAsString(fieldName_) : QString();
}

// A field with no pipeline reports itself as null, which agrees with the empty values the other
// accessors return in that case.
bool TppField::IsNull() const {
    TppDataPipeline* pipeline = DataPipeline();
    return pipeline ? pipeline->GetFieldIsNull(fieldName_) : true;
}

QVariant TppField::Value() const {
    TppDataPipeline* pipeline = DataPipeline();
    return pipeline ? pipeline->GetFieldValue(fieldName_) : QVariant();
}

void TppField::SetFieldName(const QString& value) {
    // The alias follows the name only while the two are equal. With alias "Cust" and name "Cust",
    // setting "CustNo" changes both. With alias "Customer", only the name changes.
    if (fieldAlias_ == fieldName_) fieldAlias_ = value;
    fieldName_ = value;
    PropertyChange();
}

void TppField::SetDataType(TppDataType value) {
    // The type is checked only when the parent is a custom pipeline. The throw happens before
    // assignment, so dataType_ keeps its old value. A field without such a pipeline accepts any
    // type.
    if (auto* pipeline = dynamic_cast<TppCustomDataPipeline*>(DataPipeline());
        pipeline && !pipeline->IsSupportedDataType(value))
        throw EInvalidPropertyError(QStringLiteral("DataType not supported by ") + pipeline->ClassName());
    dataType_ = value;
}

void TppField::SetMandatory(bool value) {
    // Mandatory and ShowAllValues are kept mutually exclusive. Setting one true clears the other,
    // while setting it false leaves the other alone.
    mandatory_ = value;
    if (value) showAllValues_ = false;
}

void TppField::SetShowAllValues(bool value) {
    showAllValues_ = value;
    if (value) mandatory_ = false;
}

// Like SetFieldName, this reports a PropertyChange after storing the value.
void TppField::SetSearchExpression(const QString& value) {
    searchExpression_ = value;
    PropertyChange();
}

// Compares the same fields that Assign copies, with Position read through GetPosition. State
// inherited from TppRelative is not compared.
bool TppField::IsEqual(const TppField& other) const {
    return Alignment == other.Alignment && fieldAlias_ == other.fieldAlias_ && fieldName_ == other.fieldName_ &&
           FieldLength == other.FieldLength && IsDetail == other.IsDetail && Linkable == other.Linkable &&
           GroupOrder == other.GroupOrder && dataType_ == other.dataType_ && DisplayFormat == other.DisplayFormat &&
           DisplayWidth == other.DisplayWidth && mandatory_ == other.mandatory_ &&
           GetPosition() == other.GetPosition() && Selectable == other.Selectable && SelectOrder == other.SelectOrder &&
           Searchable == other.Searchable && Search == other.Search && searchExpression_ == other.searchExpression_ &&
           SearchOrder == other.SearchOrder && showAllValues_ == other.showAllValues_ && Sortable == other.Sortable &&
           Sort == other.Sort && SortOrder == other.SortOrder && SortType == other.SortType &&
           SortExpression == other.SortExpression && TableAlias == other.TableAlias && TableName == other.TableName;
}

// A non-TppField source is handed to TppRelative::Assign. A TppField source has only this class's
// fields copied, and the base Assign is not called.
void TppField::Assign(reportengine::EnginePersistent* source) {
    auto* other = dynamic_cast<TppField*>(source);
    if (!other) {
        TppRelative::Assign(source);
        return;
    }
    // Fields are copied directly, bypassing the setters. So no PropertyChange fires, no data-type
    // check runs, and the Mandatory/ShowAllValues pairing is copied as it stands. Only Position
    // goes through its setter.
    Alignment = other->Alignment;
    fieldAlias_ = other->fieldAlias_;
    fieldName_ = other->fieldName_;
    FieldLength = other->FieldLength;
    IsDetail = other->IsDetail;
    Linkable = other->Linkable;
    GroupOrder = other->GroupOrder;
    dataType_ = other->dataType_;
    DisplayFormat = other->DisplayFormat;
    DisplayWidth = other->DisplayWidth;
    mandatory_ = other->mandatory_;
    SetPosition(other->GetPosition());
    Selectable = other->Selectable;
    SelectOrder = other->SelectOrder;
    Searchable = other->Searchable;
    Search = other->Search;
    searchExpression_ = other->searchExpression_;
    SearchOrder = other->SearchOrder;
    showAllValues_ = other->showAllValues_;
    Sortable = other->Sortable;
    Sort = other->Sort;
    SortOrder = other->SortOrder;
    SortType = other->SortType;
    SortExpression = other->SortExpression;
    TableAlias = other->TableAlias;
    TableName = other->TableName;
}

// Built the same way as TppField::StaticClass: one static description, parented to TppRelative,
// initialized on first call.
const EngineClass& TppMasterFieldLink::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppMasterFieldLink"), &TppRelative::StaticClass());
        reportengine::ClassBuilder<TppMasterFieldLink>(info)
            .Creatable()
            .Member(QStringLiteral("MasterFieldName"), &TppMasterFieldLink::MasterFieldName)
            .Member(QStringLiteral("DetailFieldName"), &TppMasterFieldLink::DetailFieldName)
            .EnumMember(QStringLiteral("DetailSortOrder"),
                        reportengine::EngineEnumType<TppSortOrderType>("TppSortOrderType"),
                        &TppMasterFieldLink::DetailSortOrder)
            .Member(QStringLiteral("IsCaseSensitive"), &TppMasterFieldLink::IsCaseSensitive)
            .Default(0)
            .EnumMember(QStringLiteral("CollationType"),
                        reportengine::EngineEnumType<TppCollationType>("TppCollationType"),
                        &TppMasterFieldLink::CollationType)
            .Default(ctANSI);
        return info;
    }();
    return cls;
}

TppMasterFieldLink::TppMasterFieldLink(EngineComponent* owner) : TppRelative(owner) {}

TppMasterFieldLink::~TppMasterFieldLink() = default;
