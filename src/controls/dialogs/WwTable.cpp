// TwwTable: filters installed when the cursor is prepared, index choice, key searches and ranges, Query cursors.
#include "controls/dialogs/WwTable.h"

#include "controls/dialogs/WwFilterExpression.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwValueChecks.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/ScreenService.h"

#include <optional>

using namespace db::desktop;

// Both handlers act only on later changes. A filter change on a closed table does nothing here,
// because PrepareCursor installs the text when the table opens. A Query change closes the table,
// then clears the table name, the index names and the master link. settingQuery_ is raised around
// that clearing, and Query.Clear() in SetTableName runs with the same flag up, so neither path
// sets off the other.
TwwTable::TwwTable(QObject* owner) : TwwDataSet(owner) {
    wwFilter.OnChange = [this] {
        if (!Active()) return;
        // The false argument tells this re-install apart from the one in PrepareCursor, which
        // passes true. Only a failure here is reported to the user.
        if (!ApplyFilterExpression(CombinedFilterText(), *this, expressionHandle_, false))
            MessageDlg(QStringLiteral("Fail to set filter"), mtWarning, {mbOK});
    };
    Query.OnChange = [this] {
        if (settingQuery_) return;
        if (Active()) Close();
        // An emptied Query still closes the table, but it keeps the table name, index and master
        // settings as they are.
        if (Query.Count() == 0) return;
        settingQuery_ = true;
        TTable::SetTableName(QString());
        SetIndexFieldNames(QString());
        SetMasterSource(nullptr);
        MasterFields.clear();
        settingQuery_ = false;
    };
}

TwwTable::~TwwTable() {
    filterEvents_.destroying = true;  // every record is kept from here on
    // Every registered pointer is written, so each bool must outlive this table or be unregistered
    // first. There is no unregister call, so a holder that is freed early leaves a dangling
    // pointer here.
    for (bool* flag : destroyFlags_) *flag = true;
    if (OnDestroyNotify) OnDestroyNotify(*this);
}

// The base name is stored first. An empty name, or a call made while Query's handler is clearing
// names, leaves Query untouched.
void TwwTable::SetTableName(const QString& name) {
    TTable::SetTableName(name);
    if (name.isEmpty() || settingQuery_) return;
    settingQuery_ = true;
    Query.Clear();
    settingQuery_ = false;
}

bool TwwTable::IsDBaseTable() const {
    // The suffix test ignores TableType, so "cust.dbf" counts as dBase even when TableType is
    // ttParadox.
    return TableType == ttDBase || TableName().endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive);
}

bool TwwTable::IsParadoxTable() const {
    if (TableType == ttParadox) return true;
    if (TableType != ttDefault) return false;
    const QString name = TableName().toLower();
    // Only the default type looks at the name: "orders.db" is true, and "orders.dbf" is false
    // because it ends in 'f'.
    return name.contains(QLatin1String(".db")) && name.endsWith(u'b');
}

QString TwwTable::CombinedFilterText() const {
    QString text;
    for (int i = 0; i < wwFilter.Count(); ++i) {
        QString line = wwFilter[i];
        while (line.endsWith(u' ') || line.endsWith(u'\t')) line.chop(1);
        if (line.isEmpty()) continue;
        text += text.isEmpty() ? line : QStringLiteral(" AND (") + line + u')';
    }
    return text;
}

// Any filter text makes the table unsequenced, whatever the base reports.
bool TwwTable::IsSequenced() const { return CombinedFilterText().isEmpty() && TwwDataSet::IsSequenced(); }

// ---- opening and closing

// The expression filter first, then (in the base) the record callback.
void TwwTable::PrepareCursor() {
    const QString text = CombinedFilterText();
    // The return value is ignored here. A failed filter at open time is not reported, unlike a
    // failed change in the constructor's handler.
    if (!text.isEmpty()) ApplyFilterExpression(text, *this, expressionHandle_, true);
    TwwDataSet::PrepareCursor();
}

