// TwwCustomLookupDialog and TwwSearchDialog: the dialog components that open the lookup window on a search table,
// optionally searching a second dataset (the shadow) on the same physical table and moving the first to the
// record chosen there.
#pragma once

#include "controls/dialogs/WwLookupDlg.h"
#include "controls/edit/WwDialog.h"
#include "platform/db/DataSet.h"

class TwwCustomLookupDialog : public TwwCustomDialog {
    Q_OBJECT
    Q_PROPERTY(TDataSet* SearchTable READ SearchTable WRITE SetSearchTable)
    Q_PROPERTY(TDataSet* ShadowSearchTable READ ShadowSearchTable WRITE SetShadowSearchTable)
    // Whether the grid takes the search table's lists rather than the component's own.
    Q_PROPERTY(bool ControlInfoInDataSet MEMBER ControlInfoInDataset)
    Q_PROPERTY(bool PictureMaskFromDataSet MEMBER PictureMaskFromDataset)

public:
    explicit TwwCustomLookupDialog(QObject* owner = nullptr);
    ~TwwCustomLookupDialog() override;

    TwwUserButtonEvent OnUserButton1Click, OnUserButton2Click;
    TwwOnInitDialogEvent OnInitDialog;
    std::function<void(QObject* Sender, TDataSet* MoveDataSet, TDataSet* BaseDataSet)> OnSyncDataSets;
    TwwLookupDlgEvent OnCloseDialog, OnSortChange;
    QString UserButton1Caption, UserButton2Caption;
    bool UseTFields = true;
    bool PictureMaskFromField = false;
    TStringList ControlType;
    bool ControlInfoInDataset = true;
    TStringList PictureMasks;
    bool PictureMaskFromDataset = true;
    TwwPerformSearchEvent OnPerformCustomSearch;
    int MaxWidth = 0;
    int MaxHeight = 209;
    TAlignment GridTitleAlignment = taLeftJustify;
    TStringList Selected;
    TwwDBGridOptions GridOptions = kLookupGridOptions;
    TwwDBLookupDlgOptions Options{opShowOKCancel, opShowSearchBy};
    TColor GridColor = clWhite;
    QString Caption = QStringLiteral("Search");
    TEditCharCase CharCase = ecNormal;

    // The table searched in the window, and the one moved to the chosen record; either is cleared when it goes.
    TDataSet* SearchTable() const { return searchTable_; }
    void SetSearchTable(TDataSet* table);
    TDataSet* ShadowSearchTable() const { return shadowSearchTable_; }
    void SetShadowSearchTable(TDataSet* table);

    // Opens the window; true when it closed with OK. Refusals are warnings that answer false.
    bool Execute() override;
    // Derived classes name their dataset; this one raises.
    TDataSet* GetPrimaryDataSet() override;
    // Moves the first dataset to the record of the second (OnSyncDataSets).
    virtual void SyncDataSets(TDataSet* moveDataSet, TDataSet* baseDataSet);

private:
    bool RunOn(TDataSet& dataSet);
    TDataSet* searchTable_ = nullptr;
    TDataSet* shadowSearchTable_ = nullptr;
};

class TwwSearchDialog : public TwwCustomLookupDialog {
    Q_OBJECT

public:
    using TwwCustomLookupDialog::TwwCustomLookupDialog;
    TDataSet* GetPrimaryDataSet() override { return SearchTable(); }
};
