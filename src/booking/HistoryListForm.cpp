// The shared history list: its layout, the query's opening and the selected row's details.
#include "booking/HistoryListForm.h"

#include "controls/grid/WwGridFormClasses.h"
#include "controls/grid/Wwdbgrid.h"
#include "data/module/DataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Splitter.h"
#include "util/CodeNames.h"

#include <algorithm>

THistoryListForm::THistoryListForm(QWidget* owner, TData& data, const QString& name, const QString& caption,
                                   const QStringList& columns)
    : TForm(owner), data_(data) {
    // Registration comes before DescribeForm, which creates each control from its class name,
    // TwwDBGrid included.
    controls::RegisterGridFormClasses();
    ui::DescribeForm(
        *this, {name, caption, bsSizeable, poScreenCenter, 780, 440},
        {
            // name          class        parent         left top width height caption  properties
            {FORM_MEMBER(HistoryLabel), "TLabel", "", 0, 0, 780, 24, "", "Align=alTop; AutoSize=False"},
            {FORM_MEMBER(HistoryDBGrid), "TwwDBGrid", "", 0, 24, 780, 196, "", "Align=alTop"},
            {FORM_MEMBER(Splitter), "TSplitter", "", 0, 220, 780, 3, "", "Align=alTop"},
            {FORM_MEMBER(BottomPanel), "TPanel", "", 0, 398, 780, 42, "", "Align=alBottom; BevelOuter=bvNone"},
            {FORM_MEMBER(SaveButton), "TButton", "BottomPanel", 8, 8, 80, 25, "Save", "Visible=False"},
            {FORM_MEMBER(PrintButton), "TButton", "BottomPanel", 96, 8, 80, 25, "Print", "Visible=False"},
            {FORM_MEMBER(CloseButton), "TButton", "BottomPanel", 350, 8, 80, 25, "Close",
             "Cancel=True; ModalResult=mrOk"},
            {FORM_MEMBER(HistoryMemo), "TMemo", "", 0, 223, 780, 175, "", "Align=alClient; ReadOnly=True"},
        });
    // The query runs on the data module's shared connection.
    HistoryQuery.SetConnection(&data_.ADOConnection);
    HistoryQuery.CursorType = ctStatic;
    // The display format and code names are set on the fields after every open, since
    // SetQueryLines closes the query before each new SQL text.
    HistoryQuery.AfterOpen = [this](TDataSet&) { FormatFields(); };
    HistorySource.SetDataSet(&HistoryQuery);
    HistorySource.AutoEdit = false;
    // ShowDetails keeps the label and memo on the grid's current row as the user moves between
    // rows.
    HistorySource.OnDataChange = [this](TDataSource&, TField* field) {
        // A change of the record, not of one of its fields.
        if (!field) ShowDetails();
    };
    HistoryDBGrid->ReadOnly = true;
    // The description is a memo; the list shows its text, and a double click opens it read-only.
    HistoryDBGrid->SetMemoAttributes({mSizeable, mWordWrap, mGridShow, mViewOnly});
    TwwDBGridOptions options = HistoryDBGrid->Options();
    // Editing is removed and whole rows are highlighted. The selection stays visible when the grid
    // loses focus.
    options.Exclude(dgEditing).Include(dgRowSelect).Include(dgAlwaysShowSelection);
    HistoryDBGrid->SetOptions(options);
    // The columns, their widths and titles are the Selected lines', not the query's fields'.
    HistoryDBGrid->SetUseTFields(false);
    for (const QString& column : columns) HistoryDBGrid->Selected().Add(column);
    HistoryDBGrid->SetDataSource(&HistorySource);

    OnResize = [this](QObject*) { FormResize(); };
    // The query opens only here, so a subclass's Show method must set the SQL before the window
    // appears.
    OnShow = [this](QObject*) {
        OpenQuery();
        HistoryDBGrid->FocusGrid();
    };
    // Closing the window closes the query. The SQL text stays, and the next show reopens it.
    OnClose = [this](QObject*, TCloseAction&) { HistoryQuery.Close(); };
    // Loaded runs after every property and handler is set. The first FormResize then sizes the
    // grid and button before the window appears.
    HistoryDBGrid->Loaded();
    Loaded();
    FormResize();
}

