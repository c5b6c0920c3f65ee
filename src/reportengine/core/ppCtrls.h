// The simple components: TppCustomComponent (how a component finds its place on the page in a generation step),
// the text components TppCustomText, TppLabel and TppDBText, and what they read of their band or region.
#pragma once

#include "reportengine/core/ppClass.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDisplayFormat.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppEventIds.h"

namespace reportengine {

// A band's or region's state in the current generation step, as the components placed in it read it. Lengths in
// thousandths of a millimetre from the top of the page.
struct ContainerGeneration {
    // Where the components' mmLeft and mmTop count from.
    qint32 OriginLeft = 0;
    qint32 OriginTop = 0;
    qint32 CurrentPosition = 0;
    qint32 PageBottom = 0;
    bool PartialGeneration = false;
    qint32 PartialAdjustment = 0;
    // What the container has used so far and its design height: their difference is its growth.
    qint32 SpaceUsed = 0;
    qint32 DesignHeight = 0;
    // The stretchable that reaches lowest, when the container has used space.
    TppComponent* MaxStretchable = nullptr;
    // Its height follows its content (a dynamic band, or a stretching region in one).
    bool Dynamic = false;
    bool OverFlow = false;
    // The page holds something already, or the container has used space.
    bool HasContent = false;
};

// Bands and regions answer it while the report generates.
class GenerationContainer {
public:
    virtual ContainerGeneration GetContainerGeneration() const = 0;

protected:
    ~GenerationContainer() = default;
};

// Bands and regions answer at once; any other container is found by its type.
inline const GenerationContainer* GenerationContainerOf(const TppCommunicator* communicator) {
    if (!communicator) return nullptr;
    if (const GenerationContainer* container = communicator->AsGenerationContainer()) return container;
    return dynamic_cast<const GenerationContainer*>(communicator);
}

}  // namespace reportengine

class TppCustomComponent : public TppComponent {
    REPORTENGINE_CLASS(TppCustomComponent)
public:
    explicit TppCustomComponent(reportengine::EngineComponent* owner);

    // One step of the component in the current band occurrence.
    virtual void Print();

    void SaveToCache(int aPageNo) override;
    void RestoreFromCache(int aPageNo) override;

protected:
    ~TppCustomComponent() override;
    // After the space used is known, before the print position's bottom is fixed.
    virtual void AfterPositionCalculated() {}
    void CalcPrintPosition();
    // With ShiftWithParent, a top moved by the container's growth: below where its lowest stretchable ended, or
    // by the growth of the container itself.
    qint32 ShiftedTop(const reportengine::ContainerGeneration& container, qint32 top) const;
    // The container's state; a component outside any generating container counts from the page's top.
    reportengine::ContainerGeneration ContainerState() const;
    // A failure met while the report prints goes to the report, which ends the job with its reason; outside
    // printing nothing happens.
    void ReportPrintFailure(const std::exception& error) const;
};

class TppCustomText : public TppCustomComponent {
    REPORTENGINE_CLASS(TppCustomText)
public:
    explicit TppCustomText(reportengine::EngineComponent* owner);

    // The raw text before the OnGetText hook.
    virtual QString ComputeText() { return TppCustomComponent::GetText(); }
    // ComputeText, then OnGetText and event 53 (not while reading or loading).
    QString GetText() override;
    QString GetDescription() override;

    bool CharWrap() const { return charWrap_; }
    void SetCharWrap(bool value);
    QString DisplayFormat() const { return displayFormat_; }
    virtual void SetDisplayFormat(const QString& value);

    // Text export: the component's place among its band's saved components.
    bool Save() const { return save_; }
    void SetSave(bool value);
    int SaveOrder() const;
    void SetSaveOrder(int value);
    int SaveLength() const { return saveLength_; }
    void SetSaveLength(int value);
    bool JoinsSaveList() const override { return save_; }
    // The position read from a definition, which the band restores once it is loaded.
    int StoredSaveOrder() const { return saveOrder_; }

    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;

