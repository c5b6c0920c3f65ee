// TwwRecordViewDialog and its window TwwRecordViewForm: the current record of a dataset as a generated form,
// one label and one data-aware control per field, in one column or in rows, with a navigator on top and OK and
// Cancel below; closing posts, cancels or asks.
#pragma once

#include "controls/dialogs/WwDBNavigator.h"
#include "controls/dialogs/WwNavTypes.h"
#include "controls/dialogs/WwRecordViewTypes.h"
#include "controls/edit/WwController.h"
#include "controls/edit/WwDialog.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <vector>

class TButton;
class TLabel;
class TMainMenu;
class TPanel;
class TScrollBox;
class TwwRecordViewForm;

class TwwRecordViewDialog : public TwwCustomDialog {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    // Published for the library's field-list readers, which find lists by property name.
    Q_PROPERTY(TStrings* ControlType READ ControlTypeList)
    Q_PROPERTY(TStrings* PictureMasks READ PictureMasksList)
    Q_PROPERTY(bool ControlInfoInDataSet READ ControlInfoInDataSet)
    Q_PROPERTY(bool PictureMaskFromDataSet READ PictureMaskFromDataSetFlag)
public:
    explicit TwwRecordViewDialog(QObject* owner = nullptr);
    ~TwwRecordViewDialog() override;

    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* source) { dataLink_.SetDataSource(source); }
    // Field TAB width TAB title TAB "T" for read-only, one line per field; empty shows every field.
    TStringList Selected;
    TwwRecordViewStyle Style = rvsVertical;
    TwwRecordViewOptions Options{rvoUseCustomControls, rvoShortenEditBox,    rvoModalForm,        rvoConfirmCancel,
                                 rvoCloseIsCancel,     rvoMaximizeMemoWidth, rvoUseDateTimePicker};
    TwwRecordViewControlOptions ControlOptions;
    TwwRecordViewOKCancelOptions OKCancelOptions{rvokShowOKCancel, rvokAutoPostRec, rvokAutoCancelRec};
    QString Caption = QStringLiteral("Record View");
    TFont Font;
    TFont LabelFont;
    TColor ReadOnlyColor = clInactiveCaptionText;
    TFormBorderStyle BorderStyle = bsSizeable;
    // Values below 1 are automatic.
    TwwFormPosition FormPosition;
    TwwEditSpacing EditSpacing;
    TwwMargin Margin;
    int LinesPerMemoControl = 2;
    TwwNavButtonNavStylesEx NavigatorButtons{nbsFirst,     nbsPrior,    nbsNext,         nbsLast,           nbsInsert,
                                             nbsDelete,    nbsEdit,     nbsPost,         nbsCancel,         nbsRefresh,
                                             nbsPriorPage, nbsNextPage, nbsSaveBookmark, nbsRestoreBookmark};
    bool NavigatorFlat = true;
    TMainMenu* Menu = nullptr;
    TStringList ControlType;
    TStringList PictureMasks;
    bool ControlInfoInDataset = true;
    bool PictureMaskFromDataSet = true;
    TStrings* ControlTypeList() { return &ControlType; }
    TStrings* PictureMasksList() { return &PictureMasks; }
    bool ControlInfoInDataSet() const { return ControlInfoInDataset; }
    bool PictureMaskFromDataSetFlag() const { return PictureMaskFromDataSet; }
    // Copied into every created control that has a frame.
    TwwEditFrame EditFrame{nullptr};
    TwwController* Controller() const { return controller_; }
    // Takes the controller's frame into EditFrame.
    void SetController(TwwController* controller);
    // A navigator of the owner form shown in the window in place of a created one; hidden while not in use.
    TwwDBNavigator* Navigator() const { return navigator_; }
    void SetNavigator(TwwDBNavigator* navigator);

    TwwOnBeforeCreateControlEvent OnBeforeCreateControl;
    TwwOnAfterCreateControlEvent OnAfterCreateControl;
    TwwOnSetControlEffectsEvent OnSetControlEffects;
    TwwOnInitFormEvent OnInitDialog;
    TwwOnInitFormEvent OnCloseDialog;
    TwwOnInitFormEvent OnResizeDialog;
    TwwCancelEvent OnCancelWarning;

    // Modal: true when closed with OK. Non-modal: true once the window shows, false when it was already open
    // (it comes forward).
    bool Execute() override;
    TDataSet* GetPrimaryDataSet() override;

    // The window while it is open, and its field controls and their labels in field order.
    TwwRecordViewForm* Form() const { return form_; }
    const std::vector<TControl*>& FieldControls() const { return controls_; }
    const std::vector<TLabel*>& FieldLabels() const { return labels_; }

    virtual bool IsSingleLineControl(const TControl& control) const;
    virtual void DoBeforeCreateControl(TwwRecordViewForm& form, TField& field, bool& accept);
    virtual void DoAfterCreateControl(TwwRecordViewForm& form, TField& field, TControl& control);
    virtual void DoSetControlEffects(TwwRecordViewForm& form, TField& field, TControl& control, TwwEditFrame& frame,
                                     TwwButtonEffects* buttonEffects);
    virtual void DoInitDialog(TwwRecordViewForm& form);
    virtual void DoCloseDialog(TwwRecordViewForm& form);
    virtual void DoCancelWarning(bool& canClose);
    // The OK and Cancel buttons' clicks.
    virtual void CloseWithOK();
    virtual void CloseWithCancel();

