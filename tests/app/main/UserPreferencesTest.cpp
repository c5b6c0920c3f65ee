// The main window's preferences: names, defaults, older names, normalisation and which writer stores what.
#include "app/main/UserPreferences.h"
#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "util/DvMru.h"

#include "platform/ui/Menus.h"

#include <gtest/gtest.h>
#include <QVariant>

namespace {

// The current preferences key: tests write into it directly with a raw registry and read it back,
// bypassing TUserPreferences.
const QString kPreferencesKey = QStringLiteral("\\Software\\Dulvex\\Tavorin\\7.0");
// An older key, which IsLegacySettingsKey accepts and whose values are read under their older
// names.
const QString kRanvel5 = QStringLiteral("\\Software\\Dulvex\\Ranvel\\5.0");

// A time of day with zero seconds and milliseconds and no date part. The "date part" case adds a
// whole number such as 45000 to it and still expects the same time of day back.
TDateTime Time(int h, int m) { return EncodeTime(h, m, 0, 0); }

// A member's value by its stored name, as a variant for comparing.
QVariant Get(const TUserPreferences& p, const QString& name) {
    // Finds the entry by a linear search of PreferenceValues on its stored name. Member holds a
    // pointer to member of whichever type the value has, so std::visit reads p.*member for int,
    // bool, QString or TDateTime alike. It wraps the result in a QVariant, so one EXPECT_EQ
    // compares any kind.
    for (const TPreferenceValue& v : PreferenceValues())
        if (QString::fromLatin1(v.Name) == name)
            return std::visit([&](auto member) { return QVariant::fromValue(p.*member); }, v.Member);
    // An unknown name fails the test without stopping it, and returns an empty QVariant so the
    // caller's comparison still runs.
    ADD_FAILURE() << "no value " << name.toStdString();
    return {};
}

// LoadUserPreferences reads through the global VersionHistory, so each load builds it afresh
// first. The older-key test relies on a later Load reading the current key once a save has made
// it. Width and height are the client size that the panel defaults are taken from.
TUserPreferences Load(int width = 900, int height = 600) {
    CreateVersionHistory();
    TUserPreferences p;
    p.LoadUserPreferences(*VersionHistory, width, height);
    return p;
}

// Opens the key for writing, creating it if absent. A failure to open fails the test but still
// returns the registry object.
TRegistry OpenKey(const QString& key) {
    TRegistry reg;
    EXPECT_TRUE(reg.OpenKey(key, true));
    return reg;
}

// Value names of the current key.
QStringList StoredNames() {
    // The read-only open fails when the key does not exist yet, giving an empty list. The first
    // test uses this to show that nothing is stored before the first save.
    TRegistry reg;
    QStringList names;
    if (reg.OpenKeyReadOnly(kPreferencesKey)) reg.GetValueNames(names);
    return names;
}

}  // namespace

