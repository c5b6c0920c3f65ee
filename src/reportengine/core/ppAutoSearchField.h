// TppAutoSearchField: one search criterion of a report (a field, an operator and the values the user enters
// before the report generates), with the sentence that describes it; TppAutoSearchGroup and TppAutoSearchGroups
// gather criteria for the auto-search dialog.
#pragma once

#include "reportengine/core/ppDBField.h"

#include <functional>
#include <vector>

class TppAutoSearchField : public TppField {
    REPORTENGINE_CLASS(TppAutoSearchField)
public:
    using TppAutoSearchFieldEvent = std::function<void(TppAutoSearchField* Sender)>;

    explicit TppAutoSearchField(reportengine::EngineComponent* owner);

    // ---- each setter below runs OnChange, unless the criterion is being read or loaded
    // Mandatory and ShowAllValues exclude each other.
    void SetFieldName(const QString& value) override;
    void SetMandatory(bool value) override;
    void SetShowAllValues(bool value) override;
    void SetSearchExpression(const QString& value) override;
    TppSearchOperatorType SearchOperator() const { return searchOperator_; }
    void SetSearchOperator(TppSearchOperatorType value);
    // Compared without regard to case by the report.
    const QString& DataPipelineName() const { return dataPipelineName_; }
    void SetDataPipelineName(const QString& value);
    bool CriteriaEnabled() const { return criteriaEnabled_; }
    void DisableCriteria();

    QString Delimiter;
    QString WildCard;
    // Whether the description starts the sentence; set by whoever lays the sentences out.
    bool FirstCriteria = false;
    TppAutoSearchFieldEvent OnChange;

    // ---- the entered values: SearchExpression split at commas, each converted by DataType
    int ValueCount() const;
    // An empty text beyond the count; a piece that does not convert raises EConvertError.
    QVariant Values(int index) const;
    QVariant Value() const { return Values(0); }

    // "Show all data where the" (or "and the" when not first), the alias, then "has any value." or the operator
    // text and the expression as stored.
    QString Description() const;
    // The operator's words; dates, times and date-times have their own for comparisons.
    QString OperatorText() const;

    // An object publishing "Description" and "AutoSearchTabOrder" that places the criterion in a group of the
    // dialog; none: the one group without description.
    reportengine::EngineObject* GroupSource() const { return groupSource_; }
    void SetGroupSource(TppCommunicator* source);

    // Every published property, Position included.
    void Assign(reportengine::EnginePersistent* source) override;
    // Takes the other's expression and show-all choice; true when either differed.
    virtual bool CopyValues(const TppAutoSearchField& other);
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;

protected:
    ~TppAutoSearchField() override;
    void DoChange();

private:
    TppSearchOperatorType searchOperator_ = soEqual;
    QString dataPipelineName_;
    bool criteriaEnabled_ = true;
    TppCommunicator* groupSource_ = nullptr;
};

// The criteria shown on one page of the dialog.
class TppAutoSearchGroup : public TppRelative {
    REPORTENGINE_CLASS(TppAutoSearchGroup)
public:
    explicit TppAutoSearchGroup(reportengine::EngineComponent* owner);

    QString Description;
    int TabOrder = 0;

    // The criterion joins the group, linked, not copied.
    virtual void AddField(TppAutoSearchField* field);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TppAutoSearchField* Fields(int index) const { return fields_.at(static_cast<size_t>(index)); }
    // Description, tab order and copies of the other group's criteria (the copies are the group's own).
    void Assign(reportengine::EnginePersistent* source) override;
    // Own copies are freed, linked criteria only let go; last first.
    virtual void Clear();
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;

protected:
    ~TppAutoSearchGroup() override;
    // Writes the tab order back to the first criterion's group source.
    void Dismantle() override;

private:
    std::vector<TppAutoSearchField*> fields_;
};

class TppAutoSearchGroups : public TppRelative {
    REPORTENGINE_CLASS(TppAutoSearchGroups)
public:
    explicit TppAutoSearchGroups(reportengine::EngineComponent* owner);

    // Empties the groups, then puts each criterion into the group of its group source's description (made when
    // missing), which takes the source's tab order.
    virtual void BuildFromFields(const std::vector<TppAutoSearchField*>& fields);
    void Assign(reportengine::EnginePersistent* source) override;
    // Every criterion, group by group.
    std::vector<TppAutoSearchField*> GetFields() const;
    // Last first.
    void FreeGroups();
    int GroupCount() const { return GetChildCount(); }
    // None outside the range.
    TppAutoSearchGroup* GetGroup(int index) const;

protected:
    ~TppAutoSearchGroups() override = default;
};

// The criterion's values, DisableCriteria and the rest of its names for scripts.
class TraTppAutoSearchFieldRTTI : public TraDescription<TraTppAutoSearchFieldRTTI, TraTppFieldRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override { return TppAutoSearchField::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
};
