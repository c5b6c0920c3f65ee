// TppDBCalc and its look-ahead list.
#include "reportengine/core/ppCtrlsCalc.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppDisplayFormat.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"

#include <cstring>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registers TppDBCalc with the class registry when the statics are initialized.
const reportengine::ClassRegistration<TppDBCalc> dbCalcClassRegistration;

constexpr int kDBCalcRecordSize = 32;
// EngineText of dcCount; the other calculations follow in the order of TppDBCalcType.
constexpr int kTextFirstCalcName = 1028;

// The 32-byte cache record: its first 12 bytes are the DB text's record, and the spare bytes put
// both doubles on 8-byte boundaries at offsets 16 and 24.
struct DBCalcRecord {
    quint8 drawComponent = 0;
    quint8 alreadyPrinted = 0;
    quint8 spare1[2] = {};
    qint32 firstPage = -1;
    quint8 priorValueSame = 0;
    quint8 resetOnCompute = 0;
    quint8 spare2[6] = {};
    double divisor = 0;
    double value = 0;
};
// A field change that alters the size breaks this check, and with it the record size given to the
// cache.
static_assert(sizeof(DBCalcRecord) == kDBCalcRecordSize);

// Every number counts with its value; dates count as their day number.
double CalcNumber(const QVariant& value) {
    if (value.isNull()) return 0;
    if (reportengine::VarIsDate(value) || reportengine::VarIsCurrency(value)) return value.toDouble();
    switch (value.typeId()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Float:
        case QMetaType::Double:
        case QMetaType::SChar:
        case QMetaType::LongLong:
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULongLong: return value.toDouble();
        // Strings, Booleans and every other type count zero.
        default: return 0;
    }
}

}  // namespace

// ---- TppLookAheadList

TppLookAheadList::~TppLookAheadList() { Clear(); }

void TppLookAheadList::AddOrUpdate(const QString& key, int traversalCount, const QString& text) {
    // Find runs even for a new key, so the earlier entries stop listening in both branches.
    if (Find(key)) Update(key, traversalCount, text);
    else Add(key, traversalCount, text);
}

TppDrawVariable* TppLookAheadList::Find(const QString& key) {
    const auto found = index_.constFind(key);
    // Unlinks from unlinked_ up to the found index, or to the end when the key is new: with
    // unlinked_ at 1, a key at index 3 unlinks entries 1 and 2 and leaves unlinked_ at 3.
    UnlinkBefore(found != index_.cend() ? *found : entries_.size());
    return found != index_.cend() ? entries_[*found] : nullptr;
}

void TppLookAheadList::UnlinkBefore(size_t end) {
    for (; unlinked_ < end; ++unlinked_)
        if (TppCommunicator* listener = entries_[unlinked_]->Listener()) owner_->RemoveEventListener(listener);
}

void TppLookAheadList::Add(const QString& key, int traversalCount, const QString& text) {
    // The list frees its entries itself, so they have no owner.
    auto* entry = new TppDrawVariable(nullptr);
    entry->Text = text;
    entry->SetUpdatable(true);
    entry->LookAheadKey = key;
    entry->TraversalCount = traversalCount;
    owner_->AddEventListener(entry->Listener());
    // The size before push_back is the new entry's index.
    index_.insert(key, entries_.size());
    entries_.push_back(entry);
}

// The stored entry is not written here: the new text reaches the owner's listeners through the
// look-ahead-value event, with key, traversal count and text as its parameters.
void TppLookAheadList::Update(const QString& key, int traversalCount, const QString& text) {
    QString keyValue = key;
    int countValue = traversalCount;
    QString textValue = text;
    TraParamList params;
    params.AddParam(QStringLiteral("aLookAheadKey"), reportengine::DataCode::String, nullptr, QString(), true, false);
    params.AddParam(QStringLiteral("aTraversalCount"), reportengine::DataCode::Integer, nullptr, QString(), true,
                    false);
    params.AddParam(QStringLiteral("aText"), reportengine::DataCode::String, nullptr, QString(), true, false);
    // The parameters point at these local copies, which live until BroadcastEvent returns.
    params.SetParamPointer(0, keyValue);
    params.SetParamPointer(1, countValue);
    params.SetParamPointer(2, textValue);
    owner_->BroadcastEvent(owner_, reportengine::kEventLookAheadValue, &params);
}

QString TppLookAheadList::GetText(const QString& key, const QString& fallback) {
    TppDrawVariable* entry = Find(key);
    return entry ? entry->Text : fallback;
}

