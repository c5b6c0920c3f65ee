// The incremental-search edit.
#include "controls/dialogs/WwIncrementalSearch.h"

#include "controls/dialogs/WwIndexInfo.h"
#include "controls/dialogs/WwQuery.h"
#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwController.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwLocate.h"
#include "controls/edit/WwPictureRoutines.h"
#include "controls/edit/WwProps.h"
#include "controls/edit/WwValueChecks.h"
#include "platform/db/DBTables.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dispatch.h"

namespace {

// Gives an empty name when the dataset has no fields.
QString FirstFieldName(const TDataSet& dataSet) {
    return dataSet.FieldCount() > 0 ? dataSet.Fields()[0]->FieldName() : QString();
}

// The named index of a dataset that is no desktop-database dataset but keeps index definitions.
const TIndexDef* NamedIndexOf(TDataSet& dataSet) {
    // Null for a desktop-database dataset, when no index definitions are found, or when no index
    // name is set.
    if (dynamic_cast<TBDEDataSet*>(&dataSet)) return nullptr;
    const TIndexDefs* defs = IndexDefsOf(dataSet);
    const QString name = IndexNameOf(dataSet);
    return defs && !name.isEmpty() ? defs->Find(name) : nullptr;
}

// Shows the hourglass while a search asks the engine.
struct HourGlass {
    // The default cursor, not the one shown before, comes back when the object leaves scope,
    // including through an exception.
    HourGlass() { rtl::CurrentScreenService().SetCursor(crHourGlass); }
    ~HourGlass() { rtl::CurrentScreenService().SetCursor(crDefault); }
};

TLocateOptions PartialKey(bool caseSensitive) {
    return caseSensitive ? TLocateOptions{loPartialKey} : TLocateOptions{loPartialKey, loCaseInsensitive};
}

}  // namespace

// The timer stays off until a key starts it; each expiry runs SearchTimerExpired.
TwwIncrementalSearch::TwwIncrementalSearch(QWidget* parent) : TEdit(parent) {
    timer_.SetEnabled(false);
    timer_.SetInterval(kBaseInterval);
    timer_.SetOnTimer([this](QObject*) { SearchTimerExpired(); });
}

TwwIncrementalSearch::~TwwIncrementalSearch() { dataLink_.SetDataSource(nullptr); }

void TwwIncrementalSearch::SetController(TwwController* controller) {
    AssignController(controller_, controller, this);
    if (!controller_) return;
    // Copies the controller's frame into the frame that paintEvent draws.
    frame_.Assign(controller_->Frame);
    // A controller that goes leaves the edit without one.
    connect(controller_, &QObject::destroyed, this, [this, controller] {
        ui::Dispatch(this, [&] {
            // Clears the pointer only if the same controller is still set, so a controller
            // assigned since then stays.
            if (controller_ == controller) controller_ = nullptr;
        });
    });
    update();
}

void TwwIncrementalSearch::paintEvent(QPaintEvent* event) {
    TEdit::paintEvent(event);
    if (frame_.IsFrameEffective())
        ui::Dispatch(this, [this] {
            TCanvas canvas(this);
            DrawEditFrameEdge(*this, frame_, canvas, hasFocus());
        });
}

void TwwIncrementalSearch::Clear() {
    TEdit::Clear();
    // Forgetting the last text lets the same text be searched again.
    lastSearched_.clear();
}

void TwwIncrementalSearch::KeyUp(Word& key, TShiftState shift) {
    TEdit::KeyUp(key, shift);
    // Nothing happens when the text equals the one searched last, such as right after a
    // completion, or when the key does not edit the text.
    if (Text() == lastSearched_ || !IsEditingKey(key)) return;
    if (ShowMatchText && (key == VK_BACK || key == VK_DELETE)) {
        // The key removed the selected completion; an emptied narrowed table shows all its rows again.
        auto* table = dynamic_cast<TwwTable*>(DataSet());
        if (table && table->NarrowSearch && Text().isEmpty()) table->ResetRange();
        return;
    }
    // Stopping the timer before starting it again makes each key restart the wait, so the search
    // runs after a pause in typing.
    timer_.SetEnabled(false);
    if (!DataSource()) {
        MessageDlg(QStringLiteral("DataSource not defined - object ") + Name(), mtWarning, {mbOK});
        return;
    }
    TDataSet* dataSet = DataSet();
    if (!dataSet) {
        MessageDlg(QStringLiteral("Dataset not defined for DataSource"), mtWarning, {mbOK});
        return;
    }
    // When neither branch applies, the interval keeps whatever was set before.
    if (SearchDelay != 0) {
        timer_.SetInterval(SearchDelay);
    } else if (const auto* local = dynamic_cast<const TDBDataSet*>(dataSet);
               dataSet->Active() && local && !local->IsSQLBased() && !IsClientDataSet(*dataSet)) {
        timer_.SetInterval(kBaseInterval / 2);
    }
    timer_.SetEnabled(true);
}

