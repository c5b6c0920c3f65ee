// The list selection dialog: moving items between the two lists and keeping the buttons in step.
#include "admin/ListSelectionForm.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

TListSelectionForm::TListSelectionForm(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(*this, {"ListSelectionForm", "Choices Dialog", bsDialog, poScreenCenter, 480, 258},
                     {
                         // name        class      parent left top  width height caption  properties
                         {"SrcLabel", "TLabel", "", 8, 8, 200, 18, "Source List:"},
                         {"SrcList", "TListBox", "", 8, 28, 200, 184, "", "MultiSelect=True; Sorted=True"},
                         {"IncludeBtn", "TButton", "", 216, 44, 48, 25, ">"},
                         {"IncAllBtn", "TButton", "", 216, 76, 48, 25, ">>"},
                         {"ExcludeBtn", "TButton", "", 216, 108, 48, 25, "<"},
                         {"ExAllBtn", "TButton", "", 216, 140, 48, 25, "<<"},
                         {"DstLabel", "TLabel", "", 272, 8, 200, 18, "Destination List:"},
                         {"DstList", "TListBox", "", 272, 28, 200, 184, "", "MultiSelect=True"},
                         {"OKBtn", "TButton", "", 300, 224, 82, 25, "OK", "Default=True; ModalResult=mrOk"},
                         {"CancelBtn", "TButton", "", 390, 224, 82, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
                     });
    SrcLabel = Find<TLabel>("SrcLabel");
    SrcList = Find<TListBox>("SrcList");
    DstLabel = Find<TLabel>("DstLabel");
    DstList = Find<TListBox>("DstList");
    IncludeBtn = Find<TButton>("IncludeBtn");
    IncAllBtn = Find<TButton>("IncAllBtn");
    ExcludeBtn = Find<TButton>("ExcludeBtn");
    ExAllBtn = Find<TButton>("ExAllBtn");
    OKBtn = Find<TButton>("OKBtn");
    CancelBtn = Find<TButton>("CancelBtn");
    ExcludeBtn->SetEnabled(false);
    ExAllBtn->SetEnabled(false);
    moves_ = std::make_unique<ui::ListMoves>(*SrcList, *DstList, *IncludeBtn, *IncAllBtn, *ExcludeBtn, *ExAllBtn);
    OnShow = [this](QObject*) { SetButtons(); };
    Loaded();
}
