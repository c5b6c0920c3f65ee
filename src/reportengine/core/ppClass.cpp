// TppComponent.
#include "reportengine/core/ppClass.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppPage.h"

#include <algorithm>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Streams hold groups inside their reports.
const reportengine::ClassRegistration<TppGroup> groupClassRegistration;

}  // namespace

const EngineClass& TppComponent::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppComponent"), &TppPrintable::StaticClass());
        reportengine::ClassBuilder<TppComponent>(info).Property(QStringLiteral("UserName"), &TppComponent::GetUserName,
                                                                &TppComponent::SetUserName);
        return info;
    }();
    return cls;
}

TppComponent::TppComponent(EngineComponent* owner) : TppPrintable(owner) {}

TppComponent::~TppComponent() = default;

// The region is left while the band is still set, so the region's AdjustToContainer and
// LayoutChanged still reach the band; the band is left next, and then the reset group, each
// through its setter so that lists and links on the other side are undone as well.
void TppComponent::Dismantle() {
    SetRegion(nullptr);
    SetBand(nullptr);
    SetResetGroup(nullptr);
    TppPrintable::Dismantle();
}

// The component leaves the old band's object list before band_ changes. Inside a region the
// region's rectangle governs, so the band's rectangle is not applied. The band kind changes only
// when GetBandType answers true. groupNo_ is the group's index in the report, or -1 when the band
// has no group or no report. With a null band, bandType_ and groupNo_ keep their earlier values.
void TppComponent::SetBand(TppBand* band) {
    if (band_) band_->RemoveObject(this);
    band_ = band;
    if (band_) {
        SetUnits(band_->Units());
        band_->AddObject(this);
        if (!region_) AdjustToContainer();
        TppBandType type;
        if (band_->GetBandType(type)) bandType_ = type;
        TppGroup* group = band_->GetGroup();
        groupNo_ = group && band_->Report() ? band_->Report()->IndexOfGroup(group) : -1;
    }
    PropertyChange();
    LayoutChanged();
}

// The same group answers at once, so the component is never added twice as a listener. The old
// group's listener, link and after-break mask bit are removed before the new group's are set.
void TppComponent::SetResetGroup(TppGroup* group) {
    if (resetGroup_ == group) return;
    if (resetGroup_) {
        resetGroup_->RemoveEventListener(this);
        resetGroup_->UnlinkNotify(this);
        EventMask().reset(reportengine::kEventGroupAfterBreak);
    }
    resetGroup_ = group;
    if (resetGroup_) {
        resetGroup_->LinkNotify(this);
        resetGroup_->AddEventListener(this);
        EventMask().set(reportengine::kEventGroupAfterBreak);
    }
    PropertyChange();
    LayoutChanged();
}

// Turning it on copies the band's pipeline when it differs. Turning it off keeps whatever pipeline
// is set.
void TppComponent::SetParentDataPipeline(bool value) {
    parentDataPipeline_ = value;
    if (band_ && value && DataPipeline() != band_->GetDataPipeline()) SetDataPipeline(band_->GetDataPipeline());
}

// The base setter runs first. While reading, loading or building from a template the link is left
// alone. The two setters do not loop: turning the link on passes the band's own pipeline here,
// which fails the inequality, and SetParentDataPipeline(false) never calls back.
void TppComponent::SetDataPipeline(TppDataPipeline* value) {
    TppPrintable::SetDataPipeline(value);
    if (IsReadingOrLoading() || (DesignState() & reportengine::kDesignFromTemplate)) return;
    if (band_ && parentDataPipeline_ && value != band_->GetDataPipeline()) SetParentDataPipeline(false);
}

// region_ is cleared before the old region is told, so code reached from RemoveRegionMember sees
// the component already outside it. region_ is set before SetBand runs, so SetBand skips its own
// adjustment, and the AdjustToContainer below then uses the region's rectangle.
void TppComponent::SetRegion(TppComponent* region) {
    if (region && !region->IsRegion()) return;
    if (region_) {
        TppComponent* old = region_;
        region_ = nullptr;
        UnlinkNotify(old);
        old->RemoveRegionMember(this);
    }
    region_ = region;
    if (region_) {
        if (band_ != region_->Band()) SetBand(region_->Band());
        LinkNotify(region_);
        region_->AddRegionMember(this);
    }
    AdjustToContainer();
    PropertyChange();
    LayoutChanged();
}

// A parent that is a region wins over a band. Any other parent is ignored.
void TppComponent::ReadState(EngineComponent* aParent) {
    auto* component = dynamic_cast<TppComponent*>(aParent);
    if (component && component->IsRegion()) SetRegion(component);
    else if (auto* band = dynamic_cast<TppBand*>(aParent)) SetBand(band);
}

// Once a band is set, the band decides the kind. Values outside Header..PageStyle (0 to 9) are
// dropped.
void TppComponent::ReadBandType(int value) {
    if (!band_ && value >= int(TppBandType::Header) && value <= int(TppBandType::PageStyle))
        bandType_ = TppBandType(value);
}

TppCommunicator* TppComponent::GetParentContainer() const {
    if (region_) return region_;
    return band_;
}

int TppComponent::GetZOrder() const { return region_ ? region_->IndexOfRegionMember(this) : IndexInBand(); }