void TwwIncrementalSearch::SearchTimerExpired() {
    timer_.SetEnabled(false);
    // A timer that fires after the text has already been searched does nothing.
    if (Text() == lastSearched_) return;
    DoSearch();
    // Recorded after the search, so with ShowMatchText the completed text counts as searched: Sto
    // completed to Stone stores Stone.
    lastSearched_ = Text();
}

void TwwIncrementalSearch::DoPerformCustomSearch(const QString& searchField, const QString& searchValue,
                                                 bool performLookup, bool& found) {
    if (OnPerformCustomSearch) OnPerformCustomSearch(this, DataSet(), searchField, searchValue, performLookup, found);
}

void TwwIncrementalSearch::DoSearch() {
    TDataSet* dataSet = DataSet();
    // An inactive dataset is still passed on when a custom search handler is set.
    if (!dataSet || (!dataSet->Active() && !OnPerformCustomSearch)) return;
    const QString text = Text();
    QString field = SearchField;
    bool indexCaseSensitive = false;
    if (!dynamic_cast<TBDEDataSet*>(dataSet)) {
        // For datasets that are not desktop-database ones, an empty text moves to the first record
        // instead of searching.
        if (text.isEmpty()) {
            dataSet->First();
            return;
        }
        if (const TIndexDef* def = NamedIndexOf(*dataSet)) {
            // Under auto-detect the named index decides case: an index without the
            // case-insensitive option makes the search case-sensitive.
            indexCaseSensitive = !(def->Options & ixCaseInsensitive);
            if (field.isEmpty()) field = def->Fields.section(u';', 0, 0);
        }
    }
    const bool caseSensitive =
        CaseSensitivity == wwcsCaseSensitive || (CaseSensitivity == wwcsAutoDetect && indexCaseSensitive);
    // The library's own search reads case the same way, but detects none on its own.
    const bool scanCaseSensitive = CaseSensitivity != wwcsAutoDetect && caseSensitive;

    bool found = false;
    QString shownField = field;
    // The custom handler gets SearchField, or else the first field, and a value cut to a string
    // field's size: 12 typed characters on a 10-character field pass only the first 10.
    if (OnPerformCustomSearch) {
        shownField = SearchField.isEmpty() ? FirstFieldName(*dataSet) : SearchField;
        QString value = text;
        if (const TField* target = dataSet->FindField(shownField);
            target && target->DataType() == ftString && target->Size() > 0 && target->Size() < value.size())
            value.truncate(target->Size());
        DoPerformCustomSearch(shownField, value, false, found);
    } else if (auto* table = dynamic_cast<TTable*>(dataSet)) {
        const bool withQuery = IsTableWithQuery(table);
        // Index definitions are refreshed only for a table without a query that has none loaded.
        if (!withQuery && table->IndexDefs.Count() == 0) UpdateIndexDefsOf(*table);
        const QStringList indexFields = table->IndexFieldList();
        auto* wwTable = dynamic_cast<TwwTable*>(table);
        shownField = SearchField.isEmpty() ? FirstFieldName(*table) : SearchField;
        // IncrementalFind is used only under auto-detect, on a TwwTable with index fields. It
        // searches at the position of SearchField among them: the last match, or 0 when
        // SearchField is empty or not an index field.
        if (indexFields.isEmpty() || CaseSensitivity != wwcsAutoDetect || !wwTable) {
            found = TableLocateValue(*table, shownField, text, scanCaseSensitive, mtPartialMatchStart);
        } else {
            int position = 0;
            for (int i = 0; i < indexFields.size(); ++i)
                if (indexFields[i].compare(SearchField, Qt::CaseInsensitive) == 0) position = i;
            found = wwTable->IncrementalFind(text, position);
            if (SearchField.isEmpty()) shownField = indexFields.first();
        }
    } else {
        // Field order: SearchField, then the named index's first field, then the first of
        // IndexFieldNames, then the dataset's first field.
        if (field.isEmpty()) field = IndexFieldNamesOf(*dataSet).section(u';', 0, 0);
        if (field.isEmpty()) field = FirstFieldName(*dataSet);
        shownField = field;
        const TField* target = dataSet->FindField(field);
        // Text that IsValidSearchText rejects for the target field is not searched and counts as
        // not found.
        if (!IsValidSearchText(target, text)) {
            found = false;
        } else if (auto* query = dynamic_cast<TwwQuery*>(dataSet);
                   query && TwwIntl::Global().UseLocateMethodForSearch) {
            // A live, modifiable query with a master source is scanned with LocateFieldValue,
            // without the hourglass.
            if (query->RequestLive && query->CanModify() && GetMasterSourceProp(query)) {
                found = LocateFieldValue(*query, text, field, mtPartialMatchStart, false);
            } else {
                HourGlass hourGlass;
                try {
                    // Locate runs case-sensitively when FieldsMapToIndex accepts the field with
                    // false, and case-insensitively when it accepts it with true. Otherwise, or
                    // when Locate throws, LocateFieldValue scans.
                    if (FieldsMapToIndex(*query, field, false)) found = query->Locate(field, text, PartialKey(false));
                    else if (FieldsMapToIndex(*query, field, true))
                        found = query->Locate(field, text, PartialKey(true));
                    else found = LocateFieldValue(*query, text, field, mtPartialMatchStart, false);
                } catch (const Exception&) {
                    found = LocateFieldValue(*query, text, field, mtPartialMatchStart, false);
                }
            }
        } else if (TwwIntl::Global().UseLocateMethodForSearch) {
            HourGlass hourGlass;
            // Under auto-detect, a desktop-database dataset is searched case-insensitively; Locate
            // always matches a partial key.
            const bool bdeAuto = CaseSensitivity == wwcsAutoDetect && dynamic_cast<TBDEDataSet*>(dataSet);
            found = dataSet->Locate(field, text, PartialKey(!bdeAuto && caseSensitive));
        } else {
            // Scanning follows only an explicit case setting; under auto-detect it is
            // case-insensitive.
            found = LocateFieldValue(*dataSet, text, field, mtPartialMatchStart, scanCaseSensitive);
        }
    }
    if (OnAfterSearch) OnAfterSearch(*this, found);
    // Completion: typing Sto and finding Stone sets the text to Stone and selects ne, so the next
    // key replaces the completed part.
    if (ShowMatchText && found && dataSet->Active()) {
        if (const TField* shown = dataSet->FindField(shownField)) {
            const QString value = shown->AsString();
            setText(value);
            setSelection(text.size(), value.size() - text.size());
        }
    }
}

