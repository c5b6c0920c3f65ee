// A report stand-in for the band, group and component tests: a page, columns, units, its bands and groups, the
// engine's page and keep-together group, and a count of its resets; and the band kinds the tests place.
#pragma once

#include "reportengine/core/ReportLink.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppComm.h"

#include <algorithm>
#include <vector>

// Every answer TestReport gives comes from a public field the tests set directly. Bands and groups
// are kept in plain vectors that are filled by AddBand and AddGroup.
class TestReport : public TppCommunicator, public reportengine::ReportLink, public reportengine::CacheableSource {
    REPORTENGINE_CLASS(TestReport)
public:
    using TppCommunicator::TppCommunicator;

    TppCommunicator* ReportObject() override { return this; }
    TppUnitType ReportUnits() const override { return units; }
    const TppPageDef& ReportPageDef() const override { return pageDef; }
    int ReportColumns() const override { return columns; }
    qint32 ReportColumnWidth() const override { return columnWidth; }
    // No printer is reported; callers get null.
    const reportengine::PrinterResolution* ReportPrinter() const override { return nullptr; }
    int ReportLanguageIndex() const override { return 0; }
    bool MainReportPrinting() const override { return printing; }
    TppDataPipeline* ReportDataPipeline() const override { return dataPipeline; }
    // Reset only counts, so a test can see how often it was called.
    void Reset() override { ++resets; }
    // Nothing guards against duplicates here. RemoveBand's std::erase removes every copy of the
    // pointer.
    void AddBand(TppBand* band) override { bands.push_back(band); }
    void RemoveBand(TppBand* band) override { std::erase(bands, band); }
    int IndexOfBand(const TppBand* band) const override { return IndexIn(bands, band); }
    void AddGroup(TppGroup* group) override { groups.push_back(group); }
    void RemoveGroup(TppGroup* group) override { std::erase(groups, group); }
    int IndexOfGroup(const TppGroup* group) const override { return IndexIn(groups, group); }
    int AbsolutePageNo() const override { return absolutePageNo; }
    TppPage* EnginePage() override { return page; }
    bool EnginePageHasContent() const override { return pageHasContent; }
    TppGroup* KeepTogetherGroup() const override { return keepTogetherGroup; }
    // Appends all groups, then all bands, after whatever the caller's vector already holds.
    void ListCacheables(std::vector<TppCacheable*>& into) override {
        into.insert(into.end(), groups.begin(), groups.end());
        into.insert(into.end(), bands.begin(), bands.end());
    }

    TppUnitType units = utInches;
    // Letter, with quarter-inch margins: 203200 wide and 266700 high inside them.
    TppPageDef pageDef{279400, 215900, 6350, 6350, 6350, 6350};
    int columns = 1;
    qint32 columnWidth = 0;
    bool printing = false;
    TppDataPipeline* dataPipeline = nullptr;
    int resets = 0;
    std::vector<TppBand*> bands;
    std::vector<TppGroup*> groups;
    int absolutePageNo = 1;
    TppPage* page = nullptr;
    bool pageHasContent = false;
    TppGroup* keepTogetherGroup = nullptr;

private:
    // Finds an item by pointer identity and returns its index, or -1 when it is absent.
    template <class T>
    static int IndexIn(const std::vector<T*>& list, const T* item) {
        auto found = std::find(list.begin(), list.end(), item);
        return found == list.end() ? -1 : static_cast<int>(found - list.begin());
    }
};

// A band of a given kind; group bands name their group.
class TestBand : public TppBand {
    REPORTENGINE_CLASS(TestBand)
public:
    // The kind is fixed at construction, and GetBandType always reports it and returns true. The
    // group may be null for bands that belong to none.
    TestBand(reportengine::EngineComponent* owner, TppBandType type, TppGroup* group = nullptr)
        : TppBand(owner), type_(type), group_(group) {}
    bool GetBandType(TppBandType& aType) const override {
        aType = type_;
        return true;
    }
    TppGroup* GetGroup() const override { return group_; }

private:
    TppBandType type_;
    TppGroup* group_;
};

// A region as components see it: it lists its members.
class TestRegion : public TppComponent {
    REPORTENGINE_CLASS(TestRegion)
public:
    using TppComponent::TppComponent;
    // Members are kept in the order they were added; the index is -1 for a component that is not a
    // member.
    bool IsRegion() const override { return true; }
    void AddRegionMember(TppComponent* component) override { members.push_back(component); }
    void RemoveRegionMember(TppComponent* component) override { std::erase(members, component); }
    int IndexOfRegionMember(const TppComponent* component) const override {
        auto found = std::find(members.begin(), members.end(), component);
        return found == members.end() ? -1 : static_cast<int>(found - members.begin());
    }
    std::vector<TppComponent*> members;
};