// With the registry holding nothing, each preference must come back as the value in the table. The
// table must also list every entry of PreferenceValues in the same order.
TEST(UserPreferences, WithoutAnyKeyEveryValueHasItsDefault) {
    struct Case {
        const char* name;
        QVariant value;
    };
    // The default font name shared by the calendar and every grid.
    const QString sans = QStringLiteral("MS Sans Serif");
    const Case cases[] = {
        {"BookingColor", 0xFFFF00},
        {"BookingReminderColor", 0xFFFF00},
        {"TextColor", clWindowText},
        {"RefreshEnabled", true},
        {"RefreshMins", 5},
        {"CalendarFontName", sans},
        {"CalendarFontNameSize", 8},
        {"DayGridFontName", sans},
        {"DayGridFontSize", 8},
        {"DayGridBoldClient", true},
        {"DayGridShowDescription", true},
        {"ShowBookingDayRollover", true},
        {"BookingDayRolloverColor", 0x80FFFF},
        {"DayViewMinIncrement", 30},
        {"DayViewStartTime", Time(8, 0)},
        {"DayViewEndTime", Time(22, 0)},
        {"DayViewInitialTime", Time(9, 0)},
        {"AutoDayColumnSize", true},
        {"DayColumnSize", 100},
        {"MultiDayGridFontName", sans},
        {"MultiDayGridFontSize", 8},
        {"MultiDayGridBoldClient", true},
        {"MultiDayGridShowDescription", true},
        {"ShowBookingMultiDayRollover", true},
        {"BookingMultiDayRolloverColor", 0x80FFFF},
        {"MultiDayDaysBefore", 0},
        {"MultiDayDaysAfter", 13},
        {"AutoMultiDayColumnSize", true},
        {"MultiDayColumnSize", 100},
        {"WeekGridFontName", sans},
        {"WeekGridFontSize", 8},
        {"WeekGridBoldClient", true},
        {"WeekGridShowDescription", true},
        {"ShowBookingWeekRollover", true},
        {"BookingWeekRolloverColor", 0x80FFFF},
        {"WeekViewResourceIndex", 0},
        {"WeekViewMinIncrement", 30},
        {"WeekViewStartTime", Time(8, 0)},
        {"WeekViewEndTime", Time(22, 0)},
        {"WeekViewInitialTime", Time(9, 0)},
        {"AutoWeekColumnSize", true},
        {"WeekColumnSize", 100},
        {"WeekMonVisible", true},
        {"WeekTueVisible", true},
        {"WeekWedVisible", true},
        {"WeekThrVisible", true},
        {"WeekFriVisible", true},
        {"WeekSatVisible", true},
        {"WeekSunVisible", true},
        {"MonthGridFontName", sans},
        {"MonthGridFontSize", 8},
        {"MonthGridBoldClient", false},
        {"MonthGridShowStartTime", true},
        {"MonthGridShowDescription", true},
        {"ShowBookingMonthRollover", true},
        {"BookingMonthRolloverColor", 0x80FFFF},
        {"MonthNewBookingAllDay", true},
        {"AutoMonthColumnSize", true},
        {"MonthColumnSize", 100},
        {"MonthMonVisible", true},
        {"MonthTueVisible", true},
        {"MonthWedVisible", true},
        {"MonthThrVisible", true},
        {"MonthFriVisible", true},
        {"MonthSatVisible", true},
        {"MonthSunVisible", true},
        {"ResourceView", QString()},
        {"ResourceViewResource", QString()},
        {"ResourceViewGroup", QString()},
        {"BookingView", QStringLiteral("day")},
        {"TopPanel", 200},
        {"BottomPanel", 401},
        {"ResourcePanel", 301},
        {"CalendarPanel", 602},
        {"ShowToday", true},
        {"ShowTodayCircle", true},
        {"ShowCalendarScrollBar", true},
        {"StatusBar", true},
        {"Toolbar", true},
        {"TaskSortField", QStringLiteral("DueDate")},
        {"TaskSortAscending", true},
        {"ReportsPrint", true},
        {"OpenMostRecent", true},
        {"RTVExpandResources", true},
        {"RTVExpandGroups", true},
        {"BackupDialogCheckAndFix", true},
        {"BackupDialogPurgeAndDelete", true},
        {"BackupDialogCompactAndRepair", true},
    };
    // Every stored value is in the table above, in the order it is read.
    ASSERT_EQ(PreferenceValues().size(), std::size(cases));
    // Adding, removing or reordering a preference means changing this table at the same position,
    // or this check fails.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(PreferenceValues()[i].Name, std::string(cases[i].name));

    // The expected panel sizes split this client area. TopPanel 200 and BottomPanel 401 add up to
    // the height of 601, and ResourcePanel 301 and CalendarPanel 602 add up to the width of 903.
    // Each first value is a third of its side.
    const TUserPreferences p = Load(903, 601);  // the panel defaults divide the client area
    for (const Case& c : cases) EXPECT_EQ(Get(p, QString::fromLatin1(c.name)), c.value) << c.name;
    // The refresh interval in milliseconds is RefreshMins times 60000: 5 × 60000 = 300000.
    EXPECT_EQ(p.RefreshIntervalMs(), 300000);

    // The first save makes the current key.
    EXPECT_TRUE(StoredNames().isEmpty());
    // The save writes to the current key even though nothing was read from it.
    p.SaveUserPreferences(*VersionHistory);
    EXPECT_TRUE(StoredNames().contains(QStringLiteral("BookingColor")));
}

