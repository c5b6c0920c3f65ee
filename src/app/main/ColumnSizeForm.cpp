// The column size dialog: its choice, its width and the blank-width rule.
#include "app/main/ColumnSizeForm.h"

#include "core/util/DvSysUtils.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"

// Builds the dialog with Auto Size chosen and a width of 100 in the edit. A digit typed into the
// edit switches the choice to Specify, so typing a width is enough to pick it. Any other key that
// is not an edit command is replaced by a null character and dropped, so typed input stays digits
// only. OK goes through OkButtonClick, while Cancel closes through its own ModalResult.
TColumnSizeForm::TColumnSizeForm(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(
        *this, {"ColumnSizeForm", "Column Size", bsDialog, poScreenCenter, 292, 150},
        {
            // name        class          parent          left top width height caption  properties
            {"ColumnWidthsGroupBox", "TGroupBox", "", 8, 8, 276, 96, "Column Widths"},
            {FORM_MEMBER(AutoSize), "TRadioButton", "ColumnWidthsGroupBox", 12, 24, 250, 21, "Auto Size to fit grid"},
            {FORM_MEMBER(Specified), "TRadioButton", "ColumnWidthsGroupBox", 12, 56, 150, 21, "Specify (pixels)"},
            {FORM_MEMBER(SpecifiedEdit), "TEdit", "ColumnWidthsGroupBox", 168, 55, 60, 23, "100"},
            {FORM_MEMBER(OkButton), "TButton", "", 116, 116, 80, 25, "Ok", "Default=True"},
            {FORM_MEMBER(CancelButton), "TButton", "", 204, 116, 80, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    AutoSize->SetChecked(true);
    SpecifiedEdit->OnKeyPress = [this](QObject*, QChar& key) {
        if (IsDigitKey(key)) Specified->SetChecked(true);
        else if (!IsEditCommandKey(key)) key = QChar();
    };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    Loaded();
}

// The edit always receives the width, so the user who switches to Specify later finds it filled
// in. Specify is checked first and Auto Size only on request; for example, SetColumnSize(120,
// true) leaves 120 in the edit with Auto Size chosen.
void TColumnSizeForm::SetColumnSize(int width, bool autoSize) {
    SpecifiedEdit->SetText(QString::number(width));
    Specified->SetChecked(true);
    if (autoSize) AutoSize->SetChecked(true);
}

// Yields 0 for text that is not a whole number, for example an empty edit.
int TColumnSizeForm::ColumnWidth() const {
    bool ok = false;
    const int width = SpecifiedEdit->Text().toInt(&ok);
    return ok ? width : 0;
}

// Both bounds are inclusive.
bool IsSensibleColumnWidth(int width) { return width >= kMinColumnWidth && width <= kMaxColumnWidth; }

QString ColumnWidthRangeMessage() {
    return QStringLiteral("The size of the column must be from %1 to %2 pixels.")
        .arg(kMinColumnWidth)
        .arg(kMaxColumnWidth);
}

// Checks the width only when Specify is chosen; with Auto Size the edit's text is ignored. A blank
// edit gets its own message before the range test. After a range failure the text is focused and
// selected, so the next keystroke replaces it. The dialog closes with mrOk only after both checks
// pass.
void TColumnSizeForm::OkButtonClick() {
    if (Specified->Checked() && SpecifiedEdit->Text().isEmpty()) {
        MessageDlg(QStringLiteral("The size of the column can not be blank"), mtInformation, {mbOK});
        return;
    }
    if (Specified->Checked() && !IsSensibleColumnWidth(ColumnWidth())) {
        MessageDlg(ColumnWidthRangeMessage(), mtInformation, {mbOK});
        SpecifiedEdit->SetFocus();
        SpecifiedEdit->SelectAll();
        return;
    }
    SetModalResult(mrOk);
}
