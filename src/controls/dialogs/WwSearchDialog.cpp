// The search dialog component.
#include "controls/dialogs/WwSearchDialog.h"

#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwProps.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/DBTables.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dispatch.h"

namespace {

// Every refusal in Execute goes through this modal warning, which has only an OK button; the
// caller then returns false.
void SearchWarning(const QString& text) { MessageDlg(text, mtWarning, {mbOK}); }

// The database a dataset reads: its published DatabaseName, else its connection's string.
QString DatabaseOf(TDataSet& dataSet) {
    // The published database name wins; only when it is empty is an ADO dataset's connection
    // string used, and a non-ADO dataset, or one without a connection, answers with the empty
    // name.
    QString name = GetDatabaseNameProp(&dataSet);
    if (name.isEmpty())
        if (const auto* ado = dynamic_cast<const TCustomADODataSet*>(&dataSet); ado && ado->Connection())
            name = ado->Connection()->ConnectionString;
    return name;
}

// A TTable answers with its own TableName, and any other dataset with its published TableName
// property.
QString TableNameOf(TDataSet& dataSet) {
    if (const auto* table = dynamic_cast<const TTable*>(&dataSet)) return table->TableName();
    return GetTableNameProp(&dataSet);
}

// This is true only for a TwwTable that is SQL-based and has SyncSQLByRange set; any other
// dataset, including a null pointer (dynamic_cast gives null), is false.
bool SyncedByRange(TDataSet* dataSet) {
    const auto* table = dynamic_cast<const TwwTable*>(dataSet);
    return table && table->IsSQLBased() && table->SyncSQLByRange;
}

// Moves one table to the record another shows: both read the same physical table, so its primary key finds it.
void GotoCurrent(TTable& move, TTable& base) {
    // The index definitions are refreshed so the key is read from the table as it is now; only the
    // first ixPrimary index is used, and with none the moved table stays where it is.
    base.UpdateIndexDefs();
    for (int i = 0; i < base.IndexDefs.Count(); ++i) {
        const TIndexDef& def = base.IndexDefs[i];
        if (!(def.Options & ixPrimary)) continue;
        // The key fields come from a ';'-separated list: "A" passes A's single value to Locate,
        // and "A;B" passes a QVariantList of both values.
        const QStringList names = def.Fields.split(u';');
        QVariantList values;
        for (const QString& name : names) values << base.FieldByName(name).Value();
        move.Locate(def.Fields, values.size() == 1 ? values.first() : QVariant(values));
        return;
    }
}

}  // namespace

// Both lists are published as TStrings* properties so they can be found by name.
TwwCustomLookupDialog::TwwCustomLookupDialog(QObject* owner) : TwwCustomDialog(owner) {
    // Published by name, as the grid finds a component's lists.
    setProperty("ControlType", QVariant::fromValue<TStrings*>(&ControlType));
    setProperty("PictureMasks", QVariant::fromValue<TStrings*>(&PictureMasks));
}

TwwCustomLookupDialog::~TwwCustomLookupDialog() = default;

// When the dataset is a QObject, destroying it clears the pointer, but only if this table is still
// the one set; the connection is tied to this dialog's lifetime.
void TwwCustomLookupDialog::SetSearchTable(TDataSet* table) {
    searchTable_ = table;
    if (auto* object = dynamic_cast<QObject*>(table))
        connect(object, &QObject::destroyed, this, [this, table] {
            ui::Dispatch(this, [&] {
                if (searchTable_ == table) searchTable_ = nullptr;
            });
        });
}

// This works as in SetSearchTable, but for the shadow: the pointer is cleared on destruction only
// while it is still the current shadow.
void TwwCustomLookupDialog::SetShadowSearchTable(TDataSet* table) {
    shadowSearchTable_ = table;
    if (auto* object = dynamic_cast<QObject*>(table))
        connect(object, &QObject::destroyed, this, [this, table] {
            ui::Dispatch(this, [&] {
                if (shadowSearchTable_ == table) shadowSearchTable_ = nullptr;
            });
        });
}

// The base class has no primary dataset of its own, so it raises; TwwSearchDialog overrides this
// to return SearchTable.
TDataSet* TwwCustomLookupDialog::GetPrimaryDataSet() {
    throw EInvalidOperation(
        QStringLiteral("Derived classes of \"TwwCustomLookupDialog\" must implement function \"GetPrimaryDataSet\""));
}

// The default does nothing but call OnSyncDataSets, so with no handler the datasets are not moved.
void TwwCustomLookupDialog::SyncDataSets(TDataSet* moveDataSet, TDataSet* baseDataSet) {
    if (OnSyncDataSets) OnSyncDataSets(this, moveDataSet, baseDataSet);
}

