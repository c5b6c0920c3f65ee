// The page generator tests' stretchable.
#include "reportengine/support/EngineTestStretchable.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppDrwCmd.h"

#include <cstring>

namespace {

// Bytes per cache record. SaveContentState writes nextUnit_ as a qint32 at offset
// kStretchRecordSize, so this size must be at least kStretchRecordSize + 4.
constexpr int kRecordSize = 16;

}  // namespace

const reportengine::EngineClass& EngineTestStretchable::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("EngineTestStretchable"), &TppStretchable::StaticClass());
    return cls;
}

EngineTestStretchable::EngineTestStretchable(reportengine::EngineComponent* owner) : TppStretchable(owner) {
    // PropertiesToDrawCommand static_casts its command to TppDrawText, and that cast is valid only
    // because this sets the class of the draw commands made.
    SetDrawCommandClass(&TppDrawText::StaticClass());
    SetCacheRecordSize(kRecordSize);
}

void EngineTestStretchable::PrintContent() {
    const int count = UnitCount();
    // firstPlaced_ is 1-based. If 4 units were already placed on earlier pages, this pass starts
    // at unit 5.
    firstPlaced_ = nextUnit_ + 1;
    // A non-stretching component leaves nextUnit_, the space used and the overflow as they are,
    // and reports every unit as placed.
    if (!Stretches()) {
        // Within its own height: everything shows.
        lastPlaced_ = count;
        return;
    }
    int placed = 0;
    qint32 used = 0;
    // Places units while the next one still fits above PageBottom. With CurrentPosition 250000,
    // PageBottom 266700 and unit height 5000, the tops 255000, 260000 and 265000 fit, and 270000
    // does not, so 3 are placed.
    while (nextUnit_ + placed < count && CurrentPosition + used + mmUnitHeight <= PageBottom) {
        used += mmUnitHeight;
        ++placed;
    }
    // Only a partial fit triggers keep-together. The block then places nothing on this page, so
    // the whole content goes to the next one.
    if (nextUnit_ + placed < count && NeedsKeepTogether()) {
        // Moves whole to the next page, once.
        SetKeptTogether(true);
        placed = 0;
        used = 0;
    } else if (placed == 0 && nextUnit_ < count && MustPlaceSomething()) {
        // The unit is taller than the whole area: it shows clipped to it.
        used = std::max(PageBottom - CurrentPosition, 1);
        placed = 1;
    }
    nextUnit_ += placed;
    // When nothing was placed, lastPlaced_ is firstPlaced_ - 1. For example, nextUnit_ 2 gives the
    // text "<name> 3-2".
    lastPlaced_ = nextUnit_;
    SetSpaceUsed(used);
    const bool more = nextUnit_ < count;
    SetOverFlow(more);
    // Once all units are placed, the counter returns to 0, so the next record starts from its
    // first unit.
    if (!more) nextUnit_ = 0;
}

void EngineTestStretchable::ResetOverFlow() {
    TppStretchable::ResetOverFlow();
    // Clearing the overflow also restarts the content from its first unit.
    nextUnit_ = 0;
}

void EngineTestStretchable::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppStretchable::PropertiesToDrawCommand(aDrawCommand);
    auto* text = static_cast<TppDrawText*>(aDrawCommand);
    text->Left = PrintPosition.Left;
    text->Top = PrintPosition.Top;
    text->Width = PrintPosition.Right - PrintPosition.Left;
    text->Height = PrintPosition.Bottom - PrintPosition.Top;
    // For example, "Memo 4-6" for a pass that placed units 4 through 6.
    text->Text = QStringLiteral("%1 %2-%3").arg(GetUserName()).arg(firstPlaced_).arg(lastPlaced_);
}

void EngineTestStretchable::SaveContentState(quint8* record) const {
    const qint32 next = nextUnit_;
    // memcpy works at any alignment of record. The bytes go after the base class's
    // kStretchRecordSize bytes.
    std::memcpy(record + kStretchRecordSize, &next, sizeof next);
}

void EngineTestStretchable::RestoreContentState(const quint8* record) {
    qint32 next = 0;
    // Reads the same offset and size that SaveContentState writes, so the two must change
    // together.
    std::memcpy(&next, record + kStretchRecordSize, sizeof next);
    nextUnit_ = next;
}

EngineTestStretchable* AddEngineTestStretchable(TppBand* band, const QString& name, qint32 top, int units,
                                                qint32 unitHeight) {
    auto* component = new EngineTestStretchable(band->Owner());
    component->SetUserName(name);
    component->SetBand(band);
    component->SetmmTop(top);
    component->SetmmWidth(50800);
    component->SetmmHeight(unitHeight);
    // The component's own height is one unit, and the content grows from there in steps of
    // unitHeight.
    component->mmUnitHeight = unitHeight;
    // Captures units by value, so every record reports the same count until a test replaces
    // UnitCount.
    component->UnitCount = [units] { return units; };
    component->SetStretch(true);
    return component;
}
