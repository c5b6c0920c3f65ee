// Report templates: a whole report definition kept as a component stream in a file (".rtm") or a database
// field, found at an offset by probing, loaded back into the report it belongs to and saved whole.
#pragma once

#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppForms.h"
#include "reportengine/core/ppRTTITable.h"
#include "reportengine/core/ppTypes.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <vector>

class TStream;
class TMemoryStream;
class TppCustomReport;
class TppDataPipeline;

namespace reportengine {
class ComponentReader;
}

// Where a template lives in a database: the pipeline over the table, the template's name, the field holding
// names and the field holding the stream.
class TppTemplateDBSettings : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppTemplateDBSettings)
public:
    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    // The pipeline hook runs with the new pipeline before it is stored.
    void SetDataPipeline(TppDataPipeline* value);
    // A freed pipeline, forgotten without the hook.
    void ForgetDataPipeline() { dataPipeline_ = nullptr; }
    const QString& Name() const { return name_; }
    // The name hook runs after the name is stored.
    void SetName(const QString& value);
    QString NameField;
    QString TemplateField;
    void Assign(reportengine::EnginePersistent* source) override;

    std::function<void(TppDataPipeline*)> OnPipelineChange;
    std::function<void()> OnNameChange;

private:
    TppDataPipeline* dataPipeline_ = nullptr;
    QString name_;
};

class TppCustomTemplate : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppCustomTemplate)
public:
    explicit TppCustomTemplate(reportengine::EngineComponent* owner);

    reportengine::EngineComponent* Owner() const { return owner_; }
    TppTemplateDBSettings* DatabaseSettings() const { return databaseSettings_.get(); }
    void SetDatabaseSettings(TppTemplateDBSettings* value) { databaseSettings_->Assign(value); }
    const QString& FileName() const { return fileName_; }
    virtual void SetFileName(const QString& value) { fileName_ = value; }
    // The file name when saving to a file, else the database name; setting it sets the one SaveTo selects.
    virtual QString GetDescription() const;
    virtual void SetDescription(const QString& value);
    // A pipeline, a template field and a name field.
    virtual bool HasDatabaseSettings() const;
    void Assign(reportengine::EnginePersistent* source) override;

    TppFormatType Format = ftBinary;
    // Where the template starts in its file, field or stream.
    int Offset = 0;
    TppSaveToType SaveTo = stFile;
    bool ShowBusyCursor = true;

protected:
    ~TppCustomTemplate() override = default;

private:
    reportengine::EngineComponent* owner_;
    reportengine::EnginePtr<TppTemplateDBSettings> databaseSettings_{new TppTemplateDBSettings};
    QString fileName_;
};

class TppTemplate : public TppCustomTemplate {
    REPORTENGINE_CLASS(TppTemplate)
public:
    explicit TppTemplate(reportengine::EngineComponent* owner);

    // The owner of the components read from a stream.
    reportengine::EngineComponent* Root = nullptr;
    QString FileExtension;
    QString FileFilter;
    // The language of the read-error dialog.
    int LanguageIndex = 0;

    std::function<void(TppTemplate* Sender)> OnTemplateNew;
    std::function<bool(TppTemplate* Sender, const QString& aName)> OnLocateTemplateRecord;
    std::function<void(TppTemplate* Sender, TStream& aStream)> OnTemplateLoadStart;
    std::function<void(reportengine::EngineComponent* aOwner)> OnTemplateLoadEnd;
    std::function<void(reportengine::EngineComponent* aOwner)> OnTemplateSaveStart;
    std::function<void(TppTemplate* Sender, TStream& aStream)> OnTemplateSaveStream;

    // Also refuses a field of another type than BLOB or memo, with ETemplateSaveError.
    bool HasDatabaseSettings() const override;
    void SetFileName(const QString& value) override;
    // FileName names an existing file that cannot be written.
    virtual bool IsReadOnly() const;

    // From the place SaveTo selects.
    virtual void LoadTemplate();
    virtual void LoadFromDatabase();
    virtual void LoadFromFile();
    // Probes for the template (Format and Offset follow what is found) and reads it with Root as owner.
    virtual void ReadFromStream(TStream& stream);
    // To the place SaveTo selects. A file is replaced whole: a failed save leaves the previous one.
    virtual void SaveTemplate();
    virtual void SaveToDatabase();
    virtual void SaveToFile();
    virtual void WriteToStream(TStream& stream);
    virtual void New();

protected:
    ~TppTemplate() override = default;

