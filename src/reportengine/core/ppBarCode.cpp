// TppCustomBarCode, TppBarCode and TppDBBarCode.
#include "reportengine/core/ppBarCode.h"

#include "platform/rtl/Messages.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppBarCodeSymbology.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDisplayFormat.h"
#include "reportengine/core/ppTypesTexts.h"

#include <cmath>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Thousandths of a millimetre in an inch. For example, 0.01 inch becomes 254 through InchesToMM.
constexpr double kBarCodeMMPerInch = 25400.0;
// The wide-bar ratio is stored as an integer scaled by this value, so 2.5 is stored as 63500.
// SetBarWidth also uses it as one inch, converted to the report's unit.
constexpr qint32 kRatioScale = 25400;
constexpr qint32 kDefaultWidth = 38862;
constexpr qint32 kDefaultHeight = 12911;

// Identifiers of the engine texts used for messages and for the description.
enum : int {
    kTextAddOnType = 423,
    kTextAddOnLength = 424,
    kTextAutoSizeFixed = 425,
    kTextAutoSizeFont = 426,
    kTextBarWidthMin = 427,
    kTextBarWidthMax = 428,
    kTextBearerBars = 429,
    kTextDescription = 694,
};

// Limits on bar width in inches, checked by SetBarWidth after it converts from thousandths of a
// millimetre.
constexpr double kMinBarWidthInches = 0.004;
constexpr double kMaxBarWidthInches = 0.1;

// The sample's Code 128 characters: START C, then CODE B.
constexpr char16_t kStartC = 210;
constexpr char16_t kCodeB = 205;

qint32 InchesToMM(double inches) { return reportengine::RoundLength(inches * kBarCodeMMPerInch); }

// A length from a stream as an integer, or a float rounded.
qint32 ReadRounded(reportengine::ComponentReader& reader) {
    // Older streams may hold a length as a floating value. Those four value kinds are read as a
    // float and rounded with RoundLength; anything else is read as an integer.
    switch (reader.NextValue()) {
        case vaExtended:
        case vaDouble:
        case vaSingle:
        case vaCurrency: return reportengine::RoundLength(reader.ReadFloat());
        default: return reader.ReadInteger();
    }
}

}  // namespace

// ---- TppCustomBarCode

const EngineClass& TppCustomBarCode::StaticClass() {
    // The class description is built once, on the first call. The EngineClass is a static inside
    // the lambda, so the returned reference stays valid.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCustomBarCode"), &TppCustomComponent::StaticClass());
        reportengine::ClassBuilder<TppCustomBarCode>(info)
            .Property(QStringLiteral("AddOnCode"), &TppCustomBarCode::AddOnCode, &TppCustomBarCode::SetAddOnCode)
            .EnumProperty(QStringLiteral("Alignment"), reportengine::AlignmentType(), &TppCustomBarCode::Alignment,
                          &TppCustomBarCode::SetAlignment)
            .Property(QStringLiteral("AutoEncode"), &TppCustomBarCode::AutoEncode, &TppCustomBarCode::SetAutoEncode)
            .Property(QStringLiteral("AutoSize"), &TppCustomBarCode::AutoSize, &TppCustomBarCode::SetAutoSize)
            .Property(QStringLiteral("AutoSizeFont"), &TppCustomBarCode::AutoSizeFont,
                      &TppCustomBarCode::SetAutoSizeFont)
            .EnumProperty(QStringLiteral("BarCodeType"), reportengine::EngineEnumType<TppBarCodeType>("TppBarCodeType"),
                          &TppCustomBarCode::BarCodeType, &TppCustomBarCode::SetBarCodeType)
            .Property(QStringLiteral("BarColor"), &TppCustomBarCode::BarColor, &TppCustomBarCode::SetBarColor)
            .Property(QStringLiteral("BearerBars"), &TppCustomBarCode::BearerBars, &TppCustomBarCode::SetBearerBars)
            .Property(QStringLiteral("CalcCheckDigit"), &TppCustomBarCode::CalcCheckDigit,
                      &TppCustomBarCode::SetCalcCheckDigit)
            .Property(QStringLiteral("Color"), &TppCustomBarCode::Color, &TppCustomBarCode::SetColor)
            .Property(QStringLiteral("Font"), &TppCustomBarCode::Font, &TppCustomBarCode::SetFont)
            .EnumProperty(QStringLiteral("Orientation"),
                          reportengine::EngineEnumType<TppBarCodeOrientation>("TppBarCodeOrientation"),
                          &TppCustomBarCode::Orientation, &TppCustomBarCode::SetOrientation)
            .Property(QStringLiteral("PrintHumanReadable"), &TppCustomBarCode::PrintHumanReadable,
                      &TppCustomBarCode::SetPrintHumanReadable)
            .Property(QStringLiteral("ReprintOnOverFlow"), &TppCustomBarCode::ReprintOnOverFlow,
                      &TppCustomBarCode::SetReprintOnOverFlow)
            .Property(QStringLiteral("ShiftWithParent"), &TppCustomBarCode::ShiftWithParent,
                      &TppCustomBarCode::SetShiftWithParent)
            .Property(QStringLiteral("Transparent"), &TppCustomBarCode::Transparent, &TppCustomBarCode::SetTransparent)
            .Property(QStringLiteral("Visible"), &TppCustomBarCode::Visible, &TppCustomBarCode::SetVisible);
        return info;
    }();
    return cls;
}

