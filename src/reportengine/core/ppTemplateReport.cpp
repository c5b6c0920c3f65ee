// The report's template: the report is emptied into a saved copy while the definition is read, then takes the
// definition read (or its own back after a failure); components whose names the form already holds are
// renamed, and references to their old names follow.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppParameter.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/core/ppTemplate.h"

using reportengine::ComponentReader;
using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// The report is being saved to its template.
constexpr quint16 kDesignSaving = 256;

// A group has one header band and one footer band: the one of the class, or none.
EngineComponent* GroupBandOfClass(const EngineComponent* component, const QString& className) {
    const auto* group = dynamic_cast<const TppGroup*>(component);
    if (!group) return nullptr;
    for (TppBand* band : {group->HeaderBand(), group->FooterBand()})
        if (band && band->ClassName().compare(className, Qt::CaseInsensitive) == 0) return band;
    return nullptr;
}

// The band of the definition read that stands for a band of a group the code holds by name, when it has no name:
// definitions written before the band was named hold it so, under the group of that name.
const EngineComponent* UnnamedGroupBand(const EngineComponent& read, const EngineComponent& held) {
    const auto* band = dynamic_cast<const TppGroupBand*>(&held);
    if (!band || !band->Group() || band->Group()->Name().isEmpty()) return nullptr;
    const EngineComponent* found = GroupBandOfClass(read.FindComponent(band->Group()->Name()), held.ClassName());
    return found && found->Name().isEmpty() ? found : nullptr;
}

}  // namespace

const EngineClass& TppReportTemplate::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppReportTemplate"), &TppTemplate::StaticClass());
    return cls;
}

TppReportTemplate::TppReportTemplate(TppCustomReport* report) : TppTemplate(report), report_(report) {
    Root = report->Owner() ? report->Owner() : report;
    FileExtension = QStringLiteral("rtm");
    FileFilter = QStringLiteral("Report file (*.rtm)|*.rtm");
}

void TppReportTemplate::PipelineFreed(reportengine::EngineObject* communicator) {
    if (communicator && communicator == DatabaseSettings()->DataPipeline()) DatabaseSettings()->ForgetDataPipeline();
}

void TppReportTemplate::PipelineChanged(TppDataPipeline* pipeline) {
    TppDataPipeline* old = DatabaseSettings()->DataPipeline();
    if (old == pipeline) return;
    if (old && old != report_->DataPipeline()) report_->UnlinkNotify(old);
    if (pipeline) report_->LinkNotify(pipeline);
}

namespace {

// Whether the component belongs to the report's own definition: the first report above it is that report.
bool InDefinitionOf(EngineComponent* component, const TppCustomReport* report) {
    for (EngineComponent* parent = component->GetParentComponent(); parent; parent = parent->GetParentComponent())
        if (auto* found = dynamic_cast<TppCustomReport*>(parent)) return found == report;
    return false;
}

// Sets a component back to what a new one of its class holds, handlers set in code aside: a new one is written
// against it, which writes what differs, and read into it.
void ResetToNew(EngineComponent& component, EngineComponent* root) {
    reportengine::EnginePtr<EngineComponent> fresh(
        dynamic_cast<EngineComponent*>(component.ClassType().Create(nullptr)));
    if (!fresh) return;
    TMemoryStream stream;
    reportengine::ComponentWriter(stream, root).WriteDescendent(fresh.get(), &component);
    stream.SetPosition(0);
    ComponentReader(stream, root).ReadRootComponent(&component);
}

}  // namespace

bool TppReportTemplate::BeforeLoad() {
    if (report_->Printing()) return false;
    TppTemplate::BeforeLoad();
    Root = report_->Owner() ? report_->Owner() : report_;
    auto* saved = dynamic_cast<TppCustomReport*>(report_->ClassType().Create(nullptr));
    savedReport_ = saved ? saved : new TppCustomReport(nullptr);
    savedReport_->AddDesignState(reportengine::kDesignFromTemplate);
    savedReport_->TakeChildrenFrom(report_);
    report_->AddDesignState(reportengine::kDesignFromTemplate);
    renamed_.clear();
    reused_.clear();
    former_.clear();
    if (EngineComponent* owner = report_->Owner())
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (EngineComponent* component = owner->Components(i);
                !dynamic_cast<TppCustomReport*>(component) && InDefinitionOf(component, savedReport_))
                former_.insert(component);
    return true;
}

EngineComponent* TppReportTemplate::ReaderFindComponent(ComponentReader& reader, const QString& className,
                                                        const QString& name) {
    EngineComponent* owner = report_->Owner();
    if (!savedReport_ || !owner) return nullptr;
    // A band without a name read under a group read into is that group's band of its class.
    EngineComponent* former =
        name.isEmpty() ? GroupBandOfClass(reader.Parent(), className) : owner->FindComponent(name);
    // Known before the read began: the bands read so far have already moved to the new definition.
    if (!former || !former_.contains(former) || reused_.contains(former) ||
        former->ClassName().compare(className, Qt::CaseInsensitive) != 0)
        return nullptr;
    ResetToNew(*former, Root);
    reused_.insert(former);
    return former;
}

