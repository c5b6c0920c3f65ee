// Templates: database settings, probing for the stream, reading under the name-space lock with the read-error
// dialog, and saving to a file or a database record.
#include "reportengine/core/ppTemplate.h"

#include "platform/db/DbTypes.h"
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScreenService.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtilsThreads.h"

#include <QFileInfo>

using reportengine::ComponentReader;
using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EnginePersistent;

namespace {

// Loads and saves report definitions for a component, either from a file or from a named record of
// a data pipeline, chosen by SaveTo. LoadTemplate picks the source and both paths end in
// ReadFromStream, which snapshots the template's settings, finds where and in which format the
// definition starts, turns text into binary, optionally reads a trial copy, and then reads the
// root components while holding the global name-space write lock, restoring the settings at the
// end. Saving goes through Save, which builds the padded bytes once and hands them to a storing
// callback for a stream, a file or a database record. TppTemplateDBSettings holds the database
// target and reports changes through its callbacks. These numbers index EngineText messages.
constexpr qint32 kTextRecordNotFound = 45;
constexpr qint32 kTextFileNotFound = 46;
constexpr qint32 kTextDatabaseReadError = 47;
constexpr qint32 kTextInvalidFormat = 49;
constexpr qint32 kTextIgnoreError = 50;
constexpr qint32 kTextReadOnly = 51;
constexpr qint32 kTextFieldType = 53;
// Compared with the result of the error dialog's ShowModal.
constexpr int kModalCancel = 2;
constexpr int kModalAll = 8;
// The length of "object"; reading this many bytes is also enough to test for
// rtl::kBinarySignature.
constexpr qint64 kTextSignatureLength = 6;
constexpr qint64 kBinarySignatureLength = 4;
// Far past any report definition: a larger file is read no further than its size, so that a wrong or hostile
// file cannot take the memory of the program.
constexpr qint64 kMostTemplateFileBytes = qint64(256) << 20;

// Whether a template starts at the position: "object" or "TPF0".
bool TemplateStartsAt(TStream& stream, qint64 position) {
    // Moves the stream position, so callers restore it themselves. A read shorter than requested
    // builds a shorter head, so a truncated signature never matches.
    if (position < 0 || position >= stream.Size()) return false;
    char bytes[kTextSignatureLength] = {};
    stream.SetPosition(position);
    const qint64 read = stream.Read(bytes, kTextSignatureLength);
    const QByteArray head(bytes, int(read));
    return head.startsWith("object") || head.startsWith(rtl::kBinarySignature);
}

// The first four bytes as a little-endian integer; 0 for a shorter stream.
qint32 LeadingOffset(TStream& stream) {
    // Example: bytes 10 00 00 00 give 16. A high bit in the last byte gives a negative value,
    // which DetectFormat rejects.
    quint8 bytes[4] = {};
    stream.SetPosition(0);
    if (stream.Read(bytes, 4) != 4) return 0;
    return qint32(quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24);
}

// Restores the cursor it found, also when an exception passes.
class BusyCursor {
public:
    // The HourGlass is only constructed when show is true, so nothing changes the cursor
    // otherwise.
    explicit BusyCursor(bool show) {
        if (show) hourGlass_.emplace();
    }

private:
    std::optional<rtl::HourGlass> hourGlass_;
};

}  // namespace

// ---- TppTemplateDBSettings

const EngineClass& TppTemplateDBSettings::StaticClass() {
    // NameField and TemplateField are registered as plain members, so writing them calls no setter
    // and fires no callback.
    static const EngineClass& cls = []() -> const EngineClass& {
        using S = TppTemplateDBSettings;
        static EngineClass info(QStringLiteral("TppTemplateDBSettings"), &EnginePersistent::StaticClass());
        reportengine::ClassBuilder<S>(info)
            .Property(QStringLiteral("DataPipeline"), &S::DataPipeline, &S::SetDataPipeline)
            .Property(QStringLiteral("Name"), &S::Name, &S::SetName)
            .Member(QStringLiteral("NameField"), &S::NameField)
            .Member(QStringLiteral("TemplateField"), &S::TemplateField);
        return info;
    }();
    return cls;
}

