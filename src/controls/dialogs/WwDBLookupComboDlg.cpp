// The lookup combo that opens the lookup window.
#include "controls/dialogs/WwDBLookupComboDlg.h"

#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwProps.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"

// The button shows an ellipsis because it opens the lookup window instead of dropping a list.
TwwDBLookupComboDlg::TwwDBLookupComboDlg(QWidget* parent) : TwwDBCustomLookupCombo(parent) {
    SetButtonStyle(cbsEllipsis);
}

void TwwDBLookupComboDlg::DropDown() {
    // A read-only combo returns before OnDropDown fires, so nothing at all happens.
    if (ReadOnly()) return;
    // OnCloseUp is copied before OnDropDown runs, so the handler called at the end is the one
    // assigned at this point, even if OnDropDown replaces it.
    const TNotifyCloseUpEvent closeUp = OnCloseUp;
    ui::Fire(OnDropDown, this);
    TDataSet* lookup = LookupTable();
    if (!lookup || !lookup->Active()) {
        MessageDlg(QStringLiteral("No lookup table specified!"), mtWarning, {mbOK});
        return;
    }
    // The key is the first of the semicolon-separated lookup fields: "CustNo;Name" gives "CustNo".
    const QString keyName = LookupField().section(u';', 0, 0);
    // With no columns chosen, the window shows the key field alone, written as "name, tab, width,
    // tab, label".
    if (Selected().Count() == 0)
        if (const TField* field = lookup->FindField(keyName))
            Selected().Add(field->FieldName() + u'\t' + QString::number(field->DisplayWidth()) + u'\t' +
                           field->DisplayLabel());
    const bool typed = typingDropDown_;
    QString initial;
    // When the drop-down came from typing, the window starts with the typed text; with
    // ShowMatchText only the part before the caret counts, so "Smithers" with SelStart 3 gives
    // "Smi".
    if (AutoDropDown && typed) initial = ShowMatchText ? Text().left(SelStart()) : Text();

    // The window opens on the record of the current value.
    auto* table = dynamic_cast<TwwTable*>(lookup);
    // A table with a master source is never re-indexed or searched by index; it is only positioned
    // with Locate.
    const bool detail = table && table->MasterSource();
    const QString value = GetLookupValue();
    // The window is moved only when it was opened by the button, the combo has a value, and the
    // list is not already on that record.
    if (!typed && !value.isEmpty() && ListRecordDiffers()) {
        if (table && !detail && table->SelectIndexForFields(keyName)) TableFindKey(*table, {value});
        else lookup->Locate(keyName, value);
    }
    if (table && !detail && OrderByDisplay) table->SelectIndexForSelected(Selected());

    TwwLookupDlgSettings settings;
    settings.Selected.Assign(Selected());
    settings.PictureMaskFromField = PictureMaskFromField;
    settings.UseTFields = UseTFields();
    settings.InitialSearchText = initial;
    settings.OnUserButton1Click = OnUserButton1Click;
    settings.OnUserButton2Click = OnUserButton2Click;
    settings.OnInitDialog = OnInitDialog;
    settings.OnCloseDialog = OnCloseDialog;
    settings.OnSortChange = OnSortChange;
    settings.UserButton1Caption = UserButton1Caption;
    settings.UserButton2Caption = UserButton2Caption;
    settings.MaxHeight = MaxHeight;
    settings.MaxWidth = MaxWidth;
    settings.Caption = Caption;
    settings.GridTitleAlignment = GridTitleAlignment;
    settings.GridColor = GridColor;
    settings.GridOptions = GridOptions;
    settings.Options = DialogOptions;
    settings.SearchDelay = SearchDelay;
    settings.OnPerformCustomSearch = OnPerformCustomSearch;

    TDataSet* bound = DataSource() ? DataSource()->DataSet() : nullptr;
    // The bound dataset's controls stay disabled while the window is open, and are enabled again
    // even when the window throws.
    if (bound) bound->DisableControls();
    bool accepted = false;
    try {
        accepted = ExecuteLookupDialog(Screen->ActiveForm(), this, settings, *lookup);
    } catch (...) {
        if (bound) bound->EnableControls();
        throw;
    }
    if (bound) bound->EnableControls();
    if (accepted && IsBoundToLookupField()) {
        // The lookup field's own keys take the chosen record's values.
        AcceptListRecord();
        bool modified = true;
        StoreLookupValues(lookup, modified);
        if (const TField* field = Field()) setText(field->AsString());
    } else if (accepted && !keyName.isEmpty()) {
        // The key text is read from the chosen record before AcceptListRecord runs.
        const QString text = lookup->FieldByName(keyName).AsString();
        AcceptListRecord();
        // The bound field is written only when the data link could put its record into edit state.
        if (bound && DataLink().Edit()) {
            DataLink().Modified();
            if (TField* field = Field()) field->SetAsString(text);
        }
        const TField* display = Grid()->DisplayField();
        setText(display ? display->AsString() : text);
    }
    // OnCloseUp runs after a cancel too, with accepted false.
    if (closeUp) closeUp(this, lookup, bound, accepted);
    if (!(Style == csDropDownList && !AutoDropDown)) SelectAll();
}
