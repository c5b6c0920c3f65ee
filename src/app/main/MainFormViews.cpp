// The main window's booking views: the resources chosen in the tree, loading each grid view through the booking
// containers, the date label, switching tabs, the calendar and the refresh timer.
#include "app/main/MainForm.h"

#include "app/main/MainFormTasks.h"
#include "controls/edit/MonthCalendar.h"
#include "data/bookings/BookingPeriodQuery.h"
#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceDateBookings.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UpDown.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

const QString kLoadFailed = QStringLiteral(
    "An error occurred while retrieving the bookings.\r\n\r\nUse \"Tools / Check and Fix Database...\" to check for "
    "errors.");
const QString kDayOverlaps =
    QStringLiteral("There are overlapping bookings on this date. Please run the Check and Fix utility.");
const QString kDatesOverlaps =
    QStringLiteral("There are overlapping bookings on one of the dates. Please run the Check and Fix utility.");

bool IsView(const QString& view, const char* name) { return view == QLatin1String(name); }

// From the open's end to the first reading ahead.
constexpr int kReadAheadDelayMs = 100;

QString YearSpan(TDateTime first, TDateTime last) {
    const QString firstYear = FormatDateTime(QStringLiteral("yyyy"), first);
    const QString lastYear = FormatDateTime(QStringLiteral("yyyy"), last);
    return firstYear == lastYear ? firstYear : firstYear + QStringLiteral(" - ") + lastYear;
}

bool SameMonth(TDateTime a, TDateTime b) { return YearOf(a) == YearOf(b) && MonthOf(a) == MonthOf(b); }

// A grid shows over its tab's "No Resources Selected" label when there are resources, and the label alone
// shows when there are none; false then.
bool ShowGrid(TCustomGrid* grid, TLabel* label, const TResourceList& resources) {
    const bool show = resources.GetCount() > 0;
    // Set only when it changes: an aligned control's setting arranges its tab's controls again.
    if (grid->Visible() != show) grid->SetVisible(show);
    if (label->Visible() == show) label->SetVisible(!show);
    return show;
}

// Each load of a view sets its grid's rollover colour for the hints; an unchanged one is left as it is (a system
// colour is taken from the palette again, which may have changed).
void UseHintColor(TColor color) {
    if (Application->HintColor() != color || color < 0) Application->SetHintColor(color);
}

// The date label shows the view's dates; the same caption is not set again, which would lay the label out anew.
void ShowDates(TLabel* label, const QString& caption) {
    if (label->Caption() != caption) label->SetCaption(caption);
}

// A time grid's bookings of the dates through its container, with the grid's slots and times; a quiet load only
// answers a failure.
bool LoadTimeBookings(TResourceBookings& bookings, const TTimeIntervalBookingGrid& grid, const TResourceList& resources,
                      TDateTime firstDate, TDateTime lastDate, bool quietly) {
    bookings.SetDisplayAs24Hour(grid.Use24Hour);
    return quietly
               ? bookings.LoadQuietly(resources, grid.SlotMinutes, firstDate, lastDate, grid.StartTime, grid.EndTime)
               : bookings.LoadDays(resources, grid.SlotMinutes, firstDate, lastDate, grid.StartTime, grid.EndTime);
}

// The month the month view shows for the date: the one it shows already, else the date's.
TMonthGridInfo MonthShown(const TTavorinMonthGrid& grid, TDateTime date) {
    TMonthGridInfo month;
    month.SetFirstDayOfWeek(grid.FirstDayOfWeek);
    month.ComputeMonthLayout(grid.Info.MonthStart != 0 ? grid.Info.MonthStart : date);
    return month;
}

}  // namespace

