// The SQL query tool: its window, the saved queries and the statements it runs.
#include "admin/DataQuery.h"

#include "controls/grid/WwGridFormClasses.h"
#include "controls/grid/Wwdbgrid.h"
#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "data/module/LookupQueries.h"
#include "platform/db/Field.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/rtl/Messages.h"
#include "platform/sql/Connection.h"
#include "platform/sql/EngineError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "reports/PageSetupForm.h"

#include <algorithm>
#include <map>

namespace {

// Registry subkey, under the VersionHistory keys, that holds the two export option checks; OnClose
// writes them and FormShow reads them back.
const QString kQueryKey = QStringLiteral("\\Query");
// Subkey for the printout's paper: the constructor reads it under VersionHistory's read key and
// the destructor saves it under the current key.
const QString kQueryPaperKey = QStringLiteral("\\Reports\\QRY");
const QString kQueryShowFieldNamesValue = QStringLiteral("ExportShowFieldNames");
const QString kQueryAlwaysDelimitValue = QStringLiteral("ExportAlwaysDelimitWithDoubleQuote");
// Shown instead of the engine's own text when the read-only connection refuses a statement that
// writes.
const QString kNotPermitted = QStringLiteral("Queries which modify the database are not permitted.");

// The data module's connection string opened for reading only.
QString ReadOnlyConnectionString(QString text) {
    // The first "Mode=" pair is found without regard to case and removed along with its ';', then
    // a read mode is appended; for example "Data Source=x;Mode=Share;User=u" becomes "Data
    // Source=x;User=u;Mode=Read".
    const int mode = text.indexOf(QLatin1String("Mode="), 0, Qt::CaseInsensitive);
    if (mode >= 0) {
        const int end = text.indexOf(QLatin1Char(';'), mode);
        text.remove(mode, end < 0 ? text.size() - mode : end - mode + 1);
    }
    return text + QStringLiteral(";Mode=Read");
}

// One row of the menu table: the item's name, its parent's name (empty for a top-level menu) and
// its caption, where '&' marks the accelerator.
struct QueryMenuRow {
    const char* name;
    const char* parent;
    const char* caption;
};

// Each parent row comes before its children, and MakeMenu adds the rows in this order.
const QueryMenuRow kMenu[] = {
    {"FileMenu", "", "&File"},
    {"ExportItem", "FileMenu", "&Export"},
    {"PageSetupItem", "FileMenu", "Page &Setup"},
    {"PrintItem", "FileMenu", "&Print"},
    {"PreviewItem", "FileMenu", "P&review"},
    {"OptionsMenu", "", "&Options"},
    {"OptionsExportMenu", "OptionsMenu", "&Export"},
    {"ShowFieldNamesItem", "OptionsExportMenu", "Shows &Field Names on First Line"},
    {"AlwaysDelimitWithDoubleQuoteItem", "OptionsExportMenu", "Always Delimits Fields with Double Quote"},
};

}  // namespace

