// Building the filter text from the last term to the first.
#include "core/mail/DvLDAPSearchFilter.h"

#include <array>

namespace {

const std::array<const char*, 3> kFilterAttributeNames{"cn", "sn", "givenname"};

// A value as filter syntax reads it literally: the characters that would end or widen the term escaped as "\XX".
QString EscapedValue(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'*': escaped += QStringLiteral("\\2a"); break;
            case u'(': escaped += QStringLiteral("\\28"); break;
            case u')': escaped += QStringLiteral("\\29"); break;
            case u'\\': escaped += QStringLiteral("\\5c"); break;
            case 0: escaped += QStringLiteral("\\00"); break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

void TDvLDAPSearchFilter::Add(qint32 attribute, qint32 matchKind, const QString& value) {
    terms_.push_back({attribute, matchKind, value});
}

QString TDvLDAPSearchFilter::GetFilter(bool allMustMatch) const {
    const QChar op = allMustMatch ? u'&' : u'|';
    QString result;
    for (auto term = terms_.rbegin(); term != terms_.rend(); ++term) {
        const QString text = u'(' + QLatin1String(kFilterAttributeNames.at(term->attribute)) + u'=' +
                             EscapedValue(term->value) + QStringLiteral("*)");
        result = term == terms_.rbegin() ? text : u'(' + op + text + result + u')';
    }
    return result;
}
