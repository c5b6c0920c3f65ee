// TppDBPipeline: a pipeline over a dataset reached through a data source; TppChildDBPipeline and
// TppChildDataSource, the same as child components.
#pragma once

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "reportengine/core/ppDB.h"

#include <functional>
#include <utility>
#include <vector>

class TDataSet;
class TField;
class TBlobField;

// Tells its pipeline when the dataset opens or closes and when its data changes.
class TppDBDataLink : public TDataLink {
public:
    std::function<void(TppDBDataLink*Sender)> OnActiveChange, OnDataSetChange, OnLayoutChange, OnRecordChange;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void CheckBrowseMode() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
};

// Finds the dataset's fields by name for its pipeline, remembering each name's field until the dataset opens,
// closes or changes its field layout (the only times a field can come or go), so that a report asking for a few
// fields at every record looks each up once.
class TppFieldLookupLink : public TFieldDataLink {
public:
    TField* Find(TDataSource* source, const QString& fieldName);
    void Forget() { found_.clear(); }

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;

private:
    std::vector<std::pair<QString, TField*>> found_;
};

class TppDBPipeline : public TppCustomDataPipeline {
    REPORTENGINE_CLASS(TppDBPipeline)
public:
    explicit TppDBPipeline(reportengine::EngineComponent* owner);

    // The data source is never owned; when it goes, its data links are let go and the pipeline closes.
    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* dataSource);
    // The dataset of the data source; none without one.
    TDataSet* DataSet() const { return dataLink_.DataSet(); }
    bool CloseDataSource = false;
    bool OpenDataSource = true;
    bool RefreshAfterPost = false;

    bool GetActive() override;
    // An open failure of the dataset becomes EDataError with the dataset's message.
    void OpenDataSet() override;
    void CloseDataSet() override;
    bool CheckBOF() override;
    bool CheckEOF() override;
    void GotoFirstRecord() override;
    void GotoLastRecord() override;
    int TraverseBy(int increment) override;
    TppBookmark GetBookmark() override;
    void FreeBookmark(const TppBookmark&) override {}
    int CompareBookmarks(const TppBookmark& a, const TppBookmark& b) override;
    // A bookmark the dataset no longer knows goes to the first record and as many on as were traversed.
    void GotoBookmark(const TppBookmark& bookmark) override;
    bool IsValidBookmark(const TppBookmark& bookmark) const;
    QString GetDataSetName() override;
    void Edit() override;
    void Insert() override;
    void Delete() override;
    void Cancel() override;
    void Post() override;
    // A text longer than the field is searched by its first Size characters.
    bool Locate(const QString& fieldName, const QVariant& value, unsigned options) override;
    void SaveFieldToStream(const QString& fieldName, TStream& stream) override;
    void LoadFieldFromStream(const QString& fieldName, TStream& stream) override;
    void SetFieldValue(const QString& fieldName, const QVariant& value) override;

    QVariant GetFieldValue(const QString& fieldName) override;
    QString GetFieldAsString(const QString& fieldName) override;
    double GetFieldAsDouble(const QString& fieldName) override;
    // Pictures are loaded by the caller from the blob field (GetFieldAsBlob); none is made here.
    TPicture* GetFieldAsPicture(const QString&) override { return nullptr; }
    TBlobField* GetFieldAsBlob(const QString& fieldName);
    bool GetFieldIsNull(const QString& fieldName) override;
    bool GetFieldIsCalculated(const QString& fieldName) override;
    TAlignment GetFieldAlignment(const QString& fieldName) override;
    TppDataType GetFieldDataType(const QString& fieldName) override;
    int GetFieldDisplayWidth(const QString& fieldName) override;
    int GetFieldSize(const QString& fieldName) override;
    bool GetFieldNames(TStrings& list) override;
    // Also takes as details the pipelines whose datasets are linked to this pipeline's data source.
    void SetLinks(const std::vector<TppDataPipeline*>& pipelines) override;

    // The dataset field of that name, looked up again only when the name asked changes; null when none.
    TField* FindDataSetField(const QString& fieldName);

protected:
    ~TppDBPipeline() override;
    void Dismantle() override;

private:
    void DataLinkActiveChanged();
    bool Readable() const { return !StateContains(NoRecords); }

    TppDBDataLink dataLink_;
    TppFieldLookupLink fieldLink_;
};

class TppChildDBPipeline : public TppDBPipeline {
    REPORTENGINE_CLASS(TppChildDBPipeline)
public:
    using TppDBPipeline::TppDBPipeline;
    reportengine::EngineComponent* ChildOwner() override { return this; }

protected:
    ~TppChildDBPipeline() override = default;
};

// A data source that belongs to an enclosing component.
class TppChildDataSource : public TDataSource {
public:
    reportengine::EngineComponent* Parent = nullptr;
    bool HasParent() const { return true; }
};

class TraTppDBPipelineRTTI : public TraDescription<TraTppDBPipelineRTTI, TraTppDataPipelineRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};

// The pipeline data type of a dataset field type.
TppDataType DataTypeOfFieldType(TFieldType fieldType);
