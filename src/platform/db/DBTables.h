// The desktop-database datasets: TBDEDataSet and TDBDataSet over an engine cursor that keeps record filters,
// TTable with index definitions, ranges and key searches, TQuery and TStoredProc.
#pragma once

#include "platform/db/ADODataSet.h"
#include "platform/db/DesktopEngine.h"

#include <QVariantList>
#include <memory>
#include <optional>

class TDataLink;
class TField;

class TBDEDataSet : public TCustomADODataSet {
public:
    TBDEDataSet();
    ~TBDEDataSet() override;

    // The engine cursor of the open dataset (also while it opens); null when closed.
    db::desktop::EngineCursor* Handle() const { return handle_.get(); }
    // Reads the rows again through the cursor's filters, staying on the current record where it still shows.
    void UpdateCursorPosAndResync();

protected:
    // Makes the engine cursor at open.
    virtual std::unique_ptr<db::desktop::EngineCursor> CreateHandle() = 0;
    // Runs once the cursor exists, before the first rows are read.
    virtual void PrepareCursor() {}
    // The Jet SELECT the rows come from and its :Name values.
    virtual QString SelectText(QVariantHash& binds) const;
    std::shared_ptr<db::Cursor> CreateCursor() override;
    void CursorClosed() override;
    QString SelectSql() const override;
    // Whether rows read for this dataset may be written back.
    virtual bool CanModifyRows() const;
    // Told when the engine has read the rows through the record callbacks.
    virtual void RecordsRead() {}

private:
    std::unique_ptr<db::desktop::EngineCursor> handle_;
};

class TDBDataSet : public TBDEDataSet {
public:
    // The name the dataset's database goes by; the connection reaches it. Lists of the control library name
    // databases by it.
    QString DatabaseName;
    // The database is an SQL server (ranges and key searches then go to the server).
    bool IsSQLBased() const { return SQLBased; }
    bool SQLBased = false;
};

enum TTableType { ttDefault, ttParadox, ttDBase, ttFoxPro, ttASCII };

enum TIndexOption { ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8, ixExpression = 16 };

struct TIndexDef {
    QString Name;
    // ";"-separated.
    QString Fields;
    int Options = 0;
};

class TIndexDefs {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const TIndexDef& Items(int index) const { return items_.at(size_t(index)); }
    const TIndexDef& operator[](int index) const { return Items(index); }
    void Add(const QString& name, const QString& fields, int options) { items_.push_back({name, fields, options}); }
    void Clear() { items_.clear(); }
    // The definition named so, without regard to case; null when none.
    const TIndexDef* Find(const QString& name) const;

private:
    std::vector<TIndexDef> items_;
};

class TTable : public TDBDataSet {
public:
    TTable();
    ~TTable() override;
    const QString& TableName() const { return tableName_; }
    virtual void SetTableName(const QString& name);
    TTableType TableType = ttDefault;
    bool ReadOnly = false;
    bool CanModify() const override;

    // The index the rows are ordered by: a named index of the table, or ";"-separated field names; setting one
    // clears the other, and an open table reads its rows again in the new order, staying on the record.
    const QString& IndexName() const { return indexName_; }
    void SetIndexName(const QString& name);
    const QString& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const QString& names);
    TIndexDefs IndexDefs;
    // Reads the index definitions from the engine.
    void UpdateIndexDefs();
    // The fields of the current index (the primary key without a named index); empty when it has none.
    int IndexFieldCount() const;
    TField* IndexFields(int index) const;
    QStringList IndexFieldList() const;
    // The type and size of a field by name (without case): the dataset's field, or while the table opens the
    // column of its cursor's table; none for a name that is neither.
    std::optional<db::ColumnDesc> FieldDesc(const QString& name) const;

    // A detail table shows the rows whose leading index fields equal the master's MasterFields.
    TDataSource* MasterSource() const { return masterSource_; }
    void SetMasterSource(TDataSource* source);
    QString MasterFields;

    // Ranges over the current index: rows whose key lies between the start and the end key (both included); a
    // key holds values for the leading index fields, and fields without one are not bounded.
    void SetRangeStartValues(const QVariantList& values);
    void SetRangeEndValues(const QVariantList& values);
    // Clears the end key: the range then has no upper bound.
    void ClearRangeEnd();
    // An end key was set since it was last cleared.
    bool RangeEndEdited() const { return rangeEndEdited_; }
    void ApplyRange();
    void SetRange(const QVariantList& start, const QVariantList& end);
    // Also on a closed table, which then opens without the range.
    void CancelRange();

    // Moves to the first record whose leading index fields equal the values; false (not moved) when none.
    bool FindKey(const QVariantList& values);

protected:
    std::unique_ptr<db::desktop::EngineCursor> CreateHandle() override;
    QString SelectText(QVariantHash& binds) const override;
    bool CanModifyRows() const override;
    void CursorClosed() override;
    // The name alone, while the cursor opens or closes.
    void StoreTableName(const QString& name) { tableName_ = name; }

private:
    QString KeyCondition(const QVariantList& key, bool lower, QVariantHash& binds, const QString& prefix) const;
    void Reread();

    QString tableName_;
    QString indexName_;
    QString indexFieldNames_;
    TDataSource* masterSource_ = nullptr;
    std::unique_ptr<TDataLink> masterLink_;
    QVariantList rangeStart_, rangeEnd_;
    QVariantList appliedStart_, appliedEnd_;
    bool rangeEndEdited_ = false;
    bool rangeApplied_ = false;
};

class TQuery : public TDBDataSet {
public:
    TQuery();
    TStringList SQL;
    TParameters Params;
    // The answer can be edited when it comes from one table.
    bool RequestLive = false;
    bool CanModify() const override;
    void ExecSQL();

protected:
    std::unique_ptr<db::desktop::EngineCursor> CreateHandle() override;
    QString SelectText(QVariantHash& binds) const override;
    bool CanModifyRows() const override;
};

class TStoredProc : public TDBDataSet {
public:
    QString StoredProcName;
    TParameters Params;

protected:
    // The engine keeps no stored procedures: opening one raises, naming it and the missing capability.
    std::unique_ptr<db::desktop::EngineCursor> CreateHandle() override;
};
