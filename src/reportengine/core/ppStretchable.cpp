// TppStretchable: placement, the shifters, keeping together, the property rules and the page record.
#include "reportengine/core/ppStretchable.h"

#include "reportengine/core/EngineFiler.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtilsReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

using reportengine::ContainerGeneration;
using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

const TraUnitRegistration<TraTppStretchableRTTI> stretchableDescriptionRegistration;

// Text number handed to EngineText when SetShiftRelativeTo refuses an anchor.
constexpr qint32 kTextCannotShiftRelativeTo = 342;
// A new stretchable's size in pixels of the screen it is made on.
constexpr int kDefaultWidthPixels = 185;
constexpr int kDefaultHeightPixels = 89;

// A page record, zeroed: every stretchable saves and restores one at every page, and they are a few bytes, so they
// stay off the heap unless some kind ever needs more.
class PageRecord {
public:
    // Sizes up to 64 use the zeroed inline array. A larger size fills large_ with that many zeros.
    // For example, 10 stays inline and 100 allocates 100 bytes.
    explicit PageRecord(int size) {
        if (size > int(small_.size())) large_.assign(static_cast<size_t>(size), 0);
    }
    // Only the constructor fills large_, so the choice between the two buffers is fixed for the
    // record's whole life.
    quint8* data() { return large_.empty() ? small_.data() : large_.data(); }
    // No bounds check: the index must stay below the size the record was made with, or below 64
    // when that size was smaller.
    quint8& operator[](size_t index) { return data()[index]; }

private:
    std::array<quint8, 64> small_{};
    std::vector<quint8> large_;
};

}  // namespace

// Built on the first call and shared afterwards; its parent class is TppComponent's class object.
const EngineClass& TppStretchable::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppStretchable"), &TppComponent::StaticClass());
    return cls;
}

TppStretchable::TppStretchable(EngineComponent* owner) : TppComponent(owner) {
    // Subclasses set their own larger record size after this, as the subreport constructor does.
    // StoreBounds keeps the current left and top and converts the default screen-pixel size into
    // thousandths of a millimetre.
    SetCacheRecordSize(kStretchRecordSize);
    StoreBounds(mmLeft(), mmTop(),
                ConvertToMMThousandths(utScreenPixels, reportengine::kHorizontal, nullptr, kDefaultWidthPixels),
                ConvertToMMThousandths(utScreenPixels, reportengine::kVertical, nullptr, kDefaultHeightPixels));
}

TppStretchable::~TppStretchable() = default;

void TppStretchable::Dismantle() {
    DetachFromAnchor();
    // std::exchange empties shifters_ before the loop, so nothing reached from the loop can change
    // the vector being walked. Each shifter's back pointer is cleared directly; its own
    // DetachFromAnchor would look in the emptied list and find nothing to remove.
    for (TppStretchable* shifter : std::exchange(shifters_, {})) {
        UnlinkNotify(shifter);
        shifter->shiftRelativeTo_ = nullptr;
    }
    TppComponent::Dismantle();
}

// ---- lengths

void TppStretchable::SetmmBottomOffset(qint32 value) {
    // An equal value returns early with no notifications. A new value is stored, then reported
    // through PropertyChange and then LayoutChanged. The next two setters follow the same steps.
    if (value == mmBottomOffset_) return;
    mmBottomOffset_ = value;
    PropertyChange();
    LayoutChanged();
}

void TppStretchable::SetmmOverFlowOffset(qint32 value) {
    if (value == mmOverFlowOffset_) return;
    mmOverFlowOffset_ = value;
    PropertyChange();
    LayoutChanged();
}

void TppStretchable::SetmmStopPosition(qint32 value) {
    if (value == mmStopPosition_) return;
    mmStopPosition_ = value;
    PropertyChange();
    LayoutChanged();
}

void TppStretchable::SetKeepTogether(bool value) {
    if (value == keepTogether_) return;
    keepTogether_ = value;
    // Only PropertyChange is called, because keeping together changes how the component paginates,
    // not its design layout.
    PropertyChange();
}