// Writers is a bitmask of pw flags, and one value may carry several. Each save method must store
// exactly the values whose flag it owns.
TEST(UserPreferences, EachWriterStoresItsOwnValuesWithTheirKinds) {
    const TUserPreferences p = Load();
    QStringList preferences, rollover, layout, backup;
    for (const TPreferenceValue& v : PreferenceValues()) {
        const QString name = QString::fromLatin1(v.Name);
        if (v.Writers & pwPreferences) preferences << name;
        if (v.Writers & (pwPreferences | pwRollover)) rollover << name;
        if (v.Writers & pwLayout) layout << name;
        if (v.Writers & pwBackup) backup << name;
    }
    // These counts change whenever a preference is added to a writer, together with the table in
    // the first test.
    EXPECT_EQ(preferences.size(), 64);
    // Two values carry only pwRollover.
    EXPECT_EQ(rollover.size() - preferences.size(), 2);  // the month grid's rollover values
    EXPECT_EQ(layout.size(), 19);
    EXPECT_EQ(backup.size(), 3);

    // Deletes the whole Software tree before each save, so the names read afterwards are exactly
    // what that one save wrote. Both sides are sorted because the stored order need not match the
    // table's.
    const auto storedAfter = [](auto save) {
        TRegistry reg;
        reg.DeleteKey(QStringLiteral("\\Software"));
        save();
        QStringList names = StoredNames();
        names.sort();
        return names;
    };
    // Takes a copy, so the writer lists above stay in table order.
    const auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    // The show flag and colour of each of the four grids, eight names in all. SaveRolloverSettings
    // must write these and nothing else.
    QStringList rolloverOnly{"ShowBookingDayRollover",       "BookingDayRolloverColor",  "ShowBookingMultiDayRollover",
                             "BookingMultiDayRolloverColor", "ShowBookingWeekRollover",  "BookingWeekRolloverColor",
                             "ShowBookingMonthRollover",     "BookingMonthRolloverColor"};
    EXPECT_EQ(storedAfter([&] { p.SaveUserPreferences(*VersionHistory); }), sorted(rollover));
    EXPECT_EQ(storedAfter([&] { p.SaveRolloverSettings(*VersionHistory); }), sorted(rolloverOnly));
    EXPECT_EQ(storedAfter([&] { p.SaveLayout(*VersionHistory); }), sorted(layout));
    EXPECT_EQ(storedAfter([&] { p.SaveBackupDialogFlags(*VersionHistory); }), sorted(backup));

    // Kinds: colours and numbers are integers, times 8-byte binary values, flags integers.
    p.SaveUserPreferences(*VersionHistory);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kPreferencesKey));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("BookingColor")), rdInteger);
    // The default rollover colour is read back as a plain integer, with no conversion on the way.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("BookingDayRolloverColor")), 0x80FFFF);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("DayViewStartTime")), rdBinary);
    EXPECT_EQ(reg.GetDataSize(QStringLiteral("DayViewStartTime")), 8);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("DayGridBoldClient")), rdInteger);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("DayGridFontName")), rdString);
}

// Changes a value from each writer's set and saves with all three. Layout and backup values such
// as TopPanel and BackupDialogCompactAndRepair are only stored by their own writers.
TEST(UserPreferences, ChangedValuesComeBackFromTheCurrentKey) {
    TUserPreferences p = Load();
    p.BookingColor = 0x123456;
    p.RefreshEnabled = false;
    p.DayGridFontName = QStringLiteral("DejaVu Sans");
    p.WeekViewMinIncrement = 15;
    p.WeekViewStartTime = Time(6, 30);
    p.MonthSunVisible = false;
    p.BookingMonthRolloverColor = 0x00FF00;
    p.BookingView = QStringLiteral("week");
    p.TopPanel = 123;
    p.OpenMostRecent = false;
    p.BackupDialogCompactAndRepair = false;
    p.SaveUserPreferences(*VersionHistory);
    p.SaveLayout(*VersionHistory);
    p.SaveBackupDialogFlags(*VersionHistory);

    // A fresh load must match p value by value. The loop covers every entry, not only the ones
    // changed above, so a value that no writer stores shows up here.
    const TUserPreferences q = Load();
    for (const TPreferenceValue& v : PreferenceValues()) {
        const QString name = QString::fromLatin1(v.Name);
        EXPECT_EQ(Get(q, name), Get(p, name)) << v.Name;
    }
}

// The default text colour is the palette's window text, stored as that; a black the user stored stays black.
TEST(UserPreferences, TheDefaultTextColourIsStoredAsThePalettesWindowTextAndAStoredBlackStaysBlack) {
    TUserPreferences p = Load();
    p.SaveUserPreferences(*VersionHistory);
    // The default is written as the clWindowText value itself, not as a colour looked up from the
    // palette.
    EXPECT_EQ(OpenKey(kPreferencesKey).ReadInteger(QStringLiteral("TextColor")), clWindowText);
    EXPECT_EQ(Load().TextColor, clWindowText);

    // Written straight into the key, as if the user had stored black.
    OpenKey(kPreferencesKey).WriteInteger(QStringLiteral("TextColor"), clBlack);
    // A stored black is not mapped back to the palette's window text.
    EXPECT_EQ(Load().TextColor, clBlack);
}

