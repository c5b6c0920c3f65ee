// The raw SQLite connection: native SQL, the engine's error texts, and nothing of Jet's.
#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <memory>

struct sqlite3;

namespace sql {

class Statement;

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the file with sqlite3_open_v2 flags; raises with the engine's text on failure.
    void Open(const QString& path, int flags);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }

    // Runs native SQL (one or more statements) that returns no rows.
    void Exec(const QString& nativeSql) const;
    std::unique_ptr<Statement> Prepare(const QString& nativeSql) const;
    // The first column of the first row; null when there is no row.
    QVariant QueryValue(const QString& nativeSql) const;
    // The same for a statement of one parameter bound to value, kept prepared until Close: for the look-ups asked
    // again and again with other values (a file's open reads its tables' definitions one by one).
    QVariant QueryValue(const QString& nativeSql, const QVariant& value) const;

    // The engine's count of commits other connections made to the file (PRAGMA data_version), read through a
    // statement kept prepared: what is kept from the file's rows asks it at every dataset open and view load.
    qint64 DataVersion() const;
    // Rows this connection has inserted, changed or deleted since it opened, rolled back ones included.
    qint64 TotalChanges() const;

    // Raises the error the engine reported for rc, in the provider's words where the program compares them.
    [[noreturn]] void Raise(int rc) const;

private:
    sqlite3* db_ = nullptr;
    mutable std::unique_ptr<Statement> dataVersion_;
    mutable std::map<QString, std::unique_ptr<Statement>> kept_;
};

// Quotes a name as an SQLite identifier.
QString QuoteName(const QString& name);
// Quotes a text as an SQLite string literal.
QString QuoteText(const QString& text);

}  // namespace sql