void TppReportTemplate::ReaderSetName(ComponentReader& reader, EngineComponent* component, QString& name) {
    TppTemplate::ReaderSetName(reader, component, name);
    // Before it is loaded: a report read from its own template must not load the template again.
    if (auto* report = dynamic_cast<TppCustomReport*>(component))
        report->AddDesignState(reportengine::kDesignFromTemplate);
    EngineComponent* owner = report_->Owner();
    if (!owner || component->Owner() != owner || reader.Root() != owner) return;
    EngineComponent* holder = owner->FindComponent(name);
    if (!holder || holder == component) return;
    QString unique;
    report_->CreateUniqueName(component, unique);
    if (auto* communicator = dynamic_cast<TppCommunicator*>(component)) communicator->NameChangedOnLoad = true;
    renamed_.insert(name, unique);
    name = unique;
}

void TppReportTemplate::ReaderReferenceName(ComponentReader&, QString& name) {
    const auto found = renamed_.constFind(name);
    if (found != renamed_.constEnd()) name = *found;
}

void TppReportTemplate::ComponentRead(EngineComponent* component) {
    auto* report = dynamic_cast<TppCustomReport*>(component);
    // A definition holds one report; anything else the stream adds to the form is dropped.
    if (!report || newReport_) {
        component->Free();
        return;
    }
    newReport_ = report;
}

void TppReportTemplate::AfterLoad(bool success) {
    if (!savedReport_) return;
    const bool taken = success && newReport_;
    if (taken) FreeFormerNotRead();
    report_->TakeChildrenFrom(taken ? newReport_ : savedReport_);
    // Also for a main report: a template loaded while its report is itself being loaded reads inside that load,
    // whose components are only finished when it ends, after the definition has moved here.
    if (taken) report_->ResolvePipelineReferences();
    EngineComponent::FreeObject(std::exchange(savedReport_, nullptr));
    EngineComponent::FreeObject(std::exchange(newReport_, nullptr));
    renamed_.clear();
    reused_.clear();
    former_.clear();
    report_->RemoveDesignState(reportengine::kDesignFromTemplate);
    TppTemplate::AfterLoad(success);
    report_->Reset();
    report_->SetModified(false);
}

void TppReportTemplate::CheckDefinition(EngineComponent& trial) {
    if (!DefinitionHeldByCode) return;
    // In the form's order, so that the first one missing is named whatever the order of the set.
    EngineComponent* owner = report_->Owner();
    for (int i = 0; owner && i < owner->ComponentCount(); ++i) {
        EngineComponent* held = owner->Components(i);
        // A component without a name is never read into, so no template can hold it.
        if (!former_.contains(held) || held->Name().isEmpty()) continue;
        const EngineComponent* read = trial.FindComponent(held->Name());
        if (!read) read = UnnamedGroupBand(trial, *held);
        if (!read || read->ClassName().compare(held->ClassName(), Qt::CaseInsensitive) != 0)
            throw ETemplateLoadError(
                QStringLiteral("The template cannot be used for this report: it has no %1 named \"%2\".")
                    .arg(held->ClassName(), held->Name()));
    }
}

void TppReportTemplate::FreeFormerNotRead() {
    // A band read into again still holds the former components the definition no longer has: they go with the
    // rest of the former definition.
    EngineComponent* owner = report_->Owner();
    const QSet<EngineComponent*> former = std::exchange(former_, {});
    std::vector<EngineComponent*> gone;
    for (EngineComponent* component : former)
        if (!reused_.contains(component) && InDefinitionOf(component, newReport_)) gone.push_back(component);
    // Freeing a band frees what it holds: each is freed only while its owner still has it.
    for (EngineComponent* component : gone) {
        bool alive = false;
        for (int i = 0; owner && i < owner->ComponentCount() && !alive; ++i) alive = owner->Components(i) == component;
        if (alive) component->Free();
    }
}

bool TppReportTemplate::BeforeSave() {
    report_->AddDesignState(kDesignSaving);
    return true;
}

void TppReportTemplate::AfterSave(bool success) {
    if (success) report_->SetModified(false);
    report_->RemoveDesignState(kDesignSaving);
}

void TppReportTemplate::New() {
    report_->SendNotify(report_, reportengine::kNotifyReportClearing);
    auto* detail = dynamic_cast<TppDetailBand*>(report_->GetBand(TppBandType::Detail));
    TppDataPipeline* pipeline = detail ? detail->DataPipeline() : nullptr;
    report_->FreeBandsAndGroups();
    // A new definition starts without the old one's parameters; the report forgets the list as it goes.
    if (auto* report = dynamic_cast<TppReport*>(report_); report && report->HasParameters())
        report->Parameters()->Free();
    report_->CreateDefaultBands();
    if (auto* created = dynamic_cast<TppDetailBand*>(report_->GetBand(TppBandType::Detail)))
        created->SetDataPipeline(pipeline);
    SetDescription(QString());
    TppTemplate::New();
}