void TwwTable::CursorClosed() {
    // The handle belonged to the closed cursor. It is zeroed so that a later filter change does
    // not use it.
    expressionHandle_ = 0;
    TwwDataSet::CursorClosed();
    // A Query table shows no table name once closed.
    if (Query.Count() > 0) StoreTableName(QString());
}

std::unique_ptr<EngineCursor> TwwTable::CreateHandle() {
    if (Query.Count() == 0) return TTable::CreateHandle();
    // The same clearing as in Query's handler. It is repeated because these settings may have been
    // set after the Query text.
    settingQuery_ = true;
    StoreTableName(QString());
    SetIndexFieldNames(QString());
    SetMasterSource(nullptr);
    MasterFields.clear();
    settingQuery_ = false;
    return CreateQueryCursor();
}

std::unique_ptr<EngineCursor> TwwTable::CreateQueryCursor() {
    // Only the first word of the first line decides the type. "Query" or "QUERY" gives QBE;
    // "SELECT * FROM x" gives SQL.
    const QString firstWord = Query[0].trimmed().section(u' ', 0, 0);
    queryType_ = firstWord.compare(QLatin1String("query"), Qt::CaseInsensitive) == 0 ? QStringLiteral("QBE")
                                                                                     : QStringLiteral("SQL");
    const bool qbe = queryType_ == u"QBE";
    QStringList lines;
    for (int i = 0; i < Query.Count(); ++i) lines << Query[i];
    // QBE text keeps its line structure as CRLF-joined lines, while SQL lines are joined with
    // single spaces.
    const QString text = lines.join(qbe ? QStringLiteral("\r\n") : QStringLiteral(" "));
    std::unique_ptr<Statement> statement;
    Check(AllocStatement(Connection()->Engine(), qbe ? kLanguageQbe : kLanguageSql, statement));
    if (qbe) {
        // QBE statements get the auxiliary-tables property set to 0 and blanks-as-zero set to 1
        // before they are prepared.
        Check(SetStatementProperty(statement.get(), kPropAuxiliaryTables, 0));
        Check(SetStatementProperty(statement.get(), kPropBlanksAsZero, 1));
    }
    Check(PrepareStatement(statement.get(), ToNative(text)));
    std::unique_ptr<EngineCursor> cursor;
    {
        // The hourglass is scoped so it shows only while the statement executes.
        rtl::HourGlass hourGlass;
        Check(ExecuteStatement(statement.get(), cursor));
    }
    if (!cursor) Error(QStringLiteral("Query returns no result set"));
    return cursor;
}

// ---- indexes

void TwwTable::RefreshIndexDefs() {
    // Definitions are re-read when the list is empty, or when its first entry carries the default
    // name, e.g. "OrdersIndex0" for a table named Orders.
    if (IndexDefs.Count() == 0 || IndexDefs[0].Name == Name + QStringLiteral("Index0")) UpdateIndexDefs();
}

QString IndexFieldsByName(TwwTable& table, const QString& indexName) {
    table.RefreshIndexDefs();
    for (int i = 0; i < table.IndexDefs.Count(); ++i) {
        const TIndexDef& def = table.IndexDefs[i];
        const bool named =
            indexName.isEmpty() ? def.Name.isEmpty() || def.Name == u"PrimaryKey" : def.Name == indexName;
        if (named) return def.Fields;
    }
    return {};
}

QString TwwTable::FindIndexForFieldsCase(const QString& fieldNames, bool caseSensitive) {
    RefreshIndexDefs();
    return IndexForFields(IndexDefs, fieldNames, caseSensitive);
}

QString TwwTable::FindIndexForFields(const QString& fieldNames) {
    RefreshIndexDefs();
    // Exact matches of either kind before prefixes of either kind.
    const QString wanted = fieldNames.toUpper();
    // Two passes. The first accepts an index only when its fields equal the request
    // case-insensitively, trying the case-insensitive search before the case-sensitive one. The
    // second accepts the first prefix match of either kind.
    for (const bool caseSensitive : {false, true}) {
        const QString index = IndexForFields(IndexDefs, fieldNames, caseSensitive);
        if (index != u"?" && IndexDefs.Find(index)->Fields.toUpper() == wanted) return index;
    }
    for (const bool caseSensitive : {false, true}) {
        const QString index = IndexForFields(IndexDefs, fieldNames, caseSensitive);
        if (index != u"?") return index;
    }
    return QStringLiteral("?");
}

