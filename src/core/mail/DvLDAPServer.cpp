// A directory's name search and its registry values.
#include "core/mail/DvLDAPServer.h"

#include "core/mail/DvLDAPSearchFilter.h"
#include "platform/registry/Registry.h"

// Terms are joined from the last one backwards. "Ann Lee Smith" gives "(&(givenname=Ann
// Lee*)(sn=Smith*))". "Ann" gives "(|(cn=Ann*)(|(givenname=Ann*)(sn=Ann*)))".
QString TDvLDAPServer::NameFilter(const QString& trimmedName) {
    const QString& name = trimmedName;
    TDvLDAPSearchFilter filter;
    // Only the last blank splits the name, which is why the caller trims first. With inner double
    // blanks, as in "Ann  Smith", the given name keeps a trailing blank: "Ann ".
    const qsizetype blank = name.lastIndexOf(u' ');
    if (blank < 0) {
        filter.Add(TDvLDAPSearchFilter::faCommonName, TDvLDAPSearchFilter::kPrefixMatch, name);
        filter.Add(TDvLDAPSearchFilter::faGivenName, TDvLDAPSearchFilter::kPrefixMatch, name);
        filter.Add(TDvLDAPSearchFilter::faSurname, TDvLDAPSearchFilter::kPrefixMatch, name);
        return filter.GetFilter(false);
    }
    filter.Add(TDvLDAPSearchFilter::faGivenName, TDvLDAPSearchFilter::kPrefixMatch, name.left(blank));
    filter.Add(TDvLDAPSearchFilter::faSurname, TDvLDAPSearchFilter::kPrefixMatch, name.mid(blank + 1));
    return filter.GetFilter(true);
}

qint32 TDvLDAPServer::SearchName(const QString& text) {
    const QString name = text.trimmed();
    // A blank text never reaches Search, so Entries, SizeLimitReached and TimeLimitReached keep
    // what the previous search left.
    if (name.isEmpty()) return 0;
    return Search(NameFilter(name));
}

void TDvLDAPServer::LoadFromRegistry(const QString& key) {
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(key)) return;
    // The values are read one by one in this order. Moving a line changes which values survive a
    // key that lacks one.
    try {
        ServerName = reg.ReadString(QStringLiteral("Name"));
        Hostname = reg.ReadString(QStringLiteral("Hostname"));
        Base = reg.ReadString(QStringLiteral("Base"));
        Port = reg.ReadInteger(QStringLiteral("Port"));
        Bind = reg.ReadString(QStringLiteral("Bind"));
        SSL = reg.ReadBool(QStringLiteral("SSL"));
        SizeLimit = reg.ReadInteger(QStringLiteral("SizeLimit"));
    } catch (const ERegistryException&) {
        // The values read so far stay; the rest keep what they held.
    }
}

// Writes under the same value names LoadFromRegistry reads, so a saved server loads back
// unchanged.
void TDvLDAPServer::SaveToRegistry(const QString& key) const {
    TRegistry reg;
    if (!reg.OpenKey(key, true)) return;
    reg.WriteString(QStringLiteral("Name"), ServerName);
    reg.WriteString(QStringLiteral("Hostname"), Hostname);
    reg.WriteString(QStringLiteral("Base"), Base);
    reg.WriteInteger(QStringLiteral("Port"), Port);
    reg.WriteString(QStringLiteral("Bind"), Bind);
    reg.WriteBool(QStringLiteral("SSL"), SSL);
    reg.WriteInteger(QStringLiteral("SizeLimit"), SizeLimit);
}
