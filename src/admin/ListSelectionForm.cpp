// The list selection dialog: moving items between the two lists and keeping the buttons in step.
#include "admin/ListSelectionForm.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

// Builds the dialog's controls from a table and hands the moving of items to a ui::ListMoves
// shared by the four arrow buttons.
TListSelectionForm::TListSelectionForm(QWidget* owner) : TForm(owner) {
    // Creates each control and sets the FORM_MEMBER fields, so it must run before the lines below
    // dereference them.
    ui::DescribeForm(
        *this, {"ListSelectionForm", "Choices Dialog", bsDialog, poScreenCenter, 480, 258},
        {
            // name        class      parent left top  width height caption  properties
            {FORM_MEMBER(SrcLabel), "TLabel", "", 8, 8, 200, 18, "Source List:"},
            {FORM_MEMBER(SrcList), "TListBox", "", 8, 28, 200, 184, "", "MultiSelect=True; Sorted=True"},
            {FORM_MEMBER(IncludeBtn), "TButton", "", 216, 44, 48, 25, ">"},
            {FORM_MEMBER(IncAllBtn), "TButton", "", 216, 76, 48, 25, ">>"},
            {FORM_MEMBER(ExcludeBtn), "TButton", "", 216, 108, 48, 25, "<"},
            {FORM_MEMBER(ExAllBtn), "TButton", "", 216, 140, 48, 25, "<<"},
            {FORM_MEMBER(DstLabel), "TLabel", "", 272, 8, 200, 18, "Destination List:"},
            {FORM_MEMBER(DstList), "TListBox", "", 272, 28, 200, 184, "", "MultiSelect=True"},
            {FORM_MEMBER(OKBtn), "TButton", "", 300, 224, 82, 25, "OK", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(CancelBtn), "TButton", "", 390, 224, 82, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    // The two buttons that move items back to the source start disabled until SetButtons runs on
    // show.
    ExcludeBtn->SetEnabled(false);
    ExAllBtn->SetEnabled(false);
    // Takes references to both lists and the four arrow buttons, so it must be made after they
    // exist; the header's Click methods forward to it.
    moves_ = std::make_unique<ui::ListMoves>(*SrcList, *DstList, *IncludeBtn, *IncAllBtn, *ExcludeBtn, *ExAllBtn);
    // Deferred to each show, so SetButtons works on the lists as they stand then rather than at
    // construction.
    OnShow = [this](QObject*) { SetButtons(); };
    Loaded();
}
