// Regions: their objects, their generation and their frame.
#include "reportengine/core/ppRegion.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppCache.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppReport.h"

#include <algorithm>
#include <array>
#include <cstring>

using reportengine::ContainerGeneration;
using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Only its construction matters: it is built once during static initialization, and nothing in
// this file refers to it again.
const reportengine::ClassRegistration<TppRegion> regionClassRegistration;

}  // namespace

// A function-local static, so the class record is built once, on first call, and every caller gets
// the same object, whose parent is TppStretchable's record.
const EngineClass& TppCustomRegion::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomRegion"), &TppStretchable::StaticClass());
    return cls;
}

// The lambda runs only once, when cls is initialized, so the property list is added to the record
// a single time and every later call returns the finished record.
const EngineClass& TppRegion::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        // The record is a static inside the lambda, so the reference handed back to cls stays
        // valid after the lambda returns.
        static EngineClass info(QStringLiteral("TppRegion"), &TppCustomRegion::StaticClass());
        using R = TppRegion;
        // Brush, Caption, Pen and ShiftRelativeTo are the only entries not followed by a Default
        // call; Visible is the only one followed by Default(1).
        reportengine::ClassBuilder<R>(info)
            .Creatable()
            .Property(QStringLiteral("Brush"), &R::BrushObject, &R::SetBrushObject)
            .Property(QStringLiteral("Caption"), &R::Caption, &R::SetCaption)
            .Property(QStringLiteral("KeepTogether"), &R::KeepTogether, &R::SetKeepTogether)
            .Default(0)
            .Property(QStringLiteral("ParentHeight"), &R::ParentHeight, &R::SetParentHeight)
            .Default(0)
            .Property(QStringLiteral("ParentWidth"), &R::ParentWidth, &R::SetParentWidth)
            .Default(0)
            .Property(QStringLiteral("Pen"), &R::PenObject, &R::SetPenObject)
            .Property(QStringLiteral("ReprintOnOverFlow"), &R::ReprintOnOverFlow, &R::SetReprintOnOverFlow)
            .Default(0)
            .Property(QStringLiteral("ShiftRelativeTo"), &R::ShiftRelativeTo, &R::SetShiftRelativeTo)
            .Property(QStringLiteral("ShiftWithParent"), &R::ShiftWithParent, &R::SetShiftWithParent)
            .Default(0)
            .Property(QStringLiteral("Stretch"), &R::Stretch, &R::SetStretch)
            .Default(0)
            .Property(QStringLiteral("StretchWithParent"), &R::StretchWithParent, &R::SetStretchWithParent)
            .Default(0)
            .Property(QStringLiteral("Transparent"), &R::Transparent, &R::SetTransparent)
            .Default(0)
            .Property(QStringLiteral("Visible"), &R::Visible, &R::SetVisible)
            .Default(1);
        return info;
    }();
    return cls;
}

// Both wrappers are bound to brush_ and pen_ and call GraphicChanged when changed through them, so
// edits made through the Brush and Pen properties keep Transparent in step just like SetBrush and
// SetPen do.
TppCustomRegion::TppCustomRegion(EngineComponent* owner)
    : TppStretchable(owner),
      brushObject_(new TppBrush(brush_, [this] { GraphicChanged(); })),
      penObject_(new TppPen(pen_, [this] { GraphicChanged(); })) {
    // SaveContentState writes through byte 19 of this record, so the size must cover at least 20
    // bytes.
    SetCacheRecordSize(kRegionRecordSize);
    SetDrawCommandClass(&TppDrawShape::StaticClass());
}

TppCustomRegion::~TppCustomRegion() = default;

void TppCustomRegion::Dismantle() {
    // std::exchange nulls the member before the manager is freed, so the Notify check against
    // cacheManager_ can no longer match the dying manager.
    if (TppCacheManager* manager = std::exchange(cacheManager_, nullptr)) {
        UnlinkNotify(manager);
        manager->Free();
    }
    // The lists hold raw pointers to the members, so they are emptied before the loop below frees
    // those members.
    pageCopy_.reset();
    objectLists_.clear();
    // Each object leaves the list as it goes.
    while (!objects_.empty()) objects_.back()->Free();
    TppStretchable::Dismantle();
}

// Null when the region has no report; otherwise whatever the report links to, which may itself be
// null.
TppCustomReport* TppCustomRegion::CustomReport() const { return GetReport() ? GetReport()->LinkedReport() : nullptr; }

