// The computed text components: TppVariable (a typed value the report calculates and resets on chosen engine
// events), TppSystemVariable (date, time, page numbers and the like) and TppCalc, the calculated component of
// older definitions that a band turns into one of the other two after loading.
#pragma once

#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppRTTITable.h"

#include <memory>

class TppCustomReport;
class TppLookAheadList;

class TppCustomVariable : public TppCustomText {
    REPORTENGINE_CLASS(TppCustomVariable)
public:
    explicit TppCustomVariable(reportengine::EngineComponent* owner);

    // The type of the value the component shows.
    virtual TppDataType GetDataType() const = 0;
    bool JoinsCalculationList() const override { return true; }
    // Every draw command carries the value's type.
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;

protected:
    ~TppCustomVariable() override;
    TppCustomReport* Report() const;
    TppCustomReport* MainReport() const;
};

using TppVarCalcEvent = std::function<void(reportengine::EngineObject* Sender, QVariant& Value)>;

class TppVariable : public TppCustomVariable {
    REPORTENGINE_CLASS(TppVariable)
public:
    explicit TppVariable(reportengine::EngineComponent* owner);

    TppDataType GetDataType() const override { return dataType_; }
    TppDataType DataType() const { return dataType_; }
    // Types beyond dtString are refused.
    void SetDataType(TppDataType value);
    // The index in the band's calculation list; while read, the stored value the band applies after loading.
    int CalcOrder() const;
    void SetCalcOrder(int value);
    int StoredCalcOrder() const { return calcOrder_; }
    TppVarEventType CalcType() const { return calcType_; }
    void SetCalcType(TppVarEventType value);
    TppVarEventType ResetType() const { return resetType_; }
    void SetResetType(TppVarEventType value);
    // While written: none for the engine and the report (assigned at run time) and for a pipeline (stored by
    // name).
    TppCommunicator* CalcComponent() const;
    void SetCalcComponent(TppCommunicator* value);
    TppCommunicator* ResetComponent() const;
    void SetResetComponent(TppCommunicator* value);
    bool LookAhead() const { return lookAhead_; }
    // On, the main report becomes two-pass; refused while printing.
    void SetLookAhead(bool value);
    bool UsesLookAhead() const;
    TppLookAheadList* LookAheadList() const { return lookAheadList_.get(); }
    QString LookAheadKey() const;
    int TraversalCount() const;

    // ---- the value: one slot per type, DataType telling which one holds it
    bool AsBoolean() const { return boolean_; }
    void SetAsBoolean(bool value);
    char AsChar() const { return char_; }
    void SetAsChar(char value);
    // In ten-thousandths.
    qint64 AsCurrency() const { return currency_; }
    void SetAsCurrency(qint64 value);
    double AsDateTime() const { return dateTime_; }
    void SetAsDateTime(double value);
    double AsDouble() const { return double_; }
    void SetAsDouble(double value);
    long double AsExtended() const { return extended_; }
    void SetAsExtended(long double value);
    qint32 AsInteger() const { return integer_; }
    void SetAsInteger(qint32 value);
    float AsSingle() const { return single_; }
    void SetAsSingle(float value);
    QString AsString() const { return string_; }
    void SetAsString(const QString& value);
    // The slot of DataType as a variant; an empty text for a type without slot.
    QVariant Value() const;
    // Converted to DataType; an empty or null variant changes nothing.
    void SetValue(const QVariant& value);

    QString ComputeText() override;
    QString GetDescription() override { return GetUserName(); }
    void SetUserName(const QString& value) override;
    void SetText(const QString& value) override;
    void GetNotifyOrderKey(QString& key) const override;
    void EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void ResetOverFlow() override;
    void SetResetOnCompute() override;
    void StartGeneration() override;
    void ReleaseLookAhead() override;
    void SetBand(TppBand* band) override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;
    void SaveToCache(int aCachePageNo) override;
    void RestoreFromCache(int aPageNo) override;
    void DefineProperties(reportengine::Filer& filer) override;
    void ResolvePipelineReferences(TppDataPipelineList* aList) override;

    TppVarCalcEvent OnCalc;
    TppVarCalcEvent OnReset;
    // The calculation handler a converted TppCalc had.
    std::function<void(reportengine::EngineObject* Sender)> OldOnCalc;

protected:
    ~TppVariable() override;
    void Dismantle() override;

private:
    void UpdateEventMask();
    void ClearValues();
    void DoCalc();
    void DoReset();
    // The handler and the run-time event may change the value; either change is stored.
    void RunValueEvent(const TppVarCalcEvent& handler, int eventId);
    void SaveAfterLastCalculation(TppVarEventType type);
    void ValueChanged();
    void Relink(TppCommunicator*& field, TppCommunicator* value);
    // The report's engine or the report itself for the kinds the variable chooses; the given one otherwise.
    TppCommunicator* AutomaticComponent(TppVarEventType type, TppCommunicator* chosen) const;
    // A pipeline chosen for the pipeline kind is stored by name; the engine and report never are.
    TppCommunicator* StoredComponent(TppVarEventType type, TppCommunicator* component) const;

