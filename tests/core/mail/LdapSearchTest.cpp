// Directory searches against a real slapd: filters, entries and their attributes, limits and failures.
#include "LdapTestServer.h"
#include "SmtpTestServer.h"
#include "core/mail/DvLDAPSearchFilter.h"
#include "core/mail/DvLDAPServer.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_ldap::LdapTestServer;
using testing_ldap::LdifLine;
using testing_ldap::PersonLdif;

// Loaded once into the test server. John Smith has two mail values; two other entries share the
// surname Smith or the given name Mary. One surname is filter syntax, one person has non-ASCII
// names, and 300 fillers exist to exceed a size limit.
QString DirectoryLdif() {
    QString ldif = PersonLdif(QStringLiteral("John"), QStringLiteral("Smith"),
                              {{QStringLiteral("mail"), QStringLiteral("old@example.org")},
                               {QStringLiteral("mail"), QStringLiteral("john.smith@example.org")},
                               {QStringLiteral("telephoneNumber"), QStringLiteral("+1 555 0100")},
                               {QStringLiteral("facsimileTelephoneNumber"), QStringLiteral("+1 555 0199")},
                               {QStringLiteral("O"), QStringLiteral("Smith & Co")},
                               {QStringLiteral("displayName"), QStringLiteral("Johnny")},
                               {QStringLiteral("l"), QStringLiteral("Springfield")},
                               {QStringLiteral("labeledURI"), QStringLiteral("http://example.org/john")}});
    ldif += PersonLdif(QStringLiteral("Mary Ann"), QStringLiteral("Smith"), {});
    ldif += PersonLdif(QStringLiteral("Mary"), QStringLiteral("O(Neil"), {});
    // A surname that is filter syntax, under a plain entry name.
    ldif += LdifLine(QStringLiteral("dn"), QStringLiteral("cn=odd,") + testing_ldap::kBase) +
            QStringLiteral("objectClass: inetOrgPerson\n") + LdifLine(QStringLiteral("cn"), QStringLiteral("odd")) +
            LdifLine(QStringLiteral("sn"), QStringLiteral("*)(uid=*")) + u'\n';
    ldif += PersonLdif(QStringLiteral("Zoë"), QStringLiteral("Ångström"),
                       {{QStringLiteral("title"), QStringLiteral("Ingénieure")}});
    // The filler numbers are padded to three digits with zeros, so i = 7 gives "Person007".
    for (int i = 0; i < 300; ++i)
        ldif += PersonLdif(QStringLiteral("Filler"), QStringLiteral("Person%1").arg(i, 3, 10, QLatin1Char('0')), {});
    return ldif;
}

class LdapSearchTest : public ::testing::Test {
protected:
    // One server is shared by every test of the suite and stopped after the last one.
    static void SetUpTestSuite() {
        server_ = std::make_unique<LdapTestServer>(testing_ldap::LdapServerOptions{DirectoryLdif()});
    }
    static void TearDownTestSuite() { server_.reset(); }

    // Points the directory at the loopback address and the given port, with the test server's
    // base.
    static void PointAt(TDvLDAPServer& directory, int port) {
        directory.Hostname = QStringLiteral("127.0.0.1");
        directory.Port = port;
        directory.Base = testing_ldap::kBase;
    }

    void SetUp() override { PointAt(directory, server_->Port()); }

    TDvLDAPServer directory;
    static std::unique_ptr<LdapTestServer> server_;
};

// Defines the static member that holds the shared server.
std::unique_ptr<LdapTestServer> LdapSearchTest::server_;

