// TppGroup in streams: its two bands inside it (each joining it again as it is read), its thresholds in
// thousandths of a millimetre, its pipeline's name and what older definitions held.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppUtilsReader.h"

using reportengine::ComponentReader;
using reportengine::ComponentWriter;

// The header band is always handed to proc before the footer band, so streams list them in that
// order; a missing band is skipped and the root argument is not used.
void TppGroup::GetChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                           reportengine::EngineComponent*) {
    if (headerBand_) proc(headerBand_);
    if (footerBand_) proc(footerBand_);
}

// A group's parent in a stream is the report's object rather than the ReportLink itself; a group
// with no report has no parent.
reportengine::EngineComponent* TppGroup::GetParentComponent() const {
    return report_ ? report_->ReportObject() : nullptr;
}

// Only a parent that is a ReportLink is taken; any other parent leaves the group's report as it
// was.
void TppGroup::SetParentComponent(reportengine::EngineComponent* parent) {
    if (auto* report = dynamic_cast<reportengine::ReportLink*>(parent)) SetReport(report);
}

// A group band names its group as its parent, which is how each band read inside a group is joined
// to it again through SetParentComponent.
reportengine::EngineComponent* TppGroupBand::GetParentComponent() const { return group_; }

void TppGroupBand::SetParentComponent(reportengine::EngineComponent* parent) {
    if (auto* group = dynamic_cast<TppGroup*>(parent)) SetGroup(group);
}

// The DataPipeline value is taken through ReadIdentValue before the inherited state is read, so
// DataPipelineName already holds the pipeline's name when the group's properties are read.
void TppGroup::ReadState(ComponentReader& reader) {
    DataPipelineName = TppHReaderUtils::ReadIdentValue(reader, QStringLiteral("DataPipeline"));
    TppCacheable::ReadState(reader);
}

namespace {

// Gives an empty string when there is no group or the group has no pipeline.
QString GroupPipelineName(const TppGroup* group) {
    return group && group->DataPipeline() ? group->DataPipeline()->Name() : QString();
}

}  // namespace

// Both thresholds go through DefineLength with the ancestor's value when there is one; FieldName,
// ReprintOnSubsequent, Left and Top have no writer and false, so they are only ever read.
void TppGroup::DefineProperties(reportengine::Filer& filer) {
    TppCacheable::DefineProperties(filer);
    const auto* ancestor = dynamic_cast<const TppGroup*>(filer.Ancestor());
    DefineLength(filer, QStringLiteral("mmNewColumnThreshold"), mmNewColumnThreshold_,
                 ancestor ? std::optional<qint32>(ancestor->mmNewColumnThreshold_) : std::nullopt,
                 [this](qint32 value) { mmNewColumnThreshold_ = value; });
    DefineLength(filer, QStringLiteral("mmNewPageThreshold"), mmNewPageThreshold_,
                 ancestor ? std::optional<qint32>(ancestor->mmNewPageThreshold_) : std::nullopt,
                 [this](qint32 value) { mmNewPageThreshold_ = value; });
    // The name is taken once here, so the writer writes the pipeline name current at this call; it
    // is written when there is no ancestor or the ancestor's pipeline name differs.
    const QString pipelineName = GroupPipelineName(this);
    filer.DefineProperty(
        QStringLiteral("DataPipelineName"), [this](ComponentReader& reader) { DataPipelineName = reader.ReadString(); },
        [pipelineName](ComponentWriter& writer) { writer.WriteString(pipelineName); },
        !ancestor || GroupPipelineName(ancestor) != pipelineName);
    // FieldName and ReprintOnSubsequent land only in the Old fields, for ConvertVersion to use.
    filer.DefineProperty(
        QStringLiteral("FieldName"), [this](ComponentReader& reader) { OldFieldName = reader.ReadString(); }, nullptr,
        false);
    filer.DefineProperty(
        QStringLiteral("ReprintOnSubsequent"),
        [this](ComponentReader& reader) { OldReprintOnSubsequent = reader.ReadBoolean(); }, nullptr, false);
    // Left and Top are read as floats and dropped, so a stream that still holds them can be
    // loaded.
    for (const char* ignored : {"Left", "Top"})
        filer.DefineProperty(
            QLatin1String(ignored), [](ComponentReader& reader) { reader.ReadFloat(); }, nullptr, false);
}
