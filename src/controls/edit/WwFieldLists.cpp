// The per-field lists of the library's controls and datasets.
#include "controls/edit/WwFieldLists.h"

#include "controls/edit/WwCommon.h"
#include "controls/edit/WwStrings.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Form.h"

namespace {

const QString kTab = QStringLiteral("\t");
const QString kSemicolon = QStringLiteral(";");

// GetToken counts positions from 1, so starting at 1 reads the first part of the line.
QString FirstPart(const QString& line, const QString& delimiter) {
    int position = 1;
    return GetToken(line, delimiter, position);
}

// The parts of a line, as GetToken reads them.
QStringList PartsOf(const QString& line, const QString& delimiter) {
    // GetToken moves position past each part and leaves it at 0 or below after the last one. So
    // even an empty line yields at least one part.
    QStringList parts;
    int position = 1;
    while (position > 0) parts << GetToken(line, delimiter, position);
    return parts;
}

// A dataset passed in wins over the one reached through the control's DataSource.
TDataSet* DataSetOf(controls::Published control, TDataSet* dataSet) {
    if (dataSet) return dataSet;
    const TDataSource* source = GetDataSourceProp(control);
    return source ? source->DataSet() : nullptr;
}

controls::Published ListSource(controls::Published control, TDataSet* dataSet, bool fromDataSet,
                               TStrings* (*listOf)(controls::Published)) {
    dataSet = DataSetOf(control, dataSet);
    // The control is used whenever the switch is off, no dataset is found, or the dataset returns
    // no list from listOf.
    if (fromDataSet && dataSet && listOf(dataSet)) return dataSet;
    return control;
}

int FindMaskLine(const TStrings& masks, const QString& fieldName) {
    // The first TAB part of each line is compared with the field name, ignoring case, and the
    // first line that matches wins.
    const QString wanted = fieldName.toLower();
    for (int i = 0; i < masks.Count(); ++i)
        if (FirstPart(masks[i], kTab).toLower() == wanted) return i;
    return -1;
}

// Deletes the lines whose first ";" part is not a field of the dataset, and the partner lines at the same index.
void DropMissingFields(const TDataSet& dataSet, TStrings* lines, TStrings* partners) {
    if (!lines) return;
    // The lines are walked backwards so that each Delete shifts only lines already checked.
    for (int i = lines->Count() - 1; i >= 0; --i) {
        if (dataSet.FindField(FirstPart((*lines)[i], kSemicolon))) continue;
        lines->Delete(i);
        // A partner list shorter than the line list is tolerated; only partners that exist at that
        // index are removed.
        if (partners && i < partners->Count()) partners->Delete(i);
    }
}

}  // namespace

controls::Published PictureMaskSource(controls::Published control, TDataSet* dataSet) {
    return ListSource(control, dataSet, GetPictureMaskFromDataSetProp(control), GetPictureMasksProp);
}

controls::Published ControlTypeSource(controls::Published control, TDataSet* dataSet) {
    return ListSource(control, dataSet, GetControlInfoInDataSetProp(control), GetControlTypeProp);
}

void GetFieldPictureMask(controls::Published component, const QString& fieldName, QString& mask, bool& autoFill,
                         bool& flag) {
    // The outputs are reset first, so a component without a PictureMasks list still reports the
    // defaults.
    mask.clear();
    autoFill = true;
    flag = true;
    if (const TStrings* masks = GetPictureMasksProp(component))
        GetFieldPictureMask(*masks, fieldName, mask, autoFill, flag);
}

void GetFieldPictureMask(const TStrings& masks, const QString& fieldName, QString& mask, bool& autoFill, bool& flag) {
    mask.clear();
    autoFill = true;
    flag = true;
    const int line = FindMaskLine(masks, fieldName);
    if (line < 0) return;
    const QStringList parts = PartsOf(masks[line], kTab);
    // A missing part reads as empty. So "Phone\t(999)" gives the mask "(999)" with autoFill and
    // flag both false, not the true they get when the field has no line.
    mask = parts.value(1);
    autoFill = parts.value(2) == QLatin1String("T");
    flag = parts.value(3) == QLatin1String("T");
}

void SetFieldPictureMask(controls::Published dataSet, const QString& fieldName, const QString& mask, bool autoFill,
                         bool flag, bool setMask, bool setAutoFill, bool setFlag) {
    TStrings* masks = GetPictureMasksProp(dataSet);
    if (!masks) return;
    const int line = FindMaskLine(*masks, fieldName);
    QString newMask = mask;
    if (line >= 0) {
        QString presentMask;
        bool presentAutoFill, presentFlag;
        // The current values are read again through the component overload, which finds the same
        // line by the same name.
        GetFieldPictureMask(dataSet, fieldName, presentMask, presentAutoFill, presentFlag);
        if (!setMask) newMask = presentMask;
        if (!setAutoFill) autoFill = presentAutoFill;
        if (!setFlag) flag = presentFlag;
    }
    const QString text = fieldName + kTab + newMask + kTab + BoolToTF(autoFill) + kTab + BoolToTF(flag);
    // An existing line is deleted whenever the resulting mask is empty, even if only the flags
    // were meant to change. With no line and an empty mask, nothing is added.
    if (line >= 0 && newMask.isEmpty()) masks->Delete(line);
    else if (line >= 0) masks->Put(line, text);
    else if (!newMask.isEmpty()) masks->Add(text);
}

