// The engine's object, persistent and component bases.
#include "reportengine/core/EngineComponent.h"

#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/LoadingScope.h"

#include <algorithm>

namespace reportengine {

const EngineClass& EngineObject::StaticClass() {
    static const EngineClass cls(QStringLiteral("TObject"), nullptr);
    return cls;
}

// BeforeDestruction runs while the object is still of its most derived type, so its overrides (a
// component's Dismantle) still dispatch; only then does delete run the destructors.
void EngineObject::Free() {
    BeforeDestruction();
    delete this;
}

// Its parent is EngineObject's class, so InheritsFrom(EngineObject::StaticClass()) holds for every
// persistent.
const EngineClass& EnginePersistent::StaticClass() {
    static const EngineClass cls(QStringLiteral("TPersistent"), &EngineObject::StaticClass());
    return cls;
}

// The source's AssignTo is asked first. A null source, or an AssignTo that answers false, raises
// EConvertError naming both classes, with "nil" standing for a missing source.
void EnginePersistent::Assign(EnginePersistent* source) {
    if (source && source->AssignTo(this)) return;
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2")
                            .arg(source ? source->ClassName() : QStringLiteral("nil"), ClassName()));
}

// Examples: "_page1" passes; "1page" fails on its first character; "Größe" fails because ö is
// above 127 even though isLetter accepts it; an empty name fails.
bool IsValidIdent(const QString& name) {
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_')) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127) return false;
    return true;
}

namespace {

// Non-const so that StaticClass can add properties to it through ClassBuilder, while StaticClass
// hands out only a const reference.
EngineClass& ComponentClassInfo() {
    static EngineClass cls(QStringLiteral("TComponent"), &EnginePersistent::StaticClass());
    return cls;
}

}  // namespace

const EngineClass& EngineComponent::StaticClass() {
    // The lambda runs once, on the first call. Name is marked not stored because the reader takes
    // a component's name from its record header. Tag's default of 0 lets a zero tag be left out.
    static const EngineClass& cls = []() -> const EngineClass& {
        ClassBuilder<EngineComponent>(ComponentClassInfo())
            .Property(QStringLiteral("Name"), &EngineComponent::Name, &EngineComponent::SetName)
            .NotStored()
            .Property(QStringLiteral("Tag"), &EngineComponent::Tag, &EngineComponent::SetTag)
            .Default(0);
        return ComponentClassInfo();
    }();
    return cls;
}

EngineComponent::EngineComponent(EngineComponent* owner) {
    // The owner's Notification(this, opInsert) runs before any derived constructor of this
    // component, so virtual calls on it during that notification reach EngineComponent's versions
    // only.
    if (owner) owner->InsertComponent(this);
    LoadingScope::Created(this);
}

EngineComponent::~EngineComponent() = default;

void EngineComponent::BeforeDestruction() {
    // Owned components go first, while this one is whole and known to be going.
    IncludeState(csDestroying);
    // Each owned component's Free runs its own BeforeDestruction, so a tree comes down depth
    // first, children before their parents.
    DestroyComponents();
    Dismantle();
}

void EngineComponent::Dismantle() {
    // Pops one link at a time and unlinks the other side before telling it, so each pair is told
    // once. The loop rechecks emptiness on every pass because the other's Notification can change
    // this list.
    LoadingScope::Freed(this);
    while (!freeNotifies_.empty()) {
        EngineComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        std::erase(other->freeNotifies_, this);
        other->Notification(this, opRemove);
    }
    // Done last, so the owner and its other components are told while this one is otherwise
    // already detached.
    if (owner_) owner_->RemoveComponent(this);
}

int EngineComponent::ComponentIndex() const {
    // -1 without an owner; otherwise found by a linear search of the owner's list.
    if (!owner_) return -1;
    auto found = std::find(owner_->components_.begin(), owner_->components_.end(), this);
    return static_cast<int>(found - owner_->components_.begin());
}

EngineComponent* EngineComponent::FindComponent(const QString& name) const {
    // An empty name never matches, so unnamed components never count as duplicates; the comparison
    // ignores case, so "PAGE1" finds "Page1".
    if (name.isEmpty()) return nullptr;
    for (EngineComponent* component : components_)
        if (component->name_.compare(name, Qt::CaseInsensitive) == 0) return component;
    return nullptr;
}

void EngineComponent::InsertComponent(EngineComponent* component) {
    if (!component->name_.isEmpty() && FindComponent(component->name_))
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(component->name_));
    // Leaving the old owner first notifies that owner; the new owner then tells all its
    // components, the inserted one included, through Notification.
    if (component->owner_) component->owner_->RemoveComponent(component);
    Insert(component);
    Notification(component, opInsert);
}

