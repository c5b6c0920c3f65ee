// The controls the record view dialog makes that the library has no other use for: a multi-line framed edit and a
// plain memo for memo fields, and a label that shows when its control has the focus.
#pragma once

#include "controls/edit/DBControls.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/grid/WwMemoDialog.h"
#include "platform/ui/Label.h"

// A framed multi-line edit: wraps words and takes returns; F2 opens the field in the memo dialog.
class TwwDBEditMemo : public TwwDBCustomEdit {
public:
    explicit TwwDBEditMemo(QWidget* parent);

    void KeyDown(Word& key, TShiftState shift) override;
};

// The framework's memo for memo fields where no frame is in effect; F2 opens the field in the memo dialog.
class TwwDBMemo : public TDBMemo {
public:
    explicit TwwDBMemo(QWidget* parent) : TDBMemo(parent) {}

    void KeyDown(Word& key, TShiftState shift) override;
};

// The memo dialog opened from a control: its window starts at the control's caret, in its font, captioned with
// the field's display label.
class TwwMemoDialogPopup : public TwwMemoDialog {
public:
    // caret: the place in the control's text the window's caret starts at.
    TwwMemoDialogPopup(TControl& control, TDataSource* source, TField& field, int caret);

    void DoInitDialog() override;

    // F2 in a control bound to a field opens the field's memo dialog and is consumed: typing not yet in the field
    // goes there first, and the dialog only shows a field that cannot be changed. False for other keys.
    static bool OpenOnF2(Word& key, TControl& control, TDataSource* source, TField* field, int caret,
                         const std::function<void()>& writePending);

private:
    TControl& control_;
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
