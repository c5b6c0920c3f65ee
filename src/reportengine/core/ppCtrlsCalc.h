// TppDBCalc: a DB text printing a running count, sum, minimum, maximum or average of a field, restarted by its
// group or band; TppLookAheadList: the totals of a look-ahead run by key (of DB calcs and variables), filled into pages
// printed before their records were read.
#pragma once

#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppEventIds.h"

#include <QHash>
#include <memory>
#include <vector>

class TppCustomReport;
class TppDBCalc;

class TppLookAheadList {
public:
    // The owner (a DB calc or a variable) broadcasts the updates to the draw commands listening to it.
    explicit TppLookAheadList(TppCommunicator* owner) : owner_(owner) {}
    ~TppLookAheadList();
    TppLookAheadList(const TppLookAheadList&) = delete;
    TppLookAheadList& operator=(const TppLookAheadList&) = delete;

    void AddOrUpdate(const QString& key, int traversalCount, const QString& text);
    // The entry of the key; every entry before it stops listening, as keys arrive in report order.
    TppDrawVariable* Find(const QString& key);
    QString GetText(const QString& key, const QString& fallback);
    // Fills the key's draw variable with the total known so far; in the look-ahead pass it also becomes updatable
    // and listens to the owner for the final total.
    void FillDrawVariable(TppDrawVariable& variable, const QString& key, TppCustomReport* mainReport,
                          int traversalCount);
    void UnlinkEntries();
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    void Add(const QString& key, int traversalCount, const QString& text);
    void Update(const QString& key, int traversalCount, const QString& text);

    // Stops the listening of the entries before the index; those before unlinked_ stopped already.
    void UnlinkBefore(size_t end);

    TppCommunicator* owner_;
    std::vector<TppDrawVariable*> entries_;
    // Each key's entry: a report with a group per few records asks for thousands of keys at every record.
    QHash<QString, size_t> index_;
    size_t unlinked_ = 0;
};

class TppDBCalc : public TppDBText {
    REPORTENGINE_CLASS(TppDBCalc)
public:
    explicit TppDBCalc(reportengine::EngineComponent* owner);

    TppDBCalcType DBCalcType() const { return dbCalcType_; }
    void SetDBCalcType(TppDBCalcType value);
    bool LookAhead() const { return lookAhead_; }
    // On, the main report becomes two-pass.
    void SetLookAhead(bool value);
    double Value() const { return value_; }
    void SetValue(double value) { value_ = value; }
    double Divisor() const { return divisor_; }
    void SetDivisor(double value) { divisor_ = value; }
    TppLookAheadList* LookAheadList() const { return lookAheadList_.get(); }
    bool UsesLookAhead() const;
    QString LookAheadKey() const;
    int TraversalCount() const;
    // The list's text for the key, "0" without a list or when the key is not in it.
    QString GetLookAheadValue(const QString& key) const;

    bool IsCalculation() const override { return true; }
    QString ComputeText() override;
    QString GetDescription() override;
    void Compute() override;
    void SetResetOnCompute() override;
    void ResetOverFlow() override;
    void StartGeneration() override;
    void ReleaseLookAhead() override;
    void SetBand(TppBand* band) override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;
    void SaveToCache(int aPageNo) override;
    void RestoreFromCache(int aPageNo) override;

    std::function<void(reportengine::EngineObject* Sender)> OnCalc;
    std::function<void(reportengine::EngineObject* Sender)> OnGroupBreak;

protected:
    ~TppDBCalc() override;
    void Dismantle() override;

private:
    TppCustomReport* Report() const;
    TppCustomReport* MainReport() const;
    // The field's value as a number: Null, texts and Booleans count 0, every integer its value.
    double FieldNumber();
    bool InFooterBand() const;
    QString CalcName() const;

    TppDBCalcType dbCalcType_ = dcSum;
    double divisor_ = 0;
    bool justSaved_ = false;
    bool lookAhead_ = false;
    double value_ = 0;
    std::unique_ptr<TppLookAheadList> lookAheadList_;
};

// Adds the running Value (read-only, a write still stores the number), Divisor, DBCalcType, the OnCalc event and
// the methods Clear, GetLookAheadKey and GetLookAheadValue.
class TraTppDBCalcRTTI : public TraDescription<TraTppDBCalcRTTI, TraTppDBTextRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    void GetEventList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override { return TppDBCalc::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};
