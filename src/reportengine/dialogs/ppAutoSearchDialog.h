// TppAutoSearchDialog: asks for the values of a report's search criteria before it prints. Its window is
// TppAutoSearchDialogWindow: a panel per criterion above the mandatory note and OK / Cancel; OK closes only once
// every entry is valid, and then the entries are the criteria's.
#pragma once

#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/core/ppFormsAutoSearch.h"
#include "reportengine/dialogs/ppAutoSearchNotebook.h"
#include "reportengine/dialogs/ppFormWindow.h"

#include <memory>

class TButton;
class TLabel;
class TPanel;
class TShape;
class TppCustomAutoSearchDialog;

class TppAutoSearchDialogWindow : public TppForm {
public:
    explicit TppAutoSearchDialogWindow(TppCustomAutoSearchDialog& dialog);
    ~TppAutoSearchDialogWindow() override;

    TPanel* pnlBottom;
    TShape* shpMandatory;
    TLabel* lblMandatory;
    TPanel* pnlButtons;
    TButton* btnOK;
    TButton* btnCancel;

    TppAutoSearchGroups& Groups() const { return *groups_; }
    // Once: the panels of the groups' criteria, and the window sized to them.
    void CreateControls();
    // None before CreateControls.
    TppAutoSearchNotebook* Notebook() const { return notebook_.get(); }

protected:
    void LanguageChanged() override;
    void Activate() override;
    // Hooks around each panel's creation; the first may choose another panel.
    virtual void BeforeCreatePanel(TppAutoSearchField& field, TppAutoSearchNotebook::PanelFactory& factory) {}
    virtual void AfterCreatePanel(TppAutoSearchField& field, TppAutoSearchPanel& panel) {}

private:
    void btnOKClick();

    TppCustomAutoSearchDialog& dialog_;
    reportengine::EnginePtr<TppAutoSearchGroups> groups_;
    std::unique_ptr<TppAutoSearchNotebook> notebook_;
};

class TppAutoSearchDialog : public TppWindowedForm<TppCustomAutoSearchDialog, TppAutoSearchDialogWindow> {
    REPORTENGINE_CLASS(TppAutoSearchDialog)
public:
    explicit TppAutoSearchDialog(reportengine::EngineComponent* owner) : TppWindowedForm(owner) {}

    TppAutoSearchGroups* GetAutoSearchGroups() const override;
    void SetAutoSearchGroups(TppAutoSearchGroups* groups) override;
    void CreateControls() override;
    void SetAutoSearchFields(const std::vector<TppAutoSearchField*>& fields) override;

protected:
    ~TppAutoSearchDialog() override = default;
};
