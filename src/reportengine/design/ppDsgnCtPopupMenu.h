// The context menus of report objects: items ordered by group, captioned from the engine texts, and Boolean
// items bound to the Boolean properties of the object the menu is bound to.
#pragma once

#include "platform/ui/Menus.h"

namespace reportengine {
class EngineObject;
}

class TppPopupMenu : public TPopupMenu {
public:
    explicit TppPopupMenu(QObject* owner);

    // A new item under the menu item (the menu's root when none), or none when the menu already holds a
    // component of that name. Items stand by group number, then by name. The caption is the one given, or, when
    // none is given, the engine text of the id (none for id 0); the id stays in the item's Tag so that the
    // report can caption the item again in another language. The caption "-" makes a separator.
    TMenuItem* AddItem(TMenuItem* menu, int group, const QString& name, int captionTextId,
                       const QString& caption = QString());
    TMenuItem* ItemByName(const QString& name) const;

    int LanguageIndex() const { return languageIndex_; }
    virtual void SetLanguageIndex(int index) { languageIndex_ = index; }

    // Every item named after a published Boolean property of the object's class shows a check mark while the
    // property is true and, when clicked, sets it to the opposite of its current value. The object must
    // outlive the menu or be replaced by binding another (none unbinds).
    void BindObject(reportengine::EngineObject* object);
    reportengine::EngineObject* BoundObject() const { return object_; }

private:
    void BindItems(TMenuItem* parent);

    int languageIndex_ = 0;
    reportengine::EngineObject* object_ = nullptr;
};

// The menu class of bands.
class TppBandPopupMenu : public TppPopupMenu {
public:
    using TppPopupMenu::TppPopupMenu;
};
