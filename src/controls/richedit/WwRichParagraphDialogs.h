// The "Paragraph" and "Tabs" dialogs of the rich edit: indents, alignment and spacing, and tab stops, shown in the
// edit's unit and applied to the selection's paragraphs.
#pragma once

#include "platform/ui/Form.h"

class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TPanel;
class TwwCustomRichEdit;

class TwwRichParagraphDialog : public TForm {
public:
    TwwRichParagraphDialog(QWidget* owner, TwwCustomRichEdit& edit);

    TButton* OKBtn;
    TButton* CancelBtn;
    TPanel* Panel1;
    TLabel* Label4;
    TComboBox* AlignmentCombo;
    TGroupBox* GroupBox1;
    TLabel* Label1;
    TEdit* LeftEdit;
    TLabel* Label2;
    TEdit* RightEdit;
    TLabel* Label3;
    TEdit* FirstLineEdit;
    TGroupBox* SpacingGroup;
    TLabel* BeforeParagraphLabel;
    TEdit* BeforeParagraphEdit;
    TLabel* AfterParagraphLabel;
    TEdit* AfterParagraphEdit;
    TLabel* WithinParagraphLabel;
    TComboBox* LineSpacingComboBox;
    TLabel* WithinParagraphAt;
    TEdit* WithinParagraphEdit;

    // Checks the edits (the first bad one takes the focus and the dialog stays); true when all are numbers within
    // 22 inches either way.
    bool CheckValues();
    // Applies the dialog's values to the edit's selection.
    void Apply();

private:
    void Fill();
    void SpacingChosen();

    TwwCustomRichEdit& edit_;
    bool filling_ = false;
};

class TwwRichTabDialog : public TForm {
public:
    TwwRichTabDialog(QWidget* owner, TwwCustomRichEdit& edit);

    TButton* OKButton;
    TGroupBox* GroupBox1;
    TEdit* Edit1;
    TListBox* ListBox1;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TButton* Button4;

    // Adds the edit's position in order when it is a number within 0 and 22 inches; false otherwise.
    bool SetTab();
    void ClearSelected();
    void ClearAll();
    // OK with a position typed: a value within 22 inches either way is set (a negative one is not added) and the
    // dialog closes; any other keeps it open with the focus on the edit.
    bool CheckValues();
    void Apply();

private:
    TwwCustomRichEdit& edit_;
};
