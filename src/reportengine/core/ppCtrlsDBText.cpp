// TppDBText: a field's value as text, blank zeros and suppressed repeats.
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppDisplayFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registers the class during static initialisation and unregisters it during static destruction.
struct DBTextClassRegistration {
    DBTextClassRegistration() { reportengine::RegisterClass(TppDBText::StaticClass()); }
    ~DBTextClassRegistration() { reportengine::UnregisterClass(TppDBText::StaticClass()); }
};
const DBTextClassRegistration dbTextClassRegistration;

// Bytes per cached page record; the static_assert on DBTextRecord keeps the two equal.
constexpr int kDBTextRecordSize = 12;

// A number, date or currency that is zero; strings, Booleans, Null and Unassigned never are.
bool IsNumericZero(const QVariant& value) {
    // Null is tested first, so a null numeric field is not treated as zero and BlankWhenZero
    // leaves it alone.
    if (value.isNull()) return false;
    if (reportengine::VarIsDate(value) || reportengine::VarIsCurrency(value)) return value.toDouble() == 0.0;
    // Bool, QString and any other type reach the default and count as non-zero.
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Float:
        case QMetaType::Double: return value.toDouble() == 0.0;
        default: return false;
    }
}

}  // namespace

// ---- TppDBText

const EngineClass& TppDBText::StaticClass() {
    // The lambda runs once and returns the inner static descriptor, parented to TppCustomText's
    // class, so every call gets the same object.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDBText"), &TppCustomText::StaticClass());
        reportengine::ClassBuilder<TppDBText>(info)
            .Creatable()
            .Property(QStringLiteral("BlankWhenZero"), &TppDBText::BlankWhenZero, &TppDBText::SetBlankWhenZero)
            .Property(QStringLiteral("DataField"), &TppDBText::DataField, &TppDBText::SetDataField)
            .Property(QStringLiteral("DataPipeline"), &TppDBText::DataPipeline, &TppDBText::SetDataPipeline)
            .Property(QStringLiteral("DisplayFormat"), &TppDBText::DisplayFormat, &TppDBText::SetDisplayFormat)
            .Property(QStringLiteral("ParentDataPipeline"), &TppDBText::ParentDataPipeline,
                      &TppDBText::SetParentDataPipeline)
            .Default(1)
            .Property(QStringLiteral("ReprintOnSubsequent"), &TppDBText::ReprintOnSubsequent,
                      &TppDBText::SetReprintOnSubsequent)
            .Property(QStringLiteral("ResetGroup"), &TppDBText::ResetGroup, &TppDBText::SetResetGroup)
            .Property(QStringLiteral("SuppressRepeatedValues"), &TppDBText::SuppressRepeatedValues,
                      &TppDBText::SetSuppressRepeatedValues)
            .Member(QStringLiteral("OnFormat"), &TppDBText::OnFormat);
        return info;
    }();
    return cls;
}

// Subscribes to the traversal event, which EventNotify turns into Compute for each record.
TppDBText::TppDBText(EngineComponent* owner) : TppCustomText(owner) {
    StoreAutoSize(false);
    SetCacheRecordSize(kDBTextRecordSize);
    EventMask().set(reportengine::kEventTraversal);
}

TppDBText::~TppDBText() = default;

QString TppDBText::ComputeText() {
    // Outside printing, or without data, the text is computed fresh every time. While printing it
    // is cached per pipeline and field, and on a miss the cache is passed to FieldText so the
    // field's data type is stored with it.
    if (!IsReportPrinting() || !IsDataAvailable()) return FieldText();
    return textCache_.Get(DataPipeline(), DataField(), [this] { return FieldText(&textCache_); });
}

TppDataType TppDBText::DrawCommandDataType() {
    TppDataType type = dtNotKnown;
    // The type comes from the cache only while printing, and only when the cache holds one.
    if (IsReportPrinting() && textCache_.Type(DataPipeline(), DataField(), type)) return type;
    return TppCustomText::DrawCommandDataType();
}

