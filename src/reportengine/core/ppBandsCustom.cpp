// TppCustomBand: the pass loop, the object lists, placement and the per-page record.
#include "reportengine/core/ppBandsCustom.h"

#include "reportengine/core/ppClass.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppStretchable.h"
#include "reportengine/core/ppTypesTexts.h"

#include <algorithm>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// The engine text index for the message raised when a band's print position lies at or below its
// page bottom; a full stop is appended to the text when it is raised.
constexpr qint32 kTextPrintPositionBelowPage = 415;

}  // namespace

// Registers the class with TppBand's class as its parent.
const EngineClass& TppCustomBand::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomBand"), &TppBand::StaticClass());
    return cls;
}

// The 20 bytes reach through spare2 of CacheRecord (4+4+1+1+2+4+1+1+1+1), so kindExtra lies beyond
// this size; kLongCacheRecordSize (24) also covers it.
TppCustomBand::TppCustomBand(EngineComponent* owner) : TppBand(owner) { SetCacheRecordSize(kCacheRecordSize); }

TppCustomBand::~TppCustomBand() = default;

// Null when the band has no report link, or when the link names no report.
TppCustomReport* TppCustomBand::CustomReport() const { return Report() ? Report()->LinkedReport() : nullptr; }

TppEngine* TppCustomBand::Engine() const {
    TppCustomReport* report = CustomReport();
    return report ? report->Engine() : nullptr;
}

// A snapshot for the components printing on the band. HasContent is true once the page generator
// reports content on the page or this pass has already used space.
reportengine::ContainerGeneration TppCustomBand::GetContainerGeneration() const {
    reportengine::ContainerGeneration state;
    state.OriginLeft = PrintLeft;
    state.OriginTop = PrintTop;
    state.CurrentPosition = CurrentPosition;
    state.PageBottom = PageBottom;
    state.PartialGeneration = PartialGeneration;
    state.PartialAdjustment = PartialAdjustment;
    state.SpaceUsed = SpaceUsed;
    state.DesignHeight = mmHeight();
    state.MaxStretchable = MaxStretchable;
    state.Dynamic = PrintHeight() == phDynamic;
    state.OverFlow = OverFlow;
    const TppEngine* engine = Engine();
    state.HasContent = (engine && engine->HasPageContent()) || SpaceUsed > 0;
    return state;
}

// ---- the object lists

TppComponent* TppCustomBand::CurrentObject() const {
    // The resume point indexes the compacted lists BuildObjectLists made, so either index may be
    // out of range: before the lists are built or after they shrink. Both cases give null.
    if (!Report() || !Report()->MainReportPrinting()) return nullptr;
    if (ObjectListIndex < 0 || ObjectListIndex >= static_cast<int>(objectLists_.size())) return nullptr;
    const std::vector<TppComponent*>& list = objectLists_[static_cast<size_t>(ObjectListIndex)];
    return ObjectIndex >= 0 && ObjectIndex < static_cast<int>(list.size()) ? list[static_cast<size_t>(ObjectIndex)]
                                                                           : nullptr;
}

// The resume point returns to the first component and both continuation flags clear.
// PartialAdjustment takes the band's height, the value it holds when the band is complete. The
// lists are then rebuilt from the current z-order.
void TppCustomBand::ResetObjects() {
    TppBand::ResetObjects();
    ObjectIndex = 0;
    ObjectListIndex = 0;
    OverFlow = false;
    PartialGeneration = false;
    PartialAdjustment = mmHeight();
    BuildObjectLists();
}

// Each component's ZOrder is its index among the band's objects; it later keys the print queue. A
// component is sorted by the first rule that holds: stretching stretchable, stretch-with-parent,
// shift-with-parent, else static.
void TppCustomBand::BuildObjectLists() {
    std::array<std::vector<TppComponent*>, kObjectListKinds> lists;
    for (int i = 0; i < GetObjectCount(); ++i) {
        TppComponent* component = GetObjects(i);
        component->ZOrder = i;
        // A region generates its own members, an anchor the components shifted relative to it.
        if (component->Region()) continue;
        const auto* stretchable = dynamic_cast<const TppStretchable*>(component);
        if (stretchable && stretchable->ShiftRelativeTo()) continue;
        if (stretchable && stretchable->Stretch()) lists[kStretchers].push_back(component);
        else if (component->StretchWithParent()) lists[kStretchWithParent].push_back(component);
        else if (component->ShiftWithParent()) lists[kShiftWithParent].push_back(component);
        else lists[kStatics].push_back(component);
    }
    // Only non-empty lists are kept. For example, a band with a stretcher and a shift-with-parent
    // component and no statics gives two lists, with kinds {1, 3}. That is why list 0 is not
    // always the statics.
    objectLists_.clear();
    objectListKinds_.clear();
    for (int kind = 0; kind < kObjectListKinds; ++kind) {
        if (lists[static_cast<size_t>(kind)].empty()) continue;
        objectLists_.push_back(std::move(lists[static_cast<size_t>(kind)]));
        objectListKinds_.push_back(kind);
    }
}

