// TppCustomMemo and TppMemo.
#include "reportengine/core/ppMemo.h"

#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppUtils.h"
#include "reportengine/core/ppUtilsReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::kVertical;

namespace {

// The static object below registers TppMemo with the engine's class list when this unit's statics
// are built. It unregisters the class when they are destroyed.
struct MemoClassRegistration {
    MemoClassRegistration() { reportengine::RegisterClass(TppMemo::StaticClass()); }
    ~MemoClassRegistration() { reportengine::UnregisterClass(TppMemo::StaticClass()); }
};
const MemoClassRegistration memoClassRegistration;

// Size of the memo's per-page cache record. The character position takes its last four bytes, 12
// to 15.
constexpr int kMemoRecordSize = 16;
// Older definitions held Leading in screen pixels.
constexpr int kVersionLeadingInThousandths = 3000;
// Where the memo keeps the character position in its page record, behind the stretchable's bytes.
constexpr int kMemoCharacterPosition = 12;

}  // namespace

// Built once, on the first call. TabStopPositions is streamed through streamedTabStops_, so the
// stream holds the stored thousandths-of-a-millimetre values, not the report-unit copy that
// GetTabStopPositions hands out.
const EngineClass& TppCustomMemo::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCustomMemo"), &TppStretchable::StaticClass());
        reportengine::ClassBuilder<TppCustomMemo>(info)
            .Property(QStringLiteral("CharWrap"), &TppCustomMemo::CharWrap, &TppCustomMemo::SetCharWrap)
            .Property(QStringLiteral("Color"), &TppCustomMemo::Color, &TppCustomMemo::SetColor)
            .Property(QStringLiteral("ForceJustifyLastLine"), &TppCustomMemo::ForceJustifyLastLine,
                      &TppCustomMemo::SetForceJustifyLastLine)
            .Property(QStringLiteral("KeepTogether"), &TppCustomMemo::KeepTogether, &TppCustomMemo::SetKeepTogether)
            .Property(QStringLiteral("ReprintOnOverFlow"), &TppCustomMemo::ReprintOnOverFlow,
                      &TppCustomMemo::SetReprintOnOverFlow)
            .Property(QStringLiteral("ShiftRelativeTo"), &TppCustomMemo::ShiftRelativeTo,
                      &TppCustomMemo::SetShiftRelativeTo)
            .Property(QStringLiteral("ShiftWithParent"), &TppCustomMemo::ShiftWithParent,
                      &TppCustomMemo::SetShiftWithParent)
            .Property(QStringLiteral("Stretch"), &TppCustomMemo::Stretch, &TppCustomMemo::SetStretch)
            .Property(QStringLiteral("TabStopPositions"),
                      [](const TppCustomMemo& memo) { return &memo.streamedTabStops_; })
            .EnumProperty(QStringLiteral("TextAlignment"),
                          reportengine::EngineEnumType<TppTextAlignment>("TppTextAlignment"),
                          &TppCustomMemo::TextAlignment, &TppCustomMemo::SetTextAlignment)
            .Property(QStringLiteral("Transparent"), &TppCustomMemo::Transparent, &TppCustomMemo::SetTransparent)
            .Property(QStringLiteral("Visible"), &TppCustomMemo::Visible, &TppCustomMemo::SetVisible);
        return info;
    }();
    return cls;
}

// Each streamed wrapper calls back after a stream read. Lines rebuild the text block through the
// virtual LinesChanged, and tab stops only redo the layout. The print lines object notifies
// nothing.
TppCustomMemo::TppCustomMemo(EngineComponent* owner)
    : TppStretchable(owner),
      streamedLines_(lines_, [this] { LinesChanged(); }),
      streamedTabStops_(tabStopPositions_, [this] { LayoutChanged(); }),
      printLinesObject_(printLines_, [] {}) {
    // The cache record must hold the character position at kMemoCharacterPosition, which is why
    // its size is 16.
    SetCacheRecordSize(kMemoRecordSize);
    SetDrawCommandClass(&TppDrawText::StaticClass());
}