// Defaults are set under BeginUpdate so that SizeChanged does nothing while the update count is
// above zero. The base SetAutoSize skips this class's symbology check.
TppCustomBarCode::TppCustomBarCode(EngineComponent* owner) : TppCustomComponent(owner) {
    BeginUpdate();
    SetColor(0xFFFFFF);
    Font()->SetName(QStringLiteral("Courier New"));
    StoreBounds(mmLeft(), mmTop(), kDefaultWidth, kDefaultHeight);
    TppCustomComponent::SetAutoSize(true);
    SetDrawCommandClass(&TppDrawBarCode::StaticClass());
    SetDefaultProp(QStringLiteral("Data"), reportengine::kPropEditText);
    // Lowers the count without going through EndUpdate, so construction ends without a SizeChanged
    // call.
    --updateCount_;
}

TppCustomBarCode::~TppCustomBarCode() = default;

void TppCustomBarCode::ShowBarCodeMessage(const QString& text) {
    // Nothing is shown while loading or printing, or when the text is empty.
    if (IsReadingOrLoading() || IsReportPrinting() || text.isEmpty()) return;
    ShowInformation(text);
}

// The sample depends on the symbology, and for some types on CalcCheckDigit. For example, UPC-A
// gives 11 digits when the check digit is calculated and 12 when the data must carry it. Code 39
// names the data-aware variant differently. A type not listed gives the empty string.
QString TppCustomBarCode::GetSampleData() const {
    switch (barCodeType_) {
        case bcUPC_A: return calcCheckDigit_ ? QStringLiteral("01234567890") : QStringLiteral("012345678905");
        case bcUPC_E: return calcCheckDigit_ ? QStringLiteral("012345") : QStringLiteral("0123456");
        case bcEAN_13: return QStringLiteral("0012345678905");
        case bcEAN_8: return QStringLiteral("20123451");
        case bcInt2of5: return calcCheckDigit_ ? QStringLiteral("0123456789") : QStringLiteral("01234567");
        case bcCode128: return QChar(kStartC) + QStringLiteral("1234") + QChar(kCodeB) + QStringLiteral(" abcd");
        case bcCode39: return IsDataAware() ? QStringLiteral("DBBarCode") : QStringLiteral("BarCode");
        case bcPostnet: return QStringLiteral("012345678");
        case bcFIM: return QStringLiteral("A");
        case bcCodabar: return QStringLiteral("A01234B");
        case bcMSI: return QStringLiteral("0139725");
    }
    return {};
}

// Empty data fails with no message. Otherwise the data is converted to Latin-1 before the
// symbology check, and the check's message is shown only when showMessage is set.
bool TppCustomBarCode::CheckData(const QString& data, bool showMessage) {
    if (data.isEmpty()) return false;
    QString message;
    if (reportengine::barcode::CheckData(barCodeType_, data.toLatin1(), calcCheckDigit_, message)) return true;
    if (showMessage) ShowBarCodeMessage(message);
    return false;
}

void TppCustomBarCode::EndUpdate() {
    // The count never goes below zero. Sizing happens once, when the outermost update ends with
    // AutoSize on.
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0 && AutoSize()) SizeChanged();
}

void TppCustomBarCode::Changed() {
    SizeChanged();
    PropertyChange();
}

