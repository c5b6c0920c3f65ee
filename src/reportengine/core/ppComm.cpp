// TppCommunicator and its description.
#include "reportengine/core/ppComm.h"

#include "reportengine/core/ppUtils.h"

#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EngineObject;

namespace {

// A list that has not been created counts as not holding the item.
bool IsCommunicatorListed(const std::unique_ptr<std::vector<TppCommunicator*>>& list, TppCommunicator* item) {
    return list && std::find(list->begin(), list->end(), item) != list->end();
}

const TraUnitRegistration<TraTppCommunicatorRTTI> communicatorUnitRegistration;

}  // namespace

// Built on its first call, with EngineComponent's class as its parent.
const EngineClass& TppCommunicator::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCommunicator"), &EngineComponent::StaticClass());
    return cls;
}

TppCommunicator::TppCommunicator(EngineComponent* owner) : EngineComponent(owner) {}

TppCommunicator::~TppCommunicator() = default;

// The destroying notice goes out before the lists are dropped, so every linked communicator
// removes this one from both of its own lists in Notify.
void TppCommunicator::Dismantle() {
    SendNotify(this, reportengine::kNotifyDestroying);
    notifyList_.reset();
    eventNotifyList_.reset();
    EngineComponent::Dismantle();
}

// Returns null when there is no list or the index is out of range.
TppCommunicator* TppCommunicator::GetNotifyItem(int index) const {
    if (!notifyList_ || index < 0 || index >= GetNotifyCount()) return nullptr;
    return (*notifyList_)[static_cast<size_t>(index)];
}

// Returns -1 for null, and the existing index when the other is already linked. The push comes
// before the call on the other, so the other's call back here finds the link already made and
// stops. For example, A.LinkNotify(B) pushes B, then B.LinkNotify(A) pushes A, then
// A.LinkNotify(B) just returns B's index.
int TppCommunicator::LinkNotify(TppCommunicator* other) {
    if (!other) return -1;
    if (!notifyList_) notifyList_ = std::make_unique<CommunicatorList>();
    auto found = std::find(notifyList_->begin(), notifyList_->end(), other);
    if (found != notifyList_->end()) return static_cast<int>(found - notifyList_->begin());
    notifyList_->push_back(other);
    other->LinkNotify(this);
    auto index = std::find(notifyList_->begin(), notifyList_->end(), other);
    return static_cast<int>(index - notifyList_->begin());
}

// The erase comes before the call on the other, so the other's call back finds nothing to remove
// and the recursion stops. An emptied list is freed, so GetNotifyCount reads 0.
void TppCommunicator::UnlinkNotify(TppCommunicator* other) {
    if (IsCommunicatorListed(notifyList_, other)) {
        std::erase(*notifyList_, other);
        other->UnlinkNotify(this);
    }
    if (notifyList_ && notifyList_->empty()) notifyList_.reset();
}

// For example, with links [X, Y, Z], Z is told first; if Z's Notify unlinks Y, then Y is skipped
// and X is still told.
void TppCommunicator::SendNotify(TppCommunicator* sender, int operation) {
    if (!notifyList_) return;
    // A Notify may unlink others; tell only those still linked when their turn comes. A pipeline tells its
    // few links at every record: the copy stays off the heap.
    const QVarLengthArray<TppCommunicator*, 16> linked(notifyList_->begin(), notifyList_->end());
    for (auto each = linked.rbegin(); each != linked.rend(); ++each)
        if (IsCommunicatorListed(notifyList_, *each)) (*each)->Notify(sender, operation);
}

// The handler hears every operation. On destroying, the sender is dropped from both lists without
// calling it back, since it is dismantling and drops its own lists.
void TppCommunicator::Notify(TppCommunicator* communicator, int operation) {
    if (OnNotify) OnNotify(this, communicator, operation);
    if (operation != reportengine::kNotifyDestroying) return;
    if (notifyList_) {
        std::erase(*notifyList_, communicator);
        if (notifyList_->empty()) notifyList_.reset();
    }
    if (eventNotifyList_) {
        std::erase(*eventNotifyList_, communicator);
        if (eventNotifyList_->empty()) eventNotifyList_.reset();
    }
}