// The results query is bound to the window's own ADOConnection, which stays closed until FormShow
// opens it; saved queries use the data module's connection instead.
TDataQueryForm::TDataQueryForm(TData& data, QWidget* owner) : TForm(owner), data_(data) {
    controls::RegisterGridFormClasses();
    ui::DescribeForm(
        *this, {"DataQueryForm", "SQL Query", bsSizeable, poScreenCenter, 640, 560},
        {
            // name             class       parent            left top width height caption
            {"QueriesGroupBox", "TGroupBox", "", 8, 8, 200, 262, "Queries"},
            {FORM_MEMBER(QueryNameListBox), "TListBox", "QueriesGroupBox", 10, 22, 180, 196},
            {FORM_MEMBER(DeleteButton), "TButton", "QueriesGroupBox", 10, 226, 80, 25, "Delete"},
            {"SQLGroupBox", "TGroupBox", "", 216, 8, 416, 262, "SQL Query"},
            {FORM_MEMBER(SQLMemo), "TMemo", "SQLGroupBox", 10, 22, 396, 196, "", "ScrollBars=ssVertical"},
            {FORM_MEMBER(ExecuteQueryButton), "TButton", "SQLGroupBox", 10, 226, 80, 25, "Execute"},
            {FORM_MEMBER(SaveQueryButton), "TButton", "SQLGroupBox", 98, 226, 80, 25, "Save"},
            {FORM_MEMBER(ClearButton), "TButton", "SQLGroupBox", 186, 226, 80, 25, "Clear"},
            {FORM_MEMBER(ResultsGroupBox), "TGroupBox", "", 8, 276, 624, 238, "Results"},
            {FORM_MEMBER(ResultsDBGrid), "TwwDBGrid", "ResultsGroupBox", 10, 22, 604, 172},
            {FORM_MEMBER(ExportButton), "TButton", "ResultsGroupBox", 140, 202, 100, 25, "Export"},
            {FORM_MEMBER(PageSetupButton), "TButton", "ResultsGroupBox", 228, 202, 100, 25, "Page Setup"},
            {FORM_MEMBER(PreviewButton), "TButton", "ResultsGroupBox", 316, 202, 100, 25, "Preview"},
            {FORM_MEMBER(PrintButton), "TButton", "ResultsGroupBox", 404, 202, 100, 25, "Print"},
            {FORM_MEMBER(CloseButton), "TButton", "", 280, 524, 80, 25, "Close", "Cancel=True; ModalResult=mrCancel"},
        });
    // MakeMenu has to run before the handlers below are wired, because it is what fills ExportItem
    // and the other menu item pointers they use.
    MakeMenu();
    SaveDialog = new TSaveDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->SetDefaultExt(QStringLiteral("csv"));
    SaveDialog->SetFilter(QStringLiteral("CSV (Comma Delimited) (*.csv)|*.csv"));

    // Results come only through this read-only-locked query on the window's connection, and the
    // grid shows it through DataSource without allowing edits.
    Query.SetConnection(&ADOConnection);
    Query.LockType = ltReadOnly;
    DataSource.SetDataSet(&Query);
    ResultsDBGrid->SetDataSource(&DataSource);
    ResultsDBGrid->ReadOnly = true;

    // Execute and Save are enabled only while the memo holds text, and both follow the same rule;
    // FormShow disables them when the window starts.
    SQLMemo->OnChange = [this](QObject*) {
        ExecuteQueryButton->SetEnabled(!SQLMemo->Text().isEmpty());
        SaveQueryButton->SetEnabled(ExecuteQueryButton->Enabled());
    };
    QueryNameListBox->OnClick = [this](QObject*) { QueryNameListBoxClick(); };
    ExecuteQueryButton->OnClick = [this](QObject*) { ExecuteQueryButtonClick(); };
    SaveQueryButton->OnClick = [this](QObject*) { SaveQueryButtonClick(); };
    DeleteButton->OnClick = [this](QObject*) { DeleteButtonClick(); };
    ClearButton->OnClick = [this](QObject*) { SQLMemo->SetText(QString()); };
    // Each action is one lambda shared by its button and its menu item, so the two always do the
    // same thing.
    const auto pageSetup = [this](QObject*) { ExecutePageSetup(PaperSetup, prn::CurrentRvPrinter().DeviceName()); };
    const auto print = [this](QObject*) { PrintResult(false); };
    const auto preview = [this](QObject*) { PrintResult(true); };
    ExportButton->OnClick = ExportItem->OnClick = [this](QObject*) { ExportResult(); };
    PageSetupButton->OnClick = PageSetupItem->OnClick = pageSetup;
    PrintButton->OnClick = PrintItem->OnClick = print;
    PreviewButton->OnClick = PreviewItem->OnClick = preview;
    // Each export option item only toggles its own check; OnClose keeps the state in the registry.
    for (TMenuItem* item : {ShowFieldNamesItem, AlwaysDelimitWithDoubleQuoteItem})
        item->OnClick = [item](QObject*) { item->SetChecked(!item->Checked()); };

    OnShow = [this](QObject*) { FormShow(); };
    OnResize = [this](QObject*) { FormResize(); };
    // The results query is closed before its connection, so the query never holds a connection
    // that has already closed.
    OnCloseQuery = [this](QObject*, bool& canClose) {
        Query.Close();
        ADOConnection.Close();
        canClose = true;
    };
    // The option checks are saved only when VersionHistory exists and its write key opens;
    // otherwise closing does not touch the registry.
    OnClose = [this](QObject*, TCloseAction&) {
        TDvRegistry reg;
        if (!VersionHistory || !VersionHistory->OpenWriteKey(reg, kQueryKey)) return;
        reg.WriteBool(kQueryShowFieldNamesValue, ShowFieldNamesItem->Checked());
        reg.WriteBool(kQueryAlwaysDelimitValue, AlwaysDelimitWithDoubleQuoteItem->Checked());
    };
    // The paper is loaded here from the read key. If there is no key, PaperSetup keeps its
    // defaults.
    if (VersionHistory && !VersionHistory->ReadKey().isEmpty())
        PaperSetup.LoadFromRegistryKey(HKEY_CURRENT_USER, VersionHistory->ReadKey() + kQueryPaperKey);
    ResultsDBGrid->Loaded();
    Loaded();
}

