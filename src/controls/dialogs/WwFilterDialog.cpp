// The filter dialog component: its settings, the fields it offers, Execute, and the local filter with its
// index range.
#include "controls/dialogs/WwFilterDialog.h"

#include "controls/dialogs/WwFilterDlg.h"
#include "controls/dialogs/WwFilterTypes.h"
#include "controls/dialogs/WwQuery.h"
#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwLibraryDataSets.h"
#include "controls/edit/WwProps.h"
#include "controls/edit/WwStrings.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"

using namespace dialogs;

namespace {

// Calls action with the library dataset the dataset is; false when it is none of them.
template <class Action>
bool WithLibraryDataSet(TDataSet* dataSet, Action&& action) {
    // Tried in this order; the comma operator lets each branch call action and still return true.
    if (auto* table = dynamic_cast<TwwTable*>(dataSet)) return action(*table), true;
    if (auto* query = dynamic_cast<TwwQuery*>(dataSet)) return action(*query), true;
    if (auto* qbe = dynamic_cast<TwwQBE*>(dataSet)) return action(*qbe), true;
    if (auto* proc = dynamic_cast<TwwStoredProc*>(dataSet)) return action(*proc), true;
    return false;
}

// Matches by QObject class name through inherits, so subclasses of the named classes count too; a
// dataset that is not a QObject matches none.
bool ClassNamed(const TDataSet* dataSet, std::initializer_list<const char*> names) {
    const QObject* object = dynamic_cast<const QObject*>(dataSet);
    if (!object) return false;
    for (const char* name : names)
        if (object->inherits(name)) return true;
    return false;
}

// An index key value of the field's type from its text.
QVariant KeyValue(TFieldType type, const QString& text) {
    // Numbers come from the trimmed text, and text that does not parse gives 0; temporal text that
    // does not convert falls through and is returned untrimmed.
    if (IsWholeNumberType(type)) return text.trimmed().toLongLong();
    if (IsFractionType(type)) return text.trimmed().toDouble();
    TDateTime when = 0;
    if (IsTemporalType(type) && TryStrToDateTime(text.trimmed(), when)) return when;
    return text;
}

}  // namespace

class TwwFilterDialog::Link : public TDataLink {
public:
    explicit Link(TwwFilterDialog& component) : component_(component) {}
    // Forwards the data link's active-state changes so that closing the dataset can clear the
    // criteria.
    void ActiveChanged() override { component_.DataSetActiveChanged(Active()); }

private:
    TwwFilterDialog& component_;
};

TwwFilterDialog::TwwFilterDialog(QObject* owner)
    : TwwCustomDialog(owner), link_(std::make_unique<Link>(*this)), dataLink_(*link_), dummyForm_(*this) {}

TwwFilterDialog::~TwwFilterDialog() = default;

void TwwFilterDialog::SetDataSource(TDataSource* source) {
    dataLink_.SetDataSource(source);
    // A plain TTable forces local filtering; any other dataset keeps the method already chosen.
    if (source && dynamic_cast<TTable*>(source->DataSet())) filterMethod_ = fdByFilter;
}

TDataSet* TwwFilterDialog::GetPrimaryDataSet() { return DataSource() ? DataSource()->DataSet() : nullptr; }

void TwwFilterDialog::SetFilterMethod(TwwFilterMethod method) {
    TDataSet* dataSet = GetPrimaryDataSet();
    // Query modification is refused only when a dataset is attached and has no SQL lines; with no
    // dataset the method is accepted.
    if (method == fdByQueryModify && dataSet && !SQLLines()) {
        MessageDlg(
            QStringLiteral("Invalid FilterMethod for Dataset. \rOnly fdByFilter is supported for this type of Dataset"),
            mtWarning, {mbOK});
        return;
    }
    filterMethod_ = method;
}

void TwwFilterDialog::ShowSummary(const std::vector<TwwFieldInfo>& criteria) {
    bool doDefault = true;
    // The handler may set doDefault to false to replace the built-in summary.
    if (OnDialogSummary) OnDialogSummary(this, criteria, doDefault);
    if (doDefault) ShowFilterSummary(*this, criteria);
}

