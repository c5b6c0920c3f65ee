// The descriptions of the images.
#include "reportengine/core/ppCtrlsImage.h"
#include "reportengine/core/ppRTTITable.h"

using reportengine::DataCode;
using reportengine::EngineClass;

namespace {

// Static registrations make both descriptions known as soon as this unit is loaded.
const TraUnitRegistration<TraTppCustomImageRTTI> customImageUnitRegistration;
const TraUnitRegistration<TraTppDBImageRTTI> dbImageUnitRegistration;

const QString kGetPictureEvent = QStringLiteral("OnGetPicture");

// Event names are matched without regard to case, so "ongetpicture" finds the event.
bool IsGetPicture(const QString& name) { return name.compare(kGetPictureEvent, Qt::CaseInsensitive) == 0; }

// GetPropList lists these names and Table describes the same five properties. A property added to
// one belongs in the other.
constexpr const char* kPlacementNames[] = {"Center", "DirectDraw", "MaintainAspectRatio", "Stretch", "Transparent"};

}  // namespace

const reportengine::DescriptionTable<TppCustomImage>& TraTppCustomImageRTTI::Table() {
    using E = reportengine::Entries<TppCustomImage>;
    using I = TppCustomImage;
    // Turns a bool getter into a reader that returns its value as a variant; the setters go
    // through E::Boolean.
    auto boolean = [](bool (I::*getter)() const) { return [getter](I& i) { return QVariant((i.*getter)()); }; };
    // Built on the first call and shared by every later call.
    static const reportengine::DescriptionTable<TppCustomImage> table(
        {
            E::Of("Center", DataCode::Boolean, false, boolean(&I::Center), E::Boolean(&I::SetCenter)),
            E::Of("DirectDraw", DataCode::Boolean, false, boolean(&I::DirectDraw), E::Boolean(&I::SetDirectDraw)),
            E::Of("MaintainAspectRatio", DataCode::Boolean, false, boolean(&I::MaintainAspectRatio),
                  E::Boolean(&I::SetMaintainAspectRatio)),
            E::Of("Stretch", DataCode::Boolean, false, boolean(&I::Stretch), E::Boolean(&I::SetStretch)),
            E::Of("Transparent", DataCode::Boolean, false, boolean(&I::Transparent), E::Boolean(&I::SetTransparent)),
        },
        {});
    return table;
}

void TraTppCustomImageRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppComponentRTTI::GetPropList(cls, list);
    // The placement names come after the component's own, in the array's order.
    for (const char* name : kPlacementNames) AddPropToList(list, QLatin1String(name));
}

void TraTppDBImageRTTI::GetEventList(const EngineClass& cls, QStringList& list) const {
    TraTppCustomImageRTTI::GetEventList(cls, list);
    AddPropToList(list, kGetPictureEvent);
}

bool TraTppDBImageRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (!IsGetPicture(name)) return TraTppCustomImageRTTI::GetPropRec(cls, name, rec);
    // The event's record carries the engine event id that LoadPicture broadcasts.
    EventToRec(kGetPictureEvent, reportengine::kEventGetPicture, rec, true);
    return true;
}

std::unique_ptr<TraParamList> TraTppDBImageRTTI::GetParams(const QString& name) const {
    if (!IsGetPicture(name)) return TraTppCustomImageRTTI::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    // This must match the parameter LoadPicture fills: one variant named aPicture, typed TPicture.
    params->AddParam(QStringLiteral("aPicture"), DataCode::Variant, nullptr, QStringLiteral("TPicture"), false, true);
    return params;
}
