// The grid's data link: the field map's growth and the dataset's notifications handed to the grid.
#include "controls/grid/WwGridDataLink.h"

#include "controls/grid/WwDBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/GridTypes.h"

#include <algorithm>

namespace {

// First capacity of the field map. Each later growth doubles the capacity up to kMaxMapSize, so it
// runs 8, 16, 32 and so on until it reaches the cap.
constexpr int kFirstMapSize = 8;

}  // namespace

TwwGridDataLink::TwwGridDataLink(TwwCustomDBGrid* grid) : grid_(grid) {}

TwwGridDataLink::~TwwGridDataLink() { ClearFieldMap(); }

// Appends the dataset index of the named field and grows the buffer when it is full. It returns
// false and leaves the map unchanged when there is no dataset or no such field. The cap is checked
// before the lookup, so a full map throws even for a name that does not exist.
bool TwwGridDataLink::AddMapping(const QString& fieldName) {
    if (mapCount_ >= kMaxMapSize)
        throw EInvalidGridOperation(QStringLiteral("Grid requested to display more than 256 columns"));
    TDataSet* dataSet = DataSet();
    TField* field = dataSet ? dataSet->FindField(fieldName) : nullptr;
    if (!field) return false;
    if (mapCount_ == mapSize_) {
        // Example: with mapSize_ 8 and 8 entries the new size is 16. The next line pins the size
        // to the cap when doubling would pass it.
        int size = mapSize_ == 0 ? kFirstMapSize : mapSize_ * 2;
        if (size > kMaxMapSize || size < mapCount_) size = kMaxMapSize;
        auto grown = std::make_unique<qint32[]>(size);
        // Only the mapCount_ entries in use are copied. On the first growth there are none.
        std::copy(fieldMap_.get(), fieldMap_.get() + mapCount_, grown.get());
        fieldMap_ = std::move(grown);
        mapSize_ = size;
    }
    // The map holds the field's index rather than the field, so GetMappedField resolves it again
    // against the dataset's current field list.
    fieldMap_[mapCount_++] = field->Index();
    return true;
}

void TwwGridDataLink::ClearFieldMap() {
    fieldMap_.reset();
    mapSize_ = 0;
    mapCount_ = 0;
}

// Returns null for an index outside the map, for a missing dataset, or for a stored index that is
// no longer below the dataset's field count.
TField* TwwGridDataLink::GetMappedField(int index) const {
    TDataSet* dataSet = DataSet();
    if (index < 0 || index >= mapCount_ || !dataSet) return nullptr;
    const int fieldIndex = fieldMap_[index];
    return fieldIndex >= 0 && fieldIndex < dataSet->FieldCount() ? dataSet->Fields()[fieldIndex] : nullptr;
}

bool TwwGridDataLink::DefaultFields() const {
    TDataSet* dataSet = DataSet();
    // With no dataset the fields count as default ones.
    return !dataSet || dataSet->DefaultFields();
}

void TwwGridDataLink::ActiveChanged() { grid_->LinkActive(Active()); }

void TwwGridDataLink::DataSetChanged() {
    grid_->DataChanged();
    // Once the grid has reloaded, no edit text is left pending for UpdateData to write.
    modified_ = false;
}

void TwwGridDataLink::DataSetScrolled(int distance) { grid_->Scroll(distance); }

void TwwGridDataLink::LayoutChanged() { grid_->RebuildLayout(); }

void TwwGridDataLink::EditingChanged() { grid_->LinkEditingChanged(); }

void TwwGridDataLink::FocusControl(TField*& field) {
    if (!field) return;
    grid_->SelectField(field);
    // The caller's field is cleared only when the grid both ended up with that field selected and
    // took the focus. Otherwise it stays set.
    if (grid_->GetSelectedField() == field && grid_->FocusGrid()) field = nullptr;
}

void TwwGridDataLink::RecordChanged(TField* field) {
    grid_->ActiveRecordChanged(field);
    // modified_ survives only a field change that arrives while UpdateData is writing the edit
    // text. Any other record change drops it.
    if (!(field && updateRunning_)) modified_ = false;
    TDataSet* dataSet = DataSet();
    if (field && dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert)) grid_->DoFieldChanged(field);
}

// updateRunning_ is set around WriteEditText so that the RecordChanged calls it causes keep
// modified_ as it is. The catch resets the flag before it rethrows, so a failed write does not
// leave it set.
void TwwGridDataLink::UpdateData() {
    updateRunning_ = true;
    try {
        if (modified_) grid_->WriteEditText();
        modified_ = false;
    } catch (...) {
        updateRunning_ = false;
        throw;
    }
    updateRunning_ = false;
}
