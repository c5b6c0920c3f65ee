// What the edits and the grid ask of the control library's own datasets, which live in the dialogs library
// above them: the record-filter options and field values of every one, and the key search, lookup-link match
// and index choice of the table dataset.
#pragma once

#include "platform/db/Cursor.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

class TBDEDataSet;
class TDataSet;
class TField;
class TParameter;
class TStrings;
class TIndexDefs;
class TTable;

namespace controls {
struct LookupFieldEntry;
}

enum TwwOnFilterOption { ofoEnabled = 1, ofoShowHourGlass = 2, ofoCancelOnEscape = 4 };
// A set of TwwOnFilterOption bits.
using TwwOnFilterOptions = int;

namespace controls {

// TwwTable, TwwQuery, TwwQBE and TwwStoredProc.
class LibraryDataSet {
public:
    virtual ~LibraryDataSet() = default;
    virtual TwwOnFilterOptions OnFilterOptions() const = 0;
    virtual void SetOnFilterOptions(TwwOnFilterOptions options) = 0;
    // The value of a field of the record the dataset's OnFilter is testing (of the current record outside
    // it); it belongs to the dataset. Raises "Field '%s' not found".
    virtual TParameter& GetFilterFieldValue(const QString& fieldName) = 0;
    // The lookup tables the dataset opened for its lookup fields; freed when its cursor closes.
    std::vector<std::unique_ptr<TDataSet>> LookupTables;
};

// TwwTable.
class LibraryTable {
public:
    virtual ~LibraryTable() = default;
    // Set by library code around its own calls: choose an index without the master prefix; a key search made
    // for a lookup link; searches in progress.
    bool IndexIgnoresMaster = false;
    bool LookupLinkSearch = false;
    int FindRecordCount = 0;
    // As another dataset's lookup table: the LookupLinks line it serves, and whether the calculation under way
    // has positioned it, with the outcome.
    QString ServedLinks;
    bool LookupPositioned = false;
    bool LookupFound = false;

    virtual bool SelectIndexForFields(const QString& fieldNames) = 0;
    virtual bool SelectIndexForSelected(const TStrings& selected) = 0;
    // An SQL or QBE text stands in for the table.
    virtual bool HasQuery() const = 0;
    // TableFindKey on the current index.
    virtual bool FindKeyValues(const QVariantList& keyValues) = 0;
    // TableIncrementalFind on the current index.
    virtual bool IncrementalFind(const QString& text, int indexField) = 0;
    // TableLocateValue: the first record whose field matches the text (or begins with it).
    virtual bool LocateValue(const QString& fieldName, const QString& text, bool caseSensitive, bool partial) = 0;
    // MatchLookupLinks: positions this table on the record the dataset's lookup field fieldName links to.
    virtual bool MatchLinks(TDataSet& dataSet, const QString& fieldName, QString& mainFieldName) = 0;
};

// Null for any other dataset (and for none).
LibraryDataSet* AsLibraryDataSet(TDataSet* dataSet);
LibraryTable* AsLibraryTable(TDataSet* dataSet);

}  // namespace controls

// The dataset's OnFilterOptions; for a dataset without them, [ofoEnabled] while it is Filtered, else empty.
TwwOnFilterOptions GetOnFilterOptionsProp(TDataSet& dataSet);
// Adds or removes ofoEnabled in the dataset's OnFilterOptions; nothing for a dataset without them.
void SetFilterOptionsEnabled(TDataSet& dataSet, bool enabled);
// The lookup tables of a library dataset; null for any other dataset.
std::vector<std::unique_ptr<TDataSet>>* GetLookupTablesList(TDataSet& dataSet);

// The name a dataset's database goes by: a desktop dataset's DatabaseName, else its published "DatabaseName".
QString DatabaseNameOf(TDataSet& dataSet);
// Whether a lookup table was opened for the entry: the same database and table name, serving the same links
// (all compared without regard to case).
bool ServesLookupEntry(TDataSet& table, const controls::LookupFieldEntry& entry);
// The one among the lookup tables; null when none.
TTable* FindLookupTable(const std::vector<std::unique_ptr<TDataSet>>& tables, const controls::LookupFieldEntry& entry);
// For a lookup field of a library dataset: the result field of the open lookup table that serves it, the table
// put on the record whose key is the first link's main field. True when that record was found.
bool GetCalcLookupField(const TField& field, TField*& resultField);

// The field's value into the parameter, which takes the field's type: texts of at most 32,767 characters,
// whole numbers, Booleans, floats, BCD values to four decimals, dates as whole days, times as a fraction of a
// day, date-times. No field gives an empty text; a null value stays null.
void CopyFieldToParam(const TField* field, TParameter& param);
// The text of a blob field in a record the engine is reading (the current record without one), at most length
// characters and the library's FilterMemoSize. Raises the engine's errors.
QString ReadBlobText(TBDEDataSet& dataSet, const db::Row* record, const TField& field, int length);

// The name of an index of one kind (case-sensitive or not) whose fields are the ";"-separated names, or begin
// with them followed by ";" (exact before prefix, names without case); "?" when none.
QString IndexForFields(const TIndexDefs& indexes, const QString& fieldNames, bool caseSensitive);
// Switches the table to the index for the fields, a case-sensitive one before a case-insensitive one; no change
// when there is none.
void SetTableIndexForFields(TTable& table, const QString& fieldNames);
