// The comma-separated lines the export and the SQL tool write, and the file they go to.
#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

// The text enclosed in double quotes when it holds a comma or a line break or begins with a double quote, else
// unchanged; a double quote inside a quoted value is doubled, so that the reader gives the value back as it was.
QString QuoteCsvValue(const QString& text);

namespace admin {

// One record ending in CR LF: every value quoted (alwaysDelimit) or through QuoteCsvValue, separated by commas.
// With oneLine each line break of a value becomes a blank, for files read a line at a time; without, it stays
// in the value, between its quotes, where the import's reader keeps it.
QString CsvLine(const QStringList& values, bool alwaysDelimit, bool oneLine);

// The export file, written as UTF-8 beside its place and put there by one rename when complete, so that a
// crash or a full disk leaves any old file as it was.
class CsvFile {
public:
    // False when the file cannot be created.
    bool Open(const QString& fileName);
    // As Open, but asks first before an existing file is overwritten and says so, with the cause, when it cannot
    // be created: false when the user declined or the file failed.
    bool OpenAsking(const QString& fileName);
    // Raises when the disk refuses the line; a line of any length is written whole.
    void Write(const QString& line);
    // Puts the file in place; raises when that fails, and the old file stays.
    void Commit();

private:
    void Fail();

    QSaveFile file_;
};

}  // namespace admin