void TMainForm::ConnectViews() {
    RefreshView = [this] {
        FillSelectedResources();
        ShowActiveView();
    };
    LayoutActiveView = [this] { LayOutView(true); };
    SetCommand(QStringLiteral("RefreshItem"), [this] { RefreshItemClick(); });
    DataPageControl->OnChange = [this](QObject*) { DataPageControlChange(); };
    Calendar->OnChange = [this](QObject*) {
        if (DatabaseOpen()) CalendarClick();
    };
    WeekViewResourceComboBox->OnChange = [this](QObject*) {
        const int index = WeekViewResourceComboBox->ItemIndex();
        if (index < 0) return;
        if (UpDownWeekViewResource->Position() != index) UpDownWeekViewResource->SetPosition(index);
        LoadWeekView();
    };
    UpDownWeekViewResource->OnClick = [this](QObject*, TUDBtnType) {
        const int position = UpDownWeekViewResource->Position();
        if (position >= UpDownWeekViewResource->Min() && position <= UpDownWeekViewResource->Max()) LoadWeekView();
    };
    RefreshTimer->SetOnTimer([this](QObject*) {
        RefreshTimer->SetEnabled(false);
        const QString failed = QStringLiteral("Database refresh failed. Possible reason is lost network connection.");
        try {
            RefreshView();
        } catch (const std::exception& error) {
            MessageDlg(rtl::WithCause(failed, error), mtError, {mbOK});
        } catch (...) {
            MessageDlg(failed, mtError, {mbOK});
        }
        UpdateRefreshTimer();
    });
    CalendarScrollBar->OnScroll = [this](QObject*, TScrollCode code, int& position) {
        // The bar stays in its middle, so that it never runs out of steps either way.
        position = CalendarScrollBar->Position();
        CalendarScrollBarScroll(code);
    };
    ConnectBookingCommands();
}

void TMainForm::LayOutView(bool reloadWeek) {
    const std::pair<TTabSheet*, TLabel*> labels[] = {{DayViewTabSheet, DayNoResourcesLabel},
                                                     {MultiDayViewTabSheet, MultiDayNoResourcesLabel},
                                                     {WeekViewTabSheet, WeekNoResourcesLabel},
                                                     {MonthViewTabSheet, MonthNoResourcesLabel}};
    // Kept inside the tab, so that a narrow window still shows the whole text.
    for (const auto& [tab, label] : labels) {
        label->SetLeft(std::max(0, tab->ClientWidth() / 2 - label->Width()));
        label->SetTop(std::max(0, tab->ClientHeight() / 2 - label->Height()));
    }
    const QString& view = Preferences.BookingView;
    if (IsView(view, "month")) LoadMonthView(false, SelectedResources, DateOf(Calendar->Date()));
    else if (IsView(view, "week")) {
        if (reloadWeek) ShowActiveView();
        else LoadWeekView(false);
    } else if (IsView(view, "multiday")) LoadMultiDayView(false, SelectedResources);
    else if (IsView(view, "reminders")) TaskLists->SizeReminderColumns();
    else if (IsView(view, "tasks")) TaskLists->SizeTaskColumns();
    else LoadDayView(false, SelectedResources);
}

void TMainForm::RefreshItemClick() {
    // Another user's changes reach the booking window's tables as well as the view.
    data_.RequeryBookingTables();
    RefreshView();
}

