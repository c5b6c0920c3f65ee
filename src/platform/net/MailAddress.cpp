// Splitting address lists and writing them into headers.
#include "platform/net/MailAddress.h"

#include "platform/net/MimeEncoding.h"

namespace net {

namespace {

// Splits one entry at its last '<' and '>': "Ann <a@b>" gives the name "Ann" and the address
// "a@b". An entry with no '<', or with its '>' before the '<', is all address and no name. A name
// in double quotes loses them, and each \" inside it becomes ".
MailAddress ParseOne(const QString& entry) {
    const int open = entry.lastIndexOf(u'<');
    const int close = entry.lastIndexOf(u'>');
    if (open < 0 || close < open) return {QString(), entry.trimmed()};
    QString name = entry.left(open).trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return {name, entry.mid(open + 1, close - open - 1).trimmed()};
}

QByteArray FormatName(QString name) {
    // A line break has no place in a name (a directory's entry may hold one), and some readers refuse it.
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    // A name that is not ASCII goes through EncodeHeaderText. An ASCII name that holds any special
    // is quoted, with its backslashes and quotes escaped, so Smith, J. is written as "Smith, J.".
    if (!IsAscii(name)) return EncodeHeaderText(name);
    static const QString kSpecials = QStringLiteral("()<>[]:;@\\,.\"");
    for (QChar c : name)
        if (kSpecials.contains(c)) {
            QString quoted = name;
            quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            return '"' + quoted.toLatin1() + '"';
        }
    return name.toLatin1();
}

}  // namespace

QList<MailAddress> ParseAddressList(const QString& text) {
    QList<MailAddress> addresses;
    QString entry;
    bool quoted = false;
    bool bracketed = false;
    auto finish = [&] {
        if (!entry.trimmed().isEmpty()) addresses.append(ParseOne(entry));
        entry.clear();
    };
    // Commas and semicolons split entries only outside quotes and angle brackets, so "Smith, J"
    // <j@x>, k@y gives two addresses. A quote inside brackets does not start a quoted part, and a
    // bracket inside quotes is text. Blank entries, such as the one after a trailing comma, are
    // dropped.
    for (QChar c : text) {
        if (c == u'"' && !bracketed) quoted = !quoted;
        if (c == u'<' && !quoted) bracketed = true;
        if (c == u'>' && !quoted) bracketed = false;
        if ((c == u',' || c == u';') && !quoted && !bracketed) finish();
        else entry += c;
    }
    finish();
    return addresses;
}

// An entry with no name is written as its bare address, and the entries are joined by a comma and
// a space.
QByteArray FormatAddressHeader(const QList<MailAddress>& addresses) {
    QList<QByteArray> parts;
    for (const MailAddress& a : addresses) {
        const QByteArray address = a.Address.toUtf8();
        parts.append(a.Name.isEmpty() ? address : FormatName(a.Name) + " <" + address + '>');
    }
    return parts.join(", ");
}

}  // namespace net
