// The purge window: its questions, log texts, status and pacing around the two passes.
#include "admin/DeleteAndPurgeForm.h"

#include "admin/BackupRecommendation.h"
#include "admin/Purge.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwFormClasses.h"
#include "core/util/DvSysUtils.h"
#include "data/module/DataModule.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "util/DesktopOpen.h"

#include <QApplication>

namespace {

constexpr int kDaysKept = 180;
// The row callback handles window messages only when the processed count is a multiple of this.
// With 25 rows, that happens at rows 10 and 20, so a Stop click is only seen at those points.
constexpr int kRowsBetweenMessages = 10;
constexpr quint32 kStatusInterval = 1000;
// Passed as the third argument to AddHistory for the entry a finished run records.
constexpr int kHistoryCodePurged = 10;
// Log lines end in CR LF; the confirmation question uses bare CR for its line breaks.
const QString kCrLf = QStringLiteral("\r\n");
// Month abbreviation, two-digit day and four-digit year. The question, the log and the history
// description all show their cutoff dates in this format.
const QString kDialogDate = QStringLiteral("mmm dd yyyy");

// Used for display only; the passes receive the TDateTime values themselves.
QString DateText(TDateTime date) { return FormatDateTime(kDialogDate, date); }

// The texts a pass ends its part of the log with.
QString PassClosing(const QString& records, const admin::PurgeCounts& counts) {
    // A failure takes precedence over a stop: when both flags are set, only the error line is
    // written.
    QString text;
    if (counts.failed) text += kCrLf + QStringLiteral("*** Error occurred ***") + kCrLf;
    else if (counts.stopped) text += kCrLf + QStringLiteral("*** Processing was cancelled by the user ***") + kCrLf;
    // For records "Booking", 250 processed and 240 purged, this appends "\r\nBooking Records
    // Processed = 250\r\nBooking Records Purged = 240\r\n" after any error or cancel line.
    return text + kCrLf + records + QStringLiteral(" Records Processed = %1").arg(counts.processed) + kCrLf + records +
           QStringLiteral(" Records Purged = %1").arg(counts.purged) + kCrLf;
}

}  // namespace

