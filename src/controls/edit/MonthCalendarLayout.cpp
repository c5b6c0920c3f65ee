// The month calendar's geometry: sizes from the font's metrics, months side by side, cells by date.
#include "controls/edit/MonthCalendarLayout.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/ui/TextLayoutCache.h"

#include <QDate>
#include <QFontMetrics>
#include <algorithm>

namespace controls {
namespace {

// Inset inside each month, around the title arrows and before the today line.
constexpr int kMargin = 4;
// Space between neighbouring months, both across and down.
constexpr int kGap = 8;
constexpr int kTitleGap = 2;

// The last date the calendar can show.
TDateTime LastDate() { return EncodeDate(9999, 12, 31); }

}  // namespace

// All sizes come from the font and the shape. They are measured once here, and then the
// constructor works out how many whole months fit in the client area and centres that block. Every
// rect method below derives from these fields, so a layout must be rebuilt whenever the font,
// shape, client size or first month changes.
MonthCalendarLayout::MonthCalendarLayout(const QFont& font, const CalendarShape& shape, QSize client,
                                         YearMonth firstMonth)
    : font_(font), titleFont_(font), shape_(shape), client_(client), first_(firstMonth) {
    // Titles and the today text are measured with this bold copy, so they must never be measured
    // with font_.
    titleFont_.setBold(true);
    const QFontMetrics metrics(font_);
    const QFontMetrics title(titleFont_);
    // Horizontal padding per cell and for the week number column, never less than 4 pixels.
    const int pad = std::max(4, metrics.averageCharWidth());
    // Texts are measured through the kept widths: a layout is made at every paint and change of date.
    int widestDay = ui::TextAdvance(QStringLiteral("00"), font_);
    for (const QString& name : FormatSettings.ShortDayNames)
        widestDay = std::max(widestDay, ui::TextAdvance(name, font_));
    cellWidth_ = widestDay + pad;
    cellHeight_ = metrics.height() + 2;
    titleHeight_ = title.height() + 8;
    // Without week numbers this is 0. HitTest checks for 0 before testing the week number column.
    weekNumberWidth_ = shape_.WeekNumbers ? ui::TextAdvance(QStringLiteral("00"), font_) + pad : 0;
    int widestMonth = 0;
    for (const QString& name : FormatSettings.LongMonthNames)
        widestMonth = std::max(widestMonth, ui::TextAdvance(name + QStringLiteral(" 0000"), titleFont_));
    // Room for two square arrows, titleHeight_ wide each, with a margin beside each.
    const int arrows = 2 * (titleHeight_ + kMargin);
    monthWidth_ = std::max(weekNumberWidth_ + 7 * cellWidth_, widestMonth + arrows) + 2 * kMargin;
    // The month height adds up the title, the gap, the day header (a cell plus 2 pixels), kWeeks
    // rows of cells and a bottom margin.
    monthHeight_ = titleHeight_ + kTitleGap + (cellHeight_ + 2) + kWeeks * cellHeight_ + kMargin;
    // The today line is sized only when there is today text. TodayLineRect treats a zero
    // todayHeight_ as having no line.
    if (!shape_.TodayText.isEmpty()) {
        todayHeight_ = title.height() + 6;
        todayWidth_ = cellWidth_ + kMargin + ui::TextAdvance(shape_.TodayText, titleFont_) + kMargin;
    }
    // Each month is counted with one gap, and one gap is added back because the last month has
    // none. With width 500, monthWidth_ 200 and kGap 8, (508)/(208) gives 2 columns. At least one
    // month is always laid out, even in a client that is too small.
    columns_ = std::max(1, (client_.width() + kGap) / (monthWidth_ + kGap));
    // Rows use the height left over after the today line.
    rows_ = std::max(1, (client_.height() - todayHeight_ + kGap) / (monthHeight_ + kGap));
    // Centres the block. With 2 columns of 200 in 500, the block is 408 wide and left_ is 46. On
    // an overfull client the offset is clamped to 0.
    left_ = std::max(0, (client_.width() - (columns_ * (monthWidth_ + kGap) - kGap)) / 2);
    top_ = std::max(0, (client_.height() - todayHeight_ - (rows_ * (monthHeight_ + kGap) - kGap)) / 2);
}

// One month, widened if the today line plus its margins is wider, and heightened by the today
// line.
QSize MonthCalendarLayout::MinimumSize() const {
    return {std::max(monthWidth_, todayWidth_ + 2 * kMargin), monthHeight_ + todayHeight_};
}

// Gives the date in a month's top-left cell. The +7 keeps the modulus non-negative. If
// DayOfTheWeek gives 3 and FirstDayOfWeek is 0, the column is 2 and the grid starts two days
// before the 1st.
TDateTime MonthCalendarLayout::GridStart(int index) const {
    const YearMonth month = Month(index);
    const TDateTime first = EncodeDate(month.Year, month.Month, 1);
    const int column = (DayOfTheWeek(first) - 1 - shape_.FirstDayOfWeek + 7) % 7;
    return first - column;
}

TDateTime MonthCalendarLayout::FirstShownDate() const { return GridStart(0); }

TDateTime MonthCalendarLayout::LastShownDate() const {
    // The last cell of the last month's grid, but never past LastDate.
    return std::min(GridStart(MonthCount() - 1) + kWeeks * 7 - 1, LastDate());
}

// Months are numbered row by row. With 2 columns, index 3 is column 1, row 1.
TRect MonthCalendarLayout::MonthRect(int index) const {
    const int column = index % columns_;
    const int row = index / columns_;
    return Bounds(left_ + column * (monthWidth_ + kGap), top_ + row * (monthHeight_ + kGap), monthWidth_, monthHeight_);
}

TRect MonthCalendarLayout::TitleRect(int index) const {
    const TRect month = MonthRect(index);
    return Bounds(month.Left, month.Top, month.Width(), titleHeight_);
}

QString MonthCalendarLayout::TitleMonthText(int index) const {
    // Month is 1-based, while the name list is indexed from 0.
    return FormatSettings.LongMonthNames[size_t(Month(index).Month - 1)];
}

QString MonthCalendarLayout::TitleYearText(int index) const { return QString::number(Month(index).Year); }

// The month and year are centred together as one "Month Year" string. This rect covers only the
// month part, from the centred left edge.
TRect MonthCalendarLayout::TitleMonthRect(int index) const {
    const QFontMetrics title(titleFont_);
    const TRect rect = TitleRect(index);
    const QString monthText = TitleMonthText(index);
    const int whole = ui::TextAdvance(monthText + u' ' + TitleYearText(index), titleFont_);
    const int left = rect.Left + (rect.Width() - whole) / 2;
    const int top = rect.Top + (rect.Height() - title.height()) / 2;
    return Bounds(left, top, ui::TextAdvance(monthText, titleFont_), title.height());
}

TRect MonthCalendarLayout::TitleYearRect(int index) const {
    const TRect month = TitleMonthRect(index);
    // The year starts after the month text and its space, on the same line.
    const int left = month.Left + ui::TextAdvance(TitleMonthText(index) + u' ', titleFont_);
    return Bounds(left, month.Top, ui::TextAdvance(TitleYearText(index), titleFont_), month.Height());
}

TRect MonthCalendarLayout::PrevArrowRect() const {
    const TRect title = TitleRect(0);
    // The previous arrow is a titleHeight_ square at the left of the first month's title only.
    return Bounds(title.Left + kMargin, title.Top, titleHeight_, titleHeight_);
}

TRect MonthCalendarLayout::NextArrowRect() const {
    const TRect title = TitleRect(NextArrowMonth());
    return Bounds(title.Right - kMargin - titleHeight_, title.Top, titleHeight_, titleHeight_);
}

TRect MonthCalendarLayout::DayHeaderRect(int index) const {
    const TRect month = MonthRect(index);
    // The weekday grid is centred in the month, with the week number column to its left, so the
    // header begins after that column.
    const int left = month.Left + (month.Width() - weekNumberWidth_ - 7 * cellWidth_) / 2 + weekNumberWidth_;
    return Bounds(left, month.Top + titleHeight_ + kTitleGap, 7 * cellWidth_, cellHeight_ + 2);
}

TRect MonthCalendarLayout::WeekNumberRect(int index, int row) const {
    const TRect header = DayHeaderRect(index);
    return Bounds(header.Left - weekNumberWidth_, header.Bottom + row * cellHeight_, weekNumberWidth_, cellHeight_);
}

TRect MonthCalendarLayout::CellRect(int index, int row, int column) const {
    const TRect header = DayHeaderRect(index);
    // Row 0 starts right under the header. Cells are fixed-size steps from the header's left edge.
    return Bounds(header.Left + column * cellWidth_, header.Bottom + row * cellHeight_, cellWidth_, cellHeight_);
}

TRect MonthCalendarLayout::TodayLineRect() const {
    if (todayHeight_ == 0) return {};
    // The today line sits under the last month, left-aligned with the first month.
    const int bottom = MonthRect(MonthCount() - 1).Bottom;
    return Bounds(MonthRect(0).Left + kMargin, bottom, todayWidth_, todayHeight_);
}

TDateTime MonthCalendarLayout::CellDate(int index, int row, int column) const {
    return GridStart(index) + row * 7 + column;
}

// Leading and trailing dates of neighbouring months show only in the first month (those before its
// 1st) or the last month (those after its end), so grids next to each other do not repeat them.
// Dates past LastDate never show.
bool MonthCalendarLayout::CellShown(int index, int row, int column) const {
    const TDateTime date = CellDate(index, row, column);
    if (date > LastDate()) return false;
    const YearMonth month = Month(index);
    const YearMonth own{YearOf(date), MonthOf(date)};
    if (own == month) return true;
    const bool before = date < EncodeDate(month.Year, month.Month, 1);
    return before ? index == 0 : index == MonthCount() - 1;
}

int MonthCalendarLayout::WeekNumber(int index, int row) const {
    // ISO weeks are numbered by their Thursday, so the row's Thursday column gives the number
    // QDate::weekNumber reports for the whole row.
    const int thursday = (3 - shape_.FirstDayOfWeek + 7) % 7;
    return DateTimeToQDate(CellDate(index, row, thursday)).weekNumber();
}

TRect MonthCalendarLayout::DayRect(TDateTime date) const {
    // Drops the time part, so that the range checks and the offset below count whole days.
    date = DateOf(date);
    if (date < FirstShownDate() || date > LastShownDate()) return {};
    // A greyed day before the first month or after the last belongs to that month's grid.
    const int months = (YearOf(date) - first_.Year) * 12 + MonthOf(date) - first_.Month;
    // Greyed days map to the first or last grid. With first_ at 2024-03, 2024-02-27 gives months
    // -1, which is clamped to index 0.
    const int index = std::clamp(months, 0, MonthCount() - 1);
    const int offset = int(date - GridStart(index));
    // The day offset from the grid start splits into a row (offset / 7) and a column (offset % 7).
    return CellRect(index, offset / 7, offset % 7);
}

// Tests run from the most specific region outward. The today line comes first, then within a month
// the arrows come before the title text, because they lie inside the title rect.
CalendarHitInfo MonthCalendarLayout::HitTest(TPoint point) const {
    const auto inside = [&point](const TRect& r) {
        return point.X >= r.Left && point.X < r.Right && point.Y >= r.Top && point.Y < r.Bottom;
    };
    // An index of -1 means the hit belongs to no month.
    if (inside(TodayLineRect())) return {CalendarHit::TodayLine, 0, -1};
    for (int index = 0; index < MonthCount(); ++index) {
        if (!inside(MonthRect(index))) continue;
        const YearMonth month = Month(index);
        const TDateTime first = EncodeDate(month.Year, month.Month, 1);
        if (inside(TitleRect(index))) {
            if (index == 0 && inside(PrevArrowRect())) return {CalendarHit::PrevArrow, first, index};
            if (index == NextArrowMonth() && inside(NextArrowRect())) return {CalendarHit::NextArrow, first, index};
            if (inside(TitleMonthRect(index))) return {CalendarHit::TitleMonth, first, index};
            if (inside(TitleYearRect(index))) return {CalendarHit::TitleYear, first, index};
            return {CalendarHit::TitleBackground, first, index};
        }
        if (inside(DayHeaderRect(index))) return {CalendarHit::DayHeader, 0, index};
        for (int row = 0; row < kWeeks; ++row) {
            if (weekNumberWidth_ > 0 && inside(WeekNumberRect(index, row))) return {CalendarHit::WeekNumber, 0, index};
            for (int column = 0; column < 7; ++column) {
                if (!inside(CellRect(index, row, column))) continue;
                // A hidden cell, such as a neighbour's date shown elsewhere or a date past the
                // last one, counts as background.
                if (!CellShown(index, row, column)) return {CalendarHit::Background, 0, index};
                const TDateTime date = CellDate(index, row, column);
                // Dates are classed against this month's 1st: earlier dates are the previous
                // month, later ones in another month are the next month.
                const CalendarHit hit = date < first                   ? CalendarHit::PrevMonthDate
                                        : MonthOf(date) == month.Month ? CalendarHit::Date
                                                                       : CalendarHit::NextMonthDate;
                return {hit, date, index};
            }
        }
        // Inside a month, but on its margins rather than on the title, header or cells.
        return {CalendarHit::Background, 0, index};
    }
    // A point outside every month counts as background while it is still on the control, and
    // nowhere beyond it.
    const bool onControl = point.X >= 0 && point.Y >= 0 && point.X < client_.width() && point.Y < client_.height();
    return {onControl ? CalendarHit::Background : CalendarHit::Nowhere, 0, -1};
}

}  // namespace controls