void TppStretchable::DefineProperties(reportengine::Filer& filer) {
    TppComponent::DefineProperties(filer);
    // The ancestor is null when there is none or when it is not a stretchable; each length is then
    // defined with no inherited value.
    const auto* ancestor = dynamic_cast<const TppStretchable*>(filer.Ancestor());
    struct Length {
        const char* name;
        qint32 TppStretchable::*field;
    };
    // Member pointers let a single DefineLength call serve all three lengths. The setter lambda
    // writes the field directly, so reading a length raises neither PropertyChange nor
    // LayoutChanged.
    for (const Length& length : {Length{"mmBottomOffset", &TppStretchable::mmBottomOffset_},
                                 Length{"mmOverFlowOffset", &TppStretchable::mmOverFlowOffset_},
                                 Length{"mmStopPosition", &TppStretchable::mmStopPosition_}}) {
        // The member pointer is copied so that the lambda captures a value rather than the loop
        // variable.
        qint32 TppStretchable::*field = length.field;
        DefineLength(filer, QLatin1String(length.name), this->*field,
                     ancestor ? std::optional<qint32>(ancestor->*field) : std::nullopt,
                     [this, field](qint32 value) { this->*field = value; });
    }
}

// ---- stretching and shifting

void TppStretchable::SetStretch(bool value) {
    if (value == stretch_) return;
    // The shifters rely on their anchor growing.
    if (!value && !shifters_.empty()) return;
    stretch_ = value;
    // While reading or loading only the flag is stored. Otherwise the three parent-following flags
    // are cleared through TppComponent's setters; this class's overrides would detach the anchor
    // and call SetStretch(false) again. A stretchable region that does not stretch is switched on
    // recursively, so the change travels up nested regions. With no such region, a static band
    // becomes dynamic instead.
    if (!IsReadingOrLoading() && value) {
        TppComponent::SetReprintOnOverFlow(false);
        TppComponent::SetShiftWithParent(false);
        TppComponent::SetStretchWithParent(false);
        auto* region = dynamic_cast<TppStretchable*>(Region());
        if (region && !region->Stretch()) region->SetStretch(true);
        else if (Band() && Band()->PrintHeight() == phStatic) Band()->SetPrintHeight(phDynamic);
    }
    PropertyChange();
    LayoutChanged();
}

TppStretchable* TppStretchable::ShiftRelativeTo() const {
    const bool writing = ComponentState() & reportengine::csWriting;
    // The anchor is dropped lazily once it is no longer among the band's objects. This is skipped
    // while writing, so the stored reference is written unchanged. shiftRelativeTo_ is mutable,
    // and the const_cast lets this const getter detach.
    if (shiftRelativeTo_ && !writing && Band() && Band()->IndexOfObject(shiftRelativeTo_) < 0)
        const_cast<TppStretchable*>(this)->DetachFromAnchor();
    return shiftRelativeTo_;
}

bool TppStretchable::CanShiftRelativeTo(const TppStretchable* anchor) const {
    if (!anchor) return true;
    if (anchor == this || Region() || anchor->Region()) return false;
    // Walks the anchor's own chain upward. Example: A shifts relative to B and B relative to C.
    // When C asks about A, the walk visits B and then C, which is this component, so the answer is
    // false.
    for (const TppStretchable* link = anchor->shiftRelativeTo_; link; link = link->shiftRelativeTo_)
        if (link == this) return false;
    return true;
}

void TppStretchable::SetShiftRelativeTo(TppStretchable* value) {
    if (value == shiftRelativeTo_) return;
    // While reading or loading, any anchor is accepted without the check.
    if (!IsReadingOrLoading() && !CanShiftRelativeTo(value))
        throw EInvalidPropertyError(EngineText(kTextCannotShiftRelativeTo));
    // The old anchor is told first, so it removes this component from its shifters. AddShifter
    // then makes the new anchor stretch. The parent-following flags are cleared through the base
    // setters even when the new value is null.
    DetachFromAnchor();
    shiftRelativeTo_ = value;
    if (value) value->AddShifter(this);
    if (!IsReadingOrLoading()) {
        TppComponent::SetReprintOnOverFlow(false);
        TppComponent::SetShiftWithParent(false);
        TppComponent::SetStretchWithParent(false);
    }
    PropertyChange();
    LayoutChanged();
}

void TppStretchable::DetachFromAnchor() {
    // The pointer is cleared before RemoveShifter runs, so the anchor's callbacks already see this
    // component as detached.
    TppStretchable* anchor = std::exchange(shiftRelativeTo_, nullptr);
    if (anchor) anchor->RemoveShifter(this);
}

