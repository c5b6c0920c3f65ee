// Keeping and putting back the typed values of a task row.
#include "data/bookings/TaskEntry.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace data {

// Records whether the row was new, then every field's value in field order.
TaskEntry TaskEntry::Take(const TDataSet& tasks) {
    TaskEntry entry;
    entry.Inserting = tasks.State() == dsInsert;
    for (int i = 0; i < tasks.FieldCount(); ++i) entry.Values << tasks.Fields()[i]->Value();
    return entry;
}

int TaskEntry::TaskId(const TDataSet& tasks) const {
    // Missing slots give an invalid value, which converts to 0.
    return Values.value(tasks.FieldByName(QStringLiteral("TaskId")).Index()).toInt();
}

void TaskEntry::PutBack(TDataSet& tasks, bool found) const {
    if (Inserting || !found) tasks.Insert();
    else tasks.Edit();
    // Bounded by both counts so a dataset with a different field count is not indexed past either
    // end; read-only fields keep what Insert or Edit gave them.
    for (int i = 0; i < tasks.FieldCount() && i < Values.size(); ++i) {
        TField& field = *tasks.Fields()[i];
        if (!field.ReadOnly()) field.SetValue(Values[i]);
    }
}

}  // namespace data
