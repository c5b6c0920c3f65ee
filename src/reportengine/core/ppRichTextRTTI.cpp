// The descriptions of the rich text components.
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppRichText.h"

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

// Registers both descriptions when the program starts.
const TraUnitRegistration<TraTppCustomRichTextRTTI> customRichTextUnitRegistration;
const TraUnitRegistration<TraTppDBRichTextRTTI> dbRichTextUnitRegistration;

// The methods reachable by name; matching ignores case, so "findtext" also matches.
const char* const kMethods[] = {"FindText", "LoadFromFile", "SaveToFile"};

bool IsName(const QString& name, const char* wanted) {
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

bool IsMethod(const QString& name) {
    // True for any of the three method names, in any letter case.
    return std::any_of(std::begin(kMethods), std::end(kMethods),
                       [&](const char* method) { return IsName(name, method); });
}

}  // namespace

const reportengine::DescriptionTable<TppCustomRichText>& TraTppCustomRichTextRTTI::Table() {
    using R = TppCustomRichText;
    using E = reportengine::Entries<R>;
    // Built once; the three entries passed true have no setter, and the selection entries act on
    // the rich edit, not on the merged copy.
    static const reportengine::DescriptionTable<R> table(
        {
            E::Of("EndCharPos", DataCode::Integer, true, [](R& r) { return QVariant(r.EndCharPos); }),
            E::Of("StartCharPos", DataCode::Integer, true, [](R& r) { return QVariant(r.StartCharPos); }),
            E::Of(
                "RichText", DataCode::String, false, [](R& r) { return QVariant(r.GetRichText()); },
                [](R& r, const QVariant& v) { r.SetRichText(v.toString()); }),
            E::Of("PlainText", DataCode::String, true, [](R& r) { return QVariant(r.RichEdit().PlainText()); }),
            E::Of(
                "SelLength", DataCode::Integer, false, [](R& r) { return QVariant(r.RichEdit().SelLength()); },
                [](R& r, const QVariant& v) { r.RichEdit().SetSelLength(v.toInt()); }),
            E::Of(
                "SelStart", DataCode::Integer, false, [](R& r) { return QVariant(r.RichEdit().SelStart()); },
                [](R& r, const QVariant& v) { r.RichEdit().SetSelStart(v.toInt()); }),
            E::Of(
                "SelText", DataCode::String, false, [](R& r) { return QVariant(r.RichEdit().SelText()); },
                [](R& r, const QVariant& v) { r.RichEdit().SetSelText(v.toString()); }),
        },
        {});
    return table;
}

void TraTppCustomRichTextRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    Base::GetPropList(cls, list);
    // PlainText is added explicitly, followed by the three methods.
    AddPropToList(list, QStringLiteral("PlainText"));
    for (const char* method : kMethods) AddMethodToList(list, QLatin1String(method));
}

bool TraTppCustomRichTextRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    // A method name gets a method record; every other name goes to the stretchable's description.
    if (!IsMethod(name)) return Base::GetPropRec(cls, name, rec);
    MethodToRec(name, true, rec);
    return true;
}

std::unique_ptr<TraParamList> TraTppCustomRichTextRTTI::GetParams(const QString& name) const {
    if (!IsMethod(name)) return Base::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    // FindText takes five inputs and returns its answer in a sixth parameter, Result, at index 5;
    // CallMethod relies on this order.
    if (IsName(name, "FindText")) {
        params->AddParam(QStringLiteral("SearchStr"), DataCode::String, nullptr, QString(), true, false);
        params->AddParam(QStringLiteral("StartPos"), DataCode::Integer, nullptr, QString(), true, false);
        params->AddParam(QStringLiteral("Length"), DataCode::Integer, nullptr, QString(), true, false);
        params->AddParam(QStringLiteral("WholeWord"), DataCode::Boolean, nullptr, QString(), true, false);
        params->AddParam(QStringLiteral("MatchCase"), DataCode::Boolean, nullptr, QString(), true, false);
        params->AddParam(QStringLiteral("Result"), DataCode::Integer, nullptr, QString(), false, false);
    } else {
        // LoadFromFile and SaveToFile each take only the file name.
        params->AddParam(QStringLiteral("aFileName"), DataCode::String, nullptr, QString(), true, false);
    }
    return params;
}

bool TraTppCustomRichTextRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* rich = dynamic_cast<TppCustomRichText*>(object);
    // Objects that are not rich texts, and names that are not these methods, fall through to the
    // base.
    if (!rich || !IsMethod(name)) return Base::CallMethod(object, name, params);
    if (IsName(name, "FindText")) {
        // With fewer parameters than GetParams builds, failure is reported without calling the
        // method.
        if (params.Count() < 6) return false;
        // Parameters are read by position in the order GetParams adds them, and the found position
        // is written to Result.
        params.SetParamValue(5, rich->FindText(params.GetParamValue(0).toString(), params.GetParamValue(1).toInt(),
                                               params.GetParamValue(2).toInt(), params.GetParamValue(3).toBool(),
                                               params.GetParamValue(4).toBool()));
    } else if (params.Count() < 1) {
        return false;
    } else if (IsName(name, "LoadFromFile")) {
        // File errors from loading or saving are not caught here and reach the caller.
        rich->LoadFromFile(params.GetParamValue(0).toString());
    } else {
        rich->SaveToFile(params.GetParamValue(0).toString());
    }
    return true;
}

const reportengine::DescriptionTable<TppDBRichText>& TraTppDBRichTextRTTI::Table() {
    using R = TppDBRichText;
    using E = reportengine::Entries<R>;
    // One property, AutoDisplay, set through its boolean setter, and one event, OnGetRichText,
    // tied to the engine's get-text event with a single Text parameter.
    static const reportengine::DescriptionTable<R> table(
        {
            E::Of(
                "AutoDisplay", DataCode::Boolean, false, [](R& r) { return QVariant(r.AutoDisplay()); },
                E::Boolean(&R::SetAutoDisplay)),
        },
        {
            {"OnGetRichText", reportengine::kEventGetText,
             [](TraParamList& params) {
                 // The same Text parameter that GetRichTextStream builds when it broadcasts the
                 // event.
                 params.AddParam(QStringLiteral("Text"), DataCode::String, nullptr, QString(), false, true);
             }},
        });
    return table;
}

void TraTppDBRichTextRTTI::GetEventList(const EngineClass& cls, QStringList& list) const {
    TraTppCustomRichTextRTTI::GetEventList(cls, list);
    // OnGetRichText is added after the custom rich text's events.
    AddPropToList(list, QStringLiteral("OnGetRichText"));
}
