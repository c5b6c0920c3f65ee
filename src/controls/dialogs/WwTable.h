// TwwTable: the control library's table dataset: per-field lists, a text filter the engine evaluates, an
// OnFilter event per record, index choice by field names, key searches with server ranges, and an SQL or QBE
// text in place of the table name.
#pragma once

#include "controls/dialogs/WwDataSet.h"
#include "controls/edit/WwLocate.h"
#include "platform/rtl/StringList.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class TwwTable : public TwwDataSet<TTable, TwwTable> {
    Q_OBJECT

public:
    using TwwTableFilterEvent = FilterEvent;

    explicit TwwTable(QObject* owner = nullptr);
    ~TwwTable() override;

    // The filter, one condition per line; a change on an open table installs it at once.
    TStringList wwFilter;
    // An SQL or QBE text used instead of TableName; a text clears TableName, the index and the master link.
    TStringList Query;
    // A name clears Query.
    void SetTableName(const QString& name) override;
    bool SyncSQLByRange = false;
    bool NarrowSearch = false;
    quint16 NarrowSearchUpperChar = 255;
    bool ValidateWithMask = true;

    // Set by library code around its own calls: choose an index without the master prefix; a key search made
    // for a lookup link; searches in progress.
    bool IndexIgnoresMaster = false;
    bool LookupLinkSearch = false;
    int FindRecordCount = 0;
    // Flags of other objects set to true when this table is destroyed, and the table's destroy notification.
    void RegisterDestroyFlag(bool* flag) { destroyFlags_.push_back(flag); }
    std::function<void(TwwTable&)> OnDestroyNotify;

    // "SQL" or "QBE", decided when a Query cursor opens.
    const QString& QueryType() const { return queryType_; }
    bool IsDBaseTable() const;
    bool IsParadoxTable() const;
    // The wwFilter lines joined: the first as it stands, every further one as " AND (" + line + ")".
    QString CombinedFilterText() const;

    // Re-reads the index definitions when there are none or they are the default-named ones.
    void RefreshIndexDefs();
    // An index for the ";"-separated fields (exact before prefix, case-insensitive before case-sensitive);
    // "?" when none.
    QString FindIndexForFields(const QString& fieldNames);
    QString FindIndexForFieldsCase(const QString& fieldNames, bool caseSensitive);
    bool SelectIndexForFields(const QString& fieldNames);
    bool SelectIndexForSelected(const TStrings& selected);
    QString FirstIndexFieldName();
    void SwitchToIndexByName(const QString& indexName);

    bool IncrementalFind(const QString& text, int indexFieldPosition);
    void ApplyRangeFromKey(const QVariantList& keyValues);
    void ResetRange();
    QString GetPdxPictureMask(const QString& fieldName);

    bool IsSequenced() const override;

protected:
    std::unique_ptr<db::desktop::EngineCursor> CreateHandle() override;
    void PrepareCursor() override;
    void CursorClosed() override;
    bool ValidatesWithMask() const override { return ValidateWithMask; }

private:
    std::unique_ptr<db::desktop::EngineCursor> CreateQueryCursor();
    void LoadTableMasks();

    db::desktop::FilterHandle expressionHandle_ = 0;
    bool settingQuery_ = false;
    QString queryType_;
    TStringList tableMasks_;
    bool masksPending_ = true;
    std::vector<bool*> destroyFlags_;
};

// The ";"-separated fields of the index named exactly so; with no name, of the first index named "" or
// "PrimaryKey"; empty when none.
QString IndexFieldsByName(TwwTable& table, const QString& indexName);
// FindKey on the table's index that answers at once when the current record matches, and works by ranges on
// an SQL server with SyncSQLByRange.
bool TableFindKey(TwwTable& table, const QVariantList& keyValues);
// LocateFieldValue with the table's find-record counter raised.
bool TableLocateValue(TDataSet& dataSet, const QString& fieldName, const QString& text, bool caseSensitive,
                      TwwLocateMatchType matchType);
// The table's range set from the same-named fields of another dataset, from their values onwards.
void SyncRangeFromDataSet(TwwTable& table, TDataSet& other);