void TwwFilterDialog::GetSQLPropertyName(QString& name) {
    // An explicit property name wins; otherwise the three classes listed, checked on the inner
    // dataset of a TSimpleDataSet, get "CommandText", and everything else gets "SQL".
    if (!SQLPropertyName.isEmpty()) name = SQLPropertyName;
    else if (ClassNamed(GetSQLDataSet(GetPrimaryDataSet()), {"TClientDataSet", "TADODataSet", "TSimpleDataSet"}))
        name = QStringLiteral("CommandText");
    else name = QStringLiteral("SQL");
}

void TwwFilterDialog::DoInitDialog() {
    // dialog_ is set only while Execute has the dialog on screen, so the handler cannot run
    // outside it.
    if (OnInitDialog && dialog_) OnInitDialog(*dialog_);
}

void TwwFilterDialog::DataSetActiveChanged(bool active) {
    // Acts only when the dataset has just closed, not while the component itself closes it, and
    // only with fdClearWhenCloseDataSet set and local filtering in use.
    if (active || closingDataSet_ || !OnFilterPropertyOptions.Contains(fdClearWhenCloseDataSet)) return;
    if (filterMethod_ != fdByFilter) return;
    TDataSet* dataSet = GetPrimaryDataSet();
    // The dataset's OnFilter options are switched off only when there were criteria to forget.
    if (!FieldInfo.empty() && dataSet) SetFilterOptionsEnabled(*dataSet, false);
    ClearCriteria();
}

void TwwFilterDialog::DoSelectField(const QString& fieldName, QString& pictureMask, TStrings& values) {
    if (OnSelectField) OnSelectField(this, fieldName, pictureMask, values);
}

void TwwFilterDialog::DoInitTempDataSet(TDataSet& searched, TDataSet& temp) {
    if (OnInitTempDataSet) OnInitTempDataSet(this, searched, temp);
}

void TwwFilterDialog::DoAcceptFilterRecord(TDataSet& dataSet, bool& accept, bool& defaultFiltering) {
    if (OnAcceptFilterRecord) OnAcceptFilterRecord(this, dataSet, accept, defaultFiltering);
}

TDataSet* TwwFilterDialog::GetSQLDataSet(TDataSet* dataSet) {
    // For a TSimpleDataSet the statement is in its inner dataset; without one the outer dataset is
    // used.
    if (ClassNamed(dataSet, {"TSimpleDataSet"}))
        if (TDataSet* inner = GetDataSetProp(dataSet)) return inner;
    return dataSet;
}

void TwwFilterDialog::LoadFieldInfos() {
    // The list is rebuilt from scratch each time, following the current filter method.
    dbFieldInfo_.clear();
    if (filterMethod_ == fdByQueryModify) LoadSQLFieldInfos();
    else LoadDataSetFieldInfos();
}

void TwwFilterDialog::LoadDataSetFieldInfos() {
    TDataSet* dataSet = GetPrimaryDataSet();
    if (!dataSet) return;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const TField& field = *dataSet->Fields()[i];
        // The field name serves as both the listed name and the real name, with no table
        // qualifier.
        dbFieldInfo_.push_back(
            {field.FieldName(), field.FieldName(), {}, field.DataType(), field.DisplayLabel(), field.Size()});
    }
}

