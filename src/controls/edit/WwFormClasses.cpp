// The data-aware edit controls registered as classes of described windows.
#include "controls/edit/WwFormClasses.h"

#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwCheckBox.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/edit/WwDBSpinEdit.h"
#include "platform/ui/FormDescription.h"

namespace controls {
namespace {

template <class T>
ui::FormClassFactory Make() {
    // The factory creates a T with the given parent widget and hands the new control to the
    // caller.
    return [](QWidget* parent) -> TControl* { return new T(parent); };
}

}  // namespace

void RegisterEditFormClasses() {
    // The function-local static runs its initializer only once, so calling this function again
    // does not register the classes again.
    static const bool registered = [] {
        ui::RegisterFormClass(QStringLiteral("TwwDBEdit"), Make<TwwDBEdit>());
        ui::RegisterFormClass(QStringLiteral("TwwDBComboBox"), Make<TwwDBComboBox>());
        ui::RegisterFormClass(QStringLiteral("TwwDBSpinEdit"), Make<TwwDBSpinEdit>());
        ui::RegisterFormClass(QStringLiteral("TwwDBDateTimePicker"), Make<TwwDBDateTimePicker>());
        // Only TwwCheckBox gets a third argument, a caption callback. Its static_cast relies on
        // the control having been made by this same factory.
        ui::RegisterFormClass(
            QStringLiteral("TwwCheckBox"), Make<TwwCheckBox>(),
            [](TControl& control, const QString& caption) { static_cast<TwwCheckBox&>(control).SetCaption(caption); });
        return true;
    }();
    (void)registered;
}

}  // namespace controls