// The data-change handler and the grid's data source are detached first. Otherwise a record change
// during teardown could reach ShowDetails or the grid after they are gone.
THistoryListForm::~THistoryListForm() {
    HistorySource.OnDataChange = nullptr;
    HistoryDBGrid->SetDataSource(nullptr);
}

void THistoryListForm::SetQueryLines(const QStringList& lines) {
    // The query is closed before its SQL is replaced. It stays closed until OpenQuery runs.
    HistoryQuery.Close();
    HistoryQuery.SQL.SetText(lines.join(u'\n'));
}

void THistoryListForm::OpenQuery() {
    {
        // The hourglass object lives only for the close and open inside these braces. FormResize
        // then resets the cursor to the default.
        rtl::HourGlass hourGlass;
        HistoryQuery.Close();
        HistoryQuery.Open();
    }
    // The columns take their widths when the query opens; the description then takes what is left.
    FormResize();
    ShowDetails();
}

void THistoryListForm::FormatFields() {
    if (TField* stamp = HistoryQuery.FindField(QStringLiteral("HistoryTimeStamp")))
        stamp->SetDisplayFormat(QStringLiteral("mmm d yyyy ") + data_.GetTimeFormat());
    if (TField* code = HistoryQuery.FindField(QStringLiteral("HistoryCode"))) {
        // The grid shows the code's name instead of its number. A null code shows as empty text.
        code->OnGetText = [](TField& field, QString& text, bool) {
            text = field.IsNull() ? QString() : HistoryCodeName(static_cast<quint8>(field.AsInteger()));
        };
    }
}

// The label reads as date, time, code name, "by" and the user id, and the memo holds the
// description. Both are cleared when the query is closed or has no rows.
void THistoryListForm::ShowDetails() {
    if (!HistoryQuery.Active() || HistoryQuery.IsEmpty()) {
        HistoryLabel->SetCaption(QString());
        HistoryMemo->SetText(QString());
        return;
    }
    const TField& code = HistoryQuery.FieldByName(QStringLiteral("HistoryCode"));
    HistoryLabel->SetCaption(FormatDateTime(QStringLiteral("mmm d yyyy, ") + data_.GetTimeFormat(),
                                            HistoryQuery.FieldByName(QStringLiteral("HistoryTimeStamp")).AsDateTime()) +
                             QLatin1Char(' ') + HistoryCodeName(static_cast<quint8>(code.AsInteger())) +
                             QStringLiteral(" by ") + HistoryQuery.FieldByName(QStringLiteral("Userid")).AsString());
    HistoryMemo->SetText(HistoryQuery.FieldByName(QStringLiteral("Description")).AsString());
}

void THistoryListForm::FormResize() {
    // The grid takes half the client height. The memo is alClient, so it takes what the grid,
    // splitter and bottom panel leave.
    HistoryDBGrid->SetHeight(ClientHeight() / 2);
    // The Close button is centred in the bottom panel each time the window is resized.
    CloseButton->SetLeft((BottomPanel->ClientWidth() - CloseButton->Width()) / 2);
    // The description column takes what the other columns leave of the grid's width.
    const int last = HistoryDBGrid->ColCount() - 1;
    if (last > 0) {
        int others = 0;
        for (int i = 0; i < last; ++i) others += HistoryDBGrid->GetColWidths(i);
        // For example, with a grid client width of 760 and other columns totalling 500, the last
        // column gets 254. It never goes below 20. A grid with one column or none is left alone.
        HistoryDBGrid->SetColWidths(last, std::max(HistoryDBGrid->ClientWidth() - others - 6, 20));
    }
    rtl::CurrentScreenService().SetCursor(crDefault);
}
