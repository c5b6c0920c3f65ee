// TppComponent: a printable placed on a band: its band and band kind, its group, the group whose breaks reset it,
// its place in the band's z-order and the limits its container sets on its geometry.
#pragma once

#include "reportengine/core/ReportLink.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppPrintable.h"
#include "reportengine/core/ppRTTITable.h"

#include <algorithm>
#include <utility>
#include <vector>

class TppBand;
class TppGroup;
class TppStretchable;

// The kind of band a component lies on, as streams keep it.
enum class TppBandType : quint8 {
    Header = 0,
    Title = 1,
    ColumnHeader = 2,
    GroupHeader = 3,
    Detail = 4,
    GroupFooter = 5,
    ColumnFooter = 6,
    Summary = 7,
    Footer = 8,
    PageStyle = 9
};

class TppComponent : public TppPrintable {
    REPORTENGINE_CLASS(TppComponent)
public:
    explicit TppComponent(reportengine::EngineComponent* owner);

    TppBand* Band() const { return band_; }
    // Leaves the old band's lists and joins the new one's, taking its unit, kind and group.
    virtual void SetBand(TppBand* band);
    TppBandType BandType() const { return bandType_; }
    // Index of the group whose header or footer band holds the component, -1 on other bands.
    int GroupNo() const { return groupNo_; }
    TppGroup* ResetGroup() const { return resetGroup_; }
    virtual void SetResetGroup(TppGroup* group);
    bool ParentDataPipeline() const { return parentDataPipeline_; }
    // On, the component takes its band's pipeline.
    virtual void SetParentDataPipeline(bool value);
    // Choosing another pipeline than the band's by hand ends the link to the band's.
    void SetDataPipeline(TppDataPipeline* value) override;

    // The region that groups the component with others; it shares the region's band.
    TppComponent* Region() const { return region_; }
    // A component that is no region is ignored.
    virtual void SetRegion(TppComponent* region);
    // The region when there is one, else the band.
    TppCommunicator* GetParentContainer() const;
    // The component as a stretchable, or null: asked of every component at every record, where a failing cast
    // costs more than the call.
    virtual TppStretchable* AsStretchable() { return nullptr; }
    // What a region answers for its members.
    virtual bool IsRegion() const { return false; }
    virtual void AddRegionMember(TppComponent* component) {}
    virtual void RemoveRegionMember(TppComponent* component) {}
    virtual int IndexOfRegionMember(const TppComponent* component) const { return -1; }

    // Reading: a component read inside a band or region joins it before its properties are read; the stored
    // band kind counts only for a component read outside any band.
    void ReadState(reportengine::EngineComponent* aParent);
    void ReadState(reportengine::ComponentReader& reader) override;
    void DefineProperties(reportengine::Filer& filer) override;
    reportengine::EngineComponent* GetParentComponent() const override;
    // The parent is taken in ReadState.
    void SetParentComponent(reportengine::EngineComponent* parent) override {}
    void ReadBandType(int value);
    void ReadGroupNo(int value) { groupNo_ = value; }

    reportengine::ReportLink* GetReport() const;
    int IndexInBand() const;
    // The index in the region when in one, else in the band.
    int GetZOrder() const;
    virtual TppComponent* GetNextSibling() const;
    virtual void BringToFront();
    virtual void SendToBack();
    virtual bool IsCalculation() const { return false; }
    // The report's language changed; a subreport passes it on to its child report.
    virtual void LanguageChanged() {}
    // Custom variables join their band's calculation list, text components with Save its save list.
    virtual bool JoinsCalculationList() const { return false; }
    virtual bool JoinsSaveList() const { return false; }

    // The container's rectangle in thousandths of a millimetre: the region's; on a band its printable width and
    // height; else the component's own.
    virtual reportengine::Rect GetContainerRect() const;
    // Takes the container's width, height or both as ParentWidth and ParentHeight say; not while reading.
    void AdjustToContainer();

    void SetmmLeft(qint32 value) override;
    void SetmmTop(qint32 value) override;
    void SetmmWidth(qint32 value) override;
    void SetmmHeight(qint32 value) override;
    void SetParentWidth(bool value) override;
    void SetParentHeight(bool value) override;
    const reportengine::PrinterResolution* GetPrinter() const override;
    bool IsReportPrinting() const override;
    // In a region, clipped to the region's right and bottom edges.
    reportengine::Rect GetPrintRect() const override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;

protected:
    ~TppComponent() override;
    void Dismantle() override;
    // The band and the report forget generated pages.
    void LayoutChanged() override;

private:
    qint32 BandWidth() const;

    TppBand* band_ = nullptr;
    TppBandType bandType_ = TppBandType::Detail;
    TppGroup* resetGroup_ = nullptr;
    TppComponent* region_ = nullptr;
    bool parentDataPipeline_ = true;
    int groupNo_ = -1;
};

// The components that printed in a band's or region's pass, by z-order. Filled at every record, mostly in z-order,
// and emptied for the next: it keeps its room instead of a node for each component.
class TppPrintQueue {
public:
    using Entry = std::pair<int, TppComponent*>;
    // A component already queued at the z-order is replaced.
    void Put(int zOrder, TppComponent* component) {
        if (entries_.empty() || entries_.back().first < zOrder) {
            entries_.emplace_back(zOrder, component);
            return;
        }
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), zOrder,
                                         [](const Entry& entry, int z) { return entry.first < z; });
        if (at != entries_.end() && at->first == zOrder) at->second = component;
        else entries_.insert(at, {zOrder, component});
    }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// The names the class unit describes for components, beyond the printable's, whose events it keeps.
class TraTppComponentRTTI : public TraTableDescription<TraTppComponentRTTI, TraTppPrintableRTTI, TppComponent> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    static const reportengine::DescriptionTable<TppComponent>& Table();
};