void TppCommunicator::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    if (OnEventNotify) OnEventNotify(this, communicator, eventId, params);
}

// Null and duplicate listeners are ignored. A listener with an empty key is appended as is. A
// keyed listener makes the whole list re-sorted case-insensitively by each member's current key;
// the sort is stable, and empty keys sort first. For example, [P "", Q "b"] plus R "a" becomes [P,
// R, Q].
void TppCommunicator::AddEventListener(TppCommunicator* listener) {
    if (!listener) return;
    if (!eventNotifyList_) eventNotifyList_ = std::make_unique<CommunicatorList>();
    if (IsCommunicatorListed(eventNotifyList_, listener)) return;
    QString key;
    listener->GetNotifyOrderKey(key);
    if (key.isEmpty()) {
        eventNotifyList_->push_back(listener);
    } else {
        std::vector<std::pair<QString, TppCommunicator*>> keyed;
        for (TppCommunicator* present : *eventNotifyList_) {
            QString presentKey;
            present->GetNotifyOrderKey(presentKey);
            keyed.emplace_back(presentKey, present);
        }
        keyed.emplace_back(key, listener);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        eventNotifyList_->clear();
        for (const auto& entry : keyed) eventNotifyList_->push_back(entry.second);
    }
    // The notify link makes each side drop the other when either is destroyed.
    LinkNotify(listener);
}

// The notify link is removed too, even if it was also made by a separate LinkNotify.
void TppCommunicator::RemoveEventListener(TppCommunicator* listener) {
    if (IsCommunicatorListed(eventNotifyList_, listener)) {
        std::erase(*eventNotifyList_, listener);
        UnlinkNotify(listener);
    }
    if (eventNotifyList_ && eventNotifyList_->empty()) eventNotifyList_.reset();
}

// Ids outside 0 to 255, the range of the event mask, are ignored. The list is re-read on every
// turn because a listener may remove listeners, or empty the list and so free it, which ends the
// loop. For example, with [A, B, C], if A removes itself, the size changes, i stays at 0, and B is
// called next.
void TppCommunicator::BroadcastEvent(TppCommunicator* sender, int eventId, TraParamList* params) {
    if (eventId < 0 || eventId > 255) return;
    size_t i = 0;
    while (eventNotifyList_ && i < eventNotifyList_->size()) {
        const CommunicatorList* list = eventNotifyList_.get();
        const size_t count = list->size();
        TppCommunicator* listener = (*list)[i];
        if (listener->eventMask_.test(static_cast<size_t>(eventId))) listener->EventNotify(sender, eventId, params);
        // A listener that left (or took another out) leaves its index to the next one.
        if (eventNotifyList_.get() == list && list->size() == count) ++i;
    }
}

// The handler runs before the broadcast.
void TppCommunicator::FireNotifyEvent(const std::function<void(EngineObject*)>& handler, int eventId) {
    if (handler) handler(this);
    BroadcastEvent(this, eventId, nullptr);
}

bool TppCommunicator::AnyWants(const CommunicatorList* list, int eventId) {
    if (eventId < 0 || eventId > 255 || !list) return false;
    return std::any_of(list->begin(), list->end(), [eventId](TppCommunicator* communicator) {
        return communicator->eventMask_.test(static_cast<size_t>(eventId));
    });
}

// Checks the linked communicators, which include every event listener since AddEventListener also
// links them, unlike Broadcasts, which checks only the event listeners.
bool TppCommunicator::HasEventListener(int eventId) const { return AnyWants(notifyList_.get(), eventId); }

bool TppCommunicator::Broadcasts(int eventId) const { return AnyWants(eventNotifyList_.get(), eventId); }

