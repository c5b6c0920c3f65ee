// The database check window: the connection it needs, the log's frame, the pacing of a run and the reopen at close.
#include "admin/CheckDatabaseForm.h"

#include "data/layout/BookingTimeText.h"

#include "admin/DatabaseCheck.h"
#include "core/util/DvSysUtils.h"
#include "data/module/ConnectionInfo.h"
#include "data/module/DataModule.h"
#include "data/module/DatabaseFacts.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/sql/Connection.h"
#include "platform/sql/EngineError.h"
#include "platform/sql/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "util/DesktopOpen.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// Every log line ends with CR LF.
const QString kLineEnd = QStringLiteral("\r\n");

// The date as "mmm d yyyy", then " at ", then the time in the 12- or 24-hour form that use24Hour
// picks.
QString DayAndTime(bool use24Hour, TDateTime value) {
    return FormatDateTime(QStringLiteral("mmm d yyyy"), value) + QStringLiteral(" at ") +
           FormatDateTime(TimeFormatFor(use24Hour), value);
}

QString YesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

}  // namespace

TCheckDatabaseForm::TCheckDatabaseForm(TData& data, QWidget* owner) : TForm(owner), data_(data) {
    std::vector<ui::ControlRow> rows{
        // name        class      parent left top width height caption  properties
        {FORM_MEMBER(OptionsGroupBox), "TGroupBox", "", 8, 4, 544, 48, "Options"},
        {FORM_MEMBER(ShowWarnings), "TCheckBox", "OptionsGroupBox", 12, 20, 200, 20, "Show warnings"},
        {FORM_MEMBER(ResultsGroupBox), "TGroupBox", "", 8, 56, 544, 128, "Results"},
        {FORM_MEMBER(LogfileGroupBox), "TGroupBox", "", 8, 188, 544, 54, "Logfile"},
        {FORM_MEMBER(CheckLogFileEdit), "TEdit", "LogfileGroupBox", 12, 20, 376, 24},
        {FORM_MEMBER(BrowseCheckButton), "TButton", "LogfileGroupBox", 394, 20, 28, 24, "..."},
        {FORM_MEMBER(CheckViewButton), "TButton", "LogfileGroupBox", 432, 20, 100, 25, "View log"},
        {FORM_MEMBER(ProgressGroupBox), "TGroupBox", "", 8, 246, 544, 48, "Progress"},
        {FORM_MEMBER(CheckDatabaseCheckOnlyButton), "TButton", "", 8, 302, 100, 25, "Check Only"},
        {FORM_MEMBER(CheckDatabaseCheckFixButton), "TButton", "", 114, 302, 100, 25, "Check && Fix"},
        {FORM_MEMBER(CheckDatabaseStopButton), "TButton", "", 220, 302, 82, 25, "Stop"},
        {FORM_MEMBER(CloseButton), "TButton", "", 378, 302, 82, 25, "Close", "Cancel=True"},
        {FORM_MEMBER(HelpButton), "TButton", "", 470, 302, 82, 25, "Help"},
        {FORM_MEMBER(CheckDatabaseStatusBar), "TStatusBar", "", 0, 336, 560, 19},
        {FORM_MEMBER(WaitPanel), "TPanel", "", 130, 120, 300, 100, "", "Visible=False"},
    };
    // The eight result edits with their captions; the loop below places them in two columns of
    // four.
    const struct {
        ui::ControlName edit;
        const char* caption;
    } results[] = {
        {FORM_MEMBER(CheckDatabaseCountEdit), "Booking Records"},
        {FORM_MEMBER(CheckDatabaseHistoryEdit), "History Records"},
        {FORM_MEMBER(CheckDatabaseErrorsEdit), "Errors"},
        {FORM_MEMBER(CheckDatabaseWarningEdit), "Warnings"},
        {FORM_MEMBER(CheckDatabaseBookingTransactionEdit), "Booking Transactions"},
        {FORM_MEMBER(CheckDatabaseHistoryTransactionEdit), "History Transactions"},
        {FORM_MEMBER(OldestBookingEdit), "Oldest Booking"},
        {FORM_MEMBER(FutureBookingEndsEdit), "Future Booking Ends"},
    };
    // Entries 0 to 3 go in the left column at x 12, entries 4 to 7 in the right at x 256, each row
    // 26 pixels below the last. For i = 5: left 256, top 20 + 1 × 26 = 46, label at 49, edit at x
    // 420 and 112 wide.
    for (int i = 0; i < 8; ++i) {
        const int left = i < 4 ? 12 : 256;
        const int top = 20 + (i % 4) * 26;
        // Each label is named after its edit with "Label" added.
        rows.push_back({results[i].edit.Name() + QStringLiteral("Label"), "TLabel", "ResultsGroupBox", left, top + 3,
                        162, 18, results[i].caption});
        // The right column holds dates as "mmm d yyyy".
        rows.push_back(
            {results[i].edit, "TEdit", "ResultsGroupBox", left + 164, top, i < 4 ? 72 : 112, 22, "", "ReadOnly=True"});
    }
    ui::DescribeForm(
        *this, {"CheckDatabaseForm", "Check and Fix Database Integrity", bsDialog, poScreenCenter, 560, 355}, rows);
    CheckDatabaseStatusBar->SetSimplePanel(true);
    // Created in code rather than from the rows, inside the progress group box.
    CheckProgressBar = new TProgressBar(ProgressGroupBox);
    CheckProgressBar->setGeometry(12, 20, 520, 18);
    // Enabled only while a run is going, through SetControlsRunning.
    CheckDatabaseStopButton->SetEnabled(false);
    SaveDialog = new TSaveDialog(this);
    SaveDialog->SetName(QStringLiteral("SaveDialog"));
    SaveDialog->SetFilter(QStringLiteral("Text (*.txt)|*.TXT"));

    // Check Only and Check && Fix share one routine and differ only in the flag passed.
    CheckDatabaseCheckOnlyButton->OnClick = [this](QObject*) { CheckDatabaseRecords(false); };
    CheckDatabaseCheckFixButton->OnClick = [this](QObject*) { CheckDatabaseRecords(true); };
    CheckDatabaseStopButton->OnClick = [this](QObject*) { CheckDatabaseStopButtonClick(); };
    BrowseCheckButton->OnClick = [this](QObject*) { BrowseCheckButtonClick(); };
    CheckViewButton->OnClick = [this](QObject*) { CheckViewButtonClick(); };
    CloseButton->OnClick = [this](QObject*) { Close(); };
    // Does nothing when no help callback is set.
    HelpButton->OnClick = [this](QObject*) {
        if (ShowHelpTopic) ShowHelpTopic(QStringLiteral("html\\databases\\checking_database.html"));
    };
    OnShow = [this](QObject*) { FormShow(); };
    // The window refuses to close while a run is going.
    OnCloseQuery = [this](QObject*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
    Loaded();
}

// Each showing resets the run flags, proposes the log next to the database file and keeps the file
// name, password, administrator mode and user id, which the reconnection, the history entry and
// the reopen at close use later. For example, a database in C:/x gives C:/x/error_log.txt.
void TCheckDatabaseForm::FormShow() {
    Running = false;
    Reconnected = false;
    fileName_ = data_.DatabaseFileName;
    QString folder = QFileInfo(fileName_).absolutePath();
    // absolutePath gives no trailing slash except for a root, so one is added only when missing.
    if (!folder.endsWith(u'/')) folder += u'/';
    CheckLogFileEdit->SetText(folder + QStringLiteral("error_log.txt"));
    ClearResults();
    password_ = data_.DatabasePassword;
    administrator_ = data_.AdministratorMode;
    userId_ = data_.CurrentUserId();
    CheckDatabaseStatusBar->SetSimpleText(QString());
    SetActiveControl(CloseButton);
}

// The bar goes back to 0 and all eight result edits are emptied.
void TCheckDatabaseForm::ClearResults() {
    CheckProgressBar->SetPosition(0);
    for (TEdit* edit : {CheckDatabaseCountEdit, CheckDatabaseHistoryEdit, CheckDatabaseErrorsEdit,
                        CheckDatabaseWarningEdit, CheckDatabaseBookingTransactionEdit,
                        CheckDatabaseHistoryTransactionEdit, OldestBookingEdit, FutureBookingEndsEdit})
        edit->SetText(QString());
}

// While running, the Stop button is the only one of these controls left enabled, so the Close and
// Help buttons and the options are out of reach until the run ends.
void TCheckDatabaseForm::SetControlsRunning(bool running) {
    for (TControl* control : std::initializer_list<TControl*>{OptionsGroupBox, ResultsGroupBox, LogfileGroupBox,
                                                              CheckDatabaseCheckFixButton, CheckDatabaseCheckOnlyButton,
                                                              CloseButton, HelpButton})
        control->SetEnabled(!running);
    CheckDatabaseStopButton->SetEnabled(running);
}

// Ignored during a run, like viewing the log below.
void TCheckDatabaseForm::BrowseCheckButtonClick() {
    if (Running) return;
    SaveDialog->SetFileName(CheckLogFileEdit->Text());
    if (SaveDialog->Execute()) CheckLogFileEdit->SetText(SaveDialog->FileName());
}

void TCheckDatabaseForm::CheckViewButtonClick() {
    if (!Running) util::CurrentFileViewer().Open(CheckLogFileEdit->Text());
}

// Empty text hides the panel; the repaint makes it show before the connection work that follows
// blocks the window.
void TCheckDatabaseForm::ShowWait(const QString& text) {
    WaitPanel->SetCaption(text);
    WaitPanel->SetVisible(!text.isEmpty());
    WaitPanel->raise();
    WaitPanel->repaint();
}

// A Check Only run reuses any open connection. A Check && Fix run reopens the database through
// GetConnectionString(true) unless an earlier run in this showing already did; once Reconnected is
// set, later runs reuse that connection.
bool TCheckDatabaseForm::Connect(bool fix) {
    if ((!fix || Reconnected) && data_.ADOConnection.Connected()) return true;
    // Who else has the file, read while this instance is still one of them.
    QString refusal = QStringLiteral("Could not get exclusive access to database.");
    if (data_.ADOConnection.Connected()) refusal = data::ExclusiveRefusal(data_.ADOConnection.Engine(), refusal);
    data_.DisconnectDatabase();
    ShowWait(fix ? QStringLiteral("Opening database with exclusive access...") : QStringLiteral("Opening database..."));
    try {
        TDatabaseConnectionInfo info;
        info.DataSource = fileName_;
        info.Password = password_;
        // Closed before the connection string is replaced, and then opened with the new string.
        data_.ADOConnection.Close();
        data_.ADOConnection.ConnectionString = info.GetConnectionString(fix);
        data_.ADOConnection.Open();
        // The tables the check reads are opened again on the new connection.
        for (TADOTable* table : {&data_.BookingsTable, &data_.BookingsShadowTable, &data_.HistoryTable,
                                 &data_.ResourceShadowTable, &data_.GlobalTable})
            table->Open();
        // Tells later runs that the reopened connection is already in place and tells FormClose to
        // reopen the database normally.
        Reconnected = true;
    } catch (const std::exception& error) {
        // After a failure the connection is left closed, so FormClose sees it disconnected and
        // reopens the database even though Reconnected is false.
        data_.ADOConnection.Close();
        ShowWait(QString());
        // Another user in the file is what the words say; any other failure (a damaged file, a full disk, a
        // read-only folder) follows them, so that the user knows what to mend.
        MessageDlg(sql::IsFileInUse(rtl::ErrorText(error)) ? refusal : rtl::WithCause(refusal, error), mtError, {mbOK});
        return false;
    }
    ShowWait(QString());
    return true;
}

// An existing file is overwritten only after confirmation; declining, or a file that cannot be
// created, ends the run before Running is set.
bool TCheckDatabaseForm::OpenLog(admin::LogFile& log) {
    const QString name = CheckLogFileEdit->Text();
    if (QFileInfo::exists(name) &&
        MessageDlg(QStringLiteral("Overwrite ") + name, mtConfirmation, {mbOK, mbCancel}) != mrOk)
        return false;
    if (log.Create(name)) return true;
    MessageDlg(rtl::WithCause(QStringLiteral("Could not create log file \"") + name + u'"', log.ErrorText()), mtError,
               {mbOK});
    return false;
}

// Order matters: the connection and the log come first, then Running is set and the controls
// locked. Stop clears Running while the passes let messages through, so Running still true after
// the passes means the run went to its end.
void TCheckDatabaseForm::CheckDatabaseRecords(bool fix) {
    if (!Connect(fix)) return;
    admin::LogFile log;
    if (!OpenLog(log)) return;
    // A log the disk refuses ends the run like any other failure, before the passes delete anything more; its own
    // closing notes are then written as far as the disk allows.
    const auto note = [&log](const QString& text) {
        // Write errors here are swallowed, so a failing disk cannot stop the closing notes or the
        // unlocking of the controls.
        try {
            log.Write(kLineEnd + text + kLineEnd);
        } catch (const std::exception&) {
        }
    };
    Running = true;
    SetControlsRunning(true);
    try {
        log.Write(QStringLiteral("Check Database on ") + DayAndTime(data_.DisplayAs24Hour, Now()) + kLineEnd +
                  kLineEnd + QStringLiteral("Fix Database = ") + YesNo(fix) + kLineEnd +
                  QStringLiteral("Show Warnings = ") + YesNo(ShowWarnings->Checked()) + kLineEnd + kLineEnd);
        RunPasses(log, fix);
    } catch (const std::exception& error) {
        note(QStringLiteral("*** An error occurred while checking the database ***"));
        MessageDlg(rtl::WithCause(QStringLiteral("An error occurred while checking the database"), error), mtError,
                   {mbOK});
    }
    // Running is false at this point only when Stop was pressed during the passes.
    if (!Running) note(QStringLiteral("*** Processing was cancelled by the user ***"));
    QApplication::beep();
    CheckDatabaseStatusBar->SetSimpleText(Running ? QStringLiteral("Check Database Complete.")
                                                  : QStringLiteral("Check Database Cancelled."));
    log.Close();
    Running = false;
    SetControlsRunning(false);
}

// The progress total allows two steps per booking row and one per History row: 500 bookings and
// 200 History rows give 1200.
void TCheckDatabaseForm::RunPasses(admin::LogFile& log, bool fix) {
    sql::Connection& connection = data_.ADOConnection.Engine();
    const auto count = [&connection](const QString& table) {
        const auto statement = connection.Prepare(QStringLiteral("SELECT Count(*) FROM ") + table);
        return statement->Step() ? statement->Value(0).toInt() : 0;
    };
    ProgressTotal = 2 * count(QStringLiteral("Bookings")) + count(QStringLiteral("History"));
    ProgressCount = 0;
    ClearResults();
    const bool showWarnings = ShowWarnings->Checked();
    TDatabaseCheck check(data_, log, fix, showWarnings);
    check.Running = [this] { return Running; };
    check.RowDone = [this](const QString& pass, int done, int total) { RowDone(pass, done, total); };
    CheckDatabaseStatusBar->SetSimpleText(QStringLiteral("Checking Booking Transactions..."));
    check.CheckTransactions();
    // For a Check && Fix run, the booking transaction count from the first pass is taken off the
    // total before the bookings pass.
    if (fix) ProgressTotal -= check.Results.BookingTransactions;
    CheckDatabaseStatusBar->SetSimpleText(QStringLiteral("Checking Bookings..."));
    check.CheckBookings();
    // With no booking rows, or a total under 1, RowDone never moves the bar by ratio, so it is set
    // full here.
    if (check.Results.BookingRows == 0 || ProgressTotal < 1) CheckProgressBar->SetPosition(100);
    // A stopped run ends here, with no next-id check, no results shown, no summary and no history
    // entry.
    if (!Running) return;
    check.CheckNextBookingId();
    const TCheckResults& r = check.Results;
    ShowResults(r);
    // The NextBookingId table is emptied after its check in both Check Only and Check && Fix runs.
    connection.Execute(QStringLiteral("DELETE FROM NextBookingId"));
    // The log summary and the history description are built side by side; each gains warnings when
    // they are shown and deletion counts in a Check && Fix run.
    QString summary = kLineEnd + QStringLiteral("Booking Records Processed = %1").arg(r.BookingRows) + kLineEnd +
                      QStringLiteral("History Records Processed = %1").arg(r.HistoryRows) + kLineEnd +
                      QStringLiteral("Errors = %1").arg(r.Errors) + kLineEnd;
    QString description = QStringLiteral("Checked Database. Booking Records (%1) History Records (%2) Errors = (%3)")
                              .arg(r.BookingRows)
                              .arg(r.HistoryRows)
                              .arg(r.Errors);
    if (showWarnings) {
        summary += QStringLiteral("Warnings = %1").arg(r.Warnings) + kLineEnd;
        description += QStringLiteral(" Warnings (%1)").arg(r.Warnings);
    }
    if (fix) {
        summary += QStringLiteral("Booking Transaction Records Deleted = %1").arg(r.BookingTransactions) + kLineEnd +
                   QStringLiteral("History Transaction Records Deleted = %1").arg(r.HistoryTransactions) + kLineEnd;
        description += QStringLiteral(" Booking Transactions Deleted (%1) History Transactions Deleted (%2)")
                           .arg(r.BookingTransactions)
                           .arg(r.HistoryTransactions);
    }
    log.Write(summary);
    data_.AddHistory(-1, -1, 11, userId_, description);
    log.Write(kLineEnd + QStringLiteral("Check Database completed on ") + DayAndTime(data_.DisplayAs24Hour, Now()) +
              kLineEnd + kLineEnd);
}

// Warnings show as "-" when the option is off.
void TCheckDatabaseForm::ShowResults(const TCheckResults& r) {
    CheckDatabaseCountEdit->SetText(QString::number(r.BookingRows));
    CheckDatabaseHistoryEdit->SetText(QString::number(r.HistoryRows));
    CheckDatabaseErrorsEdit->SetText(QString::number(r.Errors));
    CheckDatabaseWarningEdit->SetText(ShowWarnings->Checked() ? QString::number(r.Warnings) : QStringLiteral("-"));
    CheckDatabaseBookingTransactionEdit->SetText(QString::number(r.BookingTransactions));
    CheckDatabaseHistoryTransactionEdit->SetText(QString::number(r.HistoryTransactions));
    // The earliest start of all bookings, not the first resource's: the index runs by resource first.
    const auto oldest = data_.ADOConnection.Engine().Prepare(QStringLiteral("SELECT Min(BookingStart) FROM Bookings"));
    // With no bookings, Min is null and both date edits stay as ClearResults left them.
    if (!oldest->Step() || oldest->Value(0).isNull()) return;
    OldestBookingEdit->SetText(FormatDateTime(QStringLiteral("mmm d yyyy"), oldest->Value(0).toDouble()));
    FutureBookingEndsEdit->SetText(FormatDateTime(QStringLiteral("mmm d yyyy"), r.LatestEnd));
}

// The bar shows all rows done across passes: 300 of 1200 sets it to 25. The status text, at most
// once a second, shows the current pass's own share, with 0% when its total is 0.
void TCheckDatabaseForm::RowDone(const QString& pass, int done, int total) {
    ++ProgressCount;
    if (ProgressTotal > 0) CheckProgressBar->SetPosition(ProgressCount * 100 / ProgressTotal);
    if (HasIntervalElapsed(lastStatus_, 1000)) {
        lastStatus_ = DateTimeToTimeStamp(Now());
        CheckDatabaseStatusBar->SetSimpleText(pass + QStringLiteral(" (%1%)").arg(total > 0 ? done * 100 / total : 0));
    }
    // Runs before the message pump below, so a Stop pressed here is seen on the same row.
    if (AfterRow) AfterRow();
    // Every tenth row, pending messages are handled; this is how a Stop click reaches Running
    // during a pass.
    if (++rowsSinceMessages_ < 10) return;
    rowsSinceMessages_ = 0;
    Application->ProcessMessages();
    CheckProgressBar->repaint();
}

// The reopen is skipped only when this showing never reconnected and the connection is still open.
// Otherwise the database is opened again with the file name and password kept at show, and the
// administrator mode kept then is restored.
void TCheckDatabaseForm::FormClose() {
    if (!Reconnected && data_.ADOConnection.Connected()) return;
    ShowWait(QStringLiteral("Opening database in multi-user mode..."));
    {
        const rtl::HourGlass hourGlass;
        data_.ConnectDatabase(fileName_, password_);
    }
    ShowWait(QString());
    data_.AdministratorMode = administrator_;
    Reconnected = false;
}
