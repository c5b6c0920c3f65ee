// Importing the entries of an LDIF file as address book cards.
#include "core/mail/AddressBook.h"

#include "platform/db/ADOConnection.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/EightBitText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/Connection.h"
#include "platform/sql/EngineError.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace {

// The attributes taken from a line, tested in this order; the first beginning that matches decides.
const std::array<std::pair<const char*, TAddressBookCard::Text>, 15> kLdifAttributes{{
    {"dn:", nullptr},
    {"objectclass:", nullptr},
    {"givenname:", &TAddressBookCard::FirstName},
    {"sn:", &TAddressBookCard::LastName},
    {"cn:", &TAddressBookCard::DisplayName},
    {"mail:", &TAddressBookCard::EmailAddress},
    {"telephonenumber:", &TAddressBookCard::Phone},
    {"facsimiletelephonenumber:", &TAddressBookCard::Fax},
    {"l:", &TAddressBookCard::City},
    {"st:", &TAddressBookCard::Prov},
    {"postalcode:", &TAddressBookCard::Postcode},
    {"c:", &TAddressBookCard::Country},
    {"title:", &TAddressBookCard::Title},
    {"ou:", &TAddressBookCard::Department},
    {"o:", &TAddressBookCard::Company},
}};

// The longest beginning of the table ("facsimiletelephonenumber:").
constexpr qsizetype kLongestAttribute = 25;

bool IsBlank(const QString& line) { return line.trimmed().isEmpty(); }

// A line is kept whole up to this many bytes; past it only its length counts. Every card text fits many times
// over, so a longer line is an over-long value or one the import ignores, and a value of any size costs no more.
constexpr qint64 kKeptBytes = 4096;

// One line of the file as read: its text, whole unless the line was longer than kKeptBytes.
struct LdifLine {
    QString text;
    bool cut = false;
    // Nothing but white space, the part not kept included.
    bool blank = false;
};

// Characters as the table counts them (a character outside the basic plane is one, not two).
qsizetype CharacterCount(const QString& text) {
    qsizetype count = text.size();
    for (const QChar c : text)
        if (c.isLowSurrogate()) --count;
    return count;
}

// The import's working card, and which of its texts hold a value too long for its column: such a value is never
// copied, and the card is refused with the engine's own error when its entry ends.
class LdifCard {
public:
    explicit LdifCard(const std::optional<sql::TableDef>& table) {
        const auto& columns = TAddressBookCard::Columns();
        for (size_t i = 0; i < columns.size(); ++i) {
            const int index = table ? table->ColumnIndex(QLatin1String(columns[i].first)) : -1;
            sizes_[i] = index >= 0 ? table->columns[index].size : 0;
        }
    }

    // The value starts at the second character after the colon: the one right after it, normally a blank, is
    // dropped. A later line of an attribute replaces the value of an earlier one, an over-long one too.
    void Take(const LdifLine& line) {
        // Attribute names in capitals are recognised, those upper-cased by Turkish rules too.
        const QString folded = rtl::FoldCase(line.text.left(kLongestAttribute));
        for (const auto& [beginning, text] : kLdifAttributes) {
            const QLatin1String name(beginning);
            if (!folded.startsWith(name)) continue;
            if (!text) return;
            const size_t column = ColumnOf(text);
            const QString value = line.cut ? QString() : line.text.mid(name.size() + 1);
            overLong_[column] = line.cut || (sizes_[column] > 0 && CharacterCount(value) > sizes_[column]);
            card.*text = overLong_[column] ? QString() : value;
            return;
        }
    }

    // Raises what the table would for a value longer than its column.
    void CheckSizes() const {
        if (std::find(overLong_.begin(), overLong_.end(), true) != overLong_.end())
            sql::RaiseEngineError(sql::kFieldTooSmall, sql::kErrorDataOverflow);
    }

    void Clear() {
        card.Clear();
        overLong_.fill(false);
    }

    TAddressBookCard card;

private:
    static size_t ColumnOf(TAddressBookCard::Text text) {
        const auto& columns = TAddressBookCard::Columns();
        size_t i = 0;
        while (i + 1 < columns.size() && columns[i].second != text) ++i;
        return i;
    }

    // By the card's columns, in their order.
    std::array<int, 16> sizes_{};
    std::array<bool, 16> overLong_{};
};

class LdifReader {
public:
    explicit LdifReader(const QString& fileName) : file_(fileName) {
        if (!file_.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file_.errorString()));
    }

    // False at the end of the file. A line ends at LF, CR LF or a lone CR (address books saved on older Macs);
    // the end is not part of it.
    bool ReadLine(LdifLine& line) {
        if (file_.atEnd()) return false;
        QByteArray kept;
        qint64 length = 0;
        bool restBlank = true;
        char buffer[1024];
        for (bool ended = false; !ended && !file_.atEnd();) {
            const qint64 read = file_.peek(buffer, sizeof buffer);
            if (read <= 0) throw EInOutError(QStringLiteral("Read error: ") + file_.errorString());
            const char* end = std::find_if(buffer, buffer + read, [](char c) { return c == '\n' || c == '\r'; });
            const qint64 taken = end - buffer;
            ended = taken < read;
            const qint64 keep = std::clamp<qint64>(kKeptBytes - kept.size(), 0, taken);
            kept.append(buffer, keep);
            for (qint64 i = keep; i < taken && restBlank; ++i)
                restBlank = std::isspace(static_cast<unsigned char>(buffer[i]));
            length += taken;
            Skip(taken);
            if (ended) SkipLineEnd();
        }
        line.cut = length > kKeptBytes;
        // A byte order mark opens the text, not its first line.
        if (first_ && kept.startsWith("\xEF\xBB\xBF")) kept.remove(0, 3);
        first_ = false;
        // LDIF is UTF-8, but address books saved by older mail programs are 8-bit Windows text.
        line.text = rtl::EightBitOrUtf8Text(kept);
        line.blank = restBlank && IsBlank(line.text);
        return true;
    }

private:
    void Skip(qint64 count) {
        if (count > 0 && file_.skip(count) != count)
            throw EInOutError(QStringLiteral("Read error: ") + file_.errorString());
    }

    // LF, CR LF or CR.
    void SkipLineEnd() {
        char c = 0;
        if (!file_.getChar(&c)) throw EInOutError(QStringLiteral("Read error: ") + file_.errorString());
        if (c == '\r' && file_.peek(&c, 1) == 1 && c == '\n') Skip(1);
    }

    QFile file_;
    bool first_ = true;
};

}  // namespace

void TAddressBook::ImportLdif(const QString& fileName) {
    LdifReader reader(fileName);
    LdifCard entry(Connection ? Connection->Engine().GetCatalog().Find(QStringLiteral("AddressBook"))
                              : std::optional<sql::TableDef>());
    const auto add = [&] {
        entry.CheckSizes();
        AddCard(entry.card);
        entry.Clear();
    };
    LdifLine line;
    bool more = reader.ReadLine(line);
    if (more && rtl::StartsWithFolded(line.text, QStringLiteral("version:"))) {
        do more = reader.ReadLine(line);
        while (more && line.blank);
    }
    // An entry ends at a blank line, or at the end of the file, once a line with content was taken.
    bool entryHasContent = false;
    for (; more; more = reader.ReadLine(line)) {
        if (!line.blank) {
            entryHasContent = true;
            entry.Take(line);
        } else if (entryHasContent) {
            add();
            entryHasContent = false;
        }
    }
    if (entryHasContent) add();
}
