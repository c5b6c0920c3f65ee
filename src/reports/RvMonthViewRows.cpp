// The month view's week rows: two passes over the day cells (measure, then draw), "<more>" and rows continued on
// a new page, one-day booking lines and the segments of multi-day bars with their times.
#include "core/util/DvSysUtils.h"
#include "grids/MonthGrid.h"
#include "platform/print/BaseReport.h"
#include "platform/rtl/DateTimeFormat.h"
#include "reports/ReportSetup.h"
#include "reports/ReportTexts.h"
#include "reports/RvMonthView.h"

#include <algorithm>

namespace {

// Point size of the Arial font used for the times on bars.
constexpr double kRvBarTimeFontSize = 6;

bool MonthViewIsBar(const TMonthDateBookingCellRow& booking) {
    // A booking that spans several day indexes, or that continues before or after the loaded days,
    // is drawn as a bar; any other booking is drawn as a one-day text line.
    return booking.FirstIndex != booking.LastIndex || booking.StartsBefore || booking.EndsAfter;
}

}  // namespace

// A text placed once the row's cells are drawn, so that no bar segment covers it.
struct TRvMonthView::BarMark {
    double x;
    double y;
    QString text;
    TPrintJustify justify;
    bool timeFont;
    bool bold;
};

// marks is filled only by the drawing pass.
struct TRvMonthView::RowPass {
    // Per column position: the line to start at, and where the pass stopped.
    std::array<int, 7> start{};
    std::array<int, 7> stop{};
    double lowest = 0;
    // Set when some column ran out of page before its lines were done.
    bool full = false;
    std::vector<BarMark> marks;
};

double TRvMonthView::PrintWeekRow(TBaseReport& report, TDateTime month, int row, double y0, double rh) {
    // A row starts a new page when its nominal height does not fit; the 1e-9 tolerance absorbs
    // rounding.
    if (y0 + rh > body_.Bottom + 1e-9) {
        CompletePage(report, month);
        y0 = body_.Top;
    }
    const double pen = report.Pen.Width / prn::kRvPenDpi;
    // Only the first and last week rows can hold days of the neighbouring months, which are
    // shaded.
    const bool edgeRow = row == 1 || row == grid_->Info.WeekRows;
    RowPass pass;
    pass.start.fill(1);
    for (;;) {
        // The measuring pass sets full and lowest, and these fix how far the shading and the
        // column rules reach before anything is drawn over them.
        CellsPass(report, row, y0, rh, pass, false);
        // The drawing pass pages as the measuring one did.
        if (!counting_) {
            // A row that spills is shaded to the page bottom; otherwise the shading takes the
            // taller of the nominal height and the lowest line plus 4 pixels.
            const double bottom = pass.full ? body_.Bottom : std::max(y0 + rh, pass.lowest + 4 * px_);
            report.Brush = {clInfoBk, bsSolid};
            for (const int col : visible_)
                if (edgeRow && grid_->IsOtherMonthCell(col, row))
                    report.FillRect(columns_[col].Left + pen, y0 + pen, columns_[col].Right, bottom);
            report.SetBrushClear();
            for (const int col : visible_) {
                report.MoveTo(columns_[col].Right, y0);
                report.LineTo(columns_[col].Right, body_.Bottom);
            }
            // Each page's part of the row gets its own marks, printed after all of its cells so
            // later bar fills cannot cover them.
            pass.marks.clear();
            CellsPass(report, row, y0, rh, pass, true);
            PrintBarMarks(report, pass);
        }
        // A page too short for a single line ends the row rather than turning pages for ever.
        if (!pass.full || (pass.stop == pass.start && y0 == body_.Top)) break;
        // The next page resumes every column at the line where it stopped.
        pass.start = pass.stop;
        CompletePage(report, month);
        y0 = body_.Top;
    }
    // Deeper lines push the row down: with y0 2.0, rh 1.2 and lowest 3.5, the row ends at 3.5 plus
    // 4 pixels.
    const double rowBottom = pass.lowest - y0 < rh ? y0 + rh : pass.lowest + 4 * px_;
    // The separator is drawn only when two body lines still fit below it; a spilled row ends at
    // the page bottom.
    if (!counting_ && !pass.full && rowBottom + 2 * lb_ <= body_.Bottom) {
        report.MoveTo(body_.Left, rowBottom);
        report.LineTo(body_.Right, rowBottom);
    }
    return rowBottom;
}

