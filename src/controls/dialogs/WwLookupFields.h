// The library's own lookup fields: calculated fields of a library dataset whose values come from lookup tables,
// named by its LookupFields list and linked to its own fields by its LookupLinks list. The dataset opens each
// lookup table once (a TwwTable on its connection) and keeps it in its LookupTables until its cursor closes.
#pragma once

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TField;
class TStrings;
class TwwTable;

namespace controls {
struct LookupFieldEntry;
}

namespace dialogs {

// The value of one of the main dataset's fields by name: the record under test while filtering.
using LookupValueGetter = std::function<QVariant(const QString& mainFieldName)>;

// The entry's open lookup table among the dataset's, opened now when there is none (read-only, on the
// dataset's connection, which reaches the database its DatabaseName names); null when it cannot be opened.
TwwTable* OpenLookupTable(TDataSet& dataSet, const controls::LookupFieldEntry& entry,
                          std::vector<std::unique_ptr<TDataSet>>& lookupTables);

}  // namespace dialogs

// Run while the dataset calculates a record: each lookup field gets the text of its result field on the
// record its links find, or an empty text when none is found (a missing table, a blank link, a key that fits
// no record). A link naming a field the dataset lacks hides the lookup field and ends the calculation.
void CalcLookupFields(TDataSet& dataSet, TStrings& lookupFields, TStrings& lookupLinks,
                      std::vector<std::unique_ptr<TDataSet>>& lookupTables);
// Puts the lookup table on the record whose key is the dataset's link fields (link parts: main field, lookup
// field, ...): a key search on its index, or a locate of the first pair on a table without index fields.
// False when there is none; a blank link finds nothing.
bool FindKeyByLinks(TwwTable& lookupTable, TDataSet& dataSet, const QStringList& linkParts);
// The same with the main fields' values taken from the getter (the dataset's own fields without one): a key
// search on a library table, a locate of the link pairs on any other dataset.
bool FindLookupRecord(TDataSet& dataSet, TDataSet& lookupDataSet, const QStringList& linkParts,
                      const dialogs::LookupValueGetter& getter);
// The lookup dataset's result field on the record the field's lookup finds, for a library lookup field and for
// a framework lookup field (KeyFields with LookupKeyFields); null when none is found or the field is neither.
TField* FindLookupResultField(TDataSet& dataSet, TField& field, const dialogs::LookupValueGetter& getter);
// For the dataset's lookup field on this table: chooses the entry's index and puts the table on the linked
// record. False when the field has no entry for the table, a link field is missing (the lookup field is then
// hidden) or no record is linked; mainFieldName is the first link's main field.
bool MatchLookupLinks(TDataSet& dataSet, TwwTable& lookupTable, const QString& fieldName, QString& mainFieldName);
