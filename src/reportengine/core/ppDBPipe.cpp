// TppDBPipeline: record operations mapped onto the dataset, fields found through a field data link, values
// converted by data type, and datasets linked master-detail through their data sources.
#include "reportengine/core/ppDBPipe.h"

#include "platform/db/ADODataSet.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "reportengine/core/ppDBField.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registers both classes during the static initialisation of this file, and unregisters them at
// static destruction in reverse order, child before parent.
struct DBPipelineClassRegistration {
    DBPipelineClassRegistration() {
        reportengine::RegisterClass(TppDBPipeline::StaticClass());
        reportengine::RegisterClass(TppChildDBPipeline::StaticClass());
    }
    ~DBPipelineClassRegistration() {
        reportengine::UnregisterClass(TppChildDBPipeline::StaticClass());
        reportengine::UnregisterClass(TppDBPipeline::StaticClass());
    }
};
const DBPipelineClassRegistration dbPipelineClassRegistration;

// The data source a dataset follows as the detail of another dataset; none for other datasets.
TDataSource* MasterSourceOf(const TDataSet* dataSet) {
    // Only an ADO dataset reports a master data source here; any other dataset answers null, so
    // SetLinks never makes it a detail.
    const auto* adoDataSet = dynamic_cast<const TCustomADODataSet*>(dataSet);
    return adoDataSet ? adoDataSet->DataSource() : nullptr;
}

}  // namespace

// For example, ftWord becomes dtLongint and ftBCD becomes dtDouble; any field type not listed is
// treated as dtString.
TppDataType DataTypeOfFieldType(TFieldType fieldType) {
    switch (fieldType) {
        case ftSmallint:
        case ftInteger: return dtInteger;
        case ftWord:
        case ftAutoInc: return dtLongint;
        case ftBoolean: return dtBoolean;
        case ftFloat:
        case ftBCD: return dtDouble;
        case ftCurrency: return dtCurrency;
        case ftDate: return dtDate;
        case ftTime: return dtTime;
        case ftDateTime: return dtDateTime;
        case ftBlob: return dtBLOB;
        case ftMemo: return dtMemo;
        case ftGraphic: return dtGraphic;
        default: return dtString;
    }
}

// ---- TppDBDataLink

void TppDBDataLink::ActiveChanged() {
    if (OnActiveChange) OnActiveChange(this);
}

void TppDBDataLink::DataSetChanged() {
    if (OnDataSetChange) OnDataSetChange(this);
}

// Reports through the data-set-change handler, so the pipeline treats a browse-mode check as a
// data change.
void TppDBDataLink::CheckBrowseMode() {
    if (OnDataSetChange) OnDataSetChange(this);
}

void TppDBDataLink::LayoutChanged() {
    if (OnLayoutChange) OnLayoutChange(this);
}

void TppDBDataLink::RecordChanged(TField*) {
    if (OnRecordChange) OnRecordChange(this);
}

// ---- TppDBPipeline

const EngineClass& TppDBPipeline::StaticClass() {
    // Built once, on the first call, by the lambda. Each Default qualifies the member before it:
    // CloseDataSource 0, OpenDataSource 1, RefreshAfterPost 0 and AutoCreateFields 1.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDBPipeline"), &TppCustomDataPipeline::StaticClass());
        reportengine::ClassBuilder<TppDBPipeline> builder(info);
        builder.Creatable()
            .Member(QStringLiteral("CloseDataSource"), &TppDBPipeline::CloseDataSource)
            .Default(0)
            .Member(QStringLiteral("OpenDataSource"), &TppDBPipeline::OpenDataSource)
            .Default(1)
            .Member(QStringLiteral("RefreshAfterPost"), &TppDBPipeline::RefreshAfterPost)
            .Default(0)
            .Property(QStringLiteral("AutoCreateFields"), &TppDBPipeline::GetAutoCreateFields,
                      &TppDBPipeline::SetAutoCreateFields)
            .Default(1);
        // The shared pipeline properties are published after the class's own members and before
        // its events.
        reportengine::PublishPipelineProperties(builder);
        builder.Member(QStringLiteral("OnClose"), &TppDataPipeline::OnClose)
            .Member(QStringLiteral("OnDataChange"), &TppDataPipeline::OnDataChange)
            .Member(QStringLiteral("OnFirst"), &TppDataPipeline::OnFirst)
            .Member(QStringLiteral("OnGotoBookmark"), &TppDataPipeline::OnGotoBookmark)
            .Member(QStringLiteral("OnLast"), &TppDataPipeline::OnLast)
            .Member(QStringLiteral("OnMasterRecordPositionChange"), &TppDataPipeline::OnMasterRecordPositionChange)
            .Member(QStringLiteral("OnNext"), &TppDataPipeline::OnNext)
            .Member(QStringLiteral("OnOpen"), &TppDataPipeline::OnOpen)
            .Member(QStringLiteral("OnPrior"), &TppDataPipeline::OnPrior)
            .Member(QStringLiteral("OnRecordPositionChange"), &TppDataPipeline::OnRecordPositionChange)
            .Member(QStringLiteral("OnTraversal"), &TppDataPipeline::OnTraversal);
        return info;
    }();
    return cls;
}