namespace {

// The tables after FROM, each with an optional alias, separated by ","; a quoted name loses its quotes. Read
// from the upper-cased text, the names taken from the text as written.
std::vector<std::pair<QString, QString>> TablesAfterFrom(const QString& text) {
    // Scanning an upper-cased copy lets keywords match in any case, while positions found in it
    // also index the original text.
    QString scanned = controls::AsciiUpper(text);
    for (QChar& ch : scanned)
        if (ch == u'\r' || ch == u'\n') ch = u' ';
    // Any of these tokens closes the FROM list; ")" ends a FROM inside a subquery.
    static const QStringList ends = {"WHERE", "GROUP", "HAVING", "UNION", "PLAN", "ORDER", "FOR", ";", ")"};
    std::vector<std::pair<QString, QString>> tables;
    QString table, alias;
    const auto flush = [&] {
        if (!table.isEmpty()) tables.emplace_back(table, alias);
        table.clear();
        alias.clear();
    };
    bool afterFrom = false;
    int position = 1;
    // Example: "SELECT * FROM Orders o, Items WHERE x=1" gives ("Orders","o") and ("Items","") as
    // written; WHERE stops the scan.
    while (position <= scanned.length()) {
        while (position <= scanned.length() && scanned[position - 1] == u' ') ++position;
        const int start = position;
        const QString token = ScanSQLToken(scanned, position);
        // An empty token means the scanner found nothing more, which also stops the scan.
        if (token.isEmpty()) break;
        // A one-character name also passed the character after it, which may have been the separator.
        const bool separatorPassed = token.size() == 1 && start < scanned.length() && scanned[start] == u',';
        if (!afterFrom) {
            // Tokens before FROM are only skipped; the first FROM switches to collecting tables.
            afterFrom = token == u"FROM";
            continue;
        }
        if (ends.contains(token)) break;
        if (token == u",") {
            flush();
            continue;
        }
        // The name is cut from the original text so its case is kept; positions are 1-based, hence
        // start - 1.
        QString name = text.mid(start - 1, token.size());
        // A name opening with a double or single quote loses its first and last character.
        if (name.startsWith(u'"') || name.startsWith(u'\'')) name = name.mid(1, name.size() - 2);
        if (table.isEmpty()) table = name;
        else if (token != u"AS" && alias.isEmpty()) alias = name;
        // The separator was consumed with the name, so the pair is closed here instead of at a ","
        // token.
        if (separatorPassed) flush();
    }
    // The last table has no separator behind it.
    flush();
    return tables;
}

}  // namespace

void TwwFilterDialog::LoadSQLFieldInfos() {
    TDataSet* dataSet = GetPrimaryDataSet();
    if (!dataSet) return;
    // fmUseTFields takes the dataset's own fields, all tagged with the first SQLTables entry's
    // alias (or table name), or with no table when SQLTables is empty.
    if (FieldsFetchMethod == fmUseTFields) {
        const QString table = SQLTables.empty()                             ? QString()
                              : !SQLTables.front().TableAliasName.isEmpty() ? SQLTables.front().TableAliasName
                                                                            : SQLTables.front().TableName;
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            const TField& field = *dataSet->Fields()[i];
            dbFieldInfo_.push_back(
                {field.FieldName(), field.FieldName(), table, field.DataType(), field.DisplayLabel(), field.Size()});
        }
        return;
    }
    // seen holds upper-cased field names across all tables, so a name found in two tables is
    // listed once, from the first.
    QStringList seen;
    // SQLTables entries take precedence over parsing the statement; an entry without an alias is
    // qualified by its table name.
    if (!SQLTables.empty()) {
        for (const TwwSQLTablesCollectionItem& item : SQLTables)
            AddSQLTableFields(item.TableName, item.TableAliasName.isEmpty() ? item.TableName : item.TableAliasName,
                              seen);
        return;
    }
    TStrings* sql = SQLLines();
    if (!sql) return;
    // Otherwise the tables come from the FROM clause of the statement text.
    for (const auto& [table, alias] : TablesAfterFrom(sql->Text()))
        AddSQLTableFields(table, alias.isEmpty() ? table : alias, seen);
}