// The list box holds raw pointers into queryTexts_, so ClearQueryList empties both together before
// the texts are freed.
TDataQueryForm::~TDataQueryForm() {
    Query.Close();
    ClearQueryList();
    if (VersionHistory && !VersionHistory->GetCurrentKey().isEmpty())
        PaperSetup.SaveToRegistryKey(HKEY_CURRENT_USER, VersionHistory->GetCurrentKey() + kQueryPaperKey);
}

// The map lets each row find its parent by name. at() throws if one of the six items named below
// is missing from kMenu.
void TDataQueryForm::MakeMenu() {
    auto* menu = new TMainMenu(this);
    std::map<QString, TMenuItem*> items;
    for (const QueryMenuRow& row : kMenu) ui::AddMenuItem(*menu, items, this, row.name, row.parent, row.caption);
    SetMenu(menu);
    ExportItem = items.at(QStringLiteral("ExportItem"));
    PageSetupItem = items.at(QStringLiteral("PageSetupItem"));
    PrintItem = items.at(QStringLiteral("PrintItem"));
    PreviewItem = items.at(QStringLiteral("PreviewItem"));
    ShowFieldNamesItem = items.at(QStringLiteral("ShowFieldNamesItem"));
    AlwaysDelimitWithDoubleQuoteItem = items.at(QStringLiteral("AlwaysDelimitWithDoubleQuoteItem"));
}

void TDataQueryForm::FormShow() {
    // A file opened read-only cannot take the table; the window then starts with no saved queries.
    if (!data_.ADOConnection.Engine().TableSeen(QStringLiteral("Queries")) &&
        !data_.ADOConnection.Engine().IsReadOnly())
        data_.ADOConnection.Execute(
            QStringLiteral("CREATE TABLE Queries (QueryName TEXT(32) PRIMARY KEY, Query TEXT)"));
    // ReadOnly picks both the caption and the connection string, so it must be set before the
    // window is shown.
    SetCaption(ReadOnly ? QStringLiteral("SQL Query (Read-Only)") : QStringLiteral("SQL Query"));
    // The connection is closed first so that showing the window again reconnects with the current
    // ReadOnly and the current connection string.
    ADOConnection.Close();
    ADOConnection.ConnectionString = ReadOnly ? ReadOnlyConnectionString(data_.ADOConnection.ConnectionString)
                                              : data_.ADOConnection.ConnectionString;
    ADOConnection.LoginPrompt = false;
    ADOConnection.Open();
    // What is typed here changes rows at most: never the file's key, journal or safety settings, which could lock
    // every user out of it; the password has its own command.
    ADOConnection.Engine().RefuseFileStatements();
    // If the key cannot be opened, "show field names" defaults to on and "always delimit" to off;
    // the same defaults apply to a value the key does not hold.
    TDvRegistry reg(KEY_READ);
    const bool open = VersionHistory && VersionHistory->OpenReadKey(reg, kQueryKey);
    ShowFieldNamesItem->SetChecked(!open || reg.ReadBoolDefault(kQueryShowFieldNamesValue, true));
    AlwaysDelimitWithDoubleQuoteItem->SetChecked(open && reg.ReadBoolDefault(kQueryAlwaysDelimitValue, false));
    FillQueryList();
    // With no selection, the click handler empties the memo and disables Delete, so the window
    // opens on a blank query.
    QueryNameListBox->SetItemIndex(-1);
    QueryNameListBoxClick();
    ExecuteQueryButton->SetEnabled(false);
    SaveQueryButton->SetEnabled(false);
    // Nothing has run yet, so there is nothing to export or print.
    DisableResultControls();
    FormResize();
}