const EngineClass& TppChildDBPipeline::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        // The child class takes everything from TppDBPipeline's class and adds only creatability.
        static EngineClass info(QStringLiteral("TppChildDBPipeline"), &TppDBPipeline::StaticClass());
        reportengine::ClassBuilder<TppChildDBPipeline>(info).Creatable();
        return info;
    }();
    return cls;
}

// The handlers capture this; Dismantle clears them before it detaches the links.
TppDBPipeline::TppDBPipeline(EngineComponent* owner) : TppCustomDataPipeline(owner) {
    dataLink_.OnActiveChange = [this](TppDBDataLink*) { DataLinkActiveChanged(); };
    dataLink_.OnDataSetChange = [this](TppDBDataLink*) { DataChange(); };
    // A field edited in place: texts made from the record are made anew.
    dataLink_.OnRecordChange = [this](TppDBDataLink*) { RecordMayHaveChanged(); };
}

TppDBPipeline::~TppDBPipeline() = default;

// Close runs while the dataset is still reachable. The handlers are cleared next, so detaching the
// data sources calls none of them. The base class is dismantled last.
void TppDBPipeline::Dismantle() {
    Close();
    dataLink_.OnActiveChange = nullptr;
    dataLink_.OnDataSetChange = nullptr;
    dataLink_.OnRecordChange = nullptr;
    dataLink_.SetDataSource(nullptr);
    fieldLink_.SetDataSource(nullptr);
    fieldLink_.Forget();
    TppCustomDataPipeline::Dismantle();
}

// The field list depends on the dataset, so it is marked to be rebuilt.
void TppDBPipeline::SetDataSource(TDataSource* dataSource) {
    dataLink_.SetDataSource(dataSource);
    MarkFieldsForRebuild();
}

// Ignored during destruction. A closing dataset closes the pipeline, and an opening one counts as
// a data change. Either way the field link drops its field and name, so the next lookup searches
// afresh. With AutoCreateFields, fields are rebuilt on open and freed on close.
void TppDBPipeline::DataLinkActiveChanged() {
    if (Destroying()) return;
    if (!dataLink_.Active()) Close();
    else DataChange();
    fieldLink_.Forget();
    fieldLink_.SetFieldName(QString());
    if (GetAutoCreateFields()) {
        if (dataLink_.Active()) MarkFieldsForRebuild();
        else FreeFields();
    }
    FieldsRecreated();
}

// ---- record operations

bool TppDBPipeline::GetActive() { return dataLink_.Active(); }

// Does nothing without a dataset or when OpenDataSource is off. An EVediduRizererError passes
// through unchanged, any other Exception becomes an EDataError carrying its message, and anything
// else propagates as it is.
void TppDBPipeline::OpenDataSet() {
    TDataSet* dataSet = DataSet();
    if (!dataSet || !OpenDataSource) return;
    try {
        dataSet->Open();
    } catch (const EVediduRizererError&) {
        throw;
    } catch (const Exception& error) {
        throw EDataError(error.Message());
    }
}

void TppDBPipeline::CloseDataSet() {
    if (TDataSet* dataSet = DataSet(); dataSet && CloseDataSource) dataSet->Close();
}

bool TppDBPipeline::CheckBOF() {
    const TDataSet* dataSet = DataSet();
    // A missing dataset counts as both BOF and EOF, so a traversal over it ends at once.
    return !dataSet || dataSet->Bof();
}

bool TppDBPipeline::CheckEOF() {
    const TDataSet* dataSet = DataSet();
    return !dataSet || dataSet->Eof();
}

void TppDBPipeline::GotoFirstRecord() {
    // The dataset is moved first so the base class updates its own bookkeeping on the new record.
    if (TDataSet* dataSet = DataSet()) dataSet->First();
    TppCustomDataPipeline::GotoFirstRecord();
}

