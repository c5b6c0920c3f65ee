// The rows of a desktop engine cursor: the store's rows that every active record callback keeps, with the
// engine's field types (texts are plain strings, currency is BCD with four decimal places).
#pragma once

#include "platform/db/DesktopEngine.h"

namespace db::desktop {

// A column as the engine types it: texts are strings, currency is BCD with four decimal places.
ColumnDesc EngineColumn(ColumnDesc column);

struct FilterCallback {
    RecordCallback callback;
    void* clientData;
};

class DesktopCursor : public Cursor {
public:
    // With callbacks, every row is read through them when the rows are first asked for (the dataset has bound
    // its fields by then, which the callbacks read); otherwise the rows pass through.
    DesktopCursor(std::shared_ptr<Cursor> rows, std::vector<FilterCallback> callbacks,
                  std::function<void()> recordsRead = {});

    QVector<ColumnDesc> Columns() const override { return columns_; }
    int Count() const override;
    const Row& Fetch(int index) override { return rows_->Fetch(Base(index)); }
    qint64 RowId(int index) override { return rows_->RowId(Base(index)); }
    int IndexOf(qint64 rowId) override;
    bool CanModify() const override { return rows_->CanModify(); }
    void Update(int index, const Row& original, const Row& values, const QVector<bool>& changed) override;
    void Insert(int index, const Row& values, const QVector<bool>& assigned) override;
    void Remove(int index) override;
    std::optional<std::vector<int>> LocateCandidates(const QVector<LocateTerm>& terms) override;
    std::optional<int> LocateFirst(const QVector<LocateTerm>& terms) override;

private:
    void Read() const;
    int Base(int index) const {
        Read();
        return filtered_ ? kept_[size_t(index)] : index;
    }
    // The position among the kept rows of a store row; -1 when it was skipped.
    int Position(int base) const;

    std::shared_ptr<Cursor> rows_;
    QVector<ColumnDesc> columns_;
    bool filtered_ = false;
    std::vector<FilterCallback> callbacks_;
    std::function<void()> recordsRead_;
    mutable bool read_ = false;
    // The store's indexes of the rows the callbacks kept, ascending.
    mutable std::vector<int> kept_;
};

}  // namespace db::desktop