void TMainForm::ApplyGridPreferences() {
    DayGrid->StartTime = Preferences.DayViewStartTime;
    DayGrid->EndTime = Preferences.DayViewEndTime;
    DayGrid->InitialTime = Preferences.DayViewInitialTime;
    DayGrid->SetSlotMinutes(Preferences.DayViewMinIncrement);
    WeekGrid->StartTime = Preferences.WeekViewStartTime;
    WeekGrid->EndTime = Preferences.WeekViewEndTime;
    WeekGrid->InitialTime = Preferences.WeekViewInitialTime;
    WeekGrid->SetSlotMinutes(Preferences.WeekViewMinIncrement);
    const auto look = [](auto* grid, bool autoSize, int columnSize, bool boldClient, bool showDescription) {
        grid->AutoColumnSize = autoSize;
        grid->ColumnSize = columnSize;
        grid->BoldClient = boldClient;
        grid->ShowDescription = showDescription;
    };
    const TUserPreferences& p = Preferences;
    look(DayGrid, p.AutoDayColumnSize, p.DayColumnSize, p.DayGridBoldClient, p.DayGridShowDescription);
    look(WeekGrid, p.AutoWeekColumnSize, p.WeekColumnSize, p.WeekGridBoldClient, p.WeekGridShowDescription);
    look(MultiDayGrid, p.AutoMultiDayColumnSize, p.MultiDayColumnSize, p.MultiDayGridBoldClient,
         p.MultiDayGridShowDescription);
    UpDownWeekViewResource->SetPosition(Preferences.WeekViewResourceIndex);
    MultiDayGrid->DaysBefore = Preferences.MultiDayDaysBefore;
    MultiDayGrid->DaysAfter = Preferences.MultiDayDaysAfter;
    DayGrid->RolloverColor = Preferences.BookingDayRolloverColor;
    WeekGrid->RolloverColor = Preferences.BookingWeekRolloverColor;
    MultiDayGrid->RolloverColor = Preferences.BookingMultiDayRolloverColor;
    MonthGrid->RolloverColor = Preferences.BookingMonthRolloverColor;
}

void TMainForm::ApplyDisplayAs24Hour() {
    const bool use24Hour = data_.DisplayAs24Hour;
    DayGrid->SetUse24Hour(use24Hour);
    WeekGrid->SetUse24Hour(use24Hour);
    MultiDayGrid->Use24Hour = use24Hour;
    MonthGrid->SetUse24Hour(use24Hour);
}

void TMainForm::OpenTimeGridsAtInitialTime() {
    dayGridToInitialTime_ = true;
    weekGridToInitialTime_ = true;
}

void TMainForm::ScrollToInitialTime(TTimeIntervalBookingGrid& grid, bool& pending) {
    if (!pending) return;
    pending = false;
    // The grid keeps the row within what its height can show: a grid that holds every row stays at the top.
    grid.SetTopRow(grid.RowOfTime(grid.InitialTime));
}

void TMainForm::FillSelectedResources() {
    SelectedResources.Clear();
    if (!ResourcesQuery.Active() || !GroupsQuery.Active()) return;
    const TTreeNode* node = ResourceTreeView->Selected();
    if (!node) return;
    if (node->Parent() == ResourcesNode) {
        Preferences.ResourceView = QStringLiteral("Resources");
    } else if (node->Parent() == GroupsNode) {
        Preferences.ResourceView = QStringLiteral("Groups");
        // Another group starts the week view at its first resource; the first group chosen keeps the position
        // read from the preferences (WeekViewResourceIndex), so that a start shows the resource last shown.
        if (!SelectedGroupName.isEmpty() && SelectedGroupName != node->Text()) UpDownWeekViewResource->SetPosition(0);
        SelectedGroupName = node->Text();
    }
    FillNodeResources(*node, SelectedResources);
}

void TMainForm::FillNodeResources(const TTreeNode& node, TResourceList& resources) {
    if (node.Parent() == ResourcesNode) {
        const auto* data = dynamic_cast<TResourceTreeNodeData*>(node.Data());
        resources.Add(node.Text(), data ? data->ResourceId : 0, data ? data->Description : QString());
    } else if (node.Parent() == GroupsNode) {
        Lookup().FillGroupResources(node.Text(), resources);
    }
}

TSQLData& TMainForm::Lookup() {
    if (services_.Lookup) return *services_.Lookup;
    if (!ownLookup_) ownLookup_ = std::make_unique<TSQLData>(data_);
    return *ownLookup_;
}

