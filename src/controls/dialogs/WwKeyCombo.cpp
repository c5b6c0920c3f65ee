// The sort-order combo.
#include "controls/dialogs/WwKeyCombo.h"

#include "controls/dialogs/WwIndexInfo.h"
#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwCommon.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwValueChecks.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DBTables.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Dispatch.h"

namespace {

// Appended to the label of a descending index and chopped off again when entries are matched back
// to fields, so the refresh and change paths both rely on this exact text.
const QString kDescSuffix = QStringLiteral(" - Desc");

// A '~' in a display label shows as a space, so "Last~Name" is listed as "Last Name".
QString LabelOf(const TField& field) { return QString(field.DisplayLabel()).replace(u'~', u' '); }

// With a grid's Selected list, a field counts as shown only when the list has a line for it, and
// the field's own Visible flag is ignored.
bool FieldShown(const TField& field, const TStrings* gridSelected) {
    if (!gridSelected) return field.Visible();
    int line = 0;
    return FindSelectedLine(*gridSelected, field.FieldName(), line);
}

// The entry an index definition shows as: its first field's label, " - Desc" added for a descending index; empty
// when the first field is missing, hidden (unless every index is offered) or has no label.
QString EntryOfIndex(const TDataSet& dataSet, const TIndexDef& def, const TStrings* gridSelected, bool showAll) {
    // Only the first of the semicolon-separated fields names the entry, so "City;Name" is listed
    // under City's label.
    const QString first = def.Fields.section(u';', 0, 0);
    const TField* field = dataSet.FindField(first);
    if (!field || !DataSetHasField(&dataSet, first) || !(showAll || FieldShown(*field, gridSelected))) return {};
    const QString label = LabelOf(*field);
    if (label.isEmpty()) return {};
    return (def.Options & ixDescending) ? label + kDescSuffix : label;
}

void Warn(const QString& text) { MessageDlg(text, mtWarning, {mbOK}); }

}  // namespace

// Only activation rebuilds the list; when the dataset closes, the old entries stay.
void TwwKeyDataLink::ActiveChanged() {
    if (Active()) combo_.RefreshIndexList();
}

// Changes within the dataset only move the selection, through DataChanged.
void TwwKeyDataLink::DataSetChanged() { combo_.DataChanged(); }

TwwKeyCombo::TwwKeyCombo(QWidget* parent) : TwwDBCustomComboBox(parent) {
    SetStyle(csDropDownList);
    // Only a choice of the user is a change: entries selected by code switch no index.
    disconnect(this, &QLineEdit::textChanged, this, nullptr);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!refreshing_) ui::Dispatch(this, [this] { Change(); });
    });
}

// The data link is detached first so that it no longer calls back into the combo being destroyed.
TwwKeyCombo::~TwwKeyCombo() { dataLink_.SetDataSource(nullptr); }

TDataSet* TwwKeyCombo::DataSet() const { return dataLink_.DataSet(); }

bool TwwKeyCombo::UsesIndexFieldNames(const TDataSet& dataSet) const {
    // Client datasets always sort through IndexFieldNames; ADO tables do so only with a
    // client-side cursor.
    if (IsClientDataSet(dataSet)) return true;
    const auto* ado = dynamic_cast<const TADOTable*>(&dataSet);
    return ado && ado->CursorLocation == clUseClient;
}

void TwwKeyCombo::SetDataSource(TDataSource* source) {
    TDataSet* dataSet = source ? source->DataSet() : nullptr;
    // A TTable, a dataset sorted through IndexFieldNames or one with index definitions is
    // accepted; any other dataset is refused with a warning and the previous source stays linked.
    if (dataSet && !dynamic_cast<TTable*>(dataSet) && !UsesIndexFieldNames(*dataSet) && !IndexDefsOf(*dataSet)) {
        Warn(QStringLiteral("DataSource must point to a dataset containing index information."));
        return;
    }
    dataLink_.SetDataSource(source);
    if (dataLink_.Active()) RefreshIndexList();
}

void TwwKeyCombo::SetShowAllIndexes(bool value) {
    showAllIndexes_ = value;
    // The remembered grid list is passed again so that the same visibility rule applies.
    if (DataSource()) RefreshIndexList(gridSelected_);
}

