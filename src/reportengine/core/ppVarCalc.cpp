// TppCalc, the calculated component of older definitions, and its replacement by the variables.
#include "platform/rtl/Clock.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClassUtilities.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppDisplayFormat.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/core/ppVar.h"

#include <vector>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registered as the cache record size in the constructor; the static_assert below keeps CalcRecord
// at exactly this many bytes.
constexpr int kCalcRecordSize = 32;
// Definitions before this version (times 1000) had no data type of their own.
constexpr int kCalcVersionCustomType = 3000;

// One page's cached state: the draw flag and the number slots. The spare bytes put each double on
// an 8-byte offset: drawComponent 0, boolean 1, dateTime 8, integer 16, doubleValue 24, ending at
// 32.
struct CalcRecord {
    quint8 drawComponent = 0;
    quint8 boolean = 0;
    quint8 spare1[6] = {};
    double dateTime = 0;
    qint32 integer = 0;
    quint8 spare2[4] = {};
    double doubleValue = 0;
};
static_assert(sizeof(CalcRecord) == kCalcRecordSize);

// The data type each kind shows: for example ctPageNo gives dtInteger and ctPageSetDesc gives
// dtString. The final return covers any value outside the listed kinds.
TppDataType CalcDataType(TppCalcType type) {
    switch (type) {
        case ctDate: return dtDate;
        case ctDateTime:
        case ctPrintDateTime: return dtDateTime;
        case ctPageCount:
        case ctPageNo: return dtInteger;
        case ctTime: return dtTime;
        case ctPageSet:
        case ctPageSetDesc:
        case ctPageNoDesc:
        case ctCustom: return dtString;
    }
    return dtString;
}

}  // namespace

// The lambda runs once, on first use; the two defaults match the field initializers ctDate and
// dtDateTime.
const EngineClass& TppCalc::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCalc"), &TppCustomText::StaticClass());
        reportengine::ClassBuilder<TppCalc>(info)
            .Creatable()
            .EnumProperty(QStringLiteral("CalcType"), reportengine::EngineEnumType<TppCalcType>("TppCalcType"),
                          &TppCalc::CalcType, &TppCalc::SetCalcType)
            .Default(ctDate)
            .EnumProperty(QStringLiteral("CustomType"), reportengine::EngineEnumType<TppDataType>("TppDataType"),
                          &TppCalc::CustomType, &TppCalc::SetCustomType)
            .Default(dtDateTime)
            .Property(QStringLiteral("DisplayFormat"), &TppCalc::DisplayFormat, &TppCalc::SetDisplayFormat)
            .Member(QStringLiteral("OnCalc"), &TppCalc::OnCalc)
            .Member(QStringLiteral("OnFormat"), &TppCalc::OnFormat);
        return info;
    }();
    return cls;
}

// dateTime_ starts at the current clock time, so a custom date calculation shows "now" until
// OnCalc or a restore changes it.
TppCalc::TppCalc(EngineComponent* owner) : TppCustomText(owner) {
    SetCacheRecordSize(kCalcRecordSize);
    SetDrawCommandClass(&TppDrawCalc::StaticClass());
    SetDefaultProp(QStringLiteral("CalcType"), reportengine::kPropEditValueList);
    dateTime_ = rtl::CurrentClock().Now();
}

TppCalc::~TppCalc() = default;

// Outside reading, CustomType follows the kind, so choosing ctPageCount sets dtInteger. While
// reading, the stored CustomType is kept whichever of the two properties is read first.
void TppCalc::SetCalcType(TppCalcType value) {
    calcType_ = value;
    if (!IsReadingOrLoading()) customType_ = CalcDataType(value);
    PropertyChange();
    LayoutChanged();
}

// Outside reading, only a custom calculation accepts a type, since the other kinds take theirs
// from SetCalcType.
void TppCalc::SetCustomType(TppDataType value) {
    if (!IsReadingOrLoading() && calcType_ != ctCustom) return;
    customType_ = value;
    PropertyChange();
}

