// TwwLookupDlg: the modal window that shows a dataset in a grid under an incremental-search edit, with an optional
// sort-order list, record-position bar and two user buttons; OK (Enter, a double click on a row) accepts the
// grid's record. ExecuteLookupDialog builds, runs and frees one.
#pragma once

#include "controls/dialogs/WwIncrementalSearch.h"
#include "controls/dialogs/WwKeyCombo.h"
#include "controls/grid/WwDBGridTypes.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/EnumSet.h"
#include "platform/ui/Form.h"

#include <functional>

class TButton;
class TDataSet;
class TLabel;
class TPanel;
class TStatusBar;
class TwwDBGrid;
class TwwLookupDlg;

enum TwwDBLookupDlgOption {
    opShowOKCancel,
    opShowSearchBy,
    // The search edit and the sort-order list side by side.
    opGroupControls,
    opFixFirstColumn,
    opShowStatusBar,
    opDisableReorderColumns
};
using TwwDBLookupDlgOptions = ui::SetOf<TwwDBLookupDlgOption>;

using TwwUserButtonEvent = std::function<void(QObject* Sender, TDataSet* LookupTable)>;
using TwwOnInitDialogEvent = std::function<void(TwwLookupDlg& Dialog)>;
using TwwLookupDlgEvent = std::function<void(TwwLookupDlg& Dialog)>;

// The grid options a new lookup or search component has.
inline const TwwDBGridOptions kLookupGridOptions{dgTitles,        dgIndicator,    dgColumnResize, dgColLines,
                                                 dgRowLines,      dgTabs,         dgRowSelect,    dgAlwaysShowSelection,
                                                 dgConfirmDelete, dgPerfectRowFit};

// The sort-order list of the window.
class TwwTempKeyCombo : public TwwKeyCombo {
public:
    TwwTempKeyCombo(QWidget* parent, TwwLookupDlg& dialog) : TwwKeyCombo(parent), Dialog(dialog) {}
    TwwLookupDlg& Dialog;
};

// What a lookup or search component hands the window.
struct TwwLookupDlgSettings {
    TStringList Selected;
    bool PictureMaskFromField = false;
    bool UseTFields = true;
    QString InitialSearchText;
    TwwUserButtonEvent OnUserButton1Click, OnUserButton2Click;
    TwwOnInitDialogEvent OnInitDialog;
    TwwLookupDlgEvent OnCloseDialog, OnSortChange;
    QString UserButton1Caption, UserButton2Caption;
    TEditCharCase CharCase = ecNormal;
    int MaxHeight = 209;
    int MaxWidth = 0;
    QString Caption = QStringLiteral("Search");
    TAlignment GridTitleAlignment = taLeftJustify;
    TColor GridColor = clWhite;
    TwwDBGridOptions GridOptions = kLookupGridOptions;
    TwwDBLookupDlgOptions Options{opShowOKCancel, opShowSearchBy};
    // The search edit's delay; -1 keeps its own.
    int SearchDelay = -1;
    // The invoking component's custom search, given to the search edit.
    TwwPerformSearchEvent OnPerformCustomSearch;
};

// Builds, runs and frees one window on the dataset; true when it closed with OK. The invoking component's
// picture masks, control types and custom search go to the window.
bool ExecuteLookupDialog(TForm* activeForm, QObject* invokingComponent, const TwwLookupDlgSettings& settings,
                         TDataSet& dataSet);
// One line per visible field (name TAB display width TAB display label TAB "F"); a closed dataset shows the
// message that it must be active and leaves the list empty.
void BuildDefaultSelected(TStrings& lines, TDataSet& dataSet);

class TwwLookupDlg : public TForm {
public:
    explicit TwwLookupDlg(QWidget* owner);
    ~TwwLookupDlg() override;

    TLabel* SearchCharacterLabel;
    TLabel* SortByLabel;
    TwwDBGrid* wwDBGrid1;
    TwwIncrementalSearch* wwIncrementalSearch1;
    TStatusBar* StatusHeader;
    TPanel* UserButtonPanel;
    TButton* UserButton1;
    TButton* UserButton2;
    TDataSource DataSource1;
    TButton* OKBtn;
    TButton* CancelBtn;
    TwwTempKeyCombo* wwKeyCombo1;

    TwwUserButtonEvent OnUserButton1Click, OnUserButton2Click;
    TwwOnInitDialogEvent OnInitDialog;
    TwwLookupDlgEvent OnCloseDialog, OnSortChange;
    QString InitialSearchText;
    // -1: centred.
    int LeftPosition = -1;
    QObject* InvokingComponent = nullptr;
    bool PictureMaskFromField = false;
    int MaxWidth = 0;
    int MaxHeight = 360;
    TwwDBLookupDlgOptions Options;
    TDataSet* LookupTable = nullptr;

    // Before the window shows: options checked, window placed, texts, sort order and layout applied.
    void DoShow();
    // The first activation focuses the search edit and searches the initial text.
    void Activate();
    void FormKeyDown(Word& key, TShiftState shift);
    void FormKeyUp(Word& key, TShiftState shift);
    bool FormCloseQuery();
    void wwDBGrid1DblClick();
    void wwDBGrid1ColumnMoved();
    void wwKeyCombo1Change();
    void UpdateStatusHeader();
    // Only column widths, or everything.
    void SizeAndArrange(bool columnsOnly);
    void ApplySortOrder();
    // The width the window needs at least for its buttons and labels.
    int MinimumGridWidth() const;

private:
    void ApplyIntlTexts();
    void SearchFieldFromFirstColumn();
    // The dataset is one the sort-order list can order.
    bool HasSortOrders() const;
    bool preparing_ = false;
    bool activated_ = false;
    bool memoPress_ = false;
};
