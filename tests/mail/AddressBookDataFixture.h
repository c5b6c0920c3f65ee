// A real database file holding the AddressBook table under the data module, with a scripted modal runner, fake
// timers and, per test suite, a slapd directory on loopback holding Ann and Bob Lee.
#pragma once

#include "AddressBookTable.h"
#include "LdapTestServer.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "platform/db/ADOConnection.h"
#include "platform/sql/Connection.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/TimerService.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <memory>
#include <vector>

class TListView;

namespace address_book_window_test {

// 11 December 2026, 14:30:15.
inline constexpr TDateTime kNow = 46367.0 + (14 * 3600 + 30 * 60 + 15) / 86400.0;

using testing_ldap::PersonLdif;

// Each test gets its own database file, a TData whose AddressBook runs on the test's connection,
// fake timers and a scripted modal runner. The directory server is static: it is started once per
// suite and shared by every test in it. Tests can point sources at it with AddDirectory.
class AddressBookDataTest : public ::testing::Test {
protected:
    // Builds the directory from two person entries with the same last name, so a search for that
    // name matches both. The first entry also has a phone, a street, a postal address and an
    // organisation. The card panel and picked-card tests read these extra values.
    static void SetUpTestSuite() {
        const QString ldif = PersonLdif(QStringLiteral("Ann"), QStringLiteral("Lee"),
                                        {{QStringLiteral("mail"), QStringLiteral("ann@corp.example")},
                                         {QStringLiteral("telephoneNumber"), QStringLiteral("555 0100")},
                                         {QStringLiteral("street"), QStringLiteral("1 Street Lane")},
                                         {QStringLiteral("postalAddress"), QStringLiteral("PO Box 7")},
                                         {QStringLiteral("o"), QStringLiteral("Corp")}}) +
                             PersonLdif(QStringLiteral("Bob"), QStringLiteral("Lee"),
                                        {{QStringLiteral("mail"), QStringLiteral("bob@corp.example")}});
        directory_ = std::make_unique<testing_ldap::LdapTestServer>(testing_ldap::LdapServerOptions{ldif});
    }
    // Resetting the pointer stops the suite's server before the next suite starts its own.
    static void TearDownTestSuite() { directory_.reset(); }

    AddressBookDataTest() {
        // The version history must exist before any test reads or writes registry values under its
        // current key, as StorePreference and the directory tests do.
        CreateVersionHistory();
        const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("book.tvd"));
        sql::Connection::CreateDatabase({path, {}});
        connection.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path);
        connection.LoginPrompt = false;
        connection.Open();
        // The AddressBook table is created before the address book is attached, so AddCard and
        // Find find it there.
        connection.Execute(QString::fromLatin1(address_book_test::kAddressBookTable));
        data.AddressBook = std::make_unique<TAddressBook>();
        data.AddressBook->Connection = &connection;
    }

    // A card with the names, address and phone; Find's order is the display name's.
    void AddCard(const QString& first, const QString& last, const QString& email, const QString& phone = {},
                 const QString& company = {}) {
        // Example: first "Ann", last "Lee" gives the display name "Ann Lee". The window tests
        // expect exactly this as the card's list caption.
        TAddressBookCard card;
        card.FirstName = first;
        card.LastName = last;
        card.DisplayName = first + u' ' + last;
        card.EmailAddress = email;
        card.Phone = phone;
        card.Company = company;
        data.AddressBook->AddCard(card);
    }

    // A directory of the list pointing at the suite's slapd.
    TDvLDAPServer& AddDirectory(const QString& name) {
        // The returned reference points into the data's server list. Tests keep it to change the
        // port or size limit while a window is open.
        TDvLDAPServer& server = *data.LDAPServerList.Add();
        server.ServerName = name;
        server.Hostname = QStringLiteral("127.0.0.1");
        server.Port = directory_->Port();
        server.Base = testing_ldap::kBase;
        return server;
    }

    static std::vector<QString> Captions(const TListView& list);

    // Members are built in declaration order and destroyed in reverse. So data, whose address book
    // holds a pointer to connection, is destroyed before the connection it uses.
    ui::ScopedFakeTimers timers{kNow};
    ui::ScopedScriptedRunner runner;
    TADOConnection connection;
    TData data;
    static std::unique_ptr<testing_ldap::LdapTestServer> directory_;
};

}  // namespace address_book_window_test
