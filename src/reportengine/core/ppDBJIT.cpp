// TppJITPipeline and TppChildJITPipeline.
#include "reportengine/core/ppDBJIT.h"

#include "platform/rtl/FormatSettings.h"
#include "reportengine/core/ppDBField.h"
#include "reportengine/core/ppDisplayFormat.h"

#include <algorithm>
#include <limits>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Construction registers both classes when the program starts; destruction unregisters them in
// reverse order, child class first.
struct JITClassRegistration {
    JITClassRegistration() {
        reportengine::RegisterClass(TppJITPipeline::StaticClass());
        reportengine::RegisterClass(TppChildJITPipeline::StaticClass());
    }
    ~JITClassRegistration() {
        reportengine::UnregisterClass(TppChildJITPipeline::StaticClass());
        reportengine::UnregisterClass(TppJITPipeline::StaticClass());
    }
};
const JITClassRegistration jitClassRegistration;

}  // namespace

// The class record is built once, with its members published under their names, including the
// pipeline properties in between.
const EngineClass& TppJITPipeline::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppJITPipeline"), &TppCustomDataPipeline::StaticClass());
        reportengine::ClassBuilder<TppJITPipeline> builder(info);
        builder.Creatable()
            .Member(QStringLiteral("InitialIndex"), &TppJITPipeline::InitialIndex)
            .Member(QStringLiteral("RecordCount"), &TppJITPipeline::RecordCount);
        reportengine::PublishPipelineProperties(builder);
        builder.Member(QStringLiteral("OnCloseDataSet"), &TppJITPipeline::OnCloseDataSet)
            .Member(QStringLiteral("OnCheckBOF"), &TppJITPipeline::OnCheckBOF)
            .Member(QStringLiteral("OnCheckEOF"), &TppJITPipeline::OnCheckEOF)
            .Member(QStringLiteral("OnFreeBookmark"), &TppJITPipeline::OnFreeBookmark)
            .Member(QStringLiteral("OnGetActive"), &TppJITPipeline::OnGetActive)
            .Member(QStringLiteral("OnGetBookmark"), &TppJITPipeline::OnGetBookmark)
            .Member(QStringLiteral("OnGetDataSetName"), &TppJITPipeline::OnGetDataSetName)
            .Member(QStringLiteral("OnGetFieldAsDouble"), &TppJITPipeline::OnGetFieldAsDouble)
            .Member(QStringLiteral("OnGetFieldAsPicture"), &TppJITPipeline::OnGetFieldAsPicture)
            .Member(QStringLiteral("OnGetFieldAsString"), &TppJITPipeline::OnGetFieldAsString)
            .Member(QStringLiteral("OnGetFieldValue"), &TppJITPipeline::OnGetFieldValue)
            .Member(QStringLiteral("OnGotoBookmark"), &TppJITPipeline::OnGotoBookmark)
            .Member(QStringLiteral("OnGotoFirstRecord"), &TppJITPipeline::OnGotoFirstRecord)
            .Member(QStringLiteral("OnGotoLastRecord"), &TppJITPipeline::OnGotoLastRecord)
            .Member(QStringLiteral("OnMasterRecordPositionChange"), &TppDataPipeline::OnMasterRecordPositionChange)
            .Member(QStringLiteral("OnOpenDataSet"), &TppJITPipeline::OnOpenDataSet)
            .Member(QStringLiteral("OnRecordPositionChange"), &TppDataPipeline::OnRecordPositionChange)
            .Member(QStringLiteral("OnTraverseBy"), &TppJITPipeline::OnTraverseBy);
        return info;
    }();
    return cls;
}

const EngineClass& TppChildJITPipeline::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppChildJITPipeline"), &TppJITPipeline::StaticClass());
        reportengine::ClassBuilder<TppChildJITPipeline>(info).Creatable();
        return info;
    }();
    return cls;
}

// JIT pipelines get their fields from code (DefineField), not built from a source.
TppJITPipeline::TppJITPipeline(EngineComponent* owner) : TppCustomDataPipeline(owner) { SetAutoCreateFields(false); }

