// TppCustomBand: the band that generates itself on the page: its passes, its place on the page and what it
// carries over to the next page when it does not fit.
#pragma once

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppCtrls.h"

#include <array>
#include <vector>

class TppCustomReport;
class TppEngine;
class TppStretchable;

class TppCustomBand : public TppBand, public reportengine::GenerationContainer {
    REPORTENGINE_CLASS(TppCustomBand)
public:
    explicit TppCustomBand(reportengine::EngineComponent* owner);

    // What the components on the band read of it while they print.
    reportengine::ContainerGeneration GetContainerGeneration() const override;
    const reportengine::GenerationContainer* AsGenerationContainer() const override { return this; }

    // One turn of the band: passes until it is complete, out of space, has printed as often as it may on the
    // page, or its phases are over.
    virtual void Generate();
    void ResetObjects() override;
    void SaveToCache(int aPageNo) override;
    void RestoreFromCache(int aPageNo) override;

    // ---- generation state; lengths in thousandths of a millimetre from the top of the paper
    bool Generating = false;
    bool GenerationComplete = false;
    bool OutOfSpace = false;
    bool OverFlow = false;
    bool PartialGeneration = false;
    bool PrintPositionBreak = false;
    bool AllObjectsPrinted = false;
    int Count = 0;
    qint32 PageBottom = 0;
    qint32 StartingPosition = 0;
    qint32 CurrentPosition = 0;
    qint32 CumulativeCurrentPosition = 0;
    qint32 SpaceUsed = 0;
    // Where the first component still to print stood; the band's height once it is complete.
    qint32 PartialAdjustment = 0;
    int ObjectListIndex = 0;
    int ObjectIndex = 0;
    // The stretchable reaching lowest in this pass, and its bottom.
    TppStretchable* MaxStretchable = nullptr;
    qint32 MaxStretchablePosition = 0;
    qint32 PrintLeft = 0, PrintTop = 0, PrintRight = 0, PrintBottom = 0;

    // The component at the resume point while the report prints; none otherwise.
    TppComponent* CurrentObject() const;

    // The report's engine; none while the band has no report that generates.
    TppEngine* Engine() const;
    TppCustomReport* CustomReport() const;

protected:
    // A band engine runs the band's own steps where it does not replace them.
    friend class TppBandEngine;
    ~TppCustomBand() override;

    // The per-page record: the resume point and the continuation flags, then a flag and a value the kinds use.
    struct CacheRecord {
        qint32 objectListIndex = 0;
        qint32 objectIndex = 0;
        quint8 overFlow = 0;
        quint8 partialGeneration = 0;
        quint8 spare1[2] = {};
        qint32 partialAdjustment = 0;
        quint8 printPositionBreak = 0;
        quint8 printingSection = 0;
        quint8 kindFlag = 0;
        quint8 spare2 = 0;
        quint8 kindExtra[4] = {};
    };
    static constexpr int kCacheRecordSize = 20;
    static constexpr int kLongCacheRecordSize = 24;
    virtual void SaveKindState(CacheRecord&) const {}
    virtual void RestoreKindState(const CacheRecord&) {}

    // The page header and footer, the column header and footer and the page style come back on every page.
    bool PrintsOnEveryPage() const;
    virtual void ApplyPrintPosition();
    virtual void FinishGenerate() {}
    virtual void EndPass();
    virtual void AfterGenerateObjects() { DoAfterGenerate(); }
    virtual void PrepareGenerate() {}
    virtual void BeforeGenerateObjects() { DoBeforeGenerate(); }
    virtual void StartPass();
    virtual void PositionBand();
    virtual void BeforeDrawObjects(TppPage*) {}
    virtual bool SyncsRecord() const { return false; }
    virtual void AdvancePrintPosition();
    // Takes the print rectangle and sets the working partial adjustment: the end of a placement.
    void PlaceAt(qint32 left, qint32 top, qint32 right, qint32 bottom);
    bool PassesDone(const TppEngine& engine) const;

private:
    void BuildObjectLists();
    void GenerateObjects();
    void GenerateList(size_t list, int start);
    void DrawPrintQueue(TppPage* page);

    // Statics, stretchers, stretch-with-parent, then shift-with-parent components; empty lists are left out, so
    // each list's kind is kept beside it.
    enum ObjectListKind : int { kStatics, kStretchers, kStretchWithParent, kShiftWithParent, kObjectListKinds };
    std::vector<std::vector<TppComponent*>> objectLists_;
    std::vector<int> objectListKinds_;
    TppPrintQueue printQueue_;
    qint32 workingPartialAdjustment_ = 0;
    bool savedObject_ = false;
    bool savedList_ = false;
    bool objectOverFlow_ = false;
};
