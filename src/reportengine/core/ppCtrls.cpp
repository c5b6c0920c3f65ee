// TppCustomComponent and the text components.
#include "reportengine/core/ppCtrls.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDisplayFormat.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppTypesTexts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::kHorizontal;
using reportengine::kVertical;

namespace {

struct ControlsClassRegistration {
    ControlsClassRegistration() {
        reportengine::RegisterClass(TppLabel::StaticClass());
        reportengine::RegisterClass(TppDBText::StaticClass());
    }
    ~ControlsClassRegistration() {
        reportengine::UnregisterClass(TppDBText::StaticClass());
        reportengine::UnregisterClass(TppLabel::StaticClass());
    }
};
const ControlsClassRegistration controlsClassRegistration;

constexpr int kCustomComponentRecordSize = 1;
constexpr int kDBTextRecordSize = 12;

// A numeric or date value that is zero; strings, Booleans and Null are never zero here.
bool IsNumericZero(const QVariant& value) {
    if (value.isNull()) return false;
    switch (value.typeId()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
        case QMetaType::Double:
        case QMetaType::SChar:
        case QMetaType::UChar: return value.toDouble() == 0.0;
        default: return false;
    }
}

}  // namespace

// ---- TppCustomComponent

const EngineClass& TppCustomComponent::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCustomComponent"), &TppComponent::StaticClass());
        return info;
    }();
    return cls;
}

TppCustomComponent::TppCustomComponent(EngineComponent* owner) : TppComponent(owner) {
    SetCacheRecordSize(kCustomComponentRecordSize);
}

TppCustomComponent::~TppCustomComponent() = default;

reportengine::ContainerGeneration TppCustomComponent::ContainerState() const {
    if (const auto* container = dynamic_cast<const reportengine::GenerationContainer*>(GetParentContainer()))
        return container->GetContainerGeneration();
    reportengine::ContainerGeneration state;
    state.PageBottom = std::numeric_limits<qint32>::max() / 2;
    return state;
}

void TppCustomComponent::Print() {
    const reportengine::ContainerGeneration container = ContainerState();
    if (ReprintOnOverFlow() && container.OverFlow) MarkForReprint();
    const bool shownBefore = Visible() || DrawComponent();
    DoOnPrint();
    // A handler that shows the component prints it in this step.
    if (!shownBefore && Visible()) SetDrawComponent(true);
    if (DrawComponent() && Visible()) {
        CalcPrintPosition();
        if (OutOfSpace()) return;
    }
    SetGenerationComplete(true);
}

void TppCustomComponent::CalcPrintPosition() {
    const reportengine::ContainerGeneration container = ContainerState();
    const qint32 left = container.OriginLeft + mmLeft();
    qint32 height = mmHeight();
    qint32 top = container.OriginTop + mmTop();
    if (container.PartialGeneration) top -= container.PartialAdjustment;
    if (ShiftWithParent() && container.SpaceUsed > 0) {
        if (TppComponent* stretchable = container.MaxStretchable)
            top = stretchable->PrintPosition.Top + stretchable->SpaceUsed() +
                  (mmTop() - (stretchable->mmTop() + stretchable->mmHeight()));
        else top += container.SpaceUsed - container.DesignHeight;
    }
    if (StretchWithParent()) {
        if (top < container.CurrentPosition) height = container.CurrentPosition - top;
        if (top < container.PageBottom && top + height > container.PageBottom) height = container.PageBottom - top;
    }
    if (container.Dynamic && top + height > container.PageBottom + 1) {
        SetOutOfSpace(true);
        return;
    }
    PrintPosition = {left, top, left + mmWidth(), top + height};
    SetSpaceUsed(height);
    AfterPositionCalculated();
    PrintPosition.Bottom = top + SpaceUsed();
}

void TppCustomComponent::SaveToCache(int aPageNo) {
    const quint8 record = DrawComponent() ? 1 : 0;
    SaveState(aPageNo, &record);
}

void TppCustomComponent::RestoreFromCache(int aPageNo) {
    quint8 record = DrawComponent() ? 1 : 0;
    RestoreState(aPageNo, &record);
    SetDrawComponent(record != 0);
}

// ---- TppCustomText