TDeleteAndPurgeForm::TDeleteAndPurgeForm(TData& data, QWidget* owner) : TForm(owner), data_(data) {
    // Registered before the description is built, so its TwwDBDateTimePicker rows name a known
    // class.
    controls::RegisterEditFormClasses();
    ui::DescribeForm(
        *this, {"DeleteAndPurgeForm", "Delete and Purge Bookings", bsDialog, poScreenCenter, 520, 414},
        {
            // name                  class         parent left top width height caption  properties
            {"OptionsGroupBox", "TGroupBox", "", 8, 8, 504, 84, "Options"},
            {FORM_MEMBER(PurgeBookingsCheckBox), "TCheckBox", "OptionsGroupBox", 12, 22, 360, 21,
             "Purge Bookings up to (and including)"},
            {FORM_MEMBER(PurgeBookingsDatePicker), "TwwDBDateTimePicker", "OptionsGroupBox", 376, 20, 116, 23},
            {FORM_MEMBER(PurgeHistoryCheckBox), "TCheckBox", "OptionsGroupBox", 12, 52, 360, 21,
             "Purge Orphan History up to (and including)"},
            {FORM_MEMBER(PurgeHistoryDatePicker), "TwwDBDateTimePicker", "OptionsGroupBox", 376, 50, 116, 23},
            {"ResultsGroupBox", "TGroupBox", "", 8, 98, 504, 84, "Results"},
            {"BookingRecordsLabel", "TLabel", "ResultsGroupBox", 12, 26, 120, 17, "Booking Records"},
            {FORM_MEMBER(PurgeBookingsCountEdit), "TEdit", "ResultsGroupBox", 140, 22, 100, 23, "", "ReadOnly=True"},
            {"BookingsPurgedLabel", "TLabel", "ResultsGroupBox", 256, 26, 60, 17, "Purged"},
            {FORM_MEMBER(PurgeBookingsPurgedEdit), "TEdit", "ResultsGroupBox", 320, 22, 100, 23, "", "ReadOnly=True"},
            {"HistoryRecordsLabel", "TLabel", "ResultsGroupBox", 12, 56, 120, 17, "History Records"},
            {FORM_MEMBER(PurgeHistoryCountEdit), "TEdit", "ResultsGroupBox", 140, 52, 100, 23, "", "ReadOnly=True"},
            {"HistoryPurgedLabel", "TLabel", "ResultsGroupBox", 256, 56, 60, 17, "Purged"},
            {FORM_MEMBER(PurgeHistoryPurgedEdit), "TEdit", "ResultsGroupBox", 320, 52, 100, 23, "", "ReadOnly=True"},
            {"LogfileGroupBox", "TGroupBox", "", 8, 188, 504, 58, "Logfile"},
            {FORM_MEMBER(PurgeLogfileEdit), "TEdit", "LogfileGroupBox", 12, 24, 360, 23},
            {FORM_MEMBER(BrowseBookingsButton), "TButton", "LogfileGroupBox", 376, 24, 30, 23, "..."},
            {FORM_MEMBER(PurgeBookingsViewButton), "TButton", "LogfileGroupBox", 412, 23, 80, 25, "View log"},
            {"ProgressGroupBox", "TGroupBox", "", 8, 252, 504, 84, "Progress"},
            {"BookingsLabel", "TLabel", "ProgressGroupBox", 12, 26, 70, 17, "Bookings"},
            {FORM_MEMBER(PurgeBookingsProgressBar), "TProgressBar", "ProgressGroupBox", 90, 24, 402, 20},
            {"HistoryLabel", "TLabel", "ProgressGroupBox", 12, 56, 70, 17, "History"},
            {FORM_MEMBER(PurgeHistoryProgressBar), "TProgressBar", "ProgressGroupBox", 90, 54, 402, 20},
            {FORM_MEMBER(PurgeButton), "TButton", "", 8, 350, 80, 25, "Purge", "Default=True"},
            {FORM_MEMBER(StopButton), "TButton", "", 96, 350, 80, 25, "Stop"},
            {FORM_MEMBER(CloseButton), "TButton", "", 344, 350, 80, 25, "Close", "Cancel=True"},
            {FORM_MEMBER(HelpButton), "TButton", "", 432, 350, 80, 25, "Help"},
            {FORM_MEMBER(StatusBar), "TStatusBar", "", 0, 392, 520, 22, "", "Align=alBottom"},
        });
    // The dialog is created with the form as its owner.
    SaveDialog = new TSaveDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    // Filter text is a description and a pattern separated by '|'.
    SaveDialog->SetFilter(QStringLiteral("Text (*.txt)|*.TXT"));

    PurgeBookingsCheckBox->SetChecked(true);
    PurgeHistoryCheckBox->SetChecked(true);
    // DateOf drops the time of day, so the default cutoff falls at midnight 180 days back.
    const TDateTime start = DateOf(rtl::CurrentClock().Now()) - kDaysKept;
    for (TwwDBDateTimePicker* picker : {PurgeBookingsDatePicker, PurgeHistoryDatePicker}) {
        picker->SetUnboundDataType(wwDTEdtDate);
        picker->SetDate(start);
    }
    // Stop is enabled only while a run is in progress; SetControlsRunning toggles it with the
    // rest.
    StopButton->SetEnabled(false);
    StatusBar->SetSimplePanel(true);

    PurgeButton->OnClick = [this](QObject*) { PurgeButtonClick(); };
    // Stop only clears the flag. The passes learn of it through monitor.running, and the click
    // itself is handled only when the row callback processes messages.
    StopButton->OnClick = [this](QObject*) { Running = false; };
    BrowseBookingsButton->OnClick = [this](QObject*) {
        // Cancelling the save dialog keeps the current path.
        if (!Running && SaveDialog->Execute()) PurgeLogfileEdit->SetText(SaveDialog->FileName());
    };
    PurgeBookingsViewButton->OnClick = [this](QObject*) {
        // Opens whatever path the edit holds, whether or not a run has written it yet.
        if (!Running) util::CurrentFileViewer().Open(PurgeLogfileEdit->Text());
    };
    CloseButton->OnClick = [this](QObject*) { Close(); };
    HelpButton->OnClick = [this](QObject*) {
        // Without a ShowHelpTopic callback the button does nothing.
        if (ShowHelpTopic) ShowHelpTopic(QStringLiteral("html\\databases\\purging_bookings_and_history.html"));
    };
    OnShow = [this](QObject*) { FormShow(); };
    // Refuses every close request while a run is active, including the window's own close box.
    OnCloseQuery = [this](QObject*, bool& canClose) { canClose = !Running; };
    // Runs after the handlers are attached.
    Loaded();
}

