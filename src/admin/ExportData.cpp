// The export window: the bookings a resource at a time, in resource name and start order, one line each.
#include "admin/ExportData.h"

#include "admin/CsvText.h"
#include "controls/edit/DatePickerPairs.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwFormClasses.h"
#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Messages.h"
#include "platform/sql/DateLiterals.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "util/DesktopOpen.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace {

// These are the registry value names under which the two check box choices are kept between
// sessions.
const QString kAlwaysDelimitValue = QStringLiteral("ExportAlwaysDelimit");
const QString kShowFieldNamesValue = QStringLiteral("ExportShowFieldNames");

// Columns of Bookings that are the program's own bookkeeping, never exported.
bool IsExported(const QString& column) {
    // The comparison ignores case, so ResourceID and EP are left out too, while a column such as
    // BookingStart is kept.
    for (const char* own : {"resourceid", "trans", "transdatetime", "ep", "emailheader"})
        if (column.compare(QLatin1String(own), Qt::CaseInsensitive) == 0) return false;
    return true;
}

// The text after "where" that every statement of one export shares.
QString Condition(bool duration, TDateTime from, TDateTime to) {
    // The join alone exports every booking. With a duration, a booking counts when its start is at
    // or after from and strictly below the bound that sql::DayAfterBound derives from to.
    QString condition = QStringLiteral("[Resources].ResourceId = [Bookings].ResourceId");
    if (duration)
        condition += QStringLiteral("\n   and ([Bookings].BookingStart >= %1) and ([Bookings].BookingStart < %2)")
                         .arg(sql::DateLiteral(from), sql::DayAfterBound(to));
    return condition;
}

}  // namespace

// Lays out the controls from the table, sets both pickers to the date part of date, and wires the
// buttons. On close it saves the check box choices to the registry.
TExportForm::TExportForm(TData& data, TDateTime date, QWidget* owner) : TForm(owner), data_(data) {
    // The table names TwwDBDateTimePicker by class string, so the edit classes are registered
    // first.
    controls::RegisterEditFormClasses();
    ui::DescribeForm(
        *this, {"ExportForm", "Export", bsDialog, poScreenCenter, 376, 266},
        {
            // name                  class         parent left top width height caption  properties
            {FORM_MEMBER(EntireDatabaseRadioButton), "TRadioButton", "", 16, 12, 200, 21, "Entire database"},
            {FORM_MEMBER(DurationRadioButton), "TRadioButton", "", 16, 38, 100, 21, "Duration"},
            {"FromLabel", "TLabel", "", 34, 68, 40, 17, "From"},
            {FORM_MEMBER(StartDatePicker), "TwwDBDateTimePicker", "", 78, 64, 116, 23},
            {"ToLabel", "TLabel", "", 204, 68, 24, 17, "to"},
            {FORM_MEMBER(EndDatePicker), "TwwDBDateTimePicker", "", 232, 64, 116, 23},
            {"FileLabel", "TLabel", "", 16, 98, 120, 17, "Export File"},
            {FORM_MEMBER(FilenameEdit), "TEdit", "", 16, 116, 310, 23},
            {FORM_MEMBER(BrowseButton), "TButton", "", 330, 116, 30, 23, "..."},
            {FORM_MEMBER(AlwaysDelimitWithDoubleQuoteCheckBox), "TCheckBox", "", 16, 148, 344, 21,
             "Always delimit fields with double quote"},
            {FORM_MEMBER(ShowFieldNamesCheckBox), "TCheckBox", "", 16, 172, 344, 21, "Show field names on first line"},
            {FORM_MEMBER(StartButton), "TButton", "", 16, 204, 80, 25, "Export", "Default=True"},
            {FORM_MEMBER(StopButton), "TButton", "", 104, 204, 80, 25, "Stop"},
            {FORM_MEMBER(ViewButton), "TButton", "", 192, 204, 80, 25, "View File"},
            {FORM_MEMBER(CancelButton), "TButton", "", 280, 204, 80, 25, "Close", "Cancel=True"},
            {FORM_MEMBER(StatusBar), "TStatusBar", "", 0, 238, 376, 22, "", "Align=alBottom"},
        });
    SaveDialog = new TSaveDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->SetFilter(QStringLiteral("CSV (*.csv)|*.csv|Text (*.txt)|*.txt"));
    // A name typed without an extension in the save dialog gets .txt.
    SaveDialog->SetDefaultExt(QStringLiteral("txt"));
    Query.SetConnection(&data.ADOConnection);
    // The export only reads, so the query is opened read-only.
    Query.LockType = ltReadOnly;

    EntireDatabaseRadioButton->SetChecked(true);
    // The flag stays raised while both pickers receive the starting date; the change handlers skip
    // reordering while it is set.
    settingDates_ = true;
    for (TwwDBDateTimePicker* picker : {StartDatePicker, EndDatePicker}) {
        picker->SetUnboundDataType(wwDTEdtDate);
        picker->SetDate(DateOf(date));
    }
    settingDates_ = false;
    // The last argument tells KeepDatesInOrder which of the two pickers the user changed.
    StartDatePicker->OnChange = [this](QObject*) {
        if (!settingDates_) controls::KeepDatesInOrder(*StartDatePicker, *EndDatePicker, true);
    };
    EndDatePicker->OnChange = [this](QObject*) {
        if (!settingDates_) controls::KeepDatesInOrder(*StartDatePicker, *EndDatePicker, false);
    };
    // The first panel is owner-drawn as the progress bar; ShowStatus writes text into the second.
    StatusBar->AddPanel(100, true);
    StatusBar->AddPanel(150);
    StatusBar->OnDrawPanel = [this](TStatusBar&, int, QPainter& painter, const QRect& rect) {
        // The bar fills part of the panel in proportion to Percent; at 37 percent, a 100-pixel
        // panel is filled 37 pixels wide.
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width() * Percent / 100, rect.height()), Qt::blue);
    };

    FilenameEdit->OnChange = [this](QObject*) { FilenameEditChange(); };
    BrowseButton->OnClick = [this](QObject*) {
        if (SaveDialog->Execute()) FilenameEdit->SetText(SaveDialog->FileName());
    };
    StartButton->OnClick = [this](QObject*) { StartButtonClick(); };
    // Stop only clears the flag. The row loop in WriteRows sees the change after ProcessMessages
    // lets this click through.
    StopButton->OnClick = [this](QObject*) { Running = false; };
    CancelButton->OnClick = [this](QObject*) {
        // While an export runs, Close is ignored, because closing the form mid-export would pull
        // the controls from under the loop.
        if (!Running) Close();
    };
    ViewButton->OnClick = [this](QObject*) { util::CurrentFileViewer().Open(FilenameEdit->Text()); };
    OnShow = [this](QObject*) { FormShow(); };
    // A close while the export runs waits for it, as the Close button does.
    OnCloseQuery = [this](QObject*, bool& canClose) { canClose = !Running; };
    OnClose = [this](QObject*, TCloseAction&) {
        // Nothing is saved when there is no version history or its key cannot be opened for
        // writing.
        TDvRegistry reg;
        if (!VersionHistory || !VersionHistory->OpenWriteKey(reg)) return;
        reg.WriteBool(kAlwaysDelimitValue, AlwaysDelimitWithDoubleQuoteCheckBox->Checked());
        reg.WriteBool(kShowFieldNamesValue, ShowFieldNamesCheckBox->Checked());
    };
    Loaded();
}

