// The library's query, query-by-example and stored-procedure datasets, and the index test of its lookups.
#pragma once

#include "controls/dialogs/WwDataSet.h"

class TwwQuery : public TwwDataSet<TQuery, TwwQuery> {
    Q_OBJECT

public:
    using TwwQueryFilterEvent = FilterEvent;
    explicit TwwQuery(QObject* owner = nullptr) : TwwDataSet(owner) {}
    bool ValidateWithMask = true;

protected:
    QString LocalFilterWarning() const override;
    bool ValidatesWithMask() const override { return ValidateWithMask; }
};

class TwwStoredProc : public TwwDataSet<TStoredProc, TwwStoredProc> {
    Q_OBJECT

public:
    using TwwStoredProcFilterEvent = FilterEvent;
    explicit TwwStoredProc(QObject* owner = nullptr) : TwwDataSet(owner) {}
    bool ValidateWithMask = true;

protected:
    QString LocalFilterWarning() const override;
    bool ValidatesWithMask() const override { return ValidateWithMask; }
};

// A dataset whose rows the desktop engine answers for a query-by-example text.
class TwwQBE : public TwwDataSet<TDBDataSet, TwwQBE> {
    Q_OBJECT

public:
    using TwwQBEFilterEvent = FilterEvent;
    using TwwQBEErrorEvent = std::function<void(TwwQBE& Qbe, int ErrorCode)>;

    explicit TwwQBE(QObject* owner = nullptr);
    // The text; a change reopens an open dataset.
    TStringList QBE;
    QString AnswerTable;
    bool AuxiliaryTables = true;
    bool BlankAsZero = true;
    QObject* UpdateObject = nullptr;
    // Told the engine's code when the text could not be prepared or run.
    TwwQBEErrorEvent OnError;

    // The text as the engine takes it: parameter markers ("~" and the name after it) blanked, lines joined
    // with CR LF.
    static QString StatementText(const TStrings& lines);
    // Prepares and runs the text into cursor; answers the engine's result code.
    virtual db::desktop::Result ExecuteQBE(std::unique_ptr<db::desktop::EngineCursor>& cursor);

protected:
    QString LocalFilterWarning() const override;
    // The engine has no query-by-example language: opening a text raises EDatabaseError saying so (after OnError).
    // Other engine errors are absorbed and a text without an answer opens nothing: both stop the open silently.
    std::unique_ptr<db::desktop::EngineCursor> CreateHandle() override;
};

// Whether the ";"-separated fields are the leading fields of one of the dataset's indexes (case-insensitive
// indexes unless caseSensitive is set).
bool FieldsMapToIndex(TDataSet& dataSet, const QString& fieldNames, bool caseSensitive);
