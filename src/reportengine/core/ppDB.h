// TppDataPipeline and TppCustomDataPipeline: the record source of a report, its traversal range, bookmarks,
// field list and master-detail links.
#pragma once

#include "platform/rtl/Alignment.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppRelatv.h"
#include "reportengine/core/ppTypes.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TppField;
class TppMasterFieldLink;
class TppDataPipelineList;
class TPicture;
class TStream;
class TStrings;

// A record position handed out by a pipeline: the record index of an event-driven pipeline, or a dataset's
// own bookmark. It is a plain value, so dropping one is always safe and freeing it twice does no harm.
class TppBookmark {
public:
    TppBookmark() = default;
    explicit TppBookmark(qint64 number) : number_(number) {}
    explicit TppBookmark(QByteArray data) : data_(std::move(data)) {}

    qint64 Number() const { return number_; }
    const QByteArray& Data() const { return data_; }
    bool IsNil() const { return number_ == 0 && data_.isEmpty(); }
    // What the engine calls a positive bookmark: one that names a record to go back to.
    bool IsPositive() const { return number_ > 0 || !data_.isEmpty(); }
    friend bool operator==(const TppBookmark&, const TppBookmark&) = default;

private:
    qint64 number_ = 0;
    QByteArray data_;
};

// Where each master record's detail records lie, by master record number: -1 not yet known, -99 in both for
// a master record without detail records.
struct TppLinkRange {
    int Begin = -1;
    int End = -1;
};

class TppLinkRangeIndex {
public:
    void SetBegin(int masterRecordNo, int value);
    void SetEnd(int masterRecordNo, int value);
    // The value when known (0 or more).
    std::optional<int> Begin(int masterRecordNo) const;
    std::optional<int> End(int masterRecordNo) const;
    void MarkEmpty(int masterRecordNo);
    bool IsEmpty(int masterRecordNo) const;
    void Clear() { ranges_.clear(); }

private:
    TppLinkRange& RangeOf(int masterRecordNo);
    std::unordered_map<int, TppLinkRange> ranges_;
};

class TppDataPipeline : public TppRelative {
    REPORTENGINE_CLASS(TppDataPipeline)
public:
    using TNotifyEvent = std::function<void(reportengine::EngineObject* Sender)>;

    // Members of the position state.
    enum PositionFlag : quint8 { FirstRecord = 1, LastRecord = 2, NoRecords = 4 };
    class PositionState {
    public:
        constexpr PositionState() = default;
        constexpr explicit PositionState(unsigned bits) : bits_(quint8(bits & 7)) {}
        constexpr bool Contains(PositionFlag flag) const { return (bits_ & flag) != 0; }
        constexpr bool IsEmpty() const { return bits_ == 0; }
        constexpr unsigned Bits() const { return bits_; }
        friend constexpr bool operator==(PositionState, PositionState) = default;

    private:
        quint8 bits_ = 0;
    };

    explicit TppDataPipeline(reportengine::EngineComponent* owner);

