// TppCustomVariable and TppVariable: the value, its events, its timing and its look-ahead.
#include "reportengine/core/ppVar.h"

#include "platform/rtl/Clock.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppCtrlsCalc.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppDisplayFormat.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// The size given to SetCacheRecordSize; VariableRecord must fill it exactly, which the
// static_assert below checks.
constexpr int kVariableRecordSize = 56;

// The per-page state; the text slot is not part of it.
struct VariableRecord {
    quint8 drawComponent = 0;
    quint8 resetOnCompute = 0;
    quint8 boolean = 0;
    quint8 character = 0;
    quint8 awaitingGroupReset = 0;
    quint8 calcHeld = 0;
    // Explicit spare bytes keep every later field at its natural alignment: currency at 8, integer
    // at 16, dateTime at 24, doubleValue at 32, the extended bytes at 40 and single at 52, 56
    // bytes in all.
    quint8 spare1[2] = {};
    qint64 currency = 0;
    qint32 integer = 0;
    quint8 spare2[4] = {};
    double dateTime = 0;
    double doubleValue = 0;
    // The extended value's ten significant bytes.
    quint8 extended[10] = {};
    quint8 spare3[2] = {};
    float single = 0;
};
static_assert(sizeof(VariableRecord) == kVariableRecordSize);

// Relies on the group kinds being consecutive in TppVarEventType, from veGroupStart to
// veGroupBeforeFooter.
bool IsGroupEvent(TppVarEventType type) { return type >= veGroupStart && type <= veGroupBeforeFooter; }

// The kinds whose component the user names; every other kind gets its component from
// AutomaticComponent.
bool ChosenByUser(TppVarEventType type) { return type == veDataPipelineTraversal || IsGroupEvent(type); }

// The same type and the same value.
bool SameVariant(const QVariant& a, const QVariant& b) {
    // The type must match too, so an int 1 against a double 1.0 counts as a change and is written
    // back.
    return a.typeId() == b.typeId() && QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

}  // namespace

// ---- TppCustomVariable

const EngineClass& TppCustomVariable::StaticClass() {
    static EngineClass info(QStringLiteral("TppCustomVariable"), &TppCustomText::StaticClass());
    return info;
}

TppCustomVariable::TppCustomVariable(EngineComponent* owner) : TppCustomText(owner) {}

TppCustomVariable::~TppCustomVariable() = default;

TppCustomReport* TppCustomVariable::Report() const {
    reportengine::ReportLink* link = GetReport();
    // Null without a report link, or when the linked object is no TppCustomReport.
    return link ? dynamic_cast<TppCustomReport*>(link->ReportObject()) : nullptr;
}

TppCustomReport* TppCustomVariable::MainReport() const {
    TppCustomReport* report = Report();
    return report ? report->GetMainReport() : nullptr;
}

void TppCustomVariable::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomText::PropertiesToDrawCommand(aDrawCommand);
    // The draw command learns the data type after the base class has filled its part.
    aDrawCommand->DataType = GetDataType();
}

// ---- TppVariable

const EngineClass& TppVariable::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        // Built once on the first call; OnCalc, OnFormat, OnReset and OldOnCalc are registered as
        // members, not as properties with defaults.
        static EngineClass info(QStringLiteral("TppVariable"), &TppCustomVariable::StaticClass());
        reportengine::ClassBuilder<TppVariable>(info)
            .Creatable()
            .Property(QStringLiteral("CalcComponent"), &TppVariable::CalcComponent, &TppVariable::SetCalcComponent)
            .Property(QStringLiteral("CalcOrder"), &TppVariable::CalcOrder, &TppVariable::SetCalcOrder)
            .EnumProperty(QStringLiteral("CalcType"), reportengine::EngineEnumType<TppVarEventType>("TppVarEventType"),
                          &TppVariable::CalcType, &TppVariable::SetCalcType)
            .Default(veTraversal)
            .EnumProperty(QStringLiteral("DataType"), reportengine::EngineEnumType<TppDataType>("TppDataType"),
                          &TppVariable::DataType, &TppVariable::SetDataType)
            .Default(dtString)
            .Property(QStringLiteral("DisplayFormat"), &TppVariable::DisplayFormat, &TppVariable::SetDisplayFormat)
            .Property(QStringLiteral("LookAhead"), &TppVariable::LookAhead, &TppVariable::SetLookAhead)
            .Default(0)
            .Property(QStringLiteral("ResetComponent"), &TppVariable::ResetComponent, &TppVariable::SetResetComponent)
            .EnumProperty(QStringLiteral("ResetType"), reportengine::EngineEnumType<TppVarEventType>("TppVarEventType"),
                          &TppVariable::ResetType, &TppVariable::SetResetType)
            .Default(veReportEnd)
            .Member(QStringLiteral("OnCalc"), &TppVariable::OnCalc)
            .Member(QStringLiteral("OnFormat"), &TppVariable::OnFormat)
            .Member(QStringLiteral("OnReset"), &TppVariable::OnReset)
            .Member(QStringLiteral("OldOnCalc"), &TppVariable::OldOnCalc);
        return info;
    }();
    return cls;
}

