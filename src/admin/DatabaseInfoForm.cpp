// The database information window: everything is read when it shows.
#include "admin/DatabaseInfoForm.h"

#include "core/util/DvSysUtils.h"
#include "data/module/DataModule.h"
#include "data/module/LookupQueries.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "util/CodeNames.h"
#include "util/DvSystemInfo.h"

namespace {

// Turns milliseconds into seconds with two decimals, so 1234 ms gives "1.23" and 0 gives "0.00".
QString Seconds(double milliseconds) { return QString::number(milliseconds / 1000, 'f', 2); }

}  // namespace

// Only the controls are built here; every fact is read in FormShow, through the OnShow hook below,
// so each showing reads the connection afresh.
TDatabaseInfoForm::TDatabaseInfoForm(TData& data, QWidget* owner) : TForm(owner), data_(data) {
    // The group box comes first so that the labels and the memo can name it as their parent.
    std::vector<ui::ControlRow> rows{
        // name        class      parent left top width height caption  properties
        {FORM_MEMBER(GroupBox), "TGroupBox", "", 8, 8, 464, 412},
    };
    // The labels are stacked from the top in this order, so reordering this array moves them on
    // screen.
    const ui::ControlName labels[] = {FORM_MEMBER(DBMSNameLabel),     FORM_MEMBER(DBMSVersionLabel),
                                      FORM_MEMBER(ProviderNameLabel), FORM_MEMBER(ProviderVersionLabel),
                                      FORM_MEMBER(OpenModeLabel),     FORM_MEMBER(LockModeLabel),
                                      FORM_MEMBER(ReclaimSpaceLabel), FORM_MEMBER(SecurityLabel),
                                      FORM_MEMBER(UseridModeLabel),   FORM_MEMBER(UserNameLabel),
                                      FORM_MEMBER(MDACVersionLabel),  FORM_MEMBER(OldestBookingLabel),
                                      FORM_MEMBER(ElapsedLabel),      FORM_MEMBER(LongestLabel),
                                      FORM_MEMBER(AverageLabel),      FORM_MEMBER(PathLabel)};
    // Each label is 18 high on a 20 step, so the sixteen labels end with top at 20 + 16 * 20 =
    // 340, and the 66-high memo then ends at 406, inside the group box's height of 412.
    int top = 20;
    for (const ui::ControlName& name : labels) {
        rows.push_back({name, "TLabel", "GroupBox", 12, top, 440, 18, "", "AutoSize=False"});
        top += 20;
    }
    rows.push_back(
        {FORM_MEMBER(FilenameMemo), "TMemo", "GroupBox", 12, top, 440, 66, "", "ReadOnly=True; WordWrap=True"});
    rows.push_back({FORM_MEMBER(OkButton), "TButton", "", 199, 430, 82, 25, "Ok", "Default=True; ModalResult=mrOk"});
    // The dialog is 480 by 464 and centred on the screen; the OK button at 430 sits below the
    // group box.
    ui::DescribeForm(*this, {"DatabaseInfoForm", "Database Info", bsDialog, poScreenCenter, 480, 464}, rows);
    // The Path row was given no caption, so it gets one here; the file name itself goes in the
    // memo below it.
    PathLabel->SetCaption(QStringLiteral("Filename:"));
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

// Both branches fill the same labels: connected with values, otherwise with bare captions. The
// MDAC and oldest-booking lines are set either way, and OldestBookingText answers "none" on its
// own when there is no connection.
void TDatabaseInfoForm::FormShow() {
    if (data_.ADOConnection.Connected()) ShowConnectedFacts();
    else ShowCaptionsOnly();
    MDACVersionLabel->SetCaption(QStringLiteral("MDAC Version: ") + TDvMDACInfo().GetVersionText());
    OldestBookingLabel->SetCaption(QStringLiteral("Oldest Booking: ") + OldestBookingText());
    SetActiveControl(OkButton);
}

// ShowProviderProperties resets the reclaimable-space label to Unknown, so ShowReclaimableSpace
// has to run after it, or its result would be overwritten.
void TDatabaseInfoForm::ShowConnectedFacts() {
    ShowProviderProperties();
    ShowReclaimableSpace();
    FilenameMemo->SetText(data_.DatabaseFileName);
    ShowTimings();
    SecurityLabel->SetCaption(data_.DatabasePassword.isEmpty() ? QStringLiteral("Password protected: No")
                                                               : QStringLiteral("Password protected: Yes"));
    // UseridMode is read only when the global table is open and has a row; otherwise mode stays 0,
    // which the next step shows as Unknown, as it does any value other than 1 or 2.
    const qint64 mode = data_.GlobalTable.Active() && !data_.GlobalTable.IsEmpty()
                            ? data_.GlobalTable.FieldByName(QStringLiteral("UseridMode")).AsInteger()
                            : 0;
    UseridModeLabel->SetCaption(mode == 2   ? QStringLiteral("Userid Mode: Novell Userid")
                                : mode == 1 ? QStringLiteral("Userid Mode: Workstation Logon")
                                            : QStringLiteral("Userid Mode: Unknown"));
    UserNameLabel->SetCaption(QStringLiteral("Username: ") + data_.CurrentUserId());
}

// Every caption starts as Unknown, so a property the provider does not report keeps Unknown rather
// than a value left from an earlier showing.
void TDatabaseInfoForm::ShowProviderProperties() {
    DBMSNameLabel->SetCaption(QStringLiteral("DBMS Name: Unknown"));
    DBMSVersionLabel->SetCaption(QStringLiteral("DBMS Version: Unknown"));
    ProviderNameLabel->SetCaption(QStringLiteral("Provider Name: Unknown"));
    ProviderVersionLabel->SetCaption(QStringLiteral("Provider Version: Unknown"));
    OpenModeLabel->SetCaption(QStringLiteral("Open mode: Unknown"));
    LockModeLabel->SetCaption(QStringLiteral("Lock mode: Unknown"));
    ReclaimSpaceLabel->SetCaption(QStringLiteral("Reclaimable space: Unknown"));
    // Each entry ties a provider property name to its label and prefix; an entry without a
    // formatter shows the value's plain text.
    const struct {
        QString property;
        TLabel* label;
        QString prefix;
        std::function<QString(const QVariant&)> text;
    } shown[] = {
        {QStringLiteral("DBMS Name"), DBMSNameLabel, QStringLiteral("DBMS Name: "), {}},
        {QStringLiteral("DBMS Version"), DBMSVersionLabel, QStringLiteral("DBMS Version: "), {}},
        {QStringLiteral("Provider Friendly Name"), ProviderNameLabel, QStringLiteral("Provider Name: "), {}},
        {QStringLiteral("Provider Version"), ProviderVersionLabel, QStringLiteral("Provider Version: "), {}},
        {QStringLiteral("Mode"), OpenModeLabel, QStringLiteral("Open Mode: "),
         [](const QVariant& v) { return OpenModeName(v.toUInt()); }},
        {QStringLiteral("Jet OLEDB:Database Locking Mode"), LockModeLabel, QStringLiteral("Lock Mode: "),
         [](const QVariant& v) { return LockingModeName(v.toInt()); }},
    };
    // Every provider property is compared, ignoring case, with every entry, and a match overwrites
    // that label; if a name occurs twice, the later value is the one shown.
    const TADOProperties properties = data_.ADOConnection.Properties();
    for (int i = 0; i < properties.Count(); ++i)
        for (const auto& entry : shown)
            if (properties.Name(i).compare(entry.property, Qt::CaseInsensitive) == 0)
                entry.label->SetCaption(
                    entry.prefix + (entry.text ? entry.text(properties.Value(i)) : properties.Value(i).toString()));
}

void TDatabaseInfoForm::ShowReclaimableSpace() {
    qint64 size = 0;
    qint64 reclaimable = 0;
    data_.GetReclaimableSpace(data_.DatabaseFileName, size, reclaimable);
    // A size below 1 gives 0 rather than dividing by zero; otherwise the share is truncated, so
    // 999 reclaimable bytes of 1000 show as 99%.
    const qint64 percent = size < 1 ? 0 : static_cast<qint64>(static_cast<double>(reclaimable) / size * 100);
    ReclaimSpaceLabel->SetCaption(QStringLiteral("Reclaimable Space: ") +
                                  FormatByteSize(static_cast<quint64>(reclaimable)) + QStringLiteral(" (") +
                                  QString::number(percent) + QStringLiteral("%)"));
}

void TDatabaseInfoForm::ShowTimings() {
    ElapsedLabel->SetCaption(QStringLiteral("Last retrieval (sec): ") + Seconds(LastRetrievalMs));
    LongestLabel->SetCaption(QStringLiteral("Longest retrieval: ") + Seconds(LongestRetrievalMs));
    // Without any retrieval the average shows "0.00" rather than dividing by a zero count; a total
    // of 4500 ms over 3 retrievals shows "1.50".
    AverageLabel->SetCaption(
        QStringLiteral("Average retrieval: ") +
        (RetrievalCount < 1 ? QStringLiteral("0.00") : Seconds(TotalRetrievalMs / RetrievalCount)));
}

// Used when there is no connection: each fact label gets only its caption and the file name memo
// is emptied.
void TDatabaseInfoForm::ShowCaptionsOnly() {
    const std::pair<TLabel*, const char*> captions[] = {
        {ElapsedLabel, "Last retrieval (sec): "},
        {LongestLabel, "Longest retrieval: "},
        {AverageLabel, "Average retrieval: "},
        {SecurityLabel, "Security: "},
        {UseridModeLabel, "User Id Type: "},
        {UserNameLabel, "Username: "},
        {ProviderNameLabel, "Provider Name:"},
        {ProviderVersionLabel, "Provider Version:"},
        {DBMSNameLabel, "DBMS Name:"},
        {DBMSVersionLabel, "DBMS Version:"},
        {OpenModeLabel, "Open mode:"},
        {LockModeLabel, "Lock mode:"},
        {ReclaimSpaceLabel, "Reclaimable space:"},
    };
    for (const auto& [label, caption] : captions) label->SetCaption(QString::fromLatin1(caption));
    FilenameMemo->Clear();
}

// The earliest start of all bookings: the shadow table's index runs by resource first, so its first row is only
// the first resource's earliest booking.
QString TDatabaseInfoForm::OldestBookingText() {
    // Without a connection, or with the shadow table closed, no query is run.
    if (!data_.ADOConnection.Connected() || !data_.BookingsShadowTable.Active()) return QStringLiteral("none");
    TADOQuery query;
    query.SetConnection(&data_.ADOConnection);
    query.SQL.SetText(QStringLiteral("select min(BookingStart) as Oldest from Bookings"));
    data::OpenedQuery opened(query);
    const TField& oldest = query.FieldByName(QStringLiteral("Oldest"));
    // An empty result, or a null minimum (as SQL returns when Bookings has no rows), both read as
    // "none".
    if (query.IsEmpty() || oldest.IsNull()) return QStringLiteral("none");
    // Shows the abbreviated month name, the day without a leading zero and the four-digit year.
    return FormatDateTime(QStringLiteral("mmm d yyyy"), oldest.AsDateTime());
}
