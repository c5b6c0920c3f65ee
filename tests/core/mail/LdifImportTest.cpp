// Importing LDIF files into the address book on a real database file.
#include "AddressBookFixture.h"

#include "platform/rtl/Exceptions.h"
#include "platform/sql/EngineError.h"
#include "support/CrashChild.h"

#include <sys/resource.h>
#include <QFile>
#include <algorithm>

namespace address_book_test {
namespace {

class LdifImportTest : public AddressBookTest {
protected:
    QString WriteLdif(const QByteArray& content) {
        const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("import.ldif"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The imported cards in the order they were inserted.
    std::vector<TAddressBookCard> Imported() {
        book.Find(QString(), TAddressBook::kFindAll);
        std::vector<TAddressBookCard> cards;
        for (int i = 0; i < book.Cards.Count(); ++i) cards.push_back(*book.Cards.Items(i));
        std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
        return cards;
    }
};

TEST_F(LdifImportTest, TwoEntriesAfterAVersionLineGiveTwoCardsWithoutAFinalBlankLine) {
    book.ImportLdif(
        WriteLdif("version: 1\n"
                  "\n"
                  "dn: cn=Ann Lee,dc=example,dc=org\n"
                  "objectClass: inetOrgPerson\n"
                  "cn: Ann Lee\n"
                  "GivenName: Ann\n"
                  "SN: Lee\n"
                  "Mail: ann@example.org\n"
                  "mail: second@example.org\n"
                  "telephoneNumber: 555-0100\n"
                  "facsimileTelephoneNumber: 555-0199\n"
                  "l: Town\n"
                  "st: State\n"
                  "postalCode: 12345\n"
                  "c: NZ\n"
                  "title: Chief\n"
                  "ou: Unit\n"
                  "o: Org\n"
                  " continued line\n"
                  "description: ignored\n"
                  "\n"
                  "dn: cn=Zoë Ångström,dc=example,dc=org\r\n"
                  "cn: Zoë Ångström\r\n"
                  "mail: zoe@example.org"));
    const std::vector<TAddressBookCard> cards = Imported();
    ASSERT_EQ(cards.size(), 2u);
    const TAddressBookCard& ann = cards[0];
    EXPECT_EQ(ann.DisplayName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(ann.FirstName, QStringLiteral("Ann"));
    EXPECT_EQ(ann.LastName, QStringLiteral("Lee"));
    EXPECT_EQ(ann.EmailAddress, QStringLiteral("second@example.org"));
    EXPECT_EQ(ann.Phone, QStringLiteral("555-0100"));
    EXPECT_EQ(ann.Fax, QStringLiteral("555-0199"));
    EXPECT_EQ(ann.City, QStringLiteral("Town"));
    EXPECT_EQ(ann.Prov, QStringLiteral("State"));
    EXPECT_EQ(ann.Postcode, QStringLiteral("12345"));
    EXPECT_EQ(ann.Country, QStringLiteral("NZ"));
    EXPECT_EQ(ann.Title, QStringLiteral("Chief"));
    EXPECT_EQ(ann.Department, QStringLiteral("Unit"));
    EXPECT_EQ(ann.Company, QStringLiteral("Org"));
    EXPECT_EQ(cards[1].DisplayName, QStringLiteral("Zoë Ångström"));
    EXPECT_EQ(cards[1].EmailAddress, QStringLiteral("zoe@example.org"));
}

// Files saved on older Macs end their lines with CR alone; LF, CR LF and CR may even share a file.
TEST_F(LdifImportTest, LinesEndAtCrLfOrCrLfAlike) {
    for (const QByteArray& end : {QByteArray("\r"), QByteArray("\n"), QByteArray("\r\n")}) {
        connection.Execute(QStringLiteral("DELETE FROM AddressBook"));
        const QByteArray file = "version: 1" + end + end + "dn: cn=Ann" + end + "cn: Ann Lee" + end +
                                "mail: ann@example.org" + end + end + "cn: Bo" + end + "mail: bo@example.org" + end;
        book.ImportLdif(WriteLdif(file));
        const std::vector<TAddressBookCard> cards = Imported();
        ASSERT_EQ(cards.size(), 2u) << end.toHex().toStdString();
        EXPECT_EQ(cards[0].DisplayName, QStringLiteral("Ann Lee")) << end.toHex().toStdString();
        EXPECT_EQ(cards[0].EmailAddress, QStringLiteral("ann@example.org")) << end.toHex().toStdString();
        EXPECT_EQ(cards[1].EmailAddress, QStringLiteral("bo@example.org")) << end.toHex().toStdString();
    }
    connection.Execute(QStringLiteral("DELETE FROM AddressBook"));
    book.ImportLdif(WriteLdif("cn: Mixed\rmail: m@example.org\r\n\ncn: Next\nmail: n@example.org\r"));
    const std::vector<TAddressBookCard> cards = Imported();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].DisplayName, QStringLiteral("Mixed"));
    EXPECT_EQ(cards[0].EmailAddress, QStringLiteral("m@example.org"));
    EXPECT_EQ(cards[1].EmailAddress, QStringLiteral("n@example.org"));
}

TEST_F(LdifImportTest, BlankLinesAndEntriesWithoutKnownAttributes) {
    // Blank lines at the top insert nothing; an entry of dn and objectClass lines inserts an empty card; a
    // base64 value is taken as written.
    book.ImportLdif(
        WriteLdif("\n"
                  "  \n"
                  "dn: cn=x\n"
                  "objectClass: top\n"
                  "\n"
                  "\n"
                  "cn:: Wm/Dqw==\n"
                  "mail:nospace@example.org\n"
                  "\n"));
    const std::vector<TAddressBookCard> cards = Imported();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].DisplayName, QString());
    EXPECT_EQ(cards[0].EmailAddress, QString());
    EXPECT_EQ(cards[1].DisplayName, QStringLiteral(" Wm/Dqw=="));
    EXPECT_EQ(cards[1].EmailAddress, QStringLiteral("ospace@example.org"));
}

// Address books saved by older mail programs are 8-bit Windows text: their letters beyond ASCII are kept, not
// turned into replacement characters; a UTF-8 file, with or without its byte order mark, reads as before.
TEST_F(LdifImportTest, EightBitWindowsTextReadsAsItsLetters) {
    book.ImportLdif(WriteLdif("cn: Zo\xeb M\xfcller\r\no: Caf\xe9 \x80\r\n"));
    book.ImportLdif(
        WriteLdif("\xef\xbb\xbf"
                  "cn: \xc3\x85sa\no: \xe2\x82\xac\n"));
    const std::vector<TAddressBookCard> cards = Imported();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].DisplayName, QStringLiteral("Zoë Müller"));
    EXPECT_EQ(cards[0].Company, QStringLiteral("Café €"));
    EXPECT_EQ(cards[1].DisplayName, QStringLiteral("Åsa"));
    EXPECT_EQ(cards[1].Company, QStringLiteral("€"));
}