TEST(UserPreferences, AnOlderKeyIsReadThroughItsOlderNamesAndWrittenUnderTheNewOnes) {
    // The lower-case spelling of kRanvel5 is accepted, so the key check ignores case.
    EXPECT_TRUE(IsLegacySettingsKey(QStringLiteral("\\software\\dulvex\\ranvel\\5.0")));
    EXPECT_TRUE(IsLegacySettingsKey(QStringLiteral("\\Software\\Dulvex\\Tavorin\\6.0")));
    EXPECT_FALSE(IsLegacySettingsKey(kPreferencesKey));
    {
        // The scope closes this registry before Load reads the key.
        TRegistry reg = OpenKey(kRanvel5);
        reg.WriteInteger(QStringLiteral("MinInc"), 15);
        reg.WriteDateTime(QStringLiteral("StartTime"), Time(7, 0));
        reg.WriteInteger(QStringLiteral("WVDaysAfter"), 6);
        // The new names are not read from an older key.
        reg.WriteInteger(QStringLiteral("DayViewMinIncrement"), 60);
        // RefreshMins is read from the older key under the same name as in the current one.
        reg.WriteInteger(QStringLiteral("RefreshMins"), 9);
    }
    const TUserPreferences p = Load();
    // The older key's single MinInc feeds both the day and the week increments, and its StartTime
    // feeds both start times.
    EXPECT_EQ(p.DayViewMinIncrement, 15);
    EXPECT_EQ(p.WeekViewMinIncrement, 15);
    EXPECT_EQ(p.DayViewStartTime, Time(7, 0));
    EXPECT_EQ(p.WeekViewStartTime, Time(7, 0));
    // WVDaysAfter is the older name for MultiDayDaysAfter.
    EXPECT_EQ(p.MultiDayDaysAfter, 6);
    EXPECT_EQ(p.RefreshMins, 9);

    // The save goes to the current key under the new names. Reading with a default of 0 below
    // makes a missing value fail the comparison.
    p.SaveUserPreferences(*VersionHistory);
    TDvRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kPreferencesKey));
    EXPECT_EQ(reg.ReadIntegerDefault(QStringLiteral("DayViewMinIncrement"), 0), 15);
    EXPECT_EQ(reg.ReadIntegerDefault(QStringLiteral("WeekViewMinIncrement"), 0), 15);
    EXPECT_EQ(reg.ReadDateTimeDefault(QStringLiteral("DayViewStartTime"), 0), Time(7, 0));
    EXPECT_EQ(reg.ReadDateTimeDefault(QStringLiteral("WeekViewStartTime"), 0), Time(7, 0));
    EXPECT_EQ(reg.ReadIntegerDefault(QStringLiteral("MultiDayDaysAfter"), 0), 6);
    // From now on the current key, with its new names, is read.
    const TUserPreferences q = Load();
    EXPECT_EQ(q.DayViewMinIncrement, 15);
    EXPECT_EQ(q.MultiDayDaysAfter, 6);
}

TEST(UserPreferences, StoredValuesAreNormalised) {
    struct Case {
        const char* what;
        int minutes;
        TDateTime start, end, initial;
        int expectedMinutes;
        TDateTime expectedStart, expectedEnd, expectedInitial;
    };
    // Worked cases, each run for both the day and the week grid. An interval of 0 becomes 30, and
    // 1000 is cut to 720. With start 23:45 and end 8:00, the end must come 30 minutes after the
    // start, which would pass midnight. So the start moves back to 23:15 and the end becomes
    // 23:45, and the initial time 9:00, outside that span, becomes the start. An equal start and
    // end at 8:00 gives an end of 8:30. An initial time equal to the end becomes the start.
    const Case cases[] = {
        {"no rows", 0, Time(8, 0), Time(22, 0), Time(9, 0), 30, Time(8, 0), Time(22, 0), Time(9, 0)},
        {"too many minutes", 1000, Time(8, 0), Time(22, 0), Time(9, 0), 720, Time(8, 0), Time(22, 0), Time(9, 0)},
        {"end before start late in the day", 30, Time(23, 45), Time(8, 0), Time(9, 0), 30, Time(23, 15), Time(23, 45),
         Time(23, 15)},
        {"equal start and end", 30, Time(8, 0), Time(8, 0), Time(8, 0), 30, Time(8, 0), Time(8, 30), Time(8, 0)},
        {"initial time at the end", 30, Time(8, 0), Time(22, 0), Time(22, 0), 30, Time(8, 0), Time(22, 0), Time(8, 0)},
        // Only the time of day of a stored date and time counts.
        {"date part", 60, 45000 + Time(7, 0), 45000 + Time(20, 0), Time(10, 0), 60, Time(7, 0), Time(20, 0),
         Time(10, 0)},
        // Rows of 15 minutes still check the end against 30 minutes.
        {"row minutes not used", 15, Time(10, 0), Time(10, 0), Time(10, 0), 15, Time(10, 0), Time(10, 30), Time(10, 0)},
    };
    for (const Case& c : cases) {
        for (const char* grid : {"Day", "Week"}) {
            // Clears everything the previous case or grid wrote, so each load sees only these four
            // values.
            TRegistry().DeleteKey(QStringLiteral("\\Software"));
            TRegistry reg = OpenKey(kPreferencesKey);
            // The same stored names apply to both grids, for example "DayViewMinIncrement" and
            // "WeekViewMinIncrement".
            const QString prefix = QString::fromLatin1(grid) + QStringLiteral("View");
            reg.WriteInteger(prefix + QStringLiteral("MinIncrement"), c.minutes);
            reg.WriteDateTime(prefix + QStringLiteral("StartTime"), c.start);
            reg.WriteDateTime(prefix + QStringLiteral("EndTime"), c.end);
            reg.WriteDateTime(prefix + QStringLiteral("InitialTime"), c.initial);
            const TUserPreferences p = Load();
            EXPECT_EQ(Get(p, prefix + QStringLiteral("MinIncrement")).toInt(), c.expectedMinutes) << c.what << grid;
            // Compared with a tolerance because times such as 23:15 are derived from other times
            // and may differ in the last bits of the double.
            EXPECT_NEAR(Get(p, prefix + QStringLiteral("StartTime")).toDouble(), c.expectedStart, 1e-9)
                << c.what << grid;
            EXPECT_NEAR(Get(p, prefix + QStringLiteral("EndTime")).toDouble(), c.expectedEnd, 1e-9) << c.what << grid;
            EXPECT_NEAR(Get(p, prefix + QStringLiteral("InitialTime")).toDouble(), c.expectedInitial, 1e-9)
                << c.what << grid;
        }
    }
}