void TExportForm::FormShow() {
    // When the registry key cannot be read, delimiting defaults to off and field names default to
    // on.
    Percent = 0;
    count_ = 0;
    TDvRegistry reg(KEY_READ);
    const bool open = VersionHistory && VersionHistory->OpenReadKey(reg);
    AlwaysDelimitWithDoubleQuoteCheckBox->SetChecked(open && reg.ReadBoolDefault(kAlwaysDelimitValue, false));
    ShowFieldNamesCheckBox->SetChecked(!open || reg.ReadBoolDefault(kShowFieldNamesValue, true));
    Running = false;
    StopButton->SetEnabled(false);
    const QString folder = ExtractFilePath(data_.DatabaseFileName);
    // The default export file goes in the database's own folder, which is also where the save
    // dialog starts.
    FilenameEdit->SetText(folder + QStringLiteral("TavorinExport.csv"));
    // The button states are brought into line with the default name that was just set.
    FilenameEditChange();
    SaveDialog->SetInitialDir(folder);
    FilenameEdit->SetFocus();
}

void TExportForm::FilenameEditChange() {
    // View is enabled exactly when Export is, that is whenever a name is present, whether or not
    // the file exists yet.
    StartButton->SetEnabled(!FilenameEdit->Text().isEmpty());
    ViewButton->SetEnabled(StartButton->Enabled());
}

void TExportForm::StartButtonClick() {
    Running = true;
    StartButton->SetEnabled(false);
    StopButton->SetEnabled(true);
    // The buttons and Running are restored on both a normal return and an exception, and the
    // exception is then passed on.
    try {
        ExportBookings();
    } catch (...) {
        StopButton->SetEnabled(false);
        StartButton->SetEnabled(true);
        Running = false;
        throw;
    }
    StopButton->SetEnabled(false);
    StartButton->SetEnabled(true);
    Running = false;
}

void TExportForm::ShowStatus(const QString& text) {
    StatusBar->SetPanelText(1, text);
    // The export loop runs on the user interface thread, so the panel is repainted at once rather
    // than left waiting for an event.
    StatusBar->repaint();
}