// The callback runs before the field changes: the handler gets the new pipeline as argument while
// DataPipeline still returns the old one.
void TppTemplateDBSettings::SetDataPipeline(TppDataPipeline* value) {
    if (OnPipelineChange) OnPipelineChange(value);
    dataPipeline_ = value;
}

// Unlike the pipeline, the name is stored first, so the handler already reads the new name.
void TppTemplateDBSettings::SetName(const QString& value) {
    name_ = value;
    if (OnNameChange) OnNameChange();
}

// Pipeline and name go through their setters so the owner's callbacks fire; the field names are
// copied directly.
void TppTemplateDBSettings::Assign(EnginePersistent* source) {
    auto* settings = dynamic_cast<TppTemplateDBSettings*>(source);
    if (!settings) {
        EnginePersistent::Assign(source);
        return;
    }
    SetDataPipeline(settings->dataPipeline_);
    SetName(settings->name_);
    NameField = settings->NameField;
    TemplateField = settings->TemplateField;
}

// ---- TppCustomTemplate

const EngineClass& TppCustomTemplate::StaticClass() {
    // Registered without properties; TppTemplate adds them.
    static const EngineClass cls(QStringLiteral("TppCustomTemplate"), &EnginePersistent::StaticClass());
    return cls;
}

TppCustomTemplate::TppCustomTemplate(EngineComponent* owner) : owner_(owner) {}

// Any SaveTo other than stFile describes the database record name.
QString TppCustomTemplate::GetDescription() const { return SaveTo == stFile ? fileName_ : databaseSettings_->Name(); }

void TppCustomTemplate::SetDescription(const QString& value) {
    if (SaveTo == stFile) SetFileName(value);
    else databaseSettings_->SetName(value);
}

// False when any of the three is missing, including an empty field name.
bool TppCustomTemplate::HasDatabaseSettings() const {
    return databaseSettings_->DataPipeline() && !databaseSettings_->TemplateField.isEmpty() &&
           !databaseSettings_->NameField.isEmpty();
}

// The owner is not copied, so a copy keeps the owner it was constructed with.
void TppCustomTemplate::Assign(EnginePersistent* source) {
    auto* other = dynamic_cast<TppCustomTemplate*>(source);
    if (!other) {
        EnginePersistent::Assign(source);
        return;
    }
    SetDatabaseSettings(other->DatabaseSettings());
    SetFileName(other->fileName_);
    Offset = other->Offset;
    SaveTo = other->SaveTo;
    Format = other->Format;
    ShowBusyCursor = other->ShowBusyCursor;
}

// ---- TppTemplate

const EngineClass& TppTemplate::StaticClass() {
    // DatabaseSettings and FileName have no default and are always written.
    static const EngineClass& cls = []() -> const EngineClass& {
        using T = TppTemplate;
        static EngineClass info(QStringLiteral("TppTemplate"), &TppCustomTemplate::StaticClass());
        reportengine::ClassBuilder<T>(info)
            .Property(QStringLiteral("DatabaseSettings"), &T::DatabaseSettings, &T::SetDatabaseSettings)
            .Property(QStringLiteral("FileName"), &T::FileName, &T::SetFileName)
            .EnumMember(QStringLiteral("Format"), reportengine::EngineEnumType<TppFormatType>("TppFormatType"),
                        &T::Format)
            .Default(ftBinary)
            .Member(QStringLiteral("Offset"), &T::Offset)
            .Default(0)
            .EnumMember(QStringLiteral("SaveTo"), reportengine::EngineEnumType<TppSaveToType>("TppSaveToType"),
                        &T::SaveTo)
            .Default(stFile)
            .Member(QStringLiteral("ShowBusyCursor"), &T::ShowBusyCursor)
            .Default(1);
        return info;
    }();
    return cls;
}