void TppCustomRegion::ProcessMessages() const {
    if (TppCustomReport* report = CustomReport()) report->ProcessMessages();
}

// ---- pen and brush

void TppCustomRegion::SetBrush(const TppDrawBrush& value) {
    brush_ = value;
    GraphicChanged();
}

void TppCustomRegion::SetPen(const TppDrawPen& value) {
    pen_ = value;
    GraphicChanged();
}

// The brush is the single source for transparency: a Clear style means transparent. SetTransparent
// is called only when the two disagree, and PropertyChange fires either way.
void TppCustomRegion::GraphicChanged() {
    const bool clear = brush_.Style == TppBrushStyle::Clear;
    if (clear != Transparent()) SetTransparent(clear);
    PropertyChange();
}

// The reverse sync: true forces a Clear brush, false turns a Clear brush Solid and leaves any
// other style alone. It is skipped while reading or loading so a stored brush style survives, and
// it writes brush_ directly, so GraphicChanged is not re-entered.
void TppCustomRegion::SetTransparent(bool value) {
    TppStretchable::SetTransparent(value);
    if (IsReadingOrLoading()) return;
    if (value && brush_.Style != TppBrushStyle::Clear) brush_.Style = TppBrushStyle::Clear;
    else if (!value && brush_.Style == TppBrushStyle::Clear) brush_.Style = TppBrushStyle::Solid;
}

void TppCustomRegion::GetBackgroundColor(quint32& aColor, bool& aTransparent) const {
    aColor = brush_.Color;
    aTransparent = brush_.Style == TppBrushStyle::Clear;
}

// Going transparent changes only the style and keeps the old colour; for example a Solid red brush
// becomes Clear red. Going opaque sets the colour and lifts a Clear style to Solid.
void TppCustomRegion::SetBackgroundColor(quint32 aColor, bool aTransparent) {
    TppDrawBrush brush = brush_;
    if (aTransparent) {
        brush.Style = TppBrushStyle::Clear;
    } else {
        brush.Color = aColor;
        if (brush.Style == TppBrushStyle::Clear) brush.Style = TppBrushStyle::Solid;
    }
    SetBrush(brush);
}

// The font colour of a region is its pen's colour, and "transparent" here means a Clear pen.
void TppCustomRegion::GetFontColor(quint32& aColor, bool& aTransparent) const {
    aColor = pen_.Color;
    aTransparent = pen_.Style == TppPenStyle::Clear;
}

void TppCustomRegion::SetFontColor(quint32 aColor, bool aClear) {
    TppDrawPen pen = pen_;
    if (aClear) {
        pen.Style = TppPenStyle::Clear;
    } else {
        pen.Color = aColor;
        if (pen.Style == TppPenStyle::Clear) pen.Style = TppPenStyle::Solid;
    }
    SetPen(pen);
}

// Copies the pen so the change goes through SetPen and thus through GraphicChanged.
void TppCustomRegion::SetPenWidth(int aWidth) {
    TppDrawPen pen = pen_;
    pen.Width = aWidth;
    SetPen(pen);
}

// ---- objects and z-order

void TppCustomRegion::AddRegionMember(TppComponent* component) {
    // A null component is ignored. A member always ends up in the region's band.
    if (!component) return;
    if (component->Band() != Band()) component->SetBand(Band());
    objects_.push_back(component);
    // While reading or loading, members keep the stored order and the region's Stretch flag is
    // left as stored.
    if (IsReadingOrLoading()) return;
    // BringObjectToFront removes the entry just appended and re-appends it, so the list holds the
    // component once.
    BringObjectToFront(component);
    auto* stretchable = dynamic_cast<TppStretchable*>(component);
    // A stretching member turns Stretch on for the region; the region never turns it off here.
    if (stretchable && stretchable->Stretch() && !Stretch()) SetStretch(true);
}

// A component that is not a member is ignored, and LayoutChanged fires only on a real removal.
void TppCustomRegion::RemoveRegionMember(TppComponent* component) {
    const auto found = std::find(objects_.begin(), objects_.end(), component);
    if (found == objects_.end()) return;
    objects_.erase(found);
    LayoutChanged();
}

int TppCustomRegion::IndexOfRegionMember(const TppComponent* component) const {
    const auto found = std::find(objects_.begin(), objects_.end(), component);
    return found == objects_.end() ? -1 : static_cast<int>(found - objects_.begin());
}

