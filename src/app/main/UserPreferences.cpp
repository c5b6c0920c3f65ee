// Reading and writing the main window's preferences through the version keys.
#include "app/main/UserPreferences.h"

#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/layout/ViewTimes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "util/CodeNames.h"
#include "util/DvMru.h"

#include <QStringList>
#include <array>

namespace {

using P = TUserPreferences;
// Shorthands for the writer masks of the table below. kPR marks a value that both
// SaveUserPreferences and SaveRolloverSettings write. The month rollover values carry only kR, so
// they are written only by the rollover pass, which SaveUserPreferences also runs once its own
// values have been written.
constexpr unsigned kP = pwPreferences, kPR = pwPreferences | pwRollover, kR = pwRollover, kL = pwLayout, kB = pwBackup;

// clang-format off
const std::array kValues = {
    TPreferenceValue{"BookingColor", &P::BookingColor, kP},
    TPreferenceValue{"BookingReminderColor", &P::BookingReminderColor, kP},
    TPreferenceValue{"TextColor", &P::TextColor, kP},
    TPreferenceValue{"RefreshEnabled", &P::RefreshEnabled, kP},
    TPreferenceValue{"RefreshMins", &P::RefreshMins, kP},
    TPreferenceValue{"CalendarFontName", &P::CalendarFontName, kP},
    TPreferenceValue{"CalendarFontNameSize", &P::CalendarFontNameSize, kP},
    TPreferenceValue{"DayGridFontName", &P::DayGridFontName, kP},
    TPreferenceValue{"DayGridFontSize", &P::DayGridFontSize, kP},
    TPreferenceValue{"DayGridBoldClient", &P::DayGridBoldClient, kP},
    TPreferenceValue{"DayGridShowDescription", &P::DayGridShowDescription, kP},
    TPreferenceValue{"ShowBookingDayRollover", &P::ShowBookingDayRollover, kPR},
    TPreferenceValue{"BookingDayRolloverColor", &P::BookingDayRolloverColor, kPR},
    TPreferenceValue{"DayViewMinIncrement", &P::DayViewMinIncrement, kP, "MinInc"},
    TPreferenceValue{"DayViewStartTime", &P::DayViewStartTime, kP, "StartTime"},
    TPreferenceValue{"DayViewEndTime", &P::DayViewEndTime, kP, "EndTime"},
    TPreferenceValue{"DayViewInitialTime", &P::DayViewInitialTime, kP, "InitialTime"},
    TPreferenceValue{"AutoDayColumnSize", &P::AutoDayColumnSize, kP},
    TPreferenceValue{"DayColumnSize", &P::DayColumnSize, kP},
    TPreferenceValue{"MultiDayGridFontName", &P::MultiDayGridFontName, kP},
    TPreferenceValue{"MultiDayGridFontSize", &P::MultiDayGridFontSize, kP},
    TPreferenceValue{"MultiDayGridBoldClient", &P::MultiDayGridBoldClient, kP},
    TPreferenceValue{"MultiDayGridShowDescription", &P::MultiDayGridShowDescription, kP},
    TPreferenceValue{"ShowBookingMultiDayRollover", &P::ShowBookingMultiDayRollover, kPR},
    TPreferenceValue{"BookingMultiDayRolloverColor", &P::BookingMultiDayRolloverColor, kPR},
    TPreferenceValue{"MultiDayDaysBefore", &P::MultiDayDaysBefore, kP, "WVDaysBefore"},
    TPreferenceValue{"MultiDayDaysAfter", &P::MultiDayDaysAfter, kP, "WVDaysAfter"},
    TPreferenceValue{"AutoMultiDayColumnSize", &P::AutoMultiDayColumnSize, kP},
    TPreferenceValue{"MultiDayColumnSize", &P::MultiDayColumnSize, kP},
    TPreferenceValue{"WeekGridFontName", &P::WeekGridFontName, kP},
    TPreferenceValue{"WeekGridFontSize", &P::WeekGridFontSize, kP},
    TPreferenceValue{"WeekGridBoldClient", &P::WeekGridBoldClient, kP},
    TPreferenceValue{"WeekGridShowDescription", &P::WeekGridShowDescription, kP},
    TPreferenceValue{"ShowBookingWeekRollover", &P::ShowBookingWeekRollover, kPR},
    TPreferenceValue{"BookingWeekRolloverColor", &P::BookingWeekRolloverColor, kPR},
    TPreferenceValue{"WeekViewResourceIndex", &P::WeekViewResourceIndex, kP},
    TPreferenceValue{"WeekViewMinIncrement", &P::WeekViewMinIncrement, kP, "MinInc"},
    TPreferenceValue{"WeekViewStartTime", &P::WeekViewStartTime, kP, "StartTime"},
    TPreferenceValue{"WeekViewEndTime", &P::WeekViewEndTime, kP, "EndTime"},
    TPreferenceValue{"WeekViewInitialTime", &P::WeekViewInitialTime, kP, "InitialTime"},
    TPreferenceValue{"AutoWeekColumnSize", &P::AutoWeekColumnSize, kP},
    TPreferenceValue{"WeekColumnSize", &P::WeekColumnSize, kP},
    TPreferenceValue{"WeekMonVisible", &P::WeekMonVisible, kP},
    TPreferenceValue{"WeekTueVisible", &P::WeekTueVisible, kP},
    TPreferenceValue{"WeekWedVisible", &P::WeekWedVisible, kP},
    TPreferenceValue{"WeekThrVisible", &P::WeekThrVisible, kP},
    TPreferenceValue{"WeekFriVisible", &P::WeekFriVisible, kP},
    TPreferenceValue{"WeekSatVisible", &P::WeekSatVisible, kP},
    TPreferenceValue{"WeekSunVisible", &P::WeekSunVisible, kP},
    TPreferenceValue{"MonthGridFontName", &P::MonthGridFontName, kP},
    TPreferenceValue{"MonthGridFontSize", &P::MonthGridFontSize, kP},
    TPreferenceValue{"MonthGridBoldClient", &P::MonthGridBoldClient, kP},
    TPreferenceValue{"MonthGridShowStartTime", &P::MonthGridShowStartTime, kP},
    TPreferenceValue{"MonthGridShowDescription", &P::MonthGridShowDescription, kP},
    TPreferenceValue{"ShowBookingMonthRollover", &P::ShowBookingMonthRollover, kR},
    TPreferenceValue{"BookingMonthRolloverColor", &P::BookingMonthRolloverColor, kR},
    TPreferenceValue{"MonthNewBookingAllDay", &P::MonthNewBookingAllDay, kP},
    TPreferenceValue{"AutoMonthColumnSize", &P::AutoMonthColumnSize, kP},
    TPreferenceValue{"MonthColumnSize", &P::MonthColumnSize, kP},
    TPreferenceValue{"MonthMonVisible", &P::MonthMonVisible, kP},
    TPreferenceValue{"MonthTueVisible", &P::MonthTueVisible, kP},
    TPreferenceValue{"MonthWedVisible", &P::MonthWedVisible, kP},
    TPreferenceValue{"MonthThrVisible", &P::MonthThrVisible, kP},
    TPreferenceValue{"MonthFriVisible", &P::MonthFriVisible, kP},
    TPreferenceValue{"MonthSatVisible", &P::MonthSatVisible, kP},
    TPreferenceValue{"MonthSunVisible", &P::MonthSunVisible, kP},
    TPreferenceValue{"ResourceView", &P::ResourceView, kL},
    TPreferenceValue{"ResourceViewResource", &P::ResourceViewResource, kL},
    TPreferenceValue{"ResourceViewGroup", &P::ResourceViewGroup, kL},
    TPreferenceValue{"BookingView", &P::BookingView, kL},
    TPreferenceValue{"TopPanel", &P::TopPanel, kL},
    TPreferenceValue{"BottomPanel", &P::BottomPanel, kL},
    TPreferenceValue{"ResourcePanel", &P::ResourcePanel, kL},
    TPreferenceValue{"CalendarPanel", &P::CalendarPanel, kL},
    TPreferenceValue{"ShowToday", &P::ShowToday, kL},
    TPreferenceValue{"ShowTodayCircle", &P::ShowTodayCircle, kL},
    TPreferenceValue{"ShowCalendarScrollBar", &P::ShowCalendarScrollBar, kL},
    TPreferenceValue{"StatusBar", &P::StatusBar, kL},
    TPreferenceValue{"Toolbar", &P::Toolbar, kL},
    TPreferenceValue{"TaskSortField", &P::TaskSortField, kL},
    TPreferenceValue{"TaskSortAscending", &P::TaskSortAscending, kL},
    TPreferenceValue{"ReportsPrint", &P::ReportsPrint, kL},
    TPreferenceValue{"OpenMostRecent", &P::OpenMostRecent, kL},
    TPreferenceValue{"RTVExpandResources", &P::RTVExpandResources, kL},
    TPreferenceValue{"RTVExpandGroups", &P::RTVExpandGroups, kL},
    TPreferenceValue{"BackupDialogCheckAndFix", &P::BackupDialogCheckAndFix, kB},
    TPreferenceValue{"BackupDialogPurgeAndDelete", &P::BackupDialogPurgeAndDelete, kB},
    TPreferenceValue{"BackupDialogCompactAndRepair", &P::BackupDialogCompactAndRepair, kB},
};
// clang-format on

const QString kHistoryKey = QStringLiteral("History");
// The recent-files list is stored under the History subkey, with each entry's name starting with
// this prefix; loading and SaveLayout use the same pair.
const QString kHistoryPrefix = QStringLiteral("DB_");

// Reads one table entry into prefs. The visitor is instantiated once for each member-pointer type
// the variant can hold. Each read is given the field's current value as its default, so a name
// missing from the key leaves the class default, or the panel size LoadUserPreferences set up,
// untouched.
void ReadValue(TDvRegistry& reg, const QString& name, P& prefs, const TPreferenceValue& value) {
    std::visit(
        [&](auto member) {
            // A reference into prefs through the member pointer, so each assignment below writes
            // straight into the preferences object.
            auto& field = prefs.*member;
            using T = std::decay_t<decltype(field)>;
            // The branch is chosen at compile time by the field's type; the final else therefore
            // handles the one remaining variant type, TDateTime.
            if constexpr (std::is_same_v<T, bool>) field = reg.ReadBoolDefault(name, field);
            else if constexpr (std::is_same_v<T, int>) field = reg.ReadIntegerDefault(name, field);
            else if constexpr (std::is_same_v<T, QString>) field = reg.ReadStringDefault(name, field);
            else {
                // Only the time of day counts; a value that is no time is left to the normalisation.
                field = reg.ReadDateTimeDefault(name, field);
                if (IsValidTime(field)) field = TimeOf(field);
            }
        },
        value.Member);
}

// The mirror of ReadValue. It always uses the current Name, never LegacyName, so a value read from
// an older key is written back under its current name into the current key.
void WriteValue(TRegistry& reg, const P& prefs, const TPreferenceValue& value) {
    const QString name = QString::fromLatin1(value.Name);
    std::visit(
        [&](auto member) {
            const auto& field = prefs.*member;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, bool>) reg.WriteBool(name, field);
            else if constexpr (std::is_same_v<T, int>) reg.WriteInteger(name, field);
            else if constexpr (std::is_same_v<T, QString>) reg.WriteString(name, field);
            else reg.WriteDateTime(name, field);
        },
        value.Member);
}