// Root is the owner's owner, or null without an owner; the callbacks capture this, so they reach
// this template's handlers.
TppTemplate::TppTemplate(EngineComponent* owner) : TppCustomTemplate(owner), Root(owner ? owner->Owner() : nullptr) {
    DatabaseSettings()->OnNameChange = [this] { NameChanged(); };
    DatabaseSettings()->OnPipelineChange = [this](TppDataPipeline* pipeline) { PipelineChanged(pipeline); };
}

// NameChanged runs after the base has stored the new name.
void TppTemplate::SetFileName(const QString& value) {
    TppCustomTemplate::SetFileName(value);
    NameChanged();
}

bool TppTemplate::IsReadOnly() const {
    // The file's own mode, not the user's rights: an administrator is refused a read-only template too.
    const QFileInfo file(FileName());
    // A missing or unnamed file counts as writable, so a save may go on to create it.
    return !FileName().isEmpty() && file.exists() && !(file.permissions() & QFileDevice::WriteOwner);
}

bool TppTemplate::HasDatabaseSettings() const {
    // The base check runs first, which makes the pipeline non-null before it is dereferenced. A
    // wrong field type throws rather than returning false, so both database load and save report
    // it.
    if (!TppCustomTemplate::HasDatabaseSettings()) return false;
    const TppDataType type = DatabaseSettings()->DataPipeline()->GetFieldDataType(DatabaseSettings()->TemplateField);
    if (type != dtBLOB && type != dtMemo) throw ETemplateSaveError(EngineText(kTextFieldType));
    return true;
}

void TppTemplate::DoLoadStart(TStream& stream) {
    if (OnTemplateLoadStart) OnTemplateLoadStart(this, stream);
}

void TppTemplate::DoSaveStream(TStream& stream) {
    if (OnTemplateSaveStream) OnTemplateSaveStream(this, stream);
}

// The component remembered here is cleared again when ReadFromStream ends, on success and failure
// alike.
void TppTemplate::ReaderSetName(ComponentReader&, EngineComponent* component, QString&) { NamingComponent = component; }

// Returns with handled true: once the user chose to ignore all, every later error of this load
// passes without asking.
void TppTemplate::ReaderError(ComponentReader&, const QString& message, bool& handled) {
    handled = true;
    if (ignoreErrors_) return;
    const EngineClass* formClass = FindFormClass(TppCustomTemplateErrorDialog::StaticClass());
    // Without a dialog nobody can ignore the error: the read fails.
    if (!formClass) {
        handled = false;
        return;
    }
    // Owned by the EnginePtr; the cast yields null when the registered class does not derive from
    // the dialog class.
    reportengine::EnginePtr<TppCustomTemplateErrorDialog> dialog(
        dynamic_cast<TppCustomTemplateErrorDialog*>(formClass->Create(nullptr)));
    if (!dialog) {
        handled = false;
        return;
    }
    dialog->SetLanguageIndex(LanguageIndex);
    dialog->SetMessage(message + QStringLiteral("\r\n") + EngineText(kTextIgnoreError));
    const int result = dialog->ShowModal();
    // Cancel fails the read, All ignores this and every later error, and any other result ignores
    // only this one.
    if (result == kModalCancel) handled = false;
    else if (result == kModalAll) ignoreErrors_ = true;
}

bool TppTemplate::BeforeLoad() {
    // The copy has no owner and hence no Root; it holds only the settings Assign copies.
    savedSettings_.reset(new TppTemplate(nullptr));
    savedSettings_->Assign(this);
    return true;
}

// Puts back the settings snapshotted by BeforeLoad, whatever the read changed, then frees the
// snapshot.
void TppTemplate::AfterLoad(bool) {
    if (!savedSettings_) return;
    Assign(savedSettings_.get());
    savedSettings_.reset();
}

// A handler replaces the lookup entirely; otherwise the record is found by a case-insensitive
// match on NameField.
bool TppTemplate::LocateTemplateRecord() {
    const QString name = DatabaseSettings()->Name();
    if (OnLocateTemplateRecord) return OnLocateTemplateRecord(this, name);
    TppDataPipeline* pipeline = DatabaseSettings()->DataPipeline();
    return pipeline && pipeline->Locate(DatabaseSettings()->NameField, name, loCaseInsensitive);
}

