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

class TwwTable : public TwwDataSet<TTable, TwwTable>, public controls::LibraryTable {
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
    bool SelectIndexForFields(const QString& fieldNames) override;
    bool SelectIndexForSelected(const TStrings& selected) override;
    QString FirstIndexFieldName();
    void SwitchToIndexByName(const QString& indexName);

    bool IncrementalFind(const QString& text, int indexFieldPosition) override;
    void ApplyRangeFromKey(const QVariantList& keyValues);
    void ResetRange();
    QString GetPdxPictureMask(const QString& fieldName);

    bool IsSequenced() const override;

    bool HasQuery() const override { return Query.Count() > 0; }
    bool FindKeyValues(const QVariantList& keyValues) override;
    bool LocateValue(const QString& fieldName, const QString& text, bool caseSensitive, bool partial) override;
    bool MatchLinks(TDataSet& dataSet, const QString& fieldName, QString& mainFieldName) override;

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
// The search while the user types: text is meant for index field number indexField of the current index, the
// fields before it keeping the current record's values. Narrows the table by a range (NarrowSearch), or on an
// SQL server by a range from the key (SyncSQLByRange), else moves to the first record from the key. True when
// the current record then matches the text.
bool TableIncrementalFind(TTable& table, const QString& text, int indexField);
// Makes the index current. A table on an SQL server that searches by ranges (a TwwTable with SyncSQLByRange,
// any other table always) reopens on the new index and keeps its record by a range from the record's values.
void SwitchTableIndex(TTable& table, const TIndexDef& index);
// LocateFieldValue with the table's find-record counter raised.
bool TableLocateValue(TDataSet& dataSet, const QString& fieldName, const QString& text, bool caseSensitive,
                      TwwLocateMatchType matchType);
// The table's range set from the same-named fields of another dataset, from their values onwards.
void SyncRangeFromDataSet(TwwTable& table, TDataSet& other);
