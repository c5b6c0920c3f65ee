// The data source: state tracking and the fan-out of dataset events to the data links.
#include "platform/db/DataSource.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"

#include <algorithm>

// The links are detached through a copy of the list, so the loop does not depend on links_ staying
// unchanged while each link is told. The dataset is released only after that, so the links have
// already gone when the state falls to inactive.
TDataSource::~TDataSource() {
    for (TDataLink* link : std::vector<TDataLink*>(links_)) link->SetDataSource(nullptr);
    SetDataSet(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet_ == dataSet) return;
    if (dataSet_) {
        dataSet_->RemoveDataSource(this);
        // The links see the old dataset go before the new one comes, as if it had closed.
        dataSet_ = nullptr;
        UpdateState();
    }
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->AddDataSource(this);
    UpdateState();
}

void TDataSource::SetEnabled(bool enabled) {
    enabled_ = enabled;
    UpdateState();
}

void TDataSource::Edit() {
    // state_ can be dsBrowse only while a dataset is attached, because UpdateState answers
    // dsInactive without one, so dataSet_ is not null here.
    if (AutoEdit && state_ == dsBrowse) dataSet_->Edit();
}

void TDataSource::AddDataLink(TDataLink* link) {
    links_.push_back(link);
    link->UpdateState();
}

void TDataSource::RemoveDataLink(TDataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void TDataSource::UpdateState() {
    // The dataset's state counts only while one is attached and the source is enabled. Otherwise
    // the state is dsInactive, so disabling the source looks to the links like the dataset
    // closing.
    const TDataSetState state = dataSet_ && enabled_ ? dataSet_->State() : dsInactive;
    if (state == state_) return;
    // This is true only when the state crosses between inactive and any active state. For example,
    // dsInactive to dsBrowse counts, but dsBrowse to dsEdit does not, so OnDataChange with no
    // field fires only on becoming active.
    const bool activeChanged = (state == dsInactive) != (state_ == dsInactive);
    state_ = state;
    for (TDataLink* link : std::vector<TDataLink*>(links_)) link->UpdateState();
    if (OnStateChange) OnStateChange(*this);
    if (activeChanged && state_ != dsInactive && OnDataChange) OnDataChange(*this, nullptr);
}

void TDataSource::DataEvent(TDataEvent event, void* info) {
    // deUpdateState passes even while inactive, since it is how an inactive source learns that it
    // should become active. Every other event is dropped while inactive.
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (state_ == dsInactive) return;
    for (TDataLink* link : std::vector<TDataLink*>(links_)) link->DataEvent(event, info);
    switch (event) {
        case deFieldChange:
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            // Only deFieldChange hands info on, as the changed field; the other events give
            // OnDataChange a null field.
            if (OnDataChange) OnDataChange(*this, event == deFieldChange ? static_cast<TField*>(info) : nullptr);
            break;
        case deUpdateRecord:
            if (OnUpdateData) OnUpdateData(*this);
            break;
        default: break;
    }
}
