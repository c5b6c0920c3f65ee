// The computed text components in streams: a variable's pipelines by name, the old calculation's data type.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBList.h"
#include "reportengine/core/ppVar.h"

using reportengine::ComponentReader;
using reportengine::ComponentWriter;

namespace {

// The result is non-empty only for a pipeline-traversal event whose component really is a
// TppDataPipeline. Any other type or component gives an empty name, so only such links are
// streamed by name.
QString VarPipelineName(TppVarEventType type, const TppCommunicator* component) {
    const auto* pipeline = dynamic_cast<const TppDataPipeline*>(component);
    return type == veDataPipelineTraversal && pipeline ? pipeline->Name() : QString();
}

}  // namespace

// Each event component is streamed as a pipeline name, because the pipeline object itself cannot
// be written. The name is read back into calcPipelineName_ or resetPipelineName_ and turned into a
// component later by ResolvePipelineReferences.
void TppVariable::DefineProperties(reportengine::Filer& filer) {
    TppCustomVariable::DefineProperties(filer);
    const auto* ancestor = dynamic_cast<const TppVariable*>(filer.Ancestor());
    const auto define = [&](const QString& name, QString& readInto, TppVarEventType type,
                            const TppCommunicator* component, TppVarEventType ancestorType,
                            const TppCommunicator* ancestorComponent) {
        const QString stored = VarPipelineName(type, component);
        // When there is an ancestor, the name is written only if it differs from the ancestor's.
        // For example, a calc pipeline "Orders" whose ancestor also uses "Orders" is not written.
        // Without an ancestor, the name is written only when it is non-empty.
        const bool hasData = ancestor ? stored != VarPipelineName(ancestorType, ancestorComponent) : !stored.isEmpty();
        // The reader captures a reference to a data member, so it stays valid after define
        // returns. The writer captures the computed name by value.
        filer.DefineProperty(
            name, [&readInto](ComponentReader& reader) { readInto = reader.ReadString(); },
            [stored](ComponentWriter& writer) { writer.WriteString(stored); }, hasData);
    };
    // Without an ancestor, the fallback types and the null components are passed but never
    // consulted, because hasData then depends only on the stored name.
    define(QStringLiteral("CalcDataPipelineName"), calcPipelineName_, calcType_, calcComponent_,
           ancestor ? ancestor->calcType_ : veTraversal, ancestor ? ancestor->calcComponent_ : nullptr);
    define(QStringLiteral("ResetDataPipelineName"), resetPipelineName_, resetType_, resetComponent_,
           ancestor ? ancestor->resetType_ : veReportEnd, ancestor ? ancestor->resetComponent_ : nullptr);
}

// Runs after loading. A name is resolved only while no component is set, so a component that is
// already assigned wins. A name missing from the list leaves the component null, and a null list
// resolves nothing here.
void TppVariable::ResolvePipelineReferences(TppDataPipelineList* aList) {
    TppCustomVariable::ResolvePipelineReferences(aList);
    if (!aList) return;
    if (!calcComponent_ && !calcPipelineName_.isEmpty())
        if (TppDataPipeline* pipeline = aList->FindPipeline(calcPipelineName_)) SetCalcComponent(pipeline);
    if (!resetComponent_ && !resetPipelineName_.isEmpty())
        if (TppDataPipeline* pipeline = aList->FindPipeline(resetPipelineName_)) SetResetComponent(pipeline);
}

void TppCalc::DefineProperties(reportengine::Filer& filer) {
    TppCustomText::DefineProperties(filer);
    // Older streams named a field type; it is read, never written.
    filer.DefineProperty(
        QStringLiteral("DataType"),
        [this](ComponentReader& reader) {
            // The identifier is compared with each field type ignoring case. An unknown name
            // leaves the custom type unchanged. ftFloat and ftCurrency both become dtDouble, and
            // ftBytes becomes dtInteger.
            const QString type = reader.ReadIdent();
            struct Mapping {
                const char* fieldType;
                TppDataType dataType;
            };
            static const Mapping mappings[] = {
                {"ftString", dtString}, {"ftSmallint", dtInteger}, {"ftInteger", dtInteger},   {"ftWord", dtInteger},
                {"ftBytes", dtInteger}, {"ftFloat", dtDouble},     {"ftCurrency", dtDouble},   {"ftBoolean", dtBoolean},
                {"ftDate", dtDate},     {"ftTime", dtTime},        {"ftDateTime", dtDateTime},
            };
            for (const Mapping& mapping : mappings)
                if (type.compare(QLatin1String(mapping.fieldType), Qt::CaseInsensitive) == 0)
                    SetCustomType(mapping.dataType);
        },
        nullptr, false);
}
