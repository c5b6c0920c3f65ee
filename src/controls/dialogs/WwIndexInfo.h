// What the search controls ask of a dataset's sort order, whatever its class: the library's and the framework's
// tables keep index definitions, client-side ADO tables sort by IndexFieldNames.
#pragma once

#include <QString>

class TDataSet;
class TIndexDefs;

// The dataset's index definitions; null when it keeps none.
TIndexDefs* IndexDefsOf(TDataSet& dataSet);
// Reads them again from the engine (a library table with a query keeps what it has).
void UpdateIndexDefsOf(TDataSet& dataSet);
QString IndexNameOf(const TDataSet& dataSet);
void SetIndexNameOf(TDataSet& dataSet, const QString& name);
QString IndexFieldNamesOf(const TDataSet& dataSet);
void SetIndexFieldNamesOf(TDataSet& dataSet, const QString& names);
// A TwwTable showing an SQL or QBE text in place of a table.
bool IsTableWithQuery(const TDataSet* dataSet);
// Of the class "TClientDataSet" or one derived from it.
bool IsClientDataSet(const TDataSet& dataSet);
