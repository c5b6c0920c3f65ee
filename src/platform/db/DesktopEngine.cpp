// The desktop database engine's cursors, filters, BCD numbers and statements over our SQL engine.
#include "platform/db/DesktopEngine.h"

#include "platform/db/DesktopCursor.h"
#include "platform/db/DesktopFilterBlock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/Catalog.h"
#include "platform/sql/Connection.h"

#include <algorithm>
#include <cmath>

namespace db::desktop {

// AddFilter creates one of these per filter. A filter may carry both a condition and a callback
// when it was added with both.
struct EngineCursor::Filter {
    FilterHandle handle = 0;
    // Callback filters run in ascending priority in ReadThrough; equal priorities keep the order
    // they were added in.
    int priority = 1;
    bool active = false;
    // Expression filters: the condition and its values, named by slot.
    int slot = -1;
    QString condition;
    QVariantHash binds;
    // Callback filters.
    RecordCallback callback = nullptr;
    void* clientData = nullptr;
};

QString ErrorText(Result code) {
    switch (code) {
        case kOk: return {};
        case kErrInvalidHandle: return QStringLiteral("Invalid handle to the function");
        case kErrInvalidBlock: return QStringLiteral("Invalid filter expression");
        case kErrUnknownField: return QStringLiteral("Filter expression names an unknown field");
        case kErrNotSupported: return QStringLiteral("Capability not supported");
        case kErrBcdOverflow: return QStringLiteral("Number out of range");
        case kErrInvalidParameter: return QStringLiteral("Invalid parameter");
        case kErrPassword1:
        case kErrPassword2:
        case kErrPassword3: return QStringLiteral("Insufficient password for access");
        // Other codes show as four hexadecimal digits padded with zeros; for example
        // kErrStatement, 0x2707, ends in $2707.
        default: return QStringLiteral("Database engine error $%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
    }
}

void Check(Result code) {
    if (code != kOk) DatabaseError(ErrorText(code));
}

// The native character set here is UTF-8 in both directions.
QByteArray ToNative(const QString& text) { return text.toUtf8(); }
QString FromNative(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

// ---- cursors and filters

EngineCursor::EngineCursor(sql::Connection& connection, const QString& table)
    : connection_(connection), table_(table), select_(QStringLiteral("SELECT * FROM [%1]").arg(table)) {}

// table_ stays empty for a query; AddFilter uses that emptiness to refuse expression blocks on
// this cursor.
EngineCursor::EngineCursor(sql::Connection& connection, const QString& selectSql, bool /*isQuery*/)
    : connection_(connection), select_(selectSql) {}

EngineCursor::~EngineCursor() = default;

// This is a linear search, which answers null for a handle never given out or already dropped.
EngineCursor::Filter* EngineCursor::Find(FilterHandle handle) const {
    for (const auto& filter : filters_)
        if (filter->handle == handle) return filter.get();
    return nullptr;
}

QStringList EngineCursor::FilterConditions(QVariantHash& binds) const {
    QStringList conditions;
    for (const auto& filter : filters_) {
        // Inactive filters and filters without a condition are skipped. The binds of every active
        // expression filter go into one hash, and their slot prefixes keep the names apart.
        if (!filter->active || filter->condition.isEmpty()) continue;
        conditions << filter->condition;
        binds.insert(filter->binds);
    }
    return conditions;
}

std::shared_ptr<Cursor> EngineCursor::ReadThrough(std::shared_ptr<Cursor> rows,
                                                  std::function<void()> recordsRead) const {
    std::vector<FilterCallback> callbacks;
    std::vector<const Filter*> ordered;
    // The set of filters is taken now, so filters activated, deactivated or dropped later do not
    // change the cursor returned.
    for (const auto& filter : filters_)
        if (filter->active && filter->callback) ordered.push_back(filter.get());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Filter* a, const Filter* b) { return a->priority < b->priority; });
    for (const Filter* filter : ordered) callbacks.push_back({filter->callback, filter->clientData});
    return std::make_shared<DesktopCursor>(std::move(rows), std::move(callbacks), std::move(recordsRead));
}

Result AddFilter(EngineCursor* cursor, void* clientData, int priority, bool /*canAbort*/, const QByteArray* block,
                 RecordCallback callback, FilterHandle& filter) {
    // filter is zeroed first, so the caller sees 0 on every failure.
    filter = 0;
    if (!cursor) return kErrInvalidHandle;
    if (!block && !callback) return kErrInvalidParameter;
    auto added = std::make_unique<EngineCursor::Filter>();
    // The handle is taken before the block is checked, so a failed add still uses up a number.
    // Handles are never reused and count up from 1 within a cursor.
    added->handle = cursor->nextHandle_++;
    added->priority = priority;
    added->callback = callback;
    added->clientData = clientData;
    if (block) {
        // An answer of a query has no table whose columns a condition could name.
        if (cursor->table_.isEmpty()) return kErrNotSupported;
        const auto def = cursor->connection_.GetCatalog().Find(cursor->table_);
        // A table missing from the catalog is reported as an invalid handle.
        if (!def) return kErrInvalidHandle;
        QStringList columns;
        for (const sql::ColumnDef& column : def->columns) columns << column.name;
        // The lowest slot free among the cursor's expression filters names the values, so that the same filter
        // installed again reads with the same statement text, which the connection keeps prepared.
        int slot = 0;
        // This walks up from 0 past every slot in use; with slots 0 and 2 taken, the new filter
        // gets 1.
        while (std::any_of(cursor->filters_.begin(), cursor->filters_.end(),
                           [&](const auto& f) { return f->slot == slot; }))
            ++slot;
        added->slot = slot;
        // For slot 1 the prefix is desktopFilter1_, and the block's values become
        // desktopFilter1_1, desktopFilter1_2 and so on.
        const QString prefix = QStringLiteral("desktopFilter%1_").arg(slot);
        // On failure the new filter is discarded and filter stays 0.
        if (const Result r = FilterBlockToSql(*block, columns, prefix, added->condition, added->binds)) return r;
    }
    filter = added->handle;
    // The filter starts inactive; ActivateFilter must be called before it counts.
    cursor->filters_.push_back(std::move(added));
    return kOk;
}

Result ActivateFilter(EngineCursor* cursor, FilterHandle filter) {
    EngineCursor::Filter* found = cursor ? cursor->Find(filter) : nullptr;
    if (!found) return kErrInvalidHandle;
    found->active = true;
    return kOk;
}

Result DeactivateFilter(EngineCursor* cursor, FilterHandle filter) {
    EngineCursor::Filter* found = cursor ? cursor->Find(filter) : nullptr;
    if (!found) return kErrInvalidHandle;
    found->active = false;
    return kOk;
}

Result DropFilter(EngineCursor* cursor, FilterHandle filter) {
    if (!cursor) return kErrInvalidHandle;
    auto& filters = cursor->filters_;
    const auto it = std::find_if(filters.begin(), filters.end(), [&](const auto& f) { return f->handle == filter; });
    if (it == filters.end()) return kErrInvalidHandle;
    filters.erase(it);
    return kOk;
}

Result ReadField(const EngineCursor* cursor, int fieldNumber, const Row& record, QVariant& value, bool& blank) {
    if (!cursor) return kErrInvalidHandle;
    if (fieldNumber < 1 || fieldNumber > record.size()) return kErrInvalidParameter;
    // Field numbers count from 1, so field 1 is record[0].
    value = record[fieldNumber - 1];
    blank = value.isNull();
    return kOk;
}

// ---- BCD

Result DoubleToBcd(double value, int precision, int decimals, QByteArray& bcd) {
    // precision is the digit count, 1 to 64, and decimals may not exceed it. NaN and infinities
    // are refused.
    if (precision < 1 || precision > 64 || decimals < 0 || decimals > precision || !std::isfinite(value))
        return kErrInvalidParameter;
    // For example, -12.5 with precision 5 and decimals 2 gives "12.50", then "1250", then "01250"
    // once right-justified.
    QString digits = QString::number(std::fabs(value), 'f', decimals);
    digits.remove(u'.');
    while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
    if (digits.size() > precision) return kErrBcdOverflow;
    digits = digits.rightJustified(precision, u'0');
    // A negative value that rounds to all zeros, e.g. -0.001 with two decimals, gets no sign bit.
    const bool negative = value < 0 && digits.count(u'0') != digits.size();
    bcd = QByteArray(kBcdSize, '\0');
    bcd[0] = char(precision);
    // In the example, bcd[0] is 5 and bcd[1] is 0x82, which is the sign bit plus two decimal
    // places.
    bcd[1] = char((negative ? 0x80 : 0) | decimals);
    for (int i = 0; i < precision; ++i) {
        const int digit = digits[i].unicode() - '0';
        // Even digits fill the high nibble; "01250" packs as 0x01, 0x25, 0x00.
        bcd[2 + i / 2] = char(bcd[2 + i / 2] | (i % 2 == 0 ? digit << 4 : digit));
    }
    return kOk;
}

Result BcdToDouble(const QByteArray& bcd, double& value) {
    if (bcd.size() != kBcdSize) return kErrInvalidParameter;
    const int precision = quint8(bcd[0]);
    const int decimals = quint8(bcd[1]) & 0x7F;
    if (precision < 1 || precision > 64 || decimals > precision) return kErrInvalidParameter;
    QString digits;
    for (int i = 0; i < precision; ++i) {
        const int byte = quint8(bcd[2 + i / 2]);
        const int digit = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
        // A nibble above 9 is not a digit, so the form is refused.
        if (digit > 9) return kErrInvalidParameter;
        digits += QChar(u'0' + digit);
    }
    // With precision 5 and decimals 2, "01250" becomes "012.50", which is 12.5. When decimals
    // equals precision, the point goes first, as in ".50".
    digits.insert(precision - decimals, u'.');
    value = digits.toDouble();
    if ((quint8(bcd[1]) & 0x80) != 0) value = -value;
    return kOk;
}

// ---- statements

Result AllocStatement(sql::Connection& connection, int language, std::unique_ptr<Statement>& statement) {
    // The statement is reset first, so a refused language leaves it empty.
    statement.reset();
    if (language != kLanguageQbe && language != kLanguageSql) return kErrInvalidParameter;
    statement = std::make_unique<Statement>(connection, language);
    return kOk;
}

Result SetStatementProperty(Statement* statement, int property, int value) {
    if (!statement) return kErrInvalidHandle;
    // Only these two properties with 0 or 1 are accepted; the value is checked and not kept.
    if ((property != kPropAuxiliaryTables && property != kPropBlanksAsZero) || (value != 0 && value != 1))
        return kErrInvalidParameter;
    return kOk;
}

Result PrepareStatement(Statement* statement, const QByteArray& text) {
    if (!statement) return kErrInvalidHandle;
    // This engine reads SQL only; query-by-example texts are refused.
    if (statement->language == kLanguageQbe) return kErrNotSupported;
    // Everything from the first zero byte on is ignored.
    const int end = text.indexOf('\0');
    statement->text = FromNative(end < 0 ? text : text.left(end));
    try {
        statement->connection.Prepare(statement->text);
    } catch (const Exception&) {
        // A text that fails to prepare leaves prepared false, so ExecuteStatement refuses it.
        return kErrStatement;
    }
    statement->prepared = true;
    return kOk;
}

Result ExecuteStatement(Statement* statement, std::unique_ptr<EngineCursor>& cursor) {
    cursor.reset();
    if (!statement || !statement->prepared) return kErrInvalidHandle;
    // The verb is the text before the first space, compared without case, e.g. "select * from T"
    // gives a cursor.
    const QString verb = statement->text.trimmed().section(u' ', 0, 0);
    if (verb.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0) {
        // The SELECT is not run here; the cursor only keeps its text.
        cursor = std::make_unique<EngineCursor>(statement->connection, statement->text, true);
        return kOk;
    }
    try {
        statement->connection.Execute(statement->text);
    } catch (const Exception&) {
        return kErrStatement;
    }
    return kOk;
}

Result FreeStatement(std::unique_ptr<Statement>& statement) {
    if (!statement) return kErrInvalidHandle;
    statement.reset();
    return kOk;
}

Result OpenValidityChecks(sql::Connection& connection, const QByteArray& table, const QString& driver,
                          std::vector<ValidityCheck>& checks) {
    checks.clear();
    // Only the PARADOX driver is accepted; on success the list stays empty.
    if (driver != QLatin1String("PARADOX")) return kErrNotSupported;
    if (!connection.GetCatalog().Find(FromNative(table))) return kErrInvalidParameter;
    return kOk;
}

}  // namespace db::desktop
