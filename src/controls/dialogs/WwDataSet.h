// What every dataset of the control library adds to its desktop-database base: the per-field lists published
// for the library's controls, the lookup fields they compute from lookup tables, and the OnFilter event run by
// the engine for every record it reads.
#pragma once

#include "controls/dialogs/WwFilterEvents.h"
#include "controls/dialogs/WwLookupFields.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwLibraryDataSets.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/StringList.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Before a post: the first field whose text its picture mask rejects (and which is not read-only) gets the
// focus, onInvalidValue is told, and the post stops with the library's picture error and the field's name.
void ValidateFieldsWithMasks(TDataSet& dataSet, const TwwInvalidValueEvent& onInvalidValue);

// Base: the desktop-database class (TTable, TQuery, TDBDataSet, TStoredProc); Self: the library's dataset.
template <class Base, class Self>
class TwwDataSet : public QObject, public Base, public controls::LibraryDataSet {
public:
    using FilterEvent = std::function<void(Self& DataSet, bool& Accept)>;

    explicit TwwDataSet(QObject* owner) : QObject(owner), filterEvents_(*this) {
        this->setProperty("LookupFields", QVariant::fromValue<TStrings*>(&LookupFields));
        this->setProperty("LookupLinks", QVariant::fromValue<TStrings*>(&LookupLinks));
        this->setProperty("ControlType", QVariant::fromValue<TStrings*>(&ControlType));
        this->setProperty("PictureMasks", QVariant::fromValue<TStrings*>(&PictureMasks));
    }
    ~TwwDataSet() override { filterEvents_.destroying = true; }

    // LookupFields and LookupLinks name the calculated fields whose values come from lookup tables (the
    // tables are kept in LookupTables).
    TStringList LookupFields, LookupLinks, ControlType, PictureMasks;
    TwwInvalidValueEvent OnInvalidValue;

    const FilterEvent& OnFilter() const { return onFilter_; }
    // A cleared handler removes the record callback; one set on an open dataset installs it, with a warning
    // when the engine cannot filter this dataset. A closed dataset installs it when it opens.
    void SetOnFilter(FilterEvent handler) {
        onFilter_ = std::move(handler);
        const bool installed = filterEvents_.Install(onFilter_ ? dialogs::RecordFilterCallback<Self> : nullptr);
        if (!installed && onFilter_ && this->Active() && !LocalFilterWarning().isEmpty())
            MessageDlg(LocalFilterWarning(), mtWarning, {mbOK});
    }
    typename TDataSet::TDataSetNotifyEvent OnFilterEscape;
    TwwOnFilterOptions OnFilterOptions() const override { return filterEvents_.Options(); }
    void SetOnFilterOptions(TwwOnFilterOptions options) override { filterEvents_.SetOptions(options, bool(onFilter_)); }
    // The value of a field of the record OnFilter is testing; it belongs to the dataset.
    TParameter& GetFilterFieldValue(const QString& fieldName) override { return filterEvents_.FieldValue(fieldName); }

    bool IsSequenced() const override { return !onFilter_ && Base::IsSequenced(); }
    // The engine's record test.
    int FilterRecord(const db::Row& record) {
        return filterEvents_.Test(record,
                                  onFilter_ ? std::function<void(bool&)>([this](bool& accept) {
                                      onFilter_(static_cast<Self&>(*this), accept);
                                  })
                                            : nullptr,
                                  [this] {
                                      if (OnFilterEscape) OnFilterEscape(*this);
                                  });
    }

protected:
    // The warning shown when the engine refuses the record callback on the open dataset; empty for none.
    virtual QString LocalFilterWarning() const { return {}; }
    // Whether fields are checked against their picture masks before a post.
    virtual bool ValidatesWithMask() const { return false; }

    void DoBeforePost() override {
        Base::DoBeforePost();
        if (ValidatesWithMask()) ValidateFieldsWithMasks(*this, OnInvalidValue);
    }
    // The lookup fields before the handler, which may read them.
    void DoOnCalcFields() override {
        RemoveStaleFieldEntries(*this, &LookupFields, &LookupLinks, &ControlType);
        CalcLookupFields(*this, LookupFields, LookupLinks, LookupTables);
        Base::DoOnCalcFields();
    }

    // The record callback goes on each new cursor before its first rows are read.
    void PrepareCursor() override {
        Base::PrepareCursor();
        if (onFilter_) filterEvents_.Install(dialogs::RecordFilterCallback<Self>);
    }
    std::shared_ptr<db::Cursor> CreateCursor() override {
        // The rows under test would go from under the handler.
        if (filterEvents_.Running()) this->Error(QStringLiteral("Cannot read the records again while OnFilter runs"));
        return Base::CreateCursor();
    }
    void RecordsRead() override { filterEvents_.RestoreCursor(); }
    void CursorClosed() override {
        LookupTables.clear();
        filterEvents_.Handle() = 0;
        Base::CursorClosed();
    }

    dialogs::FilterEvents filterEvents_;

private:
    FilterEvent onFilter_;
};
