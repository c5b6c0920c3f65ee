// The nine report kinds of the chooser and the run-time options each shows.
#pragma once

#include <QString>
#include <cstddef>
#include <initializer_list>

enum class TReportKind {
    DayView,
    GroupDayView,
    WeekView,
    MonthView,
    DailyList,
    ReminderList,
    DurationList,
    Utilization,
    ClientUse,
    None
};
inline constexpr std::size_t kReportKindCount = 9;

// The run-time check boxes of the "General" tab, each feeding one setup field.
enum class TReportOption {
    BoldClient,
    OneDayPerPage,
    PrintDescription,
    KeepDatesTogether,
    ShowEmptyDates,
    OneClientPerPage,
    CompressDescription,
    StretchRows,
    PrintStartTime,
    ClientDatasetFilter
};
inline constexpr std::size_t kReportOptionCount = 10;

// The "General" controls besides the option boxes.
enum TReportGeneral { rgFont = 1, rgSortBy = 2, rgRowSize = 4, rgColSize = 8, rgMinsPerRow = 16 };

struct TReportKindInfo {
    // The registry subkey below "\Reports".
    const char* code;
    // The setup's ReportSelection as the chooser writes it.
    const char* selection;
    // The printout's title, the first part of its document name.
    const char* title;
    const char* buttonName;
};

const TReportKindInfo& ReportKindInfo(TReportKind kind);
// The kind of a ReportSelection, compared in lower case; None for an unknown one.
TReportKind ReportKindOfSelection(const QString& selection);
// The option boxes a kind shows, top to bottom.
const std::initializer_list<TReportOption>& ReportKindOptions(TReportKind kind);
// TReportGeneral flags of the controls a kind shows.
int ReportKindGeneral(TReportKind kind);
// The day, group day and week views lay out time slots: their row size may shrink to the page.
bool IsTimeGridKind(TReportKind kind);
// The caption of an option box.
QString ReportOptionCaption(TReportOption option);
