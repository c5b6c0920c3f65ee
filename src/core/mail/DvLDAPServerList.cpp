// The server list and its registry subkeys.
#include "core/mail/DvLDAPServerList.h"

#include "platform/registry/Registry.h"

#include <algorithm>

namespace {

// The server's key is the list key plus a backslash and the server name, so "Dir" and "Work" give
// "Dir\Work".
QString ServerKey(const QString& key, const QString& name) { return key + u'\\' + name; }

}  // namespace

TDvLDAPServer* TDvLDAPServerList::Add() { return servers_.emplace_back(std::make_unique<TDvLDAPServer>()).get(); }

// The index must lie in 0..Count()-1. Erasing destroys the server, so pointers to it from Add or
// Servers stop being valid.
void TDvLDAPServerList::Delete(int index) { servers_.erase(servers_.begin() + index); }

// Matches by address only, so a distinct server with equal values still gives -1.
int TDvLDAPServerList::IndexOf(const TDvLDAPServer* server) const {
    const auto found = std::find_if(servers_.begin(), servers_.end(), [&](const auto& s) { return s.get() == server; });
    return found == servers_.end() ? -1 : static_cast<int>(found - servers_.begin());
}

bool TDvLDAPServerList::LoadFromRegistry(const QString& key) {
    try {
        TRegistry reg;
        // A missing key counts as success and appends nothing.
        if (!reg.OpenKeyReadOnly(key)) return true;
        QStringList names;
        reg.GetKeyNames(names);
        // The subkey name only locates the values; the server's name comes from its "Name" value.
        for (const QString& name : names) Add()->LoadFromRegistry(ServerKey(key, name));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool TDvLDAPServerList::SaveToRegistry(const QString& key) const {
    try {
        TRegistry reg;
        if (!reg.OpenKey(key, true)) return true;
        // A renamed server is saved to a new subkey and its old subkey stays, unless ClearRegistry
        // ran first.
        for (const auto& server : servers_) server->SaveToRegistry(ServerKey(key, server->ServerName));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool TDvLDAPServerList::ClearRegistry(const QString& key) const {
    try {
        TRegistry reg;
        // A key that cannot be opened has no subkeys to delete and counts as success.
        if (!reg.OpenKey(key, false)) return true;
        QStringList names;
        reg.GetKeyNames(names);
        // All names are collected before any delete, so deleting does not change the list being
        // walked.
        for (const QString& name : names) reg.DeleteKey(name);
        return true;
    } catch (const Exception&) {
        return false;
    }
}
