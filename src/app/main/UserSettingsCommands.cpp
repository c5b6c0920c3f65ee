// Applying the settings dialog, the column size dialog and the rollover items to the main window.
#include "app/main/UserSettingsCommands.h"

#include "app/main/ColumnSizeForm.h"
#include "app/main/MainForm.h"
#include "app/main/UserSettingsForm.h"
#include "controls/edit/MonthCalendar.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Menus.h"
#include "util/DvMru.h"
#include "util/HelpRouter.h"

#include <QFontMetrics>

namespace {

// The font's line height in pixels, taken from Qt's font metrics. The grids add a small margin to
// it for their rows.
int TextHeightOfA(const TFont& font) { return QFontMetrics(font.ToQFont()).height(); }

// Sets name and size together; the callers always change both at once.
void SetFont(TFont& font, const QString& name, int size) {
    font.SetName(name);
    font.SetSize(size);
}

// The rollover items, each with its grid's setting.
struct RolloverItem {
    // The menu item name, looked up through the form's Item by this text.
    const char* name;
    // The preference that item shows and toggles.
    bool TUserPreferences::*setting;
};
// The single list used to apply, toggle and install the four rollover commands. A new grid's
// rollover needs only a row here.
const RolloverItem kRolloverItems[] = {
    {"DayGridRolloverItem", &TUserPreferences::ShowBookingDayRollover},
    {"MultiDayGridRolloverItem", &TUserPreferences::ShowBookingMultiDayRollover},
    {"WeekGridRolloverItem", &TUserPreferences::ShowBookingWeekRollover},
    {"MonthGridRolloverItem", &TUserPreferences::ShowBookingMonthRollover},
};

// Pushes the four rollover flags to their grids and sets each menu item's check mark to match, so
// menu and grid cannot disagree afterwards.
void ApplyRollover(TMainForm& form) {
    const TUserPreferences& p = form.Preferences;
    form.DayGrid->SetShowRollover(p.ShowBookingDayRollover);
    form.MultiDayGrid->SetShowRollover(p.ShowBookingMultiDayRollover);
    form.WeekGrid->SetShowRollover(p.ShowBookingWeekRollover);
    form.MonthGrid->SetShowRollover(p.ShowBookingMonthRollover);
    for (const RolloverItem& item : kRolloverItems)
        form.Item(QString::fromLatin1(item.name))->SetChecked(p.*item.setting);
}

// Matches a view name ignoring case, so "Week" and "week" pick the same grid.
bool IsViewNamed(const QString& view, const char* name) {
    return view.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Applies every display preference to the main window's controls, in an order the code depends on.
// The fonts are set before the row heights measured from them, and ApplyGridPreferences runs
// before the month grid is set up on its own.
void ApplyUserPreferences(TMainForm& form) {
    const TUserPreferences& p = form.Preferences;
    // Only the calendar's font changes here; its colours are not taken from the preferences.
    SetFont(form.Calendar->Font(), p.CalendarFontName, p.CalendarFontNameSize);
    // The three time-based booking grids share colours. The month grid is a different type and
    // gets the same three colours separately below.
    for (TBookingGrid* grid : std::initializer_list<TBookingGrid*>{form.DayGrid, form.MultiDayGrid, form.WeekGrid}) {
        grid->TextColor = p.TextColor;
        grid->BookingColor = p.BookingColor;
        grid->ReminderColor = p.BookingReminderColor;
    }
    form.MonthGrid->TextColor = p.TextColor;
    form.MonthGrid->BookingColor = p.BookingColor;
    form.MonthGrid->ReminderColor = p.BookingReminderColor;
    // Each booking grid paired with the address of its font name and with its size, so one loop
    // can set all three.
    const std::pair<TBookingGrid*, std::pair<const QString*, int>> fonts[] = {
        {form.DayGrid, {&p.DayGridFontName, p.DayGridFontSize}},
        {form.MultiDayGrid, {&p.MultiDayGridFontName, p.MultiDayGridFontSize}},
        {form.WeekGrid, {&p.WeekGridFontName, p.WeekGridFontSize}}};
    for (const auto& [grid, font] : fonts) {
        SetFont(grid->Font(), *font.first, font.second);
        // The row height follows the new font: a 13-pixel text height gives 14-pixel rows.
        grid->SetDefaultRowHeight(TextHeightOfA(grid->Font()) + 1);
    }
    // Times, minutes, column sizes, looks, the multi-day extent and the rollover colours.
    form.ApplyGridPreferences();
    TTavorinMonthGrid* month = form.MonthGrid;
    SetFont(month->Font(), p.MonthGridFontName, p.MonthGridFontSize);
    // The month grid's lines get 2 pixels of margin, where the booking grids get 1.
    month->SetLineHeight(TextHeightOfA(month->Font()) + 2);
    month->BoldClient = p.MonthGridBoldClient;
    month->ShowDescription = p.MonthGridShowDescription;
    month->ShowStartTime = p.MonthGridShowStartTime;
    // Index 0 is Monday and index 6 is Sunday, while the grids number days 1 to 7. That is why the
    // loop reads day - 1.
    const bool week[] = {p.WeekMonVisible, p.WeekTueVisible, p.WeekWedVisible, p.WeekThrVisible,
                         p.WeekFriVisible, p.WeekSatVisible, p.WeekSunVisible};
    const bool monthDays[] = {p.MonthMonVisible, p.MonthTueVisible, p.MonthWedVisible, p.MonthThrVisible,
                              p.MonthFriVisible, p.MonthSatVisible, p.MonthSunVisible};
    for (int day = 1; day <= 7; ++day) {
        form.WeekGrid->SetDayVisible(day, week[day - 1]);
        month->SetDayVisible(day, monthDays[day - 1]);
    }
    // A size of 0 or less leaves the month grid's current default width in place; the auto size
    // flag is applied either way.
    if (p.MonthColumnSize > 0) month->SetDefaultColWidth(p.MonthColumnSize);
    month->SetAutoColumnSize(p.AutoMonthColumnSize);
    // The rollover flags are applied here as well, so the menu checks also follow a change made in
    // the settings dialog.
    ApplyRollover(form);
    const QString& view = p.BookingView;
    // The application's hint colour follows the grid of the current booking view. "month", "week"
    // and "multiday" pick their grids; any other name, including "day" or an empty one, uses the
    // day grid's colour.
    Application->SetHintColor(IsViewNamed(view, "month")      ? month->RolloverColor
                              : IsViewNamed(view, "week")     ? form.WeekGrid->RolloverColor
                              : IsViewNamed(view, "multiday") ? form.MultiDayGrid->RolloverColor
                                                              : form.DayGrid->RolloverColor);
    // The calendar options are negative flags, so showing today means removing mdoNoToday. The
    // options are read, changed and written back so that other option flags are kept.
    TwwMonthOptions options = form.Calendar->Options();
    if (p.ShowToday) options.Exclude(mdoNoToday);
    else options.Include(mdoNoToday);
    if (p.ShowTodayCircle) options.Exclude(mdoNoTodayCircle);
    else options.Include(mdoNoTodayCircle);
    form.Calendar->SetOptions(options);
    form.CalendarScrollBar->SetVisible(p.ShowCalendarScrollBar);
    // The calendar knows only Monday or Sunday: 1 maps to Monday and any other value to Sunday.
    // The week and month grids get the number 1 to 7 itself.
    const int firstDay = p.EffectiveFirstDayOfWeek();
    form.Calendar->SetFirstDayOfWeek(firstDay == 1 ? wwdowMonday : wwdowSunday);
    form.WeekGrid->SetFirstDayOfWeek(firstDay);
    month->SetFirstDayOfWeek(firstDay);
    // The "View Top" times may have changed: each time grid shows its own first at its next load.
    form.OpenTimeGridsAtInitialTime();
}

// Shows the settings dialog on the form's preferences and the data's settings. After OK it applies
// them, clears the recent files if asked, refreshes an open database's view and saves the
// preferences.
void UserPreferencesItemClick(TMainForm& form, TData& data) {
    TUserSettingsForm dialog(&form, data.ReadOnlyAccess);
    dialog.DefaultMailClient = data.DefaultMailClient();
    dialog.OnShowHelpTopic = util::ShowHelpTopic;
    dialog.OnSendTestMessage = [&data](bool throughMapi, const TEMailSettings& settings) {
        data.SendTestMessage(throughMapi, settings);
    };
    dialog.Fill(form.Preferences, data);
    // Cancel leaves preferences, settings and the recent-files list as they were, and nothing is
    // saved.
    if (dialog.ShowModal() != mrOk) return;
    dialog.Apply(form.Preferences, data);
    ApplyUserPreferences(form);
    // The 24-hour setting belongs to the data's settings, not to the preferences, so it is applied
    // by its own call.
    form.ApplyDisplayAs24Hour();
    // ClearRecentFiles is only a flag the dialog's button sets; the list is cleared here, after
    // OK.
    if (dialog.ClearRecentFiles) form.DvMru->Clear();
    // Caption, resource tree and view depend on an open database, so they are skipped without one.
    if (form.DatabaseOpen()) {
        form.UpdateCaption();
        form.FillResourceTree();
        if (form.RefreshView) form.RefreshView();
    }
    // Saved even without an open database.
    form.Preferences.SaveUserPreferences(*VersionHistory);
}

// Lets the user set the column size of the active view's grid. The flag and the width of that grid
// are picked through pointers, so one dialog path serves all four grids.
void ColumnSizeItemClick(TMainForm& form) {
    TUserPreferences& p = form.Preferences;
    TTabSheet* page = form.DataPageControl->ActivePage();
    // The day grid is the starting choice; the branches below replace it for the other tabs.
    bool* autoSize = &p.AutoDayColumnSize;
    int* width = &p.DayColumnSize;
    if (page == form.MultiDayViewTabSheet) {
        autoSize = &p.AutoMultiDayColumnSize;
        width = &p.MultiDayColumnSize;
    } else if (page == form.WeekViewTabSheet) {
        autoSize = &p.AutoWeekColumnSize;
        width = &p.WeekColumnSize;
    } else if (page == form.MonthViewTabSheet) {
        autoSize = &p.AutoMonthColumnSize;
        width = &p.MonthColumnSize;
    } else if (page != form.DayViewTabSheet) {
        // On any tab that is not a grid view the command does nothing, and no dialog is shown.
        return;
    }
    TColumnSizeForm dialog(&form);
    dialog.SetColumnSize(*width, *autoSize);
    if (dialog.ShowModal() != mrOk) return;
    *autoSize = dialog.AutoSize->Checked();
    *width = dialog.ColumnWidth();
    // The new values go through the same grid application as at start-up.
    form.ApplyGridPreferences();
    // The month grid gets its width and auto flag directly, as ApplyUserPreferences does. A width
    // of 0 or less leaves its current width.
    if (page == form.MonthViewTabSheet) {
        if (*width > 0) form.MonthGrid->SetDefaultColWidth(*width);
        form.MonthGrid->SetAutoColumnSize(*autoSize);
    }
    if (form.DatabaseOpen()) {
        // The week view is shown again in full; the other views are only laid out again, and only
        // when a layout handler is set.
        if (page == form.WeekViewTabSheet) form.ShowActiveView();
        else if (form.LayoutActiveView) form.LayoutActiveView();
    }
    // The whole preferences pass is saved, which also writes the rollover values.
    p.SaveUserPreferences(*VersionHistory);
}

// Finds the clicked item in the rollover list and toggles its setting. A name that is not in the
// list changes nothing.
void RolloverItemClick(TMainForm& form, const QString& itemName) {
    for (const RolloverItem& item : kRolloverItems) {
        if (itemName != QLatin1String(item.name)) continue;
        // The new value is the opposite of the item's current check mark; ApplyRollover then sets
        // the check to match it.
        form.Preferences.*item.setting = !form.Item(itemName)->Checked();
        ApplyRollover(form);
        form.Preferences.SaveRolloverSettings(*VersionHistory);
    }
}

// Hooks the column size and the four rollover menu commands to the form. The lambdas keep a
// reference to the form, so they must not outlive it.
void InstallViewSizeCommands(TMainForm& form) {
    form.SetCommand(QStringLiteral("ColumnSizeItem"), [&form] { ColumnSizeItemClick(form); });
    for (const RolloverItem& item : kRolloverItems) {
        const QString name = QString::fromLatin1(item.name);
        // The item name is captured by value, because the loop's QString is gone when the command
        // fires.
        form.SetCommand(name, [&form, name] { RolloverItemClick(form, name); });
    }
}
