// The dialog components' classes by name, as the navigator's dialog buttons find them ("TwwLocateDialog" ...).
#pragma once

#include <QString>
#include <functional>

class QObject;
class TwwCustomDialog;

namespace controls {

struct DialogClass {
    // A new dialog owned by the owner.
    std::function<TwwCustomDialog*(QObject* owner)> create;
    // The dialog is of this class or one derived from it.
    std::function<bool(const TwwCustomDialog&)> isInstance;
};

// Registers (or replaces) a class under its name; the names compare without case. The library's own dialog
// components are registered from the start.
void RegisterDialogClass(const QString& name, DialogClass dialogClass);

// Null when no class of that name is registered.
const DialogClass* FindDialogClass(const QString& name);
// The name the dialog's class is registered under; empty when none. The registered classes are unrelated.
QString DialogClassName(const TwwCustomDialog& dialog);

}  // namespace controls