    virtual void StreamCopied(TStream& stream) {}
    virtual void DoLoadStart(TStream& stream);
    virtual void DoSaveStream(TStream& stream);
    virtual void ComponentRead(reportengine::EngineComponent* component) {}
    // Whether the load reads into components of the former definition, which a failed read could not give back:
    // the definition is then read once on its own first.
    virtual bool ReadsIntoFormerComponents() const { return false; }
    // Refuses, by raising, a definition read on its own that the load must not take; it lies in `trial`.
    virtual void CheckDefinition(reportengine::EngineComponent& trial) {}
    // The component a record of the definition is read into; none makes a new one.
    virtual reportengine::EngineComponent* ReaderFindComponent(reportengine::ComponentReader& reader,
                                                               const QString& className, const QString& name) {
        return nullptr;
    }
    virtual void ReaderSetName(reportengine::ComponentReader& reader, reportengine::EngineComponent* component,
                               QString& name);
    virtual void ReaderError(reportengine::ComponentReader& reader, const QString& message, bool& handled);
    // The base keeps a copy of the template's own settings, which AfterLoad puts back.
    virtual bool BeforeLoad();
    virtual void BeforeTextConversion(TStream& stream) {}
    virtual void AfterLoad(bool success);
    virtual bool BeforeSave() { return true; }
    virtual void AfterSave(bool success) {}
    virtual void NameChanged() {}
    virtual void PipelineChanged(TppDataPipeline* pipeline) {}
    virtual void ReaderReferenceName(reportengine::ComponentReader& reader, QString& name) {}
    // The component whose definition the template holds.
    virtual reportengine::EngineComponent* DefinitionOwner() const { return Owner(); }

    // The component being named by the reader.
    reportengine::EngineComponent* NamingComponent = nullptr;

private:
    bool LocateTemplateRecord();
    // The template bytes with the definition and the end of the component list, in the chosen format.
    QByteArray TemplateBytes(TppFormatType format);
    // BeforeSave, the start event and the busy cursor around storing the bytes; AfterSave in every case.
    void Save(const std::function<void(TMemoryStream&)>& store, TppFormatType format);
    void DetectFormat(TStream& stream);
    void TryDefinition(TMemoryStream& binary);

    reportengine::EnginePtr<TppTemplate> savedSettings_;
    bool ignoreErrors_ = false;
};

// The template every report owns.
class TppReportTemplate : public TppTemplate {
    REPORTENGINE_CLASS(TppReportTemplate)
public:
    explicit TppReportTemplate(TppCustomReport* report);

    TppCustomReport* Report() const { return report_; }
    // The code of the report's form holds the components of the report's definition: a template that lacks one of
    // them (by name and class) is refused before anything is read, since the load would free it under the code. A
    // band of a group may stand in the template without a name under the group's name (as templates written before
    // it was named hold it).
    bool DefinitionHeldByCode = false;
    // A new definition: the default bands, the detail band keeping its pipeline.
    void New() override;
    // The report tells of a communicator freed: a template pipeline that goes is forgotten.
    void PipelineFreed(reportengine::EngineObject* communicator);

protected:
    ~TppReportTemplate() override = default;

    void ComponentRead(reportengine::EngineComponent* component) override;
    // A band, group or component of the report's own definition that the stream names again, of the same class, is
    // read into, set back first to what a new one holds: so the program's references to it and the handlers it set
    // in code stay with it. A group's band without a name is read into that group's band of its class.
    reportengine::EngineComponent* ReaderFindComponent(reportengine::ComponentReader& reader, const QString& className,
                                                       const QString& name) override;
    void ReaderSetName(reportengine::ComponentReader& reader, reportengine::EngineComponent* component,
                       QString& name) override;
    void ReaderReferenceName(reportengine::ComponentReader& reader, QString& name) override;
    bool BeforeLoad() override;
    void AfterLoad(bool success) override;
    bool ReadsIntoFormerComponents() const override { return true; }
    void CheckDefinition(reportengine::EngineComponent& trial) override;
    void FreeFormerNotRead();
    bool BeforeSave() override;
    void AfterSave(bool success) override;
    void PipelineChanged(TppDataPipeline* pipeline) override;

private:
    TppCustomReport* report_;
    TppCustomReport* savedReport_ = nullptr;
    TppCustomReport* newReport_ = nullptr;
    // The former definition's components during a load, and those of them read into again.
    QSet<reportengine::EngineComponent*> former_;
    QSet<reportengine::EngineComponent*> reused_;
    // Old names of the components renamed during a load.
    QHash<QString, QString> renamed_;
};