void TppCustomBarCode::SetAddOnCode(const QString& value) {
    // While loading, the stored value is taken as is, with no checks.
    if (IsReadingOrLoading()) {
        addOnCode_ = value;
        return;
    }
    if (value == addOnCode_) return;
    // An add-on is allowed only for UPC and EAN types, and its length must be 0, 2 or 5. For
    // example, "123" shows the length message and leaves the add-on unchanged. An empty value
    // passes both checks.
    if (!value.isEmpty() && !reportengine::barcode::IsUpcOrEan(barCodeType_))
        return ShowBarCodeMessage(EngineText(kTextAddOnType));
    if (value.size() != 0 && value.size() != 2 && value.size() != 5)
        return ShowBarCodeMessage(EngineText(kTextAddOnLength));
    addOnCode_ = value;
    Changed();
}

void TppCustomBarCode::SetAutoEncode(bool value) {
    // Turning auto-encode off is always accepted. Turning it on outside loading works only for
    // Code 128; otherwise the call is silently ignored.
    if (IsReadingOrLoading() || !value || barCodeType_ == bcCode128) autoEncode_ = value;
}

void TppCustomBarCode::SetAutoSize(bool value) {
    // Postnet and FIM must stay auto-sized; turning it off shows a message and changes nothing.
    if (!IsReadingOrLoading() && !value && (barCodeType_ == bcPostnet || barCodeType_ == bcFIM))
        return ShowBarCodeMessage(EngineText(kTextAutoSizeFixed));
    TppCustomComponent::SetAutoSize(value);
}

void TppCustomBarCode::SetAutoSizeFont(bool value) {
    // UPC and EAN types keep the font auto-sized.
    if (!IsReadingOrLoading() && !value && reportengine::barcode::IsUpcOrEan(barCodeType_))
        return ShowBarCodeMessage(EngineText(kTextAutoSizeFont));
    autoSizeFont_ = value;
}

void TppCustomBarCode::SetBarCodeType(TppBarCodeType value) {
    if (IsReadingOrLoading()) {
        barCodeType_ = value;
        return;
    }
    if (value == barCodeType_) return;
    // BeginUpdate and EndUpdate bracket the changes so that SizeChanged runs once, with every
    // default in place.
    BeginUpdate();
    barCodeType_ = value;
    // A new type replaces the data with that type's sample and marks the code as valid, without
    // checking it.
    data_ = GetSampleData();
    codeOK_ = true;
    if (value == bcPostnet || value == bcFIM) {
        TppCustomComponent::SetAutoSize(true);
        printHumanReadable_ = false;
    }
    if (reportengine::barcode::IsUpcOrEan(value)) autoSizeFont_ = true;
    if (value == bcCode128) autoEncode_ = true;
    // Default bar width per type, in inches. For example, a UPC type uses 0.013 × 25400 = 330.2
    // before RoundLength.
    double inches = 0.01;
    switch (value) {
        case bcInt2of5: inches = 0.015; break;
        case bcPostnet: inches = 0.02; break;
        case bcFIM: inches = 0.031; break;
        case bcUPC_A:
        case bcUPC_E:
        case bcEAN_13:
        case bcEAN_8: inches = 0.013; break;
        default: break;
    }
    mmBarWidth_ = InchesToMM(inches);
    EndUpdate();
    PropertyChange();
}

void TppCustomBarCode::SetBarColor(quint32 value) {
    barColor_ = value;
    // Bar colour and font colour are kept equal; FontChanged copies any change in the other
    // direction.
    if (Font()->Color() != value) Font()->SetColor(value);
    PropertyChange();
}

void TppCustomBarCode::SetBarWidth(float value) {
    // The value is in the report's unit and is converted to thousandths of a millimetre before the
    // limits are tested.
    const qint32 width = ToMMThousandths(value, reportengine::kHorizontal);
    if (IsReadingOrLoading()) {
        mmBarWidth_ = width;
        return;
    }
    if (width == mmBarWidth_) return;
    // The limits shown in the report's unit.
    const float unitsPerInch = FromMMThousandths(kRatioScale, reportengine::kHorizontal);
    QString message;
    // For example, a width of 50 gives 50 / 25400 ≈ 0.00197 inch, which is below the minimum, so
    // the minimum message is shown and the width stays as it was.
    if (!(width / kBarCodeMMPerInch >= kMinBarWidthInches))
        message = EngineTextFormat(kTextBarWidthMin, {QString::number(kMinBarWidthInches * unitsPerInch, 'g', 6)});
    else if (width / kBarCodeMMPerInch > kMaxBarWidthInches)
        message = EngineTextFormat(kTextBarWidthMax, {QString::number(kMaxBarWidthInches * unitsPerInch, 'g', 6)});
    if (!message.isEmpty()) return ShowBarCodeMessage(message);
    mmBarWidth_ = width;
    Changed();
}