// Without a band nothing moves. The target band index is the region's own index plus
// ObjectCount(); with the region at 3 and ObjectCount() 2, the component goes to 5.
void TppCustomRegion::BringObjectToFront(TppComponent* component) {
    if (!Band()) return;
    if (!component->Band()) component->SetBand(Band());
    const auto found = std::find(objects_.begin(), objects_.end(), component);
    if (found != objects_.end()) objects_.erase(found);
    objects_.push_back(component);
    Band()->MoveObject(component->IndexInBand(), IndexInBand() + ObjectCount());
}

// The component becomes the first member. Its band target depends on where it sits: from 1 with
// the region at 4 it goes to 4, from 7 it goes to 5.
void TppCustomRegion::SendObjectToBack(TppComponent* component) {
    if (!Band()) return;
    if (!component->Band()) component->SetBand(Band());
    const auto found = std::find(objects_.begin(), objects_.end(), component);
    if (found != objects_.end()) objects_.erase(found);
    objects_.insert(objects_.begin(), component);
    const int from = component->IndexInBand();
    Band()->MoveObject(from, from < IndexInBand() ? IndexInBand() : IndexInBand() + 1);
}

void TppCustomRegion::BringToFront() {
    if (!Band()) return;
    Band()->BringToFront(this);
    // A copy is iterated because BringObjectToFront erases from and appends to objects_; going
    // forward re-appends the members in their old order, each after the region.
    const std::vector<TppComponent*> objects = objects_;
    for (TppComponent* object : objects) BringObjectToFront(object);
    PropertyChange();
}

void TppCustomRegion::SendToBack() {
    if (!Band()) return;
    Band()->SendToBack(this);
    // Iterated in reverse because each SendObjectToBack inserts at the front, so handling the last
    // member first leaves the original order intact.
    const std::vector<TppComponent*> objects = objects_;
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) SendObjectToBack(*object);
    PropertyChange();
}

// Returns the first object after the region in band order that is not one of its members, or null
// if none exists.
TppComponent* TppCustomRegion::GetNextSibling() const {
    if (!Band()) return nullptr;
    for (int i = IndexInBand() + 1; i < Band()->GetObjectCount(); ++i) {
        TppComponent* candidate = Band()->GetObjects(i);
        if (IndexOfRegionMember(candidate) < 0) return candidate;
    }
    return nullptr;
}

void TppCustomRegion::SetBand(TppBand* band) {
    TppStretchable::SetBand(band);
    // While the region is being destroyed, its members are not moved to the new band.
    if (ComponentState() & reportengine::csDestroying) return;
    for (TppComponent* object : objects_)
        if (object->Band() != band) object->SetBand(band);
}

// Only direct members are reported; root is not used.
void TppCustomRegion::GetChildren(const std::function<void(EngineComponent*)>& proc, EngineComponent* root) {
    for (TppComponent* object : objects_) proc(object);
}

void TppCustomRegion::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppStretchable::Notify(aCommunicator, aOperation);
    // Drops the pointer when the cache manager is destroyed elsewhere, so Snapshot will create a
    // fresh one.
    if (aOperation == reportengine::kNotifyDestroying && aCommunicator == cacheManager_) cacheManager_ = nullptr;
}

// ---- moving the objects with the region

void TppCustomRegion::SaveGeometry() {
    // The saved bounds are the baseline that MoveObjects measures each later move against.
    savedLeft_ = mmLeft();
    savedTop_ = mmTop();
    savedWidth_ = mmWidth();
    savedHeight_ = mmHeight();
}

void TppCustomRegion::Loaded() {
    TppStretchable::Loaded();
    SaveGeometry();
}

// MoveObjects must run before SaveGeometry, since it compares the new bounds with the previous
// ones.
void TppCustomRegion::BoundsChanged() {
    TppStretchable::BoundsChanged();
    MoveObjects();
    SaveGeometry();
}

void TppCustomRegion::MoveObjects() {
    // A zero saved width or height means there is no baseline yet, so nothing moves.
    if (IsReadingOrLoading() || savedWidth_ == 0 || savedHeight_ == 0) return;
    if (mmLeft() == savedLeft_ && mmTop() == savedTop_ && mmWidth() == savedWidth_ && mmHeight() == savedHeight_)
        return;
    // Members move only by the region's left and top deltas; for example, moving the region's left
    // from 10000 to 12000 adds 2000 to each member's left. A resize never scales them and only
    // calls AdjustToContainer.
    const bool resized = mmWidth() != savedWidth_ || mmHeight() != savedHeight_;
    for (TppComponent* object : objects_) {
        object->SetBounds(object->mmLeft() + (mmLeft() - savedLeft_), object->mmTop() + (mmTop() - savedTop_),
                          object->mmWidth(), object->mmHeight());
        if (resized) object->AdjustToContainer();
    }
}

