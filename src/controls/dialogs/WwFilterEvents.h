// What the library's datasets share for their OnFilter event: the options, the engine's record callback with
// its guard, hourglass and Escape test, and the field values handed to filter handlers.
#pragma once

#include "controls/edit/WwLibraryDataSets.h"
#include "platform/db/DBTables.h"
#include "platform/db/Parameters.h"

#include <functional>

using TwwInvalidValueEvent = std::function<void(TDataSet& DataSet, TField& Field)>;

// Removes an Escape key press waiting for the application and answers whether there was one; the library's
// datasets ask it while filtering so that a long filter can be cancelled.
bool CheckFilterEscape(TDataSet& dataSet);

namespace dialogs {

class FilterEvents {
public:
    explicit FilterEvents(TBDEDataSet& dataSet) : dataSet_(dataSet) {}

    TwwOnFilterOptions Options() const { return options_; }
    // Stores the options; switching ofoEnabled off on an open dataset with a handler reads the rows unfiltered.
    void SetOptions(TwwOnFilterOptions options, bool hasHandler);
    // The callback engine filter of the dataset.
    db::desktop::FilterHandle& Handle() { return handle_; }
    // Installs the record callback, or removes it with none; false when the engine refused it.
    bool Install(db::desktop::RecordCallback callback);

    // The engine's record callback: runs the handler (which sets accept) unless the dataset is going, the
    // handler is already running or filtering is off; escaped is told when an Escape press switched it off.
    int Test(const db::Row& record, const std::function<void(bool&)>& handler, const std::function<void()>& escaped);
    // An OnFilter handler is running.
    bool Running() const { return running_; }
    // The arrow cursor back once the records are read, when filtering showed the hourglass.
    void RestoreCursor();

    // The value of a field of the record under test, for OnFilter handlers; raises "Field '%s' not found".
    TParameter& FieldValue(const QString& fieldName);

    // Set while the dataset is destroyed: every record is kept.
    bool destroying = false;

private:
    TBDEDataSet& dataSet_;
    TwwOnFilterOptions options_ = ofoEnabled | ofoShowHourGlass;
    db::desktop::FilterHandle handle_ = 0;
    const db::Row* record_ = nullptr;
    bool running_ = false;
    bool hourGlass_ = false;
    int calls_ = 0;
    TParameter param_;
};

// The record callback of every library dataset: client data is the dataset (as the TBDEDataSet it was
// installed on), which answers through its FilterRecord operation.
template <class DataSet>
int RecordFilterCallback(void* clientData, const db::Row& record, int) {
    return static_cast<DataSet*>(static_cast<TBDEDataSet*>(clientData))->FilterRecord(record);
}

}  // namespace dialogs