// At a client size of 640x560, Close lands at (280, 525) and the results group box gets height
// max(120, 525-8-276) = 241. The buttons then sit at top 241-25-10 = 206, and the grid at height
// 206-8-22 = 176.
void TDataQueryForm::FormResize() {
    const int width = ClientWidth(), height = ClientHeight();
    CloseButton->SetBounds((width - CloseButton->Width()) / 2, height - CloseButton->Height() - 10,
                           CloseButton->Width(), CloseButton->Height());
    const int top = ResultsGroupBox->Top();
    ResultsGroupBox->SetBounds(8, top, width - 16, std::max(120, CloseButton->Top() - 8 - top));
    const int groupWidth = ResultsGroupBox->Width(),
              buttonTop = ResultsGroupBox->Height() - ExportButton->Height() - 10;
    ResultsDBGrid->SetBounds(10, ResultsDBGrid->Top(), groupWidth - 20, buttonTop - 8 - ResultsDBGrid->Top());
    // The four buttons are centred as a row with 8-pixel gaps: with centre 312 and step 108, their
    // left edges are 100, 208, 316 and 424.
    const int centre = groupWidth / 2, step = ExportButton->Width() + 8;
    const std::pair<TButton*, int> row[] = {
        {ExportButton, centre - 2 * step + 4},
        {PageSetupButton, centre - step + 4},
        {PreviewButton, centre + 4},
        {PrintButton, centre + step + 4},
    };
    for (const auto& [button, left] : row) button->SetBounds(left, buttonTop, button->Width(), button->Height());
}

// Items and texts are cleared together so that no list entry is left pointing at a freed
// TQueryText.
void TDataQueryForm::ClearQueryList() {
    QueryNameListBox->Items().Clear();
    queryTexts_.clear();
}

// Saved queries are read through the data module's connection, so they list even when this
// window's own connection is read-only. The list is empty when the Queries table does not exist.
void TDataQueryForm::FillQueryList() {
    ClearQueryList();
    if (!data_.ADOConnection.Engine().TableSeen(QStringLiteral("Queries"))) return;
    TADOQuery queries;
    queries.SetConnection(&data_.ADOConnection);
    queries.LockType = ltReadOnly;
    queries.SQL.SetText(QStringLiteral("select QueryName, Query from Queries order by QueryName"));
    queries.Open();
    for (; !queries.Eof(); queries.Next()) {
        // Moving the unique_ptr into queryTexts_ does not move the object, so the pointer already
        // given to the list box stays valid until ClearQueryList.
        auto text = std::make_unique<TQueryText>();
        text->Text = queries.Fields()[1]->AsString();
        QueryNameListBox->Items().AddObject(queries.Fields()[0]->AsString(), text.get());
        queryTexts_.push_back(std::move(text));
    }
}

void TDataQueryForm::QueryNameListBoxClick() {
    const int index = QueryNameListBox->ItemIndex();
    if (index >= 0) {
        // The list item's object is the TQueryText that FillQueryList attached to it, holding the
        // query stored under that name.
        SQLMemo->SetText(static_cast<TQueryText*>(QueryNameListBox->Items().Objects(index))->Text);
        DeleteButton->SetEnabled(true);
    } else {
        SQLMemo->SetText(QString());
        DeleteButton->SetEnabled(false);
    }
}

// Enables or disables every result action as a group: the grid, Export, and each print action on
// both its button and its menu item.
void TDataQueryForm::SetResultControls(bool enabled) {
    ResultsDBGrid->SetEnabled(enabled);
    ExportButton->SetEnabled(enabled);
    ExportItem->SetEnabled(enabled);
    for (auto [button, item] : {std::pair{PageSetupButton, PageSetupItem}, std::pair{PrintButton, PrintItem},
                                std::pair{PreviewButton, PreviewItem}}) {
        button->SetEnabled(enabled);
        item->SetEnabled(enabled);
    }
}

