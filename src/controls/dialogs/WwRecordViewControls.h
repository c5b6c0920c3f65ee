// The controls the record view dialog makes that the library has no other use for: a multi-line framed edit
// for memo fields and a label that shows when its control has the focus.
#pragma once

#include "controls/edit/WwDBEdit.h"
#include "platform/ui/Label.h"

// A framed multi-line edit: wraps words and takes returns.
class TwwDBEditMemo : public TwwDBCustomEdit {
public:
    explicit TwwDBEditMemo(QWidget* parent);
};

// A label that draws a dotted frame inside its edges while its focus control has the focus.
class TwwLabel : public TLabel {
public:
    explicit TwwLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
