// TwwQuery, TwwStoredProc and TwwQBE: their filter warnings, the QBE text and its run, and FieldsMapToIndex.
#include "controls/dialogs/WwQuery.h"

#include "platform/db/ADOConnection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScreenService.h"

#include <QRegularExpression>

using namespace db::desktop;

namespace {

// TwwQuery and TwwStoredProc both return this same text.
const QString kLiveQueryWarning = QStringLiteral(
    "Local filtering is not supported on a Live-Query which contains a Where clause in the SQL string. To perform a "
    "local filter on this query, you will need to set its RequestLive property to False.");

const QString kNoQueryByExample = QStringLiteral(
    "This query-by-example text cannot run: this database engine has no query-by-example language. Use an SQL "
    "query instead.");

}  // namespace

QString TwwQuery::LocalFilterWarning() const { return kLiveQueryWarning; }

QString TwwStoredProc::LocalFilterWarning() const { return kLiveQueryWarning; }

TwwQBE::TwwQBE(QObject* owner) : TwwDataSet(owner) {
    // A closed dataset only keeps the new text, which it uses at its next open.
    QBE.OnChange = [this] {
        if (!Active()) return;
        Close();
        Open();
    };
}

QString TwwQBE::LocalFilterWarning() const { return QStringLiteral("Local Filtering is not supported on this QBE."); }

QString TwwQBE::StatementText(const TStrings& lines) {
    // "~" followed by any run of "#", digits, "_" or letters; the case-insensitive option lets a-z
    // match capitals too.
    static const QRegularExpression marker(QStringLiteral("~[#0-9_a-z]*"), QRegularExpression::CaseInsensitiveOption);
    QStringList work;
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        if (line.contains(u'~')) {
            for (int at = 0;;) {
                const QRegularExpressionMatch match = marker.match(line, at);
                if (!match.hasMatch()) break;
                // Each marker becomes one space, and what follows it is cut to 255 characters. "x
                // = ~Name and y" becomes "x =   and y". The search then resumes just past the
                // inserted space. Lines without "~" pass through unchanged.
                line = line.left(match.capturedStart()) + u' ' + line.mid(match.capturedEnd()).left(255);
                at = int(match.capturedStart()) + 1;
            }
        }
        work << line;
    }
    return work.join(QStringLiteral("\r\n"));
}

Result TwwQBE::ExecuteQBE(std::unique_ptr<EngineCursor>& cursor) {
    // The cursor is emptied first, so any failure leaves it empty.
    cursor.reset();
    const QString text = StatementText(QBE);
    std::unique_ptr<Statement> statement;
    // Each step runs only while the one before returned kOk, and the first failing code is the
    // result. AuxiliaryTables is always passed, as 1 or 0, but BlankAsZero is passed only when
    // set.
    Result result = AllocStatement(Connection()->Engine(), kLanguageQbe, statement);
    if (result == kOk) result = SetStatementProperty(statement.get(), kPropAuxiliaryTables, AuxiliaryTables ? 1 : 0);
    if (result == kOk && BlankAsZero) result = SetStatementProperty(statement.get(), kPropBlanksAsZero, 1);
    if (result == kOk) result = PrepareStatement(statement.get(), ToNative(text));
    if (result == kOk) {
        rtl::HourGlass hourGlass;
        result = ExecuteStatement(statement.get(), cursor);
    }
    // The statement is freed whenever it was allocated, failure or not.
    if (statement) FreeStatement(statement);
    return result;
}

std::unique_ptr<EngineCursor> TwwQBE::CreateHandle() {
    // No text at all, or an empty first line, raises before the engine is asked.
    if (QBE.Count() == 0 || QBE[0].isEmpty()) Error(QStringLiteral("No QBE text"));
    std::unique_ptr<EngineCursor> cursor;
    const Result result = ExecuteQBE(cursor);
    // The engine here asks for no passwords: the connection is open before any statement runs.
    if (result != kOk) {
        if (OnError) OnError(*this, result);
        // The engine reads SQL only: a refusal the user must hear of, not an empty answer.
        if (result == kErrNotSupported) Error(kNoQueryByExample);
        Abort();
    }
    // An answer of kOk with no cursor still stops the open.
    if (!cursor) Abort();
    return cursor;
}

bool FieldsMapToIndex(TDataSet& dataSet, const QString& fieldNames, bool caseSensitive) {
    // Only a TTable can answer; any other dataset, or an empty name list, gives false. Index
    // definitions are loaded only if none are known yet.
    auto* table = dynamic_cast<TTable*>(&dataSet);
    if (!table || fieldNames.isEmpty()) return false;
    if (table->IndexDefs.Count() == 0) table->UpdateIndexDefs();
    QStringList wanted;
    // Names are trimmed and upper-cased, and empty segments between ";" are dropped.
    for (const QString& name : fieldNames.split(u';', Qt::SkipEmptyParts)) wanted << name.trimmed().toUpper();
    for (int i = 0; i < table->IndexDefs.Count(); ++i) {
        const TIndexDef& def = table->IndexDefs[i];
        // An index is skipped when its case-insensitive flag equals caseSensitive, so the default
        // false keeps only case-insensitive indexes.
        if (bool(def.Options & ixCaseInsensitive) == caseSensitive) continue;
        const QStringList fields = def.Fields.toUpper().split(u';');
        // The wanted names must be the index's leading fields, in order. "name; city" matches
        // "Name;City;Zip", while an index with fewer fields yields a shorter list and fails.
        if (fields.mid(0, wanted.size()) == wanted) return true;
    }
    return false;
}
