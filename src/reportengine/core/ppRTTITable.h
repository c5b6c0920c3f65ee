// A description's own names as a table: properties read and written through functions, events with their
// engine ids and parameters. The descriptions of the class unit answer from such tables.
#pragma once

#include "reportengine/core/ppRTTI.h"

#include <QLatin1String>
#include <functional>
#include <memory>
#include <vector>

namespace reportengine {

template <class T>
struct DescribedProperty {
    const char* name;
    DataCode code;
    // Enumerations: the type's name; class references: the class.
    QString typeName;
    const EngineClass* classType;
    // The record's flag; a name may be written by the description although its record says read-only.
    bool readOnly;
    std::function<QVariant(T&)> read;
    // Empty for a name the description does not write.
    std::function<void(T&, const QVariant&)> write;
};

// An array-like property: the element at an integer "Index", of the given class.
template <class T>
struct DescribedIndexed {
    const char* name;
    const EngineClass* classType;
    std::function<int(T&)> count;
    std::function<EngineObject*(T&, int)> at;
};

struct DescribedEvent {
    const char* name;
    qint32 id;
    // Empty for an event without parameters.
    std::function<void(TraParamList&)> addParams;
};

inline QVariant ObjectValue(const EngineObject* object) {
    return QVariant::fromValue(const_cast<EngineObject*>(object));
}

template <class Target>
Target* ObjectOf(const QVariant& value) {
    return dynamic_cast<Target*>(value.value<EngineObject*>());
}

// Entries of a table by value kind.
template <class T>
struct Entries {
    using Read = std::function<QVariant(T&)>;
    using Write = std::function<void(T&, const QVariant&)>;
    static DescribedProperty<T> Of(const char* name, DataCode code, bool readOnly, Read read, Write write = nullptr) {
        return {name, code, QString(), nullptr, readOnly, std::move(read), std::move(write)};
    }
    static DescribedProperty<T> Enum(const char* name, const char* type, bool readOnly, Read read,
                                     Write write = nullptr) {
        return {name, DataCode::Enumerated, QLatin1String(type), nullptr, readOnly, std::move(read), std::move(write)};
    }
    static DescribedProperty<T> Class(const char* name, const EngineClass& cls, bool readOnly, Read read,
                                      Write write = nullptr) {
        return {name, DataCode::ClassReference, QString(), &cls, readOnly, std::move(read), std::move(write)};
    }
    static Write Boolean(void (T::*setter)(bool)) {
        return [setter](T& object, const QVariant& value) { (object.*setter)(value.toBool()); };
    }
};

template <class T>
class DescriptionTable {
public:
    DescriptionTable(std::vector<DescribedProperty<T>> properties, std::vector<DescribedEvent> events,
                     std::vector<DescribedIndexed<T>> indexed = {})
        : properties_(std::move(properties)), events_(std::move(events)), indexed_(std::move(indexed)) {}

    const DescribedProperty<T>* Property(const QString& name) const { return Find(properties_, name); }
    const DescribedEvent* Event(const QString& name) const { return Find(events_, name); }

    // The record of a name the table holds; false for any other name.
    bool PropRec(const TraRTTI& description, const QString& name, TraPropRec& rec) const {
        if (const DescribedEvent* event = Event(name)) {
            description.EventToRec(QLatin1String(event->name), event->id, rec, true);
            return true;
        }
        if (const DescribedIndexed<T>* indexed = Find(indexed_, name)) {
            description.ArrayPropToRec(QLatin1String(indexed->name), rec);
            return true;
        }
        const DescribedProperty<T>* property = Property(name);
        if (!property) return false;
        TraRTTI::InitPropRec(QLatin1String(property->name), property->code, property->readOnly, rec);
        rec.TypeName = property->typeName;
        rec.ClassType = property->classType;
        return true;
    }

    // A new list for an event or indexed property the table holds, else null.
    std::unique_ptr<TraParamList> Params(const QString& name) const {
        auto params = std::make_unique<TraParamList>();
        if (const DescribedEvent* event = Event(name)) {
            if (event->addParams) event->addParams(*params);
        } else if (const DescribedIndexed<T>* indexed = Find(indexed_, name)) {
            params->AddParam(QStringLiteral("Index"), DataCode::Integer, nullptr, QString(), true, false);
            params->AddParam(QStringLiteral("Result"), DataCode::ClassReference, indexed->classType, QString(), false,
                             false);
        } else {
            return nullptr;
        }
        return params;
    }

    // Answers the element of an indexed property through "Result" (none for an index out of range); false
    // when the object is no T or the table holds no such indexed property.
    bool CallIndexed(EngineObject* object, const QString& name, TraParamList& params) const {
        auto* typed = dynamic_cast<T*>(object);
        const DescribedIndexed<T>* indexed = Find(indexed_, name);
        if (!typed || !indexed || params.Count() < 2) return false;
        const int index = params.GetParamValue(0).toInt();
        EngineObject* element = index >= 0 && index < indexed->count(*typed) ? indexed->at(*typed, index) : nullptr;
        params.SetParamValue(1, QVariant::fromValue(element));
        return true;
    }

    // False when the object is no T or the table does not hold the name.
    bool Value(EngineObject* object, const QString& name, QVariant& value) const {
        auto* typed = dynamic_cast<T*>(object);
        const DescribedProperty<T>* property = Property(name);
        if (!typed || !property) return false;
        value = property->read(*typed);
        return true;
    }

    // Whether the table answers for the name; written tells whether the description wrote it.
    bool SetValue(EngineObject* object, const QString& name, const QVariant& value, bool& written) const {
        auto* typed = dynamic_cast<T*>(object);
        const DescribedProperty<T>* property = Property(name);
        written = false;
        if (!typed || !property || !property->write) return typed && property;
        property->write(*typed, value);
        written = true;
        return true;
    }

private:
    template <class Entry>
    static const Entry* Find(const std::vector<Entry>& entries, const QString& name) {
        for (const Entry& entry : entries)
            if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return &entry;
        return nullptr;
    }

    std::vector<DescribedProperty<T>> properties_;
    std::vector<DescribedEvent> events_;
    std::vector<DescribedIndexed<T>> indexed_;
};

}  // namespace reportengine

// A description answering its own names from Self::Table() (a table of T's names) before its parent's.
template <class Self, class Base, class T>
class TraTableDescription : public TraDescription<Self, Base> {
public:
    const reportengine::EngineClass& GetRefClass() const override { return T::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override {
        return Self::Table().PropRec(*this, name, rec) || Base::GetPropRec(cls, name, rec);
    }
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override {
        return Self::Table().CallIndexed(object, name, params) || Base::CallMethod(object, name, params);
    }
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override {
        if (auto params = Self::Table().Params(name)) return params;
        return Base::GetParams(name);
    }
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override {
        return Self::Table().Value(object, name, value) || Base::GetPropValue(object, name, value);
    }
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override {
        bool written = false;
        if (Self::Table().SetValue(object, name, value, written)) return written;
        return Base::SetPropValue(object, name, value);
    }
};