void TRvMonthView::CellsPass(TBaseReport& report, int row, double y0, double rh, RowPass& pass, bool draw) {
    pass.full = false;
    pass.lowest = y0;
    for (const int col : visible_) {
        const TMonthGridCellInfo* info = grid_->GetCellInfo(col, row);
        const TDRect& cell = columns_[col];
        int line = pass.start[col];
        // The first booking line goes below the day number's line.
        double y = y0 + lb_;
        // A cell that cannot hold its number plus two lines makes no progress on this page.
        if (y + 2 * lb_ > body_.Bottom) {
            pass.full = true;
            pass.stop[col] = line;
            continue;
        }
        if (draw) {
            UseBodyFont(report);
            report.SetBrushClear();
            report.YPos = y;
            report.PrintRight(grid_->GetCellText(col, row), cell.Right - 4 * px_);
        }
        y += 2 * px_;
        pass.lowest = std::max(pass.lowest, y);
        const int last = info ? info->LineCount() - 1 : 0;
        for (; line <= last; ++line) {
            y += lb_;
            // Unless rows stretch, once the next line would pass the nominal row bottom and lines
            // remain, "<more>" stands for them and the column counts as done; the last line alone
            // still prints.
            if (!setup_->StretchRows && line < last && y + lb_ > y0 + rh) {
                if (draw) {
                    UseBodyFont(report);
                    report.PrintXY(cell.Left + 4 * px_, y - 3 * px_, QStringLiteral("<more>"));
                }
                line = last + 1;
                break;
            }
            // Running past the page bottom leaves line at this line, so the next page starts with
            // it.
            if (y > body_.Bottom) {
                pass.full = true;
                break;
            }
            const TMonthDateBookingCellRow* booking = info->GetLine(line);
            if (draw && booking) {
                if (MonthViewIsBar(*booking)) DrawBarSegment(report, *booking, col, row, y, pass);
                else DrawOneDayLine(report, *booking, col, y);
            }
            pass.lowest = std::max(pass.lowest, y);
        }
        pass.stop[col] = line;
    }
}

void TRvMonthView::DrawOneDayLine(TBaseReport& report, const TMonthDateBookingCellRow& booking, int col, double y) {
    const TDRect& cell = columns_[col];
    double x = cell.Left + 4 * px_;
    const double right = cell.Right - 4 * px_;
    report.SetBrushClear();
    UseBodyFont(report);
    // Each piece starts where the previous one ended and is cut to the room left, so once the room
    // runs out the later pieces print nothing.
    const auto piece = [&](const QString& text, bool bold) {
        report.SetBold(bold);
        const QString cut = Cut(report, text, std::max(0.0, right - x));
        if (!cut.isEmpty()) report.PrintXY(x, y - 3 * px_, cut);
        x += Width(report, cut);
    };
    if (setup_->PrintStartTime) {
        piece(FormatDateTime(TimeFormat, booking.BookingStart), false);
        x += Width(report, QStringLiteral(" "));
    }
    piece(booking.Client, setup_->BoldClient);
    if (setup_->PrintDescription) {
        QString description = booking.Description;
        // Line breaks become blanks so the description stays on one line.
        LineBreaksToBlanks(description);
        piece(QStringLiteral("  ") + description, false);
    }
    report.SetBold(false);
}

std::pair<double, double> TRvMonthView::BarExtent(TBaseReport& report, const TMonthDateBookingCellRow& booking, int col,
                                                  int row) const {
    const int day = DayIndex(col, row);
    const TDRect& cell = columns_[col];
    const double inner = cell.Right - cell.Left - 8 * px_;
    const double pen = report.Pen.Width / prn::kRvPenDpi;
    // By default a segment fills its whole cell so segments join across columns; only the row's
    // first and last visible columns are inset by 4 pixels.
    double left = col == visible_.front() ? cell.Left + 4 * px_ : cell.Left;
    double right = col == visible_.back() ? cell.Right - 4 * px_ : cell.Right;
    report.SetFont(QStringLiteral("Arial"), kRvBarTimeFontSize);
    // On the real start day the left edge moves across the day by the start time's fraction: 06:00
    // is 0.25, so with 1.2 inches of inner width it sits 0.3 inch in. It is kept inside the inset
    // and leaves room for the start time's text before the cell's right edge.
    if (day == booking.FirstIndex && !booking.StartsBefore) {
        left = cell.Left + 4 * px_;
        const TDateTime time = TimeOf(booking.BookingStart);
        if (time > 0) {
            const double width = Width(report, FormatDateTime(TimeFormat, booking.BookingStart));
            left = std::max(cell.Left + 4 * px_, std::min(left + time * inner, cell.Right - width - pen));
        }
    }
    // On the real end day the right edge follows the end time, or the inner right edge at 00:00.
    // It is then widened to fit the end time's text plus the pen, and in the first visible column
    // also the client's name.
    if (day == booking.LastIndex && !booking.EndsAfter) {
        const TDateTime time = TimeOf(booking.BookingEnd);
        right = time > 0 ? cell.Left + 4 * px_ + time * inner : cell.Right - 4 * px_;
        double need = Width(report, FormatDateTime(TimeFormat, booking.BookingEnd)) + pen;
        if (col == visible_.front()) {
            UseBodyFont(report);
            report.SetBold(setup_->BoldClient);
            need += Width(report, booking.Client);
        }
        right = std::max(right, left + need);
    }
    return {left, right};
}