// The component's properties are gathered into a TwwLookupDlgSettings, then passed with the active
// form, this component and the dataset to ExecuteLookupDialog, whose answer is returned.
bool TwwCustomLookupDialog::RunOn(TDataSet& dataSet) {
    TwwLookupDlgSettings settings;
    settings.Selected.Assign(Selected);
    settings.PictureMaskFromField = PictureMaskFromField;
    settings.UseTFields = UseTFields;
    settings.OnUserButton1Click = OnUserButton1Click;
    settings.OnUserButton2Click = OnUserButton2Click;
    settings.OnInitDialog = OnInitDialog;
    settings.OnCloseDialog = OnCloseDialog;
    settings.OnSortChange = OnSortChange;
    settings.UserButton1Caption = UserButton1Caption;
    settings.UserButton2Caption = UserButton2Caption;
    settings.CharCase = CharCase;
    settings.MaxHeight = MaxHeight;
    settings.MaxWidth = MaxWidth;
    settings.Caption = Caption;
    settings.GridTitleAlignment = GridTitleAlignment;
    settings.GridColor = GridColor;
    settings.GridOptions = GridOptions;
    settings.Options = Options;
    settings.OnPerformCustomSearch = OnPerformCustomSearch;
    return ExecuteLookupDialog(Screen->ActiveForm(), this, settings, dataSet);
}

// Without a shadow, the search table is searched directly. With one, the two datasets must be
// distinct, on the same database and table name, open, and connected; the shadow is lined up with
// the search table, searched, and on OK the search table follows it.
bool TwwCustomLookupDialog::Execute() {
    TDataSet* search = searchTable_;
    TDataSet* shadow = shadowSearchTable_;
    if (!shadow) {
        if (!search) {
            SearchWarning(QStringLiteral("You must define a searchTable."));
            return false;
        }
        return RunOn(*search);
    }
    if (search == shadow) {
        SearchWarning(
            QStringLiteral("Your SearchTable and ShadowSearchTable must reference two distinct TDataSet objects, but "
                           "each must reference the same physical table."));
        return false;
    }
    // The names are checked only when a search table is set, and case is ignored: "Orders" and
    // "orders" count as the same table.
    if (search && (DatabaseOf(*search).compare(DatabaseOf(*shadow), Qt::CaseInsensitive) != 0 ||
                   TableNameOf(*search).compare(TableNameOf(*shadow), Qt::CaseInsensitive) != 0)) {
        SearchWarning(
            QStringLiteral("Your SearchTable and ShadowSearchTable must reference two distinct TDataSet objects, and "
                           "each must reference the same physical table."));
        return false;
    }
    // A shadow that is not a TTable has no connection to check.
    auto* shadowTable = dynamic_cast<TTable*>(shadow);
    if (shadowTable && !shadowTable->Connection()) {
        SearchWarning(QStringLiteral("Unable to open search or lookup table."));
        return false;
    }
    if (!shadow->Active() || (search && !search->Active())) {
        SearchWarning(QStringLiteral("Search Table is not active."));
        return false;
    }
    auto* searchTable = dynamic_cast<TTable*>(search);
    if (search) {
        // Failing to line the two up first is no reason not to search.
        try {
            auto* wwShadow = dynamic_cast<TwwTable*>(shadow);
            // A range-synced shadow takes the search table's range; otherwise a NarrowSearch
            // TwwTable has its range reset. It is then positioned by primary key when both are
            // TTables, or through SyncDataSets otherwise.
            if (SyncedByRange(shadow)) SyncRangeFromDataSet(*wwShadow, *search);
            else if (wwShadow && wwShadow->NarrowSearch) wwShadow->ResetRange();
            if (shadowTable && searchTable) GotoCurrent(*shadowTable, *searchTable);
            else SyncDataSets(shadow, search);
        } catch (const Exception&) {
        }
    }
    const bool accepted = RunOn(*shadow);
    // The search table follows only after OK, so a cancel leaves it untouched; the range is copied
    // back first, and the record is moved only when the shadow holds a record.
    if (accepted && search) {
        if (SyncedByRange(search)) SyncRangeFromDataSet(*dynamic_cast<TwwTable*>(search), *shadow);
        if (!shadow->IsEmpty()) {
            if (shadowTable && searchTable) GotoCurrent(*searchTable, *shadowTable);
            else SyncDataSets(search, shadow);
        }
    }
    return accepted;
}
