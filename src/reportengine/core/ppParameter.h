// TppParameterList and TppParameter: a report's named, typed values that its owner or its handlers set before
// printing and read while printing.
#pragma once

#include "reportengine/core/ppRelatv.h"
#include "reportengine/core/ppTypes.h"

#include <QVariant>
#include <functional>
#include <memory>

class TStringList;
class TStrings;

class TppParameter : public TppRelative {
    REPORTENGINE_CLASS(TppParameter)
public:
    explicit TppParameter(reportengine::EngineComponent* owner);

    // Whether a parameter can hold values of the type: Boolean, date-time, integer, single, double, currency,
    // string and large integer.
    static bool SupportsDataType(TppDataType type);
    static TppDataType VarTypeToDataType(const QVariant& value);
    // The value in the variant form of the type; a text that is no number or date raises EConvertError.
    static QVariant ConvertToDataType(const QVariant& value, TppDataType type);

    TppDataType DataType() const { return dataType_; }
    // An unsupported type raises EParameterError; the stored value follows the new type.
    void SetDataType(TppDataType value);
    const QVariant& Value() const { return value_; }
    // Null and Unassigned set the null flag and keep the value; any other value is kept in the parameter's type.
    virtual void SetValue(const QVariant& value);
    bool IsNull() const { return isNull_; }
    // Made on first use.
    TStrings& PickList();
    bool HasPickList() const { return pickList_ != nullptr; }
    void SetPickList(const TStrings& value);

    void Assign(reportengine::EnginePersistent* source) override;

    // Installed by the owning list on its spare parameter.
    std::function<void(TppParameter*)> OnChange;

protected:
    ~TppParameter() override;
    virtual void DoChange();

private:
    TppDataType dataType_ = dtString;
    QVariant value_ = QString();
    bool isNull_ = false;
    std::unique_ptr<TStringList> pickList_;
};

class TppParameterList : public TppRelative {
    REPORTENGINE_CLASS(TppParameterList)
public:
    explicit TppParameterList(reportengine::EngineComponent* owner);

    // A name that is already there, compared ignoring case, raises EParameterError.
    TppParameter* Add(const QString& name);
    TppParameter* Add(const QString& name, TppDataType dataType, const QVariant& value);
    // The parameter of the name; for a missing name the spare parameter in insert mode (assigning it a value
    // adds it), else EParameterError.
    TppParameter* GetItemForName(const QString& name);
    // An empty text for a missing name in insert mode.
    QVariant GetValue(const QString& name);
    bool InList(const QString& name) const;
    void Remove(const QString& name);
    void Clear();
    int Count() const { return GetChildCount(); }
    TppParameter* ItemsByIndex(int index) const;
    // Same names, types and values in the same order.
    bool EqualTo(const TppParameterList& other) const;

    bool InsertMode = true;

    void Assign(reportengine::EnginePersistent* source) override;

protected:
    ~TppParameterList() override;
    void Dismantle() override;

private:
    TppParameter* Find(const QString& name) const;
    void MakeSpare();
    void SpareChanged(TppParameter* parameter);

    TppParameter* spare_ = nullptr;
};

// Count, InsertMode, the parameters by name and index, the values by name, and AddName, Add, Clear, InList and
// Remove.
class TraTppParameterListRTTI : public TraDescription<TraTppParameterListRTTI, TraTppRelativeRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override { return TppParameterList::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};