// Writes the values of one writer; nothing when the current key cannot be opened.
bool WriteValues(const TApplicationVersionHistory& history, const P& prefs, unsigned writer) {
    // Each WriteValues call opens the key on its own, so each save method works on its own whether
    // or not another has run first.
    TRegistry reg;
    // If the current key cannot be opened, false is returned before anything is written.
    // SaveUserPreferences and SaveLayout use that result to skip their further steps.
    if (!history.OpenWriteKey(reg)) return false;
    // One value can carry several writer bits; it is written by every pass whose bit it has.
    for (const TPreferenceValue& value : kValues)
        if (value.Writers & writer) WriteValue(reg, prefs, value);
    return true;
}

// Shared by the day and the week grid after loading: the interval is clamped, then the three times
// are made consistent. The 8:00, 22:00 and 9:00 defaults are used where the stored times cannot be
// kept.
void NormalizeTimeGrid(int& minutes, TDateTime& start, TDateTime& end, TDateTime& initial) {
    // Takes minutes by reference, so the clamped value replaces the loaded one in the preferences.
    ClampMinutesIncrement(minutes);
    // The row size of the check is always 30 minutes, whatever the grid's rows are.
    NormalizeViewTimes(start, end, initial, 30, DefaultStartTime(), DefaultEndTime(), DefaultInitialTime());
}

}  // namespace