void GetFieldControlType(controls::Published component, const QString& fieldName, QString& kind, QString& params) {
    kind.clear();
    params.clear();
    const TStrings* lines = GetControlTypeProp(component);
    if (!lines) return;
    for (int i = lines->Count() - 1; i >= 0; --i) {
        const QString line = (*lines)[i];
        int position = 1;
        if (GetToken(line, kSemicolon, position) != fieldName) continue;
        kind = GetToken(line, kSemicolon, position);
        // When position is still above 0, more text follows the kind. mid(position - 1) turns the
        // one-based position into an index, so "Amount;CustomEdit;Edit1;x" gives the parameters
        // "Edit1;x".
        if (position > 0) params = line.mid(position - 1, 255);
        return;
    }
}

bool IsEditControlKind(const QString& kind) {
    for (const char* editKind : {"CustomEdit", "LookupCombo", "Combo", "RichEdit"})
        if (kind.compare(QLatin1String(editKind), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool FindFieldEditControl(controls::Published component, const TForm& ownerForm, const TField& field,
                          TControl*& control) {
    TDataSet* dataSet = field.DataSet();
    // The dataset's ControlType list is used only when ControlInfoInDataSet is on and the dataset
    // has such a list; otherwise the component's list is used.
    const TStrings* lines = GetControlInfoInDataSetProp(component) && dataSet && GetControlTypeProp(dataSet)
                                ? GetControlTypeProp(dataSet)
                                : GetControlTypeProp(component);
    if (!lines) return false;
    for (int i = 0; i < lines->Count(); ++i) {
        const QStringList parts = PartsOf((*lines)[i], kSemicolon);
        if (parts[0].compare(field.FieldName(), Qt::CaseInsensitive) != 0) continue;
        // Only the first line for the field is considered. A kind that is not an edit kind, or a
        // missing control name, returns false without looking at later lines.
        if (parts.size() < 3 || !IsEditControlKind(parts[1])) return false;
        // findChild searches all descendants of the form for a widget whose object name is the
        // third part.
        QWidget* widget = ownerForm.findChild<QWidget*>(parts[2]);
        TControl* found = widget ? FindControl(widget) : nullptr;
        // The control found must own exactly that widget, so a widget nested inside another
        // control does not match that outer control.
        if (!found || &found->Widget() != widget) return false;
        control = found;
        return true;
    }
    return false;
}

bool IsRichTextField(const TField& field, bool lookAtContent) {
    const auto* blob = dynamic_cast<const TBlobField*>(&field);
    if (!blob) return false;
    if (const TStrings* lines = GetControlTypeProp(field.DataSet())) {
        // The check is a case-sensitive prefix test against each line of the dataset's ControlType
        // list.
        const QString marker = field.FieldName() + QLatin1String(";RichEdit");
        for (int i = 0; i < lines->Count(); ++i)
            if ((*lines)[i].startsWith(marker)) return true;
    }
    // The content is read only when lookAtContent is set. Content shorter than five bytes is
    // padded with spaces before it is compared.
    return lookAtContent && blob->AsBytes().left(5).leftJustified(5, ' ') == "{\\rtf";
}

void FieldsToSelectedList(const TDataSet& dataSet, TStrings& list) {
    list.Clear();
    for (int i = 0; i < dataSet.Fields().Count(); ++i) {
        const TField* field = dataSet.Fields()[i];
        // Hidden fields are left out, so applying the list back keeps them hidden.
        if (field->Visible())
            list.Add(field->FieldName() + kTab + QString::number(field->DisplayWidth()) + kTab + field->DisplayLabel());
    }
}

void ApplySelectedToFields(TDataSet& dataSet, const TStrings* list) {
    dataSet.DisableControls();
    // This guard re-enables the controls on every way out, including the early return and an
    // EConvertError from StrToInt.
    struct Enable {
        TDataSet& dataSet;
        ~Enable() { dataSet.EnableControls(); }
    } enable{dataSet};
    // Every field is hidden first, so only the listed fields end up visible.
    for (int i = 0; i < dataSet.Fields().Count(); ++i) dataSet.Fields()[i]->SetVisible(false);
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        const QStringList parts = PartsOf((*list)[i], kTab);
        TField* field = dataSet.FindField(parts[0]);
        // An unknown name is skipped but still uses up its line number i, so the fields that
        // follow it keep the index of their own line.
        if (!field) continue;
        field->SetDisplayWidth(StrToInt(parts.value(1)));
        field->SetDisplayLabel(parts.value(2));
        field->SetIndex(IntMin(i, dataSet.Fields().Count() - 1));
        field->SetVisible(true);
    }
}

bool FindSelectedLine(const TStrings& list, const QString& fieldName, int& index) {
    const QString wanted = controls::AsciiUpper(fieldName);
    // The first matching line wins. index is left untouched when no line matches.
    for (int i = 0; i < list.Count(); ++i) {
        if (controls::AsciiUpper(FirstPart(list[i], kTab)) == wanted) {
            index = i;
            return true;
        }
    }
    return false;
}

void RemoveStaleFieldEntries(const TDataSet& dataSet, TStrings* lookupFields, TStrings* lookupLinks,
                             TStrings* controlType) {
    // LookupLinks lines are paired with LookupFields lines by index, so they are deleted together.
    DropMissingFields(dataSet, lookupFields, lookupLinks);
    DropMissingFields(dataSet, controlType, nullptr);
}

namespace {

// The index of the LookupFields entry whose first part is the field name; -1 when none.
int LookupEntryOf(const TStrings* lookupFields, const QString& fieldName) {
    if (!lookupFields) return -1;
    for (int i = 0; i < lookupFields->Count(); ++i)
        if (FirstPart((*lookupFields)[i], kSemicolon) == fieldName) return i;
    return -1;
}

}  // namespace

QString GetLookupLinksForField(controls::Published dataSet, const QString& fieldName) {
    const int entry = LookupEntryOf(GetLookupFieldsProp(dataSet), fieldName);
    const TStrings* links = GetLookupLinksProp(dataSet);
    // The links are the LookupLinks line at the same index as the LookupFields entry. The result
    // is empty when the links list is missing or shorter than that.
    return entry >= 0 && links && entry < links->Count() ? (*links)[entry] : QString();
}

QString GetLookupResultFieldName(controls::Published dataSet, const QString& fieldName) {
    const TStrings* lookupFields = GetLookupFieldsProp(dataSet);
    const int entry = LookupEntryOf(lookupFields, fieldName);
    // The fourth part, at index 3, holds the result field's name.
    return entry >= 0 ? PartsOf((*lookupFields)[entry], kSemicolon).value(3) : QString();
}

QString controls::LookupFieldEntry::OpenedTableName() const {
    // section keeps the text before the first dot, so "cust.db" opens as "cust".
    return WithoutExtension ? TableName.section(u'.', 0, 0) : TableName;
}

QStringList controls::LookupFieldEntry::MainFields() const {
    QStringList fields;
    // The main fields sit at the even indexes 0, 2, 4 and so on.
    for (int i = 0; i < LinkParts.size(); i += 2) fields << LinkParts[i];
    return fields;
}

bool GetLookupFieldEntry(const TStrings& lookupFields, const TStrings* lookupLinks, int line,
                         controls::LookupFieldEntry& entry) {
    if (line < 0 || line >= lookupFields.Count()) return false;
    QStringList parts = PartsOf(lookupFields[line], kSemicolon);
    for (QString& part : parts) part = part.trimmed();
    // The entry is reset so that nothing is left over from an earlier use of the same object.
    entry = {};
    entry.Line = line;
    entry.FieldName = parts.value(0);
    entry.DatabaseName = parts.value(1);
    entry.TableName = parts.value(2);
    entry.ResultField = parts.value(3);
    // For example, "Cust;DB;cust.db;Name;ByName" gives the index name "ByName".
    // "Cust;DB;cust.db;Name;;CustNo;Region;N" gives the index fields CustNo and Region, with
    // WithoutExtension set.
    if (parts.size() <= 5) {
        entry.IndexName = parts.value(4);
    } else {
        entry.IndexFields = parts.mid(5, parts.size() - 6);
        entry.WithoutExtension = parts.last() == u"N";
    }
    if (lookupLinks && line < lookupLinks->Count()) {
        entry.Links = (*lookupLinks)[line];
        // A blank links line leaves LinkParts empty while Links keeps its raw text.
        if (!entry.Links.trimmed().isEmpty())
            for (const QString& part : PartsOf(entry.Links, kSemicolon)) entry.LinkParts << part.trimmed();
    }
    return true;
}

bool GetLookupFieldEntry(controls::Published dataSet, int line, controls::LookupFieldEntry& entry) {
    const TStrings* lookupFields = GetLookupFieldsProp(dataSet);
    // The dataset may have no LookupLinks list; the entry then has no links.
    return lookupFields && GetLookupFieldEntry(*lookupFields, GetLookupLinksProp(dataSet), line, entry);
}

bool GetLookupFieldEntry(controls::Published dataSet, const QString& fieldName, controls::LookupFieldEntry& entry) {
    const TStrings* lookupFields = GetLookupFieldsProp(dataSet);
    if (!lookupFields) return false;
    const QString wanted = controls::AsciiUpper(fieldName);
    for (int i = 0; i < lookupFields->Count(); ++i)
        if (controls::AsciiUpper(FirstPart((*lookupFields)[i], kSemicolon).trimmed()) == wanted)
            return GetLookupFieldEntry(dataSet, i, entry);
    return false;
}