// Each stored value has the wrong kind, or a value out of range, for its preference.
TEST(UserPreferences, ValuesOfTheWrongKindReadAsTheirDefaults) {
    {
        TRegistry reg = OpenKey(kPreferencesKey);
        // A string where an integer colour is expected gives the default colour.
        reg.WriteString(QStringLiteral("BookingColor"), QStringLiteral("clRed"));
        reg.WriteInteger(QStringLiteral("DayGridFontName"), 3);
        // An integer where an 8-byte time is expected gives the default 8:00.
        reg.WriteInteger(QStringLiteral("DayViewStartTime"), 7);
        // Zero refresh minutes is raised to 1, giving an interval of 1 × 60000 ms.
        reg.WriteInteger(QStringLiteral("RefreshMins"), 0);
        reg.WriteInteger(QStringLiteral("StatusBar"), 2);  // any non-zero value is true
        // Toolbar defaults to true, so reading false proves that the stored 0 is used.
        reg.WriteInteger(QStringLiteral("Toolbar"), 0);
    }
    const TUserPreferences p = Load();
    EXPECT_EQ(p.BookingColor, 0xFFFF00);
    EXPECT_EQ(p.DayGridFontName, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(p.DayViewStartTime, Time(8, 0));
    EXPECT_EQ(p.RefreshMins, 1);
    EXPECT_EQ(p.RefreshIntervalMs(), 60000);
    EXPECT_TRUE(p.StatusBar);
    EXPECT_FALSE(p.Toolbar);
}

TEST(UserPreferences, TheRecentFilesListTravelsWithTheLayout) {
    // The recent-files lists are given menu items before use.
    TMenuItem item(nullptr), item2(nullptr);
    TDvMru mru(nullptr), loaded(nullptr);
    mru.SetMenuItem(&item);
    // The file added last, b, is expected first after the round trip.
    mru.AddFile(QStringLiteral("/data/a.tvd"));
    mru.AddFile(QStringLiteral("/data/b.tvd"));
    TUserPreferences p = Load();
    // Only SaveLayout is given the list.
    p.SaveLayout(*VersionHistory, &mru);

    loaded.SetMenuItem(&item2);
    // Rebuilt, as Load does, before reading with the same p into a second, empty list.
    CreateVersionHistory();
    p.LoadUserPreferences(*VersionHistory, 800, 600, &loaded);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.GetFileName(0), QStringLiteral("/data/b.tvd"));
    TDvRegistry reg;
    // The list is kept in a History subkey of the current key, with DB_0 holding the most recent
    // file.
    ASSERT_TRUE(reg.OpenKeyReadOnly(kPreferencesKey + QStringLiteral("\\History")));
    EXPECT_EQ(reg.ReadStringDefault(QStringLiteral("DB_0"), QString()), QStringLiteral("/data/b.tvd"));
}
