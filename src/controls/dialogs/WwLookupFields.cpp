// The library's lookup fields: opening their lookup tables, finding the linked record, filling the fields.
#include "controls/dialogs/WwLookupFields.h"

#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwLibraryDataSets.h"
#include "controls/edit/WwStrings.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"

namespace {

// At most six key values make a key.
constexpr int kMaxLinkPairs = 6;

// The main fields' values for the links, from the getter or the dataset's own fields; false when one is blank,
// for a blank link has no record.
bool LinkValues(TDataSet& dataSet, const QStringList& linkParts, const dialogs::LookupValueGetter& getter,
                QVariantList& values) {
    // Link parts alternate main field and lookup field, so the loop takes every other part, and a
    // trailing part without a partner is ignored. For example,
    // ["CustNo","CustID","Branch","BranchID"] yields two values, read from CustNo and Branch.
    for (int i = 0; i + 1 < linkParts.size(); i += 2) {
        QVariant value;
        // A getter, when given, is the only source. Without one, a main field the dataset lacks
        // leaves the value null, and the whole lookup then fails.
        if (getter) value = getter(linkParts[i]);
        else if (const TField* field = dataSet.FindField(linkParts[i])) value = field->Value();
        // A null value or an empty string ends the search at once, so no partial key is built.
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) return false;
        values << value;
    }
    // Parts with fewer than two entries give no values, and so no record.
    return !values.isEmpty();
}

// Collects the lookup-side names at the odd positions, joined with ';' as Locate expects. For
// example, the four parts above give "CustID;BranchID".
QString LookupSideFields(const QStringList& linkParts) {
    QStringList fields;
    for (int i = 1; i < linkParts.size(); i += 2) fields << linkParts[i];
    return fields.join(u';');
}

// A key that cannot be a value of its field finds no record rather than stopping the calculation.
template <class Search>
bool Searched(Search&& search) {
    // Only conversion and database errors become "not found"; any other exception still propagates
    // to the caller.
    try {
        return search();
    } catch (const EConvertError&) {
        return false;
    } catch (const EDatabaseError&) {
        return false;
    }
}

// Hides the lookup field (when visible) as soon as one link's main field is absent, and reports it
// so the caller can stop.
bool MissingMainField(TDataSet& dataSet, const controls::LookupFieldEntry& entry) {
    for (const QString& name : entry.MainFields())
        if (!dataSet.FindField(name)) {
            if (TField* lookupField = dataSet.FindField(entry.FieldName); lookupField && lookupField->Visible())
                lookupField->SetVisible(false);
            return true;
        }
    return false;
}

// A nested lookup, from a getter that itself reads a lookup field, answers nothing.
bool findingLookup = false;

}  // namespace

// A table already in the list is reused and reopened when closed; a failed reopen gives null
// rather than an exception.
TwwTable* dialogs::OpenLookupTable(TDataSet& dataSet, const controls::LookupFieldEntry& entry,
                                   std::vector<std::unique_ptr<TDataSet>>& lookupTables) {
    if (TTable* found = FindLookupTable(lookupTables, entry)) {
        auto* table = static_cast<TwwTable*>(found);
        // The comma operator runs Open and then yields true, so only a thrown conversion or
        // database error makes this fail.
        if (!table->Active() && !Searched([&] { return table->Open(), true; })) return nullptr;
        return table;
    }
    // The connection reaches the dataset's own database only.
    auto* main = dynamic_cast<TCustomADODataSet*>(&dataSet);
    // Database names are compared case-insensitively; a dataset that is not an ADO dataset, or has
    // no connection, gets no table.
    if (!main || !main->Connection() || DatabaseNameOf(dataSet).toLower() != entry.DatabaseName.toLower())
        return nullptr;
    auto table = std::make_unique<TwwTable>();
    table->Name = entry.OpenedTableName();
    table->DatabaseName = entry.DatabaseName;
    // Only a TDBDataSet passes on its SQL-based flag; otherwise the table keeps its own.
    if (const auto* desktop = dynamic_cast<const TDBDataSet*>(main)) table->SQLBased = desktop->IsSQLBased();
    table->SetConnection(main->Connection());
    table->SetTableName(entry.OpenedTableName());
    table->ReadOnly = true;
    const bool opened = Searched([&] {
        if (entry.IndexFields.isEmpty()) {
            table->SetIndexName(entry.IndexName);
        } else {
            const QString index = table->FindIndexForFields(entry.IndexFields.join(u';'));
            // A "?" result sets no index, so the table opens on its default order.
            if (index != u"?") table->SetIndexName(index);
        }
        table->Open();
        return true;
    });
    // On failure the new table is destroyed here and never enters the list.
    if (!opened) return nullptr;
    table->ServedLinks = entry.Links;
    // The list takes ownership; the returned pointer stays valid while the list holds the table.
    lookupTables.push_back(std::move(table));
    return static_cast<TwwTable*>(lookupTables.back().get());
}