void TppLookAheadList::FillDrawVariable(TppDrawVariable& variable, const QString& key, TppCustomReport* mainReport,
                                        int traversalCount) {
    // A key not yet in the list leaves the variable's own text.
    variable.Text = GetText(key, variable.Text);
    // Outside the main report's look-ahead pass only the text is filled.
    if (!mainReport || !mainReport->InLookAheadPass()) return;
    variable.SetUpdatable(true);
    variable.LookAheadKey = key;
    variable.TraversalCount = traversalCount;
    owner_->AddEventListener(variable.Listener());
}

void TppLookAheadList::UnlinkEntries() {
    for (TppDrawVariable* entry : entries_)
        if (entry->Listener()) owner_->RemoveEventListener(entry->Listener());
    // Marks every entry unlinked, so later Find calls do not remove them again.
    unlinked_ = entries_.size();
}

void TppLookAheadList::Clear() {
    UnlinkEntries();
    // Free releases each entry; unlinked_ restarts at zero for the empty list.
    for (TppDrawVariable* entry : entries_) entry->Free();
    entries_.clear();
    index_.clear();
    unlinked_ = 0;
}

// ---- TppDBCalc

const EngineClass& TppDBCalc::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDBCalc"), &TppDBText::StaticClass());
        // DBCalcType defaults to dcSum and LookAhead to off; OnCalc and OnGroupBreak are published
        // as members.
        reportengine::ClassBuilder<TppDBCalc>(info)
            .Creatable()
            .EnumProperty(QStringLiteral("DBCalcType"), reportengine::EngineEnumType<TppDBCalcType>("TppDBCalcType"),
                          &TppDBCalc::DBCalcType, &TppDBCalc::SetDBCalcType)
            .Default(dcSum)
            .Property(QStringLiteral("LookAhead"), &TppDBCalc::LookAhead, &TppDBCalc::SetLookAhead)
            .Default(0)
            .Member(QStringLiteral("OnCalc"), &TppDBCalc::OnCalc)
            .Member(QStringLiteral("OnGroupBreak"), &TppDBCalc::OnGroupBreak);
        return info;
    }();
    return cls;
}

TppDBCalc::TppDBCalc(EngineComponent* owner) : TppDBText(owner) {
    SetCacheRecordSize(kDBCalcRecordSize);
    // Its draw commands are draw variables, which PropertiesToDrawCommand can hand to the
    // look-ahead list.
    SetDrawCommandClass(&TppDrawVariable::StaticClass());
}

TppDBCalc::~TppDBCalc() = default;

void TppDBCalc::Dismantle() {
    // The list goes first: its destructor removes its entries as listeners of this component while
    // the component is still intact.
    lookAheadList_.reset();
    TppDBText::Dismantle();
}

void TppDBCalc::SetDBCalcType(TppDBCalcType value) {
    dbCalcType_ = value;
    PropertyChange();
    LayoutChanged();
}

void TppDBCalc::SetLookAhead(bool value) {
    // While the report prints the setting does not change.
    if (IsReportPrinting()) return;
    lookAhead_ = value;
    // Turning it on outside reading and loading makes the main report two-pass; a loaded
    // definition keeps its stored pass setting.
    if (!(ComponentState() & (reportengine::csReading | reportengine::csLoading)) && value)
        if (TppCustomReport* main = MainReport()) main->SetPassSetting(psTwoPass);
    PropertyChange();
    LayoutChanged();
}

TppCustomReport* TppDBCalc::Report() const {
    reportengine::ReportLink* link = GetReport();
    return link ? dynamic_cast<TppCustomReport*>(link->ReportObject()) : nullptr;
}

TppCustomReport* TppDBCalc::MainReport() const {
    TppCustomReport* report = Report();
    return report ? report->GetMainReport() : nullptr;
}

bool TppDBCalc::UsesLookAhead() const {
    TppCustomReport* main = MainReport();
    return main && main->PassSetting() == psTwoPass && lookAhead_;
}

QString TppDBCalc::CalcName() const { return EngineText(kTextFirstCalcName + static_cast<int>(dbCalcType_)); }

QString TppDBCalc::GetDescription() {
    // Without a field a count shows "*" and any other type "?", as in "Total: Sum(?)".
    const QString field =
        DataField().isEmpty() ? (dbCalcType_ == dcCount ? QStringLiteral("*") : QStringLiteral("?")) : DataField();
    return GetUserName() + QStringLiteral(": ") + CalcName() + QLatin1Char('(') + field + QLatin1Char(')');
}