private:
    friend class TwwRecordViewForm;
    struct Entry;
    struct Placed;

    enum CloseCause { ccOK = 0, ccCancel = 1, ccWindow = 2 };

    // A control of the owner form shown in the window, and where it goes back to.
    struct TwwCustomControlItem {
        QPointer<QWidget> control;
        QPointer<QWidget> parent;
        QRect bounds;
        bool visible = false;
    };

    void BuildWindow();
    std::vector<Entry> ShownEntries(TDataSet& dataSet);
    // The field's control and label, made, bound and sized (not yet placed); null control when refused.
    Placed CreateFieldControls(const Entry& entry);
    void ApplyWidthRules(TControl& control, const Entry& entry, int available, bool rows);
    void AfterCreate(TField& field, TControl& control, TLabel& label);
    void LayoutColumn();
    void LayoutRows();
    // The window's client width: the content's when automatic, else FormPosition's; at least minimum, at
    // most what the work area holds.
    int AutomaticWidth(int contentWidth, int minimum) const;
    // Room for the navigator and for OK and Cancel.
    int MinimumWidth() const;
    void SetMenuWhenItHasItems();
    // Sizes the window to the laid-out fields (top: their height), with scroll bars when they do not fit.
    void SetWindowSize(int width, int top, int lastRowStep);
    // OK and Cancel from the window's outer width; at the left edge when the window is too narrow for them.
    void PlaceButtons(int windowWidth);
    bool IsCheckBoxField(const TField& field, QString& checked, QString& unchecked) const;
    // The owner form's control for the field, moved into the window and bound to the field; null when it has
    // none or it cannot be bound (then it stays where it is).
    TControl* BorrowControl(TField& field);
    // Gives every borrowed control back its parent, place and visibility.
    void ReturnBorrowedControls();
    int EstimatedWidth(int displayWidth) const;
    int AvailableWidth() const;
    bool AnyControlModified() const;
    static bool ControlModified(const TControl& control);
    static void MarkNotModified(TControl& control);

    void DialogFormShow();
    void DialogFormCloseQuery(bool& canClose);
    void DialogFormClose(TCloseAction& action);
    void DialogFormResize();
    void LabelsBeneathControls();

    TDataLink dataLink_;
    QPointer<TwwRecordViewForm> form_;
    TwwController* controller_ = nullptr;
    QPointer<TwwDBNavigator> navigator_;
    QWidget* navigatorParent_ = nullptr;
    std::vector<TControl*> controls_;
    std::vector<TLabel*> labels_;
    std::vector<TwwCustomControlItem> borrowed_;
    int labelColumn_ = 0;
    int desiredWidth_ = 0;
    int desiredHeight_ = 0;
    CloseCause closeCause_ = ccWindow;
};

class TwwRecordViewForm : public TForm {
public:
    TwwRecordViewForm(QWidget* owner, TwwRecordViewDialog& dialog);

    TwwRecordViewDialog& Dialog() const { return dialog_; }
    TPanel* TopPanel = nullptr;
    TPanel* RecordPanel = nullptr;
    TPanel* OKCancelPanel = nullptr;
    TwwDBNavigator* Navigator = nullptr;
    TScrollBox* ScrollBox = nullptr;
    // The widget inside the scroll box that holds the field controls.
    QWidget* Fields = nullptr;
    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;

    void FormActivate();
    void FormDeactivate();
    void KeyDown(Word& key, TShiftState shift) override;
    bool DialogKey(Word key, TShiftState shift, TControl& focused) override;

private:
    TwwRecordViewDialog& dialog_;
    bool madeTopmost_ = false;
};