void TwwFilterDialog::AddSQLTableFields(const QString& table, const QString& alias, QStringList& seen) {
    TDataSet* dataSet = GetPrimaryDataSet();
    auto* searched = dynamic_cast<TCustomADODataSet*>(dataSet);
    // Only ADO datasets are inspected; for any other dataset no fields are added.
    if (!searched) return;
    std::unique_ptr<TCustomADODataSet> temp;
    // A BDE dataset with fmUseTTable opens the table itself; every other case runs a select of all
    // its columns.
    if (FieldsFetchMethod == fmUseTTable && dynamic_cast<TBDEDataSet*>(dataSet)) {
        auto tableSet = std::make_unique<TTable>();
        tableSet->SetTableName(table);
        tableSet->ReadOnly = true;
        temp = std::move(tableSet);
    } else {
        auto query = std::make_unique<TQuery>();
        // The name goes into the statement whole: quoted, with its own quotes doubled.
        query->SQL.SetText(QStringLiteral("Select * from \"") + QString(table).replace(u'"', QStringLiteral("\"\"")) +
                           u'"');
        temp = std::move(query);
    }
    // The temporary dataset shares the searched dataset's connection, and the handler may adjust
    // it before it opens.
    temp->SetConnection(searched->Connection());
    DoInitTempDataSet(*dataSet, *temp);
    // A table that fails to open contributes no fields, and the remaining tables are still tried.
    try {
        temp->Open();
    } catch (const Exception&) {
        return;
    }
    for (int i = 0; i < temp->FieldCount(); ++i) {
        const TField& field = *temp->Fields()[i];
        if (seen.contains(field.FieldName().toUpper())) continue;
        seen << field.FieldName().toUpper();
        QString listed = field.FieldName();
        // A listed name already present gets "_1" appended until it is unique: NAME, then NAME_1,
        // then NAME_1_1.
        while (std::any_of(dbFieldInfo_.begin(), dbFieldInfo_.end(),
                           [&](const TwwDBFieldInfo& info) { return info.FieldName == listed; }))
            listed += QStringLiteral("_1");
        const TField* own = dataSet->FindField(field.FieldName());
        // The label is the temporary field's own label when it differs from its name, else the
        // label of the same-named field on the searched dataset, else the name.
        const QString label = field.DisplayLabel() != field.FieldName() ? field.DisplayLabel()
                              : own                                     ? own->DisplayLabel()
                                                                        : field.FieldName();
        // Stores the possibly suffixed listed name, the real field name, and the alias that
        // qualifies it.
        dbFieldInfo_.push_back({listed, field.FieldName(), alias, field.DataType(), label, field.Size()});
    }
}

void TwwFilterDialog::ClearCriteria() {
    FieldInfo.clear();
    // The saved statement is put back only when the query was modified; a local filter only loses
    // its criteria.
    if (filterMethod_ == fdByQueryModify && sqlSaved_) {
        if (TStrings* sql = SQLLines()) sql->SetStrings(unfilteredSQL_);
        unfilteredSQL_.clear();
        sqlSaved_ = false;
    }
}

QString TwwFilterDialog::ResolveFieldName(const TwwFieldInfo& criterion) const {
    // Resolution order: the explicit field name, then a label match in the loaded field list, then
    // in the dataset's fields, reading '~' as a space; the shown name is the last resort.
    if (!criterion.FieldName.isEmpty()) return criterion.FieldName;
    const QString shown = QString(criterion.DisplayFieldName).replace(u'~', u' ');
    for (const TwwDBFieldInfo& info : dbFieldInfo_)
        if (QString(info.DisplayLabel).replace(u'~', u' ') == shown) return info.FieldName;
    TDataSet* dataSet = const_cast<TwwFilterDialog*>(this)->GetPrimaryDataSet();
    for (int i = 0; dataSet && i < dataSet->FieldCount(); ++i)
        if (QString(dataSet->Fields()[i]->DisplayLabel()).replace(u'~', u' ') == shown)
            return dataSet->Fields()[i]->FieldName();
    return criterion.DisplayFieldName;
}

const TwwDBFieldInfo* TwwFilterDialog::FindDBFieldInfo(const QString& shownName) const {
    QString name = shownName;
    // SelectedFields lines of the form "name;shown" map a shown name back to its field; the last
    // matching line wins.
    for (int i = 0; i < SelectedFields.Count(); ++i) {
        const QString line = SelectedFields[i];
        const int semicolon = line.indexOf(u';');
        if (semicolon >= 0 && line.mid(semicolon + 1) == shownName) name = line.left(semicolon);
    }
    // The field name is matched without case first; only then is the label matched exactly, with
    // '~' read as a space.
    for (const TwwDBFieldInfo& info : dbFieldInfo_)
        if (info.FieldName.compare(name, Qt::CaseInsensitive) == 0) return &info;
    for (const TwwDBFieldInfo& info : dbFieldInfo_)
        if (QString(info.DisplayLabel).replace(u'~', u' ') == name) return &info;
    return nullptr;
}