void TppCustomBarCode::SetBearerBars(bool value) {
    // Bearer bars can be turned on only for Interleaved 2 of 5; turning them off is always
    // accepted.
    if (!IsReadingOrLoading() && value && barCodeType_ != bcInt2of5)
        return ShowBarCodeMessage(EngineText(kTextBearerBars));
    bearerBars_ = value;
}

void TppCustomBarCode::SetCalcCheckDigit(bool value) {
    calcCheckDigit_ = value;
    if (IsReadingOrLoading()) return;
    // The check digit changes what counts as valid, so the current data is checked again, with a
    // message on failure.
    codeOK_ = CheckData(data_);
    Changed();
}

void TppCustomBarCode::SetData(const QString& value) {
    if (IsReadingOrLoading()) {
        data_ = value;
        return;
    }
    if (value == data_) return;
    data_ = value;
    codeOK_ = CheckData(data_);
    SizeChanged();
    // A data-aware bar code gets its data from the pipeline through ReloadData, so no property
    // change is announced for it.
    if (!IsDataAware()) PropertyChange();
}

void TppCustomBarCode::SetOrientation(TppBarCodeOrientation value) {
    orientation_ = value;
    if (IsReadingOrLoading()) return;
    PropertyChange();
    SizeChanged();
}

void TppCustomBarCode::SetPrintHumanReadable(bool value) {
    printHumanReadable_ = value;
    if (IsReadingOrLoading()) return;
    PropertyChange();
    SizeChanged();
}

void TppCustomBarCode::SetWideBarRatio(float value) {
    // Zero, negative, NaN and infinite ratios are ignored without a message.
    if (!(value > 0) || !std::isfinite(value)) return;
    const qint32 scaled = reportengine::RoundLength(double(value) * kRatioScale);
    if (scaled != mmWideBarRatio_) mmWideBarRatio_ = scaled;
}

QString TppCustomBarCode::GetDescription() { return EngineText(kTextDescription); }

void TppCustomBarCode::FontChanged() {
    // Keeps the bar colour in step with a font colour changed from outside.
    if (Font()->Color() != barColor_) barColor_ = Font()->Color();
    SizeChanged();
}

void TppCustomBarCode::SizeChanged() {
    // Skips reentry from SetBounds, open updates, loading and fixed-size codes.
    if (sizing_ || updateCount_ > 0 || IsReadingOrLoading() || !AutoSize()) return;
    sizing_ = true;
    // The draw command measures from the origin, so PrintPosition is moved there for the call and
    // restored afterwards, both on the normal path and before an exception is rethrown.
    const reportengine::Rect printPosition = PrintPosition;
    try {
        // Created on first need and kept for later sizing.
        if (!drawCommand_) drawCommand_.reset(new TppDrawBarCode(nullptr));
        PrintPosition = {0, 0, mmWidth(), mmHeight()};
        PropertiesToDrawCommand(drawCommand_.get());
        // The bounds are adopted only for a valid code with a positive size; otherwise the
        // component keeps its size.
        if (drawCommand_->CodeOK && drawCommand_->Width > 0 && drawCommand_->Height > 0)
            SetBounds(mmLeft(), mmTop(), drawCommand_->Width, drawCommand_->Height);
    } catch (...) {
        PrintPosition = printPosition;
        sizing_ = false;
        throw;
    }
    PrintPosition = printPosition;
    sizing_ = false;
}

void TppCustomBarCode::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomComponent::PropertiesToDrawCommand(aDrawCommand);
    auto* command = dynamic_cast<TppDrawBarCode*>(aDrawCommand);
    // Any other kind of command receives only the base properties.
    if (!command) return;
    command->Left = PrintPosition.Left;
    command->Top = PrintPosition.Top;
    // Width and height come from PrintPosition; SizeChanged sets it to the current size at the
    // origin.
    command->Width = PrintPosition.Right - PrintPosition.Left;
    command->Height = PrintPosition.Bottom - PrintPosition.Top;
    command->Alignment = Alignment();
    command->AddOnCode = addOnCode_;
    command->AutoEncode = autoEncode_;
    command->AutoSize = AutoSize();
    command->AutoSizeFont = autoSizeFont_;
    command->BarCodeType = barCodeType_;
    command->BarColor = barColor_;
    command->BarWidth = mmBarWidth_;
    command->BearerBars = bearerBars_;
    command->CalcCheckDigit = calcCheckDigit_;
    command->Color = Color();
    command->Data = GetData();
    // Checked silently: the setter that changed the data has told the user already.
    command->CodeOK = CheckData(command->Data, false);
    command->SetFont(Font());
    command->Orientation = orientation_;
    command->PrintHumanReadable = printHumanReadable_;
    command->Transparent = Transparent();
    command->WideBarRatio = WideBarRatio();
    // A report that generates many records tells nobody of each symbol it cannot encode.
    command->SetPrinting(IsReportPrinting());
    // The printing flag is set for CalcSize only and cleared again right after it.
    command->CalcSize(GetPrinter());
    command->SetPrinting(false);
}