void TMainForm::ShowActiveView() {
    const QString& view = Preferences.BookingView;
    const bool groups = Preferences.ResourceView.compare(QLatin1String("groups"), Qt::CaseInsensitive) == 0;
    const bool chooser = IsView(view, "week") && SelectedResources.GetCount() > 0 && groups;
    WeekViewResourceComboBox->SetVisible(chooser);
    UpDownWeekViewResource->SetVisible(chooser);
    ui::HourGlass hourGlass;
    const quint32 t0 = GetTickCount();
    const TDateTime date = DateOf(Calendar->Date());
    const auto longDate = [date] { return FormatDateTime(QStringLiteral("dddddd"), date); };
    // The week view leaves the calendar's scroll bar as it was.
    if (!IsView(view, "week"))
        CalendarScrollBar->SetVisible(Preferences.ShowCalendarScrollBar && !IsView(view, "reminders") &&
                                      !IsView(view, "tasks"));
    if (IsView(view, "month")) {
        UseHintColor(MonthGrid->RolloverColor);
        LoadMonthView(true, SelectedResources, MonthGrid->Info.MonthStart != 0 ? MonthGrid->Info.MonthStart : date);
        ShowDates(DateLabel, FormatDateTime(QStringLiteral("mmmm yyyy"),
                                            MonthGrid->Visible() ? MonthGrid->Info.MonthStart : date));
    } else if (IsView(view, "week")) {
        LoadWeekView();
    } else if (IsView(view, "multiday")) {
        UseHintColor(MultiDayGrid->RolloverColor);
        LoadMultiDayView(true, SelectedResources);
        ShowDates(DateLabel, YearSpan(date - MultiDayGrid->DaysBefore, date + MultiDayGrid->DaysAfter));
    } else if (IsView(view, "reminders") || IsView(view, "tasks")) {
        if (IsView(view, "reminders")) TaskLists->LoadReminders();
        else TaskLists->LoadTasks();
        ShowDates(DateLabel, longDate());
    } else {
        UseHintColor(DayGrid->RolloverColor);
        LoadDayView(true, SelectedResources);
        ShowDates(DateLabel, longDate());
    }
    LastLoadTime = GetTickCount() - t0;
    ++LoadCount;
    TotalLoadTime += LastLoadTime;
    if (LastLoadTime > MaxLoadTime) MaxLoadTime = LastLoadTime;
    ReadNeighboursAhead();
}

bool TMainForm::ReadingAhead() const { return readAheadTimer_->Enabled(); }

std::pair<TDateTime, TDateTime> TMainForm::ViewDates(const QString& view, TDateTime date) const {
    if (IsView(view, "week")) {
        TWeekGridInfo week = WeekGrid->WeekInfo;
        week.ComputeWeekRange(date);
        return {week.FirstDate, week.LastDate};
    }
    if (IsView(view, "multiday")) return {date - MultiDayGrid->DaysBefore, date + MultiDayGrid->DaysAfter};
    if (IsView(view, "month")) {
        TMonthGridInfo month;
        month.SetFirstDayOfWeek(MonthGrid->FirstDayOfWeek);
        month.ComputeMonthLayout(date);
        return {DateOf(month.FirstShownDate), DateOf(month.LastShownDate)};
    }
    return {date, date};
}

void TMainForm::StartReadAhead() {
    auto resources = std::make_shared<TResourceList>();
    for (int i = 0; i < SelectedResources.GetCount(); ++i) resources->AddItem(*SelectedResources.GetItem(i));
    resources->Sort();
    // The dates of every view for the calendar's date, as their loads take them: the multi-day view's days, the
    // week (holding the day) and the month's shown weeks.
    const TDateTime date = DateOf(Calendar->Date());
    const auto multiDay = ViewDates(QStringLiteral("multiday"), date);
    const auto week = ViewDates(QStringLiteral("week"), date);
    const TMonthGridInfo month = MonthShown(*MonthGrid, date);
    const TDateTime first = std::min({multiDay.first, week.first, month.FirstShownDate});
    const TDateTime last = std::max({multiDay.second, week.second, month.LastShownDate});
    // The resources' rows first, a resource a step, then the other views laid out, then the shown one's neighbours.
    openSteps_.clear();
    for (int i = 0; i < resources->GetCount(); ++i)
        openSteps_.push_back([this, resources, i, first, last] {
            return data::ReadAheadBookings(data_.ADOConnection, *resources, i, first, last);
        });
    for (int i = 0; resources->GetCount() > 0 && i < OtherViews().size(); ++i)
        openSteps_.push_back([this, i] { return ReadViewAhead(i); });
    neighbourSteps_ = NeighbourSteps();
    // Begun once the window has had time to take what the open left posted (no user clicks sooner), then a
    // step a tick, so that input waits at most for one step's reading.
    readAheadTimer_->SetInterval(kReadAheadDelayMs);
    readAheadTimer_->SetEnabled(!openSteps_.empty() || !neighbourSteps_.empty());
}