QString TwwKeyCombo::GetPrimaryKeyName() const {
    return PrimaryKeyName.isEmpty() ? QStringLiteral("PrimaryKey") : PrimaryKeyName;
}

void TwwKeyCombo::SelectEntry(int index) {
    // Nothing happens when the entry is already selected, except that -1 is applied again while
    // text is still showing, so that the stale text is cleared.
    if (ItemIndex() == index && (index >= 0 || Text().isEmpty())) return;
    // The previous value is restored rather than cleared, because RefreshIndexList calls this
    // while it has already set the flag itself.
    const bool was = refreshing_;
    refreshing_ = true;
    SetItemIndex(index);
    refreshing_ = was;
}

void TwwKeyCombo::RefreshIndexList(const TStrings* gridSelected, bool selectionOnly) {
    TDataSet* dataSet = DataSet();
    if (!dataSet) return;
    gridSelected_ = gridSelected;
    const bool was = refreshing_;
    refreshing_ = true;
    // Puts refreshing_ back to its old value on every return path below, including the early ones.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{refreshing_, was};
    TStrings& entries = Items();

    // Datasets sorted through IndexFieldNames get one entry per shown field that is comparable and
    // neither calculated nor lookup. With ShowAllIndexes, every such field is listed.
    if (auto* table = dynamic_cast<TTable*>(dataSet); !table && UsesIndexFieldNames(*dataSet)) {
        if (!selectionOnly) {
            entries.Clear();
            for (int i = 0; i < dataSet->FieldCount(); ++i) {
                const TField& field = *dataSet->Fields()[i];
                if (!IsComparableDataType(field.DataType()) || IsCalculatedOrLookup(field)) continue;
                if (FieldShown(field, gridSelected) || showAllIndexes_) entries.Add(LabelOf(field));
            }
        }
        // Only the first sort field decides the selection. If it names no field, the raw name is
        // looked up and usually selects nothing.
        QString current = IndexFieldNamesOf(*dataSet).section(u';', 0, 0);
        if (const TField* field = dataSet->FindField(current)) current = LabelOf(*field);
        SelectEntry(entries.IndexOf(current));
        return;
    }

    if (IsTableWithQuery(dataSet)) {
        Warn(QStringLiteral("TwwKeyCombo: DataSet cannot be a TwwTable using a Query."));
        return;
    }
    TIndexDefs* defs = IndexDefsOf(*dataSet);
    if (!defs) return;
    // A detail table with a MasterSource keeps its current entries and selection.
    if (auto* table = dynamic_cast<TTable*>(dataSet); table && table->MasterSource()) return;

    // With selectionOnly, the entries are still rebuilt when any of them, with " - Desc" removed,
    // no longer names a field by its display label.
    bool stale = !selectionOnly;
    for (int i = 0; !stale && i < entries.Count(); ++i) {
        QString entry = entries[i];
        if (entry.endsWith(kDescSuffix)) entry.chop(kDescSuffix.size());
        stale = FindFieldByDisplayLabel(*dataSet, entry).isEmpty();
    }
    const bool rebuild = stale;
    if (rebuild) {
        entries.Clear();
        // The definitions are read again before being listed, so new or dropped indexes show up.
        UpdateIndexDefsOf(*dataSet);
        if (showAllIndexes_)
            for (int i = 0; i < defs->Count(); ++i)
                entries.Add((*defs)[i].Name.isEmpty() ? GetPrimaryKeyName() : (*defs)[i].Name);
    }
    const QString indexName = IndexNameOf(*dataSet);
    if (showAllIndexes_) {
        // An empty IndexName means the primary index, so its entry is selected.
        SelectEntry(entries.IndexOf(indexName.isEmpty() ? GetPrimaryKeyName() : indexName));
        return;
    }

    const QString indexFieldNames = IndexFieldNamesOf(*dataSet);
    QString currentLabel;
    bool currentDescending = false;
    for (int i = 0; i < defs->Count(); ++i) {
        const TIndexDef& def = (*defs)[i];
        const QString entry = EntryOfIndex(*dataSet, def, gridSelected, false);
        if (entry.isEmpty()) continue;
        const bool descending = def.Options & ixDescending;
        // When IndexFieldNames is set, an index is current if its field list matches; otherwise
        // its name must match IndexName. Both comparisons ignore case.
        const bool current = indexFieldNames.isEmpty() ? def.Name.compare(indexName, Qt::CaseInsensitive) == 0
                                                       : def.Fields.compare(indexFieldNames, Qt::CaseInsensitive) == 0;
        if (current) {
            currentLabel = descending ? entry.chopped(kDescSuffix.size()) : entry;
            currentDescending = descending;
        }
        // Indexes that begin with the same field and direction share one entry, so a second index
        // starting with City is not listed again.
        if (rebuild && entries.IndexOf(entry) < 0) entries.Add(entry);
    }
    const QString wanted = currentDescending ? currentLabel + kDescSuffix : currentLabel;
    // -1 clears the selection when no listed index is current; a case-insensitive search finds the
    // entry otherwise.
    SelectEntry(currentLabel.isEmpty() ? -1 : IndexOfTextNoCase(entries, wanted));
}

