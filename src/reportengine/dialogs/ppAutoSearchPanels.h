// The auto-search dialog's panels: one per criterion, with its sentence, the entry its operator needs, a show-all
// check box and the marks for required and wrong entries. Validate writes what was entered into the criterion.
#pragma once

#include "platform/ui/Containers.h"

class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TListBox;
class TShape;
class TppAutoSearchField;

// What is wrong with an entry for the criterion; empty when it may be stored. Numbers may carry the locale's
// thousand separators.
QString CheckAutoSearchEntry(const QString& text, const TppAutoSearchField& field);

class TppAutoSearchPanel : public TPanel {
public:
    TppAutoSearchPanel(QWidget* parent, TppAutoSearchField& field);

    TppAutoSearchField& Field() const { return field_; }
    // Builds the controls; the first panel of its page starts the sentence.
    virtual void CreateControls(bool first);
    // The show-all check box comes last in the tab order.
    virtual void OrderTabs();
    // A ticked show-all box disables the entry.
    virtual void UpdateEnabled();
    virtual void ShowAllClicked();
    // Whether the point (panel coordinates) lies on one of the entry controls.
    virtual bool IsOverEntry(QPoint point) const;
    virtual int PanelHeight() const { return panelHeight_; }
    // The width the panel needs to show everything.
    virtual int RequiredWidth() const = 0;
    // Marks a wrong entry and answers false, or stores the entry in the criterion.
    virtual bool Validate() = 0;
    // Focuses the first entry with its text selected.
    virtual void FocusEntry() {}

    TCheckBox& ShowAll() const { return *showAll_; }
    TLabel& SentenceLabel() const { return *sentenceLabel_; }
    TLabel& OperatorLabel() const { return *operatorLabel_; }
    TLabel& ErrorLabel() const { return *errorLabel_; }
    TShape& ErrorMark() const { return *errorMark_; }
    TShape& MandatoryMark() const { return *mandatoryMark_; }

protected:
    virtual void SetEntryEnabled(bool enabled);
    // The entry controls, in tab order.
    virtual std::vector<QWidget*> EntryControls() const = 0;
    bool ShowAllTicked() const;
    // Shows the error beside the entry (or hides both marks for an empty text).
    void ShowError(const QString& error, const QWidget& entry, QPoint labelAt);
    // Below the entry, at least as wide as its text.
    void PlaceShowAll(const QWidget& entry);
    void SetPanelHeight(int height) { panelHeight_ = height; }
    void ClickOnPanel();

private:
    TppAutoSearchField& field_;
    TCheckBox* showAll_;
    TLabel* sentenceLabel_;
    TLabel* fieldLabel_;
    TLabel* operatorLabel_;
    TShape* errorMark_;
    TLabel* errorLabel_;
    TShape* mandatoryMark_;
    int panelHeight_ = 73;
};

// One edit: every operator but the ranges and lists.
class TppSimpleSearchPanel : public TppAutoSearchPanel {
public:
    using TppAutoSearchPanel::TppAutoSearchPanel;

    void CreateControls(bool first) override;
    int RequiredWidth() const override;
    bool Validate() override;
    void FocusEntry() override;

    TEdit& Edit() const { return *edit_; }

protected:
    std::vector<QWidget*> EntryControls() const override;
    bool Blank() const;

private:
    TEdit* edit_ = nullptr;
};

// Two edits joined by "and": between and not between.
class TppBetweenSearchPanel : public TppSimpleSearchPanel {
public:
    using TppSimpleSearchPanel::TppSimpleSearchPanel;

    void CreateControls(bool first) override;
    int RequiredWidth() const override;
    bool Validate() override;

    TEdit& SecondEdit() const { return *secondEdit_; }

protected:
    std::vector<QWidget*> EntryControls() const override;

private:
    TLabel* andLabel_ = nullptr;
    TEdit* secondEdit_ = nullptr;
    TShape* secondMandatoryMark_ = nullptr;
};

// An edit feeding a list: in list and not in list.
class TppInListSearchPanel : public TppSimpleSearchPanel {
public:
    using TppSimpleSearchPanel::TppSimpleSearchPanel;

    void CreateControls(bool first) override;
    int RequiredWidth() const override;
    bool Validate() override;

    TListBox& List() const { return *list_; }
    TButton& AddButton() const { return *addButton_; }
    TButton& RemoveButton() const { return *removeButton_; }
    // A valid, non-empty entry not yet listed (in any case) joins the list.
    void AddClick();
    void RemoveClick();

protected:
    std::vector<QWidget*> EntryControls() const override;

private:
    TListBox* list_ = nullptr;
    TButton* addButton_ = nullptr;
    TButton* removeButton_ = nullptr;
};
