// The controls the record view dialog makes that the library has no other use for: a multi-line framed edit
// for memo fields and a label that shows when its control has the focus.
#pragma once

#include "controls/edit/WwDBEdit.h"
#include "controls/grid/WwMemoDialog.h"
#include "platform/ui/Label.h"

// A framed multi-line edit: wraps words and takes returns; F2 opens the field in the memo dialog.
class TwwDBEditMemo : public TwwDBCustomEdit {
public:
    explicit TwwDBEditMemo(QWidget* parent);

    void KeyDown(Word& key, TShiftState shift) override;
};

// The memo dialog opened from a control: its window starts at the control's caret, in its font, captioned with
// the field's display label.
class TwwMemoDialogPopup : public TwwMemoDialog {
public:
    // caret: the place in the control's text the window's caret starts at.
    TwwMemoDialogPopup(TwwDBCustomEdit& control, TField& field, int caret);

    void DoInitDialog() override;

private:
    TwwDBCustomEdit& control_;
    TField& field_;
    int caret_;
};

// A label that draws a dotted frame inside its edges while its focus control has the focus.
class TwwLabel : public TLabel {
public:
    explicit TwwLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