// Null when there is no parent or the parent is not a communicator.
TppCommunicator* TppCommunicator::GetParentCommunicator() const {
    return HasParent() ? dynamic_cast<TppCommunicator*>(GetParentComponent()) : nullptr;
}

// Walks up the parent communicators until one has a designer set.
EngineObject* TppCommunicator::FindDesigner() const {
    if (designer_) return designer_;
    TppCommunicator* parent = GetParentCommunicator();
    return parent ? parent->FindDesigner() : nullptr;
}

// There is no callback when all the flags are already set, and DesignStateChanged gets the
// requested flags. For example, state 1 with flags 1|4 becomes 5, and the callback gets 5.
void TppCommunicator::AddDesignState(quint16 flags) {
    if ((designState_ & flags) == flags) return;
    designState_ |= flags;
    DesignStateChanged(flags);
}

// Works when any of the flags is set. For example, state 5 with flags 4|8 becomes 1, and the
// callback gets 12.
void TppCommunicator::RemoveDesignState(quint16 flags) {
    if ((designState_ & flags) == 0) return;
    designState_ &= static_cast<quint16>(~flags);
    DesignStateChanged(flags);
}

// Searches only the container's direct components, case-insensitively, and returns the first
// match.
TppCommunicator* TppCommunicator::FindUserNameIn(const QString& name, EngineComponent* container) const {
    if (!container) return nullptr;
    for (int i = 0; i < container->ComponentCount(); ++i) {
        auto* communicator = dynamic_cast<TppCommunicator*>(container->Components(i));
        if (communicator && communicator->GetUserName().compare(name, Qt::CaseInsensitive) == 0) return communicator;
    }
    return nullptr;
}

// Delegates to the topmost parent communicator, so user names are looked up among the components
// of the root's Owner.
TppCommunicator* TppCommunicator::FindUserName(const QString& name) {
    if (TppCommunicator* parent = GetParentCommunicator()) return parent->FindUserName(name);
    return FindUserNameIn(name, Owner());
}

// A name held by this communicator itself still counts as valid.
bool TppCommunicator::IsValidUserName(const QString& name) {
    if (!reportengine::IsValidIdent(name)) return false;
    TppCommunicator* bearer = FindUserName(name);
    return !bearer || bearer == this;
}

// The root communicator decides, numbering the class name without its prefix among the component's
// Owner's components.
void TppCommunicator::CreateUserName(EngineComponent* component, QString& name) {
    if (TppCommunicator* parent = GetParentCommunicator()) {
        parent->CreateUserName(component, name);
        return;
    }
    name = GetUniqueComponentName(component->Owner(), ClassNameWithoutPrefix(component), component);
}

// Numbers among the Owner's components, or among this communicator's own components when it has no
// Owner.
void TppCommunicator::CreateUniqueName(EngineComponent* component, QString& name) {
    EngineComponent* container = Owner() ? Owner() : this;
    name = GetUniqueComponentName(container, ClassNameWithoutT(component), component);
}

// The prefix is the second and third characters of the class name. For example, class "TppLabel"
// with Name "ppLabel1" gives "Label1", and a Name without the prefix stays as it is. A name that
// is not valid or is taken falls back to CreateUserName.
void TppCommunicator::DefaultUserName(QString& name) {
    const QString prefix = ClassName().mid(1, 2);
    name = Name().left(2) == prefix && !prefix.isEmpty() ? Name().mid(2) : Name();
    if (!IsValidUserName(name)) CreateUserName(this, name);
}