// ---- the pass loop

bool TppCustomBand::PassesDone(const TppEngine& engine) const {
    // Count restarts at 0 in each Generate call. PrintTimes 1 therefore allows one pass per call,
    // and 3 allows PrintCount passes. With 2, only completion, a stop, lack of room or the phase
    // set ends the loop.
    return GenerationComplete || engine.Stopped() || OutOfSpace || (PrintTimes() == 1 && Count == 1) ||
           (PrintTimes() == 3 && Count == PrintCount()) || !engine.HasPhase(PrintConditions());
}

// Without a page generator nothing happens, and no flag is touched.
void TppCustomBand::Generate() {
    TppEngine* engine = Engine();
    if (!engine) return;
    Generating = true;
    GenerationComplete = false;
    OutOfSpace = false;
    Count = 0;
    PrepareGenerate();
    SpaceUsed = 0;
    while (!PassesDone(*engine)) {
        AllObjectsPrinted = true;
        MaxStretchable = nullptr;
        objectOverFlow_ = false;
        savedObject_ = false;
        savedList_ = false;
        printQueue_.clear();
        // Per-pass state is reset here, but the resume point and OverFlow/PartialGeneration carry
        // over between passes and pages.
        SpaceUsed = 0;
        // Components are marked to draw only on a fresh start, not when the band continues from an
        // earlier page.
        if (!OverFlow && !PartialGeneration)
            for (int i = 0; i < GetObjectCount(); ++i) GetObjects(i)->SetDrawComponent(true);
        StartPass();
        PositionBand();
        if (Visible()) {
            if (!OutOfSpace) {
                // ReportBandCount counts each band once across its continuations; PageBandCount
                // counts every pass placed on a page.
                if (!OverFlow && !PartialGeneration) ++engine->ReportBandCount;
                ++engine->PageBandCount;
                // ApplyPrintPosition reads this flag to decide whether ending the page can bring a
                // positioned band higher.
                if (!PrintsOnEveryPage()) engine->PageHoldsOnceOnlyBand = true;
                ++Count;
                BeforeGenerateObjects();
                GenerateObjects();
                AfterGenerateObjects();
                AdvancePrintPosition();
            }
            // Drawing happens even when generation ended out of space, so the parts of a partial
            // or overflowing band that fit reach the page.
            if (engine->DrawPage) DrawPrintQueue(engine->GetPage());
        }
        // A hidden band completes after one pass. A visible band stops through EndPass or the
        // other PassesDone conditions.
        GenerationComplete = !Visible();
        EndPass();
        if (CustomReport()) CustomReport()->ProcessMessages();
    }
    FinishGenerate();
    Generating = false;
}

void TppCustomBand::StartPass() {
    // Kinds that sync the record have the page generator catch up before their components are
    // reset.
    if (SyncsRecord()) Engine()->CatchUpRecord();
    for (int i = 0; i < GetObjectCount(); ++i) GetObjects(i)->InitGeneration();
    // Visible is first read after this, in Generate, so a BeforePrint handler can hide the band
    // for the pass.
    DoBeforePrint();
}

void TppCustomBand::EndPass() {
    for (int i = 0; i < GetObjectCount(); ++i) GetObjects(i)->ClearDrawComponent();
    // AfterPrint fires for completed and overflowing passes. It does not fire when the band found
    // no room or stopped partway without an overflow.
    if (!(OutOfSpace && !OverFlow)) DoAfterPrint();
}

// ---- placement

void TppCustomBand::PositionBand() {
    TppEngine* engine = Engine();
    // The bottom offset is kept free below the band. For example, a page bottom of 270000 with an
    // offset of 5000 gives 265000.
    PageBottom = engine->GetPageBottom() - mmBottomOffset();
    StartingPosition = engine->PrintTop;
    ApplyPrintPosition();
    // ApplyPrintPosition may already have ended the page.
    if (OutOfSpace) return;
    const bool isStatic = PrintHeight() == phStatic;
    // A static band needs its full height. For example, a start of 260000 plus a height of 13229
    // gives 273229, which is past 265000, so the band is out of space. A dynamic band is given
    // everything down to PageBottom. A hidden band is placed even where it would not fit.
    if (Visible() && isStatic && StartingPosition + mmHeight() > PageBottom) {
        OutOfSpace = true;
        return;
    }
    PlaceAt(engine->PrintLeft, StartingPosition, engine->PrintRight,
            isStatic ? StartingPosition + mmHeight() : PageBottom);
}

