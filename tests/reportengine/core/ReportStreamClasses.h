// Report stand-ins that stream as the engine's report and band kinds do: a report writing its bands and groups,
// band kinds created by class name, group bands that join their group, and a component.
#pragma once

#include "ReportObjects.h"
#include "reportengine/core/ppClass.h"

// A report that streams as the custom report does: its bands that belong to no group, then its groups.
class StreamReport : public TestReport {
    REPORTENGINE_CLASS(StreamReport)
public:
    using TestReport::TestReport;
    void GetChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                     reportengine::EngineComponent* root) override;

protected:
    // As the report does: its groups, with their bands, and its bands go with it.
    void Dismantle() override;
};

// Band kinds as streams create them by class name.
class StreamTitleBand : public TppBand {
    REPORTENGINE_CLASS(StreamTitleBand)
public:
    using TppBand::TppBand;
    bool GetBandType(TppBandType& aType) const override {
        aType = TppBandType::Title;
        return true;
    }
};

class StreamDetailBand : public TppBand {
    REPORTENGINE_CLASS(StreamDetailBand)
public:
    using TppBand::TppBand;
    bool GetBandType(TppBandType& aType) const override {
        aType = TppBandType::Detail;
        return true;
    }
};

// A group's band: read inside its group, it becomes the group's header or footer.
class StreamGroupBand : public TppBand {
    REPORTENGINE_CLASS(StreamGroupBand)
public:
    using TppBand::TppBand;
    bool GetBandType(TppBandType& aType) const override {
        aType = IsHeader() ? TppBandType::GroupHeader : TppBandType::GroupFooter;
        return true;
    }
    TppGroup* GetGroup() const override { return group_; }
    reportengine::EngineComponent* GetParentComponent() const override;
    void SetParentComponent(reportengine::EngineComponent* parent) override;
    void Attach(TppGroup* group);
    virtual bool IsHeader() const { return true; }

private:
    TppGroup* group_ = nullptr;
};

class StreamGroupFooterBand : public StreamGroupBand {
    REPORTENGINE_CLASS(StreamGroupFooterBand)
public:
    using StreamGroupBand::StreamGroupBand;
    bool IsHeader() const override { return false; }
};

class StreamLabel : public TppComponent {
    REPORTENGINE_CLASS(StreamLabel)
public:
    using TppComponent::TppComponent;
};
