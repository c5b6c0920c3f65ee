// TppCustomComponent: the print step and print position of the simple components.
#include "reportengine/core/ppCtrls.h"

#include "reportengine/core/ppProd.h"

#include <limits>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// The cache record is a single byte: the draw flag that SaveToCache writes and RestoreFromCache
// reads back.
constexpr int kCustomComponentRecordSize = 1;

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
    if (const auto* container = reportengine::GenerationContainerOf(GetParentContainer()))
        return container->GetContainerGeneration();
    reportengine::ContainerGeneration state;
    // Without a generating container the origin stays at zero and the page bottom lies far below
    // any real length; it is halved so that PageBottom + 1 and top + height in CalcPrintPosition
    // stay within qint32.
    state.PageBottom = std::numeric_limits<qint32>::max() / 2;
    return state;
}

void TppCustomComponent::Print() {
    // Asked only of a component that reprints: most do not, and every component of a band prints at each record.
    if (ReprintOnOverFlow() && ContainerState().OverFlow) MarkForReprint();
    // Read before DoOnPrint, so a component that only its handler makes visible can be told apart
    // from one already shown.
    const bool shownBefore = Visible() || DrawComponent();
    DoOnPrint();
    // A handler that shows the component prints it in this step.
    if (!shownBefore && Visible()) SetDrawComponent(true);
    if (DrawComponent() && Visible()) {
        CalcPrintPosition();
        // Without space, GenerationComplete is left unset, so the component is not finished in
        // this step.
        if (OutOfSpace()) return;
    }
    SetGenerationComplete(true);
}

void TppCustomComponent::CalcPrintPosition() {
    const reportengine::ContainerGeneration container = ContainerState();
    const qint32 left = container.OriginLeft + mmLeft();
    qint32 height = mmHeight();
    qint32 top = container.OriginTop + mmTop();
    // In a partial generation every top moves up by PartialAdjustment.
    if (container.PartialGeneration) top -= container.PartialAdjustment;
    top = ShiftedTop(container, top);
    if (StretchWithParent()) {
        // The component reaches down to the container's current position, then is clipped at the
        // page bottom when it would cross it: top 1000, CurrentPosition 5000 and PageBottom 4500
        // give height 4000, then 3500.
        if (top < container.CurrentPosition) height = container.CurrentPosition - top;
        if (top < container.PageBottom && top + height > container.PageBottom) height = container.PageBottom - top;
    }
    // Only a dynamic container reports lack of space, with one unit of slack: top 4000 and height
    // 501 against PageBottom 4500 still fit.
    if (container.Dynamic && top + height > container.PageBottom + 1) {
        SetOutOfSpace(true);
        return;
    }
    PrintPosition = {left, top, left + mmWidth(), top + height};
    // SpaceUsed starts at the height; AfterPositionCalculated may change it, and the bottom is
    // taken from it afterwards.
    SetSpaceUsed(height);
    AfterPositionCalculated();
    PrintPosition.Bottom = top + SpaceUsed();
}

qint32 TppCustomComponent::ShiftedTop(const reportengine::ContainerGeneration& container, qint32 top) const {
    if (!ShiftWithParent() || container.SpaceUsed <= 0) return top;
    // Below where the lowest stretchable ended, keeping the design gap: printed at 2000 using
    // 3000, designed at 500 with height 1000, and this mmTop 1800, the top becomes 5300.
    if (const TppComponent* stretchable = container.MaxStretchable)
        return stretchable->PrintPosition.Top + stretchable->SpaceUsed() +
               (mmTop() - (stretchable->mmTop() + stretchable->mmHeight()));
    return top + container.SpaceUsed - container.DesignHeight;
}

void TppCustomComponent::ReportPrintFailure(const std::exception& error) const {
    if (!IsReportPrinting()) return;
    // Only a report object that is a TppProducer receives the failure.
    if (auto* producer = dynamic_cast<TppProducer*>(GetReport()->ReportObject())) producer->HandlePrintException(error);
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