    // Published properties.
    int MoveBy() const { return moveBy_; }
    void SetMoveBy(int value);
    TppRangeBeginType RangeBegin() const { return rangeBegin_; }
    void SetRangeBegin(TppRangeBeginType value);
    TppRangeEndType RangeEnd() const { return rangeEnd_; }
    void SetRangeEnd(TppRangeEndType value);
    int RangeEndCount() const { return rangeEndCount_; }
    void SetRangeEndCount(int value);
    bool SkipWhenNoRecords() const { return skipWhenNoRecords_; }
    void SetSkipWhenNoRecords(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    TppDataPipeline* MasterDataPipeline() const { return master_; }
    // Ignores the pipeline itself and any pipeline whose chain of masters holds this one.
    void SetMasterDataPipeline(TppDataPipeline* pipeline);
    // A designer's hook; holds nothing.
    QString MasterFieldLinks() const { return QString(); }
    void SetMasterFieldLinks(const QString&) {}

    TNotifyEvent OnClose, OnDataChange, OnFirst, OnGotoBookmark, OnLast, OnMasterRecordPositionChange, OnNext, OnOpen,
        OnPrior, OnRecordPositionChange, OnTraversal;

    // Traversal.
    void Open();
    void Close();
    void First();
    void Next();
    void Prior();
    void Last();
    bool GetBOF();
    bool GetEOF();
    bool Active() { return GetActive(); }
    void DataChange();
    void NotifyTraversal();
    int GetFieldIndex(const QString& fieldName);
    // Assigns the master named in a stream from the list when none is assigned.
    void ResolveMasterDataPipeline(TppDataPipelineList* list);
    const QString& MasterDataPipelineName() const { return masterName_; }
    void SetMasterDataPipelineName(const QString& name) { masterName_ = name; }

    // Run-time state read by the engine.
    PositionState State() const { return state_; }
    bool StateContains(PositionFlag flag) const { return state_.Contains(flag); }
    int TraversalCount() const { return traversalCount_; }
    void SetTraversalCount(int value) { traversalCount_ = value; }
    bool DataTraversed() const { return dataTraversed_; }
    int CurrentRecordNo() const { return currentRecordNo_; }
    // Changes whenever the current record, or what it holds, may have changed: a text made from the record stays
    // true while this and RecordKey stay the same.
    quint64 RecordGeneration() const { return recordGeneration_; }
    // Where the source stands, for sources that can be moved without the pipeline knowing.
    virtual qint64 RecordKey() const { return currentRecordNo_; }
    const TppBookmark& CurrentRecordBookmark() const { return currentRecordBookmark_; }
    void SetCurrentRecordBookmark(const TppBookmark& bookmark) { currentRecordBookmark_ = bookmark; }
    // For the engine's page cache.
    using EngineComponent::ExcludeState;
    using EngineComponent::IncludeState;
    void IncludeState(PositionState flags) { state_ = PositionState(state_.Bits() | flags.Bits()); }
    void ExcludeState(PositionState flags) { state_ = PositionState(state_.Bits() & ~flags.Bits()); }
    void RestoreRecordNo(int recordNo);
    // The details keep this pipeline from stopping on master records without detail records.
    bool SkipsDetails() const { return skipDetails_; }
    bool LinkBroken() const { return link_.broken; }

    // Virtual operations.
    virtual void SetLinks(const std::vector<TppDataPipeline*>& pipelines);
    virtual bool CheckBOF() = 0;
    virtual bool CheckEOF() = 0;
    virtual void CloseDataSet() = 0;
    virtual bool GetActive() = 0;
    virtual void GotoFirstRecord() { RecordPositionChange(); }
    virtual void GotoLastRecord() { RecordPositionChange(); }
    virtual void OpenDataSet() = 0;
    // Moves the source and answers how far it really moved (signed).
    virtual int TraverseBy(int increment) = 0;
    virtual bool GetAutoCreateFields() const = 0;
    virtual void SetAutoCreateFields(bool value) = 0;
    virtual TppField* GetCurrentField() const = 0;
    virtual bool GetCreatingFields() const = 0;
    virtual int GetFieldCount() = 0;
    virtual TppField* GetFields(int index) = 0;
    virtual int GetLinkCount() const = 0;
    virtual TppMasterFieldLink* GetLinks(int index) const = 0;
    virtual bool GetFieldIsNull(const QString& fieldName) = 0;
    virtual void RecordPositionChange();
    virtual void MasterRecordPositionChange();
    virtual void ResetTraversal(const std::vector<TppDataPipeline*>& pipelines);
    virtual void FreeBookmark(const TppBookmark& bookmark) = 0;
    virtual TppBookmark GetBookmark() = 0;
    virtual QString GetDataSetName() = 0;
    virtual bool GetFieldNames(TStrings& list) = 0;
    virtual TAlignment GetFieldAlignment(const QString& fieldName) = 0;
    virtual double GetFieldAsDouble(const QString& fieldName) = 0;
    virtual TPicture* GetFieldAsPicture(const QString& fieldName) = 0;
    virtual QString GetFieldAsString(const QString& fieldName) = 0;
    virtual TppDataType GetFieldDataType(const QString& fieldName) = 0;
    virtual int GetFieldDisplayWidth(const QString& fieldName) = 0;
    virtual bool GetFieldIsCalculated(const QString& fieldName) = 0;
    virtual int GetFieldSize(const QString& fieldName) = 0;
    virtual QVariant GetFieldValue(const QString& fieldName) = 0;
    virtual void GotoBookmark(const TppBookmark& bookmark);
    // 0 equal, -1 first smaller, 1 first larger, the record numbers compared as signed integers.
    virtual int CompareBookmarks(const TppBookmark& a, const TppBookmark& b);
    // Record editing; nothing here.
    virtual void Edit() {}
    virtual void SaveFieldToStream(const QString& fieldName, TStream& stream) {}
    virtual void Insert() {}
    virtual void Delete() {}
    virtual bool Locate(const QString& fieldName, const QVariant& value, unsigned options) { return false; }
    virtual void Post() {}
    // Drops an edit or insert that could not be posted, so the next one starts from a browsing record.
    virtual void Cancel() {}
    virtual void LoadFieldFromStream(const QString& fieldName, TStream& stream) {}
    virtual void SetFieldValue(const QString& fieldName, const QVariant& value) {}
    virtual bool IsLinked() const;
    virtual void FreeLinks() = 0;
    virtual int CompareLinks() = 0;
    virtual void GotoFirstLinkedRecord() = 0;
    virtual void GotoLastLinkedRecord() = 0;
    virtual void TraverseLinkedBy(int increment) = 0;

    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) override;
    bool StoresDesignPosition() const override { return true; }

protected:
    ~TppDataPipeline() override;
    void Dismantle() override;

