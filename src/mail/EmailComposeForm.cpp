// The compose window: its controls, showing and closing, the layout, the recipient grid's rules and drawing, and the
// panel's remembered visibility.
#include "mail/EmailComposeForm.h"

#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "mail/MailWindowParts.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/Timer.h"
#include "platform/ui/ToolBar.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// Key and value through which VersionHistory keeps whether the address panel is shown, from one
// opening of the window to the next.
const QString kComposeMailKey = QStringLiteral("\\Mail");
const QString kShowAddressWindow = QStringLiteral("ShowAddressWindow");
// Smallest height of a recipient row, whatever the font.
constexpr int kComposeRowHeight = 17;
// Interval TimerSearchWindow waits after the search text changes before the panel searches.
constexpr int kPanelSearchDelay = 1000;

}  // namespace

// The order matters. The controls are described first, then the grid is set up, then the menus and
// toolbar are built. Both timers are made before ConnectHandlers because it hooks their OnTimer.
// ClearRecipients needs the grid's columns already set, and the panel's visibility comes from the
// saved setting last.
TEmailComposeForm::TEmailComposeForm(TData& data, QWidget* owner) : TForm(owner), data_(data) {
    // clang-format off
    const std::vector<ui::ControlRow> rows{
        // name                            class          parent          left top  width height caption  properties
        {FORM_MEMBER(PanelLeft),           "TPanel",      "",             0,   54,  185, 492, "", "Align=alLeft; BevelOuter=bvNone"},
        {"AddressBookLabel",               "TLabel",      "PanelLeft",    4,   6,   120, 16,  "Address Book:"},
        {FORM_MEMBER(SpeedButton1),        "TButton",     "PanelLeft",    158, 2,   24,  22,  "X"},
        {FORM_MEMBER(AddressBookComboBox), "TComboBox",   "PanelLeft",    4,   28,  178, 23},
        {"SearchLabel",                    "TLabel",      "PanelLeft",    4,   58,  120, 16,  "Search For:"},
        {FORM_MEMBER(SearchEdit),          "TEdit",       "PanelLeft",    4,   78,  178, 23},
        {FORM_MEMBER(CardListView),        "TListView",   "PanelLeft",    4,   106, 178, 348, "", "MultiSelect=True; HideSelection=False"},
        {FORM_MEMBER(AddToButton),         "TButton",     "PanelLeft",    4,   462, 86,  25,  "Add To:"},
        {FORM_MEMBER(AddCcButton),         "TButton",     "PanelLeft",    96,  462, 86,  25,  "Add Cc:"},
        {FORM_MEMBER(PanelRight),          "TPanel",      "",             185, 54,  636, 492, "", "Align=alClient; BevelOuter=bvNone"},
        {FORM_MEMBER(PanelRightTop),       "TPanel",      "PanelRight",   0,   0,   636, 128, "", "Align=alTop; BevelOuter=bvNone"},
        {FORM_MEMBER(EMailGrid),           "TStringGrid", "PanelRightTop", 8,  8,   306, 73},
        {FORM_MEMBER(SubjectLabel),        "TLabel",      "PanelRightTop", 8,  97,  50,  16,  "Subject:"},
        {FORM_MEMBER(SubjectEdit),         "TEdit",       "PanelRightTop", 62, 93,  252, 23},
        {FORM_MEMBER(AttachmentsLabel),    "TLabel",      "PanelRightTop", 326, 8,  100, 16,  "Attachments:"},
        {FORM_MEMBER(AttachmentListBox),   "TListBox",    "PanelRightTop", 326, 26, 290, 90,  "", "MultiSelect=True"},
        {FORM_MEMBER(MessageBody),         "TMemo",       "PanelRight",   0,   128, 636, 364, "", "Align=alClient; ScrollBars=ssVertical"},
        {FORM_MEMBER(StatusBar),           "TStatusBar",  "",             0,   546, 821, 20,  "", "Align=alBottom"},
    };
    // clang-format on
    ui::DescribeForm(*this, {"EmailComposeForm", "Compose", bsSizeable, poScreenCenter, 821, 566}, rows);
    StatusBar->SetSimplePanel(true);
    AddressBookComboBox->SetStyle(csDropDownList);
    for (const char* caption : {"DisplayName", "Email", "Company", "Phone"})
        CardListView->AddColumn(QString::fromLatin1(caption), 120);

    // No fixed columns. Column 0 holds the kind ("To:", "Cc:", "Bcc:"); DrawKindCell paints it and
    // EMailGridSelectCell keeps the caret out of it.
    EMailGrid->SetFixedCols(0);
    EMailGrid->SetFixedRows(0);
    EMailGrid->SetColCount(2);
    EMailGrid->SetScrollBars(ssVertical);
    // A font taller than the design's gets rows its text fits in, and a top panel that still holds four of them
    // above the subject.
    EMailGrid->SetDefaultRowHeight(std::max(kComposeRowHeight, QFontMetrics(EMailGrid->font()).height() + 2));
    // With the design's 17-pixel rows and a 23-pixel subject edit this is 8 + 68 + 5 + 24 + 23 =
    // 128, the design height. Only a larger font makes the panel grow.
    PanelRightTop->SetHeight(std::max(PanelRightTop->Height(), EMailGrid->Top() + 4 * EMailGrid->DefaultRowHeight() +
                                                                   5 + 24 + SubjectEdit->Height()));
    // Cells open for editing at once, and range selection is removed so only one cell is ever
    // selected.
    EMailGrid->SetOptions(EMailGrid->Options() + TGridOptions{goEditing, goAlwaysShowEditor} -
                          TGridOptions{goRangeSelect});

    MakeMenus();
    MakeToolBar();
    // Drives address completion. Its interval is set on each key in EMailGridKeyPress, and it
    // stays off until a key arms it.
    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    TimerSearchWindow = new TTimer(this);
    TimerSearchWindow->SetEnabled(false);
    TimerSearchWindow->SetInterval(kPanelSearchDelay);
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName(QStringLiteral("OpenDialog"));
    ConnectHandlers();

    // The same flags are passed to the address book's Find, both for completion and for the
    // panel's search.
    SearchFlags = 15;
    ClearRecipients();
    PanelLeft->SetVisible(LoadShowAddressWindow());
    Loaded();
}