bool TwwFilterDialog::DataSetFiltering() const {
    TDataSet* dataSet = const_cast<TwwFilterDialog*>(this)->GetPrimaryDataSet();
    if (!dataSet) return false;
    // ofoEnabled in the dataset's OnFilter options marks a filter as in force.
    return (GetOnFilterOptionsProp(*dataSet) & ofoEnabled) != 0;
}

bool TwwFilterDialog::Execute() {
    TDataSet* dataSet = GetPrimaryDataSet();
    if (!dataSet) return false;
    // Local filtering needs the data open; query modification does not.
    if (filterMethod_ == fdByFilter && !dataSet->Active()) {
        MessageDlg(QStringLiteral("Dataset must be active to perform local filtering (FilterMethod=fdByFilter)."),
                   mtError, {mbOK});
        return false;
    }
    // Only a warning: the dialog still opens.
    if (FieldOperators.OrChar().compare(FieldOperators.AndChar(), Qt::CaseInsensitive) == 0)
        MessageDlg(QStringLiteral("And and Or Operators have the same value."), mtWarning, {mbOK});
    // The hourglass shows while the dialog is built and filled, and is dropped just before it goes
    // modal.
    std::optional<rtl::HourGlass> hourGlass(std::in_place);
    TwwFilterDlg dialog(nullptr, *this);
    if (Options.Contains(fdSizeable)) dialog.SetBorderStyle(bsSizeable);
    if (!Caption.isEmpty()) dialog.SetCaption(Caption);
    dialog.FillFieldsList(false);
    // Clears dialog_ on every way out of Execute, exceptions included, since it points at the
    // local dialog.
    struct Forget {
        TwwFilterDialog& component;
        ~Forget() { component.dialog_ = nullptr; }
    } forget{*this};
    dialog_ = &dialog;
    hourGlass.reset();
    if (dialog.ShowModal() != mrOk) return false;
    // Unchanged criteria with a filter already in force leave everything as it is and still report
    // acceptance.
    if (!dialog.Changed() && DataSetFiltering()) return true;
    FieldInfo = dialog.Criteria();
    try {
        // The criteria are stored before applying, so they stay even when applying fails.
        ApplyFilter();
    } catch (const Exception& error) {
        // A value the record test cannot read for its field: the search stops, the program goes on.
        MessageDlg(error.Message(), mtError, {mbOK});
    }
    return true;
}

void TwwFilterDialog::ApplyFilter() {
    TDataSet* dataSet = GetPrimaryDataSet();
    if (!dataSet) return;
    // The dataset's OnFilter options are switched on before either path runs.
    SetFilterOptionsEnabled(*dataSet, true);
    // Without SQL lines the local filter is used, whatever the method.
    if (!SQLLines() || filterMethod_ == fdByFilter) ApplyLocalFilter();
    else ApplySQLSearch();
}

void TwwFilterDialog::InstallRecordFilter(TDataSet& dataSet, bool install) {
    // The four library dataset types take the test through their own OnFilter, any other dataset
    // through OnFilterRecord; both forward to dummyForm_.
    const bool library = WithLibraryDataSet(&dataSet, [&](auto& d) {
        using DataSet = std::remove_reference_t<decltype(d)>;
        if (install) d.SetOnFilter([this](DataSet& tested, bool& accept) { dummyForm_.FilterRecord(tested, accept); });
        else d.SetOnFilter(nullptr);
    });
    if (library) return;
    if (install)
        dataSet.OnFilterRecord = [this](TDataSet& tested, bool& accept) { dummyForm_.FilterRecord(tested, accept); };
    else dataSet.OnFilterRecord = nullptr;
}