void EngineComponent::RemoveComponent(EngineComponent* component) {
    // Notifies before detaching, so the removed component is still in the list and is told of its
    // own removal too.
    Notification(component, opRemove);
    Remove(component);
}

// Links without telling anyone; InsertComponent and RemoveComponent add the notifications.
void EngineComponent::Insert(EngineComponent* component) {
    components_.push_back(component);
    component->owner_ = this;
}

void EngineComponent::Remove(EngineComponent* component) {
    // Owners free their components last made first (a page its draw commands): looked for from the end, such a
    // one is found at once rather than after all the others.
    const auto found = std::find(components_.rbegin(), components_.rend(), component);
    // next(found).base() is the forward iterator to the same element that found points at.
    if (found != components_.rend()) components_.erase(std::next(found).base());
    // Counts every call, found or not; Notification compares this counter.
    ++removals_;
    component->owner_ = nullptr;
}

void EngineComponent::DestroyComponents() {
    while (!components_.empty()) {
        EngineComponent* last = components_.back();
        // Remove rather than RemoveComponent: the owner sends no opRemove here, and the child's
        // Dismantle sees no owner left to leave.
        Remove(last);
        last->Free();
    }
}

void EngineComponent::SetName(const QString& name) {
    if (name == name_) return;
    if (!name.isEmpty() && !IsValidIdent(name))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(name));
    // A change of case only, such as "page1" to "Page1", skips the search, since the only possible
    // match is this component itself.
    if (owner_ && name.compare(name_, Qt::CaseInsensitive) != 0) {
        EngineComponent* bearer = owner_->FindComponent(name);
        if (bearer && bearer != this)
            throw EComponentError(QStringLiteral("A component named %1 already exists").arg(name));
    }
    ChangeName(name);
}

void EngineComponent::FreeNotification(EngineComponent* component) {
    // The link is kept on both sides without duplicates, so whichever of the two is freed tells
    // the other; null and self are ignored.
    if (!component || component == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
    if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
        component->freeNotifies_.end())
        component->freeNotifies_.push_back(this);
}

void EngineComponent::RemoveFreeNotification(EngineComponent* component) {
    if (!component) return;
    std::erase(freeNotifies_, component);
    std::erase(component->freeNotifies_, this);
}

void EngineComponent::Loaded() { ExcludeState(csLoading); }

void EngineComponent::Notification(EngineComponent* component, TOperation operation) {
    // Drops the link to a going component, so its Dismantle does not tell this one a second time.
    if (operation == opRemove && component) RemoveFreeNotification(component);
    // Owned components may be freed by what they are told; walk a copy, and look an entry up again only once
    // something was removed meanwhile (a page of thousands of commands is told of each one added).
    const std::vector<EngineComponent*> owned = components_;
    const quint64 removalsBefore = removals_;
    for (EngineComponent* each : owned)
        if (removals_ == removalsBefore || std::find(components_.begin(), components_.end(), each) != components_.end())
            each->Notification(component, operation);
}

// ---- streaming

void EngineComponent::GetChildren(const std::function<void(EngineComponent*)>& proc, EngineComponent* root) {
    // Only a call for the root yields anything; the list is copied because proc may change it.
    if (root != this) return;
    const std::vector<EngineComponent*> owned = components_;
    for (EngineComponent* component : owned)
        if (!component->HasParent()) proc(component);
}

void EngineComponent::ReadState(ComponentReader& reader) {
    // The parent is set before ReadData, so the record's properties are read with the parent
    // already in place.
    if (reader.Parent() && HasParent()) SetParentComponent(reader.Parent());
    reader.ReadData(this);
}

void EngineComponent::DefineProperties(Filer& filer) {
    const auto* ancestor = dynamic_cast<const EngineComponent*>(filer.Ancestor());
    // Reading ignores hasData. When writing, a value equal to the ancestor's (or to 0 without an
    // ancestor) is left out; for example, Left 0 with no ancestor is not written.
    filer.DefineProperty(
        QStringLiteral("Left"), [this](ComponentReader& reader) { designLeft_ = reader.ReadInteger(); },
        [this](ComponentWriter& writer) { writer.WriteInteger(designLeft_); },
        designLeft_ != (ancestor ? ancestor->designLeft_ : 0));
    filer.DefineProperty(
        QStringLiteral("Top"), [this](ComponentReader& reader) { designTop_ = reader.ReadInteger(); },
        [this](ComponentWriter& writer) { writer.WriteInteger(designTop_); },
        designTop_ != (ancestor ? ancestor->designTop_ : 0));
}

}  // namespace reportengine
