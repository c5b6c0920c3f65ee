// TppSystemVariable: the date, the time, the document name and the page numbers of the report.
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateUtils.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/core/ppVar.h"

#include <iterator>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace reportengine {

// A value outside the listed enumerators falls out of the switch and gets dtNotKnown.
TppDataType SystemVariableDataType(TppVarType type) {
    switch (type) {
        case vtDate: return dtDate;
        case vtDateTime:
        case vtPrintDateTime: return dtDateTime;
        case vtDocumentName:
        case vtPageSet:
        case vtPageSetDesc:
        case vtPageNoDesc: return dtString;
        case vtPageCount:
        case vtPageNo: return dtInteger;
        case vtTime: return dtTime;
    }
    return dtNotKnown;
}

// Only the document name and the three page-set and page-description kinds are text, by way of
// their dtString type.
bool SystemVariableIsText(TppVarType type) { return SystemVariableDataType(type) == dtString; }

QString SystemVariableKindText(TppVarType type) {
    // The designer's value list: the texts of the date and time kinds, then the page kinds.
    static const int texts[] = {303, 304, 1127, 305, 306, 307, 308, 309, 310, 311};
    // The enum's integer value indexes the list, so the list must follow the declaration order of
    // TppVarType.
    const int index = static_cast<int>(type);
    // A kind written by number may lie outside the list.
    if (index < 0 || index >= static_cast<int>(std::size(texts))) return QString();
    QString text = EngineText(texts[index]);
    // The document-name caption loses its spaces, for example "Document Name" becomes
    // "DocumentName".
    if (type == vtDocumentName) text.remove(QLatin1Char(' '));
    return text;
}

QVariant SystemVariableValue(TppVarType type, const TppCustomReport* report, bool printing) {
    // The clock is read once, so every kind computed in one call shares the same instant.
    const TDateTime now = rtl::CurrentClock().Now();
    // Without a report, printing is forced off. Every report-> access below is therefore guarded,
    // by printing or by a direct null test.
    printing = printing && report;
    switch (type) {
        case vtDate: return DateVariant(DateOf(now));
        case vtDateTime: return DateVariant(now);
        case vtPrintDateTime: return DateVariant(printing ? report->GetPrintDateTime() : now);
        // Outside printing, or without a report, the page count and the page number are both 1.
        case vtPageCount: return printing ? report->GetPageCount() : 1;
        case vtPageNo: return printing ? report->GetPageNo() : 1;
        case vtTime: return DateVariant(TimeOf(now));
        case vtDocumentName:
        case vtPageSet:
        case vtPageSetDesc:
        // Text kinds leave the switch and build their value through SystemVariableText.
        case vtPageNoDesc: break;
    }
    QString text;
    // Only the document name starts from existing text: the printer setup's document name, or
    // empty without a report. The other text kinds start from empty.
    if (type == vtDocumentName) text = report ? report->PrinterSetup()->DocumentName() : QString();
    SystemVariableText(type, printing ? report->GetPageNo() : 1, printing ? report->GetPageCount() : 1,
                       printing ? report->GetPrintDateTime() : now, printing, text);
    return text;
}

}  // namespace reportengine

const EngineClass& TppSystemVariable::StaticClass() {
    // The class information is built once. It is registered as a child of TppCustomVariable, with
    // DisplayFormat, VarType (default vtDate) and the OnFormat member.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppSystemVariable"), &TppCustomVariable::StaticClass());
        reportengine::ClassBuilder<TppSystemVariable>(info)
            .Creatable()
            .Property(QStringLiteral("DisplayFormat"), &TppSystemVariable::DisplayFormat,
                      &TppSystemVariable::SetDisplayFormat)
            .EnumProperty(QStringLiteral("VarType"), reportengine::EngineEnumType<TppVarType>("TppVarType"),
                          &TppSystemVariable::VarType, &TppSystemVariable::SetVarType)
            .Default(vtDate)
            .Member(QStringLiteral("OnFormat"), &TppSystemVariable::OnFormat);
        return info;
    }();
    return cls;
}

// The component draws through TppDrawVar, and its VarType is edited as a list of values.
TppSystemVariable::TppSystemVariable(EngineComponent* owner) : TppCustomVariable(owner) {
    SetDrawCommandClass(&TppDrawVar::StaticClass());
    SetDefaultProp(QStringLiteral("VarType"), reportengine::kPropEditValueList);
}

TppSystemVariable::~TppSystemVariable() = default;

TppDataType TppSystemVariable::GetDataType() const { return reportengine::SystemVariableDataType(varType_); }

void TppSystemVariable::SetVarType(TppVarType value) {
    varType_ = value;
    // Choosing vtPageSet or vtPageSetDesc switches the main report to two-pass. This is skipped
    // while reading or loading, so loading a stored report leaves its pass setting as saved.
    if (!IsReadingOrLoading() && (value == vtPageSet || value == vtPageSetDesc))
        if (TppCustomReport* main = MainReport()) main->SetPassSetting(psTwoPass);
    PropertyChange();
    LayoutChanged();
}

QVariant TppSystemVariable::Value() const {
    return reportengine::SystemVariableValue(varType_, Report(), IsReportPrinting());
}

// Non-text kinds are formatted by FormatComponentValue without calling OnFormat. Text kinds start
// from the value's string, and OnFormat, when assigned, may rewrite that text.
QString TppSystemVariable::ComputeText() {
    const QVariant value = Value();
    if (!reportengine::SystemVariableIsText(varType_))
        return reportengine::FormatComponentValue(*this, GetDataType(), value);
    QString text = value.toString();
    if (OnFormat) OnFormat(this, DisplayFormat(), GetDataType(), value, text);
    return text;
}

QString TppSystemVariable::GetDescription() {
    // For example "<user name>: <kind text>". A kind outside the text list gives an empty kind
    // part.
    return GetUserName() + QStringLiteral(": ") + reportengine::SystemVariableKindText(varType_);
}

void TppSystemVariable::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomVariable::PropertiesToDrawCommand(aDrawCommand);
    // The kind is copied only when the draw command is a TppDrawVar.
    if (auto* drawVar = dynamic_cast<TppDrawVar*>(aDrawCommand)) drawVar->VarType = varType_;
}
