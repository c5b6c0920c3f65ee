// The descriptions of the memos.
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppRTTI.h"

#include <cmath>

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

// Describes to the scripting layer the custom memo's leading, stream and print-line properties and
// the DB memo's OnGetMemo event, on top of the printable's descriptions. The two registration
// objects register these units when the program loads. Each method matches names without regard to
// case and passes any name it does not handle to its base class. Of these memo properties,
// SetPropValue writes only Leading.
const TraUnitRegistration<TraTppCustomMemoRTTI> customMemoUnitRegistration;
const TraUnitRegistration<TraTppDBMemoRTTI> dbMemoUnitRegistration;

const QString kLeading = QStringLiteral("Leading");
const QString kScreenLeading = QStringLiteral("spLeading");
const QString kStoredLeading = QStringLiteral("mmLeading");
const QString kGetMemoEvent = QStringLiteral("OnGetMemo");
const QString kMemoStream = QStringLiteral("MemoStream");
const QString kPrintLines = QStringLiteral("PrintLines");

// "leading" and "LEADING" both match "Leading".
bool IsName(const QString& name, const QString& wanted) { return name.compare(wanted, Qt::CaseInsensitive) == 0; }

}  // namespace

void TraTppCustomMemoRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppPrintableRTTI::GetPropList(cls, list);
    AddPropToList(list, kLeading);
    AddPropToList(list, kScreenLeading);
    AddPropToList(list, kStoredLeading);
    AddPropToList(list, kMemoStream);
    AddPropToList(list, kPrintLines);
}

bool TraTppCustomMemoRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    // The third argument is false only for Leading, the one property here that SetPropValue
    // writes.
    if (IsName(name, kLeading)) InitPropRec(kLeading, DataCode::Single, false, rec);
    else if (IsName(name, kScreenLeading)) InitPropRec(kScreenLeading, DataCode::Integer, true, rec);
    else if (IsName(name, kStoredLeading)) InitPropRec(kStoredLeading, DataCode::Integer, true, rec);
    else if (IsName(name, kMemoStream)) {
        // Its value is the block's bytes.
        InitPropRec(kMemoStream, DataCode::ClassReference, true, rec);
        rec.TypeName = QStringLiteral("TMemoryStream");
    } else if (IsName(name, kPrintLines)) {
        InitPropRec(kPrintLines, DataCode::ClassReference, true, rec);
        rec.TypeName = QStringLiteral("TStrings");
        // Callers can find the lines object's class from this record.
        rec.ClassType = &reportengine::MemoStrings::StaticClass();
    } else return TraTppPrintableRTTI::GetPropRec(cls, name, rec);
    return true;
}

bool TraTppCustomMemoRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* memo = dynamic_cast<TppCustomMemo*>(object);
    // Leading is answered as a double.
    if (memo && IsName(name, kLeading)) value = double(memo->Leading());
    else if (memo && IsName(name, kStoredLeading)) value = int(memo->mmLeading());
    else if (memo && IsName(name, kMemoStream)) value = memo->GetMemoStream().Memory();
    else if (memo && IsName(name, kPrintLines))
        value =
            QVariant::fromValue(const_cast<EngineObject*>(static_cast<const EngineObject*>(memo->PrintLinesObject())));
    else if (memo && IsName(name, kScreenLeading))
        value =
            int(std::nearbyint(ConvertFromMMThousandths(memo->mmLeading(), utScreenPixels, reportengine::kVertical)));
    else return TraTppPrintableRTTI::GetPropValue(object, name, value);
    return true;
}

bool TraTppCustomMemoRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    auto* memo = dynamic_cast<TppCustomMemo*>(object);
    // These four are refused with false, and the base class never sees them.
    if (memo && (IsName(name, kScreenLeading) || IsName(name, kStoredLeading) || IsName(name, kMemoStream) ||
                 IsName(name, kPrintLines)))
        return false;
    // Objects that are not memos, and names other than Leading, go to the base class.
    if (!memo || !IsName(name, kLeading)) return TraTppPrintableRTTI::SetPropValue(object, name, value);
    // A variant that does not convert to a number sets the leading to 0.
    memo->SetLeading(value.toFloat());
    return true;
}

void TraTppDBMemoRTTI::GetEventList(const EngineClass& cls, QStringList& list) const {
    TraTppCustomMemoRTTI::GetEventList(cls, list);
    // The event joins the list through the same helper as properties.
    AddPropToList(list, kGetMemoEvent);
}

bool TraTppDBMemoRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (!IsName(name, kGetMemoEvent)) return TraTppCustomMemoRTTI::GetPropRec(cls, name, rec);
    // Ties the event name to the kEventGetMemo id.
    EventToRec(kGetMemoEvent, reportengine::kEventGetMemo, rec, true);
    return true;
}

std::unique_ptr<TraParamList> TraTppDBMemoRTTI::GetParams(const QString& name) const {
    if (!IsName(name, kGetMemoEvent)) return TraTppCustomMemoRTTI::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    // The same single "Lines" string parameter that TppDBMemo::LinesChanged fills when it
    // broadcasts the event.
    params->AddParam(QStringLiteral("Lines"), DataCode::String, nullptr, QString(), false, true);
    return params;
}