void CalcLookupFields(TDataSet& dataSet, TStrings& lookupFields, TStrings& lookupLinks,
                      std::vector<std::unique_ptr<TDataSet>>& lookupTables) {
    // Clears every library table's positioned flag, so each table is searched at most once per
    // calculated record. Lookup fields sharing a table reuse that one result.
    for (const auto& table : lookupTables)
        if (controls::LibraryTable* library = controls::AsLibraryTable(table.get())) library->LookupPositioned = false;
    for (int line = 0; line < lookupFields.Count(); ++line) {
        controls::LookupFieldEntry entry;
        // Lines that do not parse as entries are skipped.
        if (!GetLookupFieldEntry(lookupFields, &lookupLinks, line, entry)) continue;
        TField* lookupField = dataSet.FindField(entry.FieldName);
        if (!lookupField) continue;
        TwwTable* table = dialogs::OpenLookupTable(dataSet, entry, lookupTables);
        if (!table) continue;
        // Returns rather than continues, so the lookup fields on later lines are not filled for
        // this record.
        if (MissingMainField(dataSet, entry)) return;
        if (!table->LookupPositioned) {
            // The flag is set only for the duration of the key search.
            table->LookupLinkSearch = true;
            table->LookupFound = Searched([&] { return FindKeyByLinks(*table, dataSet, entry.LinkParts); });
            table->LookupLinkSearch = false;
            table->LookupPositioned = true;
        }
        // Blob results are copied with AsString, all others with their edit text; no table or no
        // record clears the field.
        const TField* result = table->LookupFound ? table->FindField(entry.ResultField) : nullptr;
        if (!result) lookupField->Clear();
        else
            lookupField->SetAsString(dynamic_cast<const TBlobField*>(result) ? result->AsString() : result->EditText());
    }
}

bool FindKeyByLinks(TwwTable& lookupTable, TDataSet& dataSet, const QStringList& linkParts) {
    // The pair count rounds down, so an odd last part is dropped.
    const int pairs = int(linkParts.size()) / 2;
    QVariantList values;
    // More than six pairs, a closed table or any blank link value gives false without searching.
    if (pairs < 1 || pairs > kMaxLinkPairs || !lookupTable.Active() || !LinkValues(dataSet, linkParts, {}, values))
        return false;
    // Without index fields only the first pair is used: the first lookup field is located with the
    // first value.
    if (lookupTable.IndexFieldCount() == 0) return lookupTable.Locate(linkParts[1], values.first());
    return TableFindKey(lookupTable, values);
}

bool FindLookupRecord(TDataSet& dataSet, TDataSet& lookupDataSet, const QStringList& linkParts,
                      const dialogs::LookupValueGetter& getter) {
    const int pairs = int(linkParts.size()) / 2;
    QVariantList values;
    // No six-pair limit applies here; it is checked below only for library tables.
    if (pairs < 1 || !lookupDataSet.Active() || !LinkValues(dataSet, linkParts, getter, values)) return false;
    if (auto* table = dynamic_cast<TwwTable*>(&lookupDataSet)) {
        if (pairs > kMaxLinkPairs) return false;
        return Searched([&] { return TableFindKey(*table, values); });
    }
    // Every pair, not the first alone: a key of several fields names one record only with all of them.
    return Searched([&] {
        // A single value is passed as itself and several values as one list variant, matching the
        // ';'-joined field names.
        return lookupDataSet.Locate(LookupSideFields(linkParts),
                                    values.size() == 1 ? values.first() : QVariant(values));
    });
}

