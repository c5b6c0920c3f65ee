// The desktop database engine under TTable, TQuery and TStoredProc: cursors with record filters (a compiled
// expression block or a record callback), field reads from record buffers, numbers in its BCD form and
// statements. Every operation answers a result code; 0 is success.
#pragma once

#include "platform/db/Cursor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <functional>
#include <memory>
#include <vector>

namespace sql {
class Connection;
}

namespace db::desktop {

using Result = int;
enum : Result {
    kOk = 0,
    kErrInvalidHandle = 0x2701,
    kErrInvalidBlock = 0x2702,
    kErrUnknownField = 0x2703,
    kErrNotSupported = 0x2704,
    kErrBcdOverflow = 0x2705,
    kErrInvalidParameter = 0x2706,
    kErrStatement = 0x2707,
    // The database asks for a password; the caller asks the user and tries again.
    kErrPassword1 = 0x2901,
    kErrPassword2 = 0x2902,
    kErrPassword3 = 0x2903,
};

// The engine's text for a result code.
QString ErrorText(Result code);
// Raises EDatabaseError with the engine's text for any code but kOk.
void Check(Result code);

// The engine keeps every text in this character set; filter blocks carry their texts in it.
QByteArray ToNative(const QString& text);
QString FromNative(const QByteArray& bytes);

// Called for every record the engine reads: keep it with 1, skip it with 0. recordNumber counts from 1.
using RecordCallback = int (*)(void* clientData, const Row& record, int recordNumber);
using FilterHandle = quintptr;

class EngineCursor;

// Adds a filter to the cursor, inactive until activated. The block (or none) is copied; a callback filter has
// no block. The block's field names must be columns of the cursor's table.
Result AddFilter(EngineCursor* cursor, void* clientData, int priority, bool canAbort, const QByteArray* block,
                 RecordCallback callback, FilterHandle& filter);
Result ActivateFilter(EngineCursor* cursor, FilterHandle filter);
Result DeactivateFilter(EngineCursor* cursor, FilterHandle filter);
Result DropFilter(EngineCursor* cursor, FilterHandle filter);

// Reads column fieldNumber (from 1) of a record buffer; blank tells a null value.
Result ReadField(const EngineCursor* cursor, int fieldNumber, const Row& record, QVariant& value, bool& blank);

// The engine's 34-byte BCD form: precision, then sign (bit 7) and decimal places, then the digits packed two
// to a byte, most significant first, precision digits in all.
inline constexpr int kBcdSize = 34;
Result DoubleToBcd(double value, int precision, int decimals, QByteArray& bcd);
Result BcdToDouble(const QByteArray& bcd, double& value);

// A cursor: the rows of one table or of one SELECT, with the filters installed on it. The datasets own theirs
// while open.
class EngineCursor {
public:
    // Over a table of the connection (its columns name the filters' fields).
    EngineCursor(sql::Connection& connection, const QString& table);
    // Over the answer of a SELECT; it takes callback filters only.
    EngineCursor(sql::Connection& connection, const QString& selectSql, bool isQuery);
    ~EngineCursor();

    sql::Connection& Connection() const { return connection_; }
    const QString& TableName() const { return table_; }
    const QString& SelectSql() const { return select_; }

    // The active expression filters as Jet SQL conditions over the table's columns, their values added to binds.
    QStringList FilterConditions(QVariantHash& binds) const;
    // The rows read through the active callback filters, with the engine's field types (texts are strings);
    // recordsRead is told each time the callbacks have been through the rows.
    std::shared_ptr<Cursor> ReadThrough(std::shared_ptr<Cursor> rows, std::function<void()> recordsRead = {}) const;

private:
    friend Result AddFilter(EngineCursor*, void*, int, bool, const QByteArray*, RecordCallback, FilterHandle&);
    friend Result ActivateFilter(EngineCursor*, FilterHandle);
    friend Result DeactivateFilter(EngineCursor*, FilterHandle);
    friend Result DropFilter(EngineCursor*, FilterHandle);
    struct Filter;
    Filter* Find(FilterHandle handle) const;

    sql::Connection& connection_;
    QString table_;
    QString select_;
    std::vector<std::unique_ptr<Filter>> filters_;
    FilterHandle nextHandle_ = 1;
};

// Statements in the engine's languages.
enum Language { kLanguageQbe = 1, kLanguageSql = 2 };
enum : int { kPropAuxiliaryTables = 0x60026, kPropBlanksAsZero = 0x60023 };

class Statement {
public:
    Statement(sql::Connection& connection, int language) : connection(connection), language(language) {}
    sql::Connection& connection;
    const int language;
    QString text;
    bool prepared = false;
};
Result AllocStatement(sql::Connection& connection, int language, std::unique_ptr<Statement>& statement);
Result SetStatementProperty(Statement* statement, int property, int value);
// The text ends at its first zero character, as the engine reads it.
Result PrepareStatement(Statement* statement, const QByteArray& text);
// Answers a cursor over the statement's rows, or none when the text makes no answer.
Result ExecuteStatement(Statement* statement, std::unique_ptr<EngineCursor>& cursor);
Result FreeStatement(std::unique_ptr<Statement>& statement);

// One picture a table defines for a field (its validity checks).
struct ValidityCheck {
    int fieldNumber = 0;
    QString picture;
};
// The validity checks of a table of the engine's native format ("PARADOX"); this engine keeps none, so the list
// is empty for every table it has.
Result OpenValidityChecks(sql::Connection& connection, const QByteArray& table, const QString& driver,
                          std::vector<ValidityCheck>& checks);

}  // namespace db::desktop