void TppTemplate::LoadTemplate() {
    if (SaveTo == stDatabase) LoadFromDatabase();
    else LoadFromFile();
}

// The same not-found error serves three failures: no pipeline, incomplete settings or no matching
// record. The pipeline is opened before HasDatabaseSettings asks it for the field type.
void TppTemplate::LoadFromDatabase() {
    const ETemplateLoadError notFound(EngineText(kTextRecordNotFound) + u' ' + DatabaseSettings()->Name());
    TppDataPipeline* pipeline = DatabaseSettings()->DataPipeline();
    if (!pipeline) throw notFound;
    if (!pipeline->Active()) pipeline->Open();
    if (!HasDatabaseSettings() || !LocateTemplateRecord()) throw notFound;
    const BusyCursor cursor(ShowBusyCursor);
    TMemoryStream bytes;
    try {
        // Only a std::exception becomes the generic database read error.
        pipeline->SaveFieldToStream(DatabaseSettings()->TemplateField, bytes);
    } catch (const std::exception&) {
        throw ETemplateLoadError(EngineText(kTextDatabaseReadError));
    }
    bytes.SetPosition(0);
    ReadFromStream(bytes);
}

void TppTemplate::LoadFromFile() {
    const QFileInfo file(FileName());
    // isFile is false for a directory as well as for a missing file; the size is checked before
    // anything is read.
    if (!file.isFile()) throw ETemplateLoadError(EngineText(kTextFileNotFound) + u' ' + FileName());
    if (file.size() > kMostTemplateFileBytes)
        throw ETemplateLoadError(QStringLiteral("The file %1 is too large to be a report template.").arg(FileName()));
    const BusyCursor cursor(ShowBusyCursor);
    TMemoryStream bytes;
    bytes.LoadFromFile(FileName());
    bytes.SetPosition(0);
    ReadFromStream(bytes);
}

// Tries the stored Offset from the current position, then position 0, then the offset held in the
// first four bytes. Example: a stream whose first bytes are 08 00 00 00, with the definition at 8
// and Offset 0, fails at 0 twice, reads 8 as the leading offset and sets Offset to 8. When nothing
// matches, Offset stays as it was and the format test below throws.
void TppTemplate::DetectFormat(TStream& stream) {
    const qint64 start = stream.Position();
    struct Restore {
        TStream& stream;
        qint64 position;
        // Returns the stream to where the caller left it, even when the format error is thrown.
        ~Restore() { stream.SetPosition(position); }
    } restore{stream, start};
    if (!TemplateStartsAt(stream, start + Offset)) {
        if (TemplateStartsAt(stream, 0)) {
            Offset = 0;
        } else {
            const qint32 leading = LeadingOffset(stream);
            if (leading > 0 && TemplateStartsAt(stream, leading)) Offset = leading;
        }
    }
    QByteArray found;
    if (Offset >= 0 && Offset < stream.Size()) {
        char head[kTextSignatureLength] = {};
        stream.SetPosition(Offset);
        found = QByteArray(head, int(stream.Read(head, kTextSignatureLength)));
    }
    if (found.startsWith("object")) Format = ftASCII;
    else if (found.startsWith(rtl::kBinarySignature)) Format = ftBinary;
    else throw EInvalidTemplateError(EngineText(kTextInvalidFormat));
}