void TppDBPipeline::GotoLastRecord() {
    if (TDataSet* dataSet = DataSet()) dataSet->Last();
    TppCustomDataPipeline::GotoLastRecord();
}

int TppDBPipeline::TraverseBy(int increment) {
    TDataSet* dataSet = DataSet();
    // The count MoveBy reports; 0 without a dataset, which linked scans treat as a source that
    // stopped moving.
    return dataSet ? dataSet->MoveBy(increment) : 0;
}

TppBookmark TppDBPipeline::GetBookmark() {
    const TDataSet* dataSet = DataSet();
    return dataSet ? TppBookmark(dataSet->GetBookmark()) : TppBookmark();
}

int TppDBPipeline::CompareBookmarks(const TppBookmark& a, const TppBookmark& b) {
    const TDataSet* dataSet = DataSet();
    return dataSet ? dataSet->CompareBookmarks(a.Data(), b.Data()) : TppCustomDataPipeline::CompareBookmarks(a, b);
}

bool TppDBPipeline::IsValidBookmark(const TppBookmark& bookmark) const {
    const TDataSet* dataSet = DataSet();
    return dataSet && dataSet->BookmarkValid(bookmark.Data());
}

// A valid bookmark is gone to directly. A nil or invalid one is replayed from the traversal count:
// First and then that many Next calls, so a count of 3 lands on the fourth record. A count of 0
// leaves the dataset where it is.
void TppDBPipeline::GotoBookmark(const TppBookmark& bookmark) {
    TDataSet* dataSet = DataSet();
    if (!dataSet) return;
    if (!bookmark.IsNil() && IsValidBookmark(bookmark)) {
        dataSet->GotoBookmark(bookmark.Data());
    } else if (TraversalCount() != 0) {
        dataSet->First();
        for (int i = 0; i < TraversalCount(); ++i) dataSet->Next();
    }
    TppCustomDataPipeline::GotoBookmark(bookmark);
    NotifyTraversal();
}

QString TppDBPipeline::GetDataSetName() {
    const TDataSet* dataSet = DataSet();
    return dataSet ? dataSet->Name : QString();
}

void TppDBPipeline::Edit() {
    if (TDataSet* dataSet = DataSet()) dataSet->Edit();
}

void TppDBPipeline::Insert() {
    if (TDataSet* dataSet = DataSet()) dataSet->Insert();
}

void TppDBPipeline::Cancel() {
    if (TDataSet* dataSet = DataSet()) dataSet->Cancel();
}

void TppDBPipeline::Delete() {
    if (TDataSet* dataSet = DataSet()) dataSet->Delete();
}

void TppDBPipeline::Post() {
    // The refresh follows only a Post that returned; a throwing Post propagates without a refresh.
    TDataSet* dataSet = DataSet();
    if (!dataSet) return;
    dataSet->Post();
    if (RefreshAfterPost) dataSet->Refresh();
}

// Opens a closed dataset and searches from the first record. A text longer than the field's Size
// is cut: with Size 5, "Springfield" is searched as "Sprin". For a text value, a missing field
// answers false without searching. Bits other than the two options are ignored.
bool TppDBPipeline::Locate(const QString& fieldName, const QVariant& value, unsigned options) {
    TDataSet* dataSet = DataSet();
    if (!dataSet) return false;
    if (!dataSet->Active()) dataSet->Open();
    QVariant searched = value;
    if (value.typeId() == QMetaType::QString) {
        const TField* field = dataSet->FindField(fieldName);
        if (!field) return false;
        // Only a sized field cuts the text: a number field has no Size to cut to.
        const QString text = value.toString();
        if (field->Size() > 0 && text.size() > field->Size()) searched = text.left(field->Size());
    }
    dataSet->First();
    TLocateOptions locateOptions;
    if ((options & loCaseInsensitive) && (options & loPartialKey)) locateOptions = {loCaseInsensitive, loPartialKey};
    else if (options & loCaseInsensitive) locateOptions = {loCaseInsensitive};
    else if (options & loPartialKey) locateOptions = {loPartialKey};
    return dataSet->Locate(fieldName, searched, locateOptions);
}