// Attribute names upper-cased by Turkish rules, with the dotted capital I, are the names they spell.
TEST_F(LdifImportTest, AttributesInTurkishCapitalsAreRecognised) {
    book.ImportLdif(
        WriteLdif("VERS\xc4\xb0ON: 1\n\n"
                  "MA\xc4\xb0L: ayse@example.org\n"
                  "T\xc4\xb0TLE: M\xc3\xbc"
                  "d\xc3\xbcr\n"
                  "G\xc4\xb0VENNAME: Ay\xc5\x9f\x65\n"));
    const std::vector<TAddressBookCard> cards = Imported();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].EmailAddress, QStringLiteral("ayse@example.org"));
    EXPECT_EQ(cards[0].Title, QStringLiteral("Müdür"));
    EXPECT_EQ(cards[0].FirstName, QStringLiteral("Ayşe"));
}

TEST_F(LdifImportTest, AFailingInsertStopsTheImportAndKeepsTheCardsBeforeIt) {
    const QByteArray tooLong(51, 'x');
    EXPECT_THROW(book.ImportLdif(WriteLdif("cn: First\nmail: a@example.org\n\ncn: " + tooLong +
                                           "\nmail: b@example.org\n\ncn: Third\nmail: c@example.org\n")),
                 Exception);
    const std::vector<TAddressBookCard> cards = Imported();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].DisplayName, QStringLiteral("First"));

    EXPECT_THROW(book.ImportLdif(QDir(testing_env::TempDir()).filePath(QStringLiteral("missing.ldif"))), EInOutError);
}

// A value is measured against its column before it is copied: one that fits on the boundary is stored, one a
// later line of its attribute replaces costs nothing, and one that stays too long refuses its entry as the table
// would, with the cards before it kept.
TEST_F(LdifImportTest, AValueLongerThanItsColumnIsRefusedUnlessALaterLineReplacesIt) {
    const QByteArray fits(50, 'f');
    const QByteArray huge(100000, 'h');
    book.ImportLdif(
        WriteLdif("cn: " + fits + "\n\ncn: " + fits + "x\ncn: Bob\nmail: " + huge + "\nmail: bob@example.org\n"));
    std::vector<TAddressBookCard> cards = Imported();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].DisplayName, QString::fromLatin1(fits));
    EXPECT_EQ(cards[1].DisplayName, QStringLiteral("Bob"));
    EXPECT_EQ(cards[1].EmailAddress, QStringLiteral("bob@example.org"));

    for (const QByteArray& tooLong : {QByteArray(65, 'm'), huge}) {
        try {
            book.ImportLdif(WriteLdif("cn: Ann\n\ncn: Cy\nmail: " + tooLong + "\n\ncn: Di\n"));
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), sql::kFieldTooSmall);
        }
    }
    cards = Imported();
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[2].DisplayName, QStringLiteral("Ann"));
    EXPECT_EQ(cards[3].DisplayName, QStringLiteral("Ann"));
}

// The child of the next test: imports the file it is given with little more memory than it has.
TEST_F(LdifImportTest, DISABLED_ImportsWithinBoundedMemory) {
    QFile statm(QStringLiteral("/proc/self/statm"));
    ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
    const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
    ASSERT_GT(pages, 0);
    const rlimit limit{static_cast<rlim_t>(pages * getpagesize() + (64 << 20)), RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    try {
        book.ImportLdif(qEnvironmentVariable("TAVORIN_CHILD_FILE"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), sql::kFieldTooSmall);
    }
    const std::vector<TAddressBookCard> cards = Imported();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].DisplayName, QStringLiteral("Ann"));
}

// A value of 50 MB is refused without being held, let alone written into a statement to be parsed.
TEST_F(LdifImportTest, AValueOfManyMegabytesIsRefusedWithinBoundedMemory) {
    const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("huge.ldif"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("cn: Ann\n\ncn: ");
        const QByteArray block(1 << 20, 'v');
        for (int i = 0; i < 50; ++i) file.write(block);
        file.write("\nmail: big@example.org\n");
    }
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TAVORIN_CHILD_FILE"), path);
    const testing_env::ChildResult result =
        testing_env::RunChildTest(QStringLiteral("LdifImportTest.DISABLED_ImportsWithinBoundedMemory"), environment);
    EXPECT_FALSE(result.killed);
    EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace address_book_test
