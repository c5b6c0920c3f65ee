// The calendar's year menu: the years it offers, and the item that asks for a year to type.
#include "controls/edit/MonthCalendar.h"

#include "controls/edit/WwIntl.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Messages.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// The date's month and day, in that order, for comparing within a year.
int MonthDay(TDateTime date) { return MonthOf(date) * 100 + DayOf(date); }

}  // namespace

void TwwMonthCalendar::ShowYearMenu(const controls::CalendarHitInfo& hit) {
    const controls::MonthCalendarLayout layout = Layout();
    const controls::YearMonth title = layout.Month(hit.MonthIndex);
    const TwwPopupYearOptions& options = popupYearOptions_;
    const int count = options.YearsPerColumn * options.NumberColumns;
    const QString editLabel = TwwIntl::Global().MonthCalendar.PopupYearLabel;
    // The edit item has a column of its own when the years come in columns of more than one.
    const bool editColumn = options.ShowEditYear && options.YearsPerColumn > 1;
    std::vector<controls::CalendarMenuItem>& items = yearMenu_.Items();
    items.clear();
    if (options.ShowEditYear) {
        items.push_back({editLabel});
        items.push_back({QString(), false, false, false, true});
    }
    const int firstYearItem = int(items.size());
    for (int i = 0; i < count; ++i) {
        const int year = options.StartYear + i;
        const bool valid = year >= kFirstYear && year <= kLastYear;
        const bool breaks = options.YearsPerColumn > 0 && i % options.YearsPerColumn == 0;
        items.push_back({QString::number(year), year == title.Year,
                         valid && WithinBounds(controls::SameDayIn(date_, {year, MonthOf(date_)})),
                         i > 0 ? breaks : editColumn});
    }
    const QRect text = GlobalRect(layout.TitleYearRect(hit.MonthIndex));
    // With the edit item's column, the years' first column still starts under the year.
    const int shift = editColumn ? QFontMetrics(font()).horizontalAdvance(editLabel) + 45 * logicalDpiX() / 96 : 0;
    const int chosen = yearMenu_.Popup(QPoint(text.left() - shift, text.bottom() + 1));
    if (chosen < 0) return;
    const int year = chosen < firstYearItem ? EditYear(title.Year) : options.StartYear + chosen - firstYearItem;
    if (year == title.Year) return;
    firstMonth_ = controls::AddMonths({year, title.Month}, -hit.MonthIndex);
    ChangeDate(controls::SameDayIn(date_, {year, MonthOf(date_)}));
    update();
}

int TwwMonthCalendar::EditYear(int shown) {
    // The years whose date (the current month and day) lies within the bounds.
    int lowest = kFirstYear;
    int highest = kLastYear;
    if (minDate_ != 0) lowest = YearOf(minDate_) + (MonthDay(date_) < MonthDay(minDate_) ? 1 : 0);
    if (maxDate_ != 0) highest = YearOf(maxDate_) - (MonthDay(date_) > MonthDay(maxDate_) ? 1 : 0);
    QString caption = TwwIntl::Global().MonthCalendar.EnterYearPrompt;
    QString prompt = QStringLiteral("Enter New Year:");
    if (minDate_ != 0 && maxDate_ != 0) caption += QStringLiteral(" (%1-%2)").arg(lowest).arg(highest);
    else if (minDate_ != 0) caption += QStringLiteral(" (>=%1)").arg(lowest);
    else if (maxDate_ != 0) caption += QStringLiteral(" (<=%1)").arg(highest);
    else prompt.clear();
    int offered = shown;
    for (;;) {
        QString answer = QString::number(offered);
        if (!InputQuery(caption, prompt, answer)) return offered;
        bool number = false;
        const int year = answer.trimmed().toInt(&number);
        if (!number) continue;
        // A year the calendar cannot show counts as beyond the bounds too.
        if (year >= lowest && year <= highest && year >= kFirstYear && year <= kLastYear) return year;
        offered = std::clamp(year, std::max(lowest, kFirstYear), std::min(highest, kLastYear));
    }
}
