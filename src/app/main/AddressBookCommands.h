// The address book window behind the main window's "&Address Book" and the booking window's client search.
#pragma once

#include "app/main/MainWindowServices.h"

class QWidget;
class TData;
struct TBookingClientCard;

// Fills the main window's address book command: browsing, without Select and Cancel.
void InstallAddressBook(TMainWindowServices& services, TData& data);

// The address book with Select and Cancel; true and the picked card's texts in client when one was picked.
bool SelectAddressCard(TData& data, QWidget* owner, TBookingClientCard& client);
