// The memo editing dialog component and its window.
#include "controls/grid/WwMemoDialog.h"

#include "controls/edit/WwDialog.h"
#include "controls/edit/WwIntl.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Keys.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

// The framework's window frame around the client area: the bounds a caller gives are outer bounds.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;
// The designed window, 561 x 395 outside.
constexpr int kDesignedClientWidth = 561 - kFrameWidth;
// With the frame taken off, the designed window has a 553 x 368 client area, and the form
// description below is laid out on it.
constexpr int kDesignedClientHeight = 395 - kFrameHeight;

// The result decides whether a read-only field turns the dialog to view-only in Execute.
// dynamic_cast gives null for any other field class and for a null pointer.
bool IsBlob(const TField* field) { return dynamic_cast<const TBlobField*>(field) != nullptr; }

}  // namespace

// ---- TwwMemoDialog

TwwMemoDialog::TwwMemoDialog(QObject* owner) : TComponent(owner) {}

TwwMemoDialog::~TwwMemoDialog() = default;

// FormShow calls this once, after it has set Form. With no handler, or no window, nothing happens.
void TwwMemoDialog::DoInitDialog() {
    if (OnInitDialog && Form) OnInitDialog(*Form);
}

// This runs after ShowModal returns, for OK and Cancel alike. Form still points at the window
// then, so a handler can read the memo before any write-back.
void TwwMemoDialog::DoCloseDialog() {
    if (OnCloseDialog && Form) OnCloseDialog(*Form);
}

// Edits either a dataset field or the component's own lines in a modal window. The text is written
// back only when the dialog is editable and closed with OK. The result says whether OK closed it,
// even when the dialog is view-only.
bool TwwMemoDialog::Execute() {
    bool editable = !MemoAttributes.Contains(mViewOnly);
    TwwMemoDlg dialog(nullptr, *this);
    TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    // A field is used only when there is a dataset and DataField is not empty. In every other case
    // the component's lines are edited.
    TField* field = dataSet && !DataField().isEmpty() ? &dataSet->FieldByName(DataField()) : nullptr;
    if (field) {
        // A read-only field makes the dialog view-only only when it is a blob field. Other
        // read-only fields stay editable here.
        if (IsBlob(field) && field->ReadOnly()) editable = false;
        dialog.Memo->SetText(field->AsString());
    } else {
        dialog.Memo->Lines().Assign(lines_);
    }
    dialog.Memo->SetWordWrap(MemoAttributes.Contains(mWordWrap));
    dialog.SetBorderStyle(MemoAttributes.Contains(mSizeable) ? bsSizeable : bsDialog);
    // A positive left or top keeps the window where it was designed to be placed. The bounds
    // themselves are applied later, in FormShow.
    if (DlgLeft > 0 || DlgTop > 0) dialog.SetPosition(poDesigned);
    dialog.Prepare(editable, QRect(DlgLeft, DlgTop, DlgWidth, DlgHeight), font_, Caption);
    dialog.UserButton1->SetCaption(UserButton1Caption);
    dialog.UserButton2->SetCaption(UserButton2Caption);

    // Clears Form on every way out of Execute, including an exception. It is declared after the
    // window, so it runs before the window is destroyed.
    struct Forget {
        TwwMemoDialog& component;
        ~Forget() { component.Form = nullptr; }
    } forget{*this};
    const bool confirmed = dialog.ShowModal() == mrOk;
    DoCloseDialog();
    if (editable && confirmed) {
        if (field) {
            // The dataset is put into edit state before the field is assigned.
            dataSet->Edit();
            field->SetAsString(dialog.Memo->Text());
        } else {
            lines_.Assign(dialog.Memo->Lines());
        }
    }
    return confirmed;
}

// ---- TwwMemoDlg