std::deque<std::function<bool()>> TMainForm::NeighbourSteps() {
    std::deque<std::function<bool()>> steps;
    const QString view = Preferences.BookingView;
    if (SelectedResources.GetCount() == 0 || IsView(view, "reminders") || IsView(view, "tasks")) return steps;
    auto resources = std::make_shared<TResourceList>();
    for (int i = 0; i < SelectedResources.GetCount(); ++i) resources->AddItem(*SelectedResources.GetItem(i));
    const TDateTime date = DateOf(Calendar->Date());
    // Months and days on from the date.
    QList<std::pair<int, int>> moves;
    if (IsView(view, "month")) {
        moves << std::pair{1, 0} << std::pair{-1, 0};
    } else {
        // The calendar's scroll bar's page: a week, or the multi-day view's days.
        const int page = IsView(view, "multiday") ? MultiDayGrid->DaysBefore + MultiDayGrid->DaysAfter + 1 : 7;
        moves << std::pair{0, page} << std::pair{0, -page};
        if (!IsView(view, "week")) moves << std::pair{0, 1} << std::pair{0, -1};
    }
    for (const auto& [months, days] : moves)
        steps.push_back([this, view, resources, date, months, days] {
            // Worked out at the step, within its guard: a page beyond the dates a date can hold raises.
            return ReadViewDatesAhead(view, IncMonth(date, months) + days, *resources);
        });
    // The resources or groups beside the chosen one in the tree, at the date; found by name at the step, the tree
    // being filled again meanwhile, perhaps.
    const TTreeNode* node = ResourceTreeView->Selected();
    const TTreeNode* parent = node ? node->Parent() : nullptr;
    if (parent != ResourcesNode && parent != GroupsNode) return steps;
    int index = 0;
    while (index < parent->Count() && parent->Item(index) != node) ++index;
    const bool groups = parent == GroupsNode;
    for (const int beside : {index + 1, index - 1}) {
        if (beside < 0 || beside >= parent->Count()) continue;
        steps.push_back([this, view, date, groups, name = parent->Item(beside)->Text()] {
            const TTreeNode* from = groups ? GroupsNode : ResourcesNode;
            for (int i = 0; i < from->Count(); ++i)
                if (from->Item(i)->Text() == name) {
                    TResourceList resources;
                    FillNodeResources(*from->Item(i), resources);
                    return resources.GetCount() == 0 || ReadViewDatesAhead(view, date, resources);
                }
            return true;
        });
    }
    return steps;
}

bool TMainForm::ReadViewDatesAhead(const QString& view, TDateTime date, const TResourceList& resources) {
    const auto [first, last] = ViewDates(view, date);
    if (IsView(view, "day") || IsView(view, "week")) {
        const TTimeIntervalBookingGrid& grid =
            IsView(view, "day") ? static_cast<TTimeIntervalBookingGrid&>(*DayGrid) : *WeekGrid;
        TResourceBookings& bookings = IsView(view, "day") ? *DayBookings : *WeekBookings;
        return bookings.ReadAhead(resources, grid.SlotMinutes, first, last, grid.StartTime, grid.EndTime);
    }
    TResourceDateBookings& bookings = IsView(view, "month") ? *MonthBookings : *DateBookings;
    return bookings.ReadAhead(resources, first, last);
}

