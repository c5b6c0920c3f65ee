// The values typed into a task row, kept across a save that failed so that they can be saved again.
#pragma once

#include <QVariantList>

class TDataSet;

namespace data {

struct TaskEntry {
    // A new row, not yet stored.
    bool Inserting = false;
    // The row's values in field order.
    QVariantList Values;

    // The pending row of the task dataset.
    static TaskEntry Take(const TDataSet& tasks);
    // The task's id as typed: 0 while it is new.
    int TaskId(const TDataSet& tasks) const;
    // Makes the dataset's current row pending again (a new row when it was one, or when the task is no longer
    // there), holding the typed values.
    void PutBack(TDataSet& tasks, bool found) const;
};

}  // namespace data