// The template of a report module: a component other than a report whose definition is the module itself.
// Loading reads a new module of the module's class and hands its content over through Assign (the module's class
// supplies it); a failed load gives the module its own content back, and no load changes its Tag.
class TppReportModuleTemplate : public TppTemplate {
    REPORTENGINE_CLASS(TppReportModuleTemplate)
public:
    explicit TppReportModuleTemplate(reportengine::EngineComponent* module);

    reportengine::EngineComponent* Module() const { return Owner(); }
    // The content of a fresh module of the module's class.
    void New() override;

protected:
    ~TppReportModuleTemplate() override;

    void ComponentRead(reportengine::EngineComponent* component) override;
    void ReaderSetName(reportengine::ComponentReader& reader, reportengine::EngineComponent* component,
                       QString& name) override;
    bool BeforeLoad() override;
    void AfterLoad(bool success) override;

private:
    reportengine::EngineComponent* NewOfModuleClass() const;
    void SetLoading(reportengine::EngineComponent* component, bool loading) const;

    reportengine::EngineComponent* savedModule_ = nullptr;
    reportengine::EngineComponent* newModule_ = nullptr;
    int savedTag_ = 0;
};

// The engine's side of the dialog that reports an error met while a template is read; its modal result is
// Ignore (5), All (8: ignore the rest of the load) or Cancel (2: the load fails).
class TppCustomTemplateErrorDialog : public TppEngineForm {
    REPORTENGINE_CLASS(TppCustomTemplateErrorDialog)
public:
    using TppEngineForm::TppEngineForm;
    virtual QString Message() const = 0;
    virtual void SetMessage(const QString& value) = 0;

protected:
    ~TppCustomTemplateErrorDialog() override = default;
};

// The engine's side of the dialog that picks a template stored in a database, for opening (mode 0) or
// saving (mode 1).
class TppCustomTemplateDialog : public TppEngineForm {
    REPORTENGINE_CLASS(TppCustomTemplateDialog)
public:
    using TppEngineForm::TppEngineForm;
    virtual QString TemplateName() const = 0;
    virtual void SetTemplateName(const QString& value) = 0;
    virtual QStringList TemplateNames() const = 0;
    virtual void SetTemplateNames(const QStringList& value) = 0;
    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    virtual void SetDataPipeline(TppDataPipeline* value) { dataPipeline_ = value; }
    QString NameField;
    int Mode = 0;

protected:
    ~TppCustomTemplateDialog() override = default;

private:
    TppDataPipeline* dataPipeline_ = nullptr;
};

// The descriptions of the template classes: where a template lives and, for a template, loading and saving by
// name.
class TraTppTemplateDBSettingsRTTI
    : public TraTableDescription<TraTppTemplateDBSettingsRTTI, TraTPersistentRTTI, TppTemplateDBSettings> {
public:
    static const reportengine::DescriptionTable<TppTemplateDBSettings>& Table();
};

class TraTppCustomTemplateRTTI
    : public TraTableDescription<TraTppCustomTemplateRTTI, TraTPersistentRTTI, TppCustomTemplate> {
public:
    static const reportengine::DescriptionTable<TppCustomTemplate>& Table();
};

class TraTppTemplateRTTI : public TraTableDescription<TraTppTemplateRTTI, TraTppCustomTemplateRTTI, TppTemplate> {
public:
    static const reportengine::DescriptionTable<TppTemplate>& Table();
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
};

class TraTppReportTemplateRTTI
    : public TraTableDescription<TraTppReportTemplateRTTI, TraTppTemplateRTTI, TppReportTemplate> {
public:
    static const reportengine::DescriptionTable<TppReportTemplate>& Table();
};
