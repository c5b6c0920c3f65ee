// The abstract auto-search dialog: the form that asks for a report's search values before it prints.
#pragma once

#include "reportengine/core/ppForms.h"

#include <vector>

class TppAutoSearchField;
class TppAutoSearchGroups;

class TppCustomAutoSearchDialog : public TppEngineForm {
    REPORTENGINE_CLASS(TppCustomAutoSearchDialog)
public:
    explicit TppCustomAutoSearchDialog(reportengine::EngineComponent* owner) : TppEngineForm(owner) {}

    virtual TppAutoSearchGroups* GetAutoSearchGroups() const = 0;
    // Copies the groups.
    virtual void SetAutoSearchGroups(TppAutoSearchGroups* groups) = 0;
    // Builds the entry controls, once.
    virtual void CreateControls() = 0;
    // The criteria themselves, not copies: what the user enters goes straight into them.
    virtual void SetAutoSearchFields(const std::vector<TppAutoSearchField*>& fields) = 0;

protected:
    ~TppCustomAutoSearchDialog() override = default;
};