    // The link state of a detail pipeline.
    struct LinkState {
        std::optional<std::vector<QVariant>> detailValues;
        std::optional<std::vector<QVariant>> masterValues;
        int detailReadAt = -1;
        int masterReadAt = -1;
        int compareResult = 0;
        std::unique_ptr<TppLinkRangeIndex> rangeIndex;
        bool broken = false;
        bool ready = false;
    };
    LinkState& Link() { return link_; }
    virtual void ResetLinkState() = 0;
    virtual void ClearLinkState() = 0;
    // The begin and end tests of a linked pipeline.
    virtual bool LinkedBOF() = 0;
    virtual bool LinkedEOF() = 0;

    // Moves by increment and answers how many records the source moved.
    int TraverseRecords(int increment);
    void SetCurrentRecordNo(int value) {
        currentRecordNo_ = value;
        RecordMayHaveChanged();
    }
    void RecordMayHaveChanged() { ++recordGeneration_; }
    // Recomputes the position state from BOF and EOF.
    void ComputeState();
    bool Destroying() const { return (ComponentState() & reportengine::csDestroying) != 0; }
    bool ReadingOrLoading() const {
        return (ComponentState() & (reportengine::csReading | reportengine::csLoading)) != 0;
    }
    // Broadcasts the engine event and fires the handler.
    void FireEvent(const TNotifyEvent& handler, int eventId);
    // The detail list that SetLinks fills.
    bool HasDetail(const TppDataPipeline* pipeline) const;
    void AddDetail(TppDataPipeline* pipeline);

private:
    bool CurrentToCurrent() const { return rangeBegin_ == rbCurrentRecord && rangeEnd_ == reCurrentRecord; }
    void UpdateDirection();
    int MoveNext();
    int MovePrior();
    void StepNext();
    void StepPrior();
    bool HasDetailRecords();
    void SkipForward();
    void SkipBackward();
    // The first or last record of the source (of the master's matching records when linked), skipping
    // master records without detail records.
    void GotoEdge(bool first);
    void GotoCurrentRecord();
    // The current record compared with the current-record bookmark.
    int CompareWithCurrentRecordBookmark();

    int moveBy_ = 1;
    TppRangeBeginType rangeBegin_ = rbFirstRecord;
    TppRangeEndType rangeEnd_ = reLastRecord;
    int rangeEndCount_ = 0;
    bool skipWhenNoRecords_ = true;
    bool visible_ = true;
    TppDataPipeline* master_ = nullptr;
    QString masterName_;