void TppStretchable::AddShifter(TppStretchable* shifter) {
    // Duplicates are ignored. LinkNotify lets the anchor hear, through Notify, when the shifter is
    // destroyed. An anchor that is not stretching is switched on.
    if (std::find(shifters_.begin(), shifters_.end(), shifter) != shifters_.end()) return;
    shifters_.push_back(shifter);
    LinkNotify(shifter);
    if (!stretch_) SetStretch(true);
}

void TppStretchable::RemoveShifter(TppStretchable* shifter) {
    const auto found = std::find(shifters_.begin(), shifters_.end(), shifter);
    // An unknown shifter changes nothing. Removing the last shifter leaves stretch_ on.
    if (found == shifters_.end()) return;
    shifters_.erase(found);
    UnlinkNotify(shifter);
}

void TppStretchable::SetReprintOnOverFlow(bool value) {
    TppComponent::SetReprintOnOverFlow(value);
    // Switching the flag on outside loading drops the anchor and tries to turn Stretch off. That
    // attempt is refused while other components shift relative to this one, so Stretch can stay
    // on. Switching the flag off changes nothing else. The next two overrides behave the same way.
    if (!value || IsReadingOrLoading()) return;
    DetachFromAnchor();
    SetStretch(false);
}

void TppStretchable::SetShiftWithParent(bool value) {
    TppComponent::SetShiftWithParent(value);
    if (!value || IsReadingOrLoading()) return;
    DetachFromAnchor();
    SetStretch(false);
}

void TppStretchable::SetStretchWithParent(bool value) {
    TppComponent::SetStretchWithParent(value);
    if (!value || IsReadingOrLoading()) return;
    DetachFromAnchor();
    SetStretch(false);
}

void TppStretchable::SetRegion(TppComponent* region) {
    // A component that is not a region is ignored entirely, so the current region stays as it was.
    if (region && !region->IsRegion()) return;
    TppComponent::SetRegion(region);
    if (!region || IsReadingOrLoading()) return;
    // A region member is generated by its region, never below an anchor, and never anchors its region.
    DetachFromAnchor();
    auto* stretchingRegion = dynamic_cast<TppStretchable*>(region);
    // A stretchable region that was shifting relative to this new member loses that anchor.
    if (stretchingRegion && stretchingRegion->shiftRelativeTo_ == this) stretchingRegion->DetachFromAnchor();
}

void TppStretchable::SetUserName(const QString& value) {
    const QString old = GetUserName();
    TppComponent::SetUserName(value);
    if (IsReadingOrLoading()) return;
    // The caption follows the name only if it is empty or still equal to the old name. For
    // example, caption "Memo1" follows a rename of "Memo1" to "Notes"; caption "Totals" stays.
    if (Caption().isEmpty() || Caption() == old) SetCaption(GetUserName());
}

void TppStretchable::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppComponent::Notify(aCommunicator, aOperation);
    // Only destroying notices are handled, and none while this component is itself being
    // destroyed. The dying object's pointers are cleared without calling back into it.
    if (aOperation != reportengine::kNotifyDestroying || (ComponentState() & reportengine::csDestroying)) return;
    if (aCommunicator == shiftRelativeTo_) shiftRelativeTo_ = nullptr;
    const auto found = std::find(shifters_.begin(), shifters_.end(), aCommunicator);
    if (found != shifters_.end()) shifters_.erase(found);
}

// ---- questions the content steps ask

bool TppStretchable::InDynamicBand() const {
    // Inside a stretchable region, both the region and the band must be dynamic. Any other region
    // is treated as if the component sat directly in the band.
    if (const auto* region = dynamic_cast<const TppStretchable*>(Region()))
        return region->Stretch() && Band() && Band()->PrintHeight() == phDynamic;
    return Band() && Band()->PrintHeight() == phDynamic;
}

// A nonzero stop position makes the height follow the content even in a static band.
bool TppStretchable::Stretches() const { return (InDynamicBand() && stretch_) || mmStopPosition_ != 0; }

bool TppStretchable::NeedsKeepTogether() const {
    // Returns false once the component has been kept together, until ResetOverFlow clears
    // keptTogether_.
    if (!keepTogether_ || keptTogether_) return false;
    return ParentState().HasContent;
}

