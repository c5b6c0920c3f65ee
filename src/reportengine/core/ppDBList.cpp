// TppDataPipelineList and the program's list of forms and data modules.
#include "reportengine/core/ppDBList.h"

#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppUtils.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Factory for the slot's default, the base ApplicationContainers that lists no containers.
std::shared_ptr<reportengine::ApplicationContainers> MakeApplicationContainers() {
    return std::make_shared<reportengine::ApplicationContainers>();
}

// The forms are widgets: only the GUI thread may walk them, even while a background generation makes the
// engine's main-thread test answer true everywhere.
bool OnGuiThread() {
    // Also false when no application object exists, so the list then holds only the report owner's
    // pipelines.
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

}  // namespace

namespace reportengine {

// Created on the first call; C++ makes the initialisation of the function-local static happen
// once, even across threads.
rtl::ServiceSlot<ApplicationContainers>& ApplicationContainersSlot() {
    static rtl::ServiceSlot<ApplicationContainers> slot(&MakeApplicationContainers);
    return slot;
}

}  // namespace reportengine

// A null report leaves the list empty. The owner's pipelines go in first, so for a name shared
// with a form's pipeline, FindPipeline returns the owner's.
TppDataPipelineList::TppDataPipelineList(reportengine::EngineComponent* report) {
    if (!report) return;
    reportengine::EngineComponent* reportOwner = report->Owner();
    AddPipelinesOf(reportOwner);
    if (!OnGuiThread()) return;
    for (reportengine::EngineComponent* container : reportengine::CurrentApplicationContainers().FormsAndDataModules())
        if (container != reportOwner) AddPipelinesOf(container);
}

void TppDataPipelineList::AddPipelinesOf(reportengine::EngineComponent* container) {
    if (!container) return;
    for (int i = 0; i < container->ComponentCount(); ++i) {
        // Keeps only visible pipelines, and each object at most once, even when two containers
        // list it.
        auto* pipeline = dynamic_cast<TppDataPipeline*>(container->Components(i));
        if (pipeline && pipeline->Visible() && IndexOfObject(pipeline) < 0)
            AddObject(pipeline->GetUserName(), pipeline);
    }
}

TppDataPipeline* TppDataPipelineList::GetPipeline(int index) const {
    return static_cast<TppDataPipeline*>(Objects(index));
}

// Matches on the component Name, not the user name stored as the entry's text. The search is
// linear and the first match wins.
TppDataPipeline* TppDataPipelineList::FindPipeline(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (TextEqualsIgnoreCase(GetPipeline(i)->Name(), name)) return GetPipeline(i);
    return nullptr;
}