TppCustomMemo::~TppCustomMemo() = default;

// ---- streaming

const EngineClass& reportengine::MemoStrings::StaticClass() {
    static const EngineClass cls(QStringLiteral("TStrings"), &EnginePersistent::StaticClass());
    return cls;
}

// The strings are captured when this runs, and the writer writes that captured list. The last
// argument decides whether the value is written at all: the list is written when it differs from
// the ancestor's, or, with no ancestor, when it is non-empty.
void reportengine::MemoStrings::DefineProperties(Filer& filer) {
    const auto* ancestor = dynamic_cast<const MemoStrings*>(filer.Ancestor());
    const QStringList strings = strings_.ToStringList();
    filer.DefineProperty(
        QStringLiteral("Strings"),
        [this](ComponentReader& reader) {
            // Anything but a list raises through InvalidValue. The strings replace the current
            // ones in one call, and the read callback fires once, after the whole list is in.
            QStringList read;
            if (reader.ReadValue() != vaList) reader.InvalidValue();
            while (!reader.EndOfList()) read << reader.ReadString();
            reader.ReadListEnd();
            strings_.SetStrings(read);
            read_();
        },
        [strings](ComponentWriter& writer) {
            writer.WriteListBegin();
            for (const QString& string : strings) writer.WriteString(string);
            writer.WriteListEnd();
        },
        ancestor ? ancestor->strings_.ToStringList() != strings : !strings.isEmpty());
}

void TppCustomMemo::DefineProperties(reportengine::Filer& filer) {
    TppStretchable::DefineProperties(filer);
    const auto* ancestor = dynamic_cast<const TppCustomMemo*>(filer.Ancestor());
    // The ancestor's leading is passed as the comparison value, so an unchanged leading can be
    // left out of a descendant's stream.
    DefineLength(filer, QStringLiteral("mmLeading"), mmLeading_,
                 ancestor ? std::optional<qint32>(ancestor->mmLeading_) : std::nullopt,
                 [this](qint32 value) { mmLeading_ = value; });
    // A reader with no writer and a false write flag: "Position" is accepted from a stream but
    // never written back.
    filer.DefineProperty(
        QStringLiteral("Position"), [](reportengine::ComponentReader& reader) { ReadIntegerOrFloat(reader); }, nullptr,
        false);
}

void TppCustomMemo::ConvertVersion(int aVersion) {
    TppStretchable::ConvertVersion(aVersion);
    // Definitions older than version 3000 held leading in screen pixels. This converts that stored
    // value to thousandths of a millimetre once, after reading.
    if (aVersion < kVersionLeadingInThousandths)
        mmLeading_ = ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, float(mmLeading_));
}

// ---- the text

TStrings& TppCustomMemo::GetLines() { return lines_; }

void TppCustomMemo::SetLines(const TStrings& value) {
    lines_.Assign(value);
    LinesChanged();
}

void TppCustomMemo::LinesChanged() {
    // For example, lines "a" and "b" become "a", the line-break markup and "b", as UTF-8 bytes.
    // The stream is emptied, refilled and rewound to position 0, so readers start at the
    // beginning.
    const QByteArray block = lines_.ToStringList().join(TppTextMarkups::LineBreak()).toUtf8();
    memoStream_.Clear();
    memoStream_.WriteBuffer(block.constData(), block.size());
    memoStream_.SetPosition(0);
}

TMemoryStream& TppCustomMemo::GetMemoStream() {
    // Called for its side effect: an override of GetLines that reloads the lines can rebuild the
    // block before it is returned.
    GetLines();
    return memoStream_;
}

QString TppCustomMemo::GetMemoText() {
    const QByteArray& block = GetMemoStream().Memory();
    // An empty block gives a null QString, while GetText gives an empty, non-null one.
    return block.isEmpty() ? QString() : QString::fromUtf8(block);
}