void TppCustomBand::PlaceAt(qint32 left, qint32 top, qint32 right, qint32 bottom) {
    PrintLeft = left;
    PrintTop = top;
    PrintRight = right;
    PrintBottom = bottom;
    CurrentPosition = top;
    MaxStretchablePosition = 0;
    // Each placement starts the pass's minimum from the adjustment carried over from the last
    // pass.
    workingPartialAdjustment_ = PartialAdjustment;
}

bool TppCustomBand::PrintsOnEveryPage() const {
    TppBandType type;
    // A band of no kind has no type and counts as once-only.
    if (!GetBandType(type)) return false;
    return type == TppBandType::Header || type == TppBandType::Footer || type == TppBandType::ColumnHeader ||
           type == TppBandType::ColumnFooter || type == TppBandType::PageStyle;
}

void TppCustomBand::ApplyPrintPosition() {
    const qint32 position = mmPrintPosition();
    // A print position of 0 means the band follows wherever the page generator stands.
    if (position == 0) return;
    if (position >= PageBottom) {
        CustomReport()->HandlePrintException(EPrintError(EngineText(kTextPrintPositionBelowPage) + QLatin1Char('.')));
        return;
    }
    const bool fits = PrintHeight() == phDynamic || position + mmHeight() <= PageBottom;
    // The band moves down to its position only when it has not yet passed it and it fits there: a
    // dynamic band always fits, a static one needs position + height ≤ PageBottom. For example, a
    // start of 50000 and a position of 80000 give a start of 80000.
    if (position >= StartingPosition && fits) {
        StartingPosition = position;
        PrintPositionBreak = false;
    } else if (!PrintPositionBreak && Engine()->PageHoldsOnceOnlyBand) {
        // The band has passed its position: the page ends once, and the next page places it.
        PrintPositionBreak = true;
        // PrintPositionBreak is kept in the per-page record, so the following page does not break
        // again.
        OutOfSpace = true;
    } else {
        // Where every page would hold it lower (below the top margin or the page header), a new page could not
        // bring it higher: it prints where it stands rather than leaving a page without it.
        PrintPositionBreak = false;
    }
}

void TppCustomBand::AdvancePrintPosition() {
    TppEngine* engine = Engine();
    // A static band uses its design height and a dynamic band the space its components reached;
    // the bottom offset is added to either. For example, a height of 13229 and an offset of 2000
    // give 15229.
    SpaceUsed = (PrintHeight() == phStatic ? mmHeight() : SpaceUsed) + mmBottomOffset();
    // The print rectangle collapses to a line at the band's bottom, where the next band starts.
    engine->SetPrintRect(PrintLeft, PrintTop + SpaceUsed, PrintRight, PrintTop + SpaceUsed);
    engine->SpaceUsed += SpaceUsed;
}

// ---- generating the components

void TppCustomBand::GenerateObjects() {
    // Static components repeat on the page an overflowing component continues on.
    const bool staticsFirst = !objectListKinds_.empty() && objectListKinds_.front() == kStatics;
    // The statics are repeated only when they form list 0, the band resumes in a later list after
    // an overflow, and the continuation is not a partial one.
    if (OverFlow && staticsFirst && ObjectListIndex != 0 && !PartialGeneration) GenerateList(0, 0);
    for (size_t list = static_cast<size_t>(ObjectListIndex); list < objectLists_.size(); ++list) {
        // Only the resume list starts at ObjectIndex; every later list starts at its first
        // component.
        GenerateList(list, list == static_cast<size_t>(ObjectListIndex) ? ObjectIndex : 0);
        if (!AllObjectsPrinted && !savedList_) {
            ObjectListIndex = static_cast<int>(list);
            savedList_ = true;
        }
        if (CustomReport()) CustomReport()->ProcessMessages();
    }
    // An overflow needs a stretching first unfinished component and something drawn this pass. Any
    // other unfinished case is a partial generation that starts over on the next page.
    OverFlow = objectOverFlow_ && !printQueue_.empty();
    PartialGeneration = !AllObjectsPrinted && !OverFlow;
    PartialAdjustment = workingPartialAdjustment_;
    // A partial pass that drew nothing leaves an adjustment of 0, which GenerateList reseeds from
    // the band's height.
    if (PartialGeneration && printQueue_.empty()) PartialAdjustment = 0;
    if (AllObjectsPrinted) {
        PartialAdjustment = mmHeight();
        ObjectListIndex = 0;
        ObjectIndex = 0;
    }
    // Either continuation ends the page for this band.
    if (PartialGeneration || OverFlow) OutOfSpace = true;
}