// A blob field is written as its raw bytes, any other field as the UTF-8 form of its text. A
// missing field writes nothing.
void TppDBPipeline::SaveFieldToStream(const QString& fieldName, TStream& stream) {
    TField* field = FindDataSetField(fieldName);
    if (!field) return;
    const auto* blob = dynamic_cast<const TBlobField*>(field);
    const QByteArray bytes = blob ? blob->AsBytes() : field->AsString().toUtf8();
    stream.Write(bytes.constData(), bytes.size());
}

void TppDBPipeline::LoadFieldFromStream(const QString& fieldName, TStream& stream) {
    auto* blob = dynamic_cast<TBlobField*>(FindDataSetField(fieldName));
    if (!blob) return;
    // Takes everything from the current position to the end. The resize keeps only what Read
    // returned, so a short read stores only the bytes read. A missing or non-blob field leaves the
    // stream unread.
    QByteArray bytes(stream.Size() - stream.Position(), '\0');
    bytes.resize(stream.Read(bytes.data(), bytes.size()));
    blob->SetValue(bytes);
}

void TppDBPipeline::SetFieldValue(const QString& fieldName, const QVariant& value) {
    if (TField* field = FindDataSetField(fieldName)) field->SetAsVariant(value);
}

// ---- fields

TField* TppFieldLookupLink::Find(TDataSource* source, const QString& fieldName) {
    // A new data source empties the list, since names were resolved against the old one.
    if (DataSource() != source) {
        found_.clear();
        SetDataSource(source);
    }
    // A text asks with its own kept name at every record: the same characters are found without comparing them.
    for (const auto& [name, field] : found_)
        if (name.constData() == fieldName.constData() && name.size() == fieldName.size()) return field;
    // Falls back to comparing the characters when the name arrives in another QString.
    for (const auto& [name, field] : found_) {
        if (name == fieldName) return field;
    }
    // The link is renamed only when the name differs by more than case. Whatever Field() then
    // gives, null included, is kept, so a missing name is not looked up again until the list is
    // emptied.
    if (FieldName().compare(fieldName, Qt::CaseInsensitive) != 0) SetFieldName(fieldName);
    // A report asks for a handful of names; a caller making names up as it goes only starts the list again.
    constexpr size_t kMostNames = 64;
    // When the 64 entries are full, the 65th distinct name empties the list and starts it again.
    if (found_.size() == kMostNames) found_.clear();
    found_.emplace_back(fieldName, Field());
    return Field();
}

// Empties the list, so no field found before the change is returned after it.
void TppFieldLookupLink::ActiveChanged() {
    found_.clear();
    TFieldDataLink::ActiveChanged();
}

void TppFieldLookupLink::LayoutChanged() {
    found_.clear();
    TFieldDataLink::LayoutChanged();
}

// A database error while binding leaves the link with no field and no name, and the caller sees
// the field as missing.
TField* TppDBPipeline::FindDataSetField(const QString& fieldName) {
    try {
        return fieldLink_.Find(DataSource(), fieldName);
    } catch (const EDatabaseError&) {
        fieldLink_.Forget();
        fieldLink_.SetFieldName(QString());
        return nullptr;
    }
}

// Null for a missing field, an unreadable pipeline or a Null field. The type comes from
// GetFieldDataType, which can open the dataset. A boolean with DisplayValues answers its text.
// dtLargeInt returns AsInteger unconverted. Types not listed, such as dtBLOB, answer Null.
QVariant TppDBPipeline::GetFieldValue(const QString& fieldName) {
    const TField* field = FindDataSetField(fieldName);
    if (!field || !Readable() || field->IsNull()) return QVariant();
    switch (GetFieldDataType(fieldName)) {
        case dtBoolean: {
            const auto* boolean = dynamic_cast<const TBooleanField*>(field);
            if (boolean && !boolean->DisplayValues.isEmpty()) return field->AsString();
            return field->AsBoolean();
        }
        case dtDate:
        case dtTime:
        case dtDateTime: return reportengine::DateVariant(field->AsDateTime());
        case dtInteger:
        case dtLongint: return static_cast<int>(field->AsInteger());
        case dtSingle:
        case dtDouble:
        case dtExtended: return field->AsFloat();
        case dtCurrency: return reportengine::CurrencyVariant(field->AsCurrency());
        case dtChar:
        case dtString:
        case dtMemo: return field->AsString();
        case dtLargeInt: return field->AsInteger();
        default: return QVariant();
    }
}

QString TppDBPipeline::GetFieldAsString(const QString& fieldName) {
    const TField* field = FindDataSetField(fieldName);
    // This and the getters below answer an empty text, 0, null, true for Null and false for
    // calculated when the field is missing or the pipeline is unreadable.
    return field && Readable() ? field->AsString() : QString();
}