TEST(LdapFilterTest, NameSearchesBuildPrefixFilters) {
    // One word gives an OR of cn, givenname and sn prefixes. Several words split at the last blank
    // into a given-name and a surname prefix joined by AND, so "John  Smith" keeps "John " with
    // its trailing blank. Star, parentheses and backslash become \2a, \28, \29 and \5c.
    const std::pair<const char*, const char*> cases[] = {
        {"Smith", "(|(cn=Smith*)(|(givenname=Smith*)(sn=Smith*)))"},
        {"John Smith", "(&(givenname=John*)(sn=Smith*))"},
        {"Mary Ann Smith", "(&(givenname=Mary Ann*)(sn=Smith*))"},
        {"John  Smith", "(&(givenname=John *)(sn=Smith*))"},
        {"a*(b)", "(|(cn=a\\2a\\28b\\29*)(|(givenname=a\\2a\\28b\\29*)(sn=a\\2a\\28b\\29*)))"},
        {"C:\\x y*", "(&(givenname=C:\\5cx*)(sn=y\\2a*))"},
    };
    for (const auto& [typed, filter] : cases)
        EXPECT_EQ(TDvLDAPServer::NameFilter(QString::fromUtf8(typed)), QString::fromUtf8(filter)) << typed;
    // A filter with no terms gives the empty string.
    EXPECT_EQ(TDvLDAPSearchFilter().GetFilter(true), QString());
    TDvLDAPSearchFilter withNul;
    // A NUL character is escaped as \00 before the trailing star.
    withNul.Add(TDvLDAPSearchFilter::faSurname, TDvLDAPSearchFilter::kPrefixMatch, QStringLiteral("a") + QChar(0));
    EXPECT_EQ(withNul.GetFilter(true), QStringLiteral("(sn=a\\00*)"));
}

TEST(LdapFilterTest, ErrorTexts) {
    // Codes 3 and 91 have texts of their own; any other code reads as "LDAP error" followed by its
    // number.
    EXPECT_EQ(LDAPErrorText(3), QStringLiteral("Time limit exceeded"));
    EXPECT_EQ(LDAPErrorText(91), QStringLiteral("Could not connect to server"));
    EXPECT_EQ(LDAPErrorText(32), QStringLiteral("LDAP error 32"));
}

TEST_F(LdapSearchTest, FindsEntriesWithTheirAttributesInLowerCaseAndTheLastValue) {
    // Blanks around the text are dropped before the filter is built. Result 0 means the search
    // ran.
    ASSERT_EQ(directory.SearchName(QStringLiteral(" John Smith ")), 0);
    ASSERT_EQ(directory.Entries.Count(), 1);
    const TDvLDAPEntry& entry = directory.Entries.Items(0);
    EXPECT_EQ(entry.cn, QStringLiteral("John Smith"));
    EXPECT_EQ(entry.givenname, QStringLiteral("John"));
    EXPECT_EQ(entry.sn, QStringLiteral("Smith"));
    // The entry has two mail values, and the later one is the one kept.
    EXPECT_EQ(entry.mail, QStringLiteral("john.smith@example.org"));
    EXPECT_EQ(entry.telephonenumber, QStringLiteral("+1 555 0100"));
    EXPECT_EQ(entry.facsimiletelephonenumber, QStringLiteral("+1 555 0199"));
    EXPECT_EQ(entry.o, QStringLiteral("Smith & Co"));
    EXPECT_EQ(entry.displayname, QStringLiteral("Johnny"));
    EXPECT_EQ(entry.l, QStringLiteral("Springfield"));
    EXPECT_EQ(entry.labeleduri, QStringLiteral("http://example.org/john"));
    // An attribute the entry lacks reads as an empty string.
    EXPECT_EQ(entry.title, QString());
    EXPECT_FALSE(directory.SizeLimitReached);

    // A one-word text matches the common, given or surname.
    ASSERT_EQ(directory.SearchName(QStringLiteral("Smith")), 0);
    // "Smith" is matched through sn by John Smith and Mary Ann Smith only; no other entry holds it
    // as a prefix.
    EXPECT_EQ(directory.Entries.Count(), 2);
    ASSERT_EQ(directory.SearchName(QStringLiteral("Mary Ann Smith")), 0);
    ASSERT_EQ(directory.Entries.Count(), 1);
    EXPECT_EQ(directory.Entries.Items(0).givenname, QStringLiteral("Mary Ann"));

    // Nothing found is result 0 with no entries.
    EXPECT_EQ(directory.SearchName(QStringLiteral("Nobody")), 0);
    EXPECT_EQ(directory.Entries.Count(), 0);
}

TEST_F(LdapSearchTest, FilterSyntaxInATextFindsOnlyEntriesThatHoldItLiterally) {
    // Each text holding filter syntax must match only entries that contain it as written.
    // "*)(uid=*" is the odd entry's surname. "Mary O(" splits into given name "Mary" and surname
    // prefix "O(". "Smi\" matches no surname, since the backslash is escaped.
    const std::pair<const char*, QStringList> cases[] = {
        {"*)(objectClass=", {}},
        {"*)(uid=*", {QStringLiteral("odd")}},
        {")(|(objectClass=*", {}},
        {"O(Neil", {QStringLiteral("Mary O(Neil")}},
        {"Mary O(", {QStringLiteral("Mary O(Neil")}},
        {"Smi\\", {}},
    };
    for (const auto& [typed, names] : cases) {
        ASSERT_EQ(directory.SearchName(QString::fromUtf8(typed)), 0) << typed;
        QStringList found;
        // The common names found, in the order the entries came.
        for (int i = 0; i < directory.Entries.Count(); ++i) found << directory.Entries.Items(i).cn;
        EXPECT_EQ(found, names) << typed;
    }
}