reportengine::ReportLink* TppComponent::GetReport() const { return band_ ? band_->Report() : nullptr; }

int TppComponent::IndexInBand() const { return band_ ? band_->IndexOfObject(this) : -1; }

// The next object in the band counts only when it shares this component's container. For example,
// for a component at index 2 inside a region, a component at index 3 lying directly on the band
// gives null.
TppComponent* TppComponent::GetNextSibling() const {
    if (!band_) return nullptr;
    const int next = IndexInBand() + 1;
    if (next >= band_->GetObjectCount()) return nullptr;
    TppComponent* sibling = band_->GetObjects(next);
    return sibling->GetParentContainer() == GetParentContainer() ? sibling : nullptr;
}

void TppComponent::BringToFront() {
    if (band_) band_->BringToFront(this);
}

void TppComponent::SendToBack() {
    if (band_) band_->SendToBack(this);
    PropertyChange();
}

qint32 TppComponent::BandWidth() const { return band_ ? band_->GetPrintableWidth() : 0; }

// Coordinates are taken on the band. For example, a region at left 5000 with width 20000 spans
// Left 5000 to Right 25000.
reportengine::Rect TppComponent::GetContainerRect() const {
    if (region_)
        return {region_->mmLeft(), region_->mmTop(), region_->mmLeft() + region_->mmWidth(),
                region_->mmTop() + region_->mmHeight()};
    if (band_) return {0, 0, BandWidth(), band_->mmHeight()};
    return {mmLeft(), mmTop(), mmLeft() + mmWidth(), mmTop() + mmHeight()};
}

// With ParentWidth alone, the container's left and width are taken and the component's own top and
// height are kept; with ParentHeight alone, the other way round.
void TppComponent::AdjustToContainer() {
    if (IsReadingOrLoading() || (!ParentWidth() && !ParentHeight())) return;
    const reportengine::Rect rect = GetContainerRect();
    const qint32 width = rect.Right - rect.Left;
    const qint32 height = rect.Bottom - rect.Top;
    if (ParentWidth() && ParentHeight()) SetBounds(rect.Left, rect.Top, width, height);
    else if (ParentWidth()) SetBounds(rect.Left, mmTop(), width, mmHeight());
    else SetBounds(mmLeft(), rect.Top, mmWidth(), height);
}

// When ParentWidth is set the container decides, so the call is ignored. On a band the value is
// clamped to 0..printable width; for example, 200000 on a band 190000 wide becomes 190000. Only
// the left edge is clamped to the band width.
void TppComponent::SetmmLeft(qint32 value) {
    if (ParentWidth()) return;
    value = std::max(value, 0);
    if (band_) value = std::min(value, BandWidth());
    if (value != mmLeft()) TppPrintable::SetmmLeft(value);
}

void TppComponent::SetmmTop(qint32 value) {
    if (ParentHeight()) return;
    value = std::max(value, 0);
    if (value != mmTop()) TppPrintable::SetmmTop(value);
}

void TppComponent::SetmmWidth(qint32 value) {
    if (ParentWidth()) return;
    value = std::max(value, 0);
    if (value != mmWidth()) TppPrintable::SetmmWidth(value);
}

void TppComponent::SetmmHeight(qint32 value) {
    if (ParentHeight()) return;
    value = std::max(value, 0);
    if (value != mmHeight()) TppPrintable::SetmmHeight(value);
}

void TppComponent::SetParentWidth(bool value) {
    TppPrintable::SetParentWidth(value);
    if (value) AdjustToContainer();
}

void TppComponent::SetParentHeight(bool value) {
    TppPrintable::SetParentHeight(value);
    if (value) AdjustToContainer();
}

const reportengine::PrinterResolution* TppComponent::GetPrinter() const {
    return band_ ? band_->GetPrinter() : nullptr;
}

bool TppComponent::IsReportPrinting() const {
    const reportengine::ReportLink* report = GetReport();
    return report && report->MainReportPrinting();
}

// The result is relative to the component's own origin. For example, own bounds (10,10,60,40)
// inside a region whose right edge is 50 and bottom 100 give {0,0,40,30}.
reportengine::Rect TppComponent::GetPrintRect() const {
    if (!region_) return TppPrintable::GetPrintRect();
    const reportengine::Rect own = GetPixelBounds();
    const reportengine::Rect region = region_->GetPixelBounds();
    return {0, 0, std::min(own.Right, region.Right) - own.Left, std::min(own.Bottom, region.Bottom) - own.Top};
}

void TppComponent::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppPrintable::PropertiesToDrawCommand(aDrawCommand);
    aDrawCommand->SourceBand = band_;
}

// Only destruction matters here. A destroyed reset group or region is forgotten without calling
// its setter, since the other side is already going.
void TppComponent::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppPrintable::Notify(aCommunicator, aOperation);
    if (aOperation != reportengine::kNotifyDestroying) return;
    if (aCommunicator == resetGroup_) resetGroup_ = nullptr;
    if (aCommunicator == region_) region_ = nullptr;
}

// A component with no band invalidates nothing.
void TppComponent::LayoutChanged() {
    if (band_) band_->ResetReportGeneration();
}
