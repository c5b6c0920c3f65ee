// The description of the DB image.
#include "reportengine/core/ppCtrlsImage.h"
#include "reportengine/core/ppRTTI.h"

using reportengine::DataCode;
using reportengine::EngineClass;

namespace {

const TraUnitRegistration<TraTppDBImageRTTI> dbImageUnitRegistration;

const QString kGetPictureEvent = QStringLiteral("OnGetPicture");

bool IsGetPicture(const QString& name) { return name.compare(kGetPictureEvent, Qt::CaseInsensitive) == 0; }

}  // namespace

void TraTppDBImageRTTI::GetEventList(const EngineClass& cls, QStringList& list) const {
    TraTppPrintableRTTI::GetEventList(cls, list);
    AddPropToList(list, kGetPictureEvent);
}

bool TraTppDBImageRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (!IsGetPicture(name)) return TraTppPrintableRTTI::GetPropRec(cls, name, rec);
    EventToRec(kGetPictureEvent, reportengine::kEventGetPicture, rec, true);
    return true;
}

std::unique_ptr<TraParamList> TraTppDBImageRTTI::GetParams(const QString& name) const {
    if (!IsGetPicture(name)) return TraTppPrintableRTTI::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    params->AddParam(QStringLiteral("aPicture"), DataCode::Variant, nullptr, QStringLiteral("TPicture"), false, true);
    return params;
}