const EngineClass& TppCustomText::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCustomText"), &TppCustomComponent::StaticClass());
        reportengine::ClassBuilder<TppCustomText>(info)
            .Property(QStringLiteral("AutoSize"), &TppCustomText::AutoSize, &TppCustomText::SetAutoSize)
            .Property(QStringLiteral("CharWrap"), &TppCustomText::CharWrap, &TppCustomText::SetCharWrap)
            .Property(QStringLiteral("Color"), &TppCustomText::Color, &TppCustomText::SetColor)
            .Property(QStringLiteral("Save"), &TppCustomText::Save, &TppCustomText::SetSave)
            .Property(QStringLiteral("SaveLength"), &TppCustomText::SaveLength, &TppCustomText::SetSaveLength)
            .Property(QStringLiteral("SaveOrder"), &TppCustomText::SaveOrder, &TppCustomText::SetSaveOrder)
            .EnumProperty(QStringLiteral("TextAlignment"),
                          reportengine::EngineEnumType<TppTextAlignment>("TppTextAlignment"),
                          &TppCustomText::TextAlignment, &TppCustomText::SetTextAlignment)
            .Property(QStringLiteral("Transparent"), &TppCustomText::Transparent, &TppCustomText::SetTransparent)
            .Property(QStringLiteral("Visible"), &TppCustomText::Visible, &TppCustomText::SetVisible)
            .Property(QStringLiteral("WordWrap"), &TppCustomText::WordWrap, &TppCustomText::SetWordWrap)
            .Member(QStringLiteral("OnGetText"), &TppCustomText::OnGetText);
        return info;
    }();
    return cls;
}

TppCustomText::TppCustomText(EngineComponent* owner) : TppCustomComponent(owner) {
    // AutoSize is on from the start without measuring an empty caption.
    SetAutoSize(true);
    SetColor(0xFFFFFF);
    SetDrawCommandClass(&TppDrawText::StaticClass());
    constructed_ = true;
}

TppCustomText::~TppCustomText() = default;

QString TppCustomText::GetText() {
    QString text = ComputeText();
    if (IsReadingOrLoading()) return text;
    if (OnGetText) OnGetText(this, text);
    TraParamList params;
    params.AddParam(QStringLiteral("Text"), reportengine::DataCode::String, nullptr, QString(), false, true);
    params.SetParamPointer(0, text);
    BroadcastEvent(this, reportengine::kEventGetText, &params);
    return text;
}

QString TppCustomText::GetDescription() { return GetUserName() + QStringLiteral(": ") + Caption(); }

void TppCustomText::SetCharWrap(bool value) {
    if (IsReportPrinting()) return;
    charWrap_ = value;
    PropertyChange();
    LayoutChanged();
}

void TppCustomText::SetDisplayFormat(const QString& value) {
    if (displayFormat_ == value) return;
    displayFormat_ = value;
    PropertyChange();
}

void TppCustomText::SetTextAlignment(TppTextAlignment value) {
    if (value != taFullJustified) TppCustomComponent::SetTextAlignment(value);
}

void TppCustomText::SetSave(bool value) {
    if (save_ == value) return;
    save_ = value;
    if (ComponentState() & reportengine::csReading) return;
    if (TppBand* band = Band()) {
        if (value) band->AddSave(this);
        else band->RemoveSave(this);
    }
    LayoutChanged();
}

int TppCustomText::SaveOrder() const {
    if (ComponentState() & reportengine::csReading) return saveOrder_;
    return Band() && save_ ? Band()->IndexOfSave(this) : -1;
}

void TppCustomText::SetSaveOrder(int value) {
    if (ComponentState() & reportengine::csReading) {
        saveOrder_ = value;
        return;
    }
    TppBand* band = Band();
    if (!save_ || !band) return;
    if (value & 0x8000) value = 0;
    const int count = band->GetSaveCount();
    if (count > 0 && value >= count) value = count - 1;
    if (band->IndexOfSave(this) != value) {
        band->RemoveSave(this);
        band->InsertSave(value, this);
    }
    LayoutChanged();
}

void TppCustomText::SetSaveLength(int value) {
    if (saveLength_ == value) return;
    saveLength_ = value;
    LayoutChanged();
}

void TppCustomText::SizeChanged() {
    if (constructed_) AdjustBounds();
}