// Opens Bookings only to read its column list, then builds a select of the resource name followed
// by every exported booking column. The result ends inside its where clause, so WriteRows can
// append further conditions.
QString TExportForm::ExportSql() {
    Query.Close();
    Query.SQL.SetText(QStringLiteral("Select * from [Bookings] where BookingId = -1"));
    Query.Open();
    QString list = QStringLiteral("[Resources].ResourceName");
    for (int i = 0; i < Query.FieldCount(); ++i)
        if (const QString name = Query.Fields()[i]->FieldName(); IsExported(name))
            list += QStringLiteral(", [Bookings].") + name;
    Query.Close();
    return QStringLiteral("Select ") + list + QStringLiteral("\nfrom [Resources], [Bookings]\nwhere ") +
           Condition(DurationRadioButton->Checked(), StartDatePicker->Date(), EndDatePicker->Date());
}

void TExportForm::ExportBookings() {
    Percent = 0;
    count_ = 0;
    const QString fileName = FilenameEdit->Text();
    admin::CsvFile file;
    // When the file is not opened, nothing is exported and the status is left unchanged.
    if (!file.OpenAsking(fileName)) return;
    try {
        ui::HourGlass hourGlass;
        ShowStatus(QStringLiteral("0%"));
        const QString sql = ExportSql();
        // The count uses the same condition as the export. Its total is used only for the progress
        // percentage; zero shows as 100 at once.
        Query.SQL.SetText(QStringLiteral("select count(*) as Total from [Resources], [Bookings] where ") +
                          Condition(DurationRadioButton->Checked(), StartDatePicker->Date(), EndDatePicker->Date()));
        Query.Open();
        const int recordCount = Query.Fields()[0]->AsInteger();
        Query.Close();
        Percent = recordCount == 0 ? 100 : 0;
        WriteRows(file, sql, recordCount);
        // The file is committed even after Stop, keeping the rows already written.
        file.Commit();
    } catch (...) {
        Query.Close();
        // The old file stays; nothing claims the export succeeded.
        ShowStatus(QString());
        throw;
    }
    // Running is still true unless Stop was pressed during the loop.
    if (Running) {
        ShowStatus(QStringLiteral("Records exported %1").arg(count_));
        QApplication::beep();
    } else {
        ShowStatus(QStringLiteral(" Processing cancelled by user."));
    }
}

// Writes the header line at most once, then each resource's bookings in turn. Resources are
// ordered by name, with ResourceId separating equal names, so the file follows resource name and
// then booking start.
void TExportForm::WriteRows(admin::CsvFile& file, const QString& sql, int recordCount) {
    const bool always = AlwaysDelimitWithDoubleQuoteCheckBox->Checked();
    bool headerDone = !ShowFieldNamesCheckBox->Checked();
    // One resource's bookings at a time, so that a file of a million bookings is never held whole.
    TADOQuery resources;
    resources.SetConnection(Query.Connection());
    resources.LockType = ltReadOnly;
    resources.SQL.SetText(QStringLiteral("select ResourceId from Resources order by ResourceName, ResourceId"));
    resources.Open();
    Query.SQL.SetText(sql + QStringLiteral("\n   and [Bookings].ResourceId = :ResourceId\norder by "
                                           "[Resources].ResourceName, [Bookings].BookingStart"));
    ShowStatus(QStringLiteral("0%"));
    for (; !resources.Eof() && Running; resources.Next()) {
        Query.Close();
        // The parameter is set while the query is closed, before each reopen.
        Query.Parameters.ParamByName(QStringLiteral("ResourceId")).SetValue(resources.Fields()[0]->AsInteger());
        Query.Open();
        QStringList values;
        // The header is taken from the first resource's opened query, even when that resource has
        // no bookings.
        if (!headerDone) {
            for (int i = 0; i < Query.FieldCount(); ++i) values << Query.Fields()[i]->FieldName();
            file.Write(admin::CsvLine(values, always, false));
            headerDone = true;
        }
        for (; !Query.Eof(); Query.Next()) {
            ++count_;
            // Others may add bookings after the count was taken.
            const int percent = recordCount == 0 ? 100 : std::min(100, count_ * 100 / recordCount);
            // The status is redrawn only when the whole-number percentage changes, so 400 rows
            // cause at most 101 updates.
            if (percent != Percent) {
                Percent = percent;
                ShowStatus(QString::number(Percent) + u'%');
            }
            values.clear();
            for (int i = 0; i < Query.FieldCount(); ++i) values << Query.Fields()[i]->AsString();
            file.Write(admin::CsvLine(values, always, false));
            // Pending events run here, which is the only point at which a Stop click can take
            // effect.
            Application->ProcessMessages();
            if (!Running) break;
        }
        if (!Running) break;
    }
    Query.Close();
    // With no booking the header still names the columns.
    if (!headerDone) {
        Query.SQL.SetText(sql + QStringLiteral("\n   and 1 = 0"));
        Query.Open();
        QStringList names;
        for (int i = 0; i < Query.FieldCount(); ++i) names << Query.Fields()[i]->FieldName();
        Query.Close();
        file.Write(admin::CsvLine(names, always, false));
    }
}