// ---- generation

void TppCustomRegion::BuildObjectLists() {
    // A stretching member that is not anchored goes to the stretcher list. Anchored stretchables
    // are skipped, and so are objects that are neither TppCustomComponent nor stretchable. The
    // rest go to stretch-with-parent, shift-with-parent or statics, in that order of precedence.
    std::array<std::vector<TppComponent*>, 4> lists;
    for (size_t i = 0; i < objects_.size(); ++i) {
        TppComponent* object = objects_[i];
        // ZOrder is the member's position in objects_; GenerateObjectList later queues printed
        // objects by it.
        object->ZOrder = static_cast<int>(i);
        auto* stretchable = dynamic_cast<TppStretchable*>(object);
        if (stretchable && !stretchable->ShiftRelativeTo() && stretchable->Stretch()) {
            lists[kRegionStretchers].push_back(object);
            continue;
        }
        // An anchored stretchable prints below its anchor; other kinds are never generated.
        if (!dynamic_cast<TppCustomComponent*>(object) && !stretchable) continue;
        if (stretchable && stretchable->ShiftRelativeTo()) continue;
        if (object->StretchWithParent()) lists[kRegionStretchWithParent].push_back(object);
        else if (object->ShiftWithParent()) lists[kRegionShiftWithParent].push_back(object);
        else lists[kRegionStatics].push_back(object);
    }
    objectLists_.clear();
    objectListKinds_.clear();
    // Only non-empty lists are kept, so a position in objectLists_, which is what ObjectListIndex
    // holds, can differ from its kind; objectListKinds_ runs parallel to give the kind.
    for (int kind = kRegionStatics; kind <= kRegionShiftWithParent; ++kind) {
        if (lists[static_cast<size_t>(kind)].empty()) continue;
        objectLists_.push_back(std::move(lists[static_cast<size_t>(kind)]));
        objectListKinds_.push_back(static_cast<ObjectListKind>(kind));
    }
}

ContainerGeneration TppCustomRegion::GetContainerGeneration() const {
    ContainerGeneration state;
    const ContainerGeneration parent = ParentState();
    // The origin maps design coordinates to page coordinates: print position minus design
    // position.
    state.OriginLeft = PrintPosition.Left - mmLeft();
    state.OriginTop = PrintPosition.Top - mmTop();
    state.CurrentPosition = CurrentPosition;
    state.PageBottom = PageBottom;
    state.PartialGeneration = PartialGeneration;
    state.PartialAdjustment = PartialAdjustment;
    state.SpaceUsed = SpaceUsed();
    state.DesignHeight = mmHeight();
    state.MaxStretchable = maxStretchable_;
    state.Dynamic = InDynamicBand() && Stretch();
    state.OverFlow = OverFlow();
    // Content counts as present when the parent already has some or when this region has used
    // space.
    state.HasContent = parent.HasContent || SpaceUsed() > 0;
    return state;
}

void TppCustomRegion::InitGeneration() {
    TppStretchable::InitGeneration();
    allObjectsPrinted_ = true;
    indexSaved_ = false;
    objectOverFlow_ = false;
    printQueue_.clear();
}

void TppCustomRegion::ResetOverFlow() {
    TppStretchable::ResetOverFlow();
    for (TppComponent* object : objects_) object->ResetOverFlow();
    // A full-height PartialAdjustment means nothing is pending; each reset starts again at the
    // first list and first object.
    PartialAdjustment = mmHeight();
    ObjectListIndex = 0;
    objectIndex_ = 0;
    BuildObjectLists();
}

void TppCustomRegion::MarkForReprint() {
    TppStretchable::MarkForReprint();
    for (TppComponent* object : objects_) object->SetDrawComponent(true);
}

void TppCustomRegion::PrintContent() {
    // Under keep-together the page is saved before generating. If the region overflows, it is
    // rolled back so it starts whole on the next page, and KeptTogether is cleared once a later
    // attempt fits.
    const bool keep = NeedsKeepTogether();
    if (keep) Snapshot();
    GenerateObjects(ObjectListIndex, objectIndex_);
    if (keep && OverFlow()) RollBack();
    else if (KeptTogether() && !OverFlow()) SetKeptTogether(false);
}

