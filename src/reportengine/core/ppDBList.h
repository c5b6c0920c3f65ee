// TppDataPipelineList: the pipelines a report can reach, found by name, and the program's list of forms and
// data modules that holds them.
#pragma once

#include "platform/rtl/ServiceSlot.h"
#include "platform/rtl/StringList.h"

#include <QString>
#include <vector>

class TppDataPipeline;

namespace reportengine {

class EngineComponent;

// The program's forms and data modules as containers of engine components. The default lists none; the
// program's start-up installs the real list. It is asked on the GUI thread only.
class ApplicationContainers {
public:
    virtual ~ApplicationContainers() = default;
    virtual std::vector<EngineComponent*> FormsAndDataModules() const { return {}; }
};

rtl::ServiceSlot<ApplicationContainers>& ApplicationContainersSlot();
inline ApplicationContainers& CurrentApplicationContainers() { return ApplicationContainersSlot().Current(); }

}  // namespace reportengine

// One entry per visible pipeline: its user name, the pipeline as object.
class TppDataPipelineList : public TStringList {
public:
    // The pipelines owned by the report's owner, then, on the GUI thread, those of every form and data module.
    explicit TppDataPipelineList(reportengine::EngineComponent* report);

    TppDataPipeline* GetPipeline(int index) const;
    // The first pipeline whose component Name is the name, without regard to case; null when none.
    TppDataPipeline* FindPipeline(const QString& name) const;

private:
    void AddPipelinesOf(reportengine::EngineComponent* container);
};
