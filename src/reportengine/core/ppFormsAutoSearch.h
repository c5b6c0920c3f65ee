// The abstract auto-search dialog: the form that asks for a report's search values before it prints.
#pragma once

#include "reportengine/core/ppForms.h"

class TppCustomAutoSearchDialog : public TppEngineForm {
    REPORTENGINE_CLASS(TppCustomAutoSearchDialog)
public:
    explicit TppCustomAutoSearchDialog(reportengine::EngineComponent* owner) : TppEngineForm(owner) {}

protected:
    ~TppCustomAutoSearchDialog() override = default;
};