void TppCustomRegion::Snapshot() {
    TppCustomReport* report = CustomReport();
    if (!report) return;
    // The page copy is created once and reused by later snapshots. The cache manager is created
    // lazily and linked for notification so Notify can clear the pointer.
    if (!pageCopy_) pageCopy_.reset(new TppPage(nullptr));
    pageCopy_->Assign(report->Engine()->GetPage());
    if (!cacheManager_) {
        cacheManager_ = new TppCacheManager(report);
        LinkNotify(cacheManager_);
    }
    // Every member is registered as cacheable on each snapshot, and slot 0 holds the saved state
    // that RollBack restores.
    cacheManager_->SetCacheables(std::vector<TppCacheable*>(objects_.begin(), objects_.end()));
    cacheManager_->SavePage(0);
}

void TppCustomRegion::RollBack() {
    TppCustomReport* report = CustomReport();
    if (!report || !cacheManager_) return;
    // Restores the saved member states and page, then marks every member for redraw and resets all
    // positions so generation starts from the first object again.
    cacheManager_->RestorePage(0);
    report->Engine()->ApplyCachedPipelineStates();
    report->Engine()->GetPage()->Assign(pageCopy_.get());
    SetSpaceUsed(0);
    SetKeptTogether(true);
    for (TppComponent* object : objects_) {
        object->SetDrawComponent(true);
        object->SetGenerationComplete(false);
    }
    ObjectListIndex = 0;
    objectIndex_ = 0;
    PartialGeneration = false;
    PartialAdjustment = mmHeight();
    printQueue_.clear();
}

bool TppCustomRegion::SectionPrinting() const {
    const TppCustomReport* report = CustomReport();
    return report && report->Engine() &&
           report->Engine()->HasRunFlag(reportengine::kRunSectionStarting | reportengine::kRunSectionGenerating |
                                        reportengine::kRunSectionEnding);
}

void TppCustomRegion::GenerateObjects(int fromList, int fromObject) {
    maxStretchable_ = nullptr;
    // Statics repeat only when they form the first list, the region continues after overflow
    // without partial generation, and generation resumes past list 0.
    const bool staticsFirst = !objectListKinds_.empty() && objectListKinds_.front() == kRegionStatics;
    // Static objects repeat on the page the region continues on.
    if (OverFlow() && !PartialGeneration && staticsFirst && fromList != 0) GenerateObjectList(0, 0);
    for (size_t list = static_cast<size_t>(fromList); list < objectLists_.size(); ++list) {
        GenerateObjectList(list, list == static_cast<size_t>(fromList) ? fromObject : 0);
        // ListSaved makes only the first list left unfinished the one recorded in ObjectListIndex.
        if (!allObjectsPrinted_ && !ListSaved) {
            ListSaved = true;
            ObjectListIndex = static_cast<int>(list);
        }
        ProcessMessages();
        // Generation stops after the current list while a section prints, and after a stretcher
        // list that used no space.
        if (SectionPrinting()) break;
        if (objectListKinds_[list] == kRegionStretchers && SpaceUsed() == 0) break;
    }
    // Overflow comes from the first unfinished object: it is set only when that object stretches.
    // An unfinished object that does not stretch yields partial generation instead.
    SetOverFlow(objectOverFlow_);
    PartialGeneration = !allObjectsPrinted_ && !OverFlow();
    // With partial generation and nothing queued, PartialAdjustment is 0; when nothing is partial,
    // it goes back to the full height.
    if (PartialGeneration && printQueue_.empty()) PartialAdjustment = 0;
    else if (!PartialGeneration) PartialAdjustment = mmHeight();
    // Once every object printed, the next generation starts from the first list and first object.
    if (allObjectsPrinted_) {
        ObjectListIndex = 0;
        objectIndex_ = 0;
    }
    // An unfinished object of any kind ends the page for the region's band.
    if (PartialGeneration) SetOverFlow(true);
}

