// The data-aware grid and lookup combo registered as classes of described windows.
#include "controls/grid/WwGridFormClasses.h"

#include "controls/edit/WwFormClasses.h"
#include "controls/grid/Wwdbgrid.h"
#include "controls/grid/Wwdblook.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/FormDescription.h"

#include <functional>

namespace controls {
namespace {

// Only the exact, case-sensitive texts "True" and "False" are accepted. Anything else throws with
// the control's name, which aborts the property's assignment.
bool Flag(const TControl& control, const QString& value) {
    if (value == QLatin1String("True")) return true;
    if (value == QLatin1String("False")) return false;
    throw Exception(control.Name() + QStringLiteral(": not a Boolean: ") + value);
}

// A property of the grid's layout settings, written "IniAttributes.<name>=<value>" as the grid streams it.
void RegisterIniAttribute(const char* name, std::function<void(TwwDBGrid&, const QString&)> set) {
    // The registered setter returns false for a control that is not a TwwDBGrid and applies
    // nothing. It returns true after passing the value on.
    ui::RegisterFormProperty(QStringLiteral("IniAttributes.") + QLatin1String(name),
                             [set = std::move(set)](TControl& control, const QString& value) {
                                 auto* grid = dynamic_cast<TwwDBGrid*>(&control);
                                 if (!grid) return false;
                                 set(*grid, value);
                                 return true;
                             });
}

}  // namespace

void RegisterGridFormClasses() {
    // The lambda runs on the first call only, so each class and property is registered once. If it
    // throws, the static stays uninitialised and the next call runs it again.
    static const bool registered = [] {
        // The edit controls' classes are registered before the grid's own.
        RegisterEditFormClasses();
        ui::RegisterFormClass(QStringLiteral("TwwDBGrid"),
                              [](QWidget* parent) -> TControl* { return new TwwDBGrid(parent); });
        ui::RegisterFormClass(QStringLiteral("TwwDBLookupCombo"),
                              [](QWidget* parent) -> TControl* { return new TwwDBLookupCombo(parent); });
        // Each layout property forwards its text to the grid's IniAttributes. The three Boolean
        // ones go through Flag, so a value other than True or False throws while the window is
        // being described.
        RegisterIniAttribute("FileName", [](TwwDBGrid& g, const QString& v) { g.IniAttributes().SetFileName(v); });
        RegisterIniAttribute("SectionName",
                             [](TwwDBGrid& g, const QString& v) { g.IniAttributes().SetSectionName(v); });
        RegisterIniAttribute("Delimiter", [](TwwDBGrid& g, const QString& v) { g.IniAttributes().SetDelimiter(v); });
        RegisterIniAttribute("Enabled", [](TwwDBGrid& g, const QString& v) { g.IniAttributes().Enabled = Flag(g, v); });
        RegisterIniAttribute("SaveToRegistry",
                             [](TwwDBGrid& g, const QString& v) { g.IniAttributes().SaveToRegistry = Flag(g, v); });
        RegisterIniAttribute("CheckNewFields",
                             [](TwwDBGrid& g, const QString& v) { g.IniAttributes().CheckNewFields = Flag(g, v); });
        return true;
    }();
    (void)registered;
}

}  // namespace controls