void TwwFilterDialog::ApplyLocalFilter() {
    TDataSet* dataSet = GetPrimaryDataSet();
    const TwwDatasetFilterType filterType = FilterPropertyOptions.DatasetFilterType;
    if (filterType != fdUseOnFilter) {
        // Unless only OnFilter is used, the filter text is applied first; if that fails, or the
        // filter property alone is wanted, nothing more is done.
        if (!ApplyFilterText() || filterType == fdUseFilterProp) return;
    }
    if (!dataSet->Active()) dataSet->Open();
    // The old record test comes off first; it goes back on unless there are no criteria and
    // fdClearWhenNoCriteria is set.
    InstallRecordFilter(*dataSet, false);
    // Only a TwwTable gets an index range.
    if (dynamic_cast<TwwTable*>(dataSet)) ApplyIndexRange();
    if (FieldInfo.empty() && OnFilterPropertyOptions.Contains(fdClearWhenNoCriteria)) {
        dataSet->SetFiltered(false);
        return;
    }
    InstallRecordFilter(*dataSet, true);
    // Datasets outside the library, and TClientDataSet, have Filtered switched off and on again
    // after the new handler is installed.
    if (!controls::AsLibraryDataSet(dataSet) || ClassNamed(dataSet, {"TClientDataSet"})) {
        dataSet->SetFiltered(false);
        dataSet->SetFiltered(true);
    }
}

void TwwFilterDialog::ApplyIndexRange() {
    auto* table = dynamic_cast<TwwTable*>(GetPrimaryDataSet());
    // No range on a detail table or with optimisation off; an earlier range is reset before a new
    // one is sought.
    if (!table || table->MasterSource() || FilterOptimization == fdNone) return;
    if (rangeApplied_) {
        table->ResetRange();
        rangeApplied_ = false;
    }
    for (const TwwFieldInfo& criterion : FieldInfo) {
        // Excluding criteria are skipped unless they are ranges, and a value with joined terms
        // cannot become a single range.
        if (criterion.NonMatching && criterion.MatchType != fdMatchRange) continue;
        if (criterion.MatchType != fdMatchRange && SplitTerms(criterion.FilterValue).joined) continue;
        const QString name = ResolveFieldName(criterion);
        const TField* field = table->FindField(name);
        if (!field) continue;
        // fdUseActiveIndex only takes a criterion on the current index's first field; otherwise an
        // index is sought with the criterion's case sensitivity, then the other, where "?" means
        // none.
        if (FilterOptimization == fdUseActiveIndex) {
            if (table->FirstIndexFieldName().compare(name, Qt::CaseInsensitive) != 0) continue;
        } else {
            const bool firstCase = criterion.MatchType == fdMatchRange ? false : criterion.CaseSensitive;
            QString index = table->FindIndexForFieldsCase(name, firstCase);
            if (index == QStringLiteral("?")) index = table->FindIndexForFieldsCase(name, !firstCase);
            if (index == QStringLiteral("?")) continue;
            table->SwitchToIndexByName(index);
        }
        const TFieldType type = field->DataType();
        const bool text = type == ftString || type == ftWideString;
        // Text upper bounds are filled out to the field size with UpperRangePadChar, e.g. "AB" in
        // a 5-character field gains three pad characters.
        const auto padded = [&](const QString& value) {
            return text && field->Size() > value.size() ? value.leftJustified(field->Size(), QChar(UpperRangePadChar))
                                                        : value;
        };
        if (criterion.MatchType == fdMatchExact) {
            table->SetRange({KeyValue(type, criterion.FilterValue)}, {KeyValue(type, criterion.FilterValue)});
        } else if (criterion.MatchType == fdMatchStart && text) {
            table->SetRange({criterion.FilterValue}, {padded(criterion.FilterValue)});
        } else if (criterion.MatchType == fdMatchRange) {
            // Both bounds give a closed range, a minimum alone a range from that key on, and a
            // maximum alone only an upper bound.
            if (!criterion.MinValue.isEmpty() && !criterion.MaxValue.isEmpty())
                table->SetRange({KeyValue(type, criterion.MinValue)}, {KeyValue(type, padded(criterion.MaxValue))});
            else if (!criterion.MinValue.isEmpty()) table->ApplyRangeFromKey({KeyValue(type, criterion.MinValue)});
            else table->SetRange({}, {KeyValue(type, padded(criterion.MaxValue))});
        } else {
            // Other match types set no range, and the next criterion is tried.
            continue;
        }
        // Only the first criterion that yields a range is used.
        rangeApplied_ = true;
        return;
    }
}
