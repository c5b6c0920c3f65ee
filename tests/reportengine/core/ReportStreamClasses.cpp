// The metadata and streaming of the report stand-ins.
#include "ReportStreamClasses.h"

using reportengine::ClassBuilder;
using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

const reportengine::ClassRegistration<StreamReport> streamReportRegistration;
const reportengine::ClassRegistration<StreamTitleBand> streamTitleBandRegistration;
const reportengine::ClassRegistration<StreamDetailBand> streamDetailBandRegistration;
const reportengine::ClassRegistration<StreamGroupBand> streamGroupBandRegistration;
const reportengine::ClassRegistration<StreamGroupFooterBand> streamGroupFooterBandRegistration;
const reportengine::ClassRegistration<StreamLabel> streamLabelRegistration;

// There is one description per template argument C. The name and parent are used only on the first
// call, and the comma expression marks the class creatable exactly once.
template <class C>
const EngineClass& CreatableClass(const char* name, const EngineClass& parent) {
    static EngineClass info(QLatin1String(name), &parent);
    static const bool built = (ClassBuilder<C>(info).Creatable(), true);
    Q_UNUSED(built);
    return info;
}

}  // namespace

const EngineClass& StreamReport::StaticClass() {
    return CreatableClass<StreamReport>("TStreamReport", TestReport::StaticClass());
}

const EngineClass& StreamTitleBand::StaticClass() {
    return CreatableClass<StreamTitleBand>("TStreamTitleBand", TppBand::StaticClass());
}

const EngineClass& StreamDetailBand::StaticClass() {
    return CreatableClass<StreamDetailBand>("TStreamDetailBand", TppBand::StaticClass());
}

const EngineClass& StreamGroupBand::StaticClass() {
    return CreatableClass<StreamGroupBand>("TStreamGroupHeaderBand", TppBand::StaticClass());
}

const EngineClass& StreamGroupFooterBand::StaticClass() {
    return CreatableClass<StreamGroupFooterBand>("TStreamGroupFooterBand", StreamGroupBand::StaticClass());
}

const EngineClass& StreamLabel::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TStreamLabel"), &TppComponent::StaticClass());
        // NotStored applies to Left and Default(1) applies to Visible, each following the property
        // declared just before it.
        ClassBuilder<StreamLabel>(info)
            .Creatable()
            .Property(QStringLiteral("Left"), &StreamLabel::Left, &StreamLabel::SetLeft)
            .NotStored()
            .Property(QStringLiteral("Font"), &StreamLabel::Font, &StreamLabel::SetFont)
            .Property(QStringLiteral("Visible"), &StreamLabel::Visible, &StreamLabel::SetVisible)
            .Default(1);
        return info;
    }();
    return cls;
}

// Both vectors are copied before walking them, so a proc that adds or removes bands or groups
// cannot invalidate the loop. Bands with a group are skipped because they go out inside their
// group.
void StreamReport::GetChildren(const std::function<void(EngineComponent*)>& proc, EngineComponent*) {
    const std::vector<TppBand*> own = bands;
    for (TppBand* band : own)
        if (!band->GetGroup()) proc(band);
    const std::vector<TppGroup*> all = groups;
    for (TppGroup* group : all) proc(group);
}

// Each loop frees the last element until the vector is empty. It ends only because a Free takes
// the item out through RemoveGroup or RemoveBand.
void StreamReport::Dismantle() {
    while (!groups.empty()) groups.back()->Free();
    while (!bands.empty()) bands.back()->Free();
    TestReport::Dismantle();
}

EngineComponent* StreamGroupBand::GetParentComponent() const { return group_; }

// Only a TppGroup parent attaches the band; any other parent is ignored.
void StreamGroupBand::SetParentComponent(EngineComponent* parent) {
    if (auto* group = dynamic_cast<TppGroup*>(parent)) Attach(group);
}

// IsHeader decides whether the band becomes the group's header or its footer. The footer subclass
// overrides it to choose the footer.
void StreamGroupBand::Attach(TppGroup* group) {
    group_ = group;
    if (IsHeader()) group->SetHeaderBand(this);
    else group->SetFooterBand(this);
}