ContainerGeneration TppStretchable::ParentState() const {
    ContainerGeneration state;
    if (const auto* container = reportengine::GenerationContainerOf(GetParentContainer()))
        state = container->GetContainerGeneration();
    else state.PageBottom = std::numeric_limits<qint32>::max() / 2;
    const TppStretchable* anchor = shiftRelativeTo_;
    if (!anchor) return state;
    // Below the anchor, within the band's page bottom; the page counts as holding something when an anchor up
    // the chain used space.
    state.CurrentPosition = anchor->CurrentPosition;
    // This makes PlacedTop's natural top equal to the anchor's bottom. Example: anchor
    // CurrentPosition 50000 and mmTop 20000 give OriginTop 30000 and a top of 50000. The
    // container's page bottom, left origin and overflow state are kept.
    state.OriginTop = anchor->CurrentPosition - mmTop();
    state.PartialGeneration = false;
    state.PartialAdjustment = 0;
    state.HasContent = false;
    for (const TppStretchable* link = anchor; link; link = link->shiftRelativeTo_)
        if (link->SpaceUsed() > 0) state.HasContent = true;
    return state;
}

// ---- a pass

void TppStretchable::Print() {
    // The parent's figures are read before the OnPrint event and before placement.
    const ContainerGeneration parent = ParentState();
    if (ReprintOnOverFlow() && parent.OverFlow) MarkForReprint();
    DoOnPrint();
    Place(parent);
    // A component that runs out of space does not activate or print its shifters in this pass.
    if (OutOfSpace()) return;
    // Shifters are activated only in a pass where the anchor drew and finished without
    // overflowing. That pass sets DrawComponent on every shifter.
    if (DrawComponent() && !OverFlow() && !shiftersActive_) {
        shiftersActive_ = true;
        for (TppStretchable* shifter : shifters_) shifter->SetDrawComponent(true);
    }
    if (shiftersActive_) PrintShifters(shifterIndex_);
    // Generation is complete only when neither the anchor nor its shifters continue on the next
    // page.
    if (!OverFlow() && !PartialGeneration) SetGenerationComplete(true);
}

qint32 TppStretchable::PlacedTop(const ContainerGeneration& parent) const {
    const qint32 naturalTop = parent.OriginTop + mmTop();
    // The cases are tried in this order. A partial pass lifts the component by the smallest top
    // among its waiting shifters.
    if (parent.PartialGeneration) return naturalTop - parent.PartialAdjustment;
    // A continuation without a stop position starts at the parent's current position, plus
    // mmOverFlowOffset_ unless the component has an anchor.
    if (OverFlow() && mmStopPosition_ == 0) return parent.CurrentPosition + (shiftRelativeTo_ ? 0 : mmOverFlowOffset_);
    if (ShiftWithParent() && !shiftRelativeTo_) {
        if (const TppComponent* lowest = parent.MaxStretchable)
            return mmTop() + (lowest->PrintPosition.Top - lowest->mmTop()) + (lowest->SpaceUsed() - lowest->mmHeight());
        return parent.SpaceUsed > 0 ? naturalTop + parent.SpaceUsed - parent.DesignHeight : naturalTop;
    }
    return naturalTop;
}

void TppStretchable::Place(const ContainerGeneration& parent) {
    const bool shown = DrawComponent() && Visible();
    const qint32 left = parent.OriginLeft + (shown ? mmLeft() : 0);
    const qint32 top = PlacedTop(parent);
    CurrentPosition = top;
    // Example: parent bottom 270000, stop position 200000 and bottom offset 5000 give a PageBottom
    // of 195000.
    PageBottom = (mmStopPosition_ != 0 && mmStopPosition_ < parent.PageBottom ? mmStopPosition_ : parent.PageBottom) -
                 mmBottomOffset_;
    const bool stretches = Stretches();
    // Hidden and stretching components start at height 0; for stretching ones the content step
    // decides the height.
    qint32 height = !shown || stretches ? 0 : mmHeight();
    if (StretchWithParent()) {
        // First extends the height down to the parent's current position, then clips it at
        // PageBottom.
        if (top < parent.CurrentPosition) height = parent.CurrentPosition - top;
        if (top < PageBottom && PageBottom < top + height) height = PageBottom - top;
    }
    PrintPosition = {left, top, left + mmWidth(), stretches ? PageBottom : top + height};
    // One thousandth of a millimetre of overshoot is tolerated before the component counts as out
    // of space.
    if (shown && top + height > PageBottom + 1) {
        SetOutOfSpace(true);
        return;
    }
    if (shown) {
        if (!stretches) SetSpaceUsed(height);
        // At the top of an area that holds nothing else, or continuing there: the next page would be no roomier.
        mustPlace_ = !parent.HasContent && (OverFlow() || top == parent.CurrentPosition);
        PrintContent();
        if (mustPlace_ && OverFlow() && SpaceUsed() == 0) {
            // Content that cannot place even its next unit there would overflow page after page: it ends here.
            SetOverFlow(false);
            SetOutOfSpace(false);
        }
        mustPlace_ = false;
    }
    // The drawn bottom leaves out the bottom offset, but SpaceUsed includes it. Example: 40000
    // used with a 5000 offset gives a bottom of top+40000 and a SpaceUsed of 45000.
    PrintPosition.Bottom = top + SpaceUsed();
    if (shown && SpaceUsed() > 0) SetSpaceUsed(SpaceUsed() + mmBottomOffset_);
}

