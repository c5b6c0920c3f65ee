// The address book window: its controls, the sources, searching, sorting, the layout and what closing keeps.
#include "mail/AddressBookForm.h"

#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "mail/MailWindowParts.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/Timer.h"
#include "platform/ui/ToolBar.h"

#include <QFontMetrics>
#include <algorithm>
#include <utility>

namespace {

// Registry value holding the caption of the source selected when the window last closed; FormShow
// reads it and SaveOnClose writes it.
const QString kPrefAddressBook = QStringLiteral("PrefAddressBook");
// Appended to the version history's current key to name where the LDAP server list is stored.
const QString kLdapSubKey = QStringLiteral("\\LDAP");
// The source list's pictures after the two sort arrows.
constexpr int kAddressBookImage = 2;
constexpr int kLDAPImage = 3;
// Pause after the last key in the search field before SearchEditKeyDown's timer starts the search.
constexpr int kSearchDelay = 750;
// Where the source list starts below its label.
constexpr int kSourceListTop = 32;

}  // namespace

// Lays out the window from the control table, fits the card panel's lines to the font, fills the
// image list and columns, builds the menu and tool bar, creates the two timers and attaches the
// handlers; Loaded comes last, after all of this exists.
TAddressBookForm::TAddressBookForm(TData& data, QWidget* owner) : TForm(owner), data_(data) {
    // clang-format off
    const std::vector<ui::ControlRow> rows{
        // name                             class         parent          left top  width height caption  properties
        {FORM_MEMBER(PanelLeft),            "TPanel",     "",             0,   54,  129, 434, "", "Align=alLeft; BevelOuter=bvNone"},
        {"AddressBooksLabel",               "TLabel",     "PanelLeft",    4,   8,   120, 18,  "Address Books"},
        {FORM_MEMBER(AddressBookListView),  "TListView",  "PanelLeft",    0,   32,  129, 402, "", "Align=alBottom; HideSelection=False"},
        {FORM_MEMBER(PanelRight),           "TPanel",     "",             129, 54,  567, 434, "", "Align=alClient; BevelOuter=bvNone"},
        {FORM_MEMBER(PanelRightTop),        "TPanel",     "PanelRight",   0,   0,   567, 34,  "", "Align=alTop; BevelOuter=bvNone"},
        {"SearchLabel",                     "TLabel",     "PanelRightTop", 4,  8,   150, 18,  "Name or Email contains:"},
        {FORM_MEMBER(SearchEdit),           "TEdit",      "PanelRightTop", 206, 5,  32,  23},
        {FORM_MEMBER(ClearButton),          "TButton",    "PanelRightTop", 246, 4,  75,  25,  "Clear"},
        {FORM_MEMBER(SearchButton),         "TButton",    "PanelRightTop", 325, 4,  75,  25,  "Search"},
        {FORM_MEMBER(SelectButton),         "TButton",    "PanelRightTop", 404, 4,  75,  25,  "Select"},
        {FORM_MEMBER(CancelButton),         "TButton",    "PanelRightTop", 483, 4,  75,  25,  "Cancel", "ModalResult=mrCancel"},
        {FORM_MEMBER(CardListView),         "TListView",  "PanelRight",   0,   34,  567, 217, "", "Align=alClient; MultiSelect=True; HideSelection=False"},
        {FORM_MEMBER(CardPanel),            "TPanel",     "PanelRight",   0,   254, 567, 180, "", "Align=alBottom; BevelOuter=bvNone"},
        {FORM_MEMBER(CardSplitter),         "TSplitter",  "PanelRight",   0,   251, 567, 3,   "", "Align=alBottom"},
        {FORM_MEMBER(TopLabel),             "TLabel",     "CardPanel",    8,   6,   550, 18,  "Card for ", "Font.Style=fsBold"},
        {FORM_MEMBER(ContactHeaderLabel),   "TLabel",     "CardPanel",    8,   28,  80,  16,  "Contact", "Font.Style=fsBold"},
        {FORM_MEMBER(ReferenceLabel),       "TLabel",     "CardPanel",    8,   44,  80,  16,  "Reference", "Visible=False"},
        {FORM_MEMBER(DisplayNameLabel),     "TLabel",     "CardPanel",    20,  44,  262, 16,  "", "AutoSize=False"},
        {FORM_MEMBER(NickNameLabel),        "TLabel",     "CardPanel",    20,  60,  262, 16,  "", "AutoSize=False"},
        {FORM_MEMBER(EmailLabel),           "TLabel",     "CardPanel",    20,  76,  262, 16,  "", "AutoSize=False"},
        {FORM_MEMBER(AdditionalEmailLabel), "TLabel",     "CardPanel",    20,  92,  262, 16,  "", "AutoSize=False"},
        {FORM_MEMBER(HomeHeaderLabel),      "TLabel",     "CardPanel",    8,   124, 80,  16,  "Home", "Font.Style=fsBold; Visible=False"},
        {FORM_MEMBER(OtherHeaderLabel),     "TLabel",     "CardPanel",    8,   140, 80,  16,  "Other", "Font.Style=fsBold; Visible=False"},
        {FORM_MEMBER(PhoneHeaderLabel),     "TLabel",     "CardPanel",    290, 28,  80,  16,  "Phone", "Font.Style=fsBold"},
        {FORM_MEMBER(WorkPhoneLabel),       "TLabel",     "CardPanel",    302, 44,  258, 16,  "", "AutoSize=False"},
        {FORM_MEMBER(HomePhoneLabel),       "TLabel",     "CardPanel",    302, 60,  258, 16,  "", "AutoSize=False"},
        {FORM_MEMBER(FaxLabel),             "TLabel",     "CardPanel",    302, 76,  258, 16,  "", "AutoSize=False"},
        {FORM_MEMBER(WorkHeaderlabel),      "TLabel",     "CardPanel",    290, 108, 80,  16,  "Work", "Font.Style=fsBold"},
        {FORM_MEMBER(TitleLabel),           "TLabel",     "CardPanel",    302, 124, 258, 16,  "", "AutoSize=False"},
        {FORM_MEMBER(CompanyLabel),         "TLabel",     "CardPanel",    302, 140, 258, 16,  "", "AutoSize=False"},
        {FORM_MEMBER(DepartmentLabel),      "TLabel",     "CardPanel",    302, 156, 258, 16,  "", "AutoSize=False"},
        {FORM_MEMBER(StatusBar),            "TStatusBar", "",             0,   488, 696, 20,  "", "Align=alBottom"},
    };
    // clang-format on
    ui::DescribeForm(*this, {"AddressBookForm", "Address Book", bsSizeable, poScreenCenter, 696, 508}, rows);
    // The searches report through SetSimpleText, which this single panel shows.
    StatusBar->SetSimplePanel(true);
    // The panel's line step is the reference label's distance below the contact header; a font taller than the
    // design's gets a step it fits in.
    contactTop_ = ContactHeaderLabel->Top();
    // Both are taken from the layout; the adjustment below changes neither label's top.
    phoneTop_ = PhoneHeaderLabel->Top();
    const int lineHeight = QFontMetrics(DisplayNameLabel->Widget().font()).height();
    // By the table the step is 44 minus 28, so 16; with a font 18 high the reference label moves
    // to 46 and each listed label becomes 18 high.
    if (ReferenceLabel->Top() - ContactHeaderLabel->Top() < lineHeight) {
        ReferenceLabel->SetTop(ContactHeaderLabel->Top() + lineHeight);
        for (TLabel* label :
             {ContactHeaderLabel, DisplayNameLabel, NickNameLabel, EmailLabel, AdditionalEmailLabel, PhoneHeaderLabel,
              WorkPhoneLabel, HomePhoneLabel, FaxLabel, WorkHeaderlabel, TitleLabel, CompanyLabel, DepartmentLabel})
            label->SetHeight(lineHeight);
    }

    // 0 and 1 the sort arrows, 2 the address book sources, 3 the directories.
    images_ = std::make_unique<TImageList>();
    // The order of adding fixes the indices: up arrow 0 and down arrow 1 for the sort column, then
    // kAddressBookImage and kLDAPImage for the sources.
    for (QStyle::StandardPixmap picture :
         {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown, QStyle::SP_FileDialogContentsView, QStyle::SP_DriveNetIcon})
        images_->Add(ui::StandardIcon(picture).pixmap(16, 16).toImage());
    AddressBookListView->SetSmallImages(images_.get());
    CardListView->SetSmallImages(images_.get());
    // One headerless column, whose width FormResize sets to the list's visible width.
    AddressBookListView->AddColumn(QString(), 125);
    AddressBookListView->setHeaderHidden(true);
    // Column 0 shows the item caption and columns 1 to 3 its subitems 0 to 2, which is how
    // FillOwnRow, the searches and CompareCards address them.
    for (const char* caption : {"DisplayName", "Email", "Phone", "Company"})
        CardListView->AddColumn(QString::fromLatin1(caption), 120);

    MakeMenu();
    MakeToolBar();
    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->SetOnTimer([this](QObject*) { TimerTimer(); });
    // A one-step timer that fires once FormShow has returned to the event loop, so sorting runs
    // after the window is up.
    AfterShowTimer = new TTimer(this);
    AfterShowTimer->SetEnabled(false);
    AfterShowTimer->SetInterval(1);
    AfterShowTimer->SetOnTimer([this](QObject*) { AfterShowTimerTimer(); });

    AddressBookListView->OnSelectItem = [this](QObject*, TListItem&, bool selected) {
        // Only a newly selected row searches, so switching sources searches once, not also for the
        // row losing its selection.
        if (selected) SelectSource();
    };
    // Runs on selecting and on deselecting, so the card panel follows every change of selection.
    CardListView->OnSelectItem = [this](QObject*, TListItem&, bool) { ShowSelectedCard(); };
    CardListView->OnColumnClick = [this](QObject*, TListColumn& column) { CardListViewColumnClick(column.Index()); };
    CardListView->OnCompare = [this](const TListItem& a, const TListItem& b) { return CompareCards(a, b); };
    // A double-click does what Select does while that button is visible, and otherwise opens the
    // card.
    CardListView->OnDblClick = [this](QObject*) {
        if (SelectButton->Visible()) SelectButtonClick();
        else OpenCard();
    };
    CardListView->OnKeyUp = [this](QObject*, Word& key, TShiftState) {
        if (key == VK_DELETE) DeleteCommand();
    };
    SearchEdit->OnKeyDown = [this](QObject*, Word& key, TShiftState) { SearchEditKeyDown(key); };
    SearchButton->OnClick = [this](QObject*) { SearchSource(); };
    ClearButton->OnClick = [this](QObject*) { ClearAndSearch(); };
    SelectButton->OnClick = [this](QObject*) { SelectButtonClick(); };
    PanelRight->OnResize = [this](QObject*) { PanelRightResize(); };
    // The source list fills the column below its label whatever height the tool bar leaves.
    PanelLeft->OnResize = [this](QObject*) {
        AddressBookListView->SetHeight(std::max(0, PanelLeft->Height() - kSourceListTop));
    };
    // The lists reach their final size after the window's own resize, so their columns follow them.
    OnResize = [this](QObject*) { FormResize(); };
    // The same handler lays out both lists' columns whichever of the three resizes.
    AddressBookListView->OnResize = OnResize;
    CardListView->OnResize = OnResize;
    OnShow = [this](QObject*) { FormShow(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
    Loaded();
}

TAddressBookForm::~TAddressBookForm() {
    // images_ is a member destroyed right after this body, so the lists drop their pointer to it
    // first.
    AddressBookListView->SetSmallImages(nullptr);
    CardListView->SetSmallImages(nullptr);
    // The rows' handlers must not run while the lists go.
    AddressBookListView->OnSelectItem = nullptr;
    CardListView->OnSelectItem = nullptr;
}

void TAddressBookForm::MakeMenu() {
    MainMenu = new TMainMenu(this);
    const auto add = [this](TMenuItem* parent, const char* caption, std::function<void()> click = {}) {
        return mail::AddMenuItem(this, parent ? parent : MainMenu->Items(), caption, std::move(click));
    };
    TMenuItem* file = add(nullptr, "&File");
    TMenuItem* fileNew = add(file, "&New");
    NewLDAPItem = add(fileNew, "LDAP Directory...", [this] { NewLDAPServer(); });
    NewCardItem = add(fileNew, "&New Card...", [this] { NewCard(); });
    ImportItem = add(file, "&Import...", [this] { Import(); });
    ExportItem = add(file, "&Export...");
    ExportItem->SetVisible(false);
    CloseItem = add(file, "&Close", [this] { SetModalResult(mrCancel); });
    TMenuItem* edit = add(nullptr, "Edit");
    DeleteItem = add(edit, "&Delete...", [this] { DeleteCommand(); });
    SelectAllItem = add(edit, "Select All", [this] { SelectAll(); });
    PropertiesItem = add(edit, "Properties...", [this] { Properties(); });
    TMenuItem* view = add(nullptr, "&View");
    ShowNameAsItem = add(view, "Show Name As...");
    ShowNameAsItem->SetVisible(false);
    SortByItem = add(view, "Sort by...");
    SortByItem->SetVisible(false);
    InternalAddressBookItem = add(view, "Tavorin Address Book", [this] { ToggleInternalAddressBook(); });
    MapiAddressBookItem = add(view, "Mapi Address Book", [this] { ToggleMapiAddressBook(); });
    SetMenu(MainMenu);
}

void TAddressBookForm::MakeToolBar() {
    ToolBar = mail::MakeToolBar(*this, 696);
    NewCardToolButton =
        mail::AddToolButton(*ToolBar, "NewCardToolButton", "New Card", QStyle::SP_FileIcon, [this] { NewCard(); });
    PropertiesToolButton = mail::AddToolButton(*ToolBar, "PropertiesToolButton", "Properties",
                                               QStyle::SP_FileDialogDetailedView, [this] { Properties(); });
    DeleteToolButton =
        mail::AddToolButton(*ToolBar, "DeleteToolButton", "Delete", QStyle::SP_TrashIcon, [this] { DeleteCommand(); });
    mail::FitToolBar(*ToolBar);
}

bool TAddressBookForm::SelectCard(TAddressBookCard*& card) {
    // False when the window closed other than with OK or nothing was picked, and card is then left
    // unchanged; of several picked cards only the first is returned.
    if (ShowModal() != mrOk || PickedCards.Count() < 1) return false;
    card = PickedCards.Items(0);
    return true;
}

const TAddressBookInfo* TAddressBookForm::SelectedSource() const {
    const TListItem* item = AddressBookListView->Selected();
    // The row's data is the TAddressBookInfo that RefillSources put there, owned by sources_.
    return item ? static_cast<const TAddressBookInfo*>(item->Data()) : nullptr;
}

qint32 TAddressBookForm::SelectedKind() const {
    const TAddressBookInfo* source = SelectedSource();
    return source ? source->SourceKind : TAddressBookInfo::akNone;
}

void TAddressBookForm::RefillSources() {
    // The rows go before sources_, whose entries their data points at; the card rows belong to the
    // old sources too.
    AddressBookListView->ClearItems();
    CardListView->ClearItems();
    sources_.clear();
    // Each source's info is owned by sources_ and the row keeps only a pointer; both last until
    // the next refill or FormClose.
    const auto add = [this](const QString& caption, int image, qint32 kind, TDvLDAPServer* server) {
        auto info = std::make_unique<TAddressBookInfo>();
        info->SourceKind = kind;
        info->SourceServer = server;
        TListItem& item = AddressBookListView->AddItem();
        item.SetCaption(caption);
        item.SetImageIndex(image);
        item.SetData(info.get());
        sources_.push_back(std::move(info));
    };
    if (data_.ShowInternalAddressBook)
        add(QStringLiteral("Tavorin"), kAddressBookImage, TAddressBookInfo::akOwnBook, nullptr);
    TDvMapiConnection& mapi = data_.DvMapiConnection;
    // The MAPI source is listed only when it is switched on, the connection is Outlook Express, a
    // session exists or a logon with blank credentials succeeds, and its address book opens; the
    // checks run in that order and stop at the first that fails.
    if (data_.ShowMapiAddressBook && mapi.IsOutlookExpress() &&
        (mapi.IsLoggedOn() || mapi.Logon(QString(), QString())) && mapi.OpenAddressBook())
        add(mapi.DefaultClient, kAddressBookImage, TAddressBookInfo::akMapiBook, nullptr);
    // Directories follow in the server list's order, each row keeping its server for
    // SearchLDAPServer.
    for (int i = 0; i < data_.LDAPServerList.Count(); ++i) {
        TDvLDAPServer* server = data_.LDAPServerList.Servers(i);
        add(server->ServerName, kLDAPImage, TAddressBookInfo::akLDAP, server);
    }
}

void TAddressBookForm::FormShow() {
    RefillSources();
    QString preferred;
    {
        // The block ends the registry object before the list work starts; without a readable key
        // preferred stays empty.
        TDvRegistry reg;
        if (VersionHistory && VersionHistory->OpenReadKey(reg))
            preferred = reg.ReadStringDefault(kPrefAddressBook, QString());
    }
    // Selecting a source searches it; the search below runs once for the chosen one.
    const auto onSelect = std::exchange(AddressBookListView->OnSelectItem, nullptr);
    TListItem* chosen = nullptr;
    // The caption match ignores case; with no match the first source is chosen, and with no
    // sources nothing is.
    for (int i = 0; i < AddressBookListView->ItemCount() && !chosen; ++i)
        if (AddressBookListView->Item(i).Caption().compare(preferred, Qt::CaseInsensitive) == 0)
            chosen = &AddressBookListView->Item(i);
    if (!chosen && AddressBookListView->ItemCount() > 0) chosen = &AddressBookListView->Item(0);
    if (chosen) {
        chosen->SetSelected(true);
        AddressBookListView->SetItemFocused(chosen);
    }
    AddressBookListView->OnSelectItem = onSelect;
    // This is the one search for the chosen source, with an empty search text.
    ClearAndSearch();
    // Reset on each show, so SaveOnClose rewrites the server list only after a change made during
    // this showing.
    ServersChanged = false;
    InternalAddressBookItem->SetChecked(data_.ShowInternalAddressBook);
    const bool outlookExpress = data_.DvMapiConnection.IsOutlookExpress();
    MapiAddressBookItem->SetEnabled(outlookExpress);
    // Without Outlook Express the MAPI item is both disabled and unchecked, whatever the stored
    // setting.
    MapiAddressBookItem->SetChecked(outlookExpress && data_.ShowMapiAddressBook);
    AfterShowTimer->SetEnabled(true);
}

void TAddressBookForm::AfterShowTimerTimer() {
    // Turned off first, so it fires only once per show.
    AfterShowTimer->SetEnabled(false);
    SortCards();
    // The sort column shows the down arrow, image 1, when descending and the up arrow, image 0,
    // otherwise.
    CardListView->Column(SortColumn).SetImageIndex(SortDescending ? 1 : 0);
}

void TAddressBookForm::SelectSource() {
    // A new source starts with an empty search text and none of the old source's rows.
    SearchEdit->Clear();
    CardListView->ClearItems();
    SearchSource();
}

void TAddressBookForm::ClearAndSearch() {
    SearchEdit->Clear();
    SearchSource();
}

void TAddressBookForm::SearchEditKeyDown(Word& key) {
    // Each key restarts the wait, so the search runs kSearchDelay after the last key; Enter
    // searches at once and is zeroed so it goes no further.
    Timer->SetEnabled(false);
    if (key == VK_RETURN) {
        key = 0;
        SearchSource();
        return;
    }
    Timer->SetInterval(kSearchDelay);
    Timer->SetEnabled(true);
}

void TAddressBookForm::TimerTimer() {
    // Stopped first, so each pause in typing starts one search.
    Timer->SetEnabled(false);
    SearchSource();
}

void TAddressBookForm::SearchSource() {
    switch (SelectedKind()) {
        case TAddressBookInfo::akOwnBook: return SearchOwnBook();
        case TAddressBookInfo::akMapiBook: return SearchMapiBook();
        case TAddressBookInfo::akLDAP: return SearchLDAPServer();
        // With no source selected the rows, card panel and status text are all cleared.
        default:
            CardListView->ClearItems();
            ClearCardPanel();
            StatusBar->SetSimpleText(QString());
            return;
    }
}

void TAddressBookForm::FillOwnRow(TListItem& item, const TAddressBookCard& card) {
    item.SetCaption(card.DisplayName);
    item.SetSubItem(0, card.EmailAddress);
    item.SetSubItem(1, card.Phone);
    item.SetSubItem(2, card.Company);
}

// Selecting the first row and then showing it leaves the panel on that card; an empty list clears
// the panel instead.
void TAddressBookForm::SelectFirstCard() {
    if (CardListView->ItemCount() == 0) {
        ClearCardPanel();
        return;
    }
    TListItem& first = CardListView->Item(0);
    first.SetSelected(true);
    CardListView->SetItemFocused(&first);
    ShowSelectedCard();
}

void TAddressBookForm::SearchOwnBook() {
    const QString text = SearchEdit->Text();
    TAddressBook& book = *data_.AddressBook;
    qint32 found = 0;
    // Painting is held while the rows are rebuilt and given back on both the normal and the
    // failing path.
    CardListView->setUpdatesEnabled(false);
    // Rows go before the search, since Find changes book.Cards, which their data points at.
    CardListView->ClearItems();
    try {
        found = book.Find(text, SearchFlags);
    } catch (...) {
        // The rows pointed at the cards the failed search freed.
        CardListView->setUpdatesEnabled(true);
        ClearCardPanel();
        throw;
    }
    // The rows are all of book.Cards after Find, while found is only what the status line reports.
    for (int i = 0; i < book.Cards.Count(); ++i) {
        TListItem& item = CardListView->AddItem();
        item.SetData(book.Cards.Items(i));
        FillOwnRow(item, *book.Cards.Items(i));
    }
    CardListView->setUpdatesEnabled(true);
    SelectFirstCard();
    StatusBar->SetSimpleText(mail::SearchStatusText(text, found));
}

void TAddressBookForm::SearchMapiBook() {
    const QString text = SearchEdit->Text();
    TDvMapiAddressBook& book = data_.DvMapiConnection.AddressBook;
    CardListView->ClearItems();
    // The rows come from the book's entries after Search; found goes to the status line.
    const int found = book.Search(text);
    for (int i = 0; i < book.Count(); ++i) {
        const TDvWabEntry* entry = book.Entries(i);
        TListItem& item = CardListView->AddItem();
        // The cast only fits the row's data slot, which takes a non-const pointer.
        item.SetData(const_cast<TDvWabEntry*>(entry));
        item.SetCaption(entry->DisplayName);
        item.SetSubItem(0, entry->EmailAddress);
        item.SetSubItem(1, entry->BusinessTelephoneNumber);
        item.SetSubItem(2, entry->CompanyName);
    }
    SelectFirstCard();
    StatusBar->SetSimpleText(mail::SearchStatusText(text, found));
}

void TAddressBookForm::SearchLDAPServer() {
    // The hourglass shows until this method returns, on every path.
    rtl::HourGlass hourGlass;
    const QString text = SearchEdit->Text();
    // A blank or spaces-only text never contacts the server; it empties the rows and their copies
    // and asks for a name.
    if (text.trimmed().isEmpty()) {
        CardListView->ClearItems();
        ldapRows_.clear();
        ClearCardPanel();
        StatusBar->SetSimpleText(QStringLiteral("Enter a search name"));
        return;
    }
    StatusBar->SetSimpleText(QStringLiteral("Connecting..."));
    // Painted at once so the text shows while SearchName runs.
    StatusBar->Repaint();
    CardListView->clearSelection();
    // SearchSource calls this only for an akLDAP source, whose info carries its server.
    TDvLDAPServer& server = *SelectedSource()->SourceServer;
    const qint32 code = server.SearchName(text);
    // On failure the status shows the error, and the previous rows and their copies stay.
    if (code != 0) {
        StatusBar->SetSimpleText(LDAPErrorText(code));
        return;
    }
    // The rows show copies of the entries, so that a later failed search, which empties the server's list,
    // leaves them valid.
    CardListView->ClearItems();
    ldapRows_.clear();
    for (int i = 0; i < server.Entries.Count(); ++i) {
        ldapRows_.push_back(std::make_unique<TDvLDAPEntry>(server.Entries.Items(i)));
        TDvLDAPEntry& entry = *ldapRows_.back();
        TListItem& item = CardListView->AddItem();
        item.SetData(&entry);
        item.SetCaption(entry.cn);
        item.SetSubItem(0, entry.mail);
        item.SetSubItem(1, entry.telephonenumber);
        // Directory entries leave the company column empty.
        item.SetSubItem(2, QString());
    }
    SelectFirstCard();
    // The count is of the server's entries, the same as the rows, as in "42 matches found - size
    // limit reached".
    QString status = QString::number(server.Entries.Count()) + QStringLiteral(" matches found");
    if (server.SizeLimitReached) status += QStringLiteral(" - size limit reached");
    StatusBar->SetSimpleText(status);
}

void TAddressBookForm::CardListViewColumnClick(int column) {
    // The old sort column loses its arrow; clicking the same column flips the order, while another
    // column keeps the current direction.
    CardListView->Column(SortColumn).SetImageIndex(-1);
    if (column == SortColumn) SortDescending = !SortDescending;
    else SortColumn = column;
    SortCards();
    CardListView->Column(SortColumn).SetImageIndex(SortDescending ? 1 : 0);
}

// AlphaSort orders by OnCompare, which is CompareCards.
void TAddressBookForm::SortCards() { CardListView->AlphaSort(); }

int TAddressBookForm::CompareCards(const TListItem& a, const TListItem& b) const {
    // Column 0 compares captions and column n subitem n - 1; sorting by Phone, column 2, compares
    // subitem 1.
    const int result = SortColumn == 0 ? rtl::CompareTextAsUser(a.Caption(), b.Caption())
                                       : rtl::CompareTextAsUser(a.SubItem(SortColumn - 1), b.SubItem(SortColumn - 1));
    return SortDescending ? -result : result;
}

void TAddressBookForm::FormResize() {
    // Sized to the viewport so the single column fills the visible area without a horizontal
    // scroll.
    AddressBookListView->Column(0).SetWidth(AddressBookListView->viewport()->width());
    const int width = CardListView->Width();
    int used = 0;
    for (int i = 0; i < 3; ++i) {
        // The first two columns take 30 percent and the third 20 percent of the list's width; at
        // 600 that is 180, 180 and 120, and the fourth gets the viewport width less 480, never
        // below 0.
        const int share = width * (i == 2 ? 20 : 30) / 100;
        CardListView->Column(i).SetWidth(share);
        used += share;
    }
    CardListView->Column(3).SetWidth(std::max(0, CardListView->viewport()->width() - used));
}

void TAddressBookForm::PanelRightResize() {
    constexpr int kMargin = 2;
    constexpr int kGap = 4;
    // Buttons are placed right to left from 2 pixels inside the panel with 4-pixel gaps, a hidden
    // Cancel or Select leaving no gap; at width 567 with all shown, Cancel lands at 490, Select at
    // 411, Search at 332 and Clear at 253.
    int right = PanelRightTop->Width() - kMargin;
    for (TButton* button : {CancelButton, SelectButton, SearchButton, ClearButton}) {
        if (!button->Visible() && (button == CancelButton || button == SelectButton)) continue;
        button->SetLeft(right - button->Width());
        right = button->Left() - kGap;
    }
    // The search field stretches to 8 pixels short of Clear; with Clear at 253 its width is 39.
    SearchEdit->SetWidth(std::max(0, ClearButton->Left() - 8 - SearchEdit->Left()));
}

void TAddressBookForm::FormClose() {
    // A pending typed search must not fire after closing.
    Timer->SetEnabled(false);
    // Saved before the lists are emptied, since SaveOnClose reads the selected source's caption.
    SaveOnClose();
    // Rows go before ldapRows_ and sources_, which their data points at.
    CardListView->ClearItems();
    ldapRows_.clear();
    AddressBookListView->ClearItems();
    sources_.clear();
    // Each directory's last results are dropped.
    for (int i = 0; i < data_.LDAPServerList.Count(); ++i) data_.LDAPServerList.Servers(i)->Entries.Clear();
}

void TAddressBookForm::SaveOnClose() {
    // Without a version history nothing is saved, neither the servers nor the preferred source.
    if (!VersionHistory) return;
    const QString currentKey = VersionHistory->GetCurrentKey();
    if (ServersChanged && !currentKey.isEmpty()) {
        // The stored list is cleared and then written anew from the current servers.
        data_.LDAPServerList.ClearRegistry(currentKey + kLdapSubKey);
        data_.LDAPServerList.SaveToRegistry(currentKey + kLdapSubKey);
    }
    const TListItem* source = AddressBookListView->Selected();
    // With no source selected the stored preference is left as it was.
    if (!source) return;
    TRegistry reg;
    if (VersionHistory->OpenWriteKey(reg)) reg.WriteString(kPrefAddressBook, source->Caption());
}
