// TppCustomMemo and TppMemo.
#include "reportengine/core/ppMemo.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppRTTI.h"

#include <cmath>
#include <cstring>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::kVertical;

namespace {

struct MemoClassRegistration {
    MemoClassRegistration() { reportengine::RegisterClass(TppMemo::StaticClass()); }
    ~MemoClassRegistration() { reportengine::UnregisterClass(TppMemo::StaticClass()); }
};
const MemoClassRegistration memoClassRegistration;

constexpr int kMemoRecordSize = 16;
constexpr int kDefaultMemoWidthPixels = 185;
constexpr int kDefaultMemoHeightPixels = 89;

// Byte offsets in the memo's page record.
enum MemoRecordOffset : int {
    kMemoDrawComponent = 0,
    kMemoKeptTogether = 2,
    kMemoOverFlow = 8,
    kMemoCharacterPosition = 12
};

}  // namespace

const EngineClass& TppCustomMemo::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCustomMemo"), &TppCustomComponent::StaticClass());
        reportengine::ClassBuilder<TppCustomMemo>(info)
            .Property(QStringLiteral("CharWrap"), &TppCustomMemo::CharWrap, &TppCustomMemo::SetCharWrap)
            .Property(QStringLiteral("KeepTogether"), &TppCustomMemo::KeepTogether, &TppCustomMemo::SetKeepTogether)
            .Property(QStringLiteral("mmLeading"), &TppCustomMemo::mmLeading, &TppCustomMemo::SetmmLeading)
            .Property(QStringLiteral("Stretch"), &TppCustomMemo::Stretch, &TppCustomMemo::SetStretch);
        return info;
    }();
    return cls;
}

TppCustomMemo::TppCustomMemo(EngineComponent* owner) : TppCustomComponent(owner) {
    SetCacheRecordSize(kMemoRecordSize);
    SetDrawCommandClass(&TppDrawText::StaticClass());
    SetspWidth(kDefaultMemoWidthPixels);
    SetspHeight(kDefaultMemoHeightPixels);
}

TppCustomMemo::~TppCustomMemo() = default;

// ---- the text

TStrings& TppCustomMemo::GetLines() { return lines_; }

void TppCustomMemo::SetLines(const TStrings& value) {
    lines_.Assign(value);
    LinesChanged();
}

void TppCustomMemo::LinesChanged() { text_ = lines_.ToStringList().join(TppTextMarkups::LineBreak()); }

QString TppCustomMemo::GetText() {
    GetLines();
    return text_;
}

void TppCustomMemo::SetText(const QString& value) {
    lines_.SetText(value);
    LinesChanged();
}

void TppCustomMemo::SetCharWrap(bool value) {
    if (IsReportPrinting()) return;
    charWrap_ = value;
    LayoutChanged();
}

void TppCustomMemo::SetLeading(float value) {
    if (ComponentState() & reportengine::csReading) mmLeading_ = qint32(std::nearbyint(value));
    else SetmmLeading(ToMMThousandths(value, kVertical));
}

void TppCustomMemo::SetmmLeading(qint32 value) {
    mmLeading_ = value;
    LayoutChanged();
}

TStrings& TppCustomMemo::GetTabStopPositions() {
    if (IsReadingOrLoading() || (ComponentState() & reportengine::csWriting)) return tabStopPositions_;
    tabStopsInUnits_.Clear();
    for (int i = 0; i < tabStopPositions_.Count(); ++i) {
        bool number = false;
        const int value = tabStopPositions_.Get(i).trimmed().toInt(&number);
        tabStopsInUnits_.Add(number ? QString::number(FromMMThousandths(value, reportengine::kHorizontal))
                                    : tabStopPositions_.Get(i));
    }
    return tabStopsInUnits_;
}

void TppCustomMemo::SetTabStopPositions(const TStrings& value) {
    tabStopPositions_.Assign(value);
    if (!IsReadingOrLoading()) {
        for (int i = 0; i < tabStopPositions_.Count(); ++i) {
            bool number = false;
            const float position = tabStopPositions_.Get(i).trimmed().toFloat(&number);
            if (number) tabStopPositions_.Put(i, QString::number(ToMMThousandths(position, reportengine::kHorizontal)));
        }
    }
    LayoutChanged();
}

// ---- stretching

void TppCustomMemo::SetStretch(bool value) {
    stretch_ = value;
    if (IsReadingOrLoading() || !value) return;
    SetReprintOnOverFlow(false);
    SetShiftWithParent(false);
    SetStretchWithParent(false);
    if (Band() && !Region() && Band()->PrintHeight() == phStatic) Band()->SetPrintHeight(phDynamic);
}

bool TppCustomMemo::InDynamicBand() const { return ContainerState().Dynamic; }

bool TppCustomMemo::NeedsKeepTogether() const { return keepTogether_ && !keptTogether_ && ContainerState().HasContent; }