// Only a custom calculation takes text; it switches the type to dtString so that ComputeText shows
// string_.
void TppCalc::SetText(const QString& value) {
    if (calcType_ != ctCustom) return;
    string_ = value;
    customType_ = dtString;
    TppCustomText::SetText(value);
}

// A custom calculation named Calc1 gives "Calc1: Custom"; the other kinds use the system
// variable's kind name.
QString TppCalc::GetDescription() {
    const QString kind = calcType_ == ctCustom ? QStringLiteral("Custom")
                                               : reportengine::SystemVariableKindText(CalcTypeToVarType(calcType_));
    return Name() + QStringLiteral(": ") + kind;
}

// A custom calculation reads the slot that CustomType names. The other kinds take their value from
// the shared system variable code.
QString TppCalc::ComputeText() {
    reportengine::ReportLink* link = GetReport();
    const auto* report = link ? dynamic_cast<const TppCustomReport*>(link->ReportObject()) : nullptr;
    QVariant value;
    if (calcType_ == ctCustom) {
        // In the designer, outside printing, a custom calculation shows a placeholder instead of
        // its value.
        if (FindDesigner() && !IsReportPrinting()) return QStringLiteral("Custom");
        switch (customType_) {
            case dtBoolean: value = boolean_; break;
            case dtDate:
            case dtTime:
            case dtDateTime: value = reportengine::DateVariant(dateTime_); break;
            case dtInteger: value = integer_; break;
            case dtDouble: value = double_; break;
            case dtString: value = string_; break;
            // Types without a slot here, such as dtChar, show as empty text.
            default: value = QString(); break;
        }
    } else {
        const TppVarType kind = CalcTypeToVarType(calcType_);
        value = reportengine::SystemVariableValue(kind, report, IsReportPrinting());
        // Text kinds skip the display format; only OnFormat may change their text.
        if (reportengine::SystemVariableIsText(kind)) {
            QString text = value.toString();
            if (OnFormat) OnFormat(this, DisplayFormat(), customType_, value, text);
            return text;
        }
    }
    return reportengine::FormatComponentValue(*this, customType_, value);
}

// The date slot resets to the current time, not to zero, matching the constructor.
void TppCalc::ClearValues() {
    boolean_ = false;
    dateTime_ = rtl::CurrentClock().Now();
    integer_ = 0;
    double_ = 0;
    string_.clear();
}

void TppCalc::SetResetOnCompute() {
    TppCustomText::SetResetOnCompute();
    ClearValues();
}

// SetResetOnCompute also clears the values at once. Listening to the engine is what brings the
// traversal events that EventNotify turns into Compute.
void TppCalc::ResetOverFlow() {
    TppCustomText::ResetOverFlow();
    SetResetOnCompute();
    // Custom calculations run at each record of the report's engine.
    if (const reportengine::ReportLink* report = GetReport())
        if (TppCommunicator* engine = report->EngineCommunicator()) engine->AddEventListener(this);
}

void TppCalc::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppCustomText::EventNotify(communicator, eventId, params);
    if (eventId == reportengine::kEventTraversal) Compute();
}

// Only a custom calculation computes, and only while printing. A pending reset clears the values
// first and is then switched off, so it clears once per reset before OnCalc writes the new values
// through the SetAs setters.
void TppCalc::Compute() {
    if (calcType_ != ctCustom || !IsReportPrinting()) return;
    if (ResetOnCompute()) {
        ClearValues();
        AssignResetOnCompute(false);
    }
    if (OnCalc) OnCalc(this);
}

// Versions are times 1000, so a definition of version 2.5 (2500) is below 3000 and gets its type
// from its kind.
void TppCalc::ConvertVersion(int aVersion) {
    TppCustomText::ConvertVersion(aVersion);
    if (aVersion < kCalcVersionCustomType) customType_ = CalcDataType(calcType_);
}

void TppCalc::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomText::PropertiesToDrawCommand(aDrawCommand);
    if (auto* drawCalc = dynamic_cast<TppDrawCalc*>(aDrawCommand)) drawCalc->CalcType = calcType_;
}

