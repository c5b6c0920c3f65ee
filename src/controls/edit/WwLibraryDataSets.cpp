// The library's datasets recognised by what they offer, and their OnFilterOptions read and written by any code.
#include "controls/edit/WwLibraryDataSets.h"

#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwProps.h"
#include "platform/db/DBTables.h"
#include "platform/db/Field.h"
#include "platform/db/Parameters.h"

#include <cmath>

controls::LibraryDataSet* controls::AsLibraryDataSet(TDataSet* dataSet) {
    // The cast gives null for a dataset that is not a LibraryDataSet, and for a null pointer.
    return dynamic_cast<LibraryDataSet*>(dataSet);
}

controls::LibraryTable* controls::AsLibraryTable(TDataSet* dataSet) { return dynamic_cast<LibraryTable*>(dataSet); }

TwwOnFilterOptions GetOnFilterOptionsProp(TDataSet& dataSet) {
    if (const controls::LibraryDataSet* library = controls::AsLibraryDataSet(&dataSet))
        return library->OnFilterOptions();
    // Any other dataset reports only ofoEnabled, and only when it is filtered.
    return dataSet.Filtered() ? ofoEnabled : 0;
}

void SetFilterOptionsEnabled(TDataSet& dataSet, bool enabled) {
    controls::LibraryDataSet* library = controls::AsLibraryDataSet(&dataSet);
    if (!library) return;
    const TwwOnFilterOptions options = library->OnFilterOptions();
    // Only the ofoEnabled bit changes; the other option bits are kept. Other datasets are left
    // alone.
    library->SetOnFilterOptions(enabled ? options | ofoEnabled : options & ~ofoEnabled);
}

std::vector<std::unique_ptr<TDataSet>>* GetLookupTablesList(TDataSet& dataSet) {
    controls::LibraryDataSet* library = controls::AsLibraryDataSet(&dataSet);
    // The pointer refers to the dataset's own vector and is null for any other kind of dataset.
    return library ? &library->LookupTables : nullptr;
}

QString DatabaseNameOf(TDataSet& dataSet) {
    if (const auto* desktop = dynamic_cast<const TDBDataSet*>(&dataSet)) return desktop->DatabaseName;
    return GetDatabaseNameProp(&dataSet);
}

bool ServesLookupEntry(TDataSet& table, const controls::LookupFieldEntry& entry) {
    const auto* desktop = dynamic_cast<const TTable*>(&table);
    const controls::LibraryTable* library = controls::AsLibraryTable(&table);
    // The table must be both a TTable and a LibraryTable. Database name, table name and links are
    // all compared without regard to case, and the table name is compared in its opened form.
    return desktop && library && DatabaseNameOf(table).toLower() == entry.DatabaseName.toLower() &&
           desktop->TableName().toLower() == entry.OpenedTableName().toLower() &&
           library->ServedLinks.toLower() == entry.Links.toLower();
}

TTable* FindLookupTable(const std::vector<std::unique_ptr<TDataSet>>& tables, const controls::LookupFieldEntry& entry) {
    for (const auto& table : tables)
        if (ServesLookupEntry(*table, entry)) return static_cast<TTable*>(table.get());
    return nullptr;
}

bool GetCalcLookupField(const TField& field, TField*& resultField) {
    resultField = nullptr;
    TDataSet* dataSet = field.DataSet();
    const auto* tables = dataSet ? GetLookupTablesList(*dataSet) : nullptr;
    controls::LookupFieldEntry entry;
    if (!tables || !GetLookupFieldEntry(dataSet, field.FieldName(), entry)) return false;
    TTable* table = FindLookupTable(*tables, entry);
    // Only the first main field of the links is used as the key.
    const TField* mainField = dataSet->FindField(entry.MainFields().value(0));
    if (!table || !table->Active() || !mainField) return false;
    // resultField is set before the key is searched. It can therefore be non-null even when the
    // call returns false.
    resultField = table->FindField(entry.ResultField);
    // AsLibraryTable cannot return null here, because the table passed ServesLookupEntry.
    return controls::AsLibraryTable(table)->FindKeyValues({mainField->AsString()});
}