TppVariable::TppVariable(EngineComponent* owner) : TppCustomVariable(owner) {
    // Each variable gets a 56-byte slot per cached page and draws through TppDrawVariable
    // commands; the date-time value starts at the current time and the event mask is built from
    // the initial timing kinds.
    SetCacheRecordSize(kVariableRecordSize);
    SetDrawCommandClass(&TppDrawVariable::StaticClass());
    SetDefaultProp(QStringLiteral("DataType"), reportengine::kPropEditValueList);
    dateTime_ = rtl::CurrentClock().Now();
    UpdateEventMask();
}

TppVariable::~TppVariable() = default;

void TppVariable::Dismantle() {
    // The look-ahead list goes first, then both listener links, before the base class dismantles
    // the rest.
    lookAheadList_.reset();
    Relink(calcComponent_, nullptr);
    Relink(resetComponent_, nullptr);
    TppCustomVariable::Dismantle();
}

void TppVariable::ValueChanged() {
    PropertyChange();
    LayoutChanged();
}

void TppVariable::SetDataType(TppDataType value) {
    // Types outside dtBoolean..dtString are ignored; an unchanged type still sends the change
    // notices.
    if (value < dtBoolean || value > dtString) return;
    dataType_ = value;
    ValueChanged();
}

// ---- calculation order

int TppVariable::CalcOrder() const {
    // While reading or loading, the stored number; otherwise the variable's position in its band's
    // list, -1 without a band.
    if (IsReadingOrLoading()) return calcOrder_;
    return Band() ? Band()->IndexOfVariable(this) : -1;
}

void TppVariable::SetCalcOrder(int value) {
    // During reading the number is only stored; the band's list is not touched.
    if (ComponentState() & reportengine::csReading) {
        calcOrder_ = value;
        return;
    }
    TppBand* band = Band();
    if (!band) return;
    const int count = band->GetVariableCount();
    // Clamped to the band's list: with three variables, 7 becomes 2 and -1 becomes 0; without a
    // band nothing changes.
    value = std::clamp(value, 0, std::max(count - 1, 0));
    if (band->IndexOfVariable(this) != value) {
        band->RemoveVariable(this);
        band->InsertVariable(value, this);
    }
    calcOrder_ = value;
    ValueChanged();
}

void TppVariable::GetNotifyOrderKey(QString& key) const {
    // The band's key, then the order right-aligned in 8 characters: order 3 adds seven blanks and
    // "3", so the keys of one band sort in calculation order as text.
    key = (Band() ? Band()->GetSortKey() : QString()) + QString::asprintf("%8d", CalcOrder());
}

// ---- timing

void TppVariable::UpdateEventMask() {
    calcEventId_ = EventIdForVariableType(calcType_);
    resetEventId_ = EventIdForVariableType(resetType_);
    EventMask().reset();
    // Only ids from 0 to 255 fit the mask; a before-header reset also needs the group's
    // before-break event, which EventNotify uses to hold calculations back.
    for (const int id : {calcEventId_, resetEventId_})
        if (id >= 0 && id <= 255) EventMask().set(static_cast<size_t>(id));
    if (resetType_ == veGroupBeforeHeader) EventMask().set(reportengine::kEventGroupBeforeBreak);
}

void TppVariable::SetCalcType(TppVarEventType value) {
    calcType_ = value;
    UpdateEventMask();
    ValueChanged();
}

