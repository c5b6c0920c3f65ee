// The add-resource wizard scripted as a user runs it with its defaults: a name, then on to the end and Done.
#pragma once

#include "admin/AddResourcePages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ModalRunner.h"

namespace testing_env {

inline void ScriptAddResourceWizard(ui::ScriptedModalRunner& runner, const QString& name) {
    runner.OnShown<TAddResourceWizardForm>(QStringLiteral("AddResourceWizardForm"), [name](auto& p) {
        p.ResourceName->SetText(name);
        p.NextButton->Click();
    });
    runner.OnShown<TAddResourceFeaturesWizardForm>(QStringLiteral("AddResourceFeaturesWizardForm"),
                                                   [](auto& p) { p.NextButton->Click(); });
    runner.OnShown<TAddResourceGroupsWizardForm>(QStringLiteral("AddResourceGroupsWizardForm"),
                                                 [](auto& p) { p.NextButton->Click(); });
    runner.OnShown<TAddResourceCompletedWizardForm>(QStringLiteral("AddResourceCompletedWizardForm"),
                                                    [](auto& p) { p.CancelButton->Click(); });
}

}  // namespace testing_env