void TppStretchable::PrintShifters(int from) {
    CurrentPosition = PrintPosition.Top + SpaceUsed();
    // The shifters may use the space kept below the anchor.
    PageBottom += mmBottomOffset_;
    qint32 lowest = CurrentPosition;
    for (size_t i = static_cast<size_t>(from); i < shifters_.size(); ++i) {
        TppStretchable* shifter = shifters_[i];
        shifter->Print();
        // Queued by band index, so Generate emits the shifters in z-order. Shifters that used no
        // space draw nothing.
        if (shifter->SpaceUsed() > 0) shifterPrintQueue_[shifter->IndexInBand()] = shifter;
        if (!shifter->GenerationComplete()) {
            // Only the first shifter left unfinished in a pass records the resume index and
            // whether it stretches; InitGeneration clears shifterSaved_.
            if (!shifterSaved_) {
                shifterIndex_ = static_cast<int>(i);
                shifterSaved_ = true;
                shifterOverFlow_ = shifter->Stretch();
            }
            PartialAdjustment =
                PartialAdjustment == 0 ? shifter->mmTop() : std::min(PartialAdjustment, shifter->mmTop());
            allShiftersPrinted_ = false;
        }
        // The anchor grows to cover its lowest shifter.
        lowest = std::max(lowest, shifter->PrintPosition.Top + shifter->SpaceUsed());
        if (auto* report = GetReport() ? GetReport()->LinkedReport() : nullptr) report->ProcessMessages();
    }
    if (lowest > CurrentPosition) {
        CurrentPosition = lowest;
        SetSpaceUsed(lowest - PrintPosition.Top);
    }
    // The anchor overflows when its first unfinished shifter stretches. It is partial when
    // shifters remain and that first one does not stretch.
    SetOverFlow(shifterOverFlow_);
    PartialGeneration = !allShiftersPrinted_ && !shifterOverFlow_;
}

// ---- generation state

void TppStretchable::InitGeneration() {
    // Runs once per pass. shiftersActive_, shifterIndex_, keptTogether_ and PartialAdjustment
    // survive across pages here; ResetOverFlow clears them.
    TppComponent::InitGeneration();
    allShiftersPrinted_ = true;
    CurrentPosition = 0;
    ListSaved = false;
    shifterSaved_ = false;
    shifterOverFlow_ = false;
    PageBottom = 0;
    shifterPrintQueue_.clear();
}

void TppStretchable::ClearDrawComponent() {
    TppComponent::ClearDrawComponent();
    // Once the anchor has printed, it stops drawing itself. It stays active while overflowing or
    // partial, so later pages print only its shifters.
    if (!shiftersActive_) return;
    // The anchor printed; only its shifters continue.
    SetDrawComponent(false);
    if (!OverFlow() && !PartialGeneration) shiftersActive_ = false;
    if (allShiftersPrinted_) shifterIndex_ = 0;
}

void TppStretchable::ResetOverFlow() {
    TppComponent::ResetOverFlow();
    shiftersActive_ = false;
    keptTogether_ = false;
    shifterIndex_ = 0;
    PartialAdjustment = 0;
    PartialGeneration = false;
}

void TppStretchable::Generate(TppPage* aPage) {
    TppComponent::Generate(aPage);
    // std::map iterates in ascending band index.
    for (const auto& [zOrder, shifter] : shifterPrintQueue_) shifter->Generate(aPage);
}