void TppVariable::SetResetType(TppVarEventType value) {
    resetType_ = value;
    UpdateEventMask();
    ValueChanged();
}

void TppVariable::Relink(TppCommunicator*& field, TppCommunicator* value) {
    if (field == value) return;
    // The same object may serve both timings: it keeps the variable while the other still names it.
    TppCommunicator* other = &field == &calcComponent_ ? resetComponent_ : calcComponent_;
    // The old component stops sending events only when the other timing does not also name it; a
    // non-null new one is subscribed every time.
    if (field && field != other) field->RemoveEventListener(this);
    field = value;
    if (field) field->AddEventListener(this);
}

TppCommunicator* TppVariable::StoredComponent(TppVarEventType type, TppCommunicator* component) const {
    // What is written for the component: nothing for automatic kinds, and nothing when it is a
    // data pipeline.
    if (!ChosenByUser(type) || dynamic_cast<TppDataPipeline*>(component)) return nullptr;
    return component;
}

TppCommunicator* TppVariable::CalcComponent() const {
    // Only while writing does the answer differ from the field.
    return (ComponentState() & reportengine::csWriting) ? StoredComponent(calcType_, calcComponent_) : calcComponent_;
}

TppCommunicator* TppVariable::ResetComponent() const {
    return (ComponentState() & reportengine::csWriting) ? StoredComponent(resetType_, resetComponent_)
                                                        : resetComponent_;
}

void TppVariable::SetCalcComponent(TppCommunicator* value) {
    Relink(calcComponent_, value);
    ValueChanged();
}

void TppVariable::SetResetComponent(TppCommunicator* value) {
    Relink(resetComponent_, value);
    ValueChanged();
}

TppCommunicator* TppVariable::AutomaticComponent(TppVarEventType type, TppCommunicator* chosen) const {
    TppCustomReport* report = Report();
    // User-chosen kinds keep their component; without a report there is nothing else to choose.
    if (ChosenByUser(type) || !report) return chosen;
    // Traversal and report start or end listen to the report's engine; page and column kinds
    // listen to the report itself.
    if (type == veTraversal || type == veReportStart || type == veReportEnd) return report->Engine();
    return report;
}

void TppVariable::Notify(TppCommunicator* communicator, int operation) {
    TppCustomVariable::Notify(communicator, operation);
    if (operation != reportengine::kNotifyDestroying || !communicator) return;
    // A destroyed component is only forgotten here, not unsubscribed.
    if (communicator == calcComponent_) calcComponent_ = nullptr;
    if (communicator == resetComponent_) resetComponent_ = nullptr;
}

void TppVariable::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppCustomVariable::EventNotify(communicator, eventId, params);
    // Each group's header moves onto the group's first record before it resets a before-header variable.
    if (communicator && communicator == resetComponent_ && resetType_ == veGroupBeforeHeader &&
        eventId == reportengine::kEventGroupBeforeBreak)
        awaitingGroupReset_ = true;
    // The reset is handled before the calculation, so when one event triggers both, the new period
    // starts empty and then counts the current record; a calculation held back while the group
    // awaited its reset runs right after the reset.
    if (communicator && communicator == resetComponent_ && eventId == resetEventId_) {
        awaitingGroupReset_ = false;
        SetResetOnCompute();
        if (std::exchange(calcHeld_, false) && IsReportPrinting()) DoCalc();
    }
    if (communicator && communicator == calcComponent_ && eventId == calcEventId_ && IsReportPrinting()) {
        // Between the group's before-break and its reset a calculation is held instead of run, so
        // the record is not counted in the ending group and then cleared away.
        if (awaitingGroupReset_) calcHeld_ = true;
        else DoCalc();
    }
}

// ---- generation

void TppVariable::ResetOverFlow() {
    TppCustomVariable::ResetOverFlow();
    UpdateEventMask();
    // The targets are worked out first, as unlinking clears both fields.
    TppCommunicator* calc = AutomaticComponent(calcType_, calcComponent_);
    TppCommunicator* reset = AutomaticComponent(resetType_, resetComponent_);
    // Listening again puts the variable at its band's and calculation order's place among the listeners.
    Relink(calcComponent_, nullptr);
    Relink(resetComponent_, nullptr);
    Relink(calcComponent_, calc);
    Relink(resetComponent_, reset);
    // A variable reset at a group's start or before its header waits for that group's first reset,
    // so calculations before it are held.
    awaitingGroupReset_ =
        (resetType_ == veGroupStart || resetType_ == veGroupBeforeHeader) && dynamic_cast<TppGroup*>(resetComponent_);
    calcHeld_ = false;
    ClearValues();
}