QString TwwIncrementalSearch::GetSearchFieldName() const {
    TDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active()) return {};
    QString indexField;
    if (const TIndexDef* def = NamedIndexOf(*dataSet)) indexField = def->Fields.section(u';', 0, 0);
    // For a table, the index field list wins over SearchField; SearchField, else the first field,
    // applies only when there are no index fields.
    if (auto* table = dynamic_cast<TTable*>(dataSet)) {
        UpdateIndexDefsOf(*table);
        const QStringList indexFields = table->IndexFieldList();
        if (!indexFields.isEmpty()) return indexFields.first();
        return SearchField.isEmpty() ? FirstFieldName(*table) : SearchField;
    }
    // Other datasets use SearchField, then the named index's first field, then their first field.
    if (!SearchField.isEmpty()) return SearchField;
    return indexField.isEmpty() ? FirstFieldName(*dataSet) : indexField;
}

void TwwIncrementalSearch::KeyPress(QChar& key) {
    TEdit::KeyPress(key);
    // The key is converted to the chosen case before any mask sees it; an explicit PictureMask is
    // used instead of the field's mask.
    if (CharCase == ecUpperCase) key = key.toUpper();
    else if (CharCase == ecLowerCase) key = key.toLower();
    if (!PictureMask.isEmpty()) {
        ApplyPictureToKeyPress(*this, PictureMask, PictureMaskAutoFill, key);
    } else if (PictureMaskFromField && DataSet()) {
        QString mask;
        bool autoFill = true, flag = true;
        GetFieldPictureMask(DataSet(), GetSearchFieldName(), mask, autoFill, flag);
        if (!mask.isEmpty()) ApplyPictureToKeyPress(*this, mask, autoFill, key);
    }
}