void TppCustomBarCode::DefineProperties(reportengine::Filer& filer) {
    TppCustomComponent::DefineProperties(filer);
    const auto* ancestor = dynamic_cast<const TppCustomBarCode*>(filer.Ancestor());
    // Lengths are written as integers and read as either integers or rounded floats. Each is
    // written when there is no ancestor or when the ancestor's value differs.
    const auto define = [&filer](const char* name, qint32 value, std::optional<qint32> ancestorValue,
                                 std::function<void(qint32)> store) {
        filer.DefineProperty(
            QLatin1String(name), [store](reportengine::ComponentReader& reader) { store(ReadRounded(reader)); },
            [value](reportengine::ComponentWriter& writer) { writer.WriteInteger(value); },
            !ancestorValue || *ancestorValue != value);
    };
    define("mmBarWidth", mmBarWidth_, ancestor ? std::optional<qint32>(ancestor->mmBarWidth_) : std::nullopt,
           [this](qint32 value) { mmBarWidth_ = value; });
    define("mmWideBarRatio", mmWideBarRatio_,
           ancestor ? std::optional<qint32>(ancestor->mmWideBarRatio_) : std::nullopt,
           [this](qint32 value) { mmWideBarRatio_ = value; });
}

// ---- TppBarCode

const EngineClass& TppBarCode::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppBarCode"), &TppCustomBarCode::StaticClass());
        // Only the concrete classes are creatable. The plain bar code adds Data as a stored
        // property.
        reportengine::ClassBuilder<TppBarCode>(info).Creatable().Property(QStringLiteral("Data"), &TppBarCode::Data,
                                                                          &TppBarCode::SetData);
        return info;
    }();
    return cls;
}

TppBarCode::TppBarCode(EngineComponent* owner) : TppCustomBarCode(owner) {}

TppBarCode::~TppBarCode() = default;

// ---- TppDBBarCode

const EngineClass& TppDBBarCode::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDBBarCode"), &TppCustomBarCode::StaticClass());
        reportengine::ClassBuilder<TppDBBarCode>(info)
            .Creatable()
            .Property(QStringLiteral("DataField"), &TppDBBarCode::DataField, &TppDBBarCode::SetDataField)
            .Property(QStringLiteral("DataPipeline"), &TppDBBarCode::DataPipeline, &TppDBBarCode::SetDataPipeline);
        return info;
    }();
    return cls;
}

TppDBBarCode::TppDBBarCode(EngineComponent* owner) : TppCustomBarCode(owner) {}

TppDBBarCode::~TppDBBarCode() = default;

QString TppDBBarCode::GetData() {
    // Without available data, design time shows the sample, while printing gives empty data.
    if (!IsDataAvailable()) return IsReportPrinting() ? QString() : GetSampleData();
    TppDataPipeline* pipeline = DataPipeline();
    TppDataType type = dtString;
    try {
        // If the field type cannot be found, the value is formatted as a string.
        type = pipeline->GetFieldDataType(DataField());
    } catch (...) {
        type = dtString;
    }
    try {
        const QVariant value = pipeline->GetFieldValue(DataField());
        // A null field value prints as no data.
        if (value.isNull()) return {};
        return FormatDisplayValue(QString(), type, value);
    } catch (const Exception&) {
        // A value the field cannot give or the format cannot show prints as no data.
        return {};
    }
}

void TppDBBarCode::ReloadData() {
    // Reloads only at design time; SetData then checks the new data and resizes.
    if (IsReadingOrLoading() || IsReportPrinting()) return;
    SetData(GetData());
}

void TppDBBarCode::SetDataField(const QString& value) {
    // A new field or caption can change the data, so it is read again.
    TppCustomBarCode::SetDataField(value);
    ReloadData();
}

void TppDBBarCode::SetCaption(const QString& value) {
    TppCustomBarCode::SetCaption(value);
    ReloadData();
}