void TppVariable::ClearValues() {
    boolean_ = false;
    char_ = 0;
    currency_ = 0;
    // The date-time value clears to the current time, not to zero.
    dateTime_ = rtl::CurrentClock().Now();
    double_ = 0;
    extended_ = 0;
    integer_ = 0;
    single_ = 0;
    string_.clear();
}

void TppVariable::SetResetOnCompute() {
    // The values are cleared before DoReset, so OnReset and the broadcast's listeners see the
    // empty value.
    TppCustomVariable::SetResetOnCompute();
    ClearValues();
    DoReset();
}

void TppVariable::RunValueEvent(const TppVarCalcEvent& handler, int eventId) {
    // The handler works on a copy; the variable changes only when the handler changed its type or
    // value.
    if (handler) {
        QVariant value = Value();
        const QVariant before = value;
        handler(this, value);
        if (!SameVariant(value, before)) SetValue(value);
    }
    QVariant value = Value();
    const QVariant before = value;
    TraParamList params;
    // Listeners receive the value through the "Value" parameter and may change it; a changed value
    // is written back, but SetValue ignores a null one.
    params.AddParam(QStringLiteral("Value"), reportengine::DataCode::Variant, nullptr, QString(), false, true);
    params.SetParamPointer(0, value);
    BroadcastEvent(this, eventId, &params);
    if (!SameVariant(value, before)) SetValue(value);
}

void TppVariable::SaveAfterLastCalculation(TppVarEventType type) {
    // Only right after a SaveToCache and only for page or column end timing: the values this event
    // left are saved once more for the current absolute page, and clearing the flag keeps it to
    // once per save.
    if (!justSaved_ || (type != vePageEnd && type != veColumnEnd)) return;
    justSaved_ = false;
    if (TppCustomReport* main = MainReport()) SaveToCache(main->GetAbsolutePageNo());
}

void TppVariable::DoCalc() {
    // OnCalc takes precedence; OldOnCalc runs only without it, before the broadcast.
    if (OnCalc) {
        RunValueEvent(OnCalc, reportengine::kEventCalc);
    } else {
        if (OldOnCalc) OldOnCalc(this);
        RunValueEvent(nullptr, reportengine::kEventCalc);
    }
    SaveAfterLastCalculation(calcType_);
    TppCustomReport* main = MainReport();
    // During the look-ahead pass the current text is recorded under the period's key with the
    // traversal count.
    if (lookAheadList_ && main && main->InLookAheadPass())
        lookAheadList_->AddOrUpdate(LookAheadKey(), TraversalCount(), GetText());
}

void TppVariable::DoReset() {
    RunValueEvent(OnReset, reportengine::kEventVariableReset);
    SaveAfterLastCalculation(resetType_);
}

// ---- look-ahead

void TppVariable::SetLookAhead(bool value) {
    // Ignored while printing; switching it on outside reading makes the main report run two
    // passes, while switching it off leaves the pass setting as it is.
    if (IsReportPrinting()) return;
    lookAhead_ = value;
    if (!IsReadingOrLoading() && value)
        if (TppCustomReport* main = MainReport()) main->SetPassSetting(psTwoPass);
    ValueChanged();
}

bool TppVariable::UsesLookAhead() const {
    TppCustomReport* main = MainReport();
    // Both the flag and a two-pass main report are needed.
    return lookAhead_ && main && main->PassSetting() == psTwoPass;
}

void TppVariable::StartGeneration() {
    TppCustomVariable::StartGeneration();
    // Every generation starts with a fresh list, or with none when look-ahead is not used; with
    // one, the variable also listens to the report's engine.
    lookAheadList_.reset();
    if (!UsesLookAhead()) return;
    lookAheadList_ = std::make_unique<TppLookAheadList>(this);
    if (TppCustomReport* report = Report()) report->Engine()->AddEventListener(this);
}