double TppDBCalc::FieldNumber() {
    if (!DataPipeline() || DataField().isEmpty()) return 0;
    return CalcNumber(GetFieldValue());
}

void TppDBCalc::Compute() {
    TppDataPipeline* pipeline = DataPipeline();
    // When the calc's pipeline has no records, the total is zeroed only if the report's own
    // pipeline has none too; otherwise it is kept, and neither total nor divisor accumulates.
    if (pipeline && pipeline->StateContains(TppDataPipeline::NoRecords)) {
        TppCustomReport* report = Report();
        TppDataPipeline* own = report ? report->DataPipeline() : nullptr;
        if (own && own->StateContains(TppDataPipeline::NoRecords)) value_ = 0;
    } else {
        // The first record after a reset fires OnGroupBreak before its value counts.
        if (ResetOnCompute() && OnGroupBreak) OnGroupBreak(this);
        const double x = FieldNumber();
        // The divisor counts the records since the reset, for Count and Average alike.
        divisor_ += 1;
        switch (dbCalcType_) {
            case dcCount: value_ = divisor_; break;
            case dcSum:
            case dcAverage: value_ += x; break;
            // After a reset the first value is taken as it is rather than compared with 0: values
            // 5 then 3 give 5, then 3.
            case dcMinimum: value_ = (ResetOnCompute() || x < value_) ? x : value_; break;
            case dcMaximum: value_ = (ResetOnCompute() || x > value_) ? x : value_; break;
        }
    }
    // The base runs with the new total in place, then OnCalc fires; in the look-ahead pass the
    // component's text is recorded under this occurrence's key.
    TppDBText::Compute();
    FireNotifyEvent(OnCalc, reportengine::kEventCalc);
    TppCustomReport* main = MainReport();
    if (lookAheadList_ && main && main->InLookAheadPass())
        lookAheadList_->AddOrUpdate(LookAheadKey(), TraversalCount(), GetText());
}

QString TppDBCalc::ComputeText() {
    // At design time without data the text shows the formula with the field's caption, as
    // "Sum(Amount)".
    if (!IsReportPrinting() && !IsDataAvailable()) {
        const QString field = DataField().isEmpty()
                                  ? (dbCalcType_ == dcCount ? QStringLiteral("*") : QStringLiteral("?"))
                                  : FieldCaption();
        return CalcName() + QLatin1Char('(') + field + QLatin1Char(')');
    }
    double v = value_;
    // Average divides at display time: a sum of 30 over 4 records shows 7.5; no records show 0.
    if (dbCalcType_ == dcAverage) v = divisor_ == 0 ? 0 : value_ / divisor_;
    if (BlankWhenZero() && v == 0) return QString();
    TppDataType dataType = dcCount == dbCalcType_ ? dtInteger : dtDouble;
    if (dbCalcType_ != dcCount && DataPipeline() && !DataField().isEmpty()) {
        // A field of date or time type shows its total as a date-time; if its type cannot be read
        // the total stays a double.
        try {
            const TppDataType fieldType = DataPipeline()->GetFieldDataType(DataField());
            if (fieldType == dtDate || fieldType == dtTime || fieldType == dtDateTime) dataType = dtDateTime;
        } catch (...) {
        }
    }
    // A zero date-time total prints blank.
    if (dataType == dtDateTime && v == 0) return QString();
    const QVariant value = dataType == dtInteger    ? QVariant(static_cast<int>(v))
                           : dataType == dtDateTime ? reportengine::DateVariant(v)
                                                    : QVariant(v);
    // With OnFormat the text is made without the display format, then the handler gets the format
    // and may replace the text.
    QString text = FormatDisplayValue(OnFormat ? QString() : DisplayFormat(), dataType, value);
    if (OnFormat) OnFormat(this, DisplayFormat(), dataType, value, text);
    return text;
}

bool TppDBCalc::InFooterBand() const {
    return BandType() == TppBandType::Footer || BandType() == TppBandType::ColumnFooter;
}

void TppDBCalc::SetResetOnCompute() {
    TppDBText::SetResetOnCompute();
    value_ = 0;
    divisor_ = 0;
    // In a footer or column footer, a reset right after a save saves again for the current
    // absolute page, so that page's record holds the zeroed total and the reset flag; justSaved_
    // allows one resave per save.
    if (justSaved_ && InFooterBand()) {
        justSaved_ = false;
        if (TppCustomReport* main = MainReport()) SaveToCache(main->GetAbsolutePageNo());
    }
}