void TDataQueryForm::DisableResultControls() { SetResultControls(false); }

void TDataQueryForm::EnableResultControls() { SetResultControls(true); }

// Only text that begins with "select " (any case, followed by a space) is opened as a result set.
// Anything else, including " select" with a leading space, runs through ExecSQL and reports the
// number of rows affected.
void TDataQueryForm::ExecuteQueryButtonClick() {
    const QString text = SQLMemo->Text();
    if (text.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No query was specified"), mtInformation, {mbOK});
        return;
    }
    try {
        // The previous result is closed before the new text is set, so the grid never shows rows
        // from the old statement.
        Query.Close();
        Query.SQL.SetText(text);
        ui::HourGlass hourGlass;
        // The caption is reset before the run, so a statement that fails does not keep the
        // previous count.
        ResultsGroupBox->SetCaption(QStringLiteral("Results "));
        if (text.startsWith(QLatin1String("select "), Qt::CaseInsensitive)) {
            Query.Open();
            ResultsGroupBox->SetCaption(QStringLiteral("Results %1 records").arg(Query.RecordCount()));
        } else {
            const int rows = Query.ExecSQL();
            MessageDlg(QStringLiteral("%1 rows affected").arg(rows), mtInformation, {mbOK});
        }
        // A command leaves no result to export or print.
        SetResultControls(Query.Active());
    } catch (const EOleException& e) {
        // Only the read-only connection's refusal to write is the window's own; other failures say what they are.
        const bool refused = e.ErrorCode() == sql::kErrorFailed && e.Message() == sql::kReadOnly;
        MessageDlg(refused ? kNotPermitted : e.Message(), mtInformation, {mbOK});
    }
}

void TDataQueryForm::SaveQueryButtonClick() {
    const int index = QueryNameListBox->ItemIndex();
    QString name = index >= 0 ? QueryNameListBox->Items()[index] : QString();
    // The name defaults to the selected entry, if any. Cancelling the prompt saves nothing.
    if (!InputQuery(QStringLiteral("Save Query"), QStringLiteral("Enter Query Name"), name)) return;
    // Names and texts go in as parameters, so that quotes in them are stored as typed.
    const data::SqlParams key = {{QStringLiteral("QueryName"), name}};
    const data::SqlParams params = {key.front(), {QStringLiteral("Query"), SQLMemo->Text()}};
    // A name that already exists becomes an update, but only after confirmation; cancelling leaves
    // the stored text as it was.
    if (data::CountRows(data_.ADOConnection,
                        QStringLiteral("select QueryName from Queries where QueryName = :QueryName"), key) == 0) {
        data::ExecuteWith(data_.ADOConnection,
                          QStringLiteral("Insert into Queries (QueryName, Query) Values (:QueryName, :Query)"), params);
    } else {
        if (MessageDlg(QStringLiteral("Query names already exists. Overwrite?"), mtConfirmation, {mbOK, mbCancel}) !=
            mrOk)
            return;
        data::ExecuteWith(data_.ADOConnection,
                          QStringLiteral("Update Queries Set Query = :Query where QueryName = :QueryName"), params);
    }
    // The list is reloaded from the table so that it shows the new or changed entry in name order.
    FillQueryList();
}

void TDataQueryForm::DeleteButtonClick() {
    const int index = QueryNameListBox->ItemIndex();
    if (index < 0) return;
    const QString name = QueryNameListBox->Items()[index];
    // The delete runs only after the user confirms with OK; cancelling leaves the table and the
    // list untouched.
    if (MessageDlg(QStringLiteral("Delete ") + name, mtConfirmation, {mbOK, mbCancel}) != mrOk) return;
    data::ExecuteWith(data_.ADOConnection, QStringLiteral("delete from Queries where QueryName = :QueryName"),
                      {{QStringLiteral("QueryName"), name}});
    FillQueryList();
    // The selection stays at the same position, or moves to the new last item. For example,
    // deleting index 2 of 3 leaves count 2, so min(2, 1) = 1; deleting the only entry gives -1,
    // which clears the memo.
    QueryNameListBox->SetItemIndex(std::min(index, QueryNameListBox->Count() - 1));
    QueryNameListBoxClick();
}