// 8:00, the first hour shown by a day or week grid that has no stored start.
TDateTime DefaultStartTime() { return EncodeTime(8, 0, 0, 0); }
// 22:00, the default end of the day and week grids.
TDateTime DefaultEndTime() { return EncodeTime(22, 0, 0, 0); }
// 9:00, the time a grid scrolls to first by default; it lies between the default start and end.
TDateTime DefaultInitialTime() { return EncodeTime(9, 0, 0, 0); }

// Gives a read-only view of the whole table, in the same order LoadUserPreferences reads it.
std::span<const TPreferenceValue> PreferenceValues() { return kValues; }

// Only the platform's Exception type is caught and shown as a warning; any other exception still
// leaves this function.
void SaveSettingsOrSay(const std::function<void()>& save) {
    try {
        save();
    } catch (const Exception& error) {
        MessageDlg(rtl::WithCause(QStringLiteral("Your settings could not be saved."), error), mtWarning, {mbOK});
    }
}

// The whole read key must equal one of these three paths, ignoring case; a subkey or a longer path
// does not count as legacy.
bool IsLegacySettingsKey(const QString& readKey) {
    static const QStringList legacy{QStringLiteral("\\Software\\Dulvex\\Tavorin\\6.0"),
                                    QStringLiteral("\\Software\\Dulvex\\Ranvel\\6.0"),
                                    QStringLiteral("\\Software\\Dulvex\\Ranvel\\5.0")};
    return legacy.contains(readKey, Qt::CaseInsensitive);
}