    TppGetTextEvent OnGetText;
    TppFormatEvent OnFormat;
    // The name of an older definition's save handler.
    QString OnSave;

protected:
    ~TppCustomText() override;
    // AutoSize: the text's measured size, the left edge moving by alignment.
    void SizeChanged() override;
    void AdjustBounds();
    // AutoSize as a constructor sets it: without measuring.
    void StoreAutoSize(bool value);

private:
    bool charWrap_ = false;
    QString displayFormat_;
    bool save_ = false;
    int saveOrder_ = -1;
    int saveLength_ = 0;
    bool measures_ = false;
};

class TppLabel : public TppCustomText {
    REPORTENGINE_CLASS(TppLabel)
public:
    explicit TppLabel(reportengine::EngineComponent* owner);
    // A caption that showed the user name follows it.
    void SetUserName(const QString& value) override;
    QString GetDefaultPropHint() override;

protected:
    ~TppLabel() override;
};

class TppDBText : public TppCustomText {
    REPORTENGINE_CLASS(TppDBText)
public:
    // Where a restored page leaves the prior value: the next value is not compared with it.
    static constexpr const char* kIgnoredPriorValue = "Ignore";

    explicit TppDBText(reportengine::EngineComponent* owner);

    bool IsDataAware() const override { return true; }
    bool RecomputesOnOverFlow() const override { return true; }
    QString ComputeText() override;
    // The type read with the record's text, while it is kept.
    TppDataType DrawCommandDataType() override;
    QString GetDescription() override;
    void SetUserName(const QString& value) override;
    void SetDisplayFormat(const QString& value) override;

    bool BlankWhenZero() const { return blankWhenZero_; }
    void SetBlankWhenZero(bool value);
    bool ReprintOnSubsequent() const { return reprintOnSubsequent_; }
    void SetReprintOnSubsequent(bool value);
    bool SuppressRepeatedValues() const { return suppressRepeatedValues_; }
    void SetSuppressRepeatedValues(bool value);

    bool AlreadyPrinted() const { return alreadyPrinted_; }
    const QString& FieldValue() const { return fieldValue_; }
    int FirstPage() const { return firstPage_; }
    const QString& PriorValue() const { return priorValue_; }
    bool PriorValueSame() const { return priorValueSame_; }
    // The pipeline's current value of the field: 0 without one, or when it cannot be read.
    QVariant GetFieldValue();

    // At every traversal of the report's engine.
    void Compute() override;
    void ComputeValue();
    void SetResetOnCompute() override;
    void ResetOverFlow() override;
    void StartPage() override;
    void EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) override;
    void SaveToCache(int aPageNo) override;
    void RestoreFromCache(int aPageNo) override;

protected:
    ~TppDBText() override;
    void AfterPositionCalculated() override;

private:
    void ClearRepeatState();
    int AbsolutePageNo() const;
    // The field's value as text, made anew; tells the cache the field's type as it read it.
    QString FieldText(TppRecordText* cache = nullptr);

    TppRecordText textCache_;
    TppDateTexts dateTexts_;

    bool alreadyPrinted_ = false;
    bool blankWhenZero_ = false;
    QString fieldValue_;
    int firstPage_ = -1;
    QString priorValue_;
    bool priorValueSame_ = false;
    bool reprintOnSubsequent_ = false;
    bool suppressRepeatedValues_ = false;
};

// Reaches a text component's OnGetText event (engine event 53, with its var Text) by name; OnFormat is left out of
// its events. The published properties are reached through the class metadata.
class TraTppCustomTextRTTI : public TraDescription<TraTppCustomTextRTTI, TraTppPrintableRTTI> {
public:
    void GetEventList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override { return TppCustomText::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
};

// Adds a DB text's read-only generation state: AlreadyPrinted, FieldValue, FirstPage, PriorValue, PriorValueSame.
class TraTppDBTextRTTI : public TraDescription<TraTppDBTextRTTI, TraTppCustomTextRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override { return TppDBText::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};