void TMainForm::ReadNeighboursAhead() {
    // What an open left to read goes first: its neighbours were of the view then shown.
    neighbourSteps_ = NeighbourSteps();
    if (readAheadTimer_->Enabled() || neighbourSteps_.empty()) return;
    // At the next idle moment, after the window has painted the view.
    readAheadTimer_->SetInterval(1);
    readAheadTimer_->SetEnabled(true);
}

void TMainForm::ReadAheadStep() {
    std::deque<std::function<bool()>>& steps = openSteps_.empty() ? neighbourSteps_ : openSteps_;
    bool read = false;
    if (!steps.empty()) {
        const std::function<bool()> step = std::move(steps.front());
        steps.pop_front();
        try {
            // A file busy with another user's change, or anything else that stops a read, ends it: the views read
            // what they need themselves.
            read = DatabaseOpen() && step();
        } catch (const std::exception&) {
            // Reading ahead tells nothing: the view that needs the rows reads them and says what failed.
        }
    }
    if (!read) {
        openSteps_.clear();
        neighbourSteps_.clear();
    }
    if (openSteps_.empty() && neighbourSteps_.empty()) readAheadTimer_->SetEnabled(false);
    else if (readAheadTimer_->Interval() != 1) readAheadTimer_->SetInterval(1);
}

QStringList TMainForm::OtherViews() const {
    QStringList views;
    for (const char* view : {"day", "multiday", "week", "month"})
        if (!IsView(Preferences.BookingView, view)) views << QLatin1String(view);
    return views;
}

bool TMainForm::ReadViewAhead(int index) {
    const QStringList views = OtherViews();
    if (index >= views.size() || SelectedResources.GetCount() == 0) return false;
    const QString& view = views[index];
    const TDateTime date = DateOf(Calendar->Date());
    const TResourceList& resources = SelectedResources;
    // Each grid is laid over its new container at once, so that none keeps cells of the one before.
    bool loaded = false;
    const bool read = data_.ADOConnection.Engine().ReadWithoutWaiting([&] {
        if (IsView(view, "day")) {
            loaded = LoadTimeBookings(*DayBookings, *DayGrid, resources, date, date, true);
            if (loaded) DayGrid->LoadDayBookings(*DayBookings);
        } else if (IsView(view, "week")) {
            const auto [first, last] = ViewDates(view, date);
            loaded = LoadTimeBookings(*WeekBookings, *WeekGrid, resources, first, last, true);
            if (loaded) {
                WeekGrid->SetDate(date);
                WeekGrid->LoadWeekBookings(*WeekBookings, UpDownWeekViewResource->Position());
            }
        } else if (IsView(view, "multiday")) {
            const auto [first, last] = ViewDates(view, date);
            loaded = DateBookings->LoadBookings(resources, data::DateListMode::Cells, first, last);
            if (loaded) MultiDayGrid->LoadMultiDayBookings(*DateBookings);
        } else {
            const TMonthGridInfo month = MonthShown(*MonthGrid, date);
            loaded = MonthBookings->LoadBookings(resources, data::DateListMode::MonthCells,
                                                 DateOf(month.FirstShownDate), DateOf(month.LastShownDate));
            // A grid showing another month (or none) is left to its load, which chooses the month it shows.
            if (loaded && MonthGrid->Info.MonthStart == month.MonthStart) MonthGrid->LoadMonthBookings(*MonthBookings);
        }
    });
    return read && loaded;
}

void TMainForm::ShowLoadFailure() {
    RefreshTimer->SetEnabled(false);
    MessageDlg(kLoadFailed, mtError, {mbOK});
    UpdateRefreshTimer();
}

