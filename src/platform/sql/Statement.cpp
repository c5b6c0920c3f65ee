// Binding, stepping and reading a prepared statement; result columns named as Jet names them.
#include "platform/sql/Statement.h"

#include "platform/sql/Database.h"
#include "platform/sql/EngineError.h"
#include "platform/sql/InjectedFault.h"

#include <sqlite3.h>

namespace sql {
namespace {

QString Utf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

}  // namespace

// Names and types are read once here, at prepare time. The Database is held by reference and must
// outlive the statement.
Statement::Statement(const Database& database, sqlite3_stmt* stmt) : database_(database), stmt_(stmt) { NameColumns(); }

// The statement owns stmt_ and finalizes it exactly once.
Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::NameColumns() {
    const int count = sqlite3_column_count(stmt_);
    for (int i = 0; i < count; ++i) {
        names_ << Utf8(sqlite3_column_name(stmt_, i));
        int size = 0;
        types_ << JetTypeFromDeclared(Utf8(sqlite3_column_decltype(stmt_, i)), &size);
        sizes_ << size;
    }
    // A column name that two tables bring into the select list is qualified with its table.
    QStringList qualified = names_;
    for (int i = 0; i < count; ++i) {
        const QString table = ColumnTable(i);
        // Only a plain table column is qualified: one that comes from a table and whose result
        // name is still its origin name. An aliased column or an expression keeps its name.
        if (table.isEmpty() || names_[i].compare(ColumnOrigin(i), Qt::CaseInsensitive) != 0) continue;
        for (int j = 0; j < count; ++j) {
            // Two same-named columns from one table stay bare. For "SELECT Orders.ID,
            // Customers.ID", both become "Orders.ID" and "Customers.ID".
            if (j == i || names_[j].compare(names_[i], Qt::CaseInsensitive) != 0) continue;
            if (ColumnTable(j).compare(table, Qt::CaseInsensitive) == 0) continue;
            qualified[i] = table + QLatin1Char('.') + names_[i];
            break;
        }
    }
    // The qualified names are built in a copy so that the comparisons above keep using the bare
    // names.
    names_ = qualified;
}

QStringList Statement::ParameterNames() const {
    QStringList names;
    const int count = sqlite3_bind_parameter_count(stmt_);
    // SQLite counts parameters from 1 and returns them with their ":" prefix, which mid(1) drops.
    // A positional "?" has no name and yields an empty entry.
    for (int i = 1; i <= count; ++i) names << Utf8(sqlite3_bind_parameter_name(stmt_, i)).mid(1);
    return names;
}

void Statement::Bind(int index, const QVariant& value) {
    // Callers count from zero and SQLite from one: index 0 binds ?1.
    const int position = index + 1;
    int rc = SQLITE_OK;
    switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr: rc = sqlite3_bind_null(stmt_, position); break;
        // True is stored as Jet's -1, not 1, so that it compares equal to values already in the
        // file.
        case QMetaType::Bool: rc = sqlite3_bind_int64(stmt_, position, value.toBool() ? -1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(stmt_, position, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt_, position, value.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes, because the local array dies at
            // the end of this case.
            rc = sqlite3_bind_blob64(stmt_, position, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // A null QString or other null value binds NULL rather than an empty text. Anything
            // else is bound as its toString() text.
            if (value.isNull()) {
                rc = sqlite3_bind_null(stmt_, position);
                break;
            }
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt_, position, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
    if (rc != SQLITE_OK) database_.Raise(rc);
}

void Statement::Bind(const QString& name, const QVariant& value) {
    const QStringList names = ParameterNames();
    for (int index = 0; index < names.size(); ++index) {
        // The first name that matches without regard to case wins.
        if (names[index].compare(name, Qt::CaseInsensitive) == 0) return Bind(index, value);
    }
    // An unknown name raises with the generic failure code.
    RaiseEngineError(QStringLiteral("Parameter %1 not found").arg(name));
}

void Statement::ClearBindings() { sqlite3_clear_bindings(stmt_); }

bool Statement::Step() {
    FailIfFaultInjected();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The failed statement is rewound before raising so that it can be stepped again later.
    sqlite3_reset(stmt_);
    database_.Raise(sqlite3_extended_errcode(database_.Handle()));
}

void Statement::Reset() { sqlite3_reset(stmt_); }

int Statement::ColumnCount() const { return names_.size(); }

QString Statement::ColumnName(int column) const { return names_.value(column); }

JetType Statement::ColumnType(int column, int* size) const {
    // A column past the end reads as size 0 and JetType::Variant, through the defaults of value().
    if (size) *size = sizes_.value(column);
    return types_.value(column, JetType::Variant);
}

QString Statement::ColumnTable(int column) const { return Utf8(sqlite3_column_table_name(stmt_, column)); }

QString Statement::ColumnOrigin(int column) const { return Utf8(sqlite3_column_origin_name(stmt_, column)); }

QVariant Statement::Value(int column) const {
    const int kind = sqlite3_column_type(stmt_, column);
    if (kind == SQLITE_NULL) return {};
    // The declared Jet type decides first: an INTEGER stored in a DATETIME column, such as 38053,
    // comes back as the double 38053.0.
    switch (ColumnType(column)) {
        case JetType::DateTime:
        case JetType::Single:
        case JetType::Double:
        case JetType::Currency:
            if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) return sqlite3_column_double(stmt_, column);
            break;
        case JetType::Long:
        case JetType::Short:
        case JetType::Byte:
        case JetType::Boolean:
        case JetType::Counter:
            // A text stored in an integer column is not converted here: it falls through and is
            // returned by its storage class.
            if (kind == SQLITE_INTEGER) return static_cast<qint64>(sqlite3_column_int64(stmt_, column));
            break;
        default: break;
    }
    switch (kind) {
        case SQLITE_INTEGER: return static_cast<qint64>(sqlite3_column_int64(stmt_, column));
        case SQLITE_FLOAT: return sqlite3_column_double(stmt_, column);
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
            return QByteArray(data, sqlite3_column_bytes(stmt_, column));
        }
        // SQLITE_TEXT ends here, read with its byte length so that embedded nulls are kept.
        default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                     sqlite3_column_bytes(stmt_, column));
    }
}

// The storage class of the current row is checked, not the declared type.
bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

bool Statement::IsText(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_TEXT; }

qint64 Statement::Int64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::Double(int column) const { return sqlite3_column_double(stmt_, column); }

QByteArrayView Statement::Utf8Bytes(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // A NULL column gives an empty view, and Text then reads it as an empty string.
    return text ? QByteArrayView(text, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

QString Statement::Text(int column) const { return QString::fromUtf8(Utf8Bytes(column)); }

}  // namespace sql