// The grid's selection and exit handlers are removed first, so focus leaving the grid while the
// form is being torn down does not run EnterPressed or the row rules.
TEmailComposeForm::~TEmailComposeForm() {
    EMailGrid->OnSelectCell = nullptr;
    EMailGrid->OnExit = nullptr;
    DropUnsentAttachments();
    // A setting that cannot be written is reported; it must not end the program from a destructor.
    try {
        SaveShowAddressWindow();
    } catch (...) {
        Application->HandleException(this);
    }
}

void TEmailComposeForm::MakeMenus() {
    // Wraps mail::AddMenuItem with this form as owner. The click handler is optional.
    const auto add = [this](TMenuItem* parent, const char* caption, std::function<void()> click = {}) {
        return mail::AddMenuItem(this, parent, caption, std::move(click));
    };
    MainMenu = new TMainMenu(this);
    TMenuItem* file = add(MainMenu->Items(), "&File");
    AddAttachmentItem = add(file, "&Attach File(s)...", [this] { AttachFile(); });
    SendMessageItem = add(file, "&Send Message", [this] { SendMessageItemClick(); });
    PrintItem = add(file, "Print");
    CloseItem = add(file, "&Close");
    TMenuItem* options = add(MainMenu->Items(), "&Options");
    add(options, "&High Priority");
    add(options, "&Normal Priority");
    add(options, "&Low Priority");
    ReturnReceiptItem = add(options, "&Return Receipt");
    TMenuItem* tools = add(MainMenu->Items(), "Tools");
    // Toggles the address panel; showing it refills its sources and searches again.
    AddressBookItem = add(tools, "Address Book", [this] { SetPanelVisible(!PanelLeft->Visible()); });
    SetMenu(MainMenu);

    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName(QStringLiteral("PopupMenu"));
    // These items set the kind of the current row. The popup is opened from the kind column in
    // EMailGridSelectCell.
    ToItem = add(PopupMenu->Items(), "To:", [this] { ToItemClick(QStringLiteral("To:")); });
    CcItem = add(PopupMenu->Items(), "Cc:", [this] { ToItemClick(QStringLiteral("Cc:")); });
    BccItem = add(PopupMenu->Items(), "Bcc:", [this] { ToItemClick(QStringLiteral("Bcc:")); });

    AttachmentPopupMenu = new TPopupMenu(this);
    AttachmentPopupMenu->SetName(QStringLiteral("AttachmentPopupMenu"));
    DeleteAttachment = add(AttachmentPopupMenu->Items(), "&Delete", [this] { DeleteAttachmentClick(); });
    SelectAllAttachment = add(AttachmentPopupMenu->Items(), "Select &All");
    AddAttachment = add(AttachmentPopupMenu->Items(), "Add A&ttachment", [this] { AttachFile(); });
    AttachmentListBox->SetPopupMenu(AttachmentPopupMenu);
}

