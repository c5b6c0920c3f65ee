// TppCustomText and TppLabel: the text, its save marks, AutoSize and the draw text.
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"

#include <algorithm>
#include <limits>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::kHorizontal;
using reportengine::kVertical;

namespace {

// A static object whose constructor registers TppLabel's class during static initialisation and
// whose destructor unregisters it during static destruction, so the class is known to the engine
// for as long as the program's statics live.
struct LabelClassRegistration {
    LabelClassRegistration() { reportengine::RegisterClass(TppLabel::StaticClass()); }
    ~LabelClassRegistration() { reportengine::UnregisterClass(TppLabel::StaticClass()); }
};
const LabelClassRegistration labelClassRegistration;

// A paragraph broken between its words so that each line fits the width where it can; a word wider than the
// width stands alone on its line, unbroken.
QStringList BreakBetweenWords(const reportengine::TextCanvas& canvas, const QString& paragraph, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : paragraph.split(QLatin1Char(' '))) {
        // The first word of a line is taken without a leading space, so a line never starts with
        // one.
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The first word of a line is always accepted, whatever its width. This is what leaves a
        // word wider than the width alone and unbroken. For example, with words of 40 pixels, a
        // space of 5 and a width of 100, "aa bb" measures 85 and fits, while "aa bb cc" measures
        // 130, so "cc" starts a new line.
        if (!line.isEmpty() && TppPlainText::GetTabbedTextWidth(canvas, candidate, {}) > width) {
            lines.append(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    // The line being built is always appended, so an empty paragraph yields one empty line, which
    // AdjustBounds counts as a row.
    lines.append(line);
    return lines;
}

}  // namespace

// ---- TppCustomText

const EngineClass& TppCustomText::StaticClass() {
    // The class description is built once, the first time it is asked for. Its parent is
    // TppCustomComponent's class, and the properties are registered in the order written here.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCustomText"), &TppCustomComponent::StaticClass());
        reportengine::ClassBuilder<TppCustomText>(info)
            .Property(QStringLiteral("AutoSize"), &TppCustomText::AutoSize, &TppCustomText::SetAutoSize)
            .Property(QStringLiteral("CharWrap"), &TppCustomText::CharWrap, &TppCustomText::SetCharWrap)
            .Property(QStringLiteral("Color"), &TppCustomText::Color, &TppCustomText::SetColor)
            .Property(QStringLiteral("Font"), &TppCustomText::Font, &TppCustomText::SetFont)
            .Property(QStringLiteral("ReprintOnOverFlow"), &TppCustomText::ReprintOnOverFlow,
                      &TppCustomText::SetReprintOnOverFlow)
            .Property(QStringLiteral("Save"), &TppCustomText::Save, &TppCustomText::SetSave)
            .Property(QStringLiteral("SaveLength"), &TppCustomText::SaveLength, &TppCustomText::SetSaveLength)
            .Property(QStringLiteral("SaveOrder"), &TppCustomText::SaveOrder, &TppCustomText::SetSaveOrder)
            .Property(QStringLiteral("ShiftWithParent"), &TppCustomText::ShiftWithParent,
                      &TppCustomText::SetShiftWithParent)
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
    // StoreAutoSize turns measuring off around the setter, so AdjustBounds cannot run through
    // SizeChanged before the draw command class is set. Measuring is switched on last.
    StoreAutoSize(true);
    SetColor(0xFFFFFF);
    SetDrawCommandClass(&TppDrawText::StaticClass());
    measures_ = true;
}

TppCustomText::~TppCustomText() = default;

QString TppCustomText::GetText() {
    QString text = ComputeText();
    // While reading or loading, the computed text is returned as is; neither OnGetText nor any
    // listener sees it.
    if (IsReadingOrLoading()) return text;
    if (OnGetText) OnGetText(this, text);
    // Asked for every text of every record: the parameters only when someone listens.
    if (!Broadcasts(reportengine::kEventGetText)) return text;
    TraParamList params;
    // A single string parameter named "Text" is pointed at the local text before the broadcast.
    // That same local is what gets returned afterwards.
    params.AddParam(QStringLiteral("Text"), reportengine::DataCode::String, nullptr, QString(), false, true);
    params.SetParamPointer(0, text);
    BroadcastEvent(this, reportengine::kEventGetText, &params);
    return text;
}

// For example, a user name "Label1" and the caption "Total" give "Label1: Total".
QString TppCustomText::GetDescription() { return GetUserName() + QStringLiteral(": ") + Caption(); }

void TppCustomText::SetCharWrap(bool value) {
    // This is ignored while the report prints. There is no equality test, so setting the same
    // value still raises PropertyChange and LayoutChanged.
    if (IsReportPrinting()) return;
    charWrap_ = value;
    PropertyChange();
    LayoutChanged();
}

void TppCustomText::SetDisplayFormat(const QString& value) {
    if (displayFormat_ == value) return;
    // The display format changes only the property, not the layout.
    displayFormat_ = value;
    PropertyChange();
}

void TppCustomText::SetSave(bool value) {
    if (save_ == value) return;
    save_ = value;
    // While reading, only the flag is stored and the band's save list is left untouched. SaveOrder
    // answers the streamed saveOrder_ until reading ends.
    if (ComponentState() & reportengine::csReading) return;
    if (TppBand* band = Band()) {
        if (value) band->AddSave(this);
        else band->RemoveSave(this);
    }
    // LayoutChanged runs even when the text has no band.
    LayoutChanged();
}

int TppCustomText::SaveOrder() const {
    // While reading, the value given to SetSaveOrder by the stream is answered. Otherwise it is
    // the text's index in its band's save list, or -1 when the text is not saved or has no band.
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
    // Any value with bit 0x8000 set is taken as 0.
    if (value & 0x8000) value = 0;
    const int count = band->GetSaveCount();
    // The index is clamped to the last save. For example, with 3 saves, 7 becomes 2; with no
    // saves, the value is left as it is.
    if (count > 0 && value >= count) value = count - 1;
    if (band->IndexOfSave(this) != value) {
        // The text is removed before it is inserted, so the list never holds it twice; inserting
        // at count - 1 puts it last.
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
    // This measures only while measures_ is set, which StoreAutoSize clears around its setter.
    if (measures_) AdjustBounds();
}

void TppCustomText::StoreAutoSize(bool value) {
    // The previous flag is restored rather than set to true, so a call made while measuring is off
    // leaves it off.
    const bool measures = measures_;
    measures_ = false;
    SetAutoSize(value);
    measures_ = measures;
}

void TppCustomText::AdjustBounds() {
    // Nothing is measured while reading or printing, or when a fixed-size text wraps words. A
    // fixed-size text without WordWrap gets only its height set; an AutoSize text gets its width,
    // height and left edge set.
    if ((ComponentState() & reportengine::csReading) || IsReportPrinting() || (!AutoSize() && WordWrap())) return;
    const reportengine::PrinterResolution* printer = GetPrinter();
    const std::unique_ptr<reportengine::TextCanvas> canvas = reportengine::CreateMeasuringCanvas(printer);
    canvas->SetFont(Font()->ToDrawFont());
    // Lines as the caption's own breaks give them and, with WordWrap, breaks between words within the width.
    const QStringList paragraphs = QString(GetCaption())
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                       .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                       .split(QLatin1Char('\n'));
    QStringList lines;
    // The current width, in printer pixels, is the width that words are broken within.
    const int widthPixels = int(ConvertFromMMThousandths(mmWidth(), utPrinterPixels, kHorizontal, canvas.get()));
    for (const QString& paragraph : paragraphs) {
        if (WordWrap()) lines += BreakBetweenWords(*canvas, paragraph, widthPixels);
        else lines.append(paragraph);
    }
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, TppPlainText::GetTabbedTextWidth(*canvas, line, {}));
    // The row count is at least 1.
    const int rows = std::max(1, int(lines.size()));
    const qint32 width = ConvertToMMThousandths(utPrinterPixels, kHorizontal, canvas.get(), float(widest));
    // For example, 3 lines with a font height of 50 pixels give 150 pixels, converted back to
    // thousandths of a millimetre.
    const qint32 height =
        ConvertToMMThousandths(utPrinterPixels, kVertical, canvas.get(), float(rows * canvas->FontHeight()));
    if (!AutoSize()) {
        // Without AutoSize, the left edge, top and width stay as they are; only the height follows
        // the lines.
        SetBounds(mmLeft(), mmTop(), mmWidth(), height);
        return;
    }
    qint32 left = mmLeft();
    switch (Alignment()) {
        case taLeftJustify: break;
        // The right edge is kept. For example, a width of 20000 shrinking to 15000 moves the left
        // edge by 5000; centred text would move it by 2500.
        case taRightJustify: left += mmWidth() - width; break;
        case taCenter: left += (mmWidth() - width) / 2; break;
        // Any other alignment raises EDesignError, and the bounds are left unchanged.
        default: throw EDesignError(QStringLiteral("TppCustomText.AdjustBounds: Unknown alignment type."));
    }
    SetBounds(left, mmTop(), width, height);
}

void TppCustomText::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    // The base class fills its part first; a command that is not a TppDrawText receives nothing
    // more.
    TppCustomComponent::PropertiesToDrawCommand(aDrawCommand);
    auto* text = dynamic_cast<TppDrawText*>(aDrawCommand);
    if (!text) return;
    text->SetAlignment(Alignment());
    text->AutoSize = AutoSize();
    text->Color = Color();
    text->ForceJustifyLastLine = ForceJustifyLastLine();
    // The position and size come from the PrintPosition rectangle, not from the design bounds.
    text->Left = PrintPosition.Left;
    text->Top = PrintPosition.Top;
    text->Width = PrintPosition.Right - PrintPosition.Left;
    text->Height = PrintPosition.Bottom - PrintPosition.Top;
    // GetText runs here, so OnGetText and the GetText broadcast fire for each draw command that is
    // made.
    text->Text = GetText();
    text->SetTextAlignment(TextAlignment());
    text->Transparent = Transparent();
    text->WordWrap = WordWrap();
    text->Font = Font()->ToDrawFont();
    if (WordWrap()) {
        int position = 0;
        // The text is wrapped ahead of drawing into WrappedText, within PrintPosition and with the
        // CharWrap setting and the printer's measures, starting from position 0.
        TppPlainText::WordWrap(text->Text, PrintPosition, text->TextAlignment(), text->AutoSize, text->Font, charWrap_,
                               0, nullptr, GetPrinter(), position, text->WrappedText());
    }
    // BandSave is true only when the text has a band and that band saves.
    text->BandSave = Band() && Band()->Save();
    // The band print that made the text: a text file device puts the texts of one print on one line.
    if (const auto* report = GetReport() ? GetReport()->LinkedReport() : nullptr)
        text->BandSaveNo = report->GetReportBandCount();
    text->ComponentSave = save_;
    // This is -1 when the text is not saved.
    text->ComponentSaveNo = SaveOrder();
    text->SaveLength = saveLength_;
    text->TextComponent = this;
}

// ---- TppLabel

const EngineClass& TppLabel::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppLabel"), &TppCustomText::StaticClass());
        // Only TppLabel is marked creatable. It adds Caption, read through a lambda, to the
        // properties inherited from TppCustomText.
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
    // Nothing follows while reading, or while loading unless the component is being pasted.
    if (ComponentState() & reportengine::csReading) return;
    if ((ComponentState() & reportengine::csLoading) && !(DesignState() & reportengine::kDesignPasting)) return;
    // The caption follows the name only while it still equals the old name. For example, with the
    // name "Label1" and the caption "Label1", renaming to "Total" sets the caption to "Total"; a
    // caption the user changed is kept.
    if (GetUserName() != old && Caption() == old) SetCaption(GetUserName());
}

QString TppLabel::GetDefaultPropHint() { return EngineText(119); }