void TppCustomText::AdjustBounds() {
    if ((ComponentState() & reportengine::csReading) || IsReportPrinting() || (!AutoSize() && WordWrap())) return;
    const reportengine::PrinterResolution* printer = GetPrinter();
    const std::unique_ptr<reportengine::TextCanvas> canvas = reportengine::CreateMeasuringCanvas(printer);
    canvas->SetFont(Font()->ToDrawFont());
    // Lines as the caption's own breaks and, with WordWrap, the component's width give them.
    TStringList lines;
    const QString caption = GetCaption();
    if (WordWrap()) {
        int position = 0;
        TppPlainText::WordWrap(caption, {0, 0, mmWidth(), std::numeric_limits<qint32>::max() / 2}, taLeftJustified,
                               false, Font()->ToDrawFont(), false, 0, nullptr, printer, position, lines);
    } else {
        lines.SetStrings(QString(caption)
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                             .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                             .split(QLatin1Char('\n')));
    }
    int widest = 0;
    for (int i = 0; i < lines.Count(); ++i)
        widest = std::max(widest, TppPlainText::GetTabbedTextWidth(*canvas, lines.Get(i), {}));
    const int rows = std::max(1, lines.Count());
    const qint32 width = ConvertToMMThousandths(utPrinterPixels, kHorizontal, canvas.get(), float(widest));
    const qint32 height =
        ConvertToMMThousandths(utPrinterPixels, kVertical, canvas.get(), float(rows * canvas->FontHeight()));
    if (!AutoSize()) {
        SetBounds(mmLeft(), mmTop(), mmWidth(), height);
        return;
    }
    qint32 left = mmLeft();
    switch (Alignment()) {
        case taLeftJustify: break;
        case taRightJustify: left += mmWidth() - width; break;
        case taCenter: left += (mmWidth() - width) / 2; break;
        default: throw EDesignError(QStringLiteral("TppCustomText.AdjustBounds: Unknown alignment type."));
    }
    SetBounds(left, mmTop(), width, height);
}

void TppCustomText::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomComponent::PropertiesToDrawCommand(aDrawCommand);
    auto* text = dynamic_cast<TppDrawText*>(aDrawCommand);
    if (!text) return;
    text->SetAlignment(Alignment());
    text->AutoSize = AutoSize();
    text->Color = Color();
    text->ForceJustifyLastLine = ForceJustifyLastLine();
    text->Left = PrintPosition.Left;
    text->Top = PrintPosition.Top;
    text->Width = PrintPosition.Right - PrintPosition.Left;
    text->Height = PrintPosition.Bottom - PrintPosition.Top;
    text->Text = GetText();
    text->SetTextAlignment(TextAlignment());
    text->Transparent = Transparent();
    text->WordWrap = WordWrap();
    text->Font = Font()->ToDrawFont();
    if (WordWrap()) {
        int position = 0;
        TppPlainText::WordWrap(text->Text, PrintPosition, text->TextAlignment(), text->AutoSize, text->Font, charWrap_,
                               0, nullptr, GetPrinter(), position, text->WrappedText());
    }
    text->BandSave = Band() && Band()->Save();
    text->ComponentSave = save_;
    text->ComponentSaveNo = SaveOrder();
    text->SaveLength = saveLength_;
    text->TextComponent = this;
}

// ---- TppLabel

const EngineClass& TppLabel::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppLabel"), &TppCustomText::StaticClass());
        reportengine::ClassBuilder<TppLabel>(info).Creatable().Property(
            QStringLiteral("Caption"), [](const TppLabel& label) { return label.Caption(); }, &TppLabel::SetCaption);
        return info;
    }();
    return cls;
}

TppLabel::TppLabel(EngineComponent* owner) : TppCustomText(owner) {
    SetDefaultProp(QStringLiteral("Caption"), reportengine::kPropEditNone);
}

TppLabel::~TppLabel() = default;

void TppLabel::SetUserName(const QString& value) {
    const QString old = GetUserName();
    TppCustomText::SetUserName(value);
    if (ComponentState() & reportengine::csReading) return;
    if ((ComponentState() & reportengine::csLoading) && !(DesignState() & reportengine::kDesignPasting)) return;
    if (GetUserName() != old && Caption() == old) SetCaption(GetUserName());
}

QString TppLabel::GetDefaultPropHint() { return EngineText(119); }

// ---- TppDBText

const EngineClass& TppDBText::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDBText"), &TppCustomText::StaticClass());
        reportengine::ClassBuilder<TppDBText>(info)
            .Creatable()
            .Property(QStringLiteral("BlankWhenZero"), &TppDBText::BlankWhenZero, &TppDBText::SetBlankWhenZero)
            .Property(QStringLiteral("DataField"), &TppDBText::DataField, &TppDBText::SetDataField)
            .Property(QStringLiteral("DisplayFormat"), &TppDBText::DisplayFormat, &TppDBText::SetDisplayFormat)
            .Property(QStringLiteral("ReprintOnSubsequent"), &TppDBText::ReprintOnSubsequent,
                      &TppDBText::SetReprintOnSubsequent)
            .Property(QStringLiteral("SuppressRepeatedValues"), &TppDBText::SuppressRepeatedValues,
                      &TppDBText::SetSuppressRepeatedValues)
            .Member(QStringLiteral("OnFormat"), &TppDBText::OnFormat);
        return info;
    }();
    return cls;
}

