// TListSelectionForm: the two-list dialog in which an administrator chooses members: what is available on the
// left, what is chosen on the right.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/ListMoves.h"

#include <memory>

class TButton;
class TLabel;
class TListBox;

class TListSelectionForm : public TForm {
public:
    explicit TListSelectionForm(QWidget* owner = nullptr);

    TLabel* SrcLabel;
    TListBox* SrcList;
    TLabel* DstLabel;
    TListBox* DstList;
    TButton* IncludeBtn;
    TButton* IncAllBtn;
    TButton* ExcludeBtn;
    TButton* ExAllBtn;
    TButton* OKBtn;
    TButton* CancelBtn;

    void IncludeBtnClick() { moves_->Include(); }
    void ExcludeBtnClick() { moves_->Exclude(); }
    void IncAllBtnClick() { moves_->IncludeAll(); }
    void ExcAllBtnClick() { moves_->ExcludeAll(); }
    void SetButtons() { moves_->SetButtons(); }

private:
    std::unique_ptr<ui::ListMoves> moves_;
};
