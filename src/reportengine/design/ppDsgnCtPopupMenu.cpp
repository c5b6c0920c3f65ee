// Popup menu items by key, and Boolean items bound to properties by name.
#include "reportengine/design/ppDsgnCtPopupMenu.h"

#include "reportengine/core/EngineClass.h"
#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppTypesTexts.h"

using reportengine::EngineObject;
using reportengine::PropertyInfo;

namespace {

// The item's "%8d" group followed by its name: items stand in the order of their keys.
constexpr const char* kItemKey = "ppItemKey";

// The key's place among sorted keys; keys compare as the engine's sorted lists do, ignoring case.
bool KeyBefore(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

const PropertyInfo* BooleanProperty(const EngineObject& object, const QString& name) {
    const PropertyInfo* property = object.ClassType().FindProperty(name);
    if (!property || property->kind != reportengine::tkEnumeration ||
        property->enumType != &reportengine::BooleanTypeInfo() || !property->read || !property->Writable())
        return nullptr;
    return property;
}

}  // namespace

TppPopupMenu::TppPopupMenu(QObject* owner) : TPopupMenu(owner) {}

TMenuItem* TppPopupMenu::AddItem(TMenuItem* menu, int group, const QString& name, int captionTextId,
                                 const QString& caption) {
    if (!name.isEmpty() && ItemByName(name)) return nullptr;
    if (!menu) menu = Items();
    const QString key = QString::asprintf("%8d", group) + name;

    auto* item = new TMenuItem(this);
    item->SetName(name);
    item->SetTag(captionTextId);
    item->SetCaption(!caption.isEmpty() || captionTextId == 0 ? caption : EngineText(captionTextId));
    item->setProperty(kItemKey, key);
    // Among its siblings the item stands where its key sorts.
    int index = 0;
    while (index < menu->Count() && !KeyBefore(key, menu->Items(index)->property(kItemKey).toString())) ++index;
    menu->Insert(index, item);
    return item;
}

TMenuItem* TppPopupMenu::ItemByName(const QString& name) const {
    return findChild<TMenuItem*>(name, Qt::FindDirectChildrenOnly);
}

void TppPopupMenu::BindObject(EngineObject* object) {
    object_ = object;
    BindItems(Items());
}

void TppPopupMenu::BindItems(TMenuItem* parent) {
    for (int index = 0; index < parent->Count(); ++index) {
        TMenuItem* item = parent->Items(index);
        BindItems(item);
        const PropertyInfo* property = object_ ? BooleanProperty(*object_, item->Name()) : nullptr;
        if (!property) continue;
        item->SetChecked(property->read(*object_).toBool());
        EngineObject* bound = object_;
        item->OnClick = [this, item, property, bound](QObject*) {
            // A menu bound to another object since leaves this one alone.
            if (object_ != bound) return;
            property->write(*bound, !property->read(*bound).toBool());
            item->SetChecked(property->read(*bound).toBool());
        };
    }
}