// The preferences are reset to the class defaults first, so a value missing from the registry
// never keeps what an earlier load or the dialog left behind.
void TUserPreferences::LoadUserPreferences(const TApplicationVersionHistory& history, int clientWidth, int clientHeight,
                                           TDvMru* mru) {
    *this = TUserPreferences();
    // The panel defaults must be set before the read: ReadValue uses each field's current value as
    // its default. With a 600-pixel-high client area, TopPanel becomes 200 and BottomPanel 400
    // unless stored sizes replace them.
    TopPanel = clientHeight / 3;
    BottomPanel = clientHeight - TopPanel;
    // The same one-third split across the width: 900 pixels give 300 to ResourcePanel and 600 to
    // CalendarPanel.
    ResourcePanel = clientWidth / 3;
    CalendarPanel = clientWidth - ResourcePanel;
    {
        // Scoped so the registry object is gone before normalisation and the recent-files load.
        TDvRegistry reg;
        // Without a key to read every value keeps its default.
        if (history.OpenReadKey(reg)) {
            // Decided once for the whole pass, because it depends on the key and not on any single
            // value.
            const bool legacy = IsLegacySettingsKey(history.ReadKey());
            for (const TPreferenceValue& value : kValues) {
                // The day and week entries share the same legacy names, such as MinInc and
                // StartTime. Under an older key both grids therefore read the same stored value.
                const char* name = legacy && value.LegacyName ? value.LegacyName : value.Name;
                ReadValue(reg, QString::fromLatin1(name), *this, value);
            }
        }
    }
    // Normalisation runs whether or not a key was read, so the defaults pass through the same
    // rules as stored values.
    NormalizeTimeGrid(DayViewMinIncrement, DayViewStartTime, DayViewEndTime, DayViewInitialTime);
    NormalizeTimeGrid(WeekViewMinIncrement, WeekViewStartTime, WeekViewEndTime, WeekViewInitialTime);
    // A stored 0 or negative refresh becomes 1 minute.
    if (RefreshMins < 1) RefreshMins = 1;
    // The recent-files list is loaded from its own History subkey, even when the main read key
    // could not be opened.
    if (mru) mru->LoadFromRegistry(kHistoryKey, kHistoryPrefix);
}

// The override replaces the locale's day only while OverrideFirstDayOfWeek is set;
// OverrideFirstDay is kept but ignored otherwise.
int TUserPreferences::EffectiveFirstDayOfWeek() const {
    return OverrideFirstDayOfWeek ? OverrideFirstDay : LocaleFirstDayOfWeek();
}

// The rollover values are written only when the preferences pass could open the key.
void TUserPreferences::SaveUserPreferences(const TApplicationVersionHistory& history) const {
    if (WriteValues(history, *this, pwPreferences)) SaveRolloverSettings(history);
}

void TUserPreferences::SaveRolloverSettings(const TApplicationVersionHistory& history) const {
    WriteValues(history, *this, pwRollover);
}

// If the key cannot be opened, the recent-files list is not saved either.
void TUserPreferences::SaveLayout(const TApplicationVersionHistory& history, const TDvMru* mru) const {
    if (!WriteValues(history, *this, pwLayout)) return;
    if (mru) mru->SaveToRegistry(kHistoryKey, kHistoryPrefix);
}

// Writes only the three backup dialog flags.
void TUserPreferences::SaveBackupDialogFlags(const TApplicationVersionHistory& history) const {
    WriteValues(history, *this, pwBackup);
}