void TppCustomMemo::Print() {
    const reportengine::ContainerGeneration container = ContainerState();
    if (ReprintOnOverFlow() && container.OverFlow) MarkForReprint();
    DoOnPrint();
    const bool drawn = DrawComponent() && Visible();
    const bool stretches = stretch_ && container.Dynamic;
    const qint32 left = container.OriginLeft + (drawn ? mmLeft() : 0);
    qint32 top = container.OriginTop + mmTop();
    if (container.PartialGeneration) top -= container.PartialAdjustment;
    else if (OverFlow()) top = container.CurrentPosition + mmOverFlowOffset_;
    else top = ShiftedTop(container, top);
    pageBottom_ = container.PageBottom;
    const qint32 height = !drawn || stretches ? 0 : mmHeight();
    PrintPosition = {left, top, left + mmWidth(), stretches ? pageBottom_ : top + height};
    if (drawn && top + height > pageBottom_ + 1) {
        SetOutOfSpace(true);
        return;
    }
    if (drawn) {
        if (!stretches) SetSpaceUsed(height);
        PrintContent();
    }
    PrintPosition.Bottom = top + SpaceUsed();
    if (!OverFlow()) SetGenerationComplete(true);
}

void TppCustomMemo::WrapText() {
    TppPlainText::WordWrap(GetText(), PrintPosition, TextAlignment(), false, Font()->ToDrawFont(), charWrap_,
                           mmLeading_, &tabStopPositions_, GetPrinter(), characterPosition_, printLines_);
}

void TppCustomMemo::PrintContent() {
    if (!(stretch_ && InDynamicBand())) {
        // A fixed memo shows what fits its height; the rest is cut.
        characterPosition_ = 0;
        WrapText();
        SetSpaceUsed(mmHeight());
        SetOverFlow(false);
        return;
    }
    const int length = int(GetText().size());
    const int start = characterPosition_;
    WrapText();
    int lineHeight = 0;
    TppPlainText::CalcLinesThatFit(Font()->ToDrawFont(), mmLeading_, 0, GetPrinter(), lineHeight);
    const int lines = printLines_.Count();
    if (characterPosition_ >= length || characterPosition_ == -1) {
        SetOverFlow(false);
        if (lines > 0) SetSpaceUsed(lines * lineHeight);
        characterPosition_ = 0;
        keptTogether_ = false;
        return;
    }
    if (lines == 0) {
        // Nothing fitted: the next page goes on where this one would have, not again from the text's beginning.
        characterPosition_ = start;
        if (!ContainerState().HasContent) {
            // Not even an empty page takes a line: the rest can never print, and would end no page run.
            SetOverFlow(false);
            characterPosition_ = 0;
            keptTogether_ = false;
            return;
        }
    }
    SetOverFlow(true);
    SetSpaceUsed(lines * lineHeight);
    if (NeedsKeepTogether()) {
        SetSpaceUsed(0);
        keptTogether_ = true;
        characterPosition_ = start;
        printLines_.Clear();
    }
}

void TppCustomMemo::ResetOverFlow() {
    TppCustomComponent::ResetOverFlow();
    characterPosition_ = 0;
    keptTogether_ = false;
}

void TppCustomMemo::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomComponent::PropertiesToDrawCommand(aDrawCommand);
    auto* text = dynamic_cast<TppDrawText*>(aDrawCommand);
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
    text->SetWrappedText(printLines_);
}

void TppCustomMemo::FillRecord(quint8* record) const {
    record[kMemoDrawComponent] = DrawComponent();
    record[kMemoKeptTogether] = keptTogether_;
    record[kMemoOverFlow] = OverFlow();
    const qint32 position = characterPosition_;
    std::memcpy(record + kMemoCharacterPosition, &position, sizeof position);
}

void TppCustomMemo::TakeRecord(const quint8* record) {
    SetDrawComponent(record[kMemoDrawComponent] != 0);
    keptTogether_ = record[kMemoKeptTogether] != 0;
    SetOverFlow(record[kMemoOverFlow] != 0);
    qint32 position = 0;
    std::memcpy(&position, record + kMemoCharacterPosition, sizeof position);
    characterPosition_ = position;
}

void TppCustomMemo::SaveToCache(int aPageNo) {
    quint8 record[kMemoRecordSize] = {};
    FillRecord(record);
    SaveState(aPageNo, record);
}

void TppCustomMemo::RestoreFromCache(int aPageNo) {
    quint8 record[kMemoRecordSize] = {};
    if (RestoreState(aPageNo, record) != 0) TakeRecord(record);
}

// ---- TppMemo

const EngineClass& TppMemo::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppMemo"), &TppCustomMemo::StaticClass());
        reportengine::ClassBuilder<TppMemo>(info).Creatable();
        return info;
    }();
    return cls;
}

TppMemo::TppMemo(EngineComponent* owner) : TppCustomMemo(owner) {
    SetDefaultProp(QStringLiteral("Caption"), reportengine::kPropEditNone);
}

TppMemo::~TppMemo() = default;

void TppMemo::LinesChanged() {
    TppCustomMemo::LinesChanged();
    PropertyChange();
    LayoutChanged();
}