    int calcOrder_ = -1;
    TppCommunicator* calcComponent_ = nullptr;
    QString calcPipelineName_;
    int calcEventId_ = reportengine::kEventTraversal;
    TppVarEventType calcType_ = veTraversal;
    TppDataType dataType_ = dtString;
    bool justSaved_ = false;
    // The engine moves onto the first record before the first group starts, and onto each group's first record
    // before its header begins: a group-start or before-header variable holds the calculations that come before
    // its reset and runs them after it.
    bool awaitingGroupReset_ = false;
    bool calcHeld_ = false;
    bool lookAhead_ = false;
    std::unique_ptr<TppLookAheadList> lookAheadList_;
    TppCommunicator* resetComponent_ = nullptr;
    QString resetPipelineName_;
    int resetEventId_ = reportengine::kEventFirstPassComplete;
    TppVarEventType resetType_ = veReportEnd;
    bool boolean_ = false;
    char char_ = 0;
    qint64 currency_ = 0;
    double dateTime_ = 0;
    double double_ = 0;
    long double extended_ = 0;
    qint32 integer_ = 0;
    float single_ = 0;
    QString string_;
};

class TppSystemVariable : public TppCustomVariable {
    REPORTENGINE_CLASS(TppSystemVariable)
public:
    explicit TppSystemVariable(reportengine::EngineComponent* owner);

    TppDataType GetDataType() const override;
    TppVarType VarType() const { return varType_; }
    // The page set kinds make the main report two-pass.
    void SetVarType(TppVarType value);
    QVariant Value() const;

    QString ComputeText() override;
    QString GetDescription() override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;

protected:
    ~TppSystemVariable() override;

private:
    TppVarType varType_ = vtDate;
};

// The values and texts of the kinds the system variable and the older calculation share.
namespace reportengine {
QVariant SystemVariableValue(TppVarType type, const TppCustomReport* report, bool printing);
TppDataType SystemVariableDataType(TppVarType type);
// The page set, page set and page number descriptions and the document name are texts shown unformatted.
bool SystemVariableIsText(TppVarType type);
// The kind's name in descriptions.
QString SystemVariableKindText(TppVarType type);
}  // namespace reportengine

class TppCalc : public TppCustomText {
    REPORTENGINE_CLASS(TppCalc)
public:
    explicit TppCalc(reportengine::EngineComponent* owner);

    TppCalcType CalcType() const { return calcType_; }
    void SetCalcType(TppCalcType value);
    TppDataType CustomType() const { return customType_; }
    // Written only while read or for ctCustom.
    void SetCustomType(TppDataType value);
    bool AsBoolean() const { return boolean_; }
    double AsDateTime() const { return dateTime_; }
    qint32 AsInteger() const { return integer_; }
    double AsDouble() const { return double_; }
    QString AsString() const { return string_; }
    void SetAsBoolean(bool value) { boolean_ = value; }
    void SetAsDateTime(double value) { dateTime_ = value; }
    void SetAsInteger(qint32 value) { integer_ = value; }
    void SetAsDouble(double value) { double_ = value; }

    QString ComputeText() override;
    QString GetDescription() override;
    void SetText(const QString& value) override;
    void Compute() override;
    void SetResetOnCompute() override;
    void ResetOverFlow() override;
    void EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) override;
    void ConvertVersion(int aVersion) override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;
    void SaveToCache(int aPageNo) override;
    void RestoreFromCache(int aPageNo) override;
    void DefineProperties(reportengine::Filer& filer) override;

    std::function<void(reportengine::EngineObject* Sender)> OnCalc;

protected:
    ~TppCalc() override;

private:
    void ClearValues();

    TppCalcType calcType_ = ctDate;
    TppDataType customType_ = dtDateTime;
    bool boolean_ = false;
    double dateTime_ = 0;
    qint32 integer_ = 0;
    double double_ = 0;
    QString string_;
};

namespace reportengine {
// The value through the display format (empty while OnFormat decides), then OnFormat.
QString FormatComponentValue(TppCustomText& component, TppDataType dataType, const QVariant& value);
// Replaces every TppCalc of the band by a TppVariable (ctCustom) or a TppSystemVariable of the matching kind,
// which takes over its place, look, handlers and name.
void ReplaceOldCalculations(TppBand* band);
}  // namespace reportengine

// Typed access to a variable's value (AsBoolean .. AsTime, Value), SaveToCache, and the OnCalc and OnReset
// events with their var Value parameter.
class TraTppVariableRTTI : public TraTableDescription<TraTppVariableRTTI, TraTppCustomTextRTTI, TppVariable> {
public:
    static const reportengine::DescriptionTable<TppVariable>& Table();
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    void GetEventList(const reportengine::EngineClass& cls, QStringList& list) const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
};

class TraTppSystemVariableRTTI
    : public TraTableDescription<TraTppSystemVariableRTTI, TraTppCustomTextRTTI, TppSystemVariable> {
public:
    static const reportengine::DescriptionTable<TppSystemVariable>& Table();
};