void TppStretchable::SaveToCache(int aPageNo) {
    // Layout: bytes 0 to 2 are flags and byte 3 is unused. Bytes 4 to 7 hold the resume index,
    // copied with memcpy in native byte order. Bytes 8 and 9 are flags. Subclasses write from byte
    // 10 onward.
    PageRecord record(std::max(CacheRecordSize(), kStretchRecordSize));
    record[0] = DrawComponent();
    record[1] = shiftersActive_;
    record[2] = keptTogether_;
    const qint32 index = shifterIndex_;
    std::memcpy(&record[4], &index, sizeof index);
    record[8] = OverFlow();
    record[9] = PartialGeneration;
    SaveContentState(record.data());
    SaveState(aPageNo, record.data());
}

void TppStretchable::RestoreFromCache(int aPageNo) {
    PageRecord record(std::max(CacheRecordSize(), kStretchRecordSize));
    // When RestoreState returns 0, every field keeps its current value.
    if (RestoreState(aPageNo, record.data()) == 0) return;
    SetDrawComponent(record[0] != 0);
    shiftersActive_ = record[1] != 0;
    keptTogether_ = record[2] != 0;
    qint32 index = 0;
    std::memcpy(&index, &record[4], sizeof index);
    shifterIndex_ = index;
    SetOverFlow(record[8] != 0);
    PartialGeneration = record[9] != 0;
    RestoreContentState(record.data());
}

// ---- TraTppStretchableRTTI

const reportengine::DescriptionTable<TppStretchable>& TraTppStretchableRTTI::Table() {
    using S = TppStretchable;
    using reportengine::DataCode;
    // Wraps typed readers so that each entry yields a QVariant of int or of bool.
    const auto integer = [](auto read) -> std::function<QVariant(S&)> {
        return [read](S& s) { return QVariant(int(read(s))); };
    };
    const auto boolean = [](auto read) -> std::function<QVariant(S&)> {
        return [read](S& s) { return QVariant(bool(read(s))); };
    };
    // Built once on the first call. Entries flagged true have no writer; they are the generation
    // figures.
    static const reportengine::DescriptionTable<S> table(
        {
            {"CurrentPosition", DataCode::Integer, {}, nullptr, true, integer([](S& s) { return s.CurrentPosition; })},
            {"mmBottomOffset", DataCode::Integer, {}, nullptr, true, integer([](S& s) { return s.mmBottomOffset(); })},
            {"mmOverFlowOffset", DataCode::Integer, {}, nullptr, true, integer([](S& s) {
                 return s.mmOverFlowOffset();
             })},
            {"PageBottom", DataCode::Integer, {}, nullptr, true, integer([](S& s) { return s.PageBottom; })},
            {"PartialAdjustment", DataCode::Integer, {}, nullptr, true, integer([](S& s) {
                 return s.PartialAdjustment;
             })},
            {"ShifterCount", DataCode::Integer, {}, nullptr, true, integer([](S& s) { return s.ShifterCount(); })},
            {"mmStopPosition", DataCode::Integer, {}, nullptr, true, integer([](S& s) { return s.mmStopPosition(); })},
            {"KeptTogether", DataCode::Boolean, {}, nullptr, true, boolean([](S& s) { return s.KeptTogether(); })},
            {"PartialGeneration", DataCode::Boolean, {}, nullptr, true, boolean([](S& s) {
                 return s.PartialGeneration;
             })},
            {"KeepTogether",
             DataCode::Boolean,
             {},
             nullptr,
             false,
             boolean([](S& s) { return s.KeepTogether(); }),
             [](S& s, const QVariant& v) { s.SetKeepTogether(v.toBool()); }},
            {"Stretch",
             DataCode::Boolean,
             {},
             nullptr,
             false,
             boolean([](S& s) { return s.Stretch(); }),
             [](S& s, const QVariant& v) { s.SetStretch(v.toBool()); }},
            {"ShiftRelativeTo",
             DataCode::ClassReference,
             {},
             &TppStretchable::StaticClass(),
             false,
             [](S& s) { return QVariant::fromValue(static_cast<reportengine::EngineObject*>(s.ShiftRelativeTo())); },
             [](S& s, const QVariant& v) {
                 // A value that is not a TppStretchable becomes null, which detaches the anchor.
                 s.SetShiftRelativeTo(dynamic_cast<TppStretchable*>(v.value<reportengine::EngineObject*>()));
             }},
        },
        {});
    return table;
}