    PositionState state_;
    int traversalCount_ = 0;
    bool dataTraversed_ = false;
    int currentRecordNo_ = -1;
    int lastRecordNo_ = -1;
    quint64 recordGeneration_ = 0;
    TppBookmark currentRecordBookmark_;
    std::unique_ptr<std::vector<TppDataPipeline*>> detailList_;
    bool skipDetails_ = false;
    bool moving_ = false;
    bool closing_ = false;
    LinkState link_;
};

// A text made from a pipeline's current record, kept while the record stays: a record is asked for its text
// several times while it prints. The maker may tell the field's type as it read it, which is kept with the text.
class TppRecordText {
public:
    template <class Make>
    const QString& Get(const TppDataPipeline* pipeline, const QString& dataField, Make make) {
        if (Holds(pipeline, dataField)) return text_;
        typeKnown_ = false;
        text_ = make();
        // Read after: making the text may have fetched the record.
        pipeline_ = pipeline;
        generation_ = pipeline->RecordGeneration();
        recordKey_ = pipeline->RecordKey();
        dataField_ = dataField;
        valid_ = true;
        return text_;
    }
    void Invalidate() { valid_ = false; }
    // Called by the maker.
    void SetType(TppDataType type) {
        type_ = type;
        typeKnown_ = true;
    }
    // The type the maker told for the text still held for the pipeline's current record and the field.
    bool Type(const TppDataPipeline* pipeline, const QString& dataField, TppDataType& type) const {
        if (!typeKnown_ || !Holds(pipeline, dataField)) return false;
        type = type_;
        return true;
    }

private:
    bool Holds(const TppDataPipeline* pipeline, const QString& dataField) const {
        return valid_ && pipeline_ == pipeline && generation_ == pipeline->RecordGeneration() &&
               recordKey_ == pipeline->RecordKey() && dataField_ == dataField;
    }

    const TppDataPipeline* pipeline_ = nullptr;
    quint64 generation_ = 0;
    qint64 recordKey_ = 0;
    QString dataField_;
    QString text_;
    TppDataType type_ = dtNotKnown;
    bool typeKnown_ = false;
    bool valid_ = false;
};

class TppCustomDataPipeline : public TppDataPipeline {
    REPORTENGINE_CLASS(TppCustomDataPipeline)
public:
    explicit TppCustomDataPipeline(reportengine::EngineComponent* owner);

    bool GetAutoCreateFields() const override { return autoCreateFields_; }
    void SetAutoCreateFields(bool value) override;
    TppField* GetCurrentField() const override { return currentField_; }
    bool GetCreatingFields() const override { return creatingFields_; }
    int GetFieldCount() override;
    TppField* GetFields(int index) override;
    int GetLinkCount() const override { return static_cast<int>(links_.size()); }
    TppMasterFieldLink* GetLinks(int index) const override;
    bool GetFieldNames(TStrings& list) override;
    bool GetFieldAliases(TStrings& list);
    TAlignment GetFieldAlignment(const QString& fieldName) override;
    TppDataType GetFieldDataType(const QString& fieldName) override;
    int GetFieldDisplayWidth(const QString& fieldName) override;
    int GetFieldSize(const QString& fieldName) override;
    QString GetFieldAlias(const QString& fieldName);
    QString GetFieldNameForAlias(const QString& alias);
    TppField* GetFieldForName(const QString& fieldName);
    TppField* GetFieldForAlias(const QString& alias);
    int IndexOfFieldName(const QString& fieldName);
    int IndexOfField(TppField* field);
    bool FindCurrentField(const QString& fieldName);
    void AddField(TppField* field);
    void InsertField(int index, TppField* field);
    void RemoveField(TppField* field);
    // Creates one field and answers its index; raises EInvalidPropertyError for a type the pipeline refuses.
    int DefineField(const QString& fieldName, TppDataType dataType, int size);
    void FreeFields();
    void CreateDefaultFields();
    virtual bool IsSupportedDataType(TppDataType dataType) const { return true; }
    // Where fields and links live: the pipeline's owner, or the pipeline itself for child pipelines.
    virtual reportengine::EngineComponent* ChildOwner() { return Owner(); }
    void AddLink(TppMasterFieldLink* link);