bool TwwTable::SelectIndexForFields(const QString& fieldNames) {
    // Query tables have no index to choose.
    if (fieldNames.isEmpty() || Query.Count() > 0) return false;
    const bool detail = MasterSource() != nullptr;
    // This compares the whole request with the first index field. It takes a shortcut only for a
    // single-field request that already leads the index.
    if (!detail && IndexFieldCount() > 0 && IndexFields(0)->FieldName().compare(fieldNames, Qt::CaseInsensitive) == 0)
        return true;
    QString index;
    if (!detail || IndexIgnoresMaster) {
        index = FindIndexForFields(fieldNames);
    } else {
        // A detail table keeps its master fields in front. With MasterFields "CustNo", index
        // fields "CustNo;OrderDate" and request "Amount;X", it looks up "CustNo;Amount".
        const QString first = fieldNames.section(u';', 0, 0);
        const int masterCount = int(MasterFields.split(u';', Qt::SkipEmptyParts).size());
        const QStringList leading = IndexFieldList().mid(0, masterCount);
        index = FindIndexForFields(leading.join(u';') + u';' + first);
    }
    if (index == u"?") return false;
    // The current index is resolved the same way, so the switch happens only when the chosen name
    // differs.
    const QString current = !IndexFieldNames().isEmpty() ? FindIndexForFields(IndexFieldNames()) : IndexName();
    if (index.compare(current, Qt::CaseInsensitive) != 0) {
        if (detail) {
            // A detail table's range is cleared before the index changes.
            SetRangeStartValues({});
            ClearRangeEnd();
        }
        SwitchToIndexByName(index);
    }
    return true;
}

bool TwwTable::SelectIndexForSelected(const TStrings& selected) {
    if (selected.Count() == 0) return false;
    // Only the first entry is used, and only its text before the first tab.
    return SelectIndexForFields(selected[0].section(u'\t', 0, 0));
}

QString TwwTable::FirstIndexFieldName() {
    // Field names given directly take precedence over the named index.
    const QString fields = !IndexFieldNames().isEmpty() ? IndexFieldNames() : IndexFieldsByName(*this, IndexName());
    return fields.section(u';', 0, 0);
}

void TwwTable::SwitchToIndexByName(const QString& indexName) {
    RefreshIndexDefs();
    if (const TIndexDef* def = IndexDefs.Find(indexName)) SwitchTableIndex(*this, *def);
}

namespace {

// Runs the step with the hourglass up and the table's controls off, turned on again however it ends.
template <class Step>
void WhileControlsDisabled(TTable& table, Step&& step) {
    // The hourglass is released by scope. Controls are re-enabled on both the normal path and the
    // exception path, and the exception is rethrown.
    rtl::HourGlass hourGlass;
    table.DisableControls();
    try {
        step();
    } catch (...) {
        table.EnableControls();
        throw;
    }
    table.EnableControls();
}

// The records from the values onwards.
void ApplyRangeFrom(TTable& table, const QVariantList& start) {
    // A start with no end selects every record from the key onwards.
    table.SetRangeStartValues(start);
    table.ClearRangeEnd();
    table.ApplyRange();
}

}  // namespace

void SwitchTableIndex(TTable& table, const TIndexDef& newIndex) {
    // A copy is taken because Close and Open may rebuild IndexDefs, which owns newIndex.
    const TIndexDef index = newIndex;  // the definitions may be read again while the table reopens
    auto* library = dynamic_cast<TwwTable*>(&table);
    // A table that is not a TwwTable always uses ranges when it is SQL-based.
    const bool byRange = table.IsSQLBased() && (!library || library->SyncSQLByRange);
    // It counts as a change when the name differs or when IndexFieldNames is set, since setting
    // IndexName replaces field-name ordering.
    const bool changes =
        index.Name.compare(table.IndexName(), Qt::CaseInsensitive) != 0 || !table.IndexFieldNames().isEmpty();
    if (!byRange || !changes || !table.Active()) {
        table.SetIndexName(index.Name);
        return;
    }
    QVariantList start;
    // The start values are read from the current record before Close, stopping at the first index
    // field the table lacks.
    for (const QString& name : index.Fields.split(u';', Qt::SkipEmptyParts)) {
        const TField* field = table.FindField(name);
        if (!field) break;
        start << field->AsString();
    }
    WhileControlsDisabled(table, [&] {
        table.Close();
        table.SetIndexName(index.Name);
        table.Open();
        ApplyRangeFrom(table, start);
    });
}