// Runs on each show, so a reopened window starts with no status, empty results and the default log
// path.
void TDeleteAndPurgeForm::FormShow() {
    Running = false;
    ShowStatus(QString());
    ResetResults();
}

void TDeleteAndPurgeForm::ResetResults() {
    // When the database name has no folder, the path below becomes a bare "purge_log.txt".
    QString folder = ExtractFilePath(data_.DatabaseFileName);
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    PurgeLogfileEdit->SetText(folder + QStringLiteral("purge_log.txt"));
    PurgeBookingsProgressBar->SetPosition(0);
    PurgeHistoryProgressBar->SetPosition(0);
    for (TEdit* edit :
         {PurgeBookingsCountEdit, PurgeBookingsPurgedEdit, PurgeHistoryCountEdit, PurgeHistoryPurgedEdit}) {
        edit->SetText(QString());
        // Repainted at once so the cleared values show before any long work starts.
        edit->repaint();
    }
}

void TDeleteAndPurgeForm::SetControlsRunning(bool running) {
    // The group boxes are not form members, so they are looked up by their description names.
    for (const char* group : {"OptionsGroupBox", "ResultsGroupBox", "LogfileGroupBox"})
        Find<TGroupBox>(group)->SetEnabled(!running);
    // While running, only Stop stays usable; after the run, the reverse.
    for (TButton* button : {PurgeButton, CloseButton, HelpButton}) button->SetEnabled(!running);
    StopButton->SetEnabled(running);
}

void TDeleteAndPurgeForm::ShowStatus(const QString& text) {
    StatusBar->SetSimpleText(text);
    // The purge runs inside a click handler on the UI thread, so the status bar must repaint now
    // rather than wait for the event loop.
    StatusBar->repaint();
}

void TDeleteAndPurgeForm::PurgeButtonClick() {
    // The previous run's results are cleared before any question, so they are gone even if the
    // user then cancels.
    PurgeBookingsProgressBar->SetPosition(0);
    PurgeHistoryProgressBar->SetPosition(0);
    for (TEdit* edit : {PurgeBookingsCountEdit, PurgeBookingsPurgedEdit, PurgeHistoryCountEdit, PurgeHistoryPurgedEdit})
        edit->SetText(QString());
    const bool bookings = PurgeBookingsCheckBox->Checked();
    const bool history = PurgeHistoryCheckBox->Checked();
    // With neither box ticked, no log is created and nothing runs.
    if (!bookings && !history) {
        MessageDlg(QStringLiteral("You have not selected anything to Purge."), mtInformation, {mbOK});
        return;
    }
    const QString bookingDate = DateText(PurgeBookingsDatePicker->Date());
    const QString historyDate = DateText(PurgeHistoryDatePicker->Date());
    QString question;
    // The question names only the passes that are ticked; CR characters break the lines in the
    // message dialog.
    if (bookings && history)
        question = QStringLiteral("You are about to delete all bookings up to \r") + bookingDate +
                   QStringLiteral("\rand all orphan history records up to \r") + historyDate;
    else if (bookings)
        question =
            QStringLiteral("You are about to delete all bookings up to \r") + bookingDate + QStringLiteral("\r\r");
    else
        question = QStringLiteral("You are about to delete all orphan history records before\r") + historyDate +
                   QStringLiteral("\r\r");
    question += QStringLiteral("\r\rBefore proceeding ensure you have a current backup.\r\rContinue?");
    // Any answer other than OK, including closing the dialog, ends here with nothing changed.
    if (MessageDlg(question, mtConfirmation, {mbOK, mbCancel}) != mrOk) return;
    Purge(bookings, history);
}