namespace {

// Whether the settings a text was formatted with are still the current ones. They have no change marker, so they
// are compared whole; a copy shares the texts of the settings it was taken from until one is set again, so most
// texts compare by where they lie, without reading them.
bool SameSettings(const TFormatSettings& kept, const TFormatSettings& now) {
    // The assertion fails to compile when TFormatSettings changes size, so an added setting cannot
    // be missed here.
    static_assert(sizeof(TFormatSettings) == 1144, "a setting was added: compare it here too");
    const auto same = [](const QString& a, const QString& b) {
        // Matching data pointer and length prove equal text without reading it; otherwise the
        // texts are compared in full.
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    };
    // Both arrays have the same type and therefore the same length, so indexing b by a's size
    // stays in bounds.
    const auto sameNames = [&same](const auto& a, const auto& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    };
    return same(kept.CurrencyString, now.CurrencyString) && kept.CurrencyFormat == now.CurrencyFormat &&
           kept.NegCurrFormat == now.NegCurrFormat && kept.ThousandSeparator == now.ThousandSeparator &&
           kept.DecimalSeparator == now.DecimalSeparator && kept.CurrencyDecimals == now.CurrencyDecimals &&
           kept.DateSeparator == now.DateSeparator && same(kept.ShortDateFormat, now.ShortDateFormat) &&
           same(kept.LongDateFormat, now.LongDateFormat) && kept.TimeSeparator == now.TimeSeparator &&
           same(kept.TimeAMString, now.TimeAMString) && same(kept.TimePMString, now.TimePMString) &&
           same(kept.ShortTimeFormat, now.ShortTimeFormat) && same(kept.LongTimeFormat, now.LongTimeFormat) &&
           sameNames(kept.ShortMonthNames, now.ShortMonthNames) && sameNames(kept.LongMonthNames, now.LongMonthNames) &&
           sameNames(kept.ShortDayNames, now.ShortDayNames) && sameNames(kept.LongDayNames, now.LongDayNames) &&
           kept.FirstDayOfWeek == now.FirstDayOfWeek &&
           kept.TwoDigitYearCenturyWindow == now.TwoDigitYearCenturyWindow && kept.ListSeparator == now.ListSeparator &&
           kept.DefaultLCID == now.DefaultLCID && kept.PriLangID == now.PriLangID && kept.SubLangID == now.SubLangID &&
           kept.FarEast == now.FarEast && kept.MiddleEast == now.MiddleEast;
}

}  // namespace

// Kept with the settings it was formatted with.
struct TppJITPipeline::FormattedValue {
    TppDataType dataType = dtNotKnown;
    QVariant value;
    TFormatSettings settings;
    QString text;
};

TppJITPipeline::~TppJITPipeline() = default;

// Closing first lets OnCloseDataSet run while the fields and links still exist.
void TppJITPipeline::Dismantle() {
    Close();
    TppCustomDataPipeline::Dismantle();
}

// The sum is computed in 64 bits and capped at the int maximum. InitialIndex 0 with RecordCount 5
// gives 4; RecordCount 0 gives -1.
qint64 TppJITPipeline::LastIndex() const {
    return std::min<qint64>(qint64(InitialIndex) + RecordCount - 1, std::numeric_limits<int>::max());
}