// ---- searching and ranges

bool TwwTable::IncrementalFind(const QString& text, int indexFieldPosition) {
    return TableIncrementalFind(*this, text, indexFieldPosition);
}

namespace {

// The key for index field n: the current values of the index fields before it, then the text; empty when one of
// those is blank.
std::optional<QVariantList> KeyBefore(TTable& table, int n, const QString& text, int maxValues) {
    QVariantList key;
    // At most maxValues-1 earlier fields are taken, and the text is always last. With n=5 and
    // maxValues=4 the key is fields 0, 1, 2 and then the text.
    for (int i = 0; i < n && i + 1 < maxValues; ++i) {
        const TField* field = table.IndexFields(i);
        // A null earlier field gives no key, and the caller then makes no move.
        if (!field || field->IsNull()) return std::nullopt;
        key << field->Value();
    }
    key << text;
    return key;
}

bool MatchesTyped(const TField& field, const QString& text) {
    switch (field.DataType()) {
        case ftFloat:
        case ftCurrency: {
            // Empty text matches only a null value. Other text must parse and equal the value
            // exactly.
            if (text.isEmpty()) return field.IsNull();
            double typed = 0;
            return TryStrToFloat(text, typed) && !field.IsNull() && field.AsFloat() == typed;
        }
        case ftSmallint:
        case ftInteger:
        case ftWord:
        // Integer fields need the whole text: "12" matches 12 but not 123.
        case ftAutoInc: return field.AsString() == text;
        // Other types match by case-insensitive prefix, so "ab" matches "Abc".
        default: return field.AsString().toLower().startsWith(text.toLower());
    }
}

bool DescendingIndex(TTable& table) {
    // Ordering by IndexFieldNames leaves IndexName empty, and that counts as ascending.
    const TIndexDef* def = table.IndexName().isEmpty() ? nullptr : table.IndexDefs.Find(table.IndexName());
    return def && (def->Options & ixDescending);
}

}  // namespace