QString TppCustomMemo::GetText() {
    GetLines();
    return QString::fromUtf8(memoStream_.Memory());
}

void TppCustomMemo::SetText(const QString& value) {
    lines_.SetText(value);
    LinesChanged();
}

void TppCustomMemo::SetCharWrap(bool value) {
    // Ignored while the report prints, so the wrap mode cannot change part way through a run.
    if (IsReportPrinting()) return;
    charWrap_ = value;
    LayoutChanged();
}

void TppCustomMemo::SetLeading(float value) {
    // While reading, the value is already in thousandths and is only rounded, so 1500.4 becomes
    // 1500. Otherwise it is converted from the report's unit and the layout is redone.
    if (ComponentState() & reportengine::csReading) mmLeading_ = qint32(std::nearbyint(value));
    else SetmmLeading(ToMMThousandths(value, kVertical));
}

void TppCustomMemo::SetmmLeading(qint32 value) {
    mmLeading_ = value;
    LayoutChanged();
}

TStrings& TppCustomMemo::GetTabStopPositions() {
    // During reading, loading or writing, the stored thousandths are returned so the stream keeps
    // millimetres. Otherwise the result is a converted copy, and editing that copy does not change
    // the stored stops.
    if (IsReadingOrLoading() || (ComponentState() & reportengine::csWriting)) return tabStopPositions_;
    tabStopsInUnits_.Assign(tabStopPositions_);
    MMThousandthsListToUnits(tabStopsInUnits_, Units(), reportengine::kHorizontal, UnitsPrinter());
    return tabStopsInUnits_;
}

void TppCustomMemo::SetTabStopPositions(const TStrings& value) {
    tabStopPositions_.Assign(value);
    // Typed in the report's units, with the user's decimal separator.
    if (!IsReadingOrLoading())
        UnitsListToMMThousandths(tabStopPositions_, Units(), reportengine::kHorizontal, UnitsPrinter());
    LayoutChanged();
}

// ---- the content step

void TppCustomMemo::WrapText(const reportengine::Rect& area) {
    // Wraps from characterPosition_ into printLines_. Afterwards the callers read
    // characterPosition_ as where the text left off, with -1 or at least the text length meaning
    // all of it fitted.
    TppPlainText::WordWrap(GetText(), area, TextAlignment(), false, Font()->ToDrawFont(), charWrap_, mmLeading_,
                           &tabStopPositions_, GetPrinter(), characterPosition_, printLines_);
}

void TppCustomMemo::PrintContent() {
    // Stretching happens only for a memo that has Stretch set and sits in a dynamic band.
    if (Stretch() && InDynamicBand()) {
        PrintStretching();
        return;
    }
    // A fixed memo shows what fits its height; the rest is cut.
    characterPosition_ = 0;
    WrapText(PrintPosition);
    SetSpaceUsed(mmHeight());
    SetOverFlow(false);
}