TppDBText::TppDBText(EngineComponent* owner) : TppCustomText(owner) {
    SetAutoSize(false);
    SetCacheRecordSize(kDBTextRecordSize);
    EventMask().set(reportengine::kEventTraversal);
}

TppDBText::~TppDBText() = default;

QString TppDBText::ComputeText() {
    if (!IsDataAvailable()) {
        if (IsReportPrinting()) return QString();
        if (DataField().isEmpty()) return GetUserName();
        return FieldCaption();
    }
    TppDataPipeline* pipeline = DataPipeline();
    TppDataType dataType = dtString;
    try {
        dataType = pipeline->GetFieldDataType(DataField());
    } catch (...) {
        dataType = dtString;
    }
    const QString format = OnFormat ? QString() : DisplayFormat();
    QVariant value;
    try {
        value = pipeline->GetFieldValue(DataField());
    } catch (const EDatabaseError&) {
    } catch (const EDataError&) {
    } catch (const EConvertError&) {
    }
    if (blankWhenZero_ && IsNumericZero(value)) return QString();
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) return QString();
    if (value.isNull() && (dataType == dtDate || dataType == dtDateTime)) return QString();
    QString text;
    try {
        text = FormatDisplayValue(format, dataType, value);
    } catch (const EConvertError&) {
        return QString();
    }
    if (OnFormat) OnFormat(this, DisplayFormat(), dataType, value, text);
    return text;
}

QVariant TppDBText::GetFieldValue() {
    if (!DataPipeline() || DataField().isEmpty()) return 0;
    try {
        return DataPipeline()->GetFieldValue(DataField());
    } catch (const EDatabaseError&) {
    } catch (const EDataError&) {
    } catch (const EConvertError&) {
    }
    return 0;
}

QString TppDBText::GetDescription() {
    return DataField().isEmpty() ? GetUserName() : GetUserName() + QStringLiteral(": ") + DataField();
}

void TppDBText::SetUserName(const QString& value) {
    TppCustomText::SetUserName(value);
    if (ComponentState() & reportengine::csReading) return;
    if ((ComponentState() & reportengine::csLoading) && !(DesignState() & reportengine::kDesignPasting)) return;
    SetCaption(GetText());
}

void TppDBText::SetDisplayFormat(const QString& value) {
    TppCustomText::SetDisplayFormat(value);
    SetCaption(GetText());
}

void TppDBText::SetBlankWhenZero(bool value) {
    if (blankWhenZero_ == value) return;
    blankWhenZero_ = value;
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
    return report ? report->AbsolutePageNo() : 0;
}

void TppDBText::Compute() {
    ComputeValue();
    AssignResetOnCompute(false);
}

void TppDBText::ComputeValue() {
    fieldValue_ = GetText();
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
        SetSpaceUsed(0);
        SetDrawComponent(false);
    }
    ComputeValue();
}

void TppDBText::ClearRepeatState() {
    alreadyPrinted_ = false;
    firstPage_ = -1;
    priorValue_.clear();
    priorValueSame_ = false;
}

void TppDBText::SetResetOnCompute() {
    TppCustomText::SetResetOnCompute();
    ClearRepeatState();
}

void TppDBText::ResetOverFlow() {
    TppCustomText::ResetOverFlow();
    ClearRepeatState();
}

void TppDBText::StartPage() {
    if (firstPage_ != -1) alreadyPrinted_ = !reprintOnSubsequent_;
}

void TppDBText::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppCustomText::EventNotify(communicator, eventId, params);
    if (eventId == reportengine::kEventTraversal) Compute();
    else if (eventId == reportengine::kEventAfterGroupBreak && communicator == ResetGroup()) SetResetOnCompute();
}

namespace {
// The DB text's page record.
struct DBTextRecord {
    quint8 drawComponent = 0;
    quint8 alreadyPrinted = 0;
    quint8 spare1[2] = {};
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
    SaveState(aPageNo, &record);
}

void TppDBText::RestoreFromCache(int aPageNo) {
    DBTextRecord record;
    if (RestoreState(aPageNo, &record) == 0) return;
    SetDrawComponent(record.drawComponent != 0);
    alreadyPrinted_ = record.alreadyPrinted != 0;
    firstPage_ = record.firstPage;
    priorValueSame_ = record.priorValueSame != 0;
    AssignResetOnCompute(record.resetOnCompute != 0);
    if (suppressRepeatedValues_ && !reprintOnSubsequent_ && ResetGroup())
        priorValue_ = QLatin1String(kIgnoredPriorValue);
}
