// TppField, a field a report may read from its pipeline, and TppMasterFieldLink, one link condition of a
// detail pipeline.
#pragma once

#include "platform/rtl/Alignment.h"
#include "reportengine/core/ppRelatv.h"
#include "reportengine/core/ppTypes.h"

#include <QString>
#include <QVariant>

class TppDataPipeline;
class TPicture;

class TppField : public TppRelative {
    REPORTENGINE_CLASS(TppField)
public:
    explicit TppField(reportengine::EngineComponent* owner);

    // The parent when it is a pipeline; setting it makes the pipeline the parent.
    TppDataPipeline* DataPipeline() const;
    void SetDataPipeline(TppDataPipeline* pipeline);

    // The pipeline's answers for FieldName; neutral values without a pipeline.
    double AsDouble() const;
    TPicture* AsPicture() const;
    QString AsString() const;
    bool IsNull() const;
    QVariant Value() const;

    const QString& FieldName() const { return fieldName_; }
    // The alias follows the name while both were equal.
    virtual void SetFieldName(const QString& value);
    const QString& FieldAlias() const { return fieldAlias_; }
    void SetFieldAlias(const QString& value) { fieldAlias_ = value; }
    TppDataType DataType() const { return dataType_; }
    // Raises EInvalidPropertyError when the field's pipeline does not support the type.
    void SetDataType(TppDataType value);
    bool Mandatory() const { return mandatory_; }
    virtual void SetMandatory(bool value);
    bool ShowAllValues() const { return showAllValues_; }
    virtual void SetShowAllValues(bool value);
    const QString& SearchExpression() const { return searchExpression_; }
    virtual void SetSearchExpression(const QString& value);
    virtual bool IsEqual(const TppField& other) const;
    void Assign(reportengine::EnginePersistent* source) override;

    // Stored, copied and compared; traversal does not use them.
    TAlignment Alignment = taLeftJustify;
    int FieldLength = 10;
    bool IsDetail = false;
    bool Linkable = true;
    int GroupOrder = -1;
    QString DisplayFormat;
    int DisplayWidth = 10;
    bool Selectable = true;
    int SelectOrder = -1;
    bool Searchable = true;
    bool Search = false;
    int SearchOrder = -1;
    bool Sortable = true;
    bool Sort = false;
    int SortOrder = -1;
    TppSortOrderType SortType = soAscending;
    QString SortExpression;
    QString TableAlias;
    QString TableName;

protected:
    ~TppField() override;

private:
    QString fieldAlias_;
    QString fieldName_;
    TppDataType dataType_ = dtString;
    bool mandatory_ = false;
    bool showAllValues_ = false;
    QString searchExpression_;
};

class TppMasterFieldLink : public TppRelative {
    REPORTENGINE_CLASS(TppMasterFieldLink)
public:
    explicit TppMasterFieldLink(reportengine::EngineComponent* owner);

    QString MasterFieldName;
    QString DetailFieldName;
    TppSortOrderType DetailSortOrder = soAscending;
    bool IsCaseSensitive = false;
    TppCollationType CollationType = ctANSI;

protected:
    ~TppMasterFieldLink() override;
};

class TraTppFieldRTTI : public TraDescription<TraTppFieldRTTI, TraTppRelativeRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};