void TppDBCalc::ResetOverFlow() {
    TppDBText::ResetOverFlow();
    // The engine's traversal event drives the accumulation.
    if (TppCustomReport* report = Report()) report->Engine()->AddEventListener(this);
}

void TppDBCalc::StartGeneration() {
    TppDBText::StartGeneration();
    // Each generation starts without a list; one is made only when look-ahead is in use.
    lookAheadList_.reset();
    if (UsesLookAhead()) lookAheadList_ = std::make_unique<TppLookAheadList>(this);
}

void TppDBCalc::ReleaseLookAhead() {
    // The entries stop listening but keep their texts for later reads.
    if (lookAheadList_) lookAheadList_->UnlinkEntries();
}

void TppDBCalc::SetBand(TppBand* band) {
    TppDBText::SetBand(band);
    // While reading or loading, the reset group stays as stored.
    if (ComponentState() & (reportengine::csReading | reportengine::csLoading)) return;
    auto* groupBand = dynamic_cast<TppGroupBand*>(band);
    // A calc in a group band takes that band's group as its reset group; any other band clears it.
    SetResetGroup(groupBand ? groupBand->Group() : nullptr);
}

QString TppDBCalc::LookAheadKey() const {
    int breakNo = 0;
    int column = 0;
    TppCustomReport* report = Report();
    // Each print of a subreport totals apart: its report's path tells them apart.
    const QString prefix = report && UsesLookAhead() && report != MainReport() ? report->GetReportPath() : QString();
    // A group's break number keys group totals; otherwise header, footer and column bands key by
    // absolute page, column bands also by column, and a detail total keeps one key per report
    // path.
    if (ResetGroup()) {
        breakNo = ResetGroup()->BreakNo();
    } else {
        const TppBandType type = BandType();
        if (report && (type == TppBandType::Header || type == TppBandType::ColumnHeader ||
                       type == TppBandType::ColumnFooter || type == TppBandType::Footer))
            breakNo = report->GetAbsolutePageNo();
        if (report && (type == TppBandType::ColumnHeader || type == TppBandType::ColumnFooter))
            column = report->GetCurrentColumn();
    }
    // Both numbers are padded to eight characters: break 3 in column 0 gives "       3|       0"
    // after the prefix.
    return prefix + QString::asprintf("%8d|%8d", breakNo, column);
}

int TppDBCalc::TraversalCount() const {
    // The count comes from the first source present: the calc's pipeline, the reset group's, a
    // detail band's, then the report's; 0 without any.
    if (DataPipeline()) return DataPipeline()->TraversalCount();
    if (ResetGroup() && ResetGroup()->DataPipeline()) return ResetGroup()->DataPipeline()->TraversalCount();
    if (BandType() == TppBandType::Detail && Band() && Band()->GetDataPipeline())
        return Band()->GetDataPipeline()->TraversalCount();
    TppCustomReport* report = Report();
    return report && report->DataPipeline() ? report->DataPipeline()->TraversalCount() : 0;
}

QString TppDBCalc::GetLookAheadValue(const QString& key) const {
    return lookAheadList_ ? lookAheadList_->GetText(key, QStringLiteral("0")) : QStringLiteral("0");
}

void TppDBCalc::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppDBText::PropertiesToDrawCommand(aDrawCommand);
    auto* variable = dynamic_cast<TppDrawVariable*>(aDrawCommand);
    // Only a draw variable is filled, and only when the list exists.
    if (variable && lookAheadList_)
        lookAheadList_->FillDrawVariable(*variable, LookAheadKey(), MainReport(), TraversalCount());
}

void TppDBCalc::SaveToCache(int aPageNo) {
    DBCalcRecord record;
    record.drawComponent = DrawComponent();
    record.alreadyPrinted = AlreadyPrinted();
    record.firstPage = FirstPage();
    record.priorValueSame = PriorValueSame();
    record.resetOnCompute = ResetOnCompute();
    record.divisor = divisor_;
    record.value = value_;
    SaveState(aPageNo, &record);
    // Marks the save so that a reset following it in a footer band saves again.
    justSaved_ = true;
}

void TppDBCalc::RestoreFromCache(int aPageNo) {
    // The DB text's part is the first 12 bytes of the record.
    TppDBText::RestoreFromCache(aPageNo);
    DBCalcRecord record;
    // When RestoreState returns 0, divisor and total are left unchanged.
    if (RestoreState(aPageNo, &record) == 0) return;
    divisor_ = record.divisor;
    value_ = record.value;
}