TEST_F(LdapSearchTest, NonAsciiValuesAndSearchTextsRoundTrip) {
    // "Zoë Ång" is two words, so it is searched as given name "Zoë" with surname prefix "Ång"; all
    // three texts find the same entry.
    for (const QString& typed : {QStringLiteral("Zoë"), QStringLiteral("Ångström"), QStringLiteral("Zoë Ång")}) {
        ASSERT_EQ(directory.SearchName(typed), 0) << typed.toStdString();
        ASSERT_EQ(directory.Entries.Count(), 1) << typed.toStdString();
        EXPECT_EQ(directory.Entries.Items(0).cn, QStringLiteral("Zoë Ångström"));
        EXPECT_EQ(directory.Entries.Items(0).title, QStringLiteral("Ingénieure"));
    }
}

TEST_F(LdapSearchTest, ASearchBeyondTheSizeLimitKeepsTheEntriesThatCame) {
    // 300 fillers against a limit of 100: the search still answers 0, keeps the 100 entries that
    // arrived and sets SizeLimitReached.
    directory.SizeLimit = 100;
    EXPECT_EQ(directory.SearchName(QStringLiteral("Filler")), 0);
    EXPECT_EQ(directory.Entries.Count(), 100);
    EXPECT_TRUE(directory.SizeLimitReached);
    EXPECT_FALSE(directory.TimeLimitReached);

    // The next search starts afresh.
    EXPECT_EQ(directory.SearchName(QStringLiteral("John")), 0);
    EXPECT_FALSE(directory.SizeLimitReached);
}

TEST_F(LdapSearchTest, ABlankTextAsksNothingAndKeepsTheEntries) {
    ASSERT_EQ(directory.SearchName(QStringLiteral("John")), 0);
    ASSERT_EQ(directory.Entries.Count(), 1);
    // Pointed at a closed port, any call would answer 91.
    PointAt(directory, testing_smtp::FreePort());
    // Empty and blank-only texts answer 0 without contacting the server, so the entry from the
    // earlier search stays.
    EXPECT_EQ(directory.SearchName(QString()), 0);
    EXPECT_EQ(directory.SearchName(QStringLiteral(" \t ")), 0);
    EXPECT_EQ(directory.Entries.Count(), 1);
}

TEST_F(LdapSearchTest, AClosedPortCannotBeConnectedTo) {
    ASSERT_EQ(directory.SearchName(QStringLiteral("John")), 0);
    PointAt(directory, testing_smtp::FreePort());
    // The connection failure answers 91, and the entries from the earlier successful search are
    // cleared.
    const qint32 code = directory.SearchName(QStringLiteral("John"));
    EXPECT_EQ(code, 91);
    EXPECT_EQ(LDAPErrorText(code), QStringLiteral("Could not connect to server"));
    EXPECT_EQ(directory.Entries.Count(), 0);
}

// A server that refuses anonymous binds returns code 48 as it is, and LDAPErrorText has no text of
// its own for it.
TEST(LdapRefusingServerTest, ARefusedAnonymousBindGivesTheServersCode) {
    testing_ldap::LdapServerOptions options;
    options.ldif = PersonLdif(QStringLiteral("John"), QStringLiteral("Smith"), {});
    options.refuseAnonymousBind = true;
    const LdapTestServer server(options);
    TDvLDAPServer directory;
    directory.Hostname = QStringLiteral("127.0.0.1");
    directory.Port = server.Port();
    directory.Base = testing_ldap::kBase;
    const qint32 code = directory.SearchName(QStringLiteral("John"));
    EXPECT_EQ(code, 48);  // inappropriate authentication
    EXPECT_EQ(LDAPErrorText(code), QStringLiteral("LDAP error 48"));
    EXPECT_EQ(directory.Entries.Count(), 0);
}

}  // namespace
