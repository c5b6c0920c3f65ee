// The component writer: records, published properties by kind, defined properties and the components inside.
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDBValues.h"

#include <QWriteLocker>
#include <cmath>

namespace reportengine {

// A single process-wide lock: WriteDescendent holds it for writing for the whole record tree.
QReadWriteLock& GlobalNameSpace() {
    // Recursive: a component's Loaded may read or write another stream on the same thread.
    static QReadWriteLock lock(QReadWriteLock::Recursive);
    return lock;
}

ComponentWriter::ComponentWriter(TStream& stream, EngineComponent* root) : Filer(root), rtl::ValueWriter(stream) {}

void ComponentWriter::WriteDescendent(EngineComponent* component, EngineComponent* ancestor) {
    QWriteLocker lock(&GlobalNameSpace());
    // The signature comes once, before the root record; nested components go through
    // WriteComponent only and get no signature of their own.
    WriteSignature();
    WriteComponent(component, ancestor);
}

void ComponentWriter::WriteComponent(EngineComponent* component, EngineComponent* ancestor) {
    // The earlier csWriting state is kept so that a nested write of a component already being
    // written does not clear the state its outer write set, on success or on exception.
    const bool wasWriting = component->ComponentState() & csWriting;
    component->IncludeState(csWriting);
    try {
        // Record layout: prefix (ffInherited when an ancestor is given), class name, name,
        // properties, list end, then each child record, then a closing list end.
        WritePrefix(ancestor ? ffInherited : 0, 0);
        WriteStr(component->ClassName());
        WriteStr(component->Name());
        WriteProperties(component, ancestor, QString(), 0);
        WriteListEnd();
        std::vector<EngineComponent*> inherited;
        if (ancestor)
            ancestor->GetChildren([&](EngineComponent* child) { inherited.push_back(child); }, ancestor->Owner());
        component->GetChildren(
            [&](EngineComponent* child) {
                EngineComponent* childAncestor = nullptr;
                // A child's ancestor is found by case-insensitive name among the ancestor's
                // children; unnamed children never get one, and if several names match, the last
                // match wins.
                for (EngineComponent* candidate : inherited)
                    if (!child->Name().isEmpty() && candidate->Name().compare(child->Name(), Qt::CaseInsensitive) == 0)
                        childAncestor = candidate;
                WriteComponent(child, childAncestor);
            },
            root_);
        WriteListEnd();
    } catch (...) {
        if (!wasWriting) component->ExcludeState(csWriting);
        throw;
    }
    if (!wasWriting) component->ExcludeState(csWriting);
}

void ComponentWriter::WriteProperties(EnginePersistent* instance, EnginePersistent* ancestor, const QString& prefix,
                                      int depth) {
    for (const PropertyInfo* property : instance->ClassType().Properties())
        if (property->stored) WriteProperty(instance, ancestor, *property, prefix, depth);
    // ancestor_ and prefix_ are saved and restored because an owned object's properties recurse
    // into here, and DefineProperty reads them. For example, an owned object under
    // "ColumnPositions." writes its defined "Strings" as "ColumnPositions.Strings", and the outer
    // prefix returns afterwards.
    EnginePersistent* const outerAncestor = ancestor_;
    const QString outerPrefix = prefix_;
    ancestor_ = ancestor;
    prefix_ = prefix;
    instance->DefineProperties(*this);
    ancestor_ = outerAncestor;
    prefix_ = outerPrefix;
}

namespace {

QStringList SetNames(qint64 mask, const EnumTypeInfo& type) {
    QStringList names;
    // Bit i names values[i], for at most 32 bits, and bits past the list are dropped: mask 5 over
    // names [a, b, c] gives [a, c].
    for (int bit = 0; bit < type.values.size() && bit < 32; ++bit)
        if (mask & (qint64(1) << bit)) names.append(type.values[bit]);
    return names;
}

// A variant as the stream's value of its kind: unassigned as nil, null as null.
void WriteVariant(ComponentWriter& writer, const QVariant& value) {
    if (VarIsUnassigned(value)) writer.WriteValue(vaNil);
    else if (VarIsNull(value)) writer.WriteValue(vaNull);
    else if (VarIsDate(value)) writer.WriteDate(value.toDouble());
    else if (VarIsCurrency(value)) writer.WriteCurrency(std::llround(value.toDouble() * 10000));
    else if (value.typeId() == QMetaType::Bool) writer.WriteBoolean(value.toBool());
    else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        writer.WriteFloat(value.toDouble());
    else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
             value.typeId() == QMetaType::UInt)
        writer.WriteInteger(value.toLongLong());
    else writer.WriteString(value.toString());
}

}  // namespace

QString ComponentWriter::ReferenceName(const EngineObject* object) const {
    const auto* component = dynamic_cast<const EngineComponent*>(object);
    if (!component || component->Name().isEmpty()) return QString();
    const EngineComponent* owner = component->Owner();
    // A bare name is used for the root, an unowned component, one owned by the root, or one whose
    // owner is unnamed. Otherwise "Owner.Name" is used, so Table1 owned by a named non-root
    // DataModule1 gives "DataModule1.Table1".
    if (component == root_ || !owner || owner == root_ || owner->Name().isEmpty()) return component->Name();
    return owner->Name() + u'.' + component->Name();
}

