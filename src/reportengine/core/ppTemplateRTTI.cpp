// The descriptions of the template classes.
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTemplate.h"

#include <functional>

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EngineObject;

namespace {

// These four objects register the template description classes when the program starts.
const TraUnitRegistration<TraTppTemplateDBSettingsRTTI> templateDBSettingsDescriptionRegistration;
const TraUnitRegistration<TraTppCustomTemplateRTTI> customTemplateDescriptionRegistration;
const TraUnitRegistration<TraTppTemplateRTTI> templateDescriptionRegistration;
const TraUnitRegistration<TraTppReportTemplateRTTI> reportTemplateDescriptionRegistration;

// Pairs a name that scripts use with a parameterless TppTemplate member. Calling through a pointer
// to a virtual member dispatches virtually, so a subclass's override, such as
// TppReportTemplate::New, runs.
struct TemplateMethod {
    const char* name;
    void (TppTemplate::*call)();
};

// The five methods that scripts can call, in the order GetPropList lists them.
constexpr TemplateMethod kTemplateMethods[] = {{"LoadFromDatabase", &TppTemplate::LoadFromDatabase},
                                               {"LoadFromFile", &TppTemplate::LoadFromFile},
                                               {"New", &TppTemplate::New},
                                               {"SaveToDatabase", &TppTemplate::SaveToDatabase},
                                               {"SaveToFile", &TppTemplate::SaveToFile}};

// A linear search that ignores case, so "loadfromfile" finds LoadFromFile; it returns null for any
// other name.
const TemplateMethod* FindTemplateMethod(const QString& name) {
    for (const TemplateMethod& method : kTemplateMethods)
        if (name.compare(QLatin1String(method.name), Qt::CaseInsensitive) == 0) return &method;
    return nullptr;
}

}  // namespace

// Each entry gives a name, a type, a flag that is true only for entries given a getter alone, the
// getter and any setter. The pipeline and name setters go through SetDataPipeline and SetName, so
// their hooks run. The table is built once, on first call.
const reportengine::DescriptionTable<TppTemplateDBSettings>& TraTppTemplateDBSettingsRTTI::Table() {
    using S = TppTemplateDBSettings;
    using E = reportengine::Entries<S>;
    static const reportengine::DescriptionTable<S> table(
        {
            E::Class(
                "DataPipeline", TppDataPipeline::StaticClass(), false,
                [](S& s) { return reportengine::ObjectValue(s.DataPipeline()); },
                [](S& s, const QVariant& v) { s.SetDataPipeline(reportengine::ObjectOf<TppDataPipeline>(v)); }),
            E::Of(
                "Name", DataCode::String, false, [](S& s) { return QVariant(s.Name()); },
                [](S& s, const QVariant& v) { s.SetName(v.toString()); }),
            E::Of(
                "NameField", DataCode::String, false, [](S& s) { return QVariant(s.NameField); },
                [](S& s, const QVariant& v) { s.NameField = v.toString(); }),
            E::Of(
                "TemplateField", DataCode::String, false, [](S& s) { return QVariant(s.TemplateField); },
                [](S& s, const QVariant& v) { s.TemplateField = v.toString(); }),
        },
        {});
    return table;
}