TwwMemoDlg::TwwMemoDlg(QWidget* owner, TwwMemoDialog& dialog) : TForm(owner), dialog_(dialog) {
    // The memo and the user-button panel come from the designed description. The panel and both
    // user buttons start hidden; FormShow shows them only when a caption is set.
    ui::DescribeForm(*this,
                     {"wwMemoDlg", "Dialog", bsSizeable, poScreenCenter, kDesignedClientWidth, kDesignedClientHeight},
                     {
                         // name           class      parent             left top  width height
                         {FORM_MEMBER(Memo), "TMemo", "", 0, 0, 545, 321, "", "ScrollBars=ssVertical"},
                         {FORM_MEMBER(UserButtonPanel), "TPanel", "", 0, 322, 237, 41, "", "Visible=False"},
                         {FORM_MEMBER(UserButton1), "TButton", "UserButtonPanel", 16, 8, 89, 26, "", "Visible=False"},
                         {FORM_MEMBER(UserButton2), "TButton", "UserButtonPanel", 128, 8, 89, 26, "", "Visible=False"},
                     });
    // Tab characters go into the text instead of moving focus.
    Memo->SetWantTabs(true);
    Font().SetName(QStringLiteral("MS Sans Serif"));
    Font().SetHeight(-11);
    Font().SetStyle(TFontStyles{fsBold});
    // OK and Cancel are made in code rather than described, then given their names.
    OKBtn = CreateDialogButton(*this, dbkOK);
    OKBtn->SetName(QStringLiteral("OKBtn"));
    CancelBtn = CreateDialogButton(*this, dbkCancel);
    CancelBtn->SetName(QStringLiteral("CancelBtn"));
    SetActiveControl(Memo);

    OnShow = [this](QObject*) { FormShow(); };
    OnCloseQuery = [this](QObject*, bool& canClose) { FormCloseQuery(canClose); };
    // Escape closes from the memo's key-down; its character must not reach the memo.
    OnKeyPress = [](QObject*, QChar& key) {
        if (key == QChar(0x1B)) key = QChar();
    };
    // Ctrl+Enter, F2 and Escape are handled in MemoKeyDown before the memo sees them.
    Memo->OnKeyDown = [this](QObject*, Word& key, TShiftState shift) { MemoKeyDown(key, shift); };
    OKBtn->OnClick = [this](QObject*) { OKBtnClick(); };
    // Passes the window and its memo to the component's handler. With no handler the click does
    // nothing.
    UserButton1->OnClick = [this](QObject*) {
        if (dialog_.OnUserButton1Click) dialog_.OnUserButton1Click(*this, *Memo);
    };
    UserButton2->OnClick = [this](QObject*) {
        if (dialog_.OnUserButton2Click) dialog_.OnUserButton2Click(*this, *Memo);
    };
    Loaded();
}

// Only stores the bounds, font and caption; FormShow applies them. A view-only window hides Cancel
// and makes the memo read-only. An editable one starts with OK disabled until the text changes.
void TwwMemoDlg::Prepare(bool editable, const QRect& bounds, const TFont& font, const QString& caption) {
    editable_ = editable;
    bounds_ = bounds;
    font_.Assign(font);
    caption_ = caption;
    if (!editable) {
        CancelBtn->Hide();
        Memo->SetReadOnly(true);
    } else {
        OKBtn->SetEnabled(false);
    }
}

// shown_ keeps a second show from resizing the window again, rebuilding the buttons or resetting
// change tracking.
void TwwMemoDlg::FormShow() {
    if (shown_) return;
    shown_ = true;
    // Key preview lets the form's OnKeyPress drop the Escape character before the memo gets it.
    SetKeyPreview(true);
    Memo->Font().Assign(font_);
    SetCaption(caption_);
    const int left = bounds_.left();
    const int top = bounds_.top();
    // The frame is taken off the outer bounds, with a floor of 100: a width of 300 gives 292, and
    // a width of 50 gives 100.
    const int clientWidth = std::max(bounds_.width() - kFrameWidth, 100);
    const int clientHeight = std::max(bounds_.height() - kFrameHeight, 100);
    // Bounds at 0,0 only resize the window. A positive left or top also moves it, clamping a
    // negative coordinate to 0. A negative left with a top of 0 (the grid's DlgLeft of -1) changes
    // neither size nor place.
    if (left == 0 && top == 0) {
        SetClientWidth(clientWidth);
        SetClientHeight(clientHeight);
    } else if (left > 0 || top > 0) {
        SetClientWidth(clientWidth);
        SetClientHeight(clientHeight);
        move(std::max(left, 0), std::max(top, 0));
    }
    const bool user1 = !UserButton1->Caption().isEmpty();
    const bool user2 = !UserButton2->Caption().isEmpty();
    if (user1 || user2) {
        // The panel sits 2 pixels below the memo and is as wide as the buttons shown. With both 89
        // wide, button 1 spans 10 to 99, button 2 spans 114 to 203, and the panel is 213 wide.
        UserButtonPanel->SetTop(Memo->Top() + Memo->Height() + 2);
        UserButtonPanel->SetLeft(Memo->Left() - 1);
        int right = 0;
        if (user1) {
            UserButton1->SetLeft(10);
            UserButton1->Show();
            right = UserButton1->Left() + UserButton1->Width();
        }
        if (user2) {
            UserButton2->SetLeft(user1 ? right + 15 : 15);
            UserButton2->Show();
            right = UserButton2->Left() + UserButton2->Width();
        }
        UserButtonPanel->SetWidth(right + 10);
        UserButtonPanel->Show();
    }
    Font().SetStyle(TwwIntl::Global().DialogFontStyle);
    // Form is set only here, so the init handler sees a window that is already sized, captioned
    // and laid out.
    dialog_.Form = this;
    dialog_.DoInitDialog();
    // Edits made by the init handler do not count. The modified flag is cleared, and the hook that
    // enables OK is installed only afterwards.
    Memo->document()->setModified(false);
    Memo->OnChange = [this](QObject*) { OKBtn->SetEnabled(true); };
    ResizeControls();
}