void TppVariable::ReleaseLookAhead() {
    // Only the entries are unlinked; the list itself stays until the next generation or Dismantle.
    if (lookAheadList_) lookAheadList_->UnlinkEntries();
}

void TppVariable::SetBand(TppBand* band) {
    TppCustomVariable::SetBand(band);
    UpdateEventMask();
}

int TppVariable::TraversalCount() const {
    // The first source that exists counts: a data pipeline as calculation component, the detail
    // band's pipeline, then the report's pipeline; 0 without any.
    if (auto* pipeline = dynamic_cast<TppDataPipeline*>(calcComponent_)) return pipeline->TraversalCount();
    if (BandType() == TppBandType::Detail && Band() && Band()->GetDataPipeline())
        return Band()->GetDataPipeline()->TraversalCount();
    TppCustomReport* report = Report();
    return report && report->DataPipeline() ? report->DataPipeline()->TraversalCount() : 0;
}

QString TppVariable::LookAheadKey() const {
    int period = 0;
    TppCustomReport* main = MainReport();
    // The period number depends on the reset kind: a traversal count, the absolute page or the
    // group's break number; the report kinds keep 0, so the whole report shares one key.
    switch (resetType_) {
        case veTraversal: period = TraversalCount(); break;
        case veDataPipelineTraversal:
            if (auto* pipeline = dynamic_cast<TppDataPipeline*>(resetComponent_)) period = pipeline->TraversalCount();
            break;
        case vePageStart:
        case vePageEnd:
        case veColumnStart:
        case veColumnEnd: period = main ? main->GetAbsolutePageNo() : 0; break;
        case veGroupStart:
        case veGroupEnd:
        case veGroupBeforeHeader:
        case veGroupBeforeFooter:
            if (auto* group = dynamic_cast<TppGroup*>(resetComponent_)) period = group->BreakNo();
            break;
        case veReportStart:
        case veReportEnd: break;
    }
    const TppCustomReport* report = Report();
    const int column =
        report && (resetType_ == veColumnStart || resetType_ == veColumnEnd) ? report->GetCurrentColumn() : 0;
    // Both numbers right-aligned in 8 characters: a page-reset variable on page 3 gives "       3|
    // 0".
    return QString::asprintf("%8d|%8d", period, column);
}

// ---- the value

QVariant TppVariable::Value() const {
    switch (dataType_) {
        case dtBoolean: return boolean_;
        case dtDate:
        case dtTime:
        case dtDateTime: return reportengine::DateVariant(dateTime_);
        case dtInteger: return integer_;
        case dtSingle: return single_;
        case dtDouble: return double_;
        case dtExtended: return static_cast<double>(extended_);
        // Currency is kept as an integer scaled by 10000: 12345 reads as 1.2345.
        case dtCurrency: return reportengine::CurrencyVariant(static_cast<double>(currency_) / 10000.0);
        // A char shows as a one-character string of its Latin-1 value.
        case dtChar: return QString(QLatin1Char(char_));
        case dtString: return string_;
        default: return QString();
    }
}

void TppVariable::SetValue(const QVariant& value) {
    // A null value leaves everything as it is; the data type is never changed here, the value is
    // converted to it.
    if (value.isNull()) return;
    switch (dataType_) {
        case dtBoolean: boolean_ = value.toBool(); break;
        case dtDate:
        case dtTime:
        case dtDateTime: dateTime_ = value.toDouble(); break;
        case dtInteger: integer_ = value.toInt(); break;
        case dtSingle: single_ = value.toFloat(); break;
        case dtDouble: double_ = value.toDouble(); break;
        case dtExtended: extended_ = value.toDouble(); break;
        // 1.23456 becomes 12345.6 and rounds to 12346.
        case dtCurrency: currency_ = static_cast<qint64>(std::llround(value.toDouble() * 10000.0)); break;
        // Only the first character counts; an empty text gives 0, and so does one outside Latin-1,
        // through toLatin1.
        case dtChar: char_ = value.toString().isEmpty() ? 0 : value.toString().at(0).toLatin1(); break;
        case dtString: string_ = value.toString(); break;
        default: return;
    }
    ValueChanged();
}

