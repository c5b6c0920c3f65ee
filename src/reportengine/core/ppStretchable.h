// TppStretchable: the base of the components whose height is decided while the report generates: they grow with
// their content, continue on the next page when it does not fit, may stop above the page bottom, keep space free
// below them, carry the components shifted relative to them, and may keep themselves whole on one page.
#pragma once

#include "reportengine/core/ppClass.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppRTTITable.h"

#include <map>
#include <vector>

class TppStretchable : public TppComponent {
    REPORTENGINE_CLASS(TppStretchable)
public:
    explicit TppStretchable(reportengine::EngineComponent* owner);
    TppStretchable* AsStretchable() override { return this; }

    // ---- lengths in thousandths of a millimetre, shown in the report's Units
    qint32 mmBottomOffset() const { return mmBottomOffset_; }
    void SetmmBottomOffset(qint32 value);
    float BottomOffset() const { return FromMMThousandths(mmBottomOffset_, reportengine::kVertical); }
    void SetBottomOffset(float value) { SetmmBottomOffset(ToMMThousandths(value, reportengine::kVertical)); }
    // Where a continued component starts below the top of its continuation area.
    qint32 mmOverFlowOffset() const { return mmOverFlowOffset_; }
    void SetmmOverFlowOffset(qint32 value);
    float OverFlowOffset() const { return FromMMThousandths(mmOverFlowOffset_, reportengine::kVertical); }
    void SetOverFlowOffset(float value) { SetmmOverFlowOffset(ToMMThousandths(value, reportengine::kVertical)); }
    // The lowest position on the page the component may use; 0 leaves it to its parent's page bottom.
    qint32 mmStopPosition() const { return mmStopPosition_; }
    void SetmmStopPosition(qint32 value);
    float StopPosition() const { return FromMMThousandths(mmStopPosition_, reportengine::kVertical); }
    void SetStopPosition(float value) { SetmmStopPosition(ToMMThousandths(value, reportengine::kVertical)); }

    // ---- stretching and shifting
    bool Stretch() const { return stretch_; }
    // Switching it on makes a static band dynamic (or the component's region stretch); it cannot be switched off
    // while other components shift relative to this one.
    virtual void SetStretch(bool value);
    // The anchor this component prints directly below; one that has left the band is dropped when read.
    TppStretchable* ShiftRelativeTo() const;
    // Raises EInvalidPropertyError for an anchor that would make a loop or lies in a region.
    virtual void SetShiftRelativeTo(TppStretchable* value);
    // Nil is allowed; the component itself, members of regions and anchors whose own chain leads back are not.
    bool CanShiftRelativeTo(const TppStretchable* anchor) const;
    virtual void AddShifter(TppStretchable* shifter);
    virtual void RemoveShifter(TppStretchable* shifter);
    int ShifterCount() const { return static_cast<int>(shifters_.size()); }
    TppStretchable* Shifters(int index) const { return shifters_.at(static_cast<size_t>(index)); }
    void SetReprintOnOverFlow(bool value) override;
    void SetShiftWithParent(bool value) override;
    void SetStretchWithParent(bool value) override;
    void SetRegion(TppComponent* region) override;
    // A caption that showed the user name follows it.
    void SetUserName(const QString& value) override;

    // ---- keeping together
    bool KeepTogether() const { return keepTogether_; }
    void SetKeepTogether(bool value);
    // Run time: the component already moved to a new page once and is split from now on.
    bool KeptTogether() const { return keptTogether_; }
    void SetKeptTogether(bool value) { keptTogether_ = value; }
    // Whether content that does not fit should move whole to the next page (true) rather than be split: only
    // once, and only when something stands above it on the page.
    bool NeedsKeepTogether() const;

    // The component ended a section of pages of its own in this pass: its band leaves the rest of the page empty.
    virtual bool TakesRestOfPage() const { return false; }

    // The parent is a dynamic band, or a stretching region in one.
    bool InDynamicBand() const;
    // The height follows the content: stretching in a dynamic band, or bounded by a stop position.
    bool Stretches() const;

    // ---- generation state, in thousandths of a millimetre from the top of the page
    // The component's bottom on the page; its top while it is being placed.
    qint32 CurrentPosition = 0;
    // The lowest position the component may use in this pass.
    qint32 PageBottom = 0;
    // The smallest top among the shifters still to print.
    qint32 PartialAdjustment = 0;
    // Some shifters printed, the others continue on the next page.
    bool PartialGeneration = false;
    // Regions only: the list of members to continue with and whether it was recorded in this pass.
    int ObjectListIndex = 0;
    bool ListSaved = false;

    // One pass: placement, the content step, then the shifters.
    void Print() override;
    void InitGeneration() override;
    void ClearDrawComponent() override;
    void ResetOverFlow() override;
    // The component's own draw command, then its shifters' in z-order.
    void Generate(TppPage* aPage) override;
    void SaveToCache(int aPageNo) override;
    void RestoreFromCache(int aPageNo) override;
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;
    void DefineProperties(reportengine::Filer& filer) override;

protected:
    ~TppStretchable() override;
    void Dismantle() override;

    // The concrete class's content: what fits from CurrentPosition down to PageBottom. It sets SpaceUsed, and
    // OverFlow (and OutOfSpace when nothing can be placed) when the content continues on the next page.
    virtual void PrintContent() {}
    // Asked by the content step: the component starts or continues at the top of an area holding nothing else,
    // so waiting for the next page cannot help; it must place at least its next unit, clipped to PageBottom.
    bool MustPlaceSomething() const { return mustPlace_; }
    // The first ten bytes of the page record; concrete classes keep their own fields behind them.
    static constexpr int kStretchRecordSize = 10;
    virtual void SaveContentState(quint8* record) const {}
    virtual void RestoreContentState(const quint8* record) {}

    // The parent's figures for this pass: the band's or region's, or, with an anchor, the anchor's bottom.
    reportengine::ContainerGeneration ParentState() const;

private:
    void Place(const reportengine::ContainerGeneration& parent);
    qint32 PlacedTop(const reportengine::ContainerGeneration& parent) const;
    void PrintShifters(int from);
    // Drops the anchor without the checks of the setter.
    void DetachFromAnchor();

    qint32 mmBottomOffset_ = 0;
    bool keepTogether_ = false;
    bool keptTogether_ = false;
    qint32 mmOverFlowOffset_ = 0;
    std::vector<TppStretchable*> shifters_;
    mutable TppStretchable* shiftRelativeTo_ = nullptr;
    qint32 mmStopPosition_ = 0;
    bool stretch_ = false;
    bool allShiftersPrinted_ = true;
    bool shiftersActive_ = false;
    int shifterIndex_ = 0;
    bool shifterOverFlow_ = false;
    bool shifterSaved_ = false;
    bool mustPlace_ = false;
    std::map<int, TppStretchable*> shifterPrintQueue_;
};

// Reaches a stretchable's generation state (read-only), KeepTogether, Stretch and ShiftRelativeTo by name.
class TraTppStretchableRTTI : public TraTableDescription<TraTppStretchableRTTI, TraTppComponentRTTI, TppStretchable> {
public:
    static const reportengine::DescriptionTable<TppStretchable>& Table();
};
