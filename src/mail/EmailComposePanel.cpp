// The compose window's address panel: its sources, the searches of the address book and of a directory, and the
// picked card added as a recipient.
#include "data/module/DataModule.h"
#include "mail/EmailComposeForm.h"
#include "mail/MailWindowParts.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Timer.h"

// The first source is always the program's own book, so index 0 exists. Clearing the text may arm
// TimerSearchWindow, but RunPanelSearch stops it and searches at once.
void TEmailComposeForm::ShowAddressPanel() {
    FillSources();
    AddressBookComboBox->SetItemIndex(AddressBookComboBox->Items().Count() > 0 ? 0 : -1);
    ClearSearchText();
    RunPanelSearch();
}

void TEmailComposeForm::ClearSearchText() { SearchEdit->Clear(); }

// The combo box items and sources_ are filled side by side, so combo index i names sources_[i]:
// the own book first, then each LDAP server in list order. The servers are not owned.
void TEmailComposeForm::FillSources() {
    sources_.clear();
    CardListView->ClearItems();
    AddressBookComboBox->Clear();
    const auto add = [this](const QString& caption, qint32 kind, TDvLDAPServer* server) {
        auto info = std::make_unique<TAddressBookInfo>();
        info->SourceKind = kind;
        info->SourceServer = server;
        AddressBookComboBox->Items().Add(caption);
        sources_.push_back(std::move(info));
    };
    add(QStringLiteral("Address Book"), TAddressBookInfo::akOwnBook, nullptr);
    for (int i = 0; i < data_.LDAPServerList.Count(); ++i) {
        TDvLDAPServer* server = data_.LDAPServerList.Servers(i);
        add(server->ServerName, TAddressBookInfo::akLDAP, server);
    }
}

// Stops the timer first, so one burst of typing gives one search. With no valid selection the list
// and status are cleared. A directory search runs under the hourglass cursor.
void TEmailComposeForm::RunPanelSearch() {
    TimerSearchWindow->SetEnabled(false);
    const int index = AddressBookComboBox->ItemIndex();
    if (index < 0 || index >= int(sources_.size())) {
        CardListView->ClearItems();
        StatusBar->SetSimpleText(QString());
        return;
    }
    const TAddressBookInfo& source = *sources_[size_t(index)];
    if (source.SourceKind == TAddressBookInfo::akOwnBook) {
        SearchAddressBook();
    } else {
        rtl::HourGlass hourGlass;
        SearchLDAPServer();
    }
}

// The list is not repainted while it is rebuilt. If Find throws, repainting is turned back on
// before the exception moves on. Empty search text is still passed to Find. The status line
// reports the text and the count Find returned.
void TEmailComposeForm::SearchAddressBook() {
    const QString text = SearchEdit->Text();
    TAddressBook& book = *data_.AddressBook;
    CardListView->setUpdatesEnabled(false);
    CardListView->ClearItems();
    qint32 found = 0;
    try {
        found = book.Find(text, SearchFlags);
    } catch (...) {
        CardListView->setUpdatesEnabled(true);
        throw;
    }
    for (int i = 0; i < book.Cards.Count(); ++i) {
        const TAddressBookCard& card = *book.Cards.Items(i);
        TListItem& item = CardListView->AddItem();
        item.SetCaption(card.DisplayName);
        item.SetSubItem(0, card.EmailAddress);
        item.SetSubItem(1, card.Company);
        item.SetSubItem(2, card.Phone);
    }
    CardListView->setUpdatesEnabled(true);
    if (CardListView->ItemCount() > 0) CardListView->Item(0).SetSelected(true);
    StatusBar->SetSimpleText(mail::SearchStatusText(text, found));
}

void TEmailComposeForm::SearchLDAPServer() {
    const QString text = SearchEdit->Text();
    // Blank search text clears the list without sending a request to the directory.
    if (text.trimmed().isEmpty()) {
        CardListView->ClearItems();
        return;
    }
    // RunPanelSearch has already checked the index, and an LDAP entry always has its server set.
    TDvLDAPServer& server = *sources_[size_t(AddressBookComboBox->ItemIndex())]->SourceServer;
    // A nonzero result leaves the previous results on show.
    if (server.SearchName(text) != 0) return;
    CardListView->ClearItems();
    for (int i = 0; i < server.Entries.Count(); ++i) {
        const TDvLDAPEntry& entry = server.Entries.Items(i);
        TListItem& item = CardListView->AddItem();
        item.SetCaption(entry.cn);
        item.SetSubItem(0, entry.mail);
        // Directory entries have no company, so that column is left empty.
        item.SetSubItem(1, QString());
        item.SetSubItem(2, entry.telephonenumber);
    }
    if (CardListView->ItemCount() > 0) CardListView->Item(0).SetSelected(true);
}

// Both parts are trimmed. For example, " Ann " and " ann " give "Ann <ann>"; a blank name gives
// the trimmed address alone.
QString TEmailComposeForm::FormatRecipient(const QString& name, const QString& address) {
    if (name.trimmed().isEmpty()) return address.trimmed();
    return name.trimmed() + QStringLiteral(" <") + address.trimmed() + u'>';
}

// Does nothing when no card is selected. Otherwise the card is written into the current grid row
// with the given kind.
void TEmailComposeForm::AddSelectedCard(const QString& kind) {
    const TListItem* item = CardListView->Selected();
    if (!item) return;
    AddRecipient(kind, FormatRecipient(item->Caption(), item->SubItem(0)));
}
