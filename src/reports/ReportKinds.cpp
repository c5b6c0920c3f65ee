// The table of report kinds.
#include "reports/ReportKinds.h"

#include <array>
#include <initializer_list>

namespace {

using O = TReportOption;

// Indexed by a TReportKind's value, so the rows must stay in the enum's order; None, the tenth
// value, has no row. Each row gives the registry code, the selection text, the printout title and
// the chooser button's name.
const std::array<TReportKindInfo, kReportKindCount> kKinds{{
    {"DV", "day view", "Tavorin Day View", "DayViewRadioButton"},
    {"GDV", "group day view", "Tavorin Group Day View", "GroupDayViewRadioButton"},
    {"WV", "week view", "Tavorin Week View", "WeekViewRadioButton"},
    {"MV", "month view", "Tavorin Month View", "MonthViewRadioButton"},
    {"DAIL", "daily list", "Tavorin Daily List", "DailyListRadioButton"},
    {"RL", "reminder list", "Tavorin Reminder List", "ReminderListRadioButton"},
    {"DURL", "duration list", "Tavorin Duration List", "DurationListRadioButton"},
    {"RUT", "Utilization", "Tavorin Utilization", "UtilizationRadioButton"},
    {"CU", "Client Use", "Tavorin Client Use", "ClientUseRadioButton"},
}};

// Each list is the option boxes one or more kinds show, top to bottom; ReportKindOptions lets
// several kinds share a list.
const std::initializer_list<O> kDayViewOptions{O::BoldClient, O::PrintDescription};
const std::initializer_list<O> kListOptions{O::PrintDescription, O::CompressDescription, O::OneDayPerPage,
                                            O::KeepDatesTogether, O::ShowEmptyDates};
const std::initializer_list<O> kDurationOptions{O::PrintDescription, O::CompressDescription};
const std::initializer_list<O> kNoOptions{};
const std::initializer_list<O> kClientUseOptions{O::BoldClient, O::PrintDescription, O::CompressDescription,
                                                 O::OneClientPerPage, O::ClientDatasetFilter};
const std::initializer_list<O> kMonthOptions{O::BoldClient, O::PrintDescription, O::PrintStartTime, O::StretchRows};

}  // namespace

// std::array::at throws std::out_of_range for None or any value past the ninth row, so callers
// must map None away first.
const TReportKindInfo& ReportKindInfo(TReportKind kind) { return kKinds.at(static_cast<std::size_t>(kind)); }

// Both sides are lowered, so "Day View" and "DAY VIEW" both give DayView. The row index is cast
// straight back to the enum, which again relies on the table's order. Empty or unknown text gives
// None.
TReportKind ReportKindOfSelection(const QString& selection) {
    const QString lower = selection.toLower();
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (lower == QString::fromLatin1(kKinds[i].selection).toLower()) return static_cast<TReportKind>(i);
    return TReportKind::None;
}

// Utilization and None fall to the empty list, so they show no option boxes. The lists are
// namespace-scope objects, so the returned reference outlives the call.
const std::initializer_list<TReportOption>& ReportKindOptions(TReportKind kind) {
    switch (kind) {
        case TReportKind::DayView:
        case TReportKind::GroupDayView:
        case TReportKind::WeekView: return kDayViewOptions;
        case TReportKind::DailyList:
        case TReportKind::ReminderList: return kListOptions;
        case TReportKind::DurationList: return kDurationOptions;
        case TReportKind::ClientUse: return kClientUseOptions;
        case TReportKind::MonthView: return kMonthOptions;
        default: return kNoOptions;
    }
}

// Example: GroupDayView gives 1|4|16|8 = 29. The default branch covers the list, utilization and
// client use kinds with 1|2|4 = 7; these are the only kinds that offer sorting.
int ReportKindGeneral(TReportKind kind) {
    switch (kind) {
        case TReportKind::DayView:
        case TReportKind::WeekView: return rgFont | rgRowSize | rgMinsPerRow;
        case TReportKind::GroupDayView: return rgFont | rgRowSize | rgMinsPerRow | rgColSize;
        case TReportKind::MonthView: return rgFont;
        case TReportKind::None: return 0;
        default: return rgFont | rgSortBy | rgRowSize;
    }
}

bool IsTimeGridKind(TReportKind kind) {
    return kind == TReportKind::DayView || kind == TReportKind::GroupDayView || kind == TReportKind::WeekView;
}

// Indexed by the option's value with no bounds check, so the captions must keep TReportOption's
// order. For example, index 1 is OneDayPerPage, captioned "New page per date".
QString ReportOptionCaption(TReportOption option) {
    static const char* const captions[] = {
        "Bold client",         "New page per date",    "Print description", "Keep date together", "Show empty dates",
        "New page per client", "Compress description", "Stretch rows",      "Print start time",   "Client Filter"};
    return QString::fromLatin1(captions[static_cast<int>(option)]);
}
