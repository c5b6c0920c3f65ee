// The custom fields dialog: its two rows, the checks of OK and the DDL that adds, changes and drops the columns.
#include "admin/CustomFieldsForm.h"

#include "core/util/DvSysUtils.h"
#include "data/bookings/UDFField.h"
#include "data/module/DataModule.h"
#include "data/module/LookupQueries.h"
#include "platform/rtl/Messages.h"
#include "platform/sql/EngineError.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

#include <algorithm>

namespace {

// The type code handled as text: only it takes a size, a new row's name preselects it, and an
// empty size stands for 255.
constexpr int kTextType = 24;

QString QuotedLabel(const QString& text) { return u'"' + text + u'"'; }

// True when every character is a letter, a digit or the underscore; the empty text passes too, so
// callers check for blanks first.
bool IsOneWord(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

QString DeleteQuestion(const QString& label) {
    return QStringLiteral("You are about to permanently delete field ") + QuotedLabel(label) +
           QStringLiteral(". All data in this field will be lost.\r\rContinue?");
}

bool ConfirmedByUser(const QString& question) { return MessageDlg(question, mtConfirmation, {mbOK, mbCancel}) == mrOk; }

}  // namespace

TCustomFieldsForm::TCustomFieldsForm(TData& data, QWidget* owner) : TForm(owner), data_(data) {
    std::vector<ui::ControlRow> rows;
    for (int row = 1; row <= 2; ++row) {
        const QString n = QString::number(row);
        const QString box = QStringLiteral("CustomField%1GroupBox").arg(n);
        // Each row's group box sits 88 pixels below the last: row 1 at top 8, row 2 at 96, with
        // OK, Cancel and Help at 188 below both.
        const int top = 8 + (row - 1) * 88;
        const bool first = row == 1;
        rows.insert(rows.end(),
                    {
                        // name                          class        parent left top width height caption
                        {box, "TGroupBox", "", 8, top, 584, 80, QStringLiteral("Custom Field ") + n},
                        {"Field" + n + "NameLabel", "TLabel", box, 12, 22, 150, 17, "Field Name"},
                        {"Field" + n + "TypeLabel", "TLabel", box, 196, 22, 120, 17, "Data Type"},
                        {"Field" + n + "SizeLabel", "TLabel", box, 330, 22, 60, 17, "Size"},
                        {"Field" + n + "EditMaskLabel", "TLabel", box, 398, 22, 100, 17, "Edit Mask"},
                        {ui::ControlName("Field" + n + "NameEdit", first ? Field1NameEdit : Field2NameEdit), "TEdit",
                         box, 12, 42, 176, 25},
                        {ui::ControlName("Field" + n + "FieldTypeComboBox",
                                         first ? Field1FieldTypeComboBox : Field2FieldTypeComboBox),
                         "TComboBox", box, 196, 42, 126, 25},
                        {ui::ControlName("Field" + n + "DataSizeEdit", first ? Field1DataSizeEdit : Field2DataSizeEdit),
                         "TEdit", box, 330, 42, 60, 25},
                        {ui::ControlName("Field" + n + "EditMaskEdit", first ? Field1EditMaskEdit : Field2EditMaskEdit),
                         "TEdit", box, 398, 42, 100, 25},
                        {ui::ControlName("DeleteUDF" + n + "Button", first ? DeleteUDF1Button : DeleteUDF2Button),
                         "TButton", box, 506, 42, 70, 25, "Clear"},
                    });
    }
    rows.insert(rows.end(), {
                                {FORM_MEMBER(OkButton), "TButton", "", 306, 188, 90, 25, "Ok", "Default=True"},
                                {FORM_MEMBER(CancelButton), "TButton", "", 402, 188, 90, 25, "Cancel",
                                 "Cancel=True; ModalResult=mrCancel"},
                                {FORM_MEMBER(HelpButton), "TButton", "", 498, 188, 90, 25, "Help"},
                            });
    ui::DescribeForm(*this, {"CustomFieldsForm", "Custom Fields", bsDialog, poScreenCenter, 600, 225}, rows);
    // The size box takes digits and editing keys only; any other key is replaced by a null
    // character.
    const auto digitsOnly = [](QObject*, QChar& key) {
        if (!IsDigitKey(key) && !IsEditCommandKey(key)) key = QChar();
    };
    for (int row = 1; row <= 2; ++row) {
        const FieldRow r = Row(row);
        r.type->SetStyle(csDropDownList);
        admin::FillFieldTypes(*r.type, fieldTypes_);
        r.type->OnChange = [this](QObject* sender) { FieldTypeComboBoxChange(sender); };
        r.name->OnChange = [this, row](QObject*) { FieldNameEditChange(row); };
        r.size->OnKeyPress = digitsOnly;
        // Clear acts only on a row that has a column; on a new row it leaves the typed values
        // alone.
        r.clear->OnClick = [this, row](QObject*) {
            if (Row(row).field) DeleteField(row);
        };
    }
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    HelpButton->OnClick = [this](QObject*) {
        if (ShowHelpTopic) ShowHelpTopic(QStringLiteral("html\\user_definable_fields\\user_definable_fields.html"));
    };
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

TCustomFieldsForm::~TCustomFieldsForm() = default;

// Any number but 1 gives row 2. The field member refers to the form's own Field1 or Field2, so
// resetting or assigning it through this copy of the row changes the form.
TCustomFieldsForm::FieldRow TCustomFieldsForm::Row(int row) {
    if (row == 1)
        return {Field1NameEdit,     Field1FieldTypeComboBox, Field1DataSizeEdit,
                Field1EditMaskEdit, DeleteUDF1Button,        Field1};
    return {Field2NameEdit, Field2FieldTypeComboBox, Field2DataSizeEdit, Field2EditMaskEdit, DeleteUDF2Button, Field2};
}

// Each row is enabled before it is loaded because loading disables a row whose column type is not
// in the list; the two type changes then set whether each size box is usable.
void TCustomFieldsForm::FormShow() {
    HelpButton->SetEnabled(bool(ShowHelpTopic));
    for (int row = 1; row <= 2; ++row) {
        EnableFieldRow(row, true);
        LoadFieldRow(row);
    }
    FieldTypeComboBoxChange(Field1FieldTypeComboBox);
    FieldTypeComboBoxChange(Field2FieldTypeComboBox);
}

void TCustomFieldsForm::EnableFieldRow(int row, bool enabled) {
    const FieldRow r = Row(row);
    for (TControl* control : std::initializer_list<TControl*>{r.name, r.type, r.size, r.mask, r.clear})
        control->SetEnabled(enabled);
}

void TCustomFieldsForm::LoadFieldRow(int row) {
    const FieldRow r = Row(row);
    r.name->SetText(QString());
    r.type->SetItemIndex(-1);
    r.size->SetText(QString());
    r.mask->SetText(QString());
    // A row that already has a column keeps its name: its name box is disabled, and only a new row
    // can be named.
    r.name->SetEnabled(!r.field);
    if (!r.field) return;
    r.name->SetText(r.field->Caption);
    // The position counts from 1 and is negative for a type not in the list; position 1 selects
    // item 0.
    const int position = FieldTypePosition(r.field->DataType);
    if (position < 0) {
        EnableFieldRow(row, false);
        // Only "Clear" can help a column of another type.
        r.clear->SetEnabled(true);
    } else {
        r.type->SetItemIndex(position - 1);
    }
    r.size->SetText(r.field->Size == 0 ? QString() : QString::number(r.field->Size));
    r.mask->SetText(r.field->EditMask);
}

void TCustomFieldsForm::FieldTypeComboBoxChange(QObject* sender) {
    // Any sender but the first combo box is row 2. Only text enables the size box, and any other
    // type empties it; with nothing selected nothing changes.
    const FieldRow r = Row(sender == Field1FieldTypeComboBox ? 1 : 2);
    if (r.type->ItemIndex() < 0) return;
    const bool text = admin::SelectedFieldType(*r.type) == kTextType;
    r.size->SetEnabled(text);
    if (!text) r.size->SetText(QString());
}

void TCustomFieldsForm::FieldNameEditChange(int row) {
    const FieldRow r = Row(row);
    // A row with a column shows its own type, or none when the type is not one of the list.
    if (r.field || r.name->Text().trimmed().isEmpty() || r.type->ItemIndex() >= 0) return;
    // A new row with no type yet gets text of size 50 as soon as its name has a non-blank
    // character.
    r.type->SetItemIndex(FieldTypePosition(kTextType) - 1);
    r.size->SetText(QStringLiteral("50"));
}

// True when the statement ran. An engine error with one of two codes is shown as values that could
// not be converted or are too big; any other engine code shows in hex with its text; other
// Exception types show their message; anything else passes on to the caller.
bool TCustomFieldsForm::ExecuteDDL(const QString& statement) {
    try {
        data_.ADOCommand.SetCommandText(statement);
        data_.ADOCommand.Execute();
        return true;
    } catch (const EOleException& error) {
        const QString prefix = QStringLiteral("The operation could not be performed. Some existing values \r");
        if (error.ErrorCode() == 0x80040E07u)
            MessageDlg(prefix + QStringLiteral("could not be converted to the new field type."), mtError, {mbOK});
        else if (error.ErrorCode() == 0x80040E57u)
            MessageDlg(prefix + QStringLiteral("are too big for the new field."), mtError, {mbOK});
        else
            MessageDlg(QString::number(error.ErrorCode(), 16) + QStringLiteral(" - ") + error.Message(), mtInformation,
                       {mbOK});
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtInformation, {mbOK});
    }
    return false;
}

void TCustomFieldsForm::StoreEditMask(const QString& columnName, const QString& mask) {
    TADOTable& global = data_.GlobalTable;
    if (!global.Active()) global.Open();
    const QString maskColumn = columnName + QStringLiteral("EditMask");
    if (!global.FindField(maskColumn)) {
        // The mask's column is named after the field's column plus EditMask, for example
        // udf1NotesEditMask, and is added as TEXT(255) the first time.
        data_.ADOConnection.Execute(QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN ") + maskColumn +
                                    QStringLiteral(" TEXT(255)"));
        // The table's fields are those it was opened with.
        global.Close();
        global.Open();
    }
    // A parameter, so that a mask holding a double quote is stored as typed.
    data::ExecuteWith(data_.ADOConnection,
                      QStringLiteral("UPDATE RanvelGlobal\rSet ") + maskColumn + QStringLiteral(" = :Mask"),
                      {{QStringLiteral("Mask"), mask}});
}

void TCustomFieldsForm::DropEditMaskColumn(const QString& columnName) {
    try {
        // The table is closed before the drop; StoreEditMask opens it again when needed, with the
        // fields it then has.
        data_.GlobalTable.Close();
        data_.ADOConnection.Execute(QStringLiteral("ALTER TABLE RanvelGlobal DROP COLUMN ") + columnName +
                                    QStringLiteral("EditMask"));
    } catch (const Exception&) {
        // A field stored without a mask has no mask column.
    }
}

// Needs a row with a column. True when the user declines, leaving the column in place, or when the
// column is gone; false only when the drop fails and its message has been shown.
bool TCustomFieldsForm::DeleteColumn(int row) {
    const FieldRow r = Row(row);
    if (!ConfirmedByUser(DeleteQuestion(r.field->Caption))) return true;
    if (!ExecuteDDL(QStringLiteral("ALTER TABLE Bookings DROP COLUMN ") + r.field->FieldName)) return false;
    DropEditMaskColumn(r.field->FieldName);
    r.field.reset();
    return true;
}

void TCustomFieldsForm::DeleteField(int row) {
    // The row is reloaded only when its column is really gone, so a declined deletion keeps what
    // the row shows.
    if (DeleteColumn(row) && !Row(row).field) LoadFieldRow(row);
}

bool TCustomFieldsForm::CheckFieldRows() {
    for (int row = 1; row <= 2; ++row) {
        const FieldRow r = Row(row);
        // Rows with a blank name are skipped; all rows are checked before ApplyFieldChanges runs
        // any statement, so a bad row 2 stops OK before row 1 is changed.
        const QString name = r.name->Text().trimmed();
        if (name.isEmpty()) continue;
        // The name becomes part of the column's name in the statements that add it and read it, as typed.
        if (!r.field && !IsOneWord(r.name->Text())) {
            MessageDlg(QuotedLabel(r.name->Text()) +
                           QStringLiteral(" is not a valid field name. Use letters, digits and the underscore only."),
                       mtInformation, {mbOK});
            return false;
        }
        if (r.type->ItemIndex() < 0) {
            MessageDlg(QuotedLabel(r.name->Text()) + QStringLiteral(" type not specified"), mtInformation, {mbOK});
            return false;
        }
        // Only a text row with a size typed in is checked further; an empty size later stands for
        // 255.
        if (admin::SelectedFieldType(*r.type) != kTextType || r.size->Text().isEmpty()) continue;
        bool number = false;
        const int size = r.size->Text().toInt(&number);
        // A size beyond int, such as 99999999999, fails toInt and gets this message; 0 gets the
        // next one.
        if (!number) {
            MessageDlg(QStringLiteral("Data size not valid"), mtInformation, {mbOK});
            return false;
        }
        if (size <= 0) {
            MessageDlg(QuotedLabel(r.name->Text()) + QStringLiteral(" data size not valid"), mtInformation, {mbOK});
            return false;
        }
    }
    return true;
}

// False when the old or new type is not in the list or the statement fails; true otherwise, also
// when the user declines the type change.
bool TCustomFieldsForm::AlterColumn(int row, const QString& name, int type, int size, const QString& mask) {
    const FieldRow r = Row(row);
    TUDFField& field = *r.field;
    const int oldPosition = FieldTypePosition(field.DataType);
    const int newPosition = FieldTypePosition(type);
    if (oldPosition < 0 || newPosition < 0) return false;
    // Only a type code of 1 or text has its size compared; for other types a different size alone
    // changes nothing.
    const bool sized = field.DataType == 1 || field.DataType == kTextType;
    if (field.Caption != name || FieldTypePosition(field.DataType) != newPosition || (sized && field.Size != size)) {
        const bool text = type == kTextType;
        // A text column of size 100 gives ALTER COLUMN with TEXT(100); other types take their type
        // name alone.
        const QString statement = QStringLiteral("ALTER TABLE Bookings ALTER COLUMN ") + field.FieldName +
                                  (!text      ? u' ' + FieldTypeName(type)
                                   : size > 0 ? QStringLiteral(" TEXT(%1)").arg(size)
                                              : QStringLiteral(" Text"));
        // The question shows a text column's old size and the new text size in brackets after the
        // type names, and adds any warning TypeChangeWarning gives for the two positions.
        QString question = QStringLiteral("You are about to alter field ") + QuotedLabel(field.Caption) +
                           QStringLiteral(" from ") + FieldTypeName(field.DataType);
        if (field.DataType == kTextType) question += QStringLiteral("(%1)").arg(field.Size);
        question += QStringLiteral(" to ") + FieldTypeName(type);
        if (text && size > 0) question += QStringLiteral("(%1)").arg(size);
        question += u'.';
        const QString warning = admin::TypeChangeWarning(oldPosition, newPosition);
        if (!warning.isEmpty()) question += QStringLiteral("\r\r") + warning;
        question += QStringLiteral("\r\rContinue?");
        // Declining keeps the column's type and size but still lets a changed mask be stored
        // below.
        if (ConfirmedByUser(question)) {
            if (!ExecuteDDL(statement)) return false;
            field.DataType = TFieldType(type);
            field.Size = text ? size : 0;
        }
    }
    if (mask != field.EditMask) {
        StoreEditMask(field.FieldName, mask);
        field.EditMask = mask;
    }
    return true;
}

bool TCustomFieldsForm::ApplyFieldChanges(int row) {
    const FieldRow r = Row(row);
    const QString name = r.name->Text();
    // A blank name on a row with a column asks to delete it; on a new row there is nothing to do.
    if (name.trimmed().isEmpty()) return !r.field || DeleteColumn(row);
    const int type = admin::SelectedFieldType(*r.type);
    const QString mask = r.mask->Text().trimmed();
    const int size = r.size->Text().isEmpty() ? (type == kTextType ? 255 : 0) : r.size->Text().toInt();
    if (r.field) return AlterColumn(row, name, type, size, mask);
    // The column is named udf, the row number and the name as typed: row 1 named Notes with size
    // 50 gives ADD COLUMN udf1Notes followed by the type name and (50).
    const QString column = QStringLiteral("udf%1").arg(row) + name;
    QString statement = QStringLiteral("ALTER TABLE Bookings ADD COLUMN ") + column + u' ' + FieldTypeName(type);
    if (size > 0) statement += QStringLiteral("(%1)").arg(size);
    if (!ExecuteDDL(statement)) return false;
    // The row has its column now: a second OK changes it rather than adding it again.
    r.field = std::make_unique<TUDFField>();
    r.field->FieldName = column;
    r.field->Caption = name;
    r.field->DataType = TFieldType(type);
    r.field->Size = size;
    r.name->SetEnabled(false);
    // The mask is stored even when empty, which adds the mask column when it is missing.
    StoreEditMask(column, mask);
    r.field->EditMask = mask;
    return true;
}

void TCustomFieldsForm::OkButtonClick() {
    if (!CheckFieldRows()) return;
    // Row 2 is applied only after row 1 succeeded, and the dialog closes with OK only when both
    // did; on a failure it stays open with row 1's change already made.
    if (ApplyFieldChanges(1) && ApplyFieldChanges(2)) SetModalResult(mrOk);
}