double TppDBPipeline::GetFieldAsDouble(const QString& fieldName) {
    const TField* field = FindDataSetField(fieldName);
    return field && Readable() ? field->AsFloat() : 0;
}

TBlobField* TppDBPipeline::GetFieldAsBlob(const QString& fieldName) {
    auto* blob = dynamic_cast<TBlobField*>(FindDataSetField(fieldName));
    return blob && Readable() ? blob : nullptr;
}

bool TppDBPipeline::GetFieldIsNull(const QString& fieldName) {
    const TField* field = FindDataSetField(fieldName);
    return field && Readable() ? field->IsNull() : true;
}

bool TppDBPipeline::GetFieldIsCalculated(const QString& fieldName) {
    const TField* field = FindDataSetField(fieldName);
    return field && Readable() && field->Calculated();
}

// Unlike the value getters, alignment does not depend on Readable.
TAlignment TppDBPipeline::GetFieldAlignment(const QString& fieldName) {
    const TField* field = FindDataSetField(fieldName);
    return field ? field->Alignment() : TppCustomDataPipeline::GetFieldAlignment(fieldName);
}

// With AutoCreateFields, the pipeline's own field definitions are bypassed. Otherwise its own type
// wins unless it is dtNotKnown; only then is the dataset opened and searched.
TppDataType TppDBPipeline::GetFieldDataType(const QString& fieldName) {
    const TppDataType own = GetAutoCreateFields() ? dtNotKnown : TppCustomDataPipeline::GetFieldDataType(fieldName);
    if (own != dtNotKnown) return own;
    if (!GetActive()) {
        try {
            OpenDataSet();
        } catch (const Exception&) {
            // The type is asked for, not the data: an unopenable dataset only leaves it unknown.
        }
    }
    const TField* field = FindDataSetField(fieldName);
    return field ? DataTypeOfFieldType(field->DataType()) : dtNotKnown;
}

// With AutoCreateFields, the answer is the dataset field's width, or 0 when the field is missing.
// Otherwise the pipeline's own width counts, and the dataset's width is used only when that is 0;
// GetFieldSize works the same way.
int TppDBPipeline::GetFieldDisplayWidth(const QString& fieldName) {
    const TField* field = FindDataSetField(fieldName);
    if (GetAutoCreateFields()) return field ? field->DisplayWidth() : 0;
    const int own = TppCustomDataPipeline::GetFieldDisplayWidth(fieldName);
    return own == 0 && field ? field->DisplayWidth() : own;
}

int TppDBPipeline::GetFieldSize(const QString& fieldName) {
    const TField* field = FindDataSetField(fieldName);
    if (GetAutoCreateFields()) return field ? field->Size() : 0;
    const int own = TppCustomDataPipeline::GetFieldSize(fieldName);
    return own == 0 && field ? field->Size() : own;
}

// Reads the dataset only while fields are being created. A database error empties the list. The
// result is false for an error, a missing dataset or no fields.
bool TppDBPipeline::GetFieldNames(TStrings& list) {
    if (!GetCreatingFields()) return TppCustomDataPipeline::GetFieldNames(list);
    list.Clear();
    const TDataSet* dataSet = DataSet();
    if (!dataSet) return false;
    try {
        dataSet->GetFieldNames(list);
    } catch (const EDatabaseError&) {
        list.Clear();
        return false;
    }
    return list.Count() > 0;
}

// After the base linking, any other TppDBPipeline whose dataset takes this pipeline's data source
// as its master becomes a detail. This pipeline itself, details already held and pipelines of
// other kinds are skipped.
void TppDBPipeline::SetLinks(const std::vector<TppDataPipeline*>& pipelines) {
    TppCustomDataPipeline::SetLinks(pipelines);
    TDataSource* own = DataSource();
    if (!own) return;
    for (TppDataPipeline* pipeline : pipelines) {
        auto* other = dynamic_cast<TppDBPipeline*>(pipeline);
        if (!other || other == this || HasDetail(other)) continue;
        const TDataSet* dataSet = other->DataSet();
        if (!dataSet || MasterSourceOf(dataSet) != own) continue;
        // The dataset filters itself when this one scrolls; the detail only follows.
        other->SetMasterDataPipeline(this);
        // Added only when the assignment took effect.
        if (other->MasterDataPipeline() == this) AddDetail(other);
    }
}