void TEmailComposeForm::MakeToolBar() {
    // 821 is the form's design width.
    ToolBar = mail::MakeToolBar(*this, 821);
    SendToolButton = mail::AddToolButton(*ToolBar, "SendToolButton", "Send", QStyle::SP_ArrowRight,
                                         [this] { SendMessageItemClick(); });
    AddressToolButton = mail::AddToolButton(*ToolBar, "AddressToolButton", "Address", QStyle::SP_FileDialogContentsView,
                                            [this] { SetPanelVisible(!PanelLeft->Visible()); });
    AttachToolButton =
        mail::AddToolButton(*ToolBar, "AttachToolButton", "Attach", QStyle::SP_FileLinkIcon, [this] { AttachFile(); });
    AttachToolButton->SetHint(QStringLiteral("Attach File"));
    mail::FitToolBar(*ToolBar);
}

void TEmailComposeForm::ConnectHandlers() {
    EMailGrid->OnSelectCell = [this](QObject*, int col, int row, bool& canSelect) {
        EMailGridSelectCell(col, row, canSelect);
    };
    // Only the kind column is drawn by hand; address cells keep the grid's own drawing.
    EMailGrid->OnDrawCell = [this](QObject*, int col, int row, const TRect& rect, TGridDrawState) {
        if (col == 0) DrawKindCell(col, row, rect);
    };
    EMailGrid->OnKeyPress = [this](QObject*, QChar& key) { EMailGridKeyPress(key); };
    EMailGrid->OnKeyDown = [this](QObject*, Word& key, TShiftState) { EMailGridKeyDown(key); };
    // Entering the grid puts the default subject from the settings into an empty subject box.
    EMailGrid->OnEnter = [this](QObject*) {
        if (SubjectEdit->Text().isEmpty()) SubjectEdit->SetText(data_.EMailSettings.Subject);
    };
    // Leaving the grid hides the list and, if an address was being edited, commits it the way
    // Enter does.
    EMailGrid->OnExit = [this](QObject*) {
        if (CompletionListBox) CompletionListBox->Hide();
        if (EMailGrid->InplaceEditor() && EMailGrid->InplaceEditor()->isVisible()) EnterPressed();
    };
    Timer->SetOnTimer([this](QObject*) { TimerTimer(); });
    TimerSearchWindow->SetOnTimer([this](QObject*) { RunPanelSearch(); });
    SpeedButton1->OnClick = [this](QObject*) { SetPanelVisible(false); };
    AddToButton->OnClick = [this](QObject*) { AddSelectedCard(QStringLiteral("To:")); };
    AddCcButton->OnClick = [this](QObject*) { AddSelectedCard(QStringLiteral("Cc:")); };
    // A change while the timer is already running leaves it alone, so the search runs one interval
    // after the first change of a burst.
    SearchEdit->OnChange = [this](QObject*) {
        if (!TimerSearchWindow->Enabled()) TimerSearchWindow->SetEnabled(true);
    };
    // Choosing another source starts a new search at once with empty search text.
    AddressBookComboBox->OnSelect = [this](QObject*) {
        ClearSearchText();
        RunPanelSearch();
    };
    PanelRightTop->OnResize = [this](QObject*) { PanelRightTopResize(); };
    PanelLeft->OnResize = [this](QObject*) { PanelLeftResize(); };
    OnShow = [this](QObject*) { FormShow(); };
    // Closing is refused when MayDiscard returns false.
    OnCloseQuery = [this](QObject*, bool& canClose) { canClose = MayDiscard(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
}

// Focuses row 0 before cutting the grid back to four rows, so the caret stays inside the rows that
// are kept.
void TEmailComposeForm::ClearRecipients() {
    EMailGrid->FocusCell(1, 0, true);
    EMailGrid->SetRowCount(4);
    for (int row = 0; row < EMailGrid->RowCount(); ++row)
        for (int col = 0; col < EMailGrid->ColCount(); ++col) EMailGrid->SetCells(col, row, QString());
    EMailGrid->SetCells(0, 0, QStringLiteral("To:"));
}

// Makes sure a row exists below the current one before filling it. For example, on row 3 of 4
// rows, RowCount 4 < 5 grows the grid to 5 and clears the new row. The caret then moves there.
void TEmailComposeForm::AddRecipient(const QString& kind, const QString& address) {
    const int row = EMailGrid->Row();
    if (EMailGrid->RowCount() < row + 2) {
        EMailGrid->SetRowCount(row + 2);
        EMailGrid->SetCells(0, row + 1, QString());
        EMailGrid->SetCells(1, row + 1, QString());
    }
    EMailGrid->SetCells(0, row, kind);
    EMailGrid->SetCells(1, row, address.trimmed());
    EMailGrid->FocusCell(1, row + 1, true);
}

// Sent is reset before the window is shown, so a previous run cannot make this one report success.
bool TEmailComposeForm::Execute() {
    Sent = false;
    ShowModal();
    return Sent;
}

// The completion list is made on the first show only. A double click on it commits the row like
// Enter. The kind column is sized to fit "Bcc:" plus padding, and the address column takes the
// rest of the client width.
void TEmailComposeForm::FormShow() {
    if (PanelLeft->Visible()) ShowAddressPanel();
    TypedPrefix.clear();
    if (!CompletionListBox) {
        CompletionListBox = new TListBox(this);
        CompletionListBox->SetName(QStringLiteral("CompletionListBox"));
        CompletionListBox->OnDblClick = [this](QObject*) { EnterPressed(); };
    }
    CompletionListBox->Hide();
    const QFontMetrics metrics(EMailGrid->font());
    EMailGrid->SetColWidths(0, metrics.horizontalAdvance(QStringLiteral("Bcc:")) + 2 * EMailGrid->Font().Size());
    EMailGrid->SetColWidths(
        1, std::max(0, EMailGrid->ClientWidth() - EMailGrid->ColWidths(0) - EMailGrid->GridLineWidth()));
    // Rows added before the grid had its size scrolled it; it opens at the first row with the current one in view.
    EMailGrid->SetTopRow(std::max(0, EMailGrid->Row() - std::max(1, EMailGrid->VisibleRowCount()) + 1));
    // Minimum size: the width is fixed at 100, and the height is enough for twice the subject edit
    // plus 36.
    setMinimumSize(100, 2 * SubjectEdit->Height() + 36);
    // The subject is set from the settings before shownSubject_ and shownBody_ are taken, so
    // MayDiscard counts only what the user changed afterwards.
    SubjectEdit->SetText(data_.EMailSettings.Subject);
    ReturnReceiptItem->SetChecked(data_.EMailSettings.ReturnReceipt);
    MessageBody->SetFocus();
    shownSubject_ = SubjectEdit->Text();
    shownBody_ = MessageBody->Text();
}

// Closes without asking when the message was sent or when subject and body are as the window
// opened with them. Otherwise only a Yes answer lets it close.
bool TEmailComposeForm::MayDiscard() {
    if (Sent || (SubjectEdit->Text() == shownSubject_ && MessageBody->Text() == shownBody_)) return true;
    return MessageDlg(QStringLiteral("This message has not been sent. Discard it?"), mtConfirmation, {mbYes, mbNo}) ==
           mrYes;
}

// Stops both timers and empties the lists and sources_. The sources only point at the LDAP
// servers; the servers' Entries, the results of the last directory search, are cleared here
// instead. Unsent attachments are dropped.
void TEmailComposeForm::FormClose() {
    Timer->SetEnabled(false);
    TimerSearchWindow->SetEnabled(false);
    if (CompletionListBox) CompletionListBox->Clear();
    AddressBookComboBox->Clear();
    CardListView->ClearItems();
    sources_.clear();
    for (int i = 0; i < data_.LDAPServerList.Count(); ++i) data_.LDAPServerList.Servers(i)->Entries.Clear();
    DropUnsentAttachments();
}

// The subject row is pinned 12 pixels above the bottom. The grid fills the space above it less 24
// and takes half the width. The attachments take the other half.
void TEmailComposeForm::PanelRightTopResize() {
    constexpr int kMargin = 12;
    const int width = PanelRightTop->ClientWidth();
    const int height = PanelRightTop->ClientHeight();
    SubjectEdit->SetTop(height - kMargin - SubjectEdit->Height());
    SubjectLabel->SetTop(SubjectEdit->Top() + (SubjectEdit->Height() - SubjectLabel->Height()) / 2);
    EMailGrid->SetHeight(std::max(0, height - SubjectEdit->Height() - 24 - EMailGrid->Top()));
    EMailGrid->SetWidth(std::max(0, width / 2 - kMargin));
    // Enough rows to fill the grid, never fewer than it has.
    const int fill = EMailGrid->Height() - EMailGrid->GridLineWidth() - 4;
    const int step = EMailGrid->DefaultRowHeight();
    // For example, with height 73, line width 1 and rows of 17, fill = 68 and (68 + 16) / 17 = 4
    // rows.
    EMailGrid->SetRowCount(std::max(EMailGrid->RowCount(), (fill + step - 1) / step));
    EMailGrid->SetColWidths(
        1, std::max(0, EMailGrid->ClientWidth() - EMailGrid->ColWidths(0) - EMailGrid->GridLineWidth()));
    SubjectEdit->SetLeft(SubjectLabel->Left() + SubjectLabel->Width() + 4);
    // The subject box ends at the grid's right edge.
    SubjectEdit->SetWidth(std::max(0, EMailGrid->Left() + EMailGrid->Width() - SubjectEdit->Left()));
    AttachmentsLabel->SetLeft(EMailGrid->Left() + EMailGrid->Width() + kMargin);
    AttachmentListBox->SetLeft(AttachmentsLabel->Left());
    AttachmentListBox->SetTop(AttachmentsLabel->Top() + AttachmentsLabel->Height() + 2);
    AttachmentListBox->SetWidth(std::max(0, width / 2 - 28));
    AttachmentListBox->SetHeight(std::max(0, height - kMargin - AttachmentListBox->Top()));
}

// The two buttons sit 4 pixels above the panel's bottom, and the card list stretches down to 6
// pixels above them.
void TEmailComposeForm::PanelLeftResize() {
    constexpr int kGap = 6;
    const int buttonsTop = PanelLeft->ClientHeight() - 4 - AddToButton->Height();
    AddToButton->SetTop(buttonsTop);
    AddCcButton->SetTop(buttonsTop);
    CardListView->SetHeight(std::max(0, buttonsTop - kGap - CardListView->Top()));
}

// Showing the panel rebuilds its sources and searches again. Hiding it leaves its contents as they
// are.
void TEmailComposeForm::SetPanelVisible(bool visible) {
    PanelLeft->SetVisible(visible);
    if (visible) ShowAddressPanel();
}

// The kind column is never selected. A click on a row that has a kind moves the caret to its
// address and opens the kind menu at that row. A row under a filled address takes the kind of the
// row above, and the grid grows by one row when its last row is reached. For example, with "To:"
// and an address in row 0, selecting row 1 writes "To:" there.
void TEmailComposeForm::EMailGridSelectCell(int col, int row, bool& canSelect) {
    if (col == 0) {
        canSelect = false;
        if (EMailGrid->Cells(0, row).isEmpty()) return;
        EMailGrid->FocusCell(1, row, true);
        const QPoint at = EMailGrid->viewport()->mapToGlobal(
            QPoint(EMailGrid->DefaultColWidth(), row * EMailGrid->DefaultRowHeight()));
        PopupMenu->Popup(at.x(), at.y());
        return;
    }
    if (row == 0) return;
    if (!EMailGrid->Cells(1, row - 1).isEmpty()) {
        if (EMailGrid->Cells(0, row).isEmpty()) EMailGrid->SetCells(0, row, EMailGrid->Cells(0, row - 1));
        if (row == EMailGrid->RowCount() - 1) EMailGrid->SetRowCount(EMailGrid->RowCount() + 1);
        return;
    }
    // Without an address above, a row can be entered only if it already has a kind, so the caret
    // cannot pass an empty address into a row with none.
    canSelect = !EMailGrid->Cells(0, row).isEmpty();
}

void TEmailComposeForm::ToItemClick(const QString& kind) { EMailGrid->SetCells(0, EMailGrid->Row(), kind); }

void TEmailComposeForm::DrawKindCell(int col, int row, const TRect& rect) {
    TCanvas& canvas = EMailGrid->Canvas();
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = clBtnFace;
    canvas.Font().SetColor(clWindowText);
    // The text is indented by the form's font size, on a button-face background.
    canvas.TextRect(rect, rect.Left + Font().Size(), rect.Top + 2, EMailGrid->Cells(col, row));
}

// Shows the panel (true) when there is no VersionHistory, when the key cannot be opened, or when
// the value is missing.
bool TEmailComposeForm::LoadShowAddressWindow() const {
    TDvRegistry reg;
    if (!VersionHistory || !VersionHistory->OpenReadKey(reg, kComposeMailKey)) return true;
    return reg.ReadBoolDefault(kShowAddressWindow, true);
}

// When the key cannot be opened nothing is written.
void TEmailComposeForm::SaveShowAddressWindow() const {
    TDvRegistry reg;
    if (VersionHistory && VersionHistory->OpenWriteKey(reg, kComposeMailKey))
        reg.WriteBool(kShowAddressWindow, PanelLeft->Visible());
}