// Asks about overwriting, creates the log and writes its header. It then runs the bookings pass,
// re-reads the booking tables and runs the history pass, records one history entry, closes the log
// and reports the outcome. The controls are locked for the whole run and unlocked on every exit,
// including an exception.
void TDeleteAndPurgeForm::Purge(bool bookings, bool history) {
    const QString logName = PurgeLogfileEdit->Text();
    // The overwrite question appears only when the file already exists.
    if (FileExists(logName) &&
        MessageDlg(QStringLiteral("Overwrite log file ") + logName, mtConfirmation, {mbOK, mbCancel}) != mrOk)
        return;
    admin::LogFile log;
    // If creation fails, the error shows its cause and nothing runs; Running is not yet set, so
    // the controls stay enabled.
    if (!log.Create(logName)) {
        MessageDlg(rtl::WithCause(QStringLiteral("Could not create log file \"%1\"").arg(logName), log.ErrorText()),
                   mtError, {mbOK});
        return;
    }
    // The time of day is dropped from the picker values before the dates reach the passes.
    const TDateTime bookingDate = DateOf(PurgeBookingsDatePicker->Date());
    const TDateTime historyDate = DateOf(PurgeHistoryDatePicker->Date());
    const QString bookingDateText = DateText(bookingDate);
    const QString historyDateText = DateText(historyDate);
    log.Write(QStringLiteral("Purging database at ") +
              FormatDateTime(QStringLiteral("mmm dd yyyy ") + data_.GetTimeFormat(), rtl::CurrentClock().Now()) +
              kCrLf);
    // Set before the controls are locked; both the Stop button and monitor.running read this flag.
    Running = true;
    SetControlsRunning(true);
    // Only the history pass sets this. A stop during the bookings pass clears Running instead,
    // which skips everything after that pass.
    bool stoppedInHistory = false;
    try {
        // Shared by both passes, so the first status of the history pass waits a second from the
        // last status of the bookings pass.
        TTimeStamp lastStatus = DateTimeToTimeStamp(rtl::CurrentClock().Now());
        // The pacing both passes share: the status at most once a second, window messages every 10th row.
        const auto monitorFor = [&](TProgressBar& bar, const QString& step) {
            admin::PurgeMonitor monitor;
            monitor.running = [this] { return Running; };
            // Painted again only when it moved: painting the same bar every 10th row cost half the purge's time.
            monitor.row = [&bar, &lastStatus, step, this, painted = -1](int processed, int position) mutable {
                bar.SetPosition(position);
                // The timestamp is reset only after a status is shown. If rows arrive every 0.3 s,
                // the status updates on the first row after each full second.
                if (HasIntervalElapsed(lastStatus, kStatusInterval)) {
                    ShowStatus(step + QStringLiteral(" (%1%)").arg(bar.Position()));
                    lastStatus = DateTimeToTimeStamp(rtl::CurrentClock().Now());
                }
                if (processed % kRowsBetweenMessages == 0) {
                    // The Stop click and any repaints are handled here and nowhere else during a
                    // pass.
                    Application->ProcessMessages();
                    if (bar.Position() != painted) {
                        bar.repaint();
                        painted = bar.Position();
                    }
                }
            };
            // Both passes write into the same open log as the header.
            monitor.log = &log;
            monitor.timeFormat = data_.GetTimeFormat();
            return monitor;
        };
        if (bookings) {
            log.Write(kCrLf + QStringLiteral("Purging bookings up to ") + bookingDateText + u'.' + kCrLf + kCrLf);
            const admin::PurgeCounts counts =
                admin::PurgeBookings(data_.ADOConnection, bookingDate,
                                     monitorFor(*PurgeBookingsProgressBar, QStringLiteral("Purging Bookings")));
            // A stopped pass leaves its bar where it stopped; any other outcome fills it.
            if (!counts.stopped) PurgeBookingsProgressBar->SetPosition(100);
            // The counts are shown even for a stopped pass.
            PurgeBookingsCountEdit->SetText(QString::number(counts.processed));
            PurgeBookingsPurgedEdit->SetText(QString::number(counts.purged));
            log.Write(PassClosing(QStringLiteral("Booking"), counts));
        }
        // False only when Stop was pressed during the bookings pass. It is still true when
        // bookings were not ticked, so the history pass can run alone.
        if (Running) {
            // The booking tables are re-read before the history pass, whether or not bookings were
            // purged.
            data_.RequeryBookingTables();
            if (history) {
                log.Write(kCrLf + QStringLiteral("Purging orphan history records up to ") + historyDateText + u'.' +
                          kCrLf + kCrLf);
                const admin::PurgeCounts counts =
                    admin::PurgeOrphanHistory(data_.ADOConnection, historyDate,
                                              monitorFor(*PurgeHistoryProgressBar, QStringLiteral("Purging History")));
                stoppedInHistory = counts.stopped;
                if (!counts.stopped) PurgeHistoryProgressBar->SetPosition(100);
                PurgeHistoryCountEdit->SetText(QString::number(counts.processed));
                PurgeHistoryPurgedEdit->SetText(QString::number(counts.purged));
                log.Write(PassClosing(QStringLiteral("History"), counts));
            }
            QString description;
            if (bookings && history)
                description = QStringLiteral("Purged bookings up to ") + bookingDateText +
                              QStringLiteral(" and orphaned history up to ") + historyDateText + u'.';
            else if (bookings) description = QStringLiteral("Purged bookings up to ") + bookingDateText + u'.';
            else description = QStringLiteral("Purged orphan history up to ") + historyDateText + u'.';
            // A stop during the history pass still records an entry, marked as cancelled.
            if (stoppedInHistory) description += QStringLiteral(" Operation was cancelled by user.");
            // A pass that did not run leaves its edits empty. A history-only run therefore records
            // "Booking Records() Purged()."
            description += QStringLiteral(" Booking Records(") + PurgeBookingsCountEdit->Text() +
                           QStringLiteral(") Purged(") + PurgeBookingsPurgedEdit->Text() + QStringLiteral(").") +
                           QStringLiteral(" History Records(") + PurgeHistoryCountEdit->Text() +
                           QStringLiteral(") Purged(") + PurgeHistoryPurgedEdit->Text() + QStringLiteral(").");
            data_.AddHistory(-1, -1, kHistoryCodePurged, data_.CurrentUserId(), description);
        }
    } catch (...) {
        // On an exception the log is closed and the controls are unlocked, then the exception is
        // passed on without a status or message.
        log.Close();
        Running = false;
        SetControlsRunning(false);
        throw;
    }
    log.Close();
    // Sounds on completion and on cancellation alike.
    QApplication::beep();
    // Read before Running is reset: still true only when no pass was stopped.
    const bool completed = Running;
    Running = false;
    SetControlsRunning(false);
    if (completed) {
        ShowStatus(QStringLiteral("Purging Complete."));
        MessageDlg(QStringLiteral("Purging complete. To reduce the file size compact the database."), mtInformation,
                   {mbOK});
    } else {
        ShowStatus(QStringLiteral("Purging Cancelled."));
    }
}

namespace admin {

// Returns at once for a non-administrator. Otherwise it enters administrator mode and stops the
// refresh timer. The form opens only if RecommendBackup returns true, and bookings are refreshed
// after the form closes, whether or not a purge ran. The timer is restarted on both paths.
void DeleteAndPurge(TData& data, const MainWindowServices& mainWindow,
                    std::function<void(const QString& topic)> showHelpTopic) {
    if (!data.CheckAdministrator()) return;
    Call(mainWindow.ShowAdministratorMode);
    Call(mainWindow.StopRefreshTimer);
    if (RecommendBackup(mainWindow, BackupOperation::PurgeAndDelete)) {
        // Shown modally; it lives only for this call.
        TDeleteAndPurgeForm form(data, mainWindow.Form);
        form.ShowHelpTopic = std::move(showHelpTopic);
        form.ShowModal();
        Call(mainWindow.RefreshBookings);
    }
    Call(mainWindow.RestartRefreshTimer);
}

}  // namespace admin