void TwwKeyCombo::DataChanged() {
    const TDataSource* source = DataSource();
    // Only the browse state updates the selection. It is skipped while the combo is setting
    // IndexFieldNames itself, because the ADO requery that follows would report a change again.
    if (source && source->State() == dsBrowse && !changingIndex_) RefreshIndexList(gridSelected_, true);
}

void TwwKeyCombo::Change() {
    TDataSet* dataSet = DataSet();
    if (dataSet && dataSet->Active()) {
        const QString text = Text();
        auto* table = dynamic_cast<TTable*>(dataSet);
        if (IsTableWithQuery(dataSet)) {
            Warn(QStringLiteral("TwwKeyCombo: DataSet cannot be a TwwTable using a Query."));
            return;
        }
        if (table || (IndexDefsOf(*dataSet) && !UsesIndexFieldNames(*dataSet))) {
            if (showAllIndexes_) {
                // The primary key entry maps back to an empty IndexName.
                SetIndexNameOf(*dataSet, text == GetPrimaryKeyName() ? QString() : text);
            } else {
                UpdateIndexDefsOf(*dataSet);
                const TIndexDefs& defs = *IndexDefsOf(*dataSet);
                // Case-insensitive indexes first, then those of one field, then any.
                const std::function<bool(const TIndexDef&)> passes[] = {
                    [](const TIndexDef& def) { return bool(def.Options & ixCaseInsensitive); },
                    [](const TIndexDef& def) { return !def.Fields.contains(u';'); },
                    [](const TIndexDef&) { return true; },
                };
                // The first pass that finds a match wins. So if a case-sensitive and a
                // case-insensitive index both show as "Name", the case-insensitive one is chosen
                // even when it comes later.
                const TIndexDef* match = nullptr;
                for (const auto& pass : passes) {
                    for (int i = 0; !match && i < defs.Count(); ++i)
                        if (pass(defs[i]) && EntryOfIndex(*dataSet, defs[i], nullptr, true) == text) match = &defs[i];
                    if (match) break;
                }
                if (match && table) SwitchTableIndex(*table, *match);
                else if (match) SetIndexNameOf(*dataSet, match->Name);
                // Selects the chosen text again without it counting as another choice by the user.
                SelectEntry(Items().IndexOf(text));
            }
        } else if (UsesIndexFieldNames(*dataSet)) {
            // An empty choice leaves the order as it is.
            if (!text.isEmpty()) {
                // Set while IndexFieldNames is written, so that DataChanged, triggered by the
                // requery, does not rebuild the selection. Reset clears it on every exit,
                // including exceptions.
                changingIndex_ = true;
                struct Reset {
                    bool& flag;
                    ~Reset() { flag = false; }
                } reset{changingIndex_};
                SetIndexFieldNamesOf(*dataSet, FindFieldByDisplayLabel(*dataSet, text));
            }
        } else {
            // Returns before OnChange, so handlers never see a change the dataset could not take.
            Warn(QStringLiteral("TwwKeyCombo: Virtual DataSet does not have index information available."));
            return;
        }
    }
    // Also fires when there is no dataset or it is inactive, even though no order was switched.
    ui::Fire(OnChange, this);
}
