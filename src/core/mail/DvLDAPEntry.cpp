// The attribute table of a directory entry and the entry list.
#include "core/mail/DvLDAPEntry.h"

#include <array>
#include <utility>

namespace {

using EntryText = QString TDvLDAPEntry::*;

// Maps each lower-case attribute name to the member that holds its text. Attribute scans the rows
// in order, so a name missing from the table, or written in another case, finds nothing. A new
// field in TDvLDAPEntry needs a row here, and the array size of 25 must grow with it.
const std::array<std::pair<const char*, EntryText>, 25> kEntryAttributes{{
    {"displayname", &TDvLDAPEntry::displayname},
    {"businesscategory", &TDvLDAPEntry::businesscategory},
    {"cn", &TDvLDAPEntry::cn},
    {"description", &TDvLDAPEntry::description},
    {"facsimiletelephonenumber", &TDvLDAPEntry::facsimiletelephonenumber},
    {"givenname", &TDvLDAPEntry::givenname},
    {"initials", &TDvLDAPEntry::initials},
    {"l", &TDvLDAPEntry::l},
    {"o", &TDvLDAPEntry::o},
    {"ou", &TDvLDAPEntry::ou},
    {"physicaldeliveryofficename", &TDvLDAPEntry::physicaldeliveryofficename},
    {"postofficebox", &TDvLDAPEntry::postofficebox},
    {"postaladdress", &TDvLDAPEntry::postaladdress},
    {"postalcode", &TDvLDAPEntry::postalcode},
    {"sn", &TDvLDAPEntry::sn},
    {"st", &TDvLDAPEntry::st},
    {"street", &TDvLDAPEntry::street},
    {"telephonenumber", &TDvLDAPEntry::telephonenumber},
    {"title", &TDvLDAPEntry::title},
    {"homephone", &TDvLDAPEntry::homephone},
    {"homepostaladdress", &TDvLDAPEntry::homepostaladdress},
    {"mail", &TDvLDAPEntry::mail},
    {"mobile", &TDvLDAPEntry::mobile},
    {"pager", &TDvLDAPEntry::pager},
    {"labeleduri", &TDvLDAPEntry::labeleduri},
}};

}  // namespace

QString* TDvLDAPEntry::Attribute(const QString& lowerCaseName) {
    // The scan is linear over the 25 rows. ReadEntry calls it once per returned attribute, after
    // lowering the name, so "givenName" becomes "givenname" and lands on the givenname member.
    for (const auto& [name, text] : kEntryAttributes)
        if (lowerCaseName == QLatin1String(name)) return &(this->*text);
    // A name with no row, such as "objectclass", gives null, and ReadEntry then skips that
    // attribute's values.
    return nullptr;
}

// Each entry lives on the heap behind a unique_ptr, so the returned reference stays valid when
// later Adds grow the vector. It lasts until Clear.
TDvLDAPEntry& TDvLDAPEntryList::Add() { return *entries_.emplace_back(std::make_unique<TDvLDAPEntry>()); }

void TDvLDAPEntryList::Clear() { entries_.clear(); }