bool TableIncrementalFind(TTable& table, const QString& text, int indexField) {
    auto* library = dynamic_cast<TwwTable*>(&table);
    const bool narrow = library && library->NarrowSearch;
    const bool byRange = library && library->SyncSQLByRange;
    // A table with no current index gets a warning and is not moved.
    if (table.IndexFieldCount() == 0) {
        MessageDlg(QStringLiteral("Table ") + table.TableName() + QStringLiteral(": Table index not found"), mtWarning,
                   {mbOK});
        return false;
    }
    TField* field = table.IndexFields(indexField);
    // Text the field cannot hold ends the search before any move or range change.
    if (!field || (!text.isEmpty() && !IsValidTextForField(*field, text))) return false;
    const bool isString = field->DataType() == ftString || field->DataType() == ftWideString;
    if (narrow) {
        WhileControlsDisabled(table, [&] {
            if (text.isEmpty()) {
                library->ResetRange();
            } else if (!isString) {
                if (const auto key = KeyBefore(table, indexField, text, 4)) library->ApplyRangeFromKey(*key);
            } else {
                // The upper bound pads the text to the field size with NarrowSearchUpperChar. With
                // Size 10 and "ab", it is "ab" followed by 8 copies of that character.
                const QString upper = text + QString(std::max(0, field->Size() - int(text.size())),
                                                     QChar(library->NarrowSearchUpperChar));
                // A descending index needs the bounds swapped.
                if (DescendingIndex(table)) table.SetRange({upper}, {text});
                else table.SetRange({text}, {upper});
            }
        });
    } else if (table.IsSQLBased() && byRange && !table.MasterSource()) {
        if (text.isEmpty()) library->ResetRange();
        else if (const auto key = KeyBefore(table, indexField, text, 4)) library->ApplyRangeFromKey(*key);
    } else if (TwwIntl::Global().UseLocateMethodForSearch) {
        if (text.isEmpty()) {
            table.First();
        } else if (const auto key = KeyBefore(table, indexField, text, indexField + 1)) {
            // The search is case-insensitive unless a named current index exists without
            // ixCaseInsensitive.
            const bool caseInsensitive = [&] {
                const TIndexDef* def = table.IndexName().isEmpty() ? nullptr : table.IndexDefs.Find(table.IndexName());
                return !def || (def->Options & ixCaseInsensitive);
            }();
            const QStringList fields = table.IndexFieldList().mid(0, indexField + 1);
            // A one-value key is passed bare, a longer one as a list, matching the number of
            // fields named.
            const QVariant values = key->size() == 1 ? key->first() : QVariant(*key);
            table.Locate(
                fields.join(u';'), values,
                caseInsensitive ? TLocateOptions{loCaseInsensitive, loPartialKey} : TLocateOptions{loPartialKey});
        }
    } else if (const auto key = KeyBefore(table, indexField, text, 4)) {
        // The nearest key: the record where the typed key begins, as the index orders them.
        table.Locate(table.IndexFieldList().mid(0, int(key->size())).join(u';'),
                     key->size() == 1 ? key->first() : QVariant(*key), {loCaseInsensitive, loPartialKey});
    }
    // The result reflects the record reached, whichever branch ran, checked against the typed text
    // only.
    return !table.IsEmpty() && MatchesTyped(*field, text);
}

void TwwTable::ApplyRangeFromKey(const QVariantList& keyValues) {
    // CheckBrowseMode is called before the range changes.
    CheckBrowseMode();
    SetRangeStartValues(keyValues);
    ClearRangeEnd();
    ApplyRange();
}

void TwwTable::ResetRange() {
    // Reopening drops the range. The field layout is saved as a selected list first and restored
    // afterwards, so the column setup survives the reopen.
    if (TwwIntl::Global().ResetRangeByReopen && IsSQLBased()) {
        TStringList layout;
        FieldsToSelectedList(*this, layout);
        Close();
        Open();
        ApplySelectedToFields(*this, &layout);
        return;
    }
    CancelRange();
}

namespace {

QString KeyText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: return QString::number(value.toLongLong());
        // Booleans become "True" or "False". Types not listed give empty text, which TableFindKey
        // treats as a blank key.
        case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double: return FloatToStr(value.toDouble());
        case QMetaType::QChar:
        case QMetaType::QString:
        case QMetaType::QByteArray: return value.toString();
        default: return {};
    }
}

bool CurrentRecordMatches(TwwTable& table, const QVariantList& keyValues) {
    if (table.IsEmpty()) return false;
    for (int i = 0; i < keyValues.size(); ++i) {
        TField* field = table.IndexFields(i);
        // Values are compared as lower-cased text against the index fields in order.
        if (!field || KeyText(keyValues[i]).toLower() != field->AsString().toLower()) return false;
    }
    return true;
}

}  // namespace

bool TwwTable::FindKeyValues(const QVariantList& keyValues) { return TableFindKey(*this, keyValues); }

bool TwwTable::LocateValue(const QString& fieldName, const QString& text, bool caseSensitive, bool partial) {
    return TableLocateValue(*this, fieldName, text, caseSensitive, partial ? mtPartialMatchStart : mtExactMatch);
}

bool TwwTable::MatchLinks(TDataSet& dataSet, const QString& fieldName, QString& mainFieldName) {
    return MatchLookupLinks(dataSet, *this, fieldName, mainFieldName);
}

