// The address book data fixture's suite directory and list reader.
#include "AddressBookDataFixture.h"

#include "platform/ui/ListView.h"

namespace address_book_window_test {

std::unique_ptr<testing_ldap::LdapTestServer> AddressBookDataTest::directory_;

std::vector<QString> AddressBookDataTest::Captions(const TListView& list) {
    std::vector<QString> captions;
    for (int i = 0; i < list.ItemCount(); ++i) captions.push_back(list.Item(i).Caption());
    return captions;
}

}  // namespace address_book_window_test