    void FreeLinks() override;
    int CompareLinks() override;
    int CompareLinkValues();
    void GotoFirstLinkedRecord() override;
    void GotoLastLinkedRecord() override;
    void TraverseLinkedBy(int increment) override;
    void MasterRecordPositionChange() override;

    void AddChild(TppRelative* child) override;
    void InsertChild(int index, TppRelative* child) override;
    int IndexOfChild(TppRelative* child) const override;
    int RemoveChild(TppRelative* child) override;
    void Loaded() override;

protected:
    ~TppCustomDataPipeline() override;
    void Dismantle() override;
    void ResetLinkState() override;
    void ClearLinkState() override;
    bool LinkedBOF() override;
    bool LinkedEOF() override;
    // Notify operation 1 and event 36: the fields were marked for rebuilding after the source changed.
    void FieldsRecreated();
    void MarkFieldsForRebuild() { rebuildFields_ = true; }
    bool FieldsMarkedForRebuild() const { return rebuildFields_; }
    bool QuietTime() const;

private:
    // A new field of the pipeline from name, type and sizes, named in the child owner.
    TppField* MakeField(const QString& fieldName, TppDataType dataType, int fieldLength, int displayWidth,
                        TAlignment alignment);
    void AdoptChild(TppRelative* child);
    bool ReadLinkValues(TppDataPipeline& source, int recordNo, int& readAt, std::vector<QVariant>& values,
                        bool detailSide);

    std::vector<TppMasterFieldLink*> links_;
    bool autoCreateFields_ = true;
    bool rebuildFields_ = true;
    bool creatingFields_ = false;
    TppField* currentField_ = nullptr;
};

class TraTppDataPipelineRTTI : public TraDescription<TraTppDataPipelineRTTI, TraTppRelativeRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};

namespace reportengine {

// The type information of an engine enumeration, for the properties that publish it.
template <class E>
const EnumTypeInfo& EngineEnumType(const char* name) {
    static const EnumTypeInfo info{QString::fromLatin1(name), EnumNames<E>()};
    return info;
}

const EnumTypeInfo& AlignmentType();

// Publishes what every concrete pipeline shares after its own properties, in stream order: the master, the
// traversal range and the designer's attributes.
template <class C>
void PublishPipelineProperties(ClassBuilder<C>& builder) {
    builder.Property(QStringLiteral("MasterDataPipeline"), &C::MasterDataPipeline, &C::SetMasterDataPipeline)
        .NotStored()
        .Property(QStringLiteral("MasterFieldLinks"), &C::MasterFieldLinks, &C::SetMasterFieldLinks)
        .NotStored()
        .Property(QStringLiteral("MoveBy"), &C::MoveBy, &C::SetMoveBy)
        .Default(1)
        .EnumProperty(QStringLiteral("RangeEnd"), EngineEnumType<TppRangeEndType>("TppRangeEndType"), &C::RangeEnd,
                      &C::SetRangeEnd)
        .Default(reLastRecord)
        .Property(QStringLiteral("RangeEndCount"), &C::RangeEndCount, &C::SetRangeEndCount)
        .Default(0)
        .EnumProperty(QStringLiteral("RangeBegin"), EngineEnumType<TppRangeBeginType>("TppRangeBeginType"),
                      &C::RangeBegin, &C::SetRangeBegin)
        .Default(rbFirstRecord)
        .Property(QStringLiteral("SkipWhenNoRecords"), &C::SkipWhenNoRecords, &C::SetSkipWhenNoRecords)
        .Default(1)
        .Property(QStringLiteral("UserName"), &C::GetUserName, &C::SetUserName)
        .Property(QStringLiteral("Visible"), &C::Visible, &C::SetVisible)
        .Default(1);
}

}  // namespace reportengine
