// The component reader: records, published properties by kind, defined properties, references resolved after
// the read, and errors that a handler may let pass.
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppDBValues.h"

#include <QWriteLocker>
#include <limits>
#include <optional>

namespace reportengine {

namespace {

// A property that cannot take the value read; the reader offers it to the error handler.
struct PropertyProblem {
    // Put after "Error reading <component>.<property>: " in the message that ReadProperty builds.
    QString reason;
};

// The matching name's index is the enumeration's ordinal, compared without case: for values
// {"taLeft", "taRight"}, "TARIGHT" gives 1, and an unknown name gives -1.
int IndexOfName(const EnumTypeInfo& type, const QString& name) {
    for (int i = 0; i < type.values.size(); ++i)
        if (type.values[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

ComponentReader::ComponentReader(TStream& stream, EngineComponent* root) : Filer(root), rtl::ValueReader(stream) {}

// Thrown as PropertyProblem rather than as an engine Exception, so ReadProperty can catch it on
// its own and skip the value.
void ComponentReader::PropertyError(const QString& reason) { throw PropertyProblem{reason}; }

bool ComponentReader::Error(const QString& message) {
    // Without a hook the answer stays false, and callers then raise EReadError.
    bool handled = false;
    if (Hooks.OnError) Hooks.OnError(*this, message, handled);
    return handled;
}

EngineComponent* ComponentReader::ReadRootComponent(EngineComponent* component) {
    ReadSignature();
    return ReadComponent(component);
}

EngineComponent* ComponentReader::ReadComponent(EngineComponent* component) {
    // A nested call, from ReadData or a defined property's read procedure, only reads the record;
    // the outermost call takes the lock, resolves the fixups and finishes loading.
    if (depth_ > 0) return ReadRecord(component);
    QWriteLocker lock(&GlobalNameSpace());
    EngineComponent* result = nullptr;
    {
        // Every component read is in the reading and loading states until all is read and every reference
        // resolved; then each gets Loaded in the order it was read.
        LoadingScope scope;
        // A given component was created outside this scope, so it has to be included explicitly.
        if (component) scope.Include(component);
        ++depth_;
        try {
            result = ReadRecord(component);
        } catch (...) {
            // Resets the reader's state so that it can be used again; pending fixups are dropped
            // rather than resolved against a partial result.
            --depth_;
            fixups_.clear();
            read_.clear();
            throw;
        }
        --depth_;
        // read_ is needed only while records are read, to catch a component named twice.
        read_.clear();
        // Fixups run after all records, so a reference to a component that appears later in the
        // stream resolves.
        ResolveFixups();
        scope.Finish();
    }
    return result;
}

EngineComponent* ComponentReader::ReadRecord(EngineComponent* component) {
    // depth_ rises once per nested child list, which bounds how deep records may nest.
    if (depth_ > rtl::kMaxStreamNesting) throw EReadError(QStringLiteral("Stream nesting too deep"));
    quint8 flags;
    int childPos;
    ReadPrefix(flags, childPos);
    const QString className = ReadStr();
    QString name = ReadStr();
    // An inherited record updates the root's existing component of that name instead of creating a
    // new one.
    if (!component && (flags & ffInherited) && root_) component = root_->FindComponent(name);
    if (!component && Hooks.OnFindComponent) component = Hooks.OnFindComponent(*this, className, name);
    // A stream that names one component twice would nest it inside itself.
    if (component && read_.contains(component))
        throw EReadError(QStringLiteral("A component named %1 already exists").arg(name));
    bool created = false;
    if (!component) {
        const EngineClass* cls = FindClass(className);
        if (!cls) throw EReadError(QStringLiteral("Class %1 not found").arg(className));
        // Only component classes that have a factory are created, and the root is passed as their
        // owner whatever record encloses them; the enclosing record sets the parent through
        // ReadState.
        if (!cls->InheritsFrom(EngineComponent::StaticClass()) || !cls->Creatable())
            throw EReadError(QStringLiteral("Class %1 cannot be read from a stream").arg(className));
        component = static_cast<EngineComponent*>(cls->Create(root_));
        created = true;
    }
    // Entered before the body is read, so a nested record naming the same component is refused.
    read_.insert(component);
    try {
        // OnSetName may change the name before it is set. SetName can throw on a duplicate, which
        // lands in the catch below.
        if (created || (!name.isEmpty() && name != component->Name())) {
            if (Hooks.OnSetName) Hooks.OnSetName(*this, component, name);
            component->SetName(name);
        }
        component->ReadState(*this);
    } catch (...) {
        read_.remove(component);
        // Only a component created here is freed; one that was supplied or found stays.
        if (created) component->Free();
        throw;
    }
    return component;
}

// Properties come until the first end marker, then child records until the second. parent_ and
// reading_ are saved and restored so that nested records see their own enclosing component.
void ComponentReader::ReadData(EngineComponent* component) {
    EngineComponent* const outerReading = reading_;
    reading_ = component;
    while (!EndOfList()) ReadProperty(component);
    ReadListEnd();
    EngineComponent* const outerParent = parent_;
    parent_ = component;
    ++depth_;
    while (!EndOfList()) ReadRecord(nullptr);
    ReadListEnd();
    --depth_;
    parent_ = outerParent;
    reading_ = outerReading;
}

void ComponentReader::ReadProperty(EnginePersistent* instance) {
    propName_ = ReadStr();
    const QString fullName = propName_;
    // Kept so that a failed value can be rewound and skipped whole, even after part of it was
    // read.
    const qint64 valueStart = Position();
    QString reason;
    try {
        const QStringList path = fullName.split(u'.');
        EnginePersistent* target = instance;
        // A dotted name such as "Font.Size" walks tkClass properties down to the object that holds
        // the last segment.
        for (int i = 0; i + 1 < path.size(); ++i) {
            const PropertyInfo* property = target->ClassType().FindProperty(path[i]);
            auto* owned = property && property->kind == tkClass
                              ? dynamic_cast<EnginePersistent*>(property->read(*target).value<EngineObject*>())
                              : nullptr;
            if (!owned) PropertyError(QStringLiteral("Property %1 does not exist").arg(fullName));
            target = owned;
        }
        const PropertyInfo* property = target->ClassType().FindProperty(path.last());
        if (property) {
            ReadPropValue(target, *property);
        } else {
            // Not a published property: DefineProperties is asked with propName_ set to the last
            // segment, and DefineProperty sets propertyFound_ on a match.
            propertyFound_ = false;
            propName_ = path.last();
            target->DefineProperties(*this);
            propName_ = fullName;
            if (!propertyFound_) PropertyError(QStringLiteral("Property %1 does not exist").arg(fullName));
        }
        return;
    } catch (const PropertyProblem& problem) {
        reason = problem.reason;
    } catch (const Exception& error) {
        // A value of another type than the property's, or a setter that refuses it.
        reason = error.Message();
    }
    // A value that cannot even be skipped is a broken stream: that error goes up as it is.
    SetPosition(valueStart);
    SkipValue();
    const QString message =
        QStringLiteral("Error reading %1.%2: %3").arg(reading_ ? reading_->Name() : QString(), fullName, reason);
    // When the handler accepts the error, reading goes on with the next property.
    if (!Error(message)) throw EReadError(message);
}

QVariant ComponentReader::ReadVariant() {
    switch (NextValue()) {
        case vaNil: ReadValue(); return UnassignedValue();
        case vaNull: ReadValue(); return NullValue();
        case vaFalse:
        case vaTrue: return ReadBoolean();
        case vaInt8:
        case vaInt16:
        case vaInt32: return ReadInteger();
        case vaInt64: return ReadInt64();
        case vaExtended:
        case vaDouble:
        case vaSingle: return ReadFloat();
        case vaDate: return DateVariant(FloatAfter(ReadValue()));
        // Currency is held in units of 1/10000: 15000 gives 1.5.
        case vaCurrency: return CurrencyVariant(static_cast<double>(ReadCurrency()) / 10000.0);
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: return ReadString();
        default: PropertyError(QStringLiteral("Invalid property value"));
    }
}

void ComponentReader::ReadPropValue(EnginePersistent* instance, const PropertyInfo& property) {
    const bool reference = property.kind == tkClass && property.classType &&
                           property.classType->InheritsFrom(EngineComponent::StaticClass());
    // Checked before anything is read, so ReadProperty rewinds and skips the untouched value.
    if (!property.Writable()) PropertyError(QStringLiteral("Property %1 is read-only").arg(property.name));
    const EnumTypeInfo* type = property.enumType;
    switch (property.kind) {
        case tkInteger: {
            // Unsigned 32-bit properties (colours) hold values above the signed range.
            const qint64 value = ReadInt64();
            // Allows -2147483648 up to 4294967295; 0xFFFFFFFF passes, while -2147483649 is
            // refused.
            if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<quint32>::max())
                PropertyError(QStringLiteral("Invalid property value"));
            property.write(*instance, value);
            return;
        }
        case tkInt64: property.write(*instance, ReadInt64()); return;
        case tkChar: {
            const QString text = ReadString();
            // Exactly one UTF-16 unit, written as its code, which FromVariant for QChar turns back
            // into a character.
            if (text.size() != 1) PropertyError(QStringLiteral("Invalid property value"));
            property.write(*instance, static_cast<int>(text[0].unicode()));
            return;
        }
        case tkEnumeration: {
            // Booleans are read by value, other enumerations by the index of their identifier, and
            // enumerations without type information as plain integers.
            if (type == &BooleanTypeInfo()) {
                property.write(*instance, ReadBoolean());
            } else if (type) {
                const int index = IndexOfName(*type, ReadIdent());
                if (index < 0) PropertyError(QStringLiteral("Invalid property value"));
                property.write(*instance, index);
            } else {
                property.write(*instance, ReadInteger());
            }
            return;
        }
        case tkSet: {
            if (!type) PropertyError(QStringLiteral("Invalid property value"));
            int mask = 0;
            // Each name's index sets one bit: {"b", "d"} among a, b, c, d gives 0b1010, which is
            // 10. An index of 32 or more is refused, since the mask is a 32-bit int.
            for (const QString& name : ReadSet()) {
                const int index = IndexOfName(*type, name);
                if (index < 0 || index >= 32) PropertyError(QStringLiteral("Invalid property value"));
                mask |= 1 << index;
            }
            property.write(*instance, mask);
            return;
        }
        case tkFloat:
            if (property.floatKind == FloatKind::Single) property.write(*instance, ReadSingle());
            else if (property.floatKind == FloatKind::Currency)
                property.write(*instance, static_cast<double>(ReadCurrency()) / 10000.0);
            else property.write(*instance, ReadFloat());
            return;
        case tkString:
        case tkLString:
        case tkWString: property.write(*instance, ReadString()); return;
        case tkMethod: {
            const QString methodName = ReadIdent();
            std::any handler;
            // "nil" writes an empty std::any. Otherwise the root's published method is bound, and
            // the hook may replace or supply the handler, whose type must equal the event's
            // handler type exactly.
            if (methodName != QLatin1String("nil")) {
                const MethodInfo* method = root_ ? root_->ClassType().FindMethod(methodName) : nullptr;
                if (method) handler = method->bind(*root_);
                if (Hooks.OnFindMethod) Hooks.OnFindMethod(*this, methodName, handler);
                if (!handler.has_value()) PropertyError(QStringLiteral("Method %1 not found").arg(methodName));
                if (property.handlerType && handler.type() != *property.handlerType)
                    PropertyError(QStringLiteral("Method %1 does not fit the event").arg(methodName));
            }
            // A QVariant holding std::any; an empty one becomes a default-constructed handler in
            // FromVariant.
            property.write(*instance, QVariant::fromValue(handler));
            return;
        }
        case tkVariant: property.write(*instance, ReadVariant()); return;
        case tkClass:
            if (reference) {
                // References to components are deferred to the fixups and "nil" is written at
                // once. Other class properties fall through to the error.
                const QString name = ReadIdent();
                if (name == QLatin1String("nil"))
                    property.write(*instance, QVariant::fromValue<EngineObject*>(nullptr));
                else fixups_.push_back({instance, &property, name});
                return;
            }
            [[fallthrough]];
        default: PropertyError(QStringLiteral("Invalid property value"));
    }
}

EngineComponent* ComponentReader::FindReference(QString name) {
    // The hook may rewrite the name first. A prefix before the first dot must be the root's name,
    // compared without case: with a root named "Report1", "report1.Label2" looks up "Label2",
    // while any other prefix finds nothing.
    if (Hooks.OnReferenceName) Hooks.OnReferenceName(*this, name);
    if (!root_) return nullptr;
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) {
        if (name.left(dot).compare(root_->Name(), Qt::CaseInsensitive) != 0) return nullptr;
        name = name.mid(dot + 1);
    }
    if (!root_->Name().isEmpty() && name.compare(root_->Name(), Qt::CaseInsensitive) == 0) return root_;
    return root_->FindComponent(name);
}

void ComponentReader::ResolveFixups() {
    std::vector<Fixup> fixups;
    // Swapped out, so fixups_ is already empty if a write throws.
    fixups.swap(fixups_);
    for (const Fixup& fixup : fixups) {
        EngineComponent* target = FindReference(fixup.name);
        // A name the stream does not resolve leaves the reference empty.
        if (!target || !target->InheritsFrom(*fixup.property->classType)) continue;
        try {
            fixup.property->write(*fixup.instance, QVariant::fromValue<EngineObject*>(target));
        } catch (const Exception& error) {
            const QString message = QStringLiteral("Error reading %1: %2").arg(fixup.property->name, error.Message());
            if (!Error(message)) throw EReadError(message);
        }
    }
}

void ComponentReader::DefineProperty(const QString& name, const ReadProc& read, const WriteProc&, bool) {
    // Only the first defined property whose name matches reads the value. While reading, the write
    // procedure and hasData are ignored.
    if (propertyFound_ || !read || name.compare(propName_, Qt::CaseInsensitive) != 0) return;
    propertyFound_ = true;
    read(*this);
}

void ComponentReader::DefineBinaryProperty(const QString& name, const StreamProc& read, const StreamProc&, bool) {
    if (propertyFound_ || !read || name.compare(propName_, Qt::CaseInsensitive) != 0) return;
    propertyFound_ = true;
    // The whole binary value is copied into memory and rewound to 0, so the read procedure starts
    // at its first byte.
    TMemoryStream bytes;
    const QByteArray data = ReadBinary();
    bytes.WriteBuffer(data.constData(), data.size());
    bytes.SetPosition(0);
    read(bytes);
}

}  // namespace reportengine