// A value that is not an identifier is ignored with no notice. For example, if "Total" and
// "Total1" are taken, the result is "Total2", while a taken "Col3" is left unset. A notice goes
// out only when a name is assigned.
void TppCommunicator::SetUserName(const QString& value) {
    if (!reportengine::IsValidIdent(value)) return;
    if (IsValidUserName(value)) {
        userName_ = value;
    } else {
        // Another component bears it: a name ending in 1 to 9 is left alone, any other gets a number.
        const QChar last = value.back();
        if (last.isDigit() && last.digitValue() > 0) return;
        for (int k = 1;; ++k) {
            const QString candidate = value + QString::number(k);
            TppCommunicator* bearer = FindUserName(candidate);
            if (!bearer || bearer == this) {
                userName_ = candidate;
                break;
            }
        }
    }
    SendNotify(this, reportengine::kNotifyUserNameChanged);
}

// Whether the user name follows the Name is decided from the old Name: the user name is empty,
// equals the old Name, or equals the old Name without its first two characters.
void TppCommunicator::SetName(const QString& value) {
    const QString oldName = Name();
    const bool follows = userName_.isEmpty() || userName_ == oldName || userName_ == oldName.mid(2);
    EngineComponent::SetName(value);
    // While reading or loading, and not pasting, only the Name changes, and no name-changed event
    // is broadcast.
    if ((ComponentState() & (reportengine::csReading | reportengine::csLoading)) &&
        !(designState_ & reportengine::kDesignPasting))
        return;
    if (follows) {
        QString name;
        DefaultUserName(name);
        SetUserName(name);
    }
    BroadcastEvent(this, reportengine::kEventNameChanged, nullptr);
}

// Gives a default user name only when the class has a UserName property and none was read.
void TppCommunicator::Loaded() {
    EngineComponent::Loaded();
    if (ClassType().FindProperty(QStringLiteral("UserName")) && userName_.isEmpty()) {
        QString name;
        DefaultUserName(name);
        SetUserName(name);
    }
}

void TppCommunicator::ChangeOwner(EngineComponent* newOwner) {
    if (newOwner == Owner()) return;
    if (!newOwner) {
        Owner()->RemoveComponent(this);
        return;
    }
    // The clash is tested before insertion; afterwards this component would be among the new
    // owner's components and would find its own name.
    const bool clash = FindUserNameIn(userName_, newOwner) != nullptr;
    // Refuses a Name the new owner holds before the component leaves its old owner.
    newOwner->InsertComponent(this);
    // Numbered among the new owner's components, which the new name must not clash with.
    if (clash) {
        QString name;
        CreateUserName(this, name);
        userName_ = name;
    }
}

// ---- TraTppCommunicatorRTTI

void TraTppCommunicatorRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    // UserName is added after the inherited properties.
    TraTComponentRTTI::GetPropList(cls, list);
    AddPropToList(list, QStringLiteral("UserName"));
}

const EngineClass& TraTppCommunicatorRTTI::GetRefClass() const { return TppCommunicator::StaticClass(); }

// Only UserName, in any case, is described here; other names go to the inherited description.
bool TraTppCommunicatorRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (name.compare(QLatin1String("UserName"), Qt::CaseInsensitive) != 0)
        return TraTComponentRTTI::GetPropRec(cls, name, rec);
    InitPropRec(name, reportengine::DataCode::String, false, rec);
    return true;
}

// Falls back to the inherited description for other names or for objects that are not
// communicators.
bool TraTppCommunicatorRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* communicator = dynamic_cast<TppCommunicator*>(object);
    if (!communicator || name.compare(QLatin1String("UserName"), Qt::CaseInsensitive) != 0)
        return TraTComponentRTTI::GetPropValue(object, name, value);
    value = communicator->GetUserName();
    return true;
}

bool TraTppCommunicatorRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    auto* communicator = dynamic_cast<TppCommunicator*>(object);
    if (!communicator || name.compare(QLatin1String("UserName"), Qt::CaseInsensitive) != 0)
        return TraTComponentRTTI::SetPropValue(object, name, value);
    // Goes through SetUserName, so values that are not identifiers are ignored and taken names get
    // numbered.
    communicator->SetUserName(value.toString());
    return true;
}