void TppCustomBand::GenerateList(size_t list, int start) {
    const std::vector<TppComponent*>& components = objectLists_[list];
    // CumulativeCurrentPosition tracks the lowest component bottom seen while the band is dynamic.
    CumulativeCurrentPosition = CurrentPosition;
    const bool dynamic = PrintHeight() == phDynamic;
    TppCustomReport* const report = CustomReport();
    for (size_t i = static_cast<size_t>(start); i < components.size() && !GenerationComplete; ++i) {
        TppComponent* component = components[i];
        TppStretchable* stretchable = component->AsStretchable();
        component->Print();
        // Only components that used space are queued, keyed by the z-order BuildObjectLists gave
        // them.
        if (component->SpaceUsed() > 0) printQueue_.Put(component->ZOrder, component);
        if (stretchable && stretchable->TakesRestOfPage()) {
            // The page held a section's last page: what follows the band starts on the next page.
            PrintTop = PrintBottom = CurrentPosition = CumulativeCurrentPosition = PageBottom;
            SpaceUsed = 0;
        }
        if (!component->GenerationComplete()) {
            // Only the first unfinished component sets the resume point and decides whether this
            // counts as an overflow.
            if (!savedObject_) {
                ObjectIndex = static_cast<int>(i);
                savedObject_ = true;
                objectOverFlow_ = stretchable && stretchable->Stretch();
                AllObjectsPrinted = false;
            }
            // The adjustment becomes the highest top among unfinished components, with 0 treated
            // as unset. For example, a height of 20000 with components unfinished at 12000 and
            // then 8000 gives 8000.
            if (workingPartialAdjustment_ == 0) workingPartialAdjustment_ = mmHeight();
            workingPartialAdjustment_ = std::min(workingPartialAdjustment_, component->mmTop());
        }
        if (dynamic) {
            // The first stretchable stands in until one that used space reaches lower.
            if (stretchable && !MaxStretchable) MaxStretchable = stretchable;
            const qint32 bottom = component->PrintPosition.Top + component->SpaceUsed();
            if (component->SpaceUsed() > 0 && bottom > CumulativeCurrentPosition) CumulativeCurrentPosition = bottom;
            if (stretchable && component->SpaceUsed() > 0 && bottom > MaxStretchablePosition) {
                MaxStretchablePosition = bottom;
                MaxStretchable = stretchable;
            }
        }
        if (report) report->ProcessMessages();
    }
    // The position only moves down, and space is measured from PrintTop. For example, a PrintTop
    // of 100000 and a lowest bottom of 130000 give SpaceUsed 30000.
    if (CumulativeCurrentPosition > CurrentPosition) {
        CurrentPosition = CumulativeCurrentPosition;
        SpaceUsed = CurrentPosition - PrintTop;
    }
}

void TppCustomBand::DrawPrintQueue(TppPage* page) {
    // Kinds get a hook before the queued components are drawn onto the page.
    BeforeDrawObjects(page);
    TppCustomReport* const report = CustomReport();
    for (const auto& [zOrder, component] : printQueue_) {
        component->Generate(page);
        if (report) report->ProcessMessages();
    }
}

// ---- the per-page record

void TppCustomBand::SaveToCache(int aPageNo) {
    CacheRecord record;
    record.objectListIndex = ObjectListIndex;
    record.objectIndex = ObjectIndex;
    record.overFlow = OverFlow;
    record.partialGeneration = PartialGeneration;
    record.partialAdjustment = PartialAdjustment;
    record.printPositionBreak = PrintPositionBreak;
    SaveKindState(record);
    // The kind fills kindFlag and kindExtra before the record is stored for the page.
    // printingSection is not set here.
    SaveState(aPageNo, &record);
}

void TppCustomBand::RestoreFromCache(int aPageNo) {
    CacheRecord record;
    // With no record stored for the page, the current state stays as it is.
    if (RestoreState(aPageNo, &record) == 0) return;
    ObjectListIndex = record.objectListIndex;
    ObjectIndex = record.objectIndex;
    OverFlow = record.overFlow;
    PartialGeneration = record.partialGeneration;
    PartialAdjustment = record.partialAdjustment;
    PrintPositionBreak = record.printPositionBreak;
    RestoreKindState(record);
}
