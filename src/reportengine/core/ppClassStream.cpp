// TppComponent in streams: written inside its band or region, joining it again as it is read, with its band
// kind and group number.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppClass.h"

using reportengine::ComponentReader;
using reportengine::ComponentWriter;

// The overload taking the reader's parent joins the component to the band or region being read
// before the printable's own state is read.
void TppComponent::ReadState(ComponentReader& reader) {
    ReadState(reader.Parent());
    TppPrintable::ReadState(reader);
}

// Streaming takes the container as the parent, so the component is written inside its band or
// region.
reportengine::EngineComponent* TppComponent::GetParentComponent() const { return GetParentContainer(); }

// Each value is captured when the property is defined. BandType is written when there is no
// ancestor or it differs from the ancestor's. GroupNo is written only when it is zero or more and
// differs, so a groupNo of -1 is never written.
void TppComponent::DefineProperties(reportengine::Filer& filer) {
    TppPrintable::DefineProperties(filer);
    const auto* ancestor = dynamic_cast<const TppComponent*>(filer.Ancestor());
    const int bandType = static_cast<int>(bandType_);
    filer.DefineProperty(
        QStringLiteral("BandType"), [this](ComponentReader& reader) { ReadBandType(reader.ReadInteger()); },
        [bandType](ComponentWriter& writer) { writer.WriteInteger(bandType); },
        !ancestor || static_cast<int>(ancestor->bandType_) != bandType);
    const int groupNo = groupNo_;
    filer.DefineProperty(
        QStringLiteral("GroupNo"), [this](ComponentReader& reader) { ReadGroupNo(reader.ReadInteger()); },
        [groupNo](ComponentWriter& writer) { writer.WriteInteger(groupNo); },
        groupNo >= 0 && (!ancestor || ancestor->groupNo_ != groupNo));
}
