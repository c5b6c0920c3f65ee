// The registry of dialog component classes by name.
#include "controls/dialogs/WwDialogClasses.h"

#include "controls/dialogs/WwFilterDialog.h"
#include "controls/dialogs/WwRecordViewDialog.h"
#include "controls/dialogs/WwSearchDialog.h"
#include "controls/edit/WwDialog.h"
#include "controls/edit/WwLocateDlg.h"

#include <map>

namespace controls {

namespace {

// Orders names without regard to case, so "twwlocatedialog" finds the entry registered as
// "TwwLocateDialog", and registering a name that differs only in case replaces that entry.
struct NoCase {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

using ClassMap = std::map<QString, DialogClass, NoCase>;

template <class Dialog>
void Add(ClassMap& map, const QString& name) {
    // The factory creates exactly Dialog; the test accepts Dialog and any class derived from it,
    // through dynamic_cast.
    map[name] = {[](QObject* owner) -> TwwCustomDialog* { return new Dialog(owner); },
                 [](const TwwCustomDialog& dialog) { return dynamic_cast<const Dialog*>(&dialog) != nullptr; }};
}

// The library's dialog components are listed here, known from the start (a static library would drop
// registering initialisers that nothing references).
ClassMap& Registry() {
    // Built once, on the first call from any of the three functions below, so the built-in entries
    // exist before any lookup or registration.
    static ClassMap registry = [] {
        ClassMap map;
        Add<TwwLocateDialog>(map, QStringLiteral("TwwLocateDialog"));
        Add<TwwFilterDialog>(map, QStringLiteral("TwwFilterDialog"));
        Add<TwwRecordViewDialog>(map, QStringLiteral("TwwRecordViewDialog"));
        Add<TwwSearchDialog>(map, QStringLiteral("TwwSearchDialog"));
        return map;
    }();
    return registry;
}

}  // namespace

// operator[] overwrites an entry already registered under the same name, ignoring case.
void RegisterDialogClass(const QString& name, DialogClass dialogClass) { Registry()[name] = std::move(dialogClass); }

const DialogClass* FindDialogClass(const QString& name) {
    const auto found = Registry().find(name);
    // The pointer refers into the map; registering the same name again overwrites the object it
    // points to.
    return found == Registry().end() ? nullptr : &found->second;
}

QString DialogClassName(const TwwCustomDialog& dialog) {
    // Walks the registry in case-insensitive name order and returns the first class whose test
    // accepts the dialog.
    for (const auto& [name, dialogClass] : Registry())
        if (dialogClass.isInstance(dialog)) return name;
    return {};
}

}  // namespace controls