QString TppDBText::FieldText(TppRecordText* cache) {
    // Without data, a printed report shows blank. In design the component shows its user name when
    // no field is set, otherwise the field's caption.
    if (!IsDataAvailable()) {
        if (IsReportPrinting()) return QString();
        if (DataField().isEmpty()) return GetUserName();
        return FieldCaption();
    }
    TppDataPipeline* pipeline = DataPipeline();
    TppDataType dataType = dtString;
    try {
        dataType = pipeline->GetFieldDataType(DataField());
        // One that could not be read is asked again for the draw command.
        if (cache) cache->SetType(dataType);
    } catch (...) {
        // A field whose type cannot be read is formatted as a string.
        dataType = dtString;
    }
    // With an OnFormat handler the text is built without the display format. The handler then
    // receives that format and may replace the text.
    const QString format = OnFormat ? QString() : DisplayFormat();
    QVariant value = reportengine::UnassignedValue();
    try {
        // Database, data and conversion errors leave the value Unassigned rather than stopping the
        // print.
        value = pipeline->GetFieldValue(DataField());
    } catch (const EDatabaseError&) {
    } catch (const EDataError&) {
    } catch (const EConvertError&) {
    }
    // These checks run in order. A numeric zero with BlankWhenZero set is blank, then an empty
    // string is blank, then a null date or date-time is blank. Other nulls still go to the
    // formatter.
    if (blankWhenZero_ && IsNumericZero(value)) return QString();
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) return QString();
    if (value.isNull() && (dataType == dtDate || dataType == dtDateTime)) return QString();
    QString text;
    try {
        // A value the formatter cannot convert prints as blank.
        text = dateTexts_.Format(format, dataType, value);
    } catch (const EConvertError&) {
        return QString();
    }
    if (OnFormat) OnFormat(this, DisplayFormat(), dataType, value, text);
    return text;
}

QVariant TppDBText::GetFieldValue() {
    // Returns int 0 without a pipeline or field, and also after a read error has been reported.
    if (!DataPipeline() || DataField().isEmpty()) return 0;
    try {
        return DataPipeline()->GetFieldValue(DataField());
    } catch (const EDatabaseError& error) {
        ReportPrintFailure(error);
    } catch (const EDataError& error) {
        ReportPrintFailure(error);
    } catch (const EConvertError& error) {
        ReportPrintFailure(error);
    }
    return 0;
}

QString TppDBText::GetDescription() {
    // For example, user name "DBText1" with field "Amount" gives "DBText1: Amount".
    return DataField().isEmpty() ? GetUserName() : GetUserName() + QStringLiteral(": ") + DataField();
}

void TppDBText::SetUserName(const QString& value) {
    TppCustomText::SetUserName(value);
    // The caption is not refreshed while reading. While loading it is refreshed only when the load
    // is a paste.
    if (ComponentState() & reportengine::csReading) return;
    if ((ComponentState() & reportengine::csLoading) && !(DesignState() & reportengine::kDesignPasting)) return;
    SetCaption(GetText());
}

void TppDBText::SetDisplayFormat(const QString& value) {
    // The cache is cleared before the format changes so the new caption is not built from text
    // formatted the old way.
    textCache_.Invalidate();
    TppCustomText::SetDisplayFormat(value);
    SetCaption(GetText());
}

void TppDBText::SetBlankWhenZero(bool value) {
    // Setting the same value does nothing, so no cache clear or change notice happens.
    if (blankWhenZero_ == value) return;
    blankWhenZero_ = value;
    textCache_.Invalidate();
    PropertyChange();
}

void TppDBText::SetReprintOnSubsequent(bool value) {
    if (reprintOnSubsequent_ == value) return;
    reprintOnSubsequent_ = value;
    LayoutChanged();
    PropertyChange();
}

void TppDBText::SetSuppressRepeatedValues(bool value) {
    if (suppressRepeatedValues_ == value) return;
    suppressRepeatedValues_ = value;
    LayoutChanged();
    PropertyChange();
}

int TppDBText::AbsolutePageNo() const {
    const reportengine::ReportLink* report = GetReport();
    // Gives 0 when the component is not in a report.
    return report ? report->AbsolutePageNo() : 0;
}

void TppDBText::Compute() {
    ComputeValue();
    // Clearing the flag afterwards means a reset from Clear or a group break affects only one
    // computation.
    AssignResetOnCompute(false);
}

void TppDBText::ComputeValue() {
    fieldValue_ = GetText();
    // The sentinel prior value is set by RestoreFromCache. While it stands, and the reset group is
    // not kept together, every value counts as a repeat. Otherwise a reset or a changed value
    // becomes the new prior and records the page where it first appeared.
    if (suppressRepeatedValues_ && !reprintOnSubsequent_ && ResetGroup() && !ResetGroup()->KeptTogether() &&
        priorValue_ == QLatin1String(kIgnoredPriorValue)) {
        priorValueSame_ = true;
    } else if (ResetOnCompute() || priorValue_ != fieldValue_) {
        priorValue_ = fieldValue_;
        priorValueSame_ = false;
        firstPage_ = AbsolutePageNo();
    } else {
        priorValueSame_ = true;
    }
}