void ComponentWriter::WriteProperty(EnginePersistent* instance, EnginePersistent* ancestor,
                                    const PropertyInfo& property, const QString& prefix, int depth) {
    const QString name = prefix + property.name;
    const PropertyInfo* inherited = ancestor ? ancestor->ClassType().FindProperty(property.name) : nullptr;
    const QVariant value = property.read(*instance);
    const QVariant ancestorValue = inherited ? inherited->read(*ancestor) : QVariant();
    switch (property.kind) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet:
        case tkInt64: {
            if (!property.Writable()) return;
            const qint64 ordinal = value.toLongLong();
            // The value is skipped when it equals the ancestor's, or with no ancestor, when it
            // equals the declared default. With neither, only a zero tkInt64 is skipped, and other
            // ordinal kinds are always written.
            if (inherited               ? ancestorValue.toLongLong() == ordinal
                : property.defaultValue ? *property.defaultValue == ordinal
                                        : property.kind == tkInt64 && ordinal == 0)
                return;
            WriteStr(name);
            const EnumTypeInfo* type = property.enumType;
            // Encoding: a char becomes a one-character string, a set becomes its names, a boolean
            // type becomes a boolean, and an in-range enum becomes its identifier. Anything else
            // is an integer, so ordinal 7 of a three-name enum is written as 7.
            if (property.kind == tkChar) WriteString(QString(QChar(static_cast<char16_t>(ordinal))));
            else if (property.kind == tkSet && type) WriteSet(SetNames(ordinal, *type));
            else if (type == &BooleanTypeInfo()) WriteBoolean(ordinal != 0);
            else if (type && ordinal >= 0 && ordinal < type->values.size()) WriteIdent(type->values[ordinal]);
            else WriteInteger(ordinal);
            return;
        }
        case tkFloat: {
            if (!property.Writable()) return;
            const double number = value.toDouble();
            // With no ancestor, zero is skipped unless the property has noDefault.
            if (inherited ? ancestorValue.toDouble() == number : number == 0 && !property.noDefault) return;
            WriteStr(name);
            if (property.floatKind == FloatKind::Single) WriteSingle(static_cast<float>(number));
            else if (property.floatKind == FloatKind::Currency) WriteCurrency(std::llround(number * 10000));
            else WriteFloat(number);
            return;
        }
        case tkString:
        case tkLString:
        case tkWString: {
            if (!property.Writable()) return;
            const QString text = value.toString();
            if (inherited ? ancestorValue.toString() == text : text.isEmpty()) return;
            WriteStr(name);
            WriteString(text);
            return;
        }
        case tkMethod: {
            if (!property.Writable() || !property.binding) return;
            // Only a handler bound to one of the root's published methods has a name to write; the ancestor's
            // handlers belong to the ancestor's root.
            const std::optional<MethodBinding> binding = property.binding(*instance);
            // Handlers are compared by name, so a handler with the same name as the ancestor's is
            // not written again. One cleared relative to the ancestor is written as nil.
            const QString handler = binding && binding->object == root_ ? binding->name : QString();
            std::optional<MethodBinding> inheritedBinding;
            if (inherited && inherited->binding) inheritedBinding = inherited->binding(*ancestor);
            if (inherited ? (inheritedBinding ? inheritedBinding->name : QString()) == handler : handler.isEmpty())
                return;
            WriteStr(name);
            WriteIdent(handler.isEmpty() ? QStringLiteral("nil") : handler);
            return;
        }
        case tkClass: {
            auto* object = value.value<EngineObject*>();
            if (property.classType && property.classType->InheritsFrom(EngineComponent::StaticClass())) {
                if (!property.Writable()) return;
                const QString reference = ReferenceName(object);
                // References are compared by the written name; a reference the ancestor had and
                // this one lacks is written as nil.
                if (inherited ? ReferenceName(ancestorValue.value<EngineObject*>()) == reference : reference.isEmpty())
                    return;
                WriteStr(name);
                WriteIdent(reference.isEmpty() ? QStringLiteral("nil") : reference);
            } else if (auto* owned = dynamic_cast<EnginePersistent*>(object); owned && depth < rtl::kMaxStreamNesting) {
                // An object the instance owns is written as its properties under dotted names.
                WriteProperties(owned, dynamic_cast<EnginePersistent*>(ancestorValue.value<EngineObject*>()),
                                name + u'.', depth + 1);
            }
            return;
        }
        case tkVariant:
            // Written whatever it holds, unless it equals the ancestor's.
            if (!property.Writable() || (inherited && ancestorValue == value)) return;
            WriteStr(name);
            WriteVariant(*this, value);
            return;
        default: return;
    }
}

void ComponentWriter::DefineProperty(const QString& name, const ReadProc&, const WriteProc& write, bool hasData) {
    if (!hasData || !write) return;
    // prefix_ is the dotted path set by WriteProperties for the object whose DefineProperties is
    // running.
    WriteStr(prefix_ + name);
    write(*this);
}

void ComponentWriter::DefineBinaryProperty(const QString& name, const StreamProc&, const StreamProc& write,
                                           bool hasData) {
    if (!hasData || !write) return;
    TMemoryStream bytes;
    // The bytes are buffered first, so the name is written only after the write procedure has
    // returned.
    write(bytes);
    WriteStr(prefix_ + name);
    WriteBinary(bytes.Memory());
}

}  // namespace reportengine