void TMainForm::LoadDayView(bool reload, const TResourceList& resources) {
    if (!ShowGrid(DayGrid, DayNoResourcesLabel, resources)) return;
    const TDateTime date = DateOf(Calendar->Date());
    if (reload && !LoadTimeBookings(*DayBookings, *DayGrid, resources, date, date, false)) ShowLoadFailure();
    DayGrid->LoadDayBookings(*DayBookings);
    ScrollToInitialTime(*DayGrid, dayGridToInitialTime_);
    DayGrid->Invalidate();
    // Only after a real load: a layout pass (a resize) would otherwise repeat the message for every step.
    if (reload && DayBookings->HasOverlaps) MessageDlg(kDayOverlaps, mtInformation, {mbOK});
}

void TMainForm::LoadMultiDayView(bool reload, const TResourceList& resources) {
    if (!ShowGrid(MultiDayGrid, MultiDayNoResourcesLabel, resources)) return;
    if (reload) {
        const auto [first, last] = ViewDates(QStringLiteral("multiday"), DateOf(Calendar->Date()));
        if (!DateBookings->LoadBookings(resources, data::DateListMode::Cells, first, last)) ShowLoadFailure();
    }
    MultiDayGrid->LoadMultiDayBookings(*DateBookings);
    MultiDayGrid->Invalidate();
    if (reload && DateBookings->HasOverlaps) MessageDlg(kDatesOverlaps, mtInformation, {mbOK});
}

void TMainForm::LoadWeekView(bool reload) {
    UseHintColor(WeekGrid->RolloverColor);
    const int count = SelectedResources.GetCount();
    UpDownWeekViewResource->SetMax(std::max(count - 1, 0));
    Preferences.WeekViewResourceIndex = UpDownWeekViewResource->Position();
    LoadWeekViewBookings(reload, SelectedResources, UpDownWeekViewResource->Position(), DateOf(Calendar->Date()));
    if (!WeekGrid->Visible()) {
        ShowDates(DateLabel, FormatDateTime(QStringLiteral("yyyy"), Calendar->Date()));
        return;
    }
    ShowDates(DateLabel, YearSpan(WeekGrid->WeekInfo.FirstDate, WeekGrid->WeekInfo.FirstDate + 6));
    TComboBox* combo = WeekViewResourceComboBox;
    const TNotifyEvent onChange = combo->OnChange;
    combo->OnChange = nullptr;
    if (count == 0) {
        combo->SetItemIndex(-1);
    } else if (Preferences.ResourceView.compare(QLatin1String("groups"), Qt::CaseInsensitive) != 0) {
        combo->SetItemIndex(combo->Items().IndexOf(SelectedResources.GetItem(0)->ResourceName));
    } else {
        // The container sorts its copy by name, so the combo box's names follow the same order; the same names are
        // not put in again, which would repaint the box at every load.
        const TResourceList& resources = WeekBookings->Resources;
        TStrings& items = combo->Items();
        QStringList names;
        for (int i = 0; i < resources.GetCount(); ++i) names << resources.GetItem(i)->ResourceName;
        // Compared with the names last put in: asking the box for its items costs more than the load.
        if (items.Count() != names.size() || names != weekChooserNames_) {
            items.SetStrings(names);
            weekChooserNames_ = names;
        }
        combo->SetItemIndex(UpDownWeekViewResource->Position());
        // Moved only when it moves: a move arranges the panel's controls again.
        const int upDownLeft = DateCaptionWidth() / 2 + width() / 2 + 32;
        if (UpDownWeekViewResource->Left() != upDownLeft) UpDownWeekViewResource->SetLeft(upDownLeft);
        const int comboLeft = upDownLeft + UpDownWeekViewResource->Width() + 4;
        if (combo->Left() != comboLeft) combo->SetLeft(comboLeft);
    }
    combo->OnChange = onChange;
}

int TMainForm::DateCaptionWidth() {
    // Measured again only when the caption or the font changed: the year span stays for weeks of switches.
    const QString& caption = DateLabel->Caption();
    if (caption != dateCaptionMeasured_ || font() != dateCaptionFont_) {
        dateCaptionMeasured_ = caption;
        dateCaptionFont_ = font();
        dateCaptionWidth_ = QFontMetrics(dateCaptionFont_).horizontalAdvance(caption);
    }
    return dateCaptionWidth_;
}