// Description is read through GetDescription, so it yields the file name or the database name
// according to SaveTo. Format and SaveTo pass as plain integers and are cast back to their enums
// on write.
const reportengine::DescriptionTable<TppCustomTemplate>& TraTppCustomTemplateRTTI::Table() {
    using S = TppCustomTemplate;
    using E = reportengine::Entries<S>;
    static const reportengine::DescriptionTable<S> table(
        {
            E::Class("DatabaseSettings", TppTemplateDBSettings::StaticClass(), true,
                     [](S& s) { return reportengine::ObjectValue(s.DatabaseSettings()); }),
            E::Of("Description", DataCode::String, true, [](S& s) { return QVariant(s.GetDescription()); }),
            E::Of(
                "FileName", DataCode::String, false, [](S& s) { return QVariant(s.FileName()); },
                [](S& s, const QVariant& v) { s.SetFileName(v.toString()); }),
            E::Enum(
                "Format", "TppFormatType", false, [](S& s) { return QVariant(int(s.Format)); },
                [](S& s, const QVariant& v) { s.Format = TppFormatType(v.toInt()); }),
            E::Of(
                "Offset", DataCode::Integer, false, [](S& s) { return QVariant(s.Offset); },
                [](S& s, const QVariant& v) { s.Offset = v.toInt(); }),
            E::Class("Owner", EngineComponent::StaticClass(), true,
                     [](S& s) { return reportengine::ObjectValue(s.Owner()); }),
            E::Enum(
                "SaveTo", "TppSaveToType", false, [](S& s) { return QVariant(int(s.SaveTo)); },
                [](S& s, const QVariant& v) { s.SaveTo = TppSaveToType(v.toInt()); }),
        },
        {});
    return table;
}

// ReadOnly calls IsReadOnly on every read, so it follows the file's state at that moment. Root,
// like ReadOnly, has a getter only.
const reportengine::DescriptionTable<TppTemplate>& TraTppTemplateRTTI::Table() {
    using S = TppTemplate;
    using E = reportengine::Entries<S>;
    static const reportengine::DescriptionTable<S> table(
        {
            E::Of(
                "FileExtension", DataCode::String, false, [](S& s) { return QVariant(s.FileExtension); },
                [](S& s, const QVariant& v) { s.FileExtension = v.toString(); }),
            E::Of(
                "FileFilter", DataCode::String, false, [](S& s) { return QVariant(s.FileFilter); },
                [](S& s, const QVariant& v) { s.FileFilter = v.toString(); }),
            E::Class("Root", EngineComponent::StaticClass(), true,
                     [](S& s) { return reportengine::ObjectValue(s.Root); }),
            E::Of("ReadOnly", DataCode::Boolean, true, [](S& s) { return QVariant(s.IsReadOnly()); }),
        },
        {});
    return table;
}

// The parent's properties come first and the five methods follow them.
void TraTppTemplateRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppCustomTemplateRTTI::GetPropList(cls, list);
    for (const TemplateMethod& method : kTemplateMethods) AddMethodToList(list, QLatin1String(method.name));
}

// Method names are matched before the table, so a property spelt the same way, in any case, is
// hidden by the method.
bool TraTppTemplateRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (const TemplateMethod* method = FindTemplateMethod(name)) {
        MethodToRec(QLatin1String(method->name), true, rec);
        return true;
    }
    return TraTableDescription::GetPropRec(cls, name, rec);
}

// None of the five methods takes a parameter, so each gets an empty list.
std::unique_ptr<TraParamList> TraTppTemplateRTTI::GetParams(const QString& name) const {
    if (FindTemplateMethod(name)) return std::make_unique<TraParamList>();
    return TraTableDescription::GetParams(name);
}

// An object that is not a TppTemplate, or a name that is not one of the five, goes to the base.
// Anything the called method throws is not caught here and passes to the caller.
bool TraTppTemplateRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* plate = dynamic_cast<TppTemplate*>(object);
    const TemplateMethod* method = FindTemplateMethod(name);
    if (!plate || !method) return TraTableDescription::CallMethod(object, name, params);
    (plate->*(method->call))();
    return true;
}

// Report has a getter only and is described as a plain EngineComponent.
const reportengine::DescriptionTable<TppReportTemplate>& TraTppReportTemplateRTTI::Table() {
    using S = TppReportTemplate;
    using E = reportengine::Entries<S>;
    static const reportengine::DescriptionTable<S> table(
        {
            E::Class("Report", EngineComponent::StaticClass(), true,
                     [](S& s) { return reportengine::ObjectValue(s.Report()); }),
        },
        {});
    return table;
}
