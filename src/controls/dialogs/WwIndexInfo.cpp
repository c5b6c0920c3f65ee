// Index information of the datasets the search controls meet.
#include "controls/dialogs/WwIndexInfo.h"

#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwWindows.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DBTables.h"

// Only a TTable (or a class derived from it) has IndexDefs to hand out; for ADO tables and client
// datasets the result is null, so callers must check it before using it.
TIndexDefs* IndexDefsOf(TDataSet& dataSet) {
    auto* table = dynamic_cast<TTable*>(&dataSet);
    return table ? &table->IndexDefs : nullptr;
}

void UpdateIndexDefsOf(TDataSet& dataSet) {
    // A TwwTable that shows a query text keeps the index definitions it already has.
    if (IsTableWithQuery(&dataSet)) return;
    // TwwTable is tested before plain TTable so that it takes RefreshIndexDefs; any other TTable
    // takes UpdateIndexDefs, and other datasets are left untouched.
    if (auto* table = dynamic_cast<TwwTable*>(&dataSet)) table->RefreshIndexDefs();
    else if (auto* plain = dynamic_cast<TTable*>(&dataSet)) plain->UpdateIndexDefs();
}

QString IndexNameOf(const TDataSet& dataSet) {
    // A TTable is tried before a TADOTable; any other dataset gives an empty name.
    if (const auto* table = dynamic_cast<const TTable*>(&dataSet)) return table->IndexName();
    if (const auto* ado = dynamic_cast<const TADOTable*>(&dataSet)) return ado->IndexName;
    return {};
}

void SetIndexNameOf(TDataSet& dataSet, const QString& name) {
    // Only a TTable takes the name; for any other dataset the call does nothing.
    if (auto* table = dynamic_cast<TTable*>(&dataSet)) table->SetIndexName(name);
}

QString IndexFieldNamesOf(const TDataSet& dataSet) {
    if (const auto* table = dynamic_cast<const TTable*>(&dataSet)) return table->IndexFieldNames();
    if (const auto* ado = dynamic_cast<const TADOTable*>(&dataSet)) return ado->IndexFieldNames;
    return {};
}

void SetIndexFieldNamesOf(TDataSet& dataSet, const QString& names) {
    if (auto* table = dynamic_cast<TTable*>(&dataSet)) {
        table->SetIndexFieldNames(names);
    } else if (auto* ado = dynamic_cast<TADOTable*>(&dataSet)) {
        // The order is taken when the rows are read: read them again and stay on the record.
        ado->IndexFieldNames = names;
        // An inactive ADO table only stores the names, because there are no rows to read again.
        if (!ado->Active()) return;
        // The bookmark is taken before Requery; if that record is gone afterwards, the cursor
        // stays wherever Requery left it.
        const TBookmark bookmark = ado->GetBookmark();
        ado->Requery();
        if (ado->BookmarkValid(bookmark)) ado->GotoBookmark(bookmark);
    }
}

bool IsTableWithQuery(const TDataSet* dataSet) {
    const auto* table = dynamic_cast<const TwwTable*>(dataSet);
    // A null pointer or any dataset other than a TwwTable gives false.
    return table && table->Query.Count() > 0;
}

bool IsClientDataSet(const TDataSet& dataSet) {
    return InheritsFromClassName(dynamic_cast<const QObject*>(&dataSet), QStringLiteral("TClientDataSet"));
}