TField* FindLookupResultField(TDataSet& dataSet, TField& field, const dialogs::LookupValueGetter& getter) {
    // A nested call made while a lookup is in progress returns null at once instead of recursing.
    if (findingLookup) return nullptr;
    findingLookup = true;
    // The guard clears the flag on every return path and also when an exception is thrown.
    struct Done {
        ~Done() { findingLookup = false; }
    } done;
    // Calculated fields are taken as the library's own lookup fields, described by the dataset's
    // LookupFields entries.
    if (field.Calculated()) {
        controls::LookupFieldEntry entry;
        auto* tables = GetLookupTablesList(dataSet);
        if (!tables || !GetLookupFieldEntry(&dataSet, field.FieldName(), entry)) return nullptr;
        TwwTable* table = dialogs::OpenLookupTable(dataSet, entry, *tables);
        if (!table || !FindLookupRecord(dataSet, *table, entry.LinkParts, getter)) return nullptr;
        return table->FindField(entry.ResultField);
    }
    if (field.Lookup() && field.LookupDataSet) {
        const QStringList keys = field.KeyFields.split(u';', Qt::SkipEmptyParts);
        const QStringList lookupKeys = field.LookupKeyFields.split(u';', Qt::SkipEmptyParts);
        QStringList linkParts;
        // Keys pair up by position, and any extra names in the longer list are ignored. For
        // example, "A;B" against "X" yields the single pair A,X.
        for (int i = 0; i < keys.size() && i < lookupKeys.size(); ++i)
            linkParts << keys[i].trimmed() << lookupKeys[i].trimmed();
        if (!FindLookupRecord(dataSet, *field.LookupDataSet, linkParts, getter)) return nullptr;
        return field.LookupDataSet->FindField(field.LookupResultField);
    }
    return nullptr;
}

bool MatchLookupLinks(TDataSet& dataSet, TwwTable& lookupTable, const QString& fieldName, QString& mainFieldName) {
    // Stale entries are removed first, so the search below sees only current lines.
    RemoveStaleFieldEntries(dataSet, GetLookupFieldsProp(&dataSet), GetLookupLinksProp(&dataSet),
                            GetControlTypeProp(&dataSet));
    const TStrings* lookupFields = GetLookupFieldsProp(&dataSet);
    if (!lookupFields) return false;
    // Compares names up to their first dot, in ASCII upper case. For example, "customer.db" and
    // "Customer" both become "CUSTOMER".
    const auto bare = [](const QString& name) { return controls::AsciiUpper(name.section(u'.', 0, 0)); };
    controls::LookupFieldEntry entry;
    bool matched = false;
    // Stops at the first matching line, leaving that line's values in entry.
    for (int line = 0; line < lookupFields->Count() && !matched; ++line)
        matched = GetLookupFieldEntry(&dataSet, line, entry) &&
                  controls::AsciiUpper(entry.FieldName) == controls::AsciiUpper(fieldName) &&
                  bare(entry.TableName) == bare(lookupTable.TableName());
    if (!matched) return false;
    if (entry.IndexFields.isEmpty()) {
        // The index is changed only when it differs, ignoring case.
        if (entry.IndexName.compare(lookupTable.IndexName(), Qt::CaseInsensitive) != 0)
            lookupTable.SetIndexName(entry.IndexName);
    } else {
        // IndexIgnoresMaster is on only while the index is chosen, and is reset both on success
        // and before an exception is rethrown.
        lookupTable.IndexIgnoresMaster = true;
        try {
            lookupTable.SelectIndexForFields(entry.IndexFields.join(u';'));
        } catch (...) {
            lookupTable.IndexIgnoresMaster = false;
            throw;
        }
        lookupTable.IndexIgnoresMaster = false;
    }
    if (MissingMainField(dataSet, entry)) return false;
    // Empty when the entry lists no main fields.
    mainFieldName = entry.MainFields().value(0);
    return Searched([&] { return FindKeyByLinks(lookupTable, dataSet, entry.LinkParts); });
}