void TppDBText::AfterPositionCalculated() {
    bool prints = false;
    const bool firstRecord = DataPipeline() && DataPipeline()->StateContains(TppDataPipeline::FirstRecord);
    // The text prints when the value changed, or on the pipeline's first record if not yet
    // printed. A suppressed repeat prints again only with ReprintOnSubsequent, when it first
    // appeared on an earlier page and has not printed on this one. For example, "A" first seen on
    // page 3 prints once on page 4, because StartPage cleared alreadyPrinted_. A second "A" on
    // page 4 is hidden. Without suppression the current draw flag decides.
    if (!priorValueSame_ || (firstRecord && !alreadyPrinted_)) {
        prints = true;
        alreadyPrinted_ = false;
    } else if (suppressRepeatedValues_) {
        prints = reprintOnSubsequent_ && firstPage_ < AbsolutePageNo() && !alreadyPrinted_;
    } else {
        prints = DrawComponent();
    }
    if (prints) {
        alreadyPrinted_ = true;
    } else {
        // A hidden value takes no space, so the band can close up around it.
        SetSpaceUsed(0);
        SetDrawComponent(false);
    }
    // Recomputed after the decision, so priorValueSame_ describes the next record against this
    // one.
    ComputeValue();
}

void TppDBText::ClearRepeatState() {
    alreadyPrinted_ = false;
    // -1 means no value has been seen yet; StartPage tests for it.
    firstPage_ = -1;
    priorValue_.clear();
    priorValueSame_ = false;
}

void TppDBText::SetResetOnCompute() {
    TppCustomText::SetResetOnCompute();
    // Clears the repeat state too, so the next value always prints as new.
    ClearRepeatState();
}

void TppDBText::ResetOverFlow() {
    textCache_.Invalidate();
    dateTexts_.Clear();
    // Caches and repeat state are cleared before the component is registered again as a listener
    // on the report's communicator.
    TppCustomText::ResetOverFlow();
    ClearRepeatState();
    // Each record change of the run recomputes the value.
    if (const reportengine::ReportLink* report = GetReport())
        if (TppCommunicator* engine = report->EngineCommunicator()) engine->AddEventListener(this);
}

void TppDBText::StartPage() {
    // A value changed in place shows from the next page on.
    textCache_.Invalidate();
    // Once a value has been seen, a new page allows a reprint only when ReprintOnSubsequent is
    // set. Without it the value stays marked as printed and stays suppressed.
    if (firstPage_ != -1) alreadyPrinted_ = !reprintOnSubsequent_;
}

void TppDBText::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppCustomText::EventNotify(communicator, eventId, params);
    // Only the component's own reset group can reset it; breaks of other groups are ignored.
    if (eventId == reportengine::kEventTraversal) Compute();
    else if (eventId == reportengine::kEventGroupAfterBreak && communicator == ResetGroup()) SetResetOnCompute();
}

namespace {
// The DB text's page record.
struct DBTextRecord {
    // The layout is two flag bytes, two padding bytes, a 32-bit page number at offset 4, then two
    // flag bytes and two padding bytes: 12 bytes in all.
    quint8 drawComponent = 0;
    quint8 alreadyPrinted = 0;
    quint8 spare1[2] = {};
    // -1 matches the "no value seen" state set by ClearRepeatState.
    qint32 firstPage = -1;
    quint8 priorValueSame = 0;
    quint8 resetOnCompute = 0;
    quint8 spare2[2] = {};
};
static_assert(sizeof(DBTextRecord) == kDBTextRecordSize);
}  // namespace

void TppDBText::SaveToCache(int aPageNo) {
    DBTextRecord record;
    record.drawComponent = DrawComponent();
    record.alreadyPrinted = alreadyPrinted_;
    record.firstPage = firstPage_;
    record.priorValueSame = priorValueSame_;
    record.resetOnCompute = ResetOnCompute();
    // Stored under the page number so that RestoreFromCache can bring this state back for that
    // page.
    SaveState(aPageNo, &record);
}

void TppDBText::RestoreFromCache(int aPageNo) {
    // Descendants keep longer records that begin with this one.
    std::vector<char> buffer(static_cast<size_t>(std::max<int>(CacheRecordSize(), kDBTextRecordSize)));
    // When nothing is stored for the page, the current state is left as it is.
    if (RestoreState(aPageNo, buffer.data()) == 0) return;
    DBTextRecord record;
    // Only the leading 12 bytes are copied, whatever the record size.
    std::memcpy(&record, buffer.data(), sizeof record);
    SetDrawComponent(record.drawComponent != 0);
    alreadyPrinted_ = record.alreadyPrinted != 0;
    firstPage_ = record.firstPage;
    priorValueSame_ = record.priorValueSame != 0;
    AssignResetOnCompute(record.resetOnCompute != 0);
    // After a restore, a suppressed value in a reset group gets the sentinel prior, so
    // ComputeValue treats the next value as a repeat.
    if (suppressRepeatedValues_ && !reprintOnSubsequent_ && ResetGroup())
        priorValue_ = QLatin1String(kIgnoredPriorValue);
}
