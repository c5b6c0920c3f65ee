// The database's address book on a real database file: search, adding, changing and deleting cards.
#include "AddressBookFixture.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace address_book_test {
namespace {

// Five cards, four of which begin with "an" in a different place and case: Zed by address, Carl by
// nickname, Bob by last name and "anna Berg" by display name. Dan begins with "an" nowhere, so the
// count shows which columns Find compares.
TEST_F(AddressBookTest, FindListsCardsWhoseNamesOrAddressBeginWithTheTextInAnyCase) {
    TAddressBookCard byLastName = Card(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
    byLastName.LastName = QStringLiteral("ANDERSEN");
    TAddressBookCard byNickname = Card(QStringLiteral("Carl"), QStringLiteral("carl@example.org"));
    byNickname.Nickname = QStringLiteral("annie");
    book.AddCard(Card(QStringLiteral("Zed"), QStringLiteral("Andy@example.org")));
    book.AddCard(byNickname);
    book.AddCard(Card(QStringLiteral("Dan"), QStringLiteral("dan@example.org")));
    book.AddCard(byLastName);
    book.AddCard(Card(QStringLiteral("anna Berg"), QStringLiteral("berg@example.org")));

    // Find answers with the number of cards it put into Cards. Here that is 4: every card except
    // Dan.
    EXPECT_EQ(book.Find(QStringLiteral("an"), TAddressBook::kFindAll), 4);
    // The cards come back sorted by display name without regard to case: "anna Berg" sorts first
    // although it starts in lower case, and the order of insertion plays no part.
    EXPECT_EQ(FoundDisplayNames(QStringLiteral("an")), (QStringList{"anna Berg", "Bob", "Carl", "Zed"}));
    // Index 1 is Bob's card under that order. It shows that a found card carries the id the
    // database gave it and the texts that were stored.
    const TAddressBookCard& found = *book.Cards.Items(1);
    EXPECT_GT(found.Id, 0);
    EXPECT_EQ(found.LastName, QStringLiteral("ANDERSEN"));
    // No nickname was set on this card, so the column reads back as an empty string.
    EXPECT_EQ(found.Nickname, QString());
    // Stored as a date-time, read back as one.
    EXPECT_NEAR(found.LastUsed, kNow, 1.0 / 86400);

    // The empty text lists every card; the wildcards of the database act as such.
    EXPECT_EQ(FoundDisplayNames(QString()), (QStringList{"anna Berg", "Bob", "Carl", "Dan", "Zed"}));
    // The text is used as a pattern, so "_" matches any single character. "_a" finds the cards
    // whose second letter in a searched column is "a": Carl and Dan.
    EXPECT_EQ(FoundDisplayNames(QStringLiteral("_a")), (QStringList{"Carl", "Dan"}));
}

// Both kinds of quote, an ampersand and a percent sign, in stored values and in the search text.
TEST_F(AddressBookTest, QuotesInValuesAndSearchTextsAreKeptAsTyped) {
    TAddressBookCard card = Card(QStringLiteral("O'Brien \"Bob\""), QStringLiteral("o'brien@example.org"));
    card.Company = QStringLiteral("\"Quotes\" & 'Co': 100%");
    book.AddCard(card);
    book.AddCard(Card(QStringLiteral("O'Hara"), QStringLiteral("hara@example.org")));

    // The search text holds a single and a double quote, yet it matches exactly the one card it
    // spells, so neither quote ends the value early.
    ASSERT_EQ(book.Find(QStringLiteral("O'Brien \"B"), TAddressBook::kFindAll), 1);
    EXPECT_EQ(book.Cards.Items(0)->DisplayName, QStringLiteral("O'Brien \"Bob\""));
    EXPECT_EQ(book.Cards.Items(0)->EmailAddress, QStringLiteral("o'brien@example.org"));
    EXPECT_EQ(book.Cards.Items(0)->Company, QStringLiteral("\"Quotes\" & 'Co': 100%"));
    // A prefix ending in a quote still matches both cards that begin with it.
    EXPECT_EQ(book.Find(QStringLiteral("O'"), TAddressBook::kFindAll), 2);
}

// Each case gives the name passed to AddAddress and the first, last and display names it should
// store.
TEST_F(AddressBookTest, AddAddressCutsTheNameAtItsLastBlank) {
    struct Case {
        const char* name;
        const char* first;
        const char* last;
        const char* display;
    };
    // The name is split at its last blank, and the display name is first + " " + last. "Plato" has
    // no blank, so it all goes to the last name and the display gains a leading blank. "Ann  Lee"
    // loses its extra blank. " Ann Lee " has its last blank at the end, so the last name is empty
    // and the display keeps a trailing blank.
    const Case cases[] = {{"Ann Marie Lee", "Ann Marie", "Lee", "Ann Marie Lee"},
                          {"Plato", "", "Plato", " Plato"},
                          {"Ann  Lee", "Ann", "Lee", "Ann Lee"},
                          {" Ann Lee ", "Ann Lee", "", "Ann Lee "}};
    // Every case uses the same address, so the Find on "x@" must see exactly one card. The delete
    // at the end of the loop keeps it that way for the next case.
    for (const Case& c : cases) {
        book.AddAddress(QString::fromUtf8(c.name), QStringLiteral("x@example.org"));
        ASSERT_EQ(book.Find(QStringLiteral("x@"), TAddressBook::kFindAll), 1) << c.name;
        const TAddressBookCard& card = *book.Cards.Items(0);
        EXPECT_EQ(card.FirstName, QString::fromUtf8(c.first)) << c.name;
        EXPECT_EQ(card.LastName, QString::fromUtf8(c.last)) << c.name;
        EXPECT_EQ(card.DisplayName, QString::fromUtf8(c.display)) << c.name;
        EXPECT_EQ(card.EmailAddress, QStringLiteral("x@example.org"));
        // DeleteCard answers true when a card with that id existed and was removed.
        ASSERT_TRUE(book.DeleteCard(card.Id));
    }
    // Each send to one recipient adds a card.
    book.AddAddress(QStringLiteral("Ann Lee"), QStringLiteral("ann@example.org"));
    // The same name and address a second time inserts a second card; it does not update the first,
    // so two cards match.
    book.AddAddress(QStringLiteral("Ann Lee"), QStringLiteral("ann@example.org"));
    EXPECT_EQ(book.Find(QStringLiteral("ann@"), TAddressBook::kFindAll), 2);
}

TEST_F(AddressBookTest, UpdateTouchAndDeleteWorkByIdAndAnswerFalseForAMissingOne) {
    book.AddCard(Card(QStringLiteral("Ann"), QStringLiteral("ann@example.org")));
    ASSERT_EQ(book.Find(QStringLiteral("Ann"), TAddressBook::kFindAll), 1);
    const qint32 id = book.Cards.Items(0)->Id;

    // TDateTime counts in days, so kNow + 1 is one day later. That keeps the stamp from UpdateCard
    // apart from the one AddCard wrote.
    clock->SetNow(kNow + 1);
    TAddressBookCard changed = *book.Cards.Items(0);
    changed.Department = QStringLiteral("Sales");
    changed.Fax = QStringLiteral("555-0199");
    // UpdateCard rewrites the card's texts by id and stamps LastUsed with the clock's time.
    book.UpdateCard(id, changed);
    ASSERT_EQ(book.Find(QStringLiteral("Ann"), TAddressBook::kFindAll), 1);
    EXPECT_EQ(book.Cards.Items(0)->Department, QStringLiteral("Sales"));
    EXPECT_EQ(book.Cards.Items(0)->Fax, QStringLiteral("555-0199"));
    // 1.0 / 86400 is one second in day units, enough for the stamp to survive its trip through the
    // database.
    EXPECT_NEAR(book.Cards.Items(0)->LastUsed, kNow + 1, 1.0 / 86400);

    // The stamp does not depend on the user's date and time formats.
    clock->SetNow(kNow + 2);
    // FormatSettings is global state. It is saved before these changes and restored before any
    // assertion runs, so a failing check cannot leave odd separators and date formats for later
    // tests.
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DateSeparator = u'.';
    FormatSettings.TimeSeparator = u'h';
    FormatSettings.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    const bool touched = book.TouchCard(id);
    FormatSettings = saved;
    EXPECT_TRUE(touched);
    // Only one card exists, so id + 1 names none. TouchCard and DeleteCard answer false for it
    // rather than throwing.
    EXPECT_FALSE(book.TouchCard(id + 1));
    EXPECT_FALSE(book.DeleteCard(id + 1));
    // The empty text lists every card, so the failed calls above removed nothing.
    ASSERT_EQ(book.Find(QString(), TAddressBook::kFindAll), 1);
    EXPECT_NEAR(book.Cards.Items(0)->LastUsed, kNow + 2, 1.0 / 86400);
    EXPECT_TRUE(book.DeleteCard(id));
    EXPECT_EQ(book.Find(QString(), TAddressBook::kFindAll), 0);
    EXPECT_EQ(book.Cards.Count(), 0);
}

// One card is stored first, so a failed add and a failed update can both be checked against it.
TEST_F(AddressBookTest, ATextLongerThanItsColumnRaisesAndWritesNothing) {
    book.AddCard(Card(QStringLiteral("Ann"), QStringLiteral("ann@example.org")));
    ASSERT_EQ(book.Find(QStringLiteral("Ann"), TAddressBook::kFindAll), 1);
    const qint32 id = book.Cards.Items(0)->Id;
    TAddressBookCard tooLong = Card(QStringLiteral("Bea"), QStringLiteral("bea@example.org"));
    // 21 characters, more than the FirstName column holds.
    tooLong.FirstName = QString(21, u'x');
    // Both the insert and the update throw rather than cut the text to fit.
    EXPECT_THROW(book.AddCard(tooLong), Exception);
    EXPECT_THROW(book.UpdateCard(id, tooLong), Exception);
    // Only the first card remains, with its old display name and an empty first name: neither call
    // wrote anything.
    ASSERT_EQ(book.Find(QString(), TAddressBook::kFindAll), 1);
    EXPECT_EQ(book.Cards.Items(0)->DisplayName, QStringLiteral("Ann"));
    EXPECT_EQ(book.Cards.Items(0)->FirstName, QString());
}

// Cards made in a list from a directory entry and from a mail-program contact, compared text by
// text in Columns() order.
TEST(AddressBookCardTest, CardsCopiedFromDirectoryAndMailProgramEntries) {
    TDvLDAPEntry entry;
    entry.givenname = QStringLiteral("Ann");
    entry.sn = QStringLiteral("Lee");
    entry.displayname = QStringLiteral("Ann Lee");
    // cn is given a value but appears nowhere in the expected texts; the display name comes from
    // displayname.
    entry.cn = QStringLiteral("not used");
    entry.mail = QStringLiteral("ann@example.org");
    entry.o = QStringLiteral("Org");
    entry.ou = QStringLiteral("Unit");
    entry.title = QStringLiteral("Chief");
    entry.postaladdress = QStringLiteral("1 Road");
    entry.l = QStringLiteral("Town");
    entry.st = QStringLiteral("State");
    entry.postalcode = QStringLiteral("12345");
    entry.telephonenumber = QStringLiteral("555-0100");
    entry.facsimiletelephonenumber = QStringLiteral("555-0199");
    TAddressBookCardList list;
    TAddressBookCard* fromDirectory = list.AddLDAPEntry(entry);
    // A card made in the list and not stored carries the id -1.
    EXPECT_EQ(fromDirectory->Id, -1);
    // The empty places are columns the directory entry has no attribute for.
    const QStringList directoryTexts{"Ann",      "Lee",     "", "Ann Lee", "ann@example.org", "Org",   "Unit",
                                     "Chief",    "1 Road",  "", "Town",    "State",           "12345", "",
                                     "555-0100", "555-0199"};
    QStringList texts;
    // column.second is a pointer to a QString member of the card, so ->* reads that card's text
    // for each column in turn.
    for (const auto& column : TAddressBookCard::Columns()) texts << fromDirectory->*column.second;
    EXPECT_EQ(texts, directoryTexts);

    TDvWabEntry contact;
    contact.GivenName = QStringLiteral("Bea");
    contact.Surname = QStringLiteral("Ray");
    contact.Nickname = QStringLiteral("B");
    contact.DisplayName = QStringLiteral("Bea Ray");
    contact.EmailAddress = QStringLiteral("bea@example.org");
    contact.CompanyName = QStringLiteral("Co");
    contact.DepartmentName = QStringLiteral("Dept");
    contact.Title = QStringLiteral("Boss");
    contact.StreetAddress = QStringLiteral("2 Lane");
    contact.Locality = QStringLiteral("City");
    contact.StateOrProvince = QStringLiteral("Prov");
    contact.PostalCode = QStringLiteral("999");
    // Country is set, but its place in the expected list is empty, so it is not copied to the
    // card.
    contact.Country = QStringLiteral("not used");
    contact.BusinessTelephoneNumber = QStringLiteral("1");
    contact.BusinessFaxNumber = QStringLiteral("2");
    TAddressBookCard* fromContact = list.AddWabEntry(contact);
    texts.clear();
    for (const auto& column : TAddressBookCard::Columns()) texts << fromContact->*column.second;
    EXPECT_EQ(texts, (QStringList{"Bea", "Ray", "B", "Bea Ray", "bea@example.org", "Co", "Dept", "Boss", "2 Lane", "",
                                  "City", "Prov", "999", "", "1", "2"}));

    // A copy keeps the id and the texts, not the date.
    fromContact->LastUsed = 5;
    // AddCopy appends a third card to the list: Fax is copied, while LastUsed goes from 5 back to
    // 0.
    TAddressBookCard* copy = list.AddCopy(*fromContact);
    EXPECT_EQ(copy->Id, -1);
    EXPECT_EQ(copy->Fax, QStringLiteral("2"));
    EXPECT_EQ(copy->LastUsed, 0);
    EXPECT_EQ(list.Count(), 3);
    // Clear sets the id to 0, not to the -1 of a new list card, and empties the texts.
    copy->Clear();
    EXPECT_EQ(copy->Id, 0);
    EXPECT_EQ(copy->DisplayName, QString());
}

}  // namespace
}  // namespace address_book_test