void TRvMonthView::DrawBarSegment(TBaseReport& report, const TMonthDateBookingCellRow& booking, int col, int row,
                                  double y, RowPass& pass) {
    const auto [left, right] = BarExtent(report, booking, col, row);
    const int day = DayIndex(col, row);
    const double top = y - lb_ + px_;
    const double bottom = y;
    const double pen = report.Pen.Width / prn::kRvPenDpi;
    report.Brush = {clSilver, bsSolid};
    // Top and bottom edges are always drawn; the left and right edges only where the booking
    // really starts or ends, so a continued segment stays open.
    report.FillRect(left, top, right, bottom);
    report.SetBrushClear();
    report.MoveTo(left, top);
    report.LineTo(right, top);
    report.MoveTo(left, bottom);
    report.LineTo(right, bottom);
    const bool first = day == booking.FirstIndex && !booking.StartsBefore;
    const bool last = day == booking.LastIndex && !booking.EndsAfter;
    if (first) {
        report.MoveTo(left, top);
        report.LineTo(left, bottom);
    }
    if (last) {
        report.MoveTo(right, top);
        report.LineTo(right, bottom);
    }
    const bool startShown = first && TimeOf(booking.BookingStart) > 0;
    const bool endShown = last && TimeOf(booking.BookingEnd) > 0;
    const QString startText = FormatDateTime(TimeFormat, booking.BookingStart);
    const QString endText = FormatDateTime(TimeFormat, booking.BookingEnd);
    // The times are queued as marks, printed after the row's cells so no other segment's fill
    // covers them.
    if (startShown) pass.marks.push_back({left + pen, y - 3 * px_, startText, pjLeft, true, false});
    if (endShown) pass.marks.push_back({right - pen, y - 3 * px_, endText, pjRight, true, false});

    // The text goes over the part of the bar in this row, once, from the first of its cells shown in the row.
    const auto covered = [&](int c) {
        const int d = DayIndex(c, row);
        return d >= booking.FirstIndex && d <= booking.LastIndex;
    };
    const auto firstShown = std::find_if(visible_.begin(), visible_.end(), covered);
    // The client and description are written once per row, from the first visible covered column,
    // and their room reaches to the right edge of the last visible covered column.
    if (firstShown == visible_.end() || *firstShown != col) return;
    const auto lastShown = std::find_if(visible_.rbegin(), visible_.rend(), covered);
    double roomLeft = left;
    double roomRight = BarExtent(report, booking, *lastShown, row).second;
    const bool endInRow =
        DayIndex(*lastShown, row) == booking.LastIndex && !booking.EndsAfter && TimeOf(booking.BookingEnd) > 0;
    report.SetFont(QStringLiteral("Arial"), kRvBarTimeFontSize);
    if (startShown) roomLeft += Width(report, startText) + pen;
    // The room leaves out the start time and the end time when they print in this row.
    if (endInRow) roomRight -= Width(report, endText) + pen;
    UseBodyFont(report);
    QString description;
    if (setup_->PrintDescription) {
        description = QStringLiteral("  ") + booking.Description;
        LineBreaksToBlanks(description);
    }
    report.SetBold(setup_->BoldClient);
    const double clientWidth = Width(report, booking.Client);
    report.SetBold(false);
    const double width = clientWidth + Width(report, description);
    // The text is centred in its room but never starts before roomLeft: a room from 1.0 to 4.0
    // with a 1.0-wide text gives x = 2.0.
    double x = std::max(roomLeft, (roomLeft + roomRight - width) / 2);
    report.SetBold(setup_->BoldClient);
    // The client is cut to the room and the description follows it, cut to what remains.
    const QString client = Cut(report, booking.Client, std::max(0.0, roomRight - x));
    pass.marks.push_back({x, y - 3 * px_, client, pjLeft, false, setup_->BoldClient});
    x += Width(report, client);
    report.SetBold(false);
    if (!description.isEmpty())
        pass.marks.push_back(
            {x, y - 3 * px_, Cut(report, description, std::max(0.0, roomRight - x)), pjLeft, false, false});
}

void TRvMonthView::PrintBarMarks(TBaseReport& report, const RowPass& pass) {
    report.SetBrushClear();
    for (const BarMark& mark : pass.marks) {
        // Texts cut down to nothing are skipped.
        if (mark.text.isEmpty()) continue;
        // Each mark sets its own font, since the queue mixes time marks and body-font text.
        if (mark.timeFont) report.SetFont(QStringLiteral("Arial"), kRvBarTimeFontSize);
        else UseBodyFont(report);
        report.SetBold(mark.bold);
        report.YPos = mark.y;
        if (mark.justify == pjRight) report.PrintRight(mark.text, mark.x);
        else report.PrintLeft(mark.text, mark.x);
    }
    report.SetBold(false);
}

double TRvMonthView::Width(const TBaseReport& report, const QString& text) const { return report.TextWidth(text); }

QString TRvMonthView::Cut(const TBaseReport& report, const QString& text, double room) const {
    return CutToWidth(report, text, room);
}