void CopyFieldToParam(const TField* field, TParameter& param) {
    // The parameter is typed after its value is in, so that each value is converted once, here.
    param.DataType = ftUnknown;
    // With no field, the parameter becomes an empty string typed ftString.
    if (!field) {
        param.SetValue(QString());
        param.DataType = ftString;
        return;
    }
    const TFieldType type = field->DataType();
    const QVariant value = field->Value();
    QVariant copied;
    // A null value leaves copied empty, so the parameter holds a null value but still takes the
    // field's type.
    if (!value.isNull()) {
        switch (type) {
            case ftSmallint:
            case ftWord:
            case ftInteger:
            case ftAutoInc: copied = int(field->AsInteger()); break;
            case ftBoolean: copied = field->AsBoolean(); break;
            case ftFloat:
            case ftCurrency: copied = field->AsFloat(); break;
            // BCD values are rounded to four decimal places: 1.234567 becomes 12345.67, rounds to
            // 12346, then 1.2346.
            case ftBCD: copied = std::round(field->AsFloat() * 10000) / 10000; break;
            // The whole-number part of a date-time counts days and its fraction is the time of
            // day. So 45000.75 gives the date 45000 and the time 0.75.
            case ftDate: copied = std::trunc(field->AsDateTime()); break;
            case ftTime: {
                const double when = field->AsDateTime();
                copied = when - std::trunc(when);
                break;
            }
            case ftDateTime: copied = field->AsDateTime(); break;
            // Any other type is copied as a string cut to 32767 characters.
            default: copied = field->AsString().left(32767); break;
        }
    }
    param.SetValue(copied);
    param.DataType = type;
}

QString ReadBlobText(TBDEDataSet& dataSet, const db::Row* record, const TField& field, int length) {
    const int limit = std::min(length, GetFilterMemoSize());
    QVariant value;
    bool blank = true;
    // With a record and a physical field, the value is read from the record through the desktop
    // engine, which numbers fields from 1. Otherwise the field's current value is used.
    if (record && field.FieldNo() >= 0)
        db::desktop::Check(db::desktop::ReadField(dataSet.Handle(), field.FieldNo() + 1, *record, value, blank));
    else value = field.Value();
    // Bytes are cut to the limit before UTF-8 decoding, so the limit counts bytes here but
    // characters in the string branch.
    if (value.typeId() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray().left(limit));
    return value.toString().left(limit);
}

QString IndexForFields(const TIndexDefs& indexes, const QString& fieldNames, bool caseSensitive) {
    const QString wanted = fieldNames.toUpper();
    // The first pass looks for an exact field list. The second takes an index whose fields begin
    // with the wanted list and a ";", so "NAME" matches "NAME;CITY".
    for (const bool prefix : {false, true})
        for (int i = 0; i < indexes.Count(); ++i) {
            const TIndexDef& def = indexes[i];
            // Indexes whose case sensitivity differs from the one asked for are skipped;
            // caseSensitive true takes only indexes without ixCaseInsensitive.
            if (bool(def.Options & ixCaseInsensitive) == caseSensitive) continue;
            const QString fields = def.Fields.toUpper();
            if (prefix ? fields.startsWith(wanted + u';') : fields == wanted) return def.Name;
        }
    return QStringLiteral("?");
}

void SetTableIndexForFields(TTable& table, const QString& fieldNames) {
    // The index definitions are fetched only when none are loaded.
    if (table.IndexDefs.Count() == 0) table.UpdateIndexDefs();
    // Case-sensitive indexes are preferred. The name is set only when it differs from the current
    // one, ignoring case, and the table's index is unchanged when nothing matches.
    for (const bool caseSensitive : {true, false}) {
        const QString index = IndexForFields(table.IndexDefs, fieldNames, caseSensitive);
        if (index == u"?") continue;
        if (index.compare(table.IndexName(), Qt::CaseInsensitive) != 0) table.SetIndexName(index);
        return;
    }
}