void TMainForm::LoadWeekViewBookings(bool reload, const TResourceList& resources, int resourceIndex, TDateTime date) {
    if (!ShowGrid(WeekGrid, WeekNoResourcesLabel, resources)) return;
    WeekGrid->SetDate(date);
    if (reload && !LoadTimeBookings(*WeekBookings, *WeekGrid, resources, WeekGrid->WeekInfo.FirstDate,
                                    WeekGrid->WeekInfo.LastDate, false))
        ShowLoadFailure();
    WeekGrid->LoadWeekBookings(*WeekBookings, resourceIndex);
    ScrollToInitialTime(*WeekGrid, weekGridToInitialTime_);
    if (DateOf(Calendar->Date()) != WeekGrid->GetSelectedDate()) WeekGrid->SelectDate(DateOf(Calendar->Date()));
    WeekGrid->Invalidate();
    if (reload && WeekBookings->HasOverlaps) MessageDlg(kDayOverlaps, mtInformation, {mbOK});
}

void TMainForm::LoadMonthView(bool reload, const TResourceList& resources, TDateTime date) {
    if (!ShowGrid(MonthGrid, MonthNoResourcesLabel, resources)) return;
    MonthGrid->ShowMonth(date);
    if (reload &&
        !MonthBookings->LoadBookings(resources, data::DateListMode::MonthCells, DateOf(MonthGrid->Info.FirstShownDate),
                                     DateOf(MonthGrid->Info.LastShownDate)))
        ShowLoadFailure();
    MonthGrid->LoadMonthBookings(*MonthBookings);
    if (DateOf(Calendar->Date()) != MonthGrid->GetSelectedDate()) MonthGrid->SelectDate(DateOf(Calendar->Date()));
    MonthGrid->Invalidate();
    if (reload && MonthBookings->HasOverlaps) MessageDlg(kDatesOverlaps, mtInformation, {mbOK});
}

void TMainForm::DataPageControlChange() {
    TTabSheet* page = DataPageControl->ActivePage();
    const QString view = page == MonthViewTabSheet      ? QStringLiteral("month")
                         : page == WeekViewTabSheet     ? QStringLiteral("week")
                         : page == MultiDayViewTabSheet ? QStringLiteral("multiday")
                         : page == RemindersTabSheet    ? QStringLiteral("reminders")
                         : page == TasksTabSheet        ? QStringLiteral("tasks")
                                                        : QStringLiteral("day");
    // From the multi-day view, the day view opens on the date of the selected column.
    if (IsView(view, "day") && IsView(Preferences.BookingView, "multiday") && MultiDayGrid->Selection().Left > 0)
        Calendar->SetDate(Calendar->Date() + MultiDayGrid->Selection().Left - MultiDayGrid->DaysBefore - 1);
    // A time grid's tab opens on its "View Top" time.
    if (view != Preferences.BookingView) {
        if (IsView(view, "day")) dayGridToInitialTime_ = true;
        if (IsView(view, "week")) weekGridToInitialTime_ = true;
    }
    Preferences.BookingView = view;
    UpdateShortCuts();
    if (DatabaseOpen()) ShowActiveView();
    UpdateCommandStates();
}

void TMainForm::CalendarClick() {
    const QString& view = Preferences.BookingView;
    const TDateTime date = DateOf(Calendar->Date());
    // The month view lays out the calendar's month when the date left the month it shows.
    if (IsView(view, "month") && !SameMonth(date, MonthGrid->Info.MonthStart)) MonthGrid->ClearMonth();
    ShowActiveView();
    if (IsView(view, "month") && MonthGrid->Visible() && MonthGrid->GetSelectedDate() != date)
        MonthGrid->SelectDate(date);
    if (IsView(view, "week") && WeekGrid->Visible() && WeekGrid->GetSelectedDate() != date) WeekGrid->SelectDate(date);
}