// OnNeedRecord sees the requested index, clamped to int, before bounds are applied. Past the last
// record, eof_ is set and the index is pinned to the last; below InitialIndex, bof_ is set and it
// is pinned there. With records 0..4, 7 gives index 4 with eof_, and -1 gives index 0 with bof_.
void TppJITPipeline::SetRecordIndex(qint64 value) {
    RecordMayHaveChanged();
    if (OnNeedRecord)
        OnNeedRecord(int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    eof_ = LastIndex() < value;
    if (eof_) value = LastIndex();
    bof_ = value < InitialIndex;
    if (bof_) value = InitialIndex;
    recordIndex_ = int(value);
}

bool TppJITPipeline::GetActive() { return OnGetActive ? OnGetActive() : open_; }

// Opening twice does nothing. OnOpenDataSet runs before the pipeline counts as open, and the
// cursor then moves to the first record.
void TppJITPipeline::OpenDataSet() {
    if (open_) return;
    if (OnOpenDataSet) OnOpenDataSet(this);
    open_ = true;
    eof_ = false;
    GotoFirstRecord();
}

// After the reset to InitialIndex, both flags are forced true, so a closed pipeline reads as
// empty.
void TppJITPipeline::CloseDataSet() {
    if (!open_) return;
    if (OnCloseDataSet) OnCloseDataSet(this);
    SetRecordIndex(InitialIndex);
    open_ = false;
    bof_ = true;
    eof_ = true;
}

// With RecordCount 0, the pipeline is at both BOF and EOF unless a handler answers.
bool TppJITPipeline::CheckBOF() { return OnCheckBOF ? OnCheckBOF() : RecordCount == 0 || bof_; }

bool TppJITPipeline::CheckEOF() { return OnCheckEOF ? OnCheckEOF() : RecordCount == 0 || eof_; }

// SetRecordIndex clears bof_ when landing on InitialIndex, so it is set again afterwards. The
// handler runs before the base class.
void TppJITPipeline::GotoFirstRecord() {
    SetRecordIndex(InitialIndex);
    bof_ = true;
    if (OnGotoFirstRecord) OnGotoFirstRecord(this);
    TppCustomDataPipeline::GotoFirstRecord();
}

// eof_ is set after SetRecordIndex for the same reason as bof_ in GotoFirstRecord.
void TppJITPipeline::GotoLastRecord() {
    SetRecordIndex(LastIndex());
    eof_ = true;
    if (OnGotoLastRecord) OnGotoLastRecord(this);
    TppCustomDataPipeline::GotoLastRecord();
}

// Returns the distance actually moved. At index 3 of 0..4, an increment of 5 stops at 4 and
// returns 1. The 64-bit sum keeps large increments from overflowing.
int TppJITPipeline::TraverseBy(int increment) {
    const int old = recordIndex_;
    SetRecordIndex(qint64(old) + increment);
    if (OnTraverseBy) OnTraverseBy(increment);
    return recordIndex_ - old;
}

// Without a handler, the bookmark is the record index.
TppBookmark TppJITPipeline::GetBookmark() { return TppBookmark(OnGetBookmark ? OnGetBookmark() : recordIndex_); }

// The bookmark number is cut to int before it is used as an index.
void TppJITPipeline::GotoBookmark(const TppBookmark& bookmark) {
    const int index = static_cast<int>(bookmark.Number());
    SetRecordIndex(index);
    if (OnGotoBookmark) OnGotoBookmark(index);
    TppCustomDataPipeline::GotoBookmark(bookmark);
}

void TppJITPipeline::FreeBookmark(const TppBookmark& bookmark) {
    if (OnFreeBookmark) OnFreeBookmark(static_cast<int>(bookmark.Number()));
}

QString TppJITPipeline::GetDataSetName() { return OnGetDataSetName ? OnGetDataSetName() : Name(); }

// Reading a value opens the pipeline on demand. Without records or without a handler, the result
// is a null QVariant.
QVariant TppJITPipeline::GetFieldValue(const QString& fieldName) {
    if (!Active()) Open();
    if (StateContains(NoRecords) || !OnGetFieldValue) return QVariant();
    return OnGetFieldValue(fieldName);
}

// A handler's text wins, and string values pass through unformatted. Other values are formatted
// for the field's type, and the last result is cached together with the type, the value and the
// format settings it was made with.
QString TppJITPipeline::GetFieldAsString(const QString& fieldName) {
    if (OnGetFieldAsString) return OnGetFieldAsString(fieldName);
    const QVariant value = GetFieldValue(fieldName);
    if (value.typeId() == QMetaType::QString) return value.toString();
    TppField* field = GetFieldForName(fieldName);
    if (!field) return QString();
    const TppDataType dataType = field->DataType();
    const bool sameSettings = formatted_ && SameSettings(formatted_->settings, FormatSettings);
    // Alike only in the same type: values of two types that compare equal may read apart (true and 1).
    if (sameSettings && formatted_->dataType == dataType && formatted_->value.metaType() == value.metaType() &&
        formatted_->value == value)
        return formatted_->text;
    QString text = FormatDisplayValue(QString(), dataType, value);
    // The cache is created on first use. The settings are copied only when they differ, and an
    // unchanged copy keeps sharing its texts, so SameSettings can compare them by pointer.
    if (!formatted_) formatted_ = std::make_unique<FormattedValue>();
    if (!sameSettings) formatted_->settings = FormatSettings;
    formatted_->dataType = dataType;
    formatted_->value = value;
    formatted_->text = text;
    return text;
}

double TppJITPipeline::GetFieldAsDouble(const QString& fieldName) {
    return OnGetFieldAsDouble ? OnGetFieldAsDouble(fieldName) : 0;
}

TPicture* TppJITPipeline::GetFieldAsPicture(const QString& fieldName) {
    return OnGetFieldAsPicture ? OnGetFieldAsPicture(fieldName) : nullptr;
}

// Null means empty text, so a field with no value and a field holding an empty string both report
// null.
bool TppJITPipeline::GetFieldIsNull(const QString& fieldName) { return GetFieldAsString(fieldName).isEmpty(); }
