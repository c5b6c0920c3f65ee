// TppJITPipeline: a pipeline without a dataset whose records the report's owner supplies through handlers,
// by default a numbered list of records; TppChildJITPipeline, the same as a child component.
#pragma once

#include "reportengine/core/ppDB.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// The handler types carry no Sender.
using TppBooleanEvent = std::function<bool()>;
using TppFreeBookmarkEvent = std::function<void(int aBookmark)>;
using TppGetBookmarkEvent = std::function<int()>;
using TppGetDataSetNameEvent = std::function<QString()>;
using TppGetFieldAsDoubleEvent = std::function<double(const QString& aFieldName)>;
using TppGetFieldAsPictureEvent = std::function<TPicture*(const QString& aFieldName)>;
using TppGetFieldAsStringEvent = std::function<QString(const QString& aFieldName)>;
using TppGetFieldValueEvent = std::function<QVariant(const QString& aFieldName)>;
using TppGotoBookmarkEvent = std::function<void(int aBookmark)>;
using TppTraverseByEvent = std::function<void(int aIncrement)>;

class TppJITPipeline : public TppCustomDataPipeline {
    REPORTENGINE_CLASS(TppJITPipeline)
public:
    explicit TppJITPipeline(reportengine::EngineComponent* owner);

    // Records run from InitialIndex to InitialIndex + RecordCount - 1.
    static constexpr int kDefaultRecordCount = 99999999;
    int InitialIndex = 0;
    int RecordCount = kDefaultRecordCount;
    // Called with the index of every record the pipeline moves to, before it checks the index against the range:
    // a source that learns its length as it reads goes that far and sets RecordCount once it finds its end.
    std::function<void(int aIndex)> OnNeedRecord;
    // The current index; the handlers read the current record from it.
    int RecordIndex() const { return recordIndex_; }

    TNotifyEvent OnCloseDataSet, OnOpenDataSet, OnGotoFirstRecord, OnGotoLastRecord;
    TppBooleanEvent OnCheckBOF, OnCheckEOF, OnGetActive;
    TppFreeBookmarkEvent OnFreeBookmark;
    TppGetBookmarkEvent OnGetBookmark;
    TppGetDataSetNameEvent OnGetDataSetName;
    TppGetFieldAsDoubleEvent OnGetFieldAsDouble;
    TppGetFieldAsPictureEvent OnGetFieldAsPicture;
    TppGetFieldAsStringEvent OnGetFieldAsString;
    TppGetFieldValueEvent OnGetFieldValue;
    // Hides the notify event of the same name: this pipeline publishes the one with the bookmark.
    TppGotoBookmarkEvent OnGotoBookmark;
    TppTraverseByEvent OnTraverseBy;

    bool GetActive() override;
    void OpenDataSet() override;
    void CloseDataSet() override;
    bool CheckBOF() override;
    bool CheckEOF() override;
    void GotoFirstRecord() override;
    void GotoLastRecord() override;
    int TraverseBy(int increment) override;
    TppBookmark GetBookmark() override;
    void GotoBookmark(const TppBookmark& bookmark) override;
    void FreeBookmark(const TppBookmark& bookmark) override;
    QString GetDataSetName() override;
    QVariant GetFieldValue(const QString& fieldName) override;
    qint64 RecordKey() const override { return recordIndex_; }
    QString GetFieldAsString(const QString& fieldName) override;
    double GetFieldAsDouble(const QString& fieldName) override;
    TPicture* GetFieldAsPicture(const QString& fieldName) override;
    bool GetFieldIsNull(const QString& fieldName) override;
    bool GetFieldIsCalculated(const QString&) override { return true; }

    // The source's own flags, for the engine's tests of the traversal.
    bool BOFFlag() const { return bof_; }
    bool EOFFlag() const { return eof_; }

protected:
    ~TppJITPipeline() override;
    void Dismantle() override;

private:
    // Counted wide: an index near the end of the integers must not wrap round to before the first record.
    qint64 LastIndex() const;
    // Every positioning goes through here: an index past either end is clamped and sets that end's flag.
    void SetRecordIndex(qint64 value);

    // The text GetFieldAsString made last of a value that is not a text: a value alike on many records (a
    // group's break on a day, say) is formatted once.
    struct FormattedValue;
    std::unique_ptr<FormattedValue> formatted_;
    int recordIndex_ = -1;
    bool open_ = false;
    bool bof_ = true;
    bool eof_ = true;
};

class TppChildJITPipeline : public TppJITPipeline {
    REPORTENGINE_CLASS(TppChildJITPipeline)
public:
    using TppJITPipeline::TppJITPipeline;
    reportengine::EngineComponent* ChildOwner() override { return this; }

protected:
    ~TppChildJITPipeline() override = default;
};
