// TwwKeyCombo: a drop-down list of the sort orders a dataset offers (one entry per usable index, named by its
// first field's display label, " - Desc" for a descending one, or the index names themselves); choosing an
// entry switches the dataset to that order.
#pragma once

#include "controls/edit/WwDBComboBox.h"
#include "platform/db/DataLink.h"

#include <functional>

class TDataSet;
class TDataSource;
class TStrings;
class TwwKeyCombo;

// Follows the combo's dataset: a newly active one lists its indexes, a changed one updates the selection.
class TwwKeyDataLink : public TDataLink {
public:
    explicit TwwKeyDataLink(TwwKeyCombo& combo) : combo_(combo) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    // Moving between records changes no order.
    void DataSetScrolled(int) override {}

private:
    TwwKeyCombo& combo_;
};

class TwwKeyCombo : public TwwDBCustomComboBox {
public:
    explicit TwwKeyCombo(QWidget* parent);
    ~TwwKeyCombo() override;

    // The dataset whose orders are offered. A dataset without index information is refused with a warning and
    // the old source stays. (Hides the edit's field source: the combo edits no field.)
    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* source);
    bool ShowAllIndexes() const { return showAllIndexes_; }
    void SetShowAllIndexes(bool value);
    QString PrimaryKeyName = QStringLiteral("PrimaryKey");
    // PrimaryKeyName, or "PrimaryKey" when it is empty.
    QString GetPrimaryKeyName() const;

    // Client datasets and client-side ADO tables are sorted through IndexFieldNames.
    virtual bool UsesIndexFieldNames(const TDataSet& dataSet) const;
    // Rebuilds the entries (or, with selectionOnly, only the selection where the entries still fit). With a grid's
    // Selected list, a field counts as visible when the list has a line for it.
    void RefreshIndexList(const TStrings* gridSelected = nullptr, bool selectionOnly = false);
    // The dataset changed: the selection follows its order.
    virtual void DataChanged();
    // The user chose an entry: the dataset takes that order, then OnChange.
    virtual void Change();
    // The combo itself is setting the dataset's index fields.
    bool ChangingIndex() const { return changingIndex_; }

protected:
    // OnCloseUp (Sender, Select) runs after the list closes.
    bool FiresCloseUp() const override { return true; }

private:
    TDataSet* DataSet() const;
    // Selects the entry without it counting as the user's choice.
    void SelectEntry(int index);

    TwwKeyDataLink dataLink_{*this};
    bool showAllIndexes_ = false;
    bool refreshing_ = false;
    bool changingIndex_ = false;
    const TStrings* gridSelected_ = nullptr;
};
