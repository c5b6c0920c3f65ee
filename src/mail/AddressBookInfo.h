// TAddressBookInfo: what an entry of a mail window's list of address sources stands for.
#pragma once

#include <QtGlobal>

class TDvLDAPServer;

class TAddressBookInfo {
public:
    enum Kind : qint32 { akNone = 0, akOwnBook = 1, akMapiBook = 2, akLDAP = 3 };
    qint32 SourceKind = akNone;
    // The directory of an LDAP source, not owned.
    TDvLDAPServer* SourceServer = nullptr;
};