void TppTemplate::ReadFromStream(TStream& stream) {
    // Reset per load, so ignoring all errors never carries over from a former load.
    ignoreErrors_ = false;
    if (!BeforeLoad()) return;
    bool success = false;
    try {
        DoLoadStart(stream);
        DetectFormat(stream);
        TMemoryStream copy;
        // With a negative Offset the copy starts at the position DetectFormat restored.
        if (Offset >= 0) stream.SetPosition(Offset);
        copy.CopyFrom(stream, stream.Size() - stream.Position());
        StreamCopied(copy);
        TMemoryStream binary;
        if (Format == ftASCII) {
            BeforeTextConversion(copy);
            copy.SetPosition(0);
            ObjectTextToBinary(copy, binary);
            // The end of the component list, which the text form does not hold.
            const char end = 0;
            // The written byte is zero, the value ReadListEnd expects.
            binary.Write(&end, 1);
        } else {
            binary.LoadFromStream(copy);
        }
        // The trial runs on the finished binary form, before the real read touches any existing
        // component.
        if (ReadsIntoFormerComponents()) TryDefinition(binary);
        binary.SetPosition(0);
        ComponentReader reader(binary, Root);
        reader.Hooks.OnFindComponent = [this](ComponentReader& r, const QString& className, const QString& name) {
            return ReaderFindComponent(r, className, name);
        };
        reader.Hooks.OnSetName = [this](ComponentReader& r, EngineComponent* component, QString& name) {
            ReaderSetName(r, component, name);
        };
        reader.Hooks.OnReferenceName = [this](ComponentReader& r, QString& name) { ReaderReferenceName(r, name); };
        // The dialog needs the main thread; elsewhere an error fails the load.
        if (IsMainThread())
            reader.Hooks.OnError = [this](ComponentReader& r, const QString& message, bool& handled) {
                ReaderError(r, message, handled);
            };
        {
            // Held for the whole read so that component names are resolved and assigned without
            // another thread changing the name space.
            QWriteLocker lock(&reportengine::GlobalNameSpace());
            while (!reader.EndOfList()) ComponentRead(reader.ReadRootComponent(nullptr));
            reader.ReadListEnd();
        }
        success = true;
    } catch (...) {
        // The failure path clears the naming component, restores the settings and signals the end
        // before rethrowing, the same steps as on success.
        NamingComponent = nullptr;
        AfterLoad(false);
        if (OnTemplateLoadEnd) OnTemplateLoadEnd(Owner());
        throw;
    }
    NamingComponent = nullptr;
    AfterLoad(success);
    if (OnTemplateLoadEnd) OnTemplateLoadEnd(Owner());
}

// The trial form is owned by the EnginePtr and destroyed on return, together with everything read
// into it.
void TppTemplate::TryDefinition(TMemoryStream& binary) {
    // Read first into a form of its own: an error the user does not let pass fails the load before any former
    // component has been read into. The errors let pass are let pass again without asking.
    reportengine::EnginePtr<EngineComponent> trial(new EngineComponent(nullptr));
    binary.SetPosition(0);
    ComponentReader reader(binary, trial.get());
    // A report read here must not load its own template.
    reader.Hooks.OnSetName = [](ComponentReader&, EngineComponent* component, QString&) {
        if (auto* report = dynamic_cast<TppCustomReport*>(component))
            report->AddDesignState(reportengine::kDesignFromTemplate);
    };
    bool asked = false;
    if (IsMainThread())
        reader.Hooks.OnError = [this, &asked](ComponentReader& r, const QString& message, bool& handled) {
            asked = true;
            ReaderError(r, message, handled);
        };
    {
        QWriteLocker lock(&reportengine::GlobalNameSpace());
        while (!reader.EndOfList()) reader.ReadRootComponent(nullptr);
        reader.ReadListEnd();
    }
    // Set only when the dialog was reached, so a clean trial leaves the real read free to ask.
    if (asked) ignoreErrors_ = true;
    CheckDefinition(*trial);
}

// The writer is scoped so it has finished writing before the memory is taken.
QByteArray TppTemplate::TemplateBytes(TppFormatType format) {
    TMemoryStream binary;
    {
        reportengine::ComponentWriter writer(binary, Root);
        writer.WriteDescendent(DefinitionOwner(), nullptr);
        writer.WriteListEnd();
    }
    if (format == ftBinary) return binary.Memory();
    // The text form holds the one record without the end of the list.
    QByteArray record = binary.Memory();
    // Removes the single end-of-list byte, the counterpart of the zero ReadFromStream appends
    // after text conversion.
    record.chop(1);
    return ObjectBinaryToText(record);
}

