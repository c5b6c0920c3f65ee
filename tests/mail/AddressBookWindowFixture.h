// The address book window over the address book data fixture.
#pragma once

#include "AddressBookDataFixture.h"
#include "mail/AddressBookForm.h"

#include <functional>
#include <memory>

namespace address_book_window_test {

class AddressBookWindowTest : public AddressBookDataTest {
protected:
    // Shows the window modally and runs the action on it while it is shown; answers the modal result.
    int Run(const std::function<void(TAddressBookForm&)>& action) {
        runner->OnShown<TAddressBookForm>(QStringLiteral("AddressBookForm"), action);
        return window->ShowModal();
    }

    std::unique_ptr<TAddressBookForm> window = std::make_unique<TAddressBookForm>(data);
};

}  // namespace address_book_window_test
