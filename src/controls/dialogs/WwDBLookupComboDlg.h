// TwwDBLookupComboDlg: a lookup combo whose button opens the lookup window in place of a drop-down list; OK stores
// the chosen record's value in the bound record.
#pragma once

#include "controls/dialogs/WwLookupDlg.h"
#include "controls/grid/Wwdblook.h"

class TwwDBLookupComboDlg : public TwwDBCustomLookupCombo {
public:
    explicit TwwDBLookupComboDlg(QWidget* parent);

    TwwDBGridOptions GridOptions = kLookupGridOptions;
    TColor GridColor = clWhite;
    TAlignment GridTitleAlignment = taLeftJustify;
    // The window's options (the combo's Options are those of its list).
    TwwDBLookupDlgOptions DialogOptions{opShowOKCancel, opShowSearchBy};
    QString Caption = QStringLiteral("Lookup");
    int MaxWidth = 0;
    int MaxHeight = 209;
    TwwUserButtonEvent OnUserButton1Click, OnUserButton2Click;
    QString UserButton1Caption, UserButton2Caption;
    TwwOnInitDialogEvent OnInitDialog;
    TwwLookupDlgEvent OnCloseDialog, OnSortChange;
    bool PictureMaskFromField = false;

    // Opens the window on the lookup table (not on a read-only combo).
    void DropDown() override;
    // A record chosen in the window also gives the second and third lookup fields.
    bool AlwaysCopyExtraKeys() const override { return true; }
};