// The string slot has no place in the record; only the draw flag and the number slots are kept per
// page.
void TppCalc::SaveToCache(int aPageNo) {
    CalcRecord record;
    record.drawComponent = DrawComponent();
    record.boolean = boolean_;
    record.dateTime = dateTime_;
    record.integer = integer_;
    record.doubleValue = double_;
    SaveState(aPageNo, &record);
}

void TppCalc::RestoreFromCache(int aPageNo) {
    CalcRecord record;
    // A zero result means nothing was stored for that page, and the current values stay as they
    // are.
    if (RestoreState(aPageNo, &record) == 0) return;
    SetDrawComponent(record.drawComponent);
    boolean_ = record.boolean;
    dateTime_ = record.dateTime;
    integer_ = record.integer;
    double_ = record.doubleValue;
}

namespace reportengine {

// With an OnFormat handler, the value is first formatted with an empty format. The handler then
// gets the real display format and the text, and may replace that text.
QString FormatComponentValue(TppCustomText& component, TppDataType dataType, const QVariant& value) {
    QString text = FormatDisplayValue(component.OnFormat ? QString() : component.DisplayFormat(), dataType, value);
    if (component.OnFormat) component.OnFormat(&component, component.DisplayFormat(), dataType, value, text);
    return text;
}

// Does nothing without a band or a report. The calculations are collected before anything is
// created or freed, so the walk over the band's objects sees the list as it stood.
void ReplaceOldCalculations(TppBand* band) {
    reportengine::ReportLink* link = band ? band->Report() : nullptr;
    auto* report = link ? dynamic_cast<TppCustomReport*>(link->ReportObject()) : nullptr;
    if (!report) return;
    std::vector<TppCalc*> calcs;
    for (int i = 0; i < band->GetObjectCount(); ++i)
        if (auto* calc = dynamic_cast<TppCalc*>(band->GetObjects(i))) calcs.push_back(calc);
    for (TppCalc* calc : calcs) {
        const bool custom = calc->CalcType() == ctCustom;
        const EngineClass& cls = custom ? TppVariable::StaticClass() : TppSystemVariable::StaticClass();
        // The replacement is created in the report under a fresh unique name; if it cannot be
        // created as a variable, that calculation is left in place.
        auto* replacement = dynamic_cast<TppCustomVariable*>(CreateComponentWithUniqueName(report, cls));
        if (!replacement) continue;
        replacement->SetBand(band);
        if (auto* variable = dynamic_cast<TppVariable*>(replacement)) {
            variable->SetDataType(calc->CustomType());
            // The old handler has no Value parameter, so it is kept apart from OnCalc.
            variable->OldOnCalc = calc->OnCalc;
            variable->OnFormat = calc->OnFormat;
        } else {
            static_cast<TppSystemVariable*>(replacement)->SetVarType(CalcTypeToVarType(calc->CalcType()));
        }
        // AutoSize first, so that the bounds taken over are not measured again.
        replacement->SetAutoSize(calc->AutoSize());
        replacement->SetAlignment(calc->Alignment());
        replacement->SetColor(calc->Color());
        replacement->SetDisplayFormat(calc->DisplayFormat());
        replacement->SetFont(calc->Font());
        replacement->SetTransparent(calc->Transparent());
        replacement->SetVisible(calc->Visible());
        replacement->SetWordWrap(calc->WordWrap());
        // Bounds are in millimetres, copied unchanged from the old component.
        replacement->SetBounds(calc->mmLeft(), calc->mmTop(), calc->mmWidth(), calc->mmHeight());
        replacement->OnDrawCommandClick = calc->OnDrawCommandClick;
        replacement->OnDrawCommandCreate = calc->OnDrawCommandCreate;
        replacement->OnGetText = calc->OnGetText;
        replacement->OnPrint = calc->OnPrint;
        // The names are free once the old component is gone.
        const QString name = calc->Name();
        const QString userName = calc->GetUserName();
        // Every property is read from the calculation before it is freed; after this, only the
        // saved name texts are used.
        calc->Free();
        replacement->SetName(name);
        replacement->SetUserName(userName);
    }
}

}  // namespace reportengine
