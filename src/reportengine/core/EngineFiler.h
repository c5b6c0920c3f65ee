// Writing and reading engine components as component streams over their class metadata: published properties
// in declaration order, then defined properties, then the components written inside; defaults and ancestor
// values left out; enumerations and sets by name; handlers by the name of the root's published method.
#pragma once

#include "platform/rtl/ComponentStreamValues.h"
#include "reportengine/core/EngineComponent.h"

#include <QReadWriteLock>
#include <QSet>
#include <functional>
#include <vector>

namespace reportengine {

class ComponentWriter;

// What DefineProperties talks to: the writer or the reader.
class Filer {
public:
    using ReadProc = std::function<void(ComponentReader&)>;
    using WriteProc = std::function<void(ComponentWriter&)>;
    using StreamProc = std::function<void(TStream&)>;

    virtual ~Filer() = default;
    EngineComponent* Root() const { return root_; }
    // While writing: the ancestor of the object whose properties are written, or none.
    EnginePersistent* Ancestor() const { return ancestor_; }
    // A value under a name: written by write when hasData; read by read when the stream holds the name.
    virtual void DefineProperty(const QString& name, const ReadProc& read, const WriteProc& write, bool hasData) = 0;
    virtual void DefineBinaryProperty(const QString& name, const StreamProc& read, const StreamProc& write,
                                      bool hasData) = 0;

protected:
    explicit Filer(EngineComponent* root) : root_(root) {}
    EngineComponent* root_;
    EnginePersistent* ancestor_ = nullptr;
};

// Streams are read and written under this lock, so that names met while reading stay unique.
QReadWriteLock& GlobalNameSpace();

class ComponentWriter : public Filer, public rtl::ValueWriter {
public:
    // Root: the component whose published methods name handlers and which owns the components referred to
    // by plain names.
    ComponentWriter(TStream& stream, EngineComponent* root);

    // "TPF0", then the component with all it holds, each value compared with the ancestor's when one is given.
    void WriteDescendent(EngineComponent* component, EngineComponent* ancestor);
    void WriteComponent(EngineComponent* component, EngineComponent* ancestor);

    void DefineProperty(const QString& name, const ReadProc& read, const WriteProc& write, bool hasData) override;
    void DefineBinaryProperty(const QString& name, const StreamProc& read, const StreamProc& write,
                              bool hasData) override;

private:
    void WriteProperties(EnginePersistent* instance, EnginePersistent* ancestor, const QString& prefix, int depth);
    void WriteProperty(EnginePersistent* instance, EnginePersistent* ancestor, const PropertyInfo& property,
                       const QString& prefix, int depth);
    QString ReferenceName(const EngineObject* object) const;

    QString prefix_;
};

// Reader hooks. A handler may supply the component a record is read into (instead of a new one), rename a
// component as it is named, supply the handler for a method name, map a referred name, or declare an error handled
// (the value is then skipped).
struct ReaderHooks {
    std::function<EngineComponent*(ComponentReader&, const QString& className, const QString& name)> OnFindComponent;
    std::function<void(ComponentReader&, EngineComponent*, QString& name)> OnSetName;
    std::function<void(ComponentReader&, const QString& methodName, std::any& handler)> OnFindMethod;
    std::function<void(ComponentReader&, QString& name)> OnReferenceName;
    std::function<void(ComponentReader&, const QString& message, bool& handled)> OnError;
};

class ComponentReader : public Filer, public rtl::ValueReader {
public:
    // Components created by the reader belong to root; references and handlers are looked up there.
    ComponentReader(TStream& stream, EngineComponent* root);

    ReaderHooks Hooks;

    // "TPF0", then one record read into component, or into a new one owned by the root when none is given.
    // When the outermost read ends, references are resolved and every component read gets Loaded.
    EngineComponent* ReadRootComponent(EngineComponent* component);
    EngineComponent* ReadComponent(EngineComponent* component);
    // The properties and the components inside; called by ReadState.
    void ReadData(EngineComponent* component);
    // The component whose record encloses the one being read.
    EngineComponent* Parent() const { return parent_; }
    // The name of the property being read.
    const QString& PropName() const { return propName_; }
    // Offers the error to OnError; false unless a handler declared it handled.
    bool Error(const QString& message);

    void DefineProperty(const QString& name, const ReadProc& read, const WriteProc& write, bool hasData) override;
    void DefineBinaryProperty(const QString& name, const StreamProc& read, const StreamProc& write,
                              bool hasData) override;

private:
    struct Fixup {
        EngineObject* instance;
        const PropertyInfo* property;
        QString name;
    };
    EngineComponent* ReadRecord(EngineComponent* component);
    void ReadProperty(EnginePersistent* instance);
    void ReadPropValue(EnginePersistent* instance, const PropertyInfo& property);
    // A variant property's value, of the kind its tag gives.
    QVariant ReadVariant();
    void ResolveFixups();
    EngineComponent* FindReference(QString name);
    [[noreturn]] void PropertyError(const QString& reason);

    EngineComponent* parent_ = nullptr;
    EngineComponent* reading_ = nullptr;
    QString propName_;
    bool propertyFound_ = false;
    int depth_ = 0;
    std::vector<Fixup> fixups_;
    QSet<EngineComponent*> read_;
};

}  // namespace reportengine