bool TableFindKey(TwwTable& table, const QVariantList& keyValues) {
    const int fieldCount = table.IndexFieldCount();
    // The checks run in order: no index, then too many values (which warns), then no values, each
    // returning false.
    if (fieldCount == 0) return false;
    if (keyValues.size() > fieldCount) {
        MessageDlg(QStringLiteral("Table ") + table.Name +
                       QStringLiteral(": FindKey has too many lookup values for index ") + table.IndexName(),
                   mtWarning, {mbOK});
        return false;
    }
    if (keyValues.isEmpty()) return false;
    if (table.IsSQLBased() && table.SyncSQLByRange) {
        // A matching current record answers without a query, unless the range end was edited
        // outside a lookup-link search.
        if (CurrentRecordMatches(table, keyValues) && (!table.RangeEndEdited() || table.LookupLinkSearch)) return true;
        // A blank first value finds nothing. Outside a lookup-link search it also cancels the
        // range.
        if (KeyText(keyValues[0]).isEmpty()) {
            if (!table.LookupLinkSearch) table.CancelRange();
            return false;
        }
        // A lookup-link search uses an exact range on both ends; other searches take every record
        // from the key onwards.
        if (table.LookupLinkSearch) table.SetRange(keyValues, keyValues);
        else table.ApplyRangeFromKey(keyValues);
        table.First();
        return CurrentRecordMatches(table, keyValues);
    }
    // The narrowing range is cancelled first, so FindKey searches the whole table.
    if (table.NarrowSearch) table.CancelRange();
    if (CurrentRecordMatches(table, keyValues)) return true;
    return table.FindKey(keyValues);
}

bool TableLocateValue(TDataSet& dataSet, const QString& fieldName, const QString& text, bool caseSensitive,
                      TwwLocateMatchType matchType) {
    auto* table = dynamic_cast<TwwTable*>(&dataSet);
    // The counter is raised only for a TwwTable. Lower lowers it again when the scope ends, even
    // if LocateFieldValue throws.
    if (table) ++table->FindRecordCount;
    struct Lower {
        TwwTable* table;
        ~Lower() {
            if (table) --table->FindRecordCount;
        }
    } lower{table};
    return LocateFieldValue(dataSet, text, fieldName, matchType, caseSensitive);
}

void SyncRangeFromDataSet(TwwTable& table, TDataSet& other) {
    // A table synced with itself is left as it is.
    if (&table == &other) return;
    WhileControlsDisabled(table, [&] {
        QVariantList start;
        for (int i = 0; i < table.IndexFieldCount(); ++i) {
            // The loop stops at the first index field the other dataset lacks, so the start uses
            // only the leading fields that both share.
            const TField* source = other.FindField(table.IndexFields(i)->FieldName());
            if (!source) break;
            start << source->AsString();
        }
        ApplyRangeFrom(table, start);
    });
}

// ---- Paradox pictures

QString TwwTable::GetPdxPictureMask(const QString& fieldName) {
    // Masks are loaded on first use. Each entry is "field\tpicture", matched by exact,
    // case-sensitive field name.
    LoadTableMasks();
    for (int i = 0; i < tableMasks_.Count(); ++i)
        if (tableMasks_[i].section(u'\t', 0, 0) == fieldName) return tableMasks_[i].section(u'\t', 1);
    return {};
}

void TwwTable::LoadTableMasks() {
    // The pending flag is cleared only when loading can start, so a table that is not Paradox, or
    // has no connection, checks again on each call.
    if (!masksPending_ || !IsParadoxTable() || !Connection()) return;
    masksPending_ = false;
    const bool wasOpen = Active();
    // A closed table is opened for the read and closed again afterwards.
    if (!wasOpen) Open();
    tableMasks_.Clear();
    std::vector<ValidityCheck> checks;
    if (OpenValidityChecks(Connection()->Engine(), ToNative(TableName()), QStringLiteral("PARADOX"), checks) == kOk) {
        for (const ValidityCheck& check : checks)
            for (int i = 0; i < FieldCount(); ++i)
                if (Fields()[i]->FieldNo() + 1 == check.fieldNumber)
                    tableMasks_.Add(Fields()[i]->FieldName() + u'\t' + check.picture);
    }
    if (!wasOpen) Close();
}