void TppVariable::SetAsBoolean(bool value) {
    boolean_ = value;
    // Each SetAs method sets the value and switches the data type to match it.
    dataType_ = dtBoolean;
    ValueChanged();
}

void TppVariable::SetAsChar(char value) {
    char_ = value;
    dataType_ = dtChar;
    ValueChanged();
}

void TppVariable::SetAsCurrency(qint64 value) {
    currency_ = value;
    dataType_ = dtCurrency;
    ValueChanged();
}

void TppVariable::SetAsDateTime(double value) {
    dateTime_ = value;
    dataType_ = dtDateTime;
    ValueChanged();
}

void TppVariable::SetAsDouble(double value) {
    double_ = value;
    dataType_ = dtDouble;
    ValueChanged();
}

void TppVariable::SetAsExtended(long double value) {
    extended_ = value;
    dataType_ = dtExtended;
    ValueChanged();
}

void TppVariable::SetAsInteger(qint32 value) {
    integer_ = value;
    dataType_ = dtInteger;
    // A running count changes at every record: no notifications while printing.
    if (!IsReportPrinting()) ValueChanged();
}

void TppVariable::SetAsSingle(float value) {
    single_ = value;
    dataType_ = dtSingle;
    ValueChanged();
}

void TppVariable::SetAsString(const QString& value) {
    string_ = value;
    dataType_ = dtString;
    ValueChanged();
}

void TppVariable::SetText(const QString& value) {
    // A text set directly makes the variable a string variable before the base class takes the
    // text.
    string_ = value;
    dataType_ = dtString;
    TppCustomVariable::SetText(value);
}

void TppVariable::SetUserName(const QString& value) {
    TppCustomVariable::SetUserName(value);
    // The user name doubles as the caption.
    SetCaption(value);
}

QString TppVariable::ComputeText() {
    // In a designer, outside printing, the variable shows its user name; otherwise its formatted
    // value.
    if (FindDesigner() && !IsReportPrinting()) return GetUserName();
    return reportengine::FormatComponentValue(*this, dataType_, Value());
}

void TppVariable::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomVariable::PropertiesToDrawCommand(aDrawCommand);
    auto* variable = dynamic_cast<TppDrawVariable*>(aDrawCommand);
    // With look-ahead, the list fills the draw command for the current key, main report and
    // traversal count.
    if (variable && lookAheadList_)
        lookAheadList_->FillDrawVariable(*variable, LookAheadKey(), MainReport(), TraversalCount());
}

// ---- per-page state

void TppVariable::SaveToCache(int aCachePageNo) {
    VariableRecord record;
    record.drawComponent = DrawComponent();
    record.resetOnCompute = ResetOnCompute();
    record.boolean = boolean_;
    record.character = static_cast<quint8>(char_);
    record.awaitingGroupReset = awaitingGroupReset_;
    record.calcHeld = calcHeld_;
    record.currency = currency_;
    record.integer = integer_;
    record.dateTime = dateTime_;
    record.doubleValue = double_;
    // At most ten bytes of the long double are copied; where long double is shorter, the remaining
    // record bytes stay zero.
    std::memcpy(record.extended, &extended_, std::min(sizeof(record.extended), sizeof(extended_)));
    record.single = single_;
    SaveState(aCachePageNo, &record);
    // Marks the save for SaveAfterLastCalculation.
    justSaved_ = true;
}

void TppVariable::RestoreFromCache(int aPageNo) {
    VariableRecord record;
    // A result of 0 means nothing was restored, and the variable keeps its current state.
    if (RestoreState(aPageNo, &record) == 0) return;
    SetDrawComponent(record.drawComponent);
    AssignResetOnCompute(record.resetOnCompute);
    boolean_ = record.boolean;
    char_ = static_cast<char>(record.character);
    awaitingGroupReset_ = record.awaitingGroupReset;
    calcHeld_ = record.calcHeld;
    currency_ = record.currency;
    integer_ = record.integer;
    dateTime_ = record.dateTime;
    double_ = record.doubleValue;
    // Zeroed first so that the bytes of a wider long double beyond the ten copied stay defined.
    extended_ = 0;
    std::memcpy(&extended_, record.extended, std::min(sizeof(record.extended), sizeof(extended_)));
    single_ = record.single;
}