void TppCustomMemo::PrintStretching() {
    // The start is kept so that a page where nothing fitted, or a memo kept together, can go back
    // to it.
    const int length = int(GetText().size());
    const int start = characterPosition_;
    WrapText(PrintPosition);
    int lineHeight = 0;
    // With no space given, this only yields the height of one line at this font and leading.
    TppPlainText::CalcLinesThatFit(Font()->ToDrawFont(), mmLeading_, 0, GetPrinter(), lineHeight);
    if (printLines_.Count() == 0 && start < length && MustPlaceSomething()) {
        // Not even an empty area holds the next line: it prints clipped, so that the run goes on with the rest.
        WrapText({PrintPosition.Left, PrintPosition.Top, PrintPosition.Right,
                  PrintPosition.Top + lineHeight + lineHeight / 2});
        SetSpaceUsed(std::max(0, std::min(lineHeight, PageBottom - PrintPosition.Top)));
    } else {
        // For example, 3 lines at 4000 each use 12000.
        SetSpaceUsed(printLines_.Count() * lineHeight);
    }
    // Everything printed, so the position returns to 0 for the next print of the memo.
    if (characterPosition_ >= length || characterPosition_ == -1) {
        SetOverFlow(false);
        characterPosition_ = 0;
        SetKeptTogether(false);
        return;
    }
    // Nothing fitted: the next page goes on where this one would have, not again from the text's beginning.
    if (printLines_.Count() == 0) characterPosition_ = start;
    SetOverFlow(true);
    // Keeping together takes back this page's part: no space is used, the lines are cleared and
    // the position returns to start, so the whole text prints on a later page.
    if (NeedsKeepTogether()) {
        SetSpaceUsed(0);
        SetKeptTogether(true);
        characterPosition_ = start;
        printLines_.Clear();
    }
}

void TppCustomMemo::FontChanged() {
    TppStretchable::FontChanged();
    // Only a stretching memo's height depends on its line height, so a fixed memo keeps its
    // layout.
    if (Stretch()) LayoutChanged();
}

void TppCustomMemo::ResetOverFlow() {
    TppStretchable::ResetOverFlow();
    // A new overflow run starts from the text's beginning.
    characterPosition_ = 0;
}

void TppCustomMemo::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppStretchable::PropertiesToDrawCommand(aDrawCommand);
    auto* text = dynamic_cast<TppDrawText*>(aDrawCommand);
    // Other command kinds get only the stretchable's properties.
    if (!text) return;
    text->Left = PrintPosition.Left;
    text->Top = PrintPosition.Top;
    text->Width = PrintPosition.Right - PrintPosition.Left;
    text->Height = PrintPosition.Bottom - PrintPosition.Top;
    text->SetAlignment(Alignment());
    text->Color = Color();
    text->DataType = dtMemo;
    text->Font = Font()->ToDrawFont();
    text->SetTextAlignment(TextAlignment());
    text->ForceJustifyLastLine = ForceJustifyLastLine();
    text->IsMemo = true;
    text->Leading = mmLeading_;
    text->Transparent = Transparent();
    text->WordWrap = true;
    text->SetTabStopPositions(tabStopPositions_);
    // The already wrapped lines go to the command, so drawing shows exactly the lines that
    // PrintContent measured.
    text->SetWrappedText(printLines_);
}

void TppCustomMemo::SaveContentState(quint8* record) const {
    const qint32 position = characterPosition_;
    // Four bytes at offset 12 are written with memcpy, since the record may not be aligned.
    // RestoreContentState reads back the same bytes.
    std::memcpy(record + kMemoCharacterPosition, &position, sizeof position);
}

void TppCustomMemo::RestoreContentState(const quint8* record) {
    qint32 position = 0;
    std::memcpy(&position, record + kMemoCharacterPosition, sizeof position);
    characterPosition_ = position;
}

// ---- TppMemo

const EngineClass& TppMemo::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppMemo"), &TppCustomMemo::StaticClass());
        // A DB memo's lines come from its field; only a memo's own are kept in the stream.
        reportengine::ClassBuilder<TppMemo>(info).Creatable().Property(
            QStringLiteral("Lines"), [](const TppMemo& memo) { return memo.StreamedLines(); });
        return info;
    }();
    return cls;
}

TppMemo::TppMemo(EngineComponent* owner) : TppCustomMemo(owner) {
    // Caption is registered with kPropEditNone as its default property setting.
    SetDefaultProp(QStringLiteral("Caption"), reportengine::kPropEditNone);
}

TppMemo::~TppMemo() = default;

void TppMemo::LinesChanged() {
    // The text block is rebuilt first; then property-change and layout notices follow, in that
    // order.
    TppCustomMemo::LinesChanged();
    PropertyChange();
    LayoutChanged();
}
