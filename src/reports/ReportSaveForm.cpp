// The "Save Report" dialog: the name list, the setup's details and its date controls, stored on OK.
#include "reports/ReportSaveForm.h"

#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwFormClasses.h"
#include "core/util/DvSysUtils.h"
#include "data/forms/ReportsMenu.h"
#include "data/module/DataModule.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "reports/EndUnitCombos.h"
#include "reports/ReportTexts.h"

#include <QCompleter>

namespace {

// The DatesForReport codes, one per radio button: Today, Tomorrow, Starting and Start on. FormShow
// and StoreSettings map between these codes and the buttons.
constexpr int kTodayDates = 1;
constexpr int kTomorrowDates = 2;
constexpr int kStartingDates = 3;
constexpr int kStartOnDates = 4;
// Start-date codes 0 to 9 are offered, each shown through DateStartName and stored back through
// DateStartCode.
constexpr int kStartDateNames = 10;
// Joins the details memo's lines.
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

TReportSaveForm::TReportSaveForm(TData& data, QWidget* owner) : TForm(owner), data_(data) {
    controls::RegisterEditFormClasses();
    ui::DescribeForm(
        *this, {"ReportSaveForm", "Save Report", bsDialog, poScreenCenter, 460, 344},
        {
            // name                  class         parent left top width height caption  properties
            {FORM_MEMBER(ReportNameLabel), "TLabel", "", 12, 14, 104, 17, "Report Name"},
            {FORM_MEMBER(ReportNameComboBox), "TComboBox", "", 120, 10, 332, 23},
            {FORM_MEMBER(DatesGroupBox), "TGroupBox", "", 8, 42, 444, 120, "Dates for Report"},
            {FORM_MEMBER(TodayRadioButton), "TRadioButton", "DatesGroupBox", 12, 22, 100, 21, "Today"},
            {FORM_MEMBER(TomorrowRadioButton), "TRadioButton", "DatesGroupBox", 120, 22, 110, 21, "Tomorrow"},
            {FORM_MEMBER(NextDowRadioButton), "TRadioButton", "DatesGroupBox", 12, 52, 96, 21, "Starting"},
            {FORM_MEMBER(StartingComboBox), "TwwDBComboBox", "DatesGroupBox", 110, 50, 104, 23},
            {FORM_MEMBER(ForLabel), "TLabel", "DatesGroupBox", 222, 54, 24, 17, "for"},
            {FORM_MEMBER(StartingForValueEdit), "TEdit", "DatesGroupBox", 250, 50, 44, 23, "7"},
            {FORM_MEMBER(StartingForUnitComboBox), "TwwDBComboBox", "DatesGroupBox", 300, 50, 124, 23},
            {FORM_MEMBER(StartOnEndOnRadioButton), "TRadioButton", "DatesGroupBox", 12, 84, 96, 21, "Start on"},
            {FORM_MEMBER(StartOnDatePicker), "TwwDBDateTimePicker", "DatesGroupBox", 110, 82, 126, 23},
            {FORM_MEMBER(EndOnLabel), "TLabel", "DatesGroupBox", 244, 86, 50, 17, "end on"},
            {FORM_MEMBER(EndOnDatePicker), "TwwDBDateTimePicker", "DatesGroupBox", 298, 82, 126, 23},
            {FORM_MEMBER(DetailsGroupBox), "TGroupBox", "", 8, 170, 444, 124, "Report Details"},
            {FORM_MEMBER(ReportDetailsMemo), "TMemo", "DetailsGroupBox", 12, 22, 420, 92, "", "ReadOnly=True"},
            {FORM_MEMBER(OkButton), "TButton", "", 284, 306, 80, 25, "Ok", "Default=True"},
            {FORM_MEMBER(CancelButton), "TButton", "", 372, 306, 80, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    // The Reports table keeps no longer name.
    ReportNameComboBox->SetMaxLength(kReportNameLength);
    // A name typed in another case than a listed one's stays as typed when the box loses focus.
    ReportNameComboBox->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // A default only: FormShow checks the button that matches the setup's DatesForReport.
    TodayRadioButton->SetChecked(true);
    // The start-date names offered, so that a typing slip does not store the unknown code.
    for (int code = 0; code < kStartDateNames; ++code) StartingComboBox->Items().Add(DateStartName(code));
    // FormShow refills the unit list for the setup's report kind and selects the setup's unit.
    StartingForUnitComboBox->SetText(QStringLiteral("Days"));
    // Both pickers hold dates only and show them in the month-name, day, year format.
    for (TwwDBDateTimePicker* picker : {StartOnDatePicker, EndOnDatePicker}) {
        picker->SetUnboundDataType(wwDTEdtDate);
        picker->SetDisplayFormat(QStringLiteral("MMM dd yyyy"));
    }
    // Keys other than digits, backspace, '.' and editing commands are replaced by a null QChar,
    // which discards the keystroke.
    StartingForValueEdit->OnKeyPress = [](QObject*, QChar& key) {
        if (!key.isDigit() && key != QChar(u'\b') && key != u'.' && !IsEditCommandKey(key)) key = QChar();
    };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

// StoreSettings rejects a name that trims to empty, so a name made only of spaces does not pass.
QString TReportSaveForm::ReportName() const { return ReportNameComboBox->Text().trimmed(); }

// Builds the read-only summary: the report kind, the resource scope, the time span and, when the
// weekday filter is on, its letters. Example: a day view of resource group "Front" that runs to
// midnight gives "Type: day view", "Resource Group: Front" and "Time: <start> to midnight", with
// the start in the user's time format. Resource selections other than the two named ones, compared
// in any case, read "All Resources".
QString TReportSaveForm::DetailsText() const {
    const TReportSetup& s = ReportSetup;
    const TReportDateSettings& d = s.DateSettings;
    QStringList lines{QStringLiteral("Type: ") + s.ReportSelection};
    if (s.ResourcesSelection.compare(QLatin1String("resource"), Qt::CaseInsensitive) == 0)
        lines << QStringLiteral("Resource: ") + s.ResourcesValue;
    else if (s.ResourcesSelection.compare(QLatin1String("resource group"), Qt::CaseInsensitive) == 0)
        lines << QStringLiteral("Resource Group: ") + s.ResourcesValue;
    else lines << QStringLiteral("All Resources");
    const QString timeFormat = data_.GetTimeFormat();
    const QString start = FormatDateTime(timeFormat, d.StartTime);
    // AllDay wins over ToMidnight; the end time is shown only when both are off.
    if (d.AllDay) lines << QStringLiteral("All Day");
    else if (d.ToMidnight) lines << QStringLiteral("Time: ") + start + QStringLiteral(" to midnight");
    else lines << QStringLiteral("Time: ") + start + QStringLiteral(" to ") + FormatDateTime(timeFormat, d.EndTime);
    if (s.DowFilter) lines << QStringLiteral("Day of Week filter: ") + s.DayOfWeekFilterText();
    return lines.join(kCrLf);
}

// Runs on each show. The name list is rebuilt from the saved reports and left empty when the
// connection is closed. InitialName is then put in the box, so it shows even when it is not
// listed.
void TReportSaveForm::FormShow() {
    ReportNameComboBox->Items().Clear();
    if (data_.ADOConnection.Connected())
        for (const QString& name : data::ReportNames(data_.ADOConnection.Engine()))
            ReportNameComboBox->Items().Add(name);
    ReportNameComboBox->SetText(InitialName);
    ReportDetailsMemo->SetText(DetailsText());

    const TReportDateSettings& d = ReportSetup.DateSettings;
    // Codes 1, 2 and 4 check their own buttons. Code 3 and any other value, such as 0 or an
    // unknown code, check Starting.
    switch (d.DatesForReport) {
        case kTodayDates: TodayRadioButton->SetChecked(true); break;
        case kTomorrowDates: TomorrowRadioButton->SetChecked(true); break;
        case kStartOnDates: StartOnEndOnRadioButton->SetChecked(true); break;
        default: NextDowRadioButton->SetChecked(true); break;
    }
    StartingComboBox->SetText(DateStartName(d.DatesStart));
    StartingForValueEdit->SetText(QString::number(d.GetEndDateForValue()));
    FillEndUnitComboForReport(*StartingForUnitComboBox, ReportSetup.ReportSelection);
    // The last item equal to the setup's unit, ignoring case, is chosen. With no match the first
    // item is chosen, and -1 clears the choice when the kind offers no units. Example: unit "days"
    // against "Days", "Weeks" selects index 0.
    int unit = 0;
    for (int i = 0; i < StartingForUnitComboBox->Items().Count(); ++i)
        if (StartingForUnitComboBox->Items()[i].compare(d.EndDateForUnit, Qt::CaseInsensitive) == 0) unit = i;
    StartingForUnitComboBox->SetItemIndex(StartingForUnitComboBox->Items().Count() > 0 ? unit : -1);
    // The pickers show the stored start-on and end-on dates whichever radio button is checked, so
    // switching to Start on shows them already filled in.
    StartOnDatePicker->SetDate(d.DatesStartOn);
    EndOnDatePicker->SetDate(d.DatesEndOn);
}

// Writes into ReportSetup as it goes. When the integer check fails, the radio choice, start code
// and both dates are already stored; only the empty-name check returns before anything changes.
bool TReportSaveForm::StoreSettings() {
    if (ReportName().isEmpty()) {
        MessageDlg(QStringLiteral("Report name is empty"), mtError, {mbOK});
        return false;
    }
    TReportDateSettings& d = ReportSetup.DateSettings;
    // If no button is checked, DatesForReport keeps its earlier value.
    if (TodayRadioButton->Checked()) d.DatesForReport = kTodayDates;
    else if (TomorrowRadioButton->Checked()) d.DatesForReport = kTomorrowDates;
    else if (NextDowRadioButton->Checked()) d.DatesForReport = kStartingDates;
    else if (StartOnEndOnRadioButton->Checked()) d.DatesForReport = kStartOnDates;
    d.DatesStart = DateStartCode(StartingComboBox->Text());
    d.DatesStartOn = StartOnDatePicker->Date();
    d.DatesEndOn = EndOnDatePicker->Date();
    int forValue = 0;
    // Empty text, or text that is not a whole number, fails here and leaves the earlier value and
    // unit in place.
    if (!TryStrToInt(StartingForValueEdit->Text(), forValue)) {
        MessageDlg(QStringLiteral("Invalid integer"), mtError, {mbOK});
        return false;
    }
    d.SetEndDateForValue(forValue);
    // The unit is stored as its shown text, e.g. "Days".
    d.EndDateForUnit = StartingForUnitComboBox->Text();
    return true;
}

// On failure the dialog stays open and the user sees two messages: first StoreSettings's specific
// one, then this general one.
void TReportSaveForm::OkButtonClick() {
    if (StoreSettings()) {
        SetModalResult(mrOk);
        return;
    }
    MessageDlg(QStringLiteral("There was a problem saving the settings you have specified. Please check the settings "
                              "and save again."),
               mtInformation, {mbOK});
}