void TwwMemoDlg::resizeEvent(QResizeEvent* e) {
    TForm::resizeEvent(e);
    ui::Dispatch(this, [this] { ResizeControls(); });
}

// The memo keeps a 6-pixel margin. Its height leaves room for the button height plus 28 and never
// drops below 20. For example, a 553 x 368 client area with 26-pixel buttons gives a 541 x 314
// memo and buttons at top 331.
void TwwMemoDlg::ResizeControls() {
    // The buttons keep a strip of their own below the memo at any font.
    const int buttonHeight = OKBtn->Height();
    Memo->SetBounds(6, 6, ClientWidth() - 12, std::max(ClientHeight() - buttonHeight - 28, 20));
    const int buttonTop = Memo->Top() + Memo->Height() + 11;
    OKBtn->SetTop(buttonTop);
    CancelBtn->SetTop(buttonTop);
    if (UserButtonPanel->Visible()) UserButtonPanel->SetTop(Memo->Top() + Memo->Height() + 2);
    const int memoWidth = Memo->Width();
    // When editable, both buttons sit at the right. With a 541-wide memo and 75-wide buttons, OK
    // is at 541 - 150 - 40 + 26 = 377 and Cancel at 472, 20 pixels after OK's right edge.
    if (editable_) {
        OKBtn->SetLeft(memoWidth - 2 * OKBtn->Width() - 40 + 6 + 20);
        CancelBtn->SetLeft(memoWidth - OKBtn->Width() + 6);
        CancelBtn->Show();
    } else if (!UserButton1->Caption().isEmpty() || !UserButton2->Caption().isEmpty()) {
        OKBtn->SetLeft(Memo->Left() + memoWidth - OKBtn->Width() - 25);
    } else {
        OKBtn->SetLeft(memoWidth / 2 + Memo->Left() - CancelBtn->Width() / 2);
    }
    OKBtn->Show();
}

// Zeroing the key keeps Enter from adding a line and Escape from reaching the memo. okPressed_
// tells FormCloseQuery that the close was confirmed.
void TwwMemoDlg::MemoKeyDown(Word& key, TShiftState shift) {
    if ((key == VK_RETURN && shift.Contains(ssCtrl)) || key == VK_F2) {
        okPressed_ = true;
        key = 0;
        SetModalResult(mrOk);
    } else if (key == VK_ESCAPE) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

// Only marks the close as confirmed. FormCloseQuery reads the mark and then clears it.
void TwwMemoDlg::OKBtnClick() { okPressed_ = true; }

void TwwMemoDlg::FormCloseQuery(bool& canClose) {
    canClose = true;
    // Confirmation is asked only when the text changed and the close was not an OK; a No keeps the
    // window open. The mark is reset on every query, so each later unconfirmed close asks again.
    if (Memo->document()->isModified() && !okPressed_) {
        const int answer =
            MessageDlg(TwwIntl::Global().UserMessages.MemoChangesWarning, mtConfirmation, TMsgDlgButtons{mbYes, mbNo});
        // Every close that gets here carries the Cancel result already.
        canClose = answer == mrYes;
    }
    okPressed_ = false;
}