void TppCustomRegion::GenerateObjectList(size_t list, int fromObject) {
    const std::vector<TppComponent*>& objects = objectLists_[list];
    // lowest starts at CurrentPosition and only grows. For example, with CurrentPosition 5000, an
    // object whose print top is 4000 and whose space used is 2500 raises it to 6500.
    qint32 lowest = CurrentPosition;
    const bool grows = InDynamicBand() && Stretch();
    const bool section = SectionPrinting();
    for (size_t i = static_cast<size_t>(fromObject); i < objects.size(); ++i) {
        TppComponent* object = objects[i];
        TppStretchable* stretchable = object->AsStretchable();
        object->Print();
        // Objects that used space are queued by ZOrder, so Generate draws them by z-order rather
        // than by list.
        if (object->SpaceUsed() > 0) printQueue_.Put(object->ZOrder, object);
        if (!object->GenerationComplete()) {
            // Only the first unfinished object of a generation records its index and whether it
            // stretches.
            if (!indexSaved_) {
                indexSaved_ = true;
                objectIndex_ = static_cast<int>(i);
                objectOverFlow_ = stretchable && stretchable->Stretch();
            }
            // PartialAdjustment keeps the smallest offset of an unfinished object's top from the
            // region's top.
            PartialAdjustment = std::min(PartialAdjustment, object->mmTop() - mmTop());
            allObjectsPrinted_ = false;
        }
        // maxStretchable_ starts as the first stretchable printed and moves to whichever
        // stretchable reaches a new lowest bottom when the region grows.
        if (stretchable && !maxStretchable_) maxStretchable_ = stretchable;
        if (grows && object->SpaceUsed() > 0) {
            const qint32 bottom = object->PrintPosition.Top + object->SpaceUsed();
            if (bottom > lowest) {
                lowest = bottom;
                if (stretchable) maxStretchable_ = stretchable;
            }
        }
        // The section goes on on later pages: the objects after it wait for it to end.
        if (section && !object->GenerationComplete()) {
            // The region is marked complete only when objects remain after the one that stopped.
            if (i + 1 < objects.size()) SetGenerationComplete(true);
            break;
        }
        ProcessMessages();
    }
    // Growth happens only when some object reached below CurrentPosition, and space used is then
    // measured from the region's print top.
    if (lowest > CurrentPosition) {
        CurrentPosition = lowest;
        SetSpaceUsed(lowest - PrintPosition.Top);
    }
}

void TppCustomRegion::Generate(TppPage* aPage) {
    TppStretchable::Generate(aPage);
    // Members are drawn after the region's own shape, in the order printQueue_ yields them.
    for (const auto& [zOrder, object] : printQueue_) object->Generate(aPage);
}

void TppCustomRegion::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppStretchable::PropertiesToDrawCommand(aDrawCommand);
    auto* shape = dynamic_cast<TppDrawShape*>(aDrawCommand);
    if (!shape) return;
    const qint32 width = PrintPosition.Right - PrintPosition.Left;
    const qint32 height = PrintPosition.Bottom - PrintPosition.Top;
    // The pen's width counts in thousandths of a millimetre here.
    const qint32 half = pen_.Width / 2;
    shape->Brush = brush_;
    shape->Pen = pen_;
    shape->Left = PrintPosition.Left + half;
    shape->Top = PrintPosition.Top + half;
    shape->Width = width - 2 * half;
    shape->Height = height - 2 * half;
    shape->ShapeType = stRectangle;
    shape->XCornerRound = std::min(width, height) / 4;
    shape->YCornerRound = shape->XCornerRound;
}

// ---- the page record: the stretchable's ten bytes, then the object list index and PartialAdjustment

void TppCustomRegion::SaveContentState(quint8* record) const {
    // Each value is copied with memcpy as four bytes at offsets 4, 12 and 16, so alignment does
    // not matter; RestoreContentState must read the same offsets.
    const qint32 index = objectIndex_;
    std::memcpy(&record[4], &index, sizeof index);
    const qint32 listIndex = ObjectListIndex;
    std::memcpy(&record[12], &listIndex, sizeof listIndex);
    const qint32 adjustment = PartialAdjustment;
    std::memcpy(&record[16], &adjustment, sizeof adjustment);
}

void TppCustomRegion::RestoreContentState(const quint8* record) {
    // Reads the offsets SaveContentState wrote, in the same order, into the same three fields.
    qint32 value = 0;
    std::memcpy(&value, &record[4], sizeof value);
    objectIndex_ = value;
    std::memcpy(&value, &record[12], sizeof value);
    ObjectListIndex = value;
    std::memcpy(&value, &record[16], sizeof value);
    PartialAdjustment = value;
}
