// The address book's statements.
#include "core/mail/AddressBook.h"

#include "platform/db/ADODataSet.h"
#include "platform/rtl/Clock.h"

#include <array>

namespace {

// The program's clock's now, stored as a date whatever the locale.
QVariant NowValue() { return QVariant(static_cast<double>(rtl::CurrentClock().Now())); }

// One searchable column and the FindFlag bit that chooses it.
struct FindCondition {
    quint8 flag;
    const char* column;
};

// The conditions in the order the statement lists them; the sort follows the same order.
constexpr std::array<FindCondition, 4> kFindConditions{{{TAddressBook::ffDisplayName, "DisplayName"},
                                                        {TAddressBook::ffEmailAddress, "EmailAddress"},
                                                        {TAddressBook::ffLastName, "LastName"},
                                                        {TAddressBook::ffNickname, "NickName"}}};

}  // namespace

// Binds each value to the parameter of the same name, so every name in values needs a matching
// :Name in the lines.
void TAddressBook::Prepare(TADOQuery& query, const QStringList& lines, const Values& values) const {
    query.SetConnection(Connection);
    for (const QString& line : lines) query.SQL.Add(line);
    for (const auto& [name, value] : values) query.Parameters.ParamByName(name).SetValue(value);
}

// Each statement gets its own query, which is run and then discarded; the result is ExecSQL's row
// count.
int TAddressBook::Execute(const QStringList& lines, const Values& values) {
    TADOQuery query;
    Prepare(query, lines, values);
    return query.ExecSQL();
}

void TAddressBook::AddCard(const TAddressBookCard& card) {
    QStringList names;
    Values values;
    // Builds ":FirstName, :LastName, ..." in Columns() order, which is also the order of the
    // insert's column list, so each value lands in its own column; changing only one of the two
    // orders would swap values between columns.
    for (const auto& [column, text] : TAddressBookCard::Columns()) {
        names << u':' + QLatin1String(column);
        values.append({QLatin1String(column), card.*text});
    }
    // LastUsed is stamped with the program clock's current time on every insert.
    values.append({QStringLiteral("LastUsed"), NowValue()});
    Execute({QStringLiteral("insert into AddressBook"),
             QStringLiteral("(FirstName, LastName, Nickname, DisplayName, EmailAddress, Company, Department, Title,"),
             QStringLiteral(" Address1, Address2, City, Prov, Postcode, Country, Phone, Fax, LastUsed)"),
             QStringLiteral("VALUES (") + names.join(QLatin1String(", ")) + QStringLiteral(", :LastUsed)")},
            values);
}

void TAddressBook::AddAddress(const QString& name, const QString& address) {
    TAddressBookCard card;
    // The name is cut at its last blank: "given middle family" gives the first name "given middle"
    // and the last name "family"; with no blank, blank is -1, the first name is empty, the whole
    // name becomes the last name and the display name starts with a blank.
    const qsizetype blank = name.lastIndexOf(u' ');
    card.FirstName = blank < 0 ? QString() : name.left(blank).trimmed();
    card.LastName = name.mid(blank + 1).trimmed();
    card.DisplayName = card.FirstName + u' ' + card.LastName;
    card.EmailAddress = address;
    AddCard(card);
}

void TAddressBook::UpdateCard(qint32 id, const TAddressBookCard& card) {
    QStringList lines{QStringLiteral("update AddressBook")};
    Values values;
    bool first = true;
    for (const auto& [column, text] : TAddressBookCard::Columns()) {
        const QLatin1String name(column);
        // The lines run "set FirstName = :FirstName,", "LastName = :LastName," and so on; each
        // ends in a comma because the LastUsed assignment follows the last one.
        lines << (first ? QStringLiteral("set ") : QString()) + name + QStringLiteral(" = :") + name + u',';
        values.append({name, card.*text});
        first = false;
    }
    lines << QStringLiteral("LastUsed = :LastUsed") << QStringLiteral("where Id = :Id");
    values.append({QStringLiteral("LastUsed"), NowValue()});
    values.append({QStringLiteral("Id"), id});
    Execute(lines, values);
}

bool TAddressBook::DeleteCard(qint32 id) {
    return Execute({QStringLiteral("delete from AddressBook"), QStringLiteral("where Id = :Id")},
                   {{QStringLiteral("Id"), id}}) > 0;
}

// Only LastUsed changes; the result is false when no row has the id.
bool TAddressBook::TouchCard(qint32 id) {
    return Execute({QStringLiteral("update AddressBook"), QStringLiteral("set LastUsed = :LastUsed"),
                    QStringLiteral("where Id = :Id")},
                   {{QStringLiteral("LastUsed"), NowValue()}, {QStringLiteral("Id"), id}}) > 0;
}

qint32 TAddressBook::Find(const QString& text, quint8 flags) {
    QStringList lines{QStringLiteral("select *"), QStringLiteral("from [AddressBook]")};
    QStringList sortList;
    // With ffLastName | ffEmailAddress, the clause is EmailAddress like :Pattern or LastName like
    // :Pattern, sorted by EmailAddress,LastName: the order follows this table, not the flags.
    for (const FindCondition& condition : kFindConditions) {
        if (!(flags & condition.flag)) continue;
        // The first condition chosen opens the where clause, the others continue it.
        lines << (sortList.isEmpty() ? QStringLiteral("where (") : QStringLiteral("       or (")) +
                     QStringLiteral("[AddressBook].") + QLatin1String(condition.column) +
                     QStringLiteral(" like :Pattern)");
        sortList << QLatin1String(condition.column);
    }
    // With none of the four flags set there is no where clause, no sort and no parameter, so every
    // card is listed.
    if (!sortList.isEmpty()) lines << QStringLiteral("order by ") + sortList.join(u',');

    // The old cards are freed before the query runs, so pointers from the last Find are invalid
    // even if this one raises.
    Cards.Clear();
    TADOQuery query;
    // "%" and "_" in the text still act as wildcards, as the search has always let them.
    Values pattern;
    // The trailing % makes each condition a prefix match, and the one parameter serves every
    // condition.
    if (!sortList.isEmpty()) pattern.append({QStringLiteral("Pattern"), QVariant(text + u'%')});
    Prepare(query, lines, pattern);
    query.Open();
    // The fields are looked up once: a search may list every card.
    const TField& id = query.FieldByName(QStringLiteral("Id"));
    const TField& lastUsed = query.FieldByName(QStringLiteral("LastUsed"));
    // The 16 text fields are held in Columns() order, so index i fills the card's i-th text.
    std::array<const TField*, 16> texts{};
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = &query.FieldByName(QLatin1String(TAddressBookCard::Columns()[i].first));
    qint32 count = 0;
    // count rises once per row read, so at the end it equals Cards.Count().
    for (; !query.Eof(); query.Next(), ++count) {
        TAddressBookCard* card = Cards.Add();
        card->Id = static_cast<qint32>(id.AsInteger());
        for (size_t i = 0; i < texts.size(); ++i) card->*TAddressBookCard::Columns()[i].second = texts[i]->AsString();
        card->LastUsed = lastUsed.AsDateTime();
    }
    return count;
}