// Nothing happens when BeforeSave refuses; a failure calls AfterSave(false) and rethrows.
void TppTemplate::Save(const std::function<void(TMemoryStream&)>& store, TppFormatType format) {
    if (!BeforeSave()) return;
    bool saved = false;
    try {
        if (OnTemplateSaveStart) OnTemplateSaveStart(Owner());
        const BusyCursor cursor(ShowBusyCursor);
        // Offset bytes the template leaves as zeros, then the template.
        TMemoryStream memory;
        // Example: Offset 16 gives 16 zero bytes followed by the template; a negative Offset gives
        // no padding.
        const QByteArray bytes = QByteArray(qMax(Offset, 0), '\0') + TemplateBytes(format);
        memory.WriteBuffer(bytes.constData(), bytes.size());
        memory.SetPosition(0);
        store(memory);
        saved = true;
    } catch (...) {
        AfterSave(false);
        throw;
    }
    AfterSave(saved);
}

// The stream skips Offset bytes forward from its current position, leaving whatever is there, and
// receives only the template part. Example: at position 100 with Offset 16, the template starts at
// 116.
void TppTemplate::WriteToStream(TStream& stream) {
    Save(
        [this, &stream](TMemoryStream& memory) {
            DoSaveStream(memory);
            if (Offset > 0) stream.Seek(Offset, soCurrent);
            memory.SetPosition(qMax(Offset, 0));
            stream.CopyFrom(memory, memory.Size() - memory.Position());
        },
        Format);
}

void TppTemplate::SaveTemplate() {
    if (SaveTo == stDatabase) SaveToDatabase();
    else SaveToFile();
}

void TppTemplate::SaveToFile() {
    Save(
        [this](TMemoryStream& memory) {
            DoSaveStream(memory);
            // Checked inside the store step, after BeforeSave, the save-start handler and the
            // stream handler have run.
            if (IsReadOnly()) throw ETemplateSaveError(EngineText(kTextReadOnly));
            QString error;
            if (!rtl::WriteFileWhole(FileName(), memory.Memory(), error))
                throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName(), error));
        },
        Format);
}

void TppTemplate::SaveToDatabase() {
    // Incomplete settings skip the save silently, but a wrong field type still throws; afterwards
    // the pipeline is known to exist.
    if (!HasDatabaseSettings()) return;
    TppDataPipeline* target = DatabaseSettings()->DataPipeline();
    // A memo holds text, which the bytes of the binary form do not survive; the load finds either form.
    const TppFormatType format =
        target->GetFieldDataType(DatabaseSettings()->TemplateField) == dtMemo ? ftASCII : Format;
    Save(
        [this](TMemoryStream& memory) {
            TppDataPipeline* pipeline = DatabaseSettings()->DataPipeline();
            if (!pipeline->Active()) pipeline->Open();
            // The record is looked up before editing: a match is edited in place, otherwise a new
            // record is inserted and given the name.
            const bool found = LocateTemplateRecord();
            try {
                if (found) {
                    pipeline->Edit();
                } else {
                    pipeline->Insert();
                    pipeline->SetFieldValue(DatabaseSettings()->NameField, DatabaseSettings()->Name());
                }
                DoSaveStream(memory);
                memory.SetPosition(0);
                pipeline->LoadFieldFromStream(DatabaseSettings()->TemplateField, memory);
                pipeline->Post();
            } catch (...) {
                // A record left half written would fail every later save and be posted by the next move.
                pipeline->Cancel();
                throw;
            }
        },
        format);
}

// Only forwards to the handler; without one nothing is cleared.
void TppTemplate::New() {
    if (OnTemplateNew) OnTemplateNew(this);
}

// ---- the dialogs' engine side

const EngineClass& TppCustomTemplateErrorDialog::StaticClass() {
    // Registered without properties; a form class found for it supplies the dialog ReaderError
    // shows.
    static const EngineClass cls(QStringLiteral("TppCustomTemplateErrorDialog"), &TppEngineForm::StaticClass());
    return cls;
}

const EngineClass& TppCustomTemplateDialog::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomTemplateDialog"), &TppEngineForm::StaticClass());
    return cls;
}
