// TppCustomRegion and TppRegion: a rectangle on a band that holds other components and prints them as one block,
// moving them with it, generating them itself (statics, stretchers, stretch-with-parent, shift-with-parent), and
// with KeepTogether moving the whole block to the next page when it does not fit. Its frame is drawn behind them.
#pragma once

#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppGraphicProperties.h"
#include "reportengine/core/ppStretchable.h"

#include <vector>

class TppCacheManager;
class TppCustomReport;

class TppCustomRegion : public TppStretchable, public reportengine::GenerationContainer {
    REPORTENGINE_CLASS(TppCustomRegion)
public:
    explicit TppCustomRegion(reportengine::EngineComponent* owner);

    const TppDrawBrush& Brush() const { return brush_; }
    virtual void SetBrush(const TppDrawBrush& value);
    const TppDrawPen& Pen() const { return pen_; }
    virtual void SetPen(const TppDrawPen& value);
    // A clear brush and Transparent follow each other.
    virtual void GraphicChanged();
    // The published pen and brush: views over the region's own, whose changes run GraphicChanged.
    TppBrush* BrushObject() const { return brushObject_.get(); }
    void SetBrushObject(TppBrush* value) { brushObject_->Assign(value); }
    TppPen* PenObject() const { return penObject_.get(); }
    void SetPenObject(TppPen* value) { penObject_->Assign(value); }

    int ObjectCount() const { return static_cast<int>(objects_.size()); }
    TppComponent* Objects(int index) const { return objects_.at(static_cast<size_t>(index)); }
    // The stretchable whose growth places the shift-with-parent objects in the current pass.
    TppStretchable* MaxStretchable() const { return maxStretchable_; }

    // Membership, kept right behind the region in the band's z-order.
    bool IsRegion() const override { return true; }
    void AddRegionMember(TppComponent* component) override;
    void RemoveRegionMember(TppComponent* component) override;
    int IndexOfRegionMember(const TppComponent* component) const override;
    void BringObjectToFront(TppComponent* component);
    void SendObjectToBack(TppComponent* component);
    void BringToFront() override;
    void SendToBack() override;
    TppComponent* GetNextSibling() const override;
    // A region is never put into a region.
    void SetRegion(TppComponent*) override {}
    void SetBand(TppBand* band) override;
    void GetChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                     reportengine::EngineComponent* root) override;

    void SetTransparent(bool value) override;
    void GetBackgroundColor(quint32& aColor, bool& aTransparent) const override;
    void SetBackgroundColor(quint32 aColor, bool aTransparent) override;
    void GetFontColor(quint32& aColor, bool& aTransparent) const override;
    void SetFontColor(quint32 aColor, bool aClear) override;
    void SetPenWidth(int aWidth) override;
    bool SupportsFontColor() const override { return false; }

    // ---- generation
    reportengine::ContainerGeneration GetContainerGeneration() const override;
    const reportengine::GenerationContainer* AsGenerationContainer() const override { return this; }
    void InitGeneration() override;
    void ResetOverFlow() override;
    void MarkForReprint() override;
    // The frame, then the objects that printed, in z-order.
    void Generate(TppPage* aPage) override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;
    void Loaded() override;

protected:
    ~TppCustomRegion() override;
    void Dismantle() override;
    void BoundsChanged() override;
    void PrintContent() override;
    static constexpr int kRegionRecordSize = 20;
    void SaveContentState(quint8* record) const override;
    void RestoreContentState(const quint8* record) override;

private:
    enum ObjectListKind { kRegionStatics, kRegionStretchers, kRegionStretchWithParent, kRegionShiftWithParent };
    void BuildObjectLists();
    void GenerateObjects(int fromList, int fromObject);
    void GenerateObjectList(size_t list, int fromObject);
    // A subreport of the region prints in its own section (starting, generating or ending it): the region
    // waits for it after the list that holds it.
    bool SectionPrinting() const;
    // Objects follow a moved or resized region.
    void MoveObjects();
    void SaveGeometry();
    void Snapshot();
    void RollBack();
    TppCustomReport* CustomReport() const;
    void ProcessMessages() const;

    TppDrawBrush brush_;
    TppDrawPen pen_;
    reportengine::EnginePtr<TppBrush> brushObject_;
    reportengine::EnginePtr<TppPen> penObject_;
    std::vector<TppComponent*> objects_;
    std::vector<std::vector<TppComponent*>> objectLists_;
    std::vector<ObjectListKind> objectListKinds_;
    TppCacheManager* cacheManager_ = nullptr;
    reportengine::EnginePtr<TppPage> pageCopy_;
    TppStretchable* maxStretchable_ = nullptr;
    qint32 savedLeft_ = 0;
    qint32 savedTop_ = 0;
    qint32 savedWidth_ = 0;
    qint32 savedHeight_ = 0;
    // Per pass, as the stretchable keeps them for its shifters.
    bool allObjectsPrinted_ = true;
    int objectIndex_ = 0;
    bool objectOverFlow_ = false;
    bool indexSaved_ = false;
    TppPrintQueue printQueue_;
};

class TppRegion : public TppCustomRegion {
    REPORTENGINE_CLASS(TppRegion)
public:
    explicit TppRegion(reportengine::EngineComponent* owner) : TppCustomRegion(owner) {}

protected:
    ~TppRegion() override = default;
};

// Adds ObjectCount, MaxStretchable and ParentWidth, and the method Objects (Index) answering an object.
class TraTppCustomRegionRTTI : public TraDescription<TraTppCustomRegionRTTI, TraTppComponentRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override { return TppCustomRegion::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};
